/*
 * Fills a tree with one top-level row per debugger context and loads missing children on demand.
 * SetContextNames starts a round by clearing everything; AddContext or AddContextError then adds a
 * row for a reply whose id is among those names. Opening a variable or activating its placeholder
 * row leads to fetchMissing, which sends a request and files the owning row under the transaction
 * id, where ShowPage or ShowPageError later finds it. The model exists from construction, so
 * contexts can arrive before the tree is made.
 */
#include "debugger/ui/frmXdebugContextVariables.h"

#include "debugger/uXdebugSessions.h"
#include "debugger/ui/uPropertyTreeModel.h"
#include "debugger/ui/uXdebugTreeView.h"

#include <QLayout>
#include <QTreeView>

TfrmXdebugContextVariables::TfrmXdebugContextVariables(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugContextVariables"), tr("Context variables"), parent),
      FModel(new TPropertyTreeModel({tr("Name"), tr("Type"), tr("Value")}, this))
{}

void TfrmXdebugContextVariables::CreateContent()
{
    FVariablesTree = NewXdebugTreeView(Content(), FModel, {250, 80, 210});
    FVariablesTree->setObjectName(QStringLiteral("VariablesTree"));
    FVariablesTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Content()->layout()->addWidget(FVariablesTree);
    actAddWatch = AddPopupItem(FVariablesTree, tr("Add watch"), [this] { addWatchExecute(); });
    actCopy = AddPopupItem(FVariablesTree, tr("Copy"), [this] { CopyFocusedCell(FVariablesTree); });
    connect(FVariablesTree, &QTreeView::expanded, this, &TfrmXdebugContextVariables::rowExpanded);
    connect(FVariablesTree, &QTreeView::activated, this, &TfrmXdebugContextVariables::rowActivated);
    // The contexts that arrived before, opened as each is when it arrives.
    for (int row = 0; row < FModel->rowCount(); ++row)
        FVariablesTree->expand(FModel->index(row, 0));
}

QTreeView *TfrmXdebugContextVariables::VariablesTree()
{
    EnsureContent();
    return FVariablesTree;
}

void TfrmXdebugContextVariables::SetSessions(TXdebugSessions *sessions)
{
    FSessions = sessions;
}

void TfrmXdebugContextVariables::SetContextNames(const IXMLResponseContextNamesType *AContextNames)
{
    // A tree never made has no state of its own to keep.
    if (FVariablesTree && FModel->rowCount() > 0)
        TreeState.SaveState(FVariablesTree);
    FModel->Clear();
    FContextNames.clear();
    // The keys are pointers to rows of the model, so they have to go together with the rows just
    // cleared.
    FContextRows.clear();
    // The replies of pages asked for before are dropped.
    FFetching.clear();
    if (!AContextNames)
        return;
    for (const IXMLContextType &context : AContextNames->Contexts())
        FContextNames.append({context.Name(), context.Id()});
}

void TfrmXdebugContextVariables::AddContext(const IXMLResponseContextType &AContext,
                                            const QString &ACut)
{
    const int id = AContext.Context();
    // The reply carries only an id, so the name comes from the kept list. With names for ids 0 and
    // 1, a reply for 1 gets the second name; a reply for 5 matches nothing and adds no row.
    for (const TXdebugContextName &context : FContextNames) {
        if (context.Id != id)
            continue;
        TPropertyTreeNode *row = FModel->AddRow(nullptr, {context.Name, {}, {}});
        // Lets fetchMissing climb from a nested variable to this row and learn which context to
        // ask.
        FContextRows.insert(row, id);
        for (const IXMLPropertyType &property : AContext.Properties()) {
            TPropertyTreeNode *variable = FModel->AddProperty(row, property);
            // A lone child with Missing above 0 is a placeholder: no real child was sent. A
            // variable with some children plus a placeholder has at least two, and keeps the
            // placeholder's own text.
            if (!ACut.isEmpty() && variable->ChildCount() == 1 &&
                variable->Child(0)->Data.Missing > 0)
                FModel->SetValue(variable->Child(0), ACut);
        }
        if (FVariablesTree) {
            // The default opening comes first, so that the saved state is applied on top of it.
            FVariablesTree->expand(FModel->IndexOf(row));
            TreeState.RestoreState(FVariablesTree);
        }
        return;
    }
}

void TfrmXdebugContextVariables::AddContextError(int AContextId, const QString &AMessage)
{
    for (const TXdebugContextName &context : FContextNames) {
        if (context.Id != AContextId)
            continue;
        // This row is not entered in FContextRows: it has no variables to fetch.
        FModel->AddRow(nullptr, {context.Name, tr("error"), AMessage});
        return;
    }
}

void TfrmXdebugContextVariables::rowExpanded(const QModelIndex &index)
{
    // A variable whose children were not sent: they are asked for as it opens.
    TPropertyTreeNode *node = FModel->Node(index);
    // Only a lone placeholder is fetched on opening. When real children precede it, the row simply
    // opens and the rest waits for an activation.
    if (node && node->ChildCount() == 1 && node->Child(0)->Data.Missing > 0)
        fetchMissing(node->Child(0));
}

void TfrmXdebugContextVariables::rowActivated(const QModelIndex &index)
{
    TPropertyTreeNode *node = FModel->Node(index);
    if (node && node->Data.Missing > 0)
        fetchMissing(node);
}

void TfrmXdebugContextVariables::fetchMissing(TPropertyTreeNode *more)
{
    TPropertyTreeNode *owner = more->Parent();
    // The request addresses the variable by its full name, so an owner without one cannot be asked
    // for.
    if (!FSessions || !owner || owner->Data.Fullname.isEmpty())
        return;
    // The hash is keyed by request, so the owner is searched among the values. Without this,
    // closing and reopening a row while its reply is under way would request the same page twice.
    for (const TPropertyTreeNode *asked : std::as_const(FFetching))
        if (asked == owner)
            return;
    // Climbs to the row without a parent, which is the context row that FContextRows knows.
    const TPropertyTreeNode *top = owner;
    while (top->Parent())
        top = top->Parent();
    if (!FContextRows.contains(top))
        return;
    const int id = FSessions->FetchProperty(FContextRows.value(top), owner->Data.Fullname,
                                            more->Data.NextPage);
    // A negative id means no request to wait for. Nothing is recorded and the placeholder keeps
    // its text, so a later activation can try again.
    if (id < 0)
        return;
    FFetching.insert(id, owner);
    FModel->SetValue(more, tr("Reading\u2026"));
}

void TfrmXdebugContextVariables::ShowPage(int ATransactionId, const IXMLPropertyType &AProperty)
{
    // Taking the entry out gives null for an unknown id, and also frees the owner to be asked for
    // its next page.
    TPropertyTreeNode *owner = FFetching.take(ATransactionId);
    if (!owner)
        return;
    FModel->AddPropertyPage(owner, AProperty);
}

void TfrmXdebugContextVariables::ShowPageError(int ATransactionId, const QString &AMessage)
{
    TPropertyTreeNode *owner = FFetching.take(ATransactionId);
    if (!owner || owner->ChildCount() == 0)
        return;
    // The placeholder is the last child, after the real ones. The message replaces the waiting
    // text there, and the owner no longer counts as asked for.
    TPropertyTreeNode *more = owner->Child(owner->ChildCount() - 1);
    if (more->Data.Missing > 0)
        FModel->SetValue(more, AMessage);
}

void TfrmXdebugContextVariables::addWatchExecute()
{
    const QModelIndex focused = FVariablesTree->currentIndex();
    // A context row is no variable.
    if (!focused.isValid() || !focused.parent().isValid() || !FSessions)
        return;
    // The name is read from column 0 even when the type or value cell has the focus.
    FSessions->Watches()->AddExpression(focused.siblingAtColumn(0).data().toString());
}
