#pragma once

#include "shell/ui/uDockableForm.h"

// The "Syntax Check" window: created once at start-up, dockable, kept for the program's life.
class TfrmWebSyntaxCheck : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmWebSyntaxCheck(QWidget *parent = nullptr);
};
