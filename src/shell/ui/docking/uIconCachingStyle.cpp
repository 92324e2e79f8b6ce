#include "shell/ui/docking/uIconCachingStyle.h"

#include "shell/ui/docking/uStockIconFiles.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace {

// An icon made the first time it is drawn or measured. Qt's stock icons read and decode every
// size of their picture when they are made, and a window asks for many it never shows (the
// buttons of hidden tool windows, a search box's clear button before there is text). Once made,
// it keeps only the pictures and measures asked of it: a stock icon holds its largest sizes (up
// to 128 pixels, 64 KB each) though a window draws only the small ones. The made icon itself is
// held until the event loop next takes a turn, since a layout or a paint asks one icon for
// several sizes and modes in a row (a list's items, selected or not, a dock window's title
// buttons measured and drawn); a size asked after that makes the icon once more.
class TLazyIconEngine : public QIconEngine
{
public:
    explicit TLazyIconEngine(std::function<QIcon()> make) : FMake(std::move(make)) {}
    TLazyIconEngine(const TLazyIconEngine &other)
        : QIconEngine(other), FMake(other.FMake), FMade(other.FMade), FNull(other.FNull),
          FName(other.FName), FPictures(other.FPictures), FSizes(other.FSizes)
    {}
    ~TLazyIconEngine() override { letGo(); }

    // As Qt's icons paint: the picture for the rectangle in the device's pixels, drawn into it.
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, picture(rect.size() * ratio, 1.0, mode, state));
    }
    // A picture of that many pixels.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return picture(size, 1.0, mode, state);
    }
    // A picture of that many pixels for a device of that pixel ratio: the icon is asked for the
    // size in the device's units (the size is in pixels already).
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return scale > 1.0 ? picture(size / scale, scale, mode, state)
                           : picture(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The icon measures for the program's pixel ratio.
        const TAsked asked{size, qApp->devicePixelRatio(), int(mode), int(state)};
        if (const auto it = FSizes.constFind(asked); it != FSizes.cend())
            return *it;
        return keep(&FSizes, asked, made().actualSize(size, mode, state));
    }
    // As a fresh icon tells them: Qt's icon tells the true size of a picture once drawn.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return FMake().availableSizes(mode, state);
    }
    QString iconName() override
    {
        if (!FMade)
            made();
        return FName;
    }
    // Asked before it is made (a button measuring itself in a panel not yet seen), the icon
    // answers that it has a picture without looking for it: a stock icon is a picture the
    // style has, and a theme icon is drawn as nothing when the theme lacks it.
    bool isNull() override { return FMade && FNull; }
    QString key() const override { return QStringLiteral("TLazyIconEngine"); }
    QIconEngine *clone() const override { return new TLazyIconEngine(*this); }

private:
    struct TAsked
    {
        QSize Size;
        qreal Scale;
        int Mode;
        int State;
        bool operator==(const TAsked &) const = default;
        friend size_t qHash(const TAsked &asked, size_t seed = 0)
        {
            return qHashMulti(seed, asked.Size.width(), asked.Size.height(), asked.Scale,
                              asked.Mode, asked.State);
        }
    };

    // The icon's picture of `size` (in the units of a device of pixel ratio `scale`).
    QPixmap picture(const QSize &size, qreal scale, QIcon::Mode mode, QIcon::State state)
    {
        const TAsked asked{size, scale, int(mode), int(state)};
        if (const auto it = FPictures.constFind(asked); it != FPictures.cend())
            return *it;
        return keep(&FPictures, asked, made().pixmap(size, scale, mode, state));
    }

    // Whatever asks for sizes without end (an animation, say) keeps at most a few of them.
    template <typename T> static T keep(QHash<TAsked, T> *kept, const TAsked &asked, const T &value)
    {
        if (kept->size() >= 32)
            kept->clear();
        kept->insert(asked, value);
        return value;
    }

    // The icon, made for the questions at hand and let go when the event loop next turns.
    QIcon made()
    {
        if (FHeld)
            return *FHeld;
        QIcon icon = FMake();
        if (!FMade) {
            FMade = true;
            FNull = icon.isNull();
            FName = icon.name();
        }
        if (QCoreApplication::instance()) {
            FHeld = icon;
            QSet<TLazyIconEngine *> &held = heldEngines();
            if (held.isEmpty())
                letGoWhenIdle();
            held.insert(this);
            madeThisTurn() = true;
        }
        return icon;
    }

    // The held icons are let go at the first turn of the event loop that made none: a window
    // being laid out and painted over several turns makes each of its icons once.
    static void letGoWhenIdle()
    {
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            if (std::exchange(madeThisTurn(), false)) {
                letGoWhenIdle();
                return;
            }
            for (TLazyIconEngine *engine : std::exchange(heldEngines(), {}))
                engine->FHeld.reset();
        });
    }
    static bool &madeThisTurn()
    {
        static bool made = false;
        return made;
    }

    void letGo()
    {
        if (FHeld) {
            FHeld.reset();
            heldEngines().remove(this);
        }
    }

    // The engines holding their made icon until the event loop turns.
    static QSet<TLazyIconEngine *> &heldEngines()
    {
        static QSet<TLazyIconEngine *> engines;
        return engines;
    }

    std::function<QIcon()> FMake;
    std::optional<QIcon> FHeld;
    bool FMade = false;
    bool FNull = false;
    QString FName;
    QHash<TAsked, QPixmap> FPictures;
    QHash<TAsked, QSize> FSizes;
};

} // namespace

QIcon LazyThemeIcon(const QString &name)
{
    return QIcon(new TLazyIconEngine([name] { return QIcon::fromTheme(name); }));
}

