#pragma once

#include "shell/ui/docking/uDockableForm.h"

// The "Search Results" window: created once at start-up, dockable, kept for the program's life.
class TfrmSearchResults : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmSearchResults(QWidget *parent = nullptr);
};
