/*
 * Draws close marks over a tab bar's tabs and turns clicks on them into the bar's own
 * tabCloseRequested signal, without button widgets. An event filter on the bar does the work: it
 * paints the marks after the tabs and follows the mouse in FHovered and FPressed, which are tab
 * indexes or -1. Painting and hit testing both take their geometry from MarkRect, so they agree.
 */
#include "app/mainform/uDocumentTabMarks.h"

#include "shell/ui/docking/uIconCachingStyle.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionTab>
#include <QTabBar>

TDocumentTabMarks::TDocumentTabMarks(QTabBar *bar) : QObject(bar), FBar(bar)
{
    // Without tracking, moves arrive only while a button is held, and hovering would go unseen.
    bar->setMouseTracking(true);
    bar->installEventFilter(this);
}

void TDocumentTabMarks::SetShown(bool shown)
{
    if (FShown == shown)
        return;
    FShown = shown;
    FHovered = FPressed = -1;
    // The style has to know of the marks before relayout makes the bar measure its tabs.
    TIconCachingStyle::SetTabMarks(FBar, shown);
    relayout();
    keepSheetRoom();
}

void TDocumentTabMarks::keepSheetRoom()
{
    // A style sheet on the bar measures the tabs itself: the marks' room goes into it.
    static const QString marker = QStringLiteral("/* close marks */");
    // What an earlier call added starts at the marker and is cut off first, so repeated calls
    // don't pile up rules.
    QString sheet = FBar->styleSheet();
    if (const qsizetype at = sheet.indexOf(marker); at >= 0)
        sheet.truncate(at);
    if (FShown && !sheet.trimmed().isEmpty()) {
        const int mark =
            FBar->style()->pixelMetric(QStyle::PM_TabCloseIndicatorWidth, nullptr, FBar);
        // A mark 16 pixels wide gives 24 pixels of padding.
        sheet += marker + QStringLiteral(" QTabBar::tab { padding-right: %1px; }").arg(mark + 8);
    }
    // This also ends the round that a style change starts: the queued call finds the sheet as it
    // should be and sets nothing.
    if (sheet == FBar->styleSheet())
        return;
    // Setting the sheet and the relayout both send style changes through eventFilter; the flag
    // keeps them from queuing this method again.
    FSettingSheet = true;
    FBar->setStyleSheet(sheet);
    relayout();
    FSettingSheet = false;
}

void TDocumentTabMarks::relayout()
{
    // The bar measures its tabs again on a change of style.
    QEvent change(QEvent::StyleChange);
    QCoreApplication::sendEvent(FBar, &change);
    FBar->update();
}

QRect TDocumentTabMarks::MarkRect(int index) const
{
    // An index of -1 gives an empty rectangle, which setHovered relies on when no mark is hovered.
    if (!FShown || index < 0 || index >= FBar->count())
        return {};
    QStyleOptionTab tab;
    tab.initFrom(FBar);
    tab.rect = FBar->tabRect(index);
    tab.shape = FBar->shape();
    if (index == FBar->currentIndex())
        tab.state |= QStyle::State_Selected;
    bool left = false;
    const QStyleOptionTab marked = TIconCachingStyle::WithTabMark(tab, FBar, &left);
    return FBar->style()->subElementRect(
        left ? QStyle::SE_TabBarTabLeftButton : QStyle::SE_TabBarTabRightButton, &marked, FBar);
}

int TDocumentTabMarks::MarkAt(const QPoint &at) const
{
    const int index = FBar->tabAt(at);
    return index >= 0 && MarkRect(index).contains(at) ? index : -1;
}

void TDocumentTabMarks::setHovered(int index)
{
    if (index == FHovered)
        return;
    const QRect old = MarkRect(FHovered);
    FHovered = index;
    FBar->update(old);
    FBar->update(MarkRect(FHovered));
}

bool TDocumentTabMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FBar)
        return false;
    // Not from inside the bar's own change of style sheet: the new sheet would not take.
    if (event->type() == QEvent::StyleChange && !FSettingSheet)
        QMetaObject::invokeMethod(this, &TDocumentTabMarks::keepSheetRoom, Qt::QueuedConnection);
    if (!FShown)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        if (FPainting)
            return false;
        // The bar paints itself first; the marks go on top.
        FPainting = true;
        // The event passes through this filter again; FPainting lets that second pass through to
        // the bar. Returning true afterwards keeps the bar from painting over the marks.
        QCoreApplication::sendEvent(FBar, event);
        FPainting = false;
        paintMarks();
        return true;
    case QEvent::MouseMove:
        if (FPressed < 0)
            setHovered(MarkAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
        // While a mark is held down the bar gets no moves, as it never got the press either.
        return FPressed >= 0;
    case QEvent::Leave:
        setHovered(-1);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const int index = MarkAt(mouse->position().toPoint());
        if (index < 0)
            return false;
        // The press selects the tab instead.
        if (FSelectFirst && index != FBar->currentIndex())
            return false;
        FPressed = index;
        FBar->update(MarkRect(index));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (FPressed < 0 || mouse->button() != Qt::LeftButton)
            return false;
        const int pressed = FPressed;
        // Cleared before the signal, whose receiver may remove the tab or run an event loop.
        FPressed = -1;
        FBar->update(MarkRect(pressed));
        // Letting go anywhere but on the pressed mark cancels the close.
        if (MarkAt(mouse->position().toPoint()) == pressed) {
            // The receiver may delete the bar, and this object, its child, with it. If the bar
            // survives, the tabs may have shifted under a resting pointer, so the hover is worked
            // out anew.
            QPointer<QTabBar> bar(FBar);
            emit FBar->tabCloseRequested(pressed);
            if (bar)
                setHovered(MarkAt(bar->mapFromGlobal(QCursor::pos())));
        }
        return true;
    }
    default:
        return false;
    }
}

void TDocumentTabMarks::paintMarks()
{
    QPainter painter(FBar);
    const QRect visible = FBar->rect();
    for (int i = 0; i < FBar->count(); ++i) {
        // Tabs scrolled out of the bar are skipped.
        if (!FBar->tabRect(i).intersects(visible))
            continue;
        const QRect mark = MarkRect(i);
        QStyleOption option;
        option.initFrom(FBar);
        option.rect = mark;
        option.state |= QStyle::State_AutoRaise;
        // No mark looks hovered while one is pressed, even with the pointer over it.
        if (i == FHovered && FPressed < 0)
            option.state |= QStyle::State_Raised | QStyle::State_MouseOver;
        if (i == FPressed)
            option.state |= QStyle::State_Sunken;
        if (i == FBar->currentIndex())
            option.state |= QStyle::State_Selected;
        FBar->style()->drawPrimitive(QStyle::PE_IndicatorTabClose, &option, &painter, FBar);
    }
}
