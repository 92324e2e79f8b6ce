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
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

TfrmXdebugBreakpoints::TfrmXdebugBreakpoints(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugBreakpoints"), tr("Breakpoints"), parent),
      FModel(new QStandardItemModel(0, 2, this))
{
    FModel->setHorizontalHeaderLabels({tr("Line"), tr("File name")});
    BreakpointsTree = NewXdebugTreeView(Content(), FModel, {80, 460});
    BreakpointsTree->setObjectName(QStringLiteral("BreakpointsTree"));
    BreakpointsTree->setRootIsDecorated(false);
    BreakpointsTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Content()->layout()->addWidget(BreakpointsTree);

    actAdd = AddPopupItem(BreakpointsTree, tr("Add"), [this] { addExecute(); });
    actEdit = AddPopupItem(BreakpointsTree, tr("Edit"), [this] { editExecute(); });
    AddPopupSeparator(BreakpointsTree);
    actEnable =
        AddPopupItem(BreakpointsTree, tr("Enable"), [this] { setStates(xbsEnabled, false); });
    actDisable =
        AddPopupItem(BreakpointsTree, tr("Disable"), [this] { setStates(xbsDisabled, false); });
    actEnableAll =
        AddPopupItem(BreakpointsTree, tr("Enable all"), [this] { setStates(xbsEnabled, true); });
    actDisableAll =
        AddPopupItem(BreakpointsTree, tr("Disable all"), [this] { setStates(xbsDisabled, true); });
    AddPopupSeparator(BreakpointsTree);
    actDelete = AddPopupItem(BreakpointsTree, tr("Delete"), [this] { deleteExecute(); });
    actDeleteAll = AddPopupItem(BreakpointsTree, tr("Delete all"), [this] { deleteAllExecute(); });

    connect(FModel, &QStandardItemModel::itemChanged, this, &TfrmXdebugBreakpoints::itemChanged);
    connect(BreakpointsTree, &QTreeView::doubleClicked, this, &TfrmXdebugBreakpoints::treeDblClick);
}

void TfrmXdebugBreakpoints::SetSessions(TXdebugSessions *sessions)
{
    FSessions = sessions;
    RefreshBreakpoints();
}

TXdebugBreakpointList *TfrmXdebugBreakpoints::list() const
{
    return FSessions ? FSessions->Breakpoints() : nullptr;
}

TXdebugBreakpoint *TfrmXdebugBreakpoints::breakpointAt(int row) const
{
    TXdebugBreakpointList *breakpoints = list();
    return breakpoints && row >= 0 && row < breakpoints->Count() ? breakpoints->Items(row)
                                                                 : nullptr;
}

void TfrmXdebugBreakpoints::RefreshBreakpoints()
{
    // The rows are rewritten in place: a refresh may come from an edit of one of them.
    const bool filling = std::exchange(FFilling, true);
    const int count = list() ? list()->Count() : 0;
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
        line->setCheckState(breakpoint->State() == xbsDisabled ? Qt::Unchecked : Qt::Checked);
        FModel->item(row, FileColumn)->setText(breakpoint->Filename());
    }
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
        const TXdebugBreakpointState state =
            item->checkState() == Qt::Unchecked ? xbsDisabled : xbsEnabled;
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
    if (!ok)
        return;
    const QString lineText = QInputDialog::getText(this, tr("Add breakpoint"), tr("Line number:"),
                                                   QLineEdit::Normal, QStringLiteral("1"), &ok);
    const std::optional<int> line = integerOf(lineText);
    if (!ok || !line || path.isEmpty())
        return;
    auto breakpoint = std::make_unique<TXdebugBreakpoint>();
    breakpoint->SetBreakpointType(xbtLine);
    breakpoint->SetState(xbsEnabled);
    breakpoint->SetFilename(path);
    breakpoint->SetLineno(*line);
    breakpoints->Add(std::move(breakpoint));
}

void TfrmXdebugBreakpoints::editExecute()
{
    const QModelIndex focused = BreakpointsTree->currentIndex();
    if (focused.isValid())
        BreakpointsTree->edit(focused);
}

void TfrmXdebugBreakpoints::setStates(TXdebugBreakpointState state, bool all)
{
    TXdebugBreakpointList *breakpoints = list();
    if (!breakpoints)
        return;
    QList<int> rows;
    if (all)
        for (int row = 0; row < breakpoints->Count(); ++row)
            rows.append(row);
    else
        rows = SelectedTopLevelRows(BreakpointsTree);
    BreakpointsTree->setUpdatesEnabled(false);
    for (int row : rows)
        if (TXdebugBreakpoint *breakpoint = breakpointAt(row))
            breakpoint->SetState(state);
    BreakpointsTree->setUpdatesEnabled(true);
}

void TfrmXdebugBreakpoints::deleteExecute()
{
    if (TXdebugBreakpointList *breakpoints = list())
        DeleteSelectedRows(BreakpointsTree, breakpoints->Count(),
                           [breakpoints](int row) { breakpoints->Delete(row); });
}

void TfrmXdebugBreakpoints::deleteAllExecute()
{
    if (TXdebugBreakpointList *breakpoints = list()) {
        BreakpointsTree->setUpdatesEnabled(false);
        breakpoints->Clear();
        BreakpointsTree->setUpdatesEnabled(true);
    }
}

void TfrmXdebugBreakpoints::treeDblClick()
{
    if (const TXdebugBreakpoint *breakpoint = breakpointAt(BreakpointsTree->currentIndex().row()))
        emit GotoFilePositionRequested(breakpoint->Filename(), breakpoint->Lineno());
}
