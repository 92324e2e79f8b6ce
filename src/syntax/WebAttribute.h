#pragma once

// A token attribute: the colours and font style the editor paints a kind of token with. The name
// is both the display name and the persistent key of colour settings and colour scheme files.

#include <QString>
#include <QtGlobal>

#include <functional>

// A colour as the engine keeps it: none (the editor's default), an RGB value, or one of the two
// platform colours the engine follows. The editor adapter turns it into a QColor.
struct TWebColor
{
    enum Kind : quint8
    {
        None,
        Rgb,
        SystemTooltipBase,
        SystemInactiveCaptionText
    };

    Kind kind = None;
    quint32 rgb = 0; // 0xRRGGBB when kind is Rgb

    static constexpr TWebColor none() { return {}; }
    static constexpr TWebColor fromRgb(quint32 rgb) { return {Rgb, rgb & 0xFFFFFFu}; }
    static constexpr TWebColor system(Kind k) { return {k, 0}; }

    friend constexpr bool operator==(const TWebColor &a, const TWebColor &b)
    {
        return a.kind == b.kind && (a.kind != Rgb || a.rgb == b.rgb);
    }
};

enum TWebFontStyle : quint8
{
    wfsBold = 1,
    wfsItalic = 2,
    wfsUnderline = 4,
};

class TWebAttribute
{
public:
    TWebAttribute(const QString &name, TWebColor foreground, TWebColor background, quint8 style);

    const QString &Name() const { return FName; }

    TWebColor Foreground() const { return FForeground; }
    TWebColor Background() const { return FBackground; }
    quint8 Style() const { return FStyle; }
    void SetForeground(TWebColor c);
    void SetBackground(TWebColor c);
    void SetStyle(quint8 style);
    // Copies colours and style from another attribute (one change notification).
    void Assign(const TWebAttribute &other);

    // The values that count as unchanged; a colour scheme writes only what differs from them.
    TWebColor ForegroundDefault() const { return FForegroundDefault; }
    TWebColor BackgroundDefault() const { return FBackgroundDefault; }
    quint8 StyleDefault() const { return FStyleDefault; }
    void InternalSaveDefaultValues();
    bool IsChanged() const;

    // Called after every change of colour or style; set once by the owner.
    void SetChangeEvent(std::function<void()> changed) { FOnChange = std::move(changed); }

private:
    void changed();

    std::function<void()> FOnChange;

    QString FName;
    TWebColor FForeground, FBackground;
    quint8 FStyle;
    TWebColor FForegroundDefault, FBackgroundDefault;
    quint8 FStyleDefault;
};
