#pragma once

#include "shell/ui/docking/uDockableForm.h"

class QTreeWidget;

// The "Syntax Check" window: created once at start-up, dockable, kept for the program's life.
// Its list shows the errors the live syntax check found in the current file; a document window
// that becomes the current file clears it.
class TfrmWebSyntaxCheck : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmWebSyntaxCheck(QWidget *parent = nullptr);

    QTreeWidget *WebSyntaxCheckList = nullptr;
};
