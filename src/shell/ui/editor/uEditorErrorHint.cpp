/*
 * Times and places the small window that shows a PHP syntax error beside its line. SetError only
 * stores line and text; Schedule starts a one-shot timer that leads to Activate, which can also be
 * called directly. Activate builds the window on first use, places it by the current scroll
 * position and starts the second timer, which ends in Close. Clear drops the stored error too, so
 * a later Activate does nothing.
 */
#include "shell/ui/editor/uEditorErrorHint.h"

#include "shell/ui/editor/uEditorHost.h"

#include <Qsci/qsciscintilla.h>

#include <QLabel>
#include <QScreen>
#include <QTimer>

TEditorErrorHint::TEditorErrorHint(QsciScintilla *editor, IEditorHost &host, QObject *parent)
    : QObject(parent), FEditor(editor), FHost(host), tPhpErrorHint(new QTimer(this)),
      tHidePhpErrorHint(new QTimer(this))
{
    tPhpErrorHint->setObjectName(QStringLiteral("tPhpErrorHint"));
    tPhpErrorHint->setSingleShot(true);
    tHidePhpErrorHint->setObjectName(QStringLiteral("tHidePhpErrorHint"));
    tHidePhpErrorHint->setSingleShot(true);
    tHidePhpErrorHint->setInterval(5000);
    connect(tPhpErrorHint, &QTimer::timeout, this, &TEditorErrorHint::tPhpErrorHintTimer);
    connect(tHidePhpErrorHint, &QTimer::timeout, this, &TEditorErrorHint::Close);
}

TEditorErrorHint::~TEditorErrorHint()
{
    // The label has no parent to delete it, so it is deleted here; before the first hint the
    // pointer is null and this does nothing.
    delete FPopup;
}

void TEditorErrorHint::SetError(int line, const QString &message)
{
    FLine = line;
    FMessage = message;
}

void TEditorErrorHint::Schedule(int delayMs)
{
    // Starting a running timer restarts it, so of several calls in quick succession only the last
    // one counts.
    tPhpErrorHint->start(qMax(delayMs, 0));
}

void TEditorErrorHint::Clear()
{
    FLine = -1;
    FMessage.clear();
    tPhpErrorHint->stop();
    Close();
}

void TEditorErrorHint::tPhpErrorHintTimer()
{
    if (FHost.CompletionVisible())
        return;
    Activate();
}

void TEditorErrorHint::Activate()
{
    if (FLine < 0 || FLine >= FEditor->lines())
        return;
    if (!FPopup) {
        // A window of its own, like a tool tip; the editor keeps the focus.
        FPopup = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        FPopup->setObjectName(QStringLiteral("PhpErrorHint"));
        FPopup->setAttribute(Qt::WA_ShowWithoutActivating);
        FPopup->setMargin(4);
        FPopup->setStyleSheet(QStringLiteral("QLabel { background: #FFFFE1; color: black; "
                                             "border: 1px solid gray; }"));
    }
    QFont font = FPopup->font();
    font.setBold(true);
    FPopup->setFont(font);
    FPopup->setText(FMessage);
    // Text and font must be set before this: the size decides below on which side of the line the
    // hint fits.
    FPopup->adjustSize();
    // Below the error line, from its column 1, or above it when the screen ends below it; not
    // at all while the line is out of view or the hint finds no room beside it on the screen.
    const long pos = FEditor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, long(FLine));
    const QWidget *view = FEditor->viewport();
    const int x =
        qMax(0, int(FEditor->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0L, pos)));
    const int top = int(FEditor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0L, pos));
    const int height = int(FEditor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, long(FLine)));
    const QScreen *screen = view->screen();
    if (top < 0 || top + height > view->height() || !screen) {
        Close();
        return;
    }
    const QRect room = screen->availableGeometry();
    const QSize size = FPopup->size();
    const QPoint lineTop = view->mapToGlobal(QPoint(x, top));
    int y = lineTop.y() + height;
    // QRect::bottom() is the last row inside, hence the + 1. On rows 0 to 1079, a line at 1050 of
    // height 16 and a hint of 24 give 1066 + 24 = 1090, too low, so the hint goes to 1050 - 24 =
    // 1026.
    if (y + size.height() > room.bottom() + 1)
        y = lineTop.y() - size.height();
    if (y < room.top() || y + size.height() > room.bottom() + 1 || size.width() > room.width()) {
        Close();
        return;
    }
    // The width check above keeps the upper bound from falling below the lower one, as qBound
    // requires.
    const int left = qBound(room.left(), lineTop.x(), room.right() + 1 - size.width());
    FPopup->move(left, y);
    FPopup->show();
    tHidePhpErrorHint->start();
}

void TEditorErrorHint::Close()
{
    tHidePhpErrorHint->stop();
    if (FPopup)
        FPopup->hide();
}

QLabel *TEditorErrorHint::Popup() const
{
    return FPopup;
}

bool TEditorErrorHint::IsShown() const
{
    return FPopup && FPopup->isVisible();
}
