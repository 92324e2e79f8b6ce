/*
 * Moves a cell's text into a shared memo window and back. Show fills the memo and places the
 * window under the cell. The event filter, installed on both the window and the memo, turns Esc,
 * loss of focus and deactivation into Close, which writes the text back and forgets the cell.
 */
#include "workspace/todo/ui/uGridNotePopup.h"

#include "workspace/todo/ui/uGridNoteDelegate.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>

TGridNotePopup::TGridNotePopup(QWidget *popup, QPlainTextEdit *memo, QObject *parent)
    : QObject(parent), FPopup(popup), FMemo(memo)
{
    if (FPopup)
        FPopup->installEventFilter(this);
    if (FMemo)
        FMemo->installEventFilter(this);
}

bool TGridNotePopup::IsShown() const
{
    return FPopup && FPopup->isVisible();
}

void TGridNotePopup::Show(QAbstractItemView *view, const QModelIndex &index, QWidget *cellEditor,
                          const QString &text)
{
    if (!FPopup || !FMemo || !view || !index.isValid())
        return;
    // Text still open for another cell is written back before the memo is filled anew.
    Close();
    FView = view;
    FIndex = index;
    FCellEditor = cellEditor;
    // The grid keeps its lines joined by CR LF; the memo by LF.
    QString lines = text;
    // CR LF pairs go first: replacing a lone CR first would turn each pair into two line breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    FMemo->setPlainText(lines);
    const QRect cell = view->visualRect(index);
    const QPoint below = view->viewport()->mapToGlobal(cell.topLeft() + QPoint(0, cell.height()));
    int width = FPopup->width();
    if (auto *table = qobject_cast<QTableView *>(view))
        width = table->columnWidth(0);
    FPopup->setGeometry(below.x(), below.y(), width, FPopup->height());
    FPopup->show();
    FPopup->raise();
    FPopup->activateWindow();
    FMemo->setFocus();
}

void TGridNotePopup::Close()
{
    // Hiding the window and moving the focus raise FocusOut or WindowDeactivate, which reach Close
    // again through the event filter; FClosing stops that nested call.
    if (FClosing || !IsShown())
        return;
    FClosing = true;
    QString text = FMemo->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    // A QPointer turns null once the editor is destroyed, which selects the other branch.
    if (FCellEditor) {
        TGridNoteDelegate::SetEditorText(FCellEditor, text);
    } else if (FIndex.isValid()) {
        // The cell's editor closed meanwhile: the text goes into the cell itself.
        const_cast<QAbstractItemModel *>(FIndex.model())->setData(FIndex, text);
    }
    FPopup->hide();
    if (FCellEditor)
        FCellEditor->setFocus();
    FCellEditor = nullptr;
    FIndex = QPersistentModelIndex();
    FClosing = false;
}

bool TGridNotePopup::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (watched == FMemo && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            Close();
            return true;
        }
        break;
    case QEvent::FocusOut:
        if (watched == FMemo)
            Close();
        break;
    case QEvent::WindowDeactivate:
        if (watched == FPopup)
            Close();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
