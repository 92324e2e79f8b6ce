#pragma once

#include "debugger/dbgp/xmlXdebug_property.h"
#include "shell/ui/docking/uDockableForm.h"
#include "shell/ui/uVTStateManager.h"

#include <functional>

class QAction;
class QTreeView;
class TPropertyTreeModel;
class TPropertyTreeNode;
class TXdebugSessions;
class TXdebugWatchesList;

// The "Watches" window: created once at start-up, dockable, kept for the program's life. Its
// top-level rows stand for the watches in list order; a row shows the expression until a value
// arrives.
class TfrmXdebugWatches : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmXdebugWatches(QWidget *parent = nullptr);

    // The registry whose watch list the window shows and edits.
    void SetSessions(TXdebugSessions *sessions);

    // One row per watch, showing its expression, with no values.
    void ResetWatches();
    // The value of the watch with that expression (empty: the property's fullname); the row
    // keeps the expression as its name.
    void ShowWatchValue(const IXMLPropertyType &AProperty, const QString &AExpression = QString());
    // The engine's message for a watch it could not evaluate, in the watch's row.
    void ShowWatchError(const QString &AExpression, const QString &AMessage);

    bool HasValues() const { return FHasValues; }
    TPropertyTreeModel *Model() const { return FModel; }

    // The tree, made when first needed.
    QTreeView *WatchesTree();
    QAction *actCopy = nullptr;
    QAction *actAdd = nullptr;
    QAction *actEdit = nullptr;
    QAction *actDelete = nullptr;
    QAction *actDeleteAll = nullptr;
    TVirtualTreeStateManager TreeState;

signals:
    // Go to declaration of a watched name (without its leading "$").
    void GotoDeclarationRequested(const QString &name);

protected:
    void CreateContent() override;

private:
    TXdebugWatchesList *list() const;
    // The first top-level row of that name gives way to the row add makes.
    void replaceRow(const QString &name, const std::function<TPropertyTreeNode *()> &add);
    void nameEdited(const QModelIndex &index, const QString &text);
    void addExecute();
    void editExecute();
    void deleteExecute();
    void deleteAllExecute();
    void acGoToDeclExecute();

    TXdebugSessions *FSessions = nullptr;
    TPropertyTreeModel *FModel;
    QTreeView *FWatchesTree = nullptr;
    bool FHasValues = false;
};