TIconCachingStyle::TIconCachingStyle(QStyle *base) : QProxyStyle(base) {}

QString TIconCachingStyle::BaseName(const QStyle *style)
{
    if (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style ? style->name() : QString();
}

int TIconCachingStyle::paletteNumber(const QPalette &palette) const
{
    if (const auto it = FPaletteNumbers.constFind(palette.cacheKey()); it != FPaletteNumbers.cend())
        return it->second;
    QList<QRgb> colours;
    colours.reserve(int(QPalette::NColorGroups) * int(QPalette::NColorRoles));
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            colours.append(
                palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).rgba());
    }
    auto known = FColourNumbers.constFind(colours);
    if (known == FColourNumbers.cend())
        known = FColourNumbers.insert(colours, int(FColourNumbers.size()));
    const int number = *known;
    // Palettes come and go with the widgets that hold them: those held are let go now and then
    // (their colours keep their numbers).
    if (FPaletteNumbers.size() >= 512)
        FPaletteNumbers.clear();
    FPaletteNumbers.insert(palette.cacheKey(), {palette, number});
    return number;
}

QIcon TIconCachingStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                      const QWidget *widget) const
{
    // Arrows and the like turn with the layout direction; a new palette may recolour an icon, and
    // an option's palette and state may too (the title buttons of dock windows ask with one).
    const Qt::LayoutDirection direction =
        option ? option->direction
               : (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection());
    if (const qint64 palette = QGuiApplication::palette().cacheKey(); palette != FPalette) {
        FIcons.clear();
        FColourNumbers.clear();
        FPaletteNumbers.clear();
        FPalette = palette;
    }
    const TIconKey key{int(icon), direction == Qt::RightToLeft,
                       option ? paletteNumber(option->palette) : -1,
                       option ? int(option->state) : -1};
    auto it = FIcons.constFind(key);
    if (it == FIcons.cend()) {
        // Made later from what the option says of the picture: its direction, palette and state.
        std::optional<QStyleOption> kept;
        if (option) {
            kept.emplace();
            kept->direction = option->direction;
            kept->palette = option->palette;
            kept->state = option->state;
            kept->rect = option->rect;
            kept->fontMetrics = option->fontMetrics;
        }
        QPointer<const QStyle> base = baseStyle();
        QPointer<const QWidget> asker = widget;
        auto make = [base, asker, icon, kept] {
            const QStyle *style = base ? base.data() : QApplication::style();
            return style->standardIcon(icon, kept ? &*kept : nullptr, asker.data());
        };
        const QIcon whole(new TLazyIconEngine(std::move(make)));
        // Where the style's files are known, only the file of each size drawn is read.
        const QIcon files = TStockIconFiles::Icon(icon, baseStyle(), direction, whole);
        it = FIcons.insert(key, files.isNull() ? whole : files);
    }
    return *it;
}

namespace {

QSet<const QWidget *> &tabMarkBars()
{
    static QSet<const QWidget *> bars;
    return bars;
}

bool hasTabMarks(const QStyleOption *option, const QWidget *widget)
{
    return widget && qstyleoption_cast<const QStyleOptionTab *>(option) &&
           tabMarkBars().contains(widget);
}

} // namespace

void TIconCachingStyle::SetTabMarks(QWidget *bar, bool on)
{
    if (!on) {
        tabMarkBars().remove(bar);
        return;
    }
    if (tabMarkBars().contains(bar))
        return;
    tabMarkBars().insert(bar);
    QObject::connect(bar, &QObject::destroyed, [bar] { tabMarkBars().remove(bar); });
}

QStyleOptionTab TIconCachingStyle::WithTabMark(const QStyleOptionTab &tab, const QWidget *bar,
                                               bool *left)
{
    const QStyle *style = bar->style();
    const QSize mark(style->pixelMetric(PM_TabCloseIndicatorWidth, nullptr, bar),
                     style->pixelMetric(PM_TabCloseIndicatorHeight, nullptr, bar));
    const bool onLeft =
        style->styleHint(SH_TabBar_CloseButtonPosition, nullptr, bar) == QTabBar::LeftSide;
    if (left)
        *left = onLeft;
    QStyleOptionTab copy(tab);
    QSize &room = onLeft ? copy.leftButtonSize : copy.rightButtonSize;
    if (room.isEmpty())
        room = mark;
    return copy;
}

QSize TIconCachingStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                          const QSize &size, const QWidget *widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_TabBarTab && hasTabMarks(option, widget)) {
        // As the bar adds for a button: its width and 4 pixels.
        const auto *tab = static_cast<const QStyleOptionTab *>(option);
        if (tab->leftButtonSize.isEmpty() && tab->rightButtonSize.isEmpty())
            result.rwidth() += pixelMetric(PM_TabCloseIndicatorWidth, nullptr, widget) + 4;
    }
    return result;
}

QRect TIconCachingStyle::subElementRect(SubElement element, const QStyleOption *option,
                                        const QWidget *widget) const
{
    if ((element == SE_TabBarTabText || element == SE_TabBarTabLeftButton ||
         element == SE_TabBarTabRightButton) &&
        hasTabMarks(option, widget)) {
        const QStyleOptionTab copy =
            WithTabMark(*static_cast<const QStyleOptionTab *>(option), widget);
        return QProxyStyle::subElementRect(element, &copy, widget);
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

void TIconCachingStyle::drawControl(ControlElement element, const QStyleOption *option,
                                    QPainter *painter, const QWidget *widget) const
{
    if (element == CE_TabBarTabLabel && hasTabMarks(option, widget)) {
        const QStyleOptionTab copy =
            WithTabMark(*static_cast<const QStyleOptionTab *>(option), widget);
        QProxyStyle::drawControl(element, &copy, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
