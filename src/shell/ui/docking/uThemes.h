#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

// The visual themes: each name stands for a Qt style and a palette. The switcher is known as
// "ThemeLayout"; its Theme property is what the settings keep.
class TThemeSwitcher : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Theme READ Theme WRITE SetTheme)

public:
    explicit TThemeSwitcher(QObject *parent = nullptr);

    // Every theme name the switcher accepts ("Default", "Aluminum", ..., "Nexos4").
    static QStringList ThemeNames();
    // Before the first window: the style and palette of the default look, so that the windows
    // are not made in the desktop's style and polished again in the program's. The desktop's
    // style is remembered for the "visual styles" look.
    static void UseStartStyle();
    // Before the main window: the look the stored settings give it (an unknown theme is the
    // default one), so that its windows are not all coloured again once it is made.
    static void UseStartLook(const QString &theme, bool visualStyles);
    static bool IsKnown(const QString &name);

    QString Theme() const { return FTheme; }
    // Switches the application to the named theme; an unknown name leaves the current one.
    void SetTheme(const QString &name);

    // Whether the desktop's own style draws the widgets (else the plain classic style).
    bool UseVisualStyles() const { return FUseVisualStyles; }
    void SetUseVisualStyles(bool on);

    // The colour the program gives its own splitters and path panel in this theme.
    QColor CheckedTextColor() const;
    QPalette Palette() const;

    // While one lives, the switcher applies no look: the one asked last is applied once when it
    // ends (the stored settings set the theme and the style in several steps).
    class THold
    {
    public:
        explicit THold(TThemeSwitcher *switcher);
        ~THold();
        THold(const THold &) = delete;
        THold &operator=(const THold &) = delete;

    private:
        TThemeSwitcher *FSwitcher;
    };

signals:
    void themeChanged(const QString &name);

private:
    void apply();

    int FHeld = 0;
    bool FApplyPending = false;

    QString FTheme = QStringLiteral("Default");
    bool FUseVisualStyles = false;
    QString FDesktopStyle;
};
