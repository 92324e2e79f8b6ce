#pragma once

#include "shell/ui/docking/uDockableForm.h"

class QComboBox;

// The "Evaluate" window: created once at start-up, dockable, kept for the program's life.
class TfrmXdebugEvaluate : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmXdebugEvaluate(QWidget *parent = nullptr);

    // The expression box: its text is the current expression, its list the history.
    QComboBox *cbEval;
};
