#pragma once

#include "debugger/dbgp/xmlXdebug_contextget.h"
#include "debugger/dbgp/xmlXdebug_contextnames.h"
#include "shell/ui/docking/uDockableForm.h"
#include "shell/ui/uVTStateManager.h"

#include <QList>

class QAction;
class QTreeView;
class TPropertyTreeModel;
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
    // The variables of one context, under a row named after it.
    void AddContext(const IXMLResponseContextType &AContext);
    // The engine's message for a context whose variables it could not give (a break after the
    // script's end has no frame), as that context's row.
    void AddContextError(int AContextId, const QString &AMessage);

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

    TXdebugSessions *FSessions = nullptr;
    TPropertyTreeModel *FModel;
    QTreeView *FVariablesTree = nullptr;
    QList<TXdebugContextName> FContextNames;
};
