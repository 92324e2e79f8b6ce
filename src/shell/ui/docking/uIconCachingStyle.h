#pragma once

#include <QHash>
#include <QIcon>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionTab>

#include <utility>

// An icon of the desktop's icon theme, looked up the first time it is drawn or measured: the
// lookup reads the theme's folders (some ten milliseconds at start-up), and a text-only toolbar
// button never draws its icon.
QIcon LazyThemeIcon(const QString &name);

// The program's style: the chosen Qt style, with its stock icons made once. Qt reads and decodes
// the image files of a stock icon each time one is asked for, and every document window asks for
// several (its window menu, the extension buttons of its toolbars), so opening many documents
// spent much of its time decoding the same few images.
// A tab bar given close marks (SetTabMarks) gets room in each tab for a close mark, where a close
// button would stand (see TDocumentTabMarks).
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

    // Whether the bar's tabs get room for close marks. Kept apart from the bar's properties: a
    // property is looked up by name, and the bar measures each of its tabs on every layout.
    static void SetTabMarks(QWidget *bar, bool on);
    // A tab's option as a tab bar gives it with a close button in the tab (on the side the
    // style puts close buttons); `left` tells the side.
    static QStyleOptionTab WithTabMark(const QStyleOptionTab &tab, const QWidget *bar,
                                       bool *left = nullptr);
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option,
                         const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;

private:
    struct TIconKey
    {
        int Icon;
        bool RightToLeft;
        // The colours of the option's palette, as the number given to them (-1 without an
        // option): each widget holds a copy of its palette of its own, so the copies' cache keys
        // differ where the colours do not.
        int Palette;
        int State;
        bool operator==(const TIconKey &) const = default;
        friend size_t qHash(const TIconKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.Icon, key.RightToLeft, key.Palette, key.State);
        }
    };
    int paletteNumber(const QPalette &palette) const;

    mutable QHash<TIconKey, QIcon> FIcons;
    // Each set of colours met is given a number, found again for a palette by its cache key
    // without reading the colours. The palette is held with it: its colours are then shared and
    // a change of them, even in the palette that was asked with, makes a copy with a new key.
    mutable QHash<QList<QRgb>, int> FColourNumbers;
    mutable QHash<qint64, std::pair<QPalette, int>> FPaletteNumbers;
    mutable qint64 FPalette = 0;
};
