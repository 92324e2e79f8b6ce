#pragma once

#include "shell/ui/docking/uDockableForm.h"

// The "Context variables" window: created once at start-up, dockable, kept for the program's life.
class TfrmXdebugContextVariables : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmXdebugContextVariables(QWidget *parent = nullptr);
};
