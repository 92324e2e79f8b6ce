/*
 * Shows the breakpoint list as a two-column table and turns edits, menu commands and double-clicks
 * into calls on that list or a signal. The list is the master copy: commands change it and not the
 * model, and RefreshBreakpoints then copies it back into the rows. Because writing the rows raises
 * the same model signal as a user's edit, FFilling tells the two apart. Rows and breakpoints are
 * matched by position alone.
 */
#include "debugger/ui/frmXdebugBreakpoints.h"

#include "debugger/uXdebugSessions.h"
#include "debugger/ui/uXdebugTreeView.h"

#include <QInputDialog>
#include <QLayout>
#include <QStandardItemModel>
#include <QTreeView>

#include <memory>
#include <optional>
#include <utility>

namespace {

enum Column
{
    LineColumn,
    FileColumn
};

// The text as a whole integer, or nothing.
std::optional<int> integerOf(const QString &text)
{
    // Blanks around the number are allowed, so " 12 " gives 12; "12a" and an empty text give
    // nothing.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

// The model is made here and the tree only in CreateContent, so breakpoints can be filled in
// before the tree exists.
TfrmXdebugBreakpoints::TfrmXdebugBreakpoints(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugBreakpoints"), tr("Breakpoints"), parent),
      FModel(new QStandardItemModel(0, 2, this))
{
    FModel->setHorizontalHeaderLabels({tr("Line"), tr("File name")});
    connect(FModel, &QStandardItemModel::itemChanged, this, &TfrmXdebugBreakpoints::itemChanged);
}

void TfrmXdebugBreakpoints::CreateContent()
{
    FBreakpointsTree = NewXdebugTreeView(Content(), FModel, {80, 460});
    FBreakpointsTree->setObjectName(QStringLiteral("BreakpointsTree"));
    FBreakpointsTree->setRootIsDecorated(false);
    FBreakpointsTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Content()->layout()->addWidget(FBreakpointsTree);

    actAdd = AddPopupItem(FBreakpointsTree, tr("Add"), [this] { addExecute(); });
    actEdit = AddPopupItem(FBreakpointsTree, tr("Edit"), [this] { editExecute(); });
    AddPopupSeparator(FBreakpointsTree);
    // The last argument of setStates picks the rows: false takes the selected ones, true the whole
    // list.
    actEnable =
        AddPopupItem(FBreakpointsTree, tr("Enable"), [this] { setStates(xbsEnabled, false); });
    actDisable =
        AddPopupItem(FBreakpointsTree, tr("Disable"), [this] { setStates(xbsDisabled, false); });
    actEnableAll =
        AddPopupItem(FBreakpointsTree, tr("Enable all"), [this] { setStates(xbsEnabled, true); });
    actDisableAll =
        AddPopupItem(FBreakpointsTree, tr("Disable all"), [this] { setStates(xbsDisabled, true); });
    AddPopupSeparator(FBreakpointsTree);
    actDelete = AddPopupItem(FBreakpointsTree, tr("Delete"), [this] { deleteExecute(); });
    actDeleteAll = AddPopupItem(FBreakpointsTree, tr("Delete all"), [this] { deleteAllExecute(); });

    connect(FBreakpointsTree, &QTreeView::doubleClicked, this,
            &TfrmXdebugBreakpoints::treeDblClick);
}

QTreeView *TfrmXdebugBreakpoints::BreakpointsTree()
{
    EnsureContent();
    return FBreakpointsTree;
}

void TfrmXdebugBreakpoints::SetSessions(TXdebugSessions *sessions)
{
    FSessions = sessions;
    RefreshBreakpoints();
}

TXdebugBreakpointList *TfrmXdebugBreakpoints::list() const
{
    // Null until SetSessions has been given a registry, so callers must check the result.
    return FSessions ? FSessions->Breakpoints() : nullptr;
}

TXdebugBreakpoint *TfrmXdebugBreakpoints::breakpointAt(int row) const
{
    TXdebugBreakpointList *breakpoints = list();
    // Row -1, which an invalid index has, gives null as well, so callers may pass the row of a
    // missing current index.
    return breakpoints && row >= 0 && row < breakpoints->Count() ? breakpoints->Items(row)
                                                                 : nullptr;
}

void TfrmXdebugBreakpoints::RefreshBreakpoints()
{
    // The rows are rewritten in place: a refresh may come from an edit of one of them.
    const bool filling = std::exchange(FFilling, true);
    const int count = list() ? list()->Count() : 0;
    // Surplus rows are cut from the end: with five rows and three breakpoints this removes two
    // rows from row 3 on.
    if (FModel->rowCount() > count)
        FModel->removeRows(count, FModel->rowCount() - count);
    while (FModel->rowCount() < count) {
        auto *line = new QStandardItem;
        line->setCheckable(true);
        FModel->appendRow({line, new QStandardItem});
    }
    for (int row = 0; row < count; ++row) {
        const TXdebugBreakpoint *breakpoint = list()->Items(row);
        QStandardItem *line = FModel->item(row, LineColumn);
        line->setText(QString::number(breakpoint->Lineno()));
        // The check box has two states only, so every state other than xbsDisabled shows as
        // checked.
        line->setCheckState(breakpoint->State() == xbsDisabled ? Qt::Unchecked : Qt::Checked);
        FModel->item(row, FileColumn)->setText(breakpoint->Filename());
    }
    // Puts back the earlier value instead of false: when one refresh runs inside another, the
    // outer one is still writing rows and its changes must not be taken for edits.
    FFilling = filling;
}

void TfrmXdebugBreakpoints::itemChanged(QStandardItem *item)
{
    if (FFilling)
        return;
    TXdebugBreakpoint *breakpoint = breakpointAt(item->row());
    if (!breakpoint)
        return;
    if (item->column() == FileColumn) {
        breakpoint->SetFilename(item->text());
    } else {
        // The line cell carries both the check box and the number, and the signal does not say
        // which of them changed, so both are read and applied.
        const TXdebugBreakpointState state =
            item->checkState() == Qt::Unchecked ? xbsDisabled : xbsEnabled;
        // Without this test, editing just the number would also set an unchanged state.
        if (state != breakpoint->State())
            breakpoint->SetState(state);
        if (const std::optional<int> line = integerOf(item->text()))
            breakpoint->SetLineno(*line);
    }
    // A text that was not taken (a line that is no number) shows the breakpoint again.
    RefreshBreakpoints();
}

void TfrmXdebugBreakpoints::addExecute()
{
    TXdebugBreakpointList *breakpoints = list();
    if (!breakpoints)
        return;
    bool ok = false;
    const QString path = QInputDialog::getText(this, tr("Add breakpoint"), tr("File path:"),
                                               QLineEdit::Normal, QString(), &ok);
    // Cancelling the first question ends the command before the second is asked, which reuses the
    // same flag.
    if (!ok)
        return;
    const QString lineText = QInputDialog::getText(this, tr("Add breakpoint"), tr("Line number:"),
                                                   QLineEdit::Normal, QStringLiteral("1"), &ok);
    const std::optional<int> line = integerOf(lineText);
    if (!ok || !line || path.isEmpty())
        return;
    // Filled in completely before Add takes ownership, so whoever is told about the new breakpoint
    // sees its final values.
    auto breakpoint = std::make_unique<TXdebugBreakpoint>();
    breakpoint->SetBreakpointType(xbtLine);
    breakpoint->SetState(xbsEnabled);
    breakpoint->SetFilename(path);
    breakpoint->SetLineno(*line);
    breakpoints->Add(std::move(breakpoint));
}

void TfrmXdebugBreakpoints::editExecute()
{
    // Edit works on the one focused cell, even when several rows are selected.
    const QModelIndex focused = FBreakpointsTree->currentIndex();
    if (focused.isValid())
        FBreakpointsTree->edit(focused);
}

void TfrmXdebugBreakpoints::setStates(TXdebugBreakpointState state, bool all)
{
    TXdebugBreakpointList *breakpoints = list();
    if (!breakpoints)
        return;
    // The row numbers are gathered before the first change, because a state change can lead to a
    // refresh of the table while the loop is running.
    QList<int> rows;
    if (all)
        for (int row = 0; row < breakpoints->Count(); ++row)
            rows.append(row);
    else
        rows = SelectedTopLevelRows(FBreakpointsTree);
    // Painting is held back so that a run of changes, each of which may refresh the table, is
    // drawn once at the end.
    FBreakpointsTree->setUpdatesEnabled(false);
    // The breakpoint is looked up afresh for each row, and a row that no longer has one is
    // skipped.
    for (int row : rows)
        if (TXdebugBreakpoint *breakpoint = breakpointAt(row))
            breakpoint->SetState(state);
    FBreakpointsTree->setUpdatesEnabled(true);
}

void TfrmXdebugBreakpoints::deleteExecute()
{
    if (TXdebugBreakpointList *breakpoints = list())
        DeleteSelectedRows(FBreakpointsTree, breakpoints->Count(),
                           [breakpoints](int row) { breakpoints->Delete(row); });
}

void TfrmXdebugBreakpoints::deleteAllExecute()
{
    if (TXdebugBreakpointList *breakpoints = list()) {
        FBreakpointsTree->setUpdatesEnabled(false);
        breakpoints->Clear();
        FBreakpointsTree->setUpdatesEnabled(true);
    }
}

void TfrmXdebugBreakpoints::treeDblClick()
{
    // With no current row the index is invalid, its row is -1, and nothing is emitted.
    if (const TXdebugBreakpoint *breakpoint = breakpointAt(FBreakpointsTree->currentIndex().row()))
        emit GotoFilePositionRequested(breakpoint->Filename(), breakpoint->Lineno());
}
