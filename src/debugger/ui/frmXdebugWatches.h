#pragma once

#include "shell/ui/docking/uDockableForm.h"

// The "Watches" window: created once at start-up, dockable, kept for the program's life.
class TfrmXdebugWatches : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmXdebugWatches(QWidget *parent = nullptr);
};
