/*
 * Shows syntax errors in a list and takes the user from a row to its place in the active document.
 * ShowErrors keeps a shortened copy of the errors, because the list widget may not exist yet;
 * CreateContent fills the list from that copy. Each row carries its line and column as item data,
 * which a double click reads back to set the caret and the selection.
 */
#include "codeintel/ui/frmWebSyntaxCheck.h"

#include "shell/dlgConstants.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"

#include <QMainWindow>

#include <QHeaderView>
#include <QLayout>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Line and column are kept apart, so no line count is too large.
constexpr int kProblemLineRole = Qt::UserRole;
constexpr int kProblemColumnRole = Qt::UserRole + 1;

} // namespace

TfrmWebSyntaxCheck::TfrmWebSyntaxCheck(THost &host)
    : TDockableForm(QStringLiteral("frmWebSyntaxCheck"), tr("Syntax Check"),
                    host.Workbench.Window()),
      FHost(host)
{}

void TfrmWebSyntaxCheck::CreateContent()
{
    FList = new QTreeWidget(Content());
    FList->setObjectName(QStringLiteral("WebSyntaxCheckList"));
    FList->setRootIsDecorated(false);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setHeaderLabels({tr("Type"), tr("Position"), tr("Description")});
    FList->setColumnWidth(0, 60);
    FList->setColumnWidth(1, 120);
    FList->setColumnWidth(2, 500);
    Content()->layout()->addWidget(FList);
    connect(FList, &QTreeWidget::itemDoubleClicked, this,
            &TfrmWebSyntaxCheck::WebSyntaxCheckListDblClick);
    fillList();
}

QTreeWidget *TfrmWebSyntaxCheck::WebSyntaxCheckList()
{
    EnsureContent();
    return FList;
}

// The kept copy goes too, or a list created later would bring the old errors back.
void TfrmWebSyntaxCheck::Clear()
{
    FErrors.clear();
    if (FList)
        FList->clear();
}

void TfrmWebSyntaxCheck::ShowErrors(const TCodeSyntaxErrorItems &errors)
{
    // Kept for a list made later; a list already made shows them now.
    FErrors = errors.mid(0, MaxRows);
    if (FList)
        fillList();
}

// Needs FList to exist, which both callers ensure.
void TfrmWebSyntaxCheck::fillList()
{
    FList->setUpdatesEnabled(false);
    FList->clear();
    const QString position = TfrmConstants::Text(TMsg::lblLine) + QStringLiteral(" %1 : ") +
                             TfrmConstants::Text(TMsg::lblCol) + QStringLiteral(" %2");
    QList<QTreeWidgetItem *> rows;
    for (const TCodeSyntaxErrorItem &error : std::as_const(FErrors)) {
        auto *row = new QTreeWidgetItem(
            {error.Kind, position.arg(error.Line).arg(error.Column), error.Message});
        // The numbers are stored beside the visible text, so reading them back does not depend on
        // the translated position label.
        row->setData(0, kProblemLineRole, error.Line);
        row->setData(0, kProblemColumnRole, error.Column);
        rows.append(row);
    }
    FList->addTopLevelItems(rows);
    FList->setUpdatesEnabled(true);
}

int TfrmWebSyntaxCheck::SelectedLine() const
{
    // The current row can be unselected, so both are checked. 0 is free to mean "none" because
    // real lines start at 1.
    const QTreeWidgetItem *row = FList ? FList->currentItem() : nullptr;
    return row && row->isSelected() ? row->data(0, kProblemLineRole).toInt() : 0;
}

int TfrmWebSyntaxCheck::SelectedColumn() const
{
    const QTreeWidgetItem *row = FList ? FList->currentItem() : nullptr;
    return row && row->isSelected() ? row->data(0, kProblemColumnRole).toInt() : 0;
}

void TfrmWebSyntaxCheck::WebSyntaxCheckListDblClick()
{
    const int line = SelectedLine();
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    // A line above 0 also proves that the list and its current row exist, which the use of
    // currentItem below relies on.
    if (line <= 0 || !window)
        return;
    TCodeEditor *editor = window->EditMemo();
    const int column = SelectedColumn();
    editor->SetCaret(line, column);
    // The token the message quotes: from the first double quote to the last.
    static const QRegularExpression quoted(QStringLiteral("\"(.*)\""),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = quoted.match(FList->currentItem()->text(2));
    if (m.hasMatch())
        editor->setSelection(line - 1, column - 1, line - 1, column - 1 + int(m.capturedLength(1)));
    // Deferred until the double click has been handled, so the list does not take the focus back.
    // With the window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, window, [window] { window->EditMemo()->setFocus(); });
}
