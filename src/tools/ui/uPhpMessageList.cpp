#include "tools/ui/uPhpMessageList.h"

#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "tools/ui/uPhpMessageModel.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStyle>

TPhpMessageList::TPhpMessageList(THost &host, TPhpMessageModel *model, QWidget *parent)
    : QTableView(parent), FHost(host), FModel(model)
{
    setObjectName(wnd::CompilerOutput);
    setModel(FModel);
    setShowGrid(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    // Rows of one height: long lists stay quick to lay out.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(TPhpMessageModel::colError, QHeaderView::Stretch);
    setColumnWidth(TPhpMessageModel::colType, 70);
    setColumnWidth(TPhpMessageModel::colLine, 40);
    setColumnHidden(TPhpMessageModel::colFilename, true);

    popup_debug = new QMenu(this);
    popup_debug->setObjectName(cmd::popup_debug);
    btn_debug_jump = popup_debug->addAction(tr("Jump to Source"));
    btn_debug_jump->setObjectName(cmd::btn_debug_jump);
    connect(popup_debug, &QMenu::aboutToShow, this, &TPhpMessageList::popup_debugPopup);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popup_debug->popup(viewport()->mapToGlobal(pos)); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            &TPhpMessageList::CompilerOutputDblClick);
}

int TPhpMessageList::Count() const
{
    return int(FModel->Messages().size());
}

const QList<TPhpMessage> &TPhpMessageList::Messages() const
{
    return FModel->Messages();
}

void TPhpMessageList::Clear()
{
    FModel->Clear();
}

void TPhpMessageList::popup_debugPopup()
{
    btn_debug_jump->setEnabled(selectionModel()->hasSelection());
}

void TPhpMessageList::btn_debug_jumpClick()
{
    CompilerOutputDblClick();
}

void TPhpMessageList::CompilerOutputDblClick()
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const TPhpMessage message = FModel->Messages().value(rows.first().row());
    // The file and line the message names; else the document that was run and the listed line.
    // A message naming another file that is gone says so rather than jumping somewhere else. (A
    // run of an unsaved document names its temporary folder, which leads to the document too.)
    const TPhpMessageSource source = PhpMessageSource(message.Message);
    const bool named = QFileInfo(source.File).isFile();
    if (!named && !source.File.isEmpty() && source.File != message.FileName &&
        !source.File.endsWith(QLatin1Char('/'))) {
        QMessageBox::warning(this, FHost.Workbench.Title(),
                             tr("Cannot jump to line %1 of \"%2\": the file does not exist.")
                                 .arg(source.Line, source.File));
        return;
    }
    const QString file = named ? source.File : message.FileName;
    const QString line = named ? source.Line : message.Line;
    if (!FHost.Documents.OpenDocument(file))
        return;
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window || line.isEmpty())
        return;
    bool ok = false;
    const int number = line.toInt(&ok);
    if (!ok)
        return;
    QMetaObject::invokeMethod(
        window->EditMemo(), [editor = window->EditMemo()] { editor->setFocus(); },
        Qt::QueuedConnection);
    TCodeEditor *editor = window->EditMemo();
    const int target = qBound(1, number, qMax(1, editor->lines()));
    editor->SetCaret(target, 1);
    const int onScreen = int(editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    editor->setFirstVisibleLine(qMax(0, target - 1 - onScreen / 2));
    window->UpdateDocumentState();
    window->InitializeEditorCaret();
}

void TPhpMessageList::ShowPanel(bool show)
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *dock = qobject_cast<QDockWidget *>(w)) {
            dock->setVisible(show);
            if (show) {
                dock->raise();
                // Once the window has laid the shown panel out.
                QMetaObject::invokeMethod(
                    this, [this, dock] { fitPanel(dock); }, Qt::QueuedConnection);
            }
            return;
        }
    }
}

void TPhpMessageList::fitPanel(QDockWidget *dock)
{
    // As wide as its longest message, up to two thirds of the window: a narrow panel would cut
    // every message.
    int wanted = frameWidth() * 2 + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                 (dock->width() - width());
    for (int column = 0; column < FModel->columnCount(); ++column)
        if (!isColumnHidden(column))
            wanted += column == TPhpMessageModel::colError
                          ? qMax(sizeHintForColumn(column), columnWidth(column))
                          : columnWidth(column);
    wanted = qMin(wanted, FHost.Workbench.Window()->width() * 2 / 3);
    if (dock->width() >= wanted)
        return;
    if (dock->isFloating()) {
        dock->resize(wanted, dock->height());
        return;
    }
    // The window's layout gives a panel at least its minimum width, taking the room from the
    // panels beside it; the minimum is let go once that is done, so the user can narrow it again.
    const int minimum = dock->minimumWidth();
    dock->setMinimumWidth(wanted);
    QMetaObject::invokeMethod(
        dock, [dock, minimum] { dock->setMinimumWidth(minimum); }, Qt::QueuedConnection);
}
