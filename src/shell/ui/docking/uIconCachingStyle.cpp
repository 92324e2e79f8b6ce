#include "shell/ui/docking/uIconCachingStyle.h"

#include <QApplication>
#include <QWidget>

TIconCachingStyle::TIconCachingStyle(QStyle *base) : QProxyStyle(base) {}

QString TIconCachingStyle::BaseName(const QStyle *style)
{
    if (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style ? style->name() : QString();
}

QIcon TIconCachingStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                      const QWidget *widget) const
{
    // An option may carry state that changes the picture; only the plain requests are kept.
    if (option)
        return QProxyStyle::standardIcon(icon, option, widget);
    // Arrows and the like turn with the layout direction; a new palette may recolour an icon.
    const Qt::LayoutDirection direction =
        widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    if (const qint64 palette = QGuiApplication::palette().cacheKey(); palette != FPalette) {
        FIcons.clear();
        FPalette = palette;
    }
    const int key = int(icon) * 2 + (direction == Qt::RightToLeft ? 1 : 0);
    auto it = FIcons.constFind(key);
    if (it == FIcons.cend())
        it = FIcons.insert(key, QProxyStyle::standardIcon(icon, option, widget));
    return *it;
}
