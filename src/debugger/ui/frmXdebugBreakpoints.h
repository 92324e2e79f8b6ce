#pragma once

#include "shell/ui/docking/uDockableForm.h"

// The "Breakpoints" window: created once at start-up, dockable, kept for the program's life.
class TfrmXdebugBreakpoints : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmXdebugBreakpoints(QWidget *parent = nullptr);
};
