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
    if (!AContextNames)
        return;
    for (const IXMLContextType &context : AContextNames->Contexts())
        FContextNames.append({context.Name(), context.Id()});
}

void TfrmXdebugContextVariables::AddContext(const IXMLResponseContextType &AContext)
{
    const int id = AContext.Context();
    for (const TXdebugContextName &context : FContextNames) {
        if (context.Id != id)
            continue;
        TPropertyTreeNode *row = FModel->AddRow(nullptr, {context.Name, {}, {}});
        for (const IXMLPropertyType &property : AContext.Properties())
            FModel->AddProperty(row, property);
        if (FVariablesTree) {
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
        FModel->AddRow(nullptr, {context.Name, tr("error"), AMessage});
        return;
    }
}

void TfrmXdebugContextVariables::addWatchExecute()
{
    const QModelIndex focused = FVariablesTree->currentIndex();
    // A context row is no variable.
    if (!focused.isValid() || !focused.parent().isValid() || !FSessions)
        return;
    FSessions->Watches()->AddExpression(focused.siblingAtColumn(0).data().toString());
}
