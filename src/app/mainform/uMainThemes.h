#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

class QAction;
class QActionGroup;
class QComboBox;
class QMenu;
class QWidget;
class TMainForm;
class TSettingsStore;

// The look of the main window: themes, visual style, menu animation, document tab look,
// transparency and the status bar switch of the "User Interface" submenu.
class TMainThemes : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(TMainForm)

public:
    explicit TMainThemes(TMainForm *form);

    // The "User Interface" submenu's items.
    void CreateUserInterfaceMenu(QMenu *ui);
    // Re-applies the checked theme, its visual style and the document tab look.
    void actSetThemeExecute();
    void actThemeStyleExecute();
    void SetTheme(const QString &name);
    // Gives the themed panels the checked theme's colour.
    void ApplyThemeColors();
    // A panel that takes the theme's colour: at once when a theme was applied, and again at
    // each theme applied later.
    void AddThemedPanel(QWidget *panel);
    // The first checked menu animation item takes effect.
    void ApplyMenuAnimation();
    void ThemeItemClick(QAction *item);
    void ThemeStyleClick();
    void TransparentModeClick();
    void ShowCustomizer();
    // The look's check marks, theme name and status bar between the window and the settings.
    static QStringList LookSettingItems();
    // Before the main window is made: the theme and style its stored look settings give once it
    // reads them and applies the checked theme.
    static void UseStoredLook(const TSettingsStore &settings);
    void ReadLookSettings();
    void WriteLookSettings();

private:
    // The window's first item of that name.
    QAction *mainItem(const QString &name) const;

    TMainForm *FForm;
    QComboBox *TransparentValue = nullptr;
    QActionGroup *FThemeGroup = nullptr;
    void colourPanel(QWidget *panel) const;

    // The colour the themed panels were given, none before the first theme is applied.
    std::optional<QColor> FPanelColour;
    QList<QPointer<QWidget>> FThemedPanels;
};
