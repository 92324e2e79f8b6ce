#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

// The program's style: the chosen Qt style, with its stock icons made once. Qt reads and decodes
// the image files of a stock icon each time one is asked for, and every document window asks for
// several (its window menu, the extension buttons of its toolbars), so opening many documents
// spent much of its time decoding the same few images.
class TIconCachingStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Takes ownership of `base`.
    explicit TIconCachingStyle(QStyle *base);

    // The name of the style underneath (a proxy has none of its own).
    static QString BaseName(const QStyle *style);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    mutable QHash<int, QIcon> FIcons;
    mutable qint64 FPalette = 0;
};
