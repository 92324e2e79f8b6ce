#pragma once

#include "shell/ui/docking/uDockableForm.h"

// The "Event log" window: created once at start-up, dockable, kept for the program's life.
class TfrmXdebugEventLog : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmXdebugEventLog(QWidget *parent = nullptr);
};
