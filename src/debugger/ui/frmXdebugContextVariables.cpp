#include "debugger/ui/frmXdebugContextVariables.h"

#include "debugger/uXdebugSessions.h"
#include "debugger/ui/uPropertyTreeModel.h"
#include "debugger/ui/uXdebugTreeView.h"

#include <QLayout>
#include <QTreeView>

TfrmXdebugContextVariables::TfrmXdebugContextVariables(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugContextVariables"), tr("Context variables"), parent),
      FModel(new TPropertyTreeModel({tr("Name"), tr("Type"), tr("Value")}, this))
{
    VariablesTree = NewXdebugTreeView(Content(), FModel, {250, 80, 210});
    VariablesTree->setObjectName(QStringLiteral("VariablesTree"));
    VariablesTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Content()->layout()->addWidget(VariablesTree);
    actAddWatch = AddPopupItem(VariablesTree, tr("Add watch"), [this] { addWatchExecute(); });
    actCopy = AddPopupItem(VariablesTree, tr("Copy"), [this] { CopyFocusedCell(VariablesTree); });
}

void TfrmXdebugContextVariables::SetSessions(TXdebugSessions *sessions)
{
    FSessions = sessions;
}

void TfrmXdebugContextVariables::SetContextNames(const IXMLResponseContextNamesType *AContextNames)
{
    if (FModel->rowCount() > 0)
        TreeState.SaveState(VariablesTree);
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
        VariablesTree->expand(FModel->IndexOf(row));
        TreeState.RestoreState(VariablesTree);
        return;
    }
}

void TfrmXdebugContextVariables::addWatchExecute()
{
    const QModelIndex focused = VariablesTree->currentIndex();
    // A context row is no variable.
    if (!focused.isValid() || !focused.parent().isValid() || !FSessions)
        return;
    FSessions->Watches()->AddExpression(focused.siblingAtColumn(0).data().toString());
}
