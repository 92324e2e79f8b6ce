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

signals:
    void themeChanged(const QString &name);

private:
    void apply();

    QString FTheme = QStringLiteral("Default");
    bool FUseVisualStyles = false;
    QString FDesktopStyle;
};
