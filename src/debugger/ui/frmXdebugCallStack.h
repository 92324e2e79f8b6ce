#pragma once

#include "debugger/dbgp/xmlXdebug_stack.h"
#include "shell/ui/docking/uDockableForm.h"

#include <QList>

class QAction;
class QStandardItemModel;
class QTreeView;

// One row of the call stack.
struct TXdebugStackItem
{
    int Line = 0;
    QString File; // a local path
    QString Function;
};

// The "Call stack" window: created once at start-up, dockable, kept for the program's life.
class TfrmXdebugCallStack : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmXdebugCallStack(QWidget *parent = nullptr);

    // Shows the frames of a stack_get reply, innermost first; null empties the window.
    void ShowCallStack(const IXMLResponseStackType *ACallStack);

    const QList<TXdebugStackItem> &Items() const { return FItems; }

    // The tree, made when first needed.
    QTreeView *CallStackTree();
    QAction *actCopy = nullptr;

signals:
    // A row was double-clicked: the main window goes there (recorded in the navigation
    // history, no execution mark).
    void GotoFilePositionRequested(const QString &file, int line);

protected:
    void CreateContent() override;

private:
    void CallStackTreeDblClick();

    QStandardItemModel *FModel;
    QTreeView *FCallStackTree = nullptr;
    QList<TXdebugStackItem> FItems;
};
