/*
 * Sizes the document area from the current document window alone, starting from the screen for the
 * preferred size and from the style's metrics for the minimum.
 */
#include "shell/ui/mainform/uDocumentArea.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>

TDocumentArea::TDocumentArea(QWidget *parent) : QMdiArea(parent) {}

QSize TDocumentArea::sizeHint() const
{
    // Two thirds of the screen, as the base class starts from.
    QSize size(640, 480);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = screen->virtualSize() * 2 / 3;
    // A 1920x1080 desktop gives 1280x720; a hint of 900x1000 then makes it 1280x1000, as
    // expandedTo takes the larger of each dimension.
    if (const QMdiSubWindow *shown = currentSubWindow())
        size = size.expandedTo(shown->sizeHint());
    return size;
}

QSize TDocumentArea::minimumSizeHint() const
{
    QSize size(style()->pixelMetric(QStyle::PM_MdiSubWindowMinimizedWidth, nullptr, this),
               style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    size = size.expandedTo(QAbstractScrollArea::minimumSizeHint());
    if (const QMdiSubWindow *shown = currentSubWindow())
        size = size.expandedTo(shown->minimumSizeHint());
    return size;
}
