#pragma once

#include "debugger/uXdebugBreakpoints.h"
#include "shell/ui/docking/uDockableForm.h"

class QAction;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class TXdebugSessions;

// The "Breakpoints" window: created once at start-up, dockable, kept for the program's life.
// Row i shows breakpoint i of the debugger's breakpoint list; every edit goes to the list, whose
// change event makes the main window refresh this window and the editor marks.
class TfrmXdebugBreakpoints : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmXdebugBreakpoints(QWidget *parent = nullptr);

    // The registry whose breakpoint list the window shows and edits.
    void SetSessions(TXdebugSessions *sessions);
    // Shows the breakpoint list again.
    void RefreshBreakpoints();

    // Made when first needed.
    QTreeView *BreakpointsTree();
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actEnable = nullptr;
    QAction *actDisable = nullptr;
    QAction *actEnableAll = nullptr;
    QAction *actDisableAll = nullptr;
    QAction *actDelete = nullptr;
    QAction *actDeleteAll = nullptr;

signals:
    // A row was double-clicked: the main window goes to the breakpoint's line.
    void GotoFilePositionRequested(const QString &file, int line);

protected:
    void CreateContent() override;

private:
    TXdebugBreakpointList *list() const;
    TXdebugBreakpoint *breakpointAt(int row) const;
    void itemChanged(QStandardItem *item);
    void addExecute();
    void editExecute();
    // Sets the state of the selected rows' breakpoints, or of all.
    void setStates(TXdebugBreakpointState state, bool all);
    void deleteExecute();
    void deleteAllExecute();
    void treeDblClick();

    TXdebugSessions *FSessions = nullptr;
    QStandardItemModel *FModel;
    // Set while the window writes the rows itself, so that is not taken for an edit.
    bool FFilling = false;
    QTreeView *FBreakpointsTree = nullptr;
};
