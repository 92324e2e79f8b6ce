#include "shell/ui/uColors.h"

#include "shell/uColorScheme.h"

#include <QGuiApplication>

#include <cmath>
#include <optional>

namespace {

// The palette colour that stands in for a system colour index.
QColor systemColor(int index, const QPalette &p)
{
    switch (index) {
    case 0:  // scroll bar
    case 4:  // menu
    case 15: // button face
    case 30: // menu bar
        return p.color(QPalette::Active, QPalette::Button);
    case 1:  // desktop
    case 12: // application workspace
        return p.color(QPalette::Active, QPalette::Dark);
    case 2:  // active caption
    case 13: // highlight
    case 27: // gradient active caption
    case 29: // menu highlight
        return p.color(QPalette::Active, QPalette::Highlight);
    case 3:  // inactive caption
    case 28: // gradient inactive caption
        return p.color(QPalette::Inactive, QPalette::Highlight);
    case 5: // window
        return p.color(QPalette::Active, QPalette::Base);
    case 6:  // window frame
    case 21: // dark shadow
        return p.color(QPalette::Active, QPalette::Shadow);
    case 7: // menu text
    case 8: // window text
        return p.color(QPalette::Active, QPalette::Text);
    case 9:  // caption text
    case 14: // highlighted text
        return p.color(QPalette::Active, QPalette::HighlightedText);
    case 10: // active border
    case 11: // inactive border
        return p.color(QPalette::Active, QPalette::Window);
    case 16: // button shadow
        return p.color(QPalette::Active, QPalette::Mid);
    case 17: // grey text
    case 19: // inactive caption text
        return p.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return p.color(QPalette::Active, QPalette::ButtonText);
    case 20: // button highlight
    case 22: // 3D light
        return p.color(QPalette::Active, QPalette::Light);
    case 23: // tooltip text
        return p.color(QPalette::Active, QPalette::ToolTipText);
    case 24: // tooltip background
        return p.color(QPalette::Active, QPalette::ToolTipBase);
    case 26: // hot light
        return p.color(QPalette::Active, QPalette::Link);
    default:
        return {};
    }
}

std::optional<QPalette> &desktopPalette()
{
    static std::optional<QPalette> palette;
    return palette;
}

} // namespace

void KeepDesktopPalette()
{
    if (!desktopPalette())
        desktopPalette() = QGuiApplication::palette();
}

QPalette DesktopPalette()
{
    return desktopPalette().value_or(QGuiApplication::palette());
}

QColor WinColorToQColor(qint32 value)
{
    return WinColorToQColor(value, DesktopPalette());
}

QColor WinColorToQColor(qint32 value, const QPalette &palette)
{
    if (value == WinColorNone || value == WinColorDefault)
        return {};
    if (value < 0)
        return systemColor(value & 0xFF, palette);
    const quint32 v = quint32(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

qint32 QColorToWinColor(const QColor &color)
{
    if (!color.isValid())
        return WinColorNone;
    return qint32(quint32(color.red()) | quint32(color.green()) << 8 | quint32(color.blue()) << 16);
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor ReadableTextColor(const QColor &text, const QColor &background, double minimum)
{
    if (text.isValid() && ContrastRatio(text, background) >= minimum)
        return text;
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    return ContrastRatio(white, background) >= ContrastRatio(black, background) ? white : black;
}
