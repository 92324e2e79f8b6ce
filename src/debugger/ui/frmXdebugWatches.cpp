/*
 * Shows the registry's watch list as top-level rows, in list order, and puts values into them as
 * replies arrive. Changes by the user go to the list, not to the rows; ResetWatches rebuilds the
 * rows from it without values. ShowWatchValue and ShowWatchError find their row by the
 * expression's text through replaceRow. Row numbers must match list positions, because editing and
 * deleting address a watch by its row.
 */
#include "debugger/ui/frmXdebugWatches.h"

#include "debugger/uXdebugSessions.h"
#include "debugger/ui/uPropertyTreeModel.h"
#include "debugger/ui/uXdebugTreeView.h"

#include <QInputDialog>
#include <QLayout>
#include <QTreeView>

TfrmXdebugWatches::TfrmXdebugWatches(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugWatches"), tr("Watches"), parent),
      FModel(new TPropertyTreeModel({tr("Name"), tr("Type"), tr("Value")}, this))
{
    // Only the name of a top-level row, which is the watch's expression, can be edited.
    FModel->SetEditable(
        [](const QModelIndex &index) { return index.column() == 0 && !index.parent().isValid(); });
    connect(FModel, &TPropertyTreeModel::OnEdited, this, &TfrmXdebugWatches::nameEdited);
}

void TfrmXdebugWatches::CreateContent()
{
    FWatchesTree = NewXdebugTreeView(Content(), FModel, {250, 80, 210});
    FWatchesTree->setObjectName(QStringLiteral("WatchesTree"));
    // Several rows can be selected at once, which deleteExecute relies on.
    FWatchesTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Content()->layout()->addWidget(FWatchesTree);

    actCopy = AddPopupItem(FWatchesTree, tr("Copy"), [this] { CopyFocusedCell(FWatchesTree); });
    AddPopupSeparator(FWatchesTree);
    actAdd = AddPopupItem(FWatchesTree, tr("Add"), [this] { addExecute(); });
    actEdit = AddPopupItem(FWatchesTree, tr("Edit"), [this] { editExecute(); });
    actDelete = AddPopupItem(FWatchesTree, tr("Delete"), [this] { deleteExecute(); });
    actDeleteAll = AddPopupItem(FWatchesTree, tr("Delete all"), [this] { deleteAllExecute(); });
    connect(FWatchesTree, &QTreeView::doubleClicked, this, &TfrmXdebugWatches::acGoToDeclExecute);
}

QTreeView *TfrmXdebugWatches::WatchesTree()
{
    EnsureContent();
    return FWatchesTree;
}

void TfrmXdebugWatches::SetSessions(TXdebugSessions *sessions)
{
    FSessions = sessions;
    // Rebuilds the rows at once from the new registry; with null, list() gives null and the window
    // is left empty.
    ResetWatches();
}

// Looked up on each use rather than stored. Null while there is no registry, so callers have to
// test it.
TXdebugWatchesList *TfrmXdebugWatches::list() const
{
    return FSessions ? FSessions->Watches() : nullptr;
}

void TfrmXdebugWatches::ResetWatches()
{
    // A tree never made has no state of its own to keep.
    if (FHasValues && FWatchesTree)
        TreeState.SaveState(FWatchesTree);
    // Only a tree that received values since the last reset has its state saved. Otherwise a
    // second reset in a row would overwrite the saved state with that of bare, childless rows.
    FHasValues = false;
    FModel->Clear();
    if (TXdebugWatchesList *watches = list())
        for (int i = 0; i < watches->Count(); ++i)
            FModel->AddRow(nullptr, {watches->Items(i)->Expression(), {}, {}});
}

void TfrmXdebugWatches::ShowWatchValue(const IXMLPropertyType &AProperty,
                                       const QString &AExpression)
{
    // A reply without an expression is matched by the property's full name. The name must equal
    // the row's text exactly, or the value is not shown.
    const QString name = AExpression.isEmpty() ? AProperty.Fullname() : AExpression;
    replaceRow(name, [&] {
        TPropertyTreeNode *added = FModel->AddProperty(nullptr, AProperty);
        // An evaluated expression's result has no name of its own.
        FModel->SetName(added, name);
        return added;
    });
}

void TfrmXdebugWatches::ShowWatchError(const QString &AExpression, const QString &AMessage)
{
    // The error takes the place of the watch's row, so the next value finds it again under the
    // same expression.
    replaceRow(AExpression, [&] {
        return FModel->AddRow(nullptr, {AExpression, tr("error"), AMessage});
    });
}

// Swaps the first top-level row of that name for the one add() makes, keeping its position. A name
// without a row, such as that of a watch deleted meanwhile, adds nothing, as add() is called only
// after a match.
void TfrmXdebugWatches::replaceRow(const QString &name,
                                   const std::function<TPropertyTreeNode *()> &add)
{
    const TPropertyTree &tree = FModel->Tree();
    for (int row = 0; row < tree.TopLevelCount(); ++row) {
        TPropertyTreeNode *old = tree.TopLevel(row);
        if (old->Data.Name != name)
            continue;
        FHasValues = true;
        TPropertyTreeNode *added = add();
        // For rows a, b, c and a new value of b, the new row moves to index 1 and pushes the old b
        // down. The old row is then deleted by pointer, so its changed index does not matter.
        FModel->MoveRow(added, row);
        FModel->DeleteRow(old);
        break;
    }
    if (FWatchesTree)
        TreeState.RestoreState(FWatchesTree);
}

void TfrmXdebugWatches::nameEdited(const QModelIndex &index, const QString &text)
{
    TXdebugWatchesList *watches = list();
    // The edited row's number serves as the list position, so it is checked against the list
    // before use.
    if (!watches || index.row() >= watches->Count())
        return;
    // The list resets this window and evaluates the watches again.
    watches->Items(index.row())->SetExpression(text);
}

void TfrmXdebugWatches::addExecute()
{
    TXdebugWatchesList *watches = list();
    if (!watches)
        return;
    // A cancelled dialog also returns an empty text; the flag tells the two apart.
    bool ok = false;
    const QString text = QInputDialog::getText(this, tr("Add watch"), tr("Property:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (ok)
        watches->AddExpression(text);
}

void TfrmXdebugWatches::editExecute()
{
    const QModelIndex focused = FWatchesTree->currentIndex();
    // Whether an editor opens depends on the rule given to SetEditable: with a type or value cell
    // or a child row focused, none does.
    if (focused.isValid())
        FWatchesTree->edit(focused);
}

void TfrmXdebugWatches::deleteExecute()
{
    // The callback removes watches from the list by row number; the rows themselves are not
    // touched here.
    if (TXdebugWatchesList *watches = list())
        DeleteSelectedRows(FWatchesTree, watches->Count(),
                           [watches](int row) { watches->Delete(row); });
}

void TfrmXdebugWatches::deleteAllExecute()
{
    if (TXdebugWatchesList *watches = list())
        watches->Clear();
}

void TfrmXdebugWatches::acGoToDeclExecute()
{
    const QModelIndex focused = FWatchesTree->currentIndex();
    if (!focused.isValid())
        return;
    QString name = focused.siblingAtColumn(0).data(Qt::DisplayRole).toString();
    // Drops one leading dollar sign: "$item" is sent as "item", while "count($a)" goes out
    // unchanged.
    if (name.startsWith(QLatin1Char('$')))
        name.remove(0, 1);
    emit GotoDeclarationRequested(name);
}
