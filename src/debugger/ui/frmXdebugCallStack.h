#pragma once

#include "shell/ui/docking/uDockableForm.h"

// The "Call stack" window: created once at start-up, dockable, kept for the program's life.
class TfrmXdebugCallStack : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmXdebugCallStack(QWidget *parent = nullptr);
};
