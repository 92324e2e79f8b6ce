/*
 * Turns a theme name and the visual styles switch into the application's Qt style and palette. The
 * setters only record the choice and call apply, which picks a style name, replaces the style if
 * it differs, and then sets the palette built from the theme's table row. A THold postpones that
 * work until the last hold ends. Style and palette belong to the whole application, so even a
 * short-lived switcher leaves its look behind.
 */
#include "shell/ui/docking/uThemes.h"

#include "shell/ui/docking/uIconCachingStyle.h"
#include "shell/ui/uColors.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <utility>

namespace {

// A theme: the window, button, base, highlight and accent colours its palette is made from.
struct TThemeDef
{
    const char *name;
    QRgb window;
    QRgb button;
    QRgb base;
    QRgb highlight;
    QRgb accent; // splitters and path panel
    bool dark;
};

// A zero window colour means the style's own palette and a zero accent means that palette's Mid
// colour, so a row with real colours cannot use plain black for either. ThemeNames lists the rows
// in this order.
constexpr TThemeDef kThemes[] = {
    {"Default", 0, 0, 0, 0, 0, false}, // the style's own palette
    {"Aluminum", 0xd4d4d4, 0xdedede, 0xffffff, 0x7a8da6, 0x9aa6b4, false},
    {"Eos", 0xe8e4dc, 0xf0ece4, 0xffffff, 0xc08040, 0xd8b080, false},
    {"Office2007", 0xd5e4f2, 0xdfeaf7, 0xffffff, 0xffc862, 0xaac5e8, false},
    {"Office11Adaptive", 0xdce7f5, 0xe3ecf8, 0xffffff, 0x316ac5, 0x9ebbe2, false},
    {"NewOfficeAdaptive", 0xe3e6ec, 0xeceff4, 0xffffff, 0x4a78c2, 0xb6c3d8, false},
    {"Office11XP", 0xece9d8, 0xf4f2e8, 0xffffff, 0x316ac5, 0xc1d2ee, false},
    {"NewOffice", 0xeeeee8, 0xf6f6f2, 0xffffff, 0x6b86b8, 0xb6bdd2, false},
    {"OfficeK", 0xe0dfe3, 0xeae9ed, 0xffffff, 0x6a7fb0, 0xb0b8d0, false},
    {"SentimoX", 0xdfe5ea, 0xe9eef2, 0xffffff, 0x3d7ab8, 0x9cb8d6, false},
    {"Stripes", 0xe6e6e6, 0xf0f0f0, 0xffffff, 0x5a7fa8, 0xbdc8d6, false},
    {"Whidbey", 0xeeede5, 0xf7f6f1, 0xffffff, 0x3169c6, 0xc1d2ee, false},
    {"Xito", 0xdcdcdc, 0xe6e6e6, 0xffffff, 0x808080, 0xb4b4b4, false},
    {"Nexos2", 0x3c4048, 0x484c56, 0x2a2d33, 0x5a8fd0, 0x5c6270, true},
    {"Nexos3", 0x35393f, 0x41464d, 0x26292d, 0xd08a3a, 0x5a5f68, true},
    {"Nexos4", 0x2e3436, 0x3a4245, 0x202526, 0x4fa36a, 0x56605f, true},
};

const TThemeDef *findTheme(const QString &name)
{
    for (const TThemeDef &def : kThemes) {
        if (name == QLatin1String(def.name))
            return &def;
    }
    return nullptr;
}

QPalette makePalette(const TThemeDef &def)
{
    const QColor window(def.window), button(def.button), base(def.base), highlight(def.highlight);
    const QColor text = def.dark ? QColor(0xe8e8e8) : QColor(Qt::black);
    // The constructor derives the shades not set below, such as Light, Mid and Dark, from the
    // button colour.
    QPalette p(button, window);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, def.dark ? base.lighter(115) : window.lighter(105));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, def.dark ? QColor(Qt::white) : QColor(Qt::black));
    p.setColor(QPalette::ToolTipBase, def.dark ? window.lighter(130) : QColor(0xffffe1));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, def.dark ? QColor(0x9a9a9a) : QColor(0x808080));
    p.setColor(QPalette::Link, def.dark ? highlight.lighter(140) : highlight.darker(130));
    const QColor disabled = def.dark ? QColor(0x808080) : QColor(0x8c8c8c);
    // This has to follow the calls above: setting a role without naming a group writes it for all
    // groups and would overwrite the disabled colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

} // namespace

