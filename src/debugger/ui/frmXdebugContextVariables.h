#pragma once

#include "debugger/dbgp/xmlXdebug_contextget.h"
#include "debugger/dbgp/xmlXdebug_contextnames.h"
#include "shell/ui/docking/uDockableForm.h"
#include "shell/ui/uVTStateManager.h"

#include <QHash>
#include <QList>

class QAction;
class QTreeView;
class TPropertyTreeModel;
class TPropertyTreeNode;
class TXdebugSessions;

// One context of the last context_names reply.
struct TXdebugContextName
{
    QString Name;
    int Id = 0;
};

// The "Context variables" window: created once at start-up, dockable, kept for the program's
// life. One top-level row per context reply, its variables below it.
class TfrmXdebugContextVariables : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmXdebugContextVariables(QWidget *parent = nullptr);

    // The registry whose watch list "Add watch" adds to.
    void SetSessions(TXdebugSessions *sessions);

    // Empties the window and keeps the contexts of the reply; null: no contexts.
    void SetContextNames(const IXMLResponseContextNamesType *AContextNames);
    // The variables of one context, under a row named after it. With ACut, the context was read
    // without children: each variable that has some says so (ACut) on the row that stands for
    // them, and reads them when opened.
    void AddContext(const IXMLResponseContextType &AContext, const QString &ACut = QString());
    // The engine's message for a context whose variables it could not give (a break after the
    // script's end has no frame), as that context's row.
    void AddContextError(int AContextId, const QString &AMessage);
    // A page of a variable's children fetched for the tree (a row opened, or its "… N more" row
    // activated), or why it could not be read; a reply nothing waits for is dropped.
    void ShowPage(int ATransactionId, const IXMLPropertyType &AProperty);
    void ShowPageError(int ATransactionId, const QString &AMessage);

    const QList<TXdebugContextName> &ContextNames() const { return FContextNames; }
    TPropertyTreeModel *Model() const { return FModel; }

    // The tree, made when first needed.
    QTreeView *VariablesTree();
    QAction *actAddWatch = nullptr;
    QAction *actCopy = nullptr;
    TVirtualTreeStateManager TreeState;

protected:
    void CreateContent() override;

private:
    void addWatchExecute();
    // Asks for the children a "… N more" row stands for, unless they are asked for already.
    void fetchMissing(TPropertyTreeNode *more);
    void rowExpanded(const QModelIndex &index);
    void rowActivated(const QModelIndex &index);

    TXdebugSessions *FSessions = nullptr;
    TPropertyTreeModel *FModel;
    QTreeView *FVariablesTree = nullptr;
    QList<TXdebugContextName> FContextNames;
    // The context id of each context's row.
    QHash<const TPropertyTreeNode *, int> FContextRows;
    // The pages asked for: the row whose children they are, by request.
    QHash<int, TPropertyTreeNode *> FFetching;
};
