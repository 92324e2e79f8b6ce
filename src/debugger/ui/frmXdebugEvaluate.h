#pragma once

#include "shell/ui/docking/uDockableForm.h"

// The "Evaluate" window: created once at start-up, dockable, kept for the program's life.
class TfrmXdebugEvaluate : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmXdebugEvaluate(QWidget *parent = nullptr);
};