TThemeSwitcher::TThemeSwitcher(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ThemeLayout"));
    KeepDesktopPalette();
    // The first switcher sees the desktop's style; later ones may find the program's.
    static QString desktopStyle;
    // The name must be taken before apply installs another style. Being static, it outlives the
    // temporary switchers of the start functions, so a switcher made later still gets the
    // desktop's style.
    if (desktopStyle.isEmpty() && QApplication::style())
        desktopStyle = TIconCachingStyle::BaseName(QApplication::style());
    FDesktopStyle = desktopStyle;
}

void TThemeSwitcher::UseStartStyle()
{
    TThemeSwitcher look;
    look.apply();
}

void TThemeSwitcher::UseStartLook(const QString &theme, bool visualStyles)
{
    TThemeSwitcher look;
    // The fields are written directly, not through the setters, so the look is applied once and
    // themeChanged is not emitted.
    if (IsKnown(theme))
        look.FTheme = theme;
    look.FUseVisualStyles = visualStyles;
    look.apply();
}

TThemeSwitcher::THold::THold(TThemeSwitcher *switcher) : FSwitcher(switcher)
{
    ++FSwitcher->FHeld;
}

TThemeSwitcher::THold::~THold()
{
    // Holds may nest: with two alive the count goes 2, 1, 0 and only the last one applies, and
    // only if apply was asked for meanwhile. The switcher must outlive its holds.
    if (--FSwitcher->FHeld == 0 && std::exchange(FSwitcher->FApplyPending, false))
        FSwitcher->apply();
}

QStringList TThemeSwitcher::ThemeNames()
{
    QStringList names;
    for (const TThemeDef &def : kThemes)
        names.append(QString::fromLatin1(def.name));
    return names;
}

bool TThemeSwitcher::IsKnown(const QString &name)
{
    return findTheme(name) != nullptr;
}

void TThemeSwitcher::SetTheme(const QString &name)
{
    if (!IsKnown(name))
        return;
    FTheme = name;
    // Naming the current theme again still applies it and emits the signal. During a hold the
    // signal comes before the new look is in place.
    apply();
    emit themeChanged(name);
}

void TThemeSwitcher::SetUseVisualStyles(bool on)
{
    if (FUseVisualStyles == on)
        return;
    FUseVisualStyles = on;
    apply();
}

QPalette TThemeSwitcher::Palette() const
{
    const TThemeDef *def = findTheme(FTheme);
    // The standard palette is that of the style installed at the time of the call, so the answer
    // for "Default" changes with the style.
    if (!def || !def->window)
        return QApplication::style()->standardPalette();
    return makePalette(*def);
}

QColor TThemeSwitcher::CheckedTextColor() const
{
    const TThemeDef *def = findTheme(FTheme);
    if (!def || !def->accent)
        return Palette().color(QPalette::Mid);
    return QColor(def->accent);
}

void TThemeSwitcher::apply()
{
    if (FHeld > 0) {
        FApplyPending = true;
        return;
    }
    // The desktop's style with visual styles on; the flat classic style otherwise. A style that
    // is not installed falls back to Fusion, which every Qt has.
    // The classic style draws its frames and title buttons in fixed dark shades, which vanish
    // on a dark palette; dark themes take Fusion instead.
    const TThemeDef *def = findTheme(FTheme);
    const bool dark = def && def->dark;
    // With visual styles off, "Eos" gets Windows and "Nexos2" gets Fusion; with them on, both get
    // the desktop's style, dark or not.
    QString styleName = FUseVisualStyles ? FDesktopStyle
                        : dark           ? QStringLiteral("Fusion")
                                         : QStringLiteral("Windows");
    const QStringList available = QStyleFactory::keys();
    if (styleName.isEmpty() || !available.contains(styleName, Qt::CaseInsensitive))
        styleName = QStringLiteral("Fusion");
    // Going from one light theme to another keeps the style object and changes only the palette. A
    // style that is not yet wrapped in the caching proxy is replaced even when its name already
    // matches.
    if (!QApplication::style() || !qobject_cast<TIconCachingStyle *>(QApplication::style()) ||
        TIconCachingStyle::BaseName(QApplication::style())
                .compare(styleName, Qt::CaseInsensitive) != 0) {
        // If the style cannot be created, the current one stays and only the palette changes.
        if (QStyle *style = QStyleFactory::create(styleName))
            QApplication::setStyle(new TIconCachingStyle(style));
    }
    // The palette comes after the style, because "Default" reads it from the style just installed.
    QApplication::setPalette(Palette());
}
