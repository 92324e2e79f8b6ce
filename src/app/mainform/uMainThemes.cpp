// The look of the main window: themes, visual style, menu animation, document tab look,
// transparency and the status bar switch of the "User Interface" submenu.
#include "app/mainform/uMainThemes.h"

#include "app/mainform/Main.h"

#include "app/docking/uToolbarCustomizer.h"
#include "app/mainform/uDocumentArea.h"
#include "shell/dlgConstants.h"
#include "shell/ui/docking/uThemes.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabBar>
#include <QWidgetAction>

namespace {

// What a theme item does around the switch.
enum class TThemeSteps
{
    None,        // visual style first; afterwards visual style forced on, colours, tab layout
    PlainSwitch, // the switch; then colours and tab layout
    Styled,      // visual style first; then colours and tab layout
    ColoursFirst // visual style and colours first; nothing after
};

// One row ties a menu item to a theme. The item name becomes the action's object name, by which
// ThemeItemClick finds the row again, so it must be unique in the table.
struct TThemeItem
{
    const char *item;
    const char *caption;
    // The name handed to the theme switcher, which can differ from the caption: the item "Nexos 1"
    // selects "Nexos2".
    const char *theme;
    TThemeSteps steps;
};

// The rows stand in menu order, and UseStoredLook and actSetThemeExecute take the first checked
// one. The item names are also part of the settings keys, so renaming one loses its stored check
// mark. The captions are marked for translation in the context "TMainForm", the one this class's
// tr() looks in.
const TThemeItem kThemeItems[] = {
    {cmd::Theme0, QT_TRANSLATE_NOOP("TMainForm", "None"), "Default", TThemeSteps::None},
    {cmd::Theme1, QT_TRANSLATE_NOOP("TMainForm", "Aluminum"), "Aluminum", TThemeSteps::PlainSwitch},
    {cmd::Theme21, QT_TRANSLATE_NOOP("TMainForm", "Eos"), "Eos", TThemeSteps::Styled},
    {cmd::Theme9, QT_TRANSLATE_NOOP("TMainForm", "Office 2007"), "Office2007", TThemeSteps::Styled},
    {cmd::Theme10, QT_TRANSLATE_NOOP("TMainForm", "Office 11 Adaptive 1"), "Office11Adaptive",
     TThemeSteps::Styled},
    {cmd::Theme3, QT_TRANSLATE_NOOP("TMainForm", "Office 11 Adaptive 2"), "NewOfficeAdaptive",
     TThemeSteps::Styled},
    {cmd::Theme12, QT_TRANSLATE_NOOP("TMainForm", "Office 11 XP"), "Office11XP",
     TThemeSteps::Styled},
    {cmd::Theme4, QT_TRANSLATE_NOOP("TMainForm", "Office XP"), "NewOffice", TThemeSteps::Styled},
    {cmd::Theme14, QT_TRANSLATE_NOOP("TMainForm", "OfficeK"), "OfficeK", TThemeSteps::Styled},
    {cmd::Theme16, QT_TRANSLATE_NOOP("TMainForm", "SentimoX"), "SentimoX", TThemeSteps::Styled},
    {cmd::Theme17, QT_TRANSLATE_NOOP("TMainForm", "Stripes"), "Stripes", TThemeSteps::Styled},
    {cmd::Theme18, QT_TRANSLATE_NOOP("TMainForm", "Whidbey"), "Whidbey", TThemeSteps::Styled},
    {cmd::Theme19, QT_TRANSLATE_NOOP("TMainForm", "Xito"), "Xito", TThemeSteps::ColoursFirst},
    {cmd::Theme22, QT_TRANSLATE_NOOP("TMainForm", "Nexos 1"), "Nexos2", TThemeSteps::ColoursFirst},
    {cmd::Theme23, QT_TRANSLATE_NOOP("TMainForm", "Nexos 2"), "Nexos3", TThemeSteps::ColoursFirst},
    {cmd::Theme24, QT_TRANSLATE_NOOP("TMainForm", "Nexos 3"), "Nexos4", TThemeSteps::ColoursFirst},
};

struct TAnimationItem
{
    const char *item;
    const char *caption;
    // Passed to setMenuAnimation, where 0, 1 and 5 have cases of their own and 2, 3 and 4 share
    // the default.
    int mode;
};

const TAnimationItem kAnimationItems[] = {
    {cmd::MenuAnimation_none, QT_TRANSLATE_NOOP("TMainForm", "None"), 0},
    {cmd::MenuAnimation_systemdefault, QT_TRANSLATE_NOOP("TMainForm", "System Default"), 1},
    {cmd::MenuAnimation_random, QT_TRANSLATE_NOOP("TMainForm", "Random"), 2},
    {cmd::MenuAnimation_unfold, QT_TRANSLATE_NOOP("TMainForm", "Unfold"), 3},
    {cmd::MenuAnimation_slide, QT_TRANSLATE_NOOP("TMainForm", "Slide"), 4},
    {cmd::MenuAnimation_fade, QT_TRANSLATE_NOOP("TMainForm", "Fade"), 5},
};

// The menu effects as the desktop had them when the program started.
struct TMenuEffects
{
    bool animate = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
    bool fade = QApplication::isEffectEnabled(Qt::UI_FadeMenu);
};

// Turns a mode from kAnimationItems into Qt's menu effect switches, which hold for the whole
// application and not just for this window.
void setMenuAnimation(int mode)
{
    // Filled at the first call, before the switches below are changed. Read any later, "System
    // Default" would bring back an earlier choice made here instead of the desktop's.
    static const TMenuEffects desktop;
    bool animate = true;
    bool fade = false;
    switch (mode) {
    case 0:
        animate = false;
        break;
    case 1:
        animate = desktop.animate;
        fade = desktop.fade;
        break;
    // Animate stays true here as well: Qt looks at the fade switch only when menus are animated at
    // all. Mode 5 thus sets both, mode 3 only animate, mode 0 neither.
    case 5:
        fade = true;
        break;
    default: // random, unfold, slide: Qt rolls menus out
        break;
    }
    // Qt shows no effect at all while its general switch is off, as it is on many desktops.
    if (animate || fade)
        QApplication::setEffectEnabled(Qt::UI_General, true);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, animate);
    QApplication::setEffectEnabled(Qt::UI_FadeMenu, fade);
}

// Makes a checkable item whose object name is the key for mainItem, ThemeItemClick and the
// settings. With a group the item excludes the others in it; with a null group it is a switch of
// its own.
QAction *addCheckItem(QMenu *menu, const char *name, const QString &caption, QActionGroup *group)
{
    QAction *action = TDeferredMenuItems::AddItem(menu, caption);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    if (group)
        group->addAction(action);
    return action;
}

// The document tab bar drawn in fixed colours, or (empty) in the current theme.
const char *const kDefaultTabPainter =
    "QTabBar::tab { background: #d6d6d6; border-right: 1px solid #adadad; padding: 3px 8px;"
    " font-family: 'MS Shell Dlg 2', sans-serif; font-size: 8pt; }"
    "QTabBar::tab:selected { background: #ffffff; }";

} // namespace

TMainThemes::TMainThemes(TMainForm *form) : QObject(form), FForm(form) {}

QAction *TMainThemes::mainItem(const QString &name) const
{
    // Through the window's item index: a search of the window by name walks all its objects.
    return FForm->Binder()->Items(name).value(0);
}

// Builds the submenu from the tables and gives it its starting marks; the stored ones come later
// through ReadLookSettings. It has to run before the methods that use mainItem's result or
// TransparentValue unchecked, as these exist only from here on.
void TMainThemes::CreateUserInterfaceMenu(QMenu *ui)
{
    // A QActionGroup is exclusive by default, so checking one theme unchecks the one before.
    FThemeGroup = new QActionGroup(ui);
    FThemeGroup->setObjectName(QStringLiteral("ThemeGroup555"));
    for (const TThemeItem &theme : kThemeItems) {
        QAction *item = addCheckItem(ui, theme.item, tr(theme.caption), FThemeGroup);
        FForm->Binder()->Bind(item, this, [this, item] { ThemeItemClick(item); });
    }
    // Only a mark: setChecked does not trigger an action. The lookup goes by name, so it must
    // follow the loop that makes the items.
    mainItem(cmd::Theme9)->setChecked(true);
    TDeferredMenuItems::AddSeparator(ui);

    QAction *style = addCheckItem(ui, cmd::ThemeStyle, tr("Visual Style"), nullptr);
    FForm->Binder()->Bind(style, this, &TMainThemes::ThemeStyleClick);
    // This action and actThemeStyle get no place in the menu here. They belong to the window and
    // are reached by their object names.
    auto *setTheme = new QAction(FForm);
    setTheme->setObjectName(cmd::actSetTheme);
    FForm->Binder()->Bind(setTheme, this, &TMainThemes::actSetThemeExecute);
    auto *themeStyle = new QAction(FForm);
    themeStyle->setObjectName(cmd::actThemeStyle);
    FForm->Binder()->Bind(themeStyle, this, &TMainThemes::actThemeStyleExecute);

    QMenu *animation = TDeferredMenuItems::AddSubmenu(ui, tr("Menu Animation"));
    animation->setObjectName(cmd::ThemeMenuAnimation);
    auto *animationGroup = new QActionGroup(animation);
    for (const TAnimationItem &row : kAnimationItems) {
        QAction *item = addCheckItem(animation, row.item, tr(row.caption), animationGroup);
        const int mode = row.mode;
        FForm->Binder()->Bind(item, this, [mode] { setMenuAnimation(mode); });
    }
    mainItem(cmd::MenuAnimation_fade)->setChecked(true);

    QMenu *fileTab = TDeferredMenuItems::AddSubmenu(ui, tr("File Tab"));
    fileTab->setObjectName(cmd::TBXSubmenuItem26);
    auto *tabGroup = new QActionGroup(fileTab);
    QAction *tabDefault = addCheckItem(fileTab, cmd::btn_filetab_default, tr("Default"), tabGroup);
    QAction *tabTheme = addCheckItem(fileTab, cmd::btn_filetab_theme, tr("Theme"), tabGroup);
    tabTheme->setChecked(true);
    // Asks for the tab bar at each call, as there may be none. An empty style sheet takes the
    // fixed colours away and lets the current style draw the tabs again.
    auto paintTabs = [this](bool fixedColours) {
        if (QTabBar *tabs = FForm->DocumentArea()->TabBar())
            tabs->setStyleSheet(fixedColours ? QString::fromLatin1(kDefaultTabPainter) : QString());
    };
    FForm->Binder()->Bind(tabDefault, this, [paintTabs] { paintTabs(true); });
    FForm->Binder()->Bind(tabTheme, this, [paintTabs] { paintTabs(false); });

    QMenu *transparency = TDeferredMenuItems::AddSubmenu(ui, tr("Transparency"));
    transparency->setObjectName(cmd::Transparent);
    QAction *mode =
        addCheckItem(transparency, cmd::TransparentMode, tr("Transparent Mode"), nullptr);
    FForm->Binder()->Bind(mode, this, &TMainThemes::TransparentModeClick);
    // A QWidgetAction lets the menu hold a label and a box. It takes ownership of the widget given
    // to setDefaultWidget.
    auto *valueAction = new QWidgetAction(transparency);
    valueAction->setObjectName(cmd::TransparentValueItem);
    auto *valueBox = new QWidget(transparency);
    auto *valueLayout = new QHBoxLayout(valueBox);
    valueLayout->setContentsMargins(8, 2, 8, 2);
    valueLayout->addWidget(new QLabel(tr("Transparent Value (DEFAULT = 255)"), valueBox));
    TransparentValue = new QComboBox(valueBox);
    TransparentValue->setObjectName(QStringLiteral("TransparentValue"));
    // Twelve steps from 20 to 240, then 255 as the last entry, which is fully opaque. Each entry
    // keeps its number as item data, so the opacity is worked out without parsing the text.
    for (int value = 20; value <= 240; value += 20)
        TransparentValue->addItem(QString::number(value), value);
    TransparentValue->addItem(QStringLiteral("255"), 255);
    // The last entry, 255, stands for "opaque" here and in TransparentModeClick, so a value added
    // after it would change both. Set before the signal is connected, it does not touch the
    // window.
    TransparentValue->setCurrentIndex(TransparentValue->count() - 1);
    TransparentValue->setEnabled(false);
    valueLayout->addWidget(TransparentValue);
    valueAction->setDefaultWidget(valueBox);
    TDeferredMenuItems::AddItem(transparency, valueAction);
    // The value counts only while the mode is on: 180 gives 180 / 255, about 0.71. The check also
    // keeps the box's reset in TransparentModeClick from setting the opacity a second time.
    connect(TransparentValue, &QComboBox::currentIndexChanged, this, [this, mode] {
        if (mode->isChecked())
            FForm->setWindowOpacity(TransparentValue->currentData().toInt() / 255.0);
    });

    TDeferredMenuItems::AddSeparator(ui);
    QAction *statusbar = addCheckItem(ui, cmd::btn_view_statusbar, tr("Statusbar"), nullptr);
    statusbar->setChecked(true);
    FForm->Binder()->Bind(statusbar, this, [this](bool on) { FForm->statusBar()->setVisible(on); });
    // The mark is brought up to date at each opening, since the status bar can also be shown or
    // hidden without this item, as ReadLookSettings does.
    connect(ui, &QMenu::aboutToShow, this,
            [this, statusbar] { statusbar->setChecked(FForm->statusBar()->isVisibleTo(FForm)); });
}

// The look's items whose check marks the settings file keeps.
QStringList TMainThemes::LookSettingItems()
{
    // Reading and writing both walk this list, so an item added here is kept in both directions.
    // The transparency items are not in it and start afresh with each run.
    QStringList names;
    for (const TThemeItem &row : kThemeItems)
        names.append(QLatin1String(row.item));
    names.append(cmd::ThemeStyle);
    for (const TAnimationItem &row : kAnimationItems)
        names.append(QLatin1String(row.item));
    names.append(cmd::btn_filetab_default);
    names.append(cmd::btn_filetab_theme);
    return names;
}

void TMainThemes::UseStoredLook(const TSettingsStore &settings)
{
    // As ReadLookSettings and then actSetThemeExecute leave it: the first checked theme item
    // decides, the theme named in the settings when none is checked; "None" takes the visual
    // style.
    const auto checked = [&settings](const char *item) {
        return settings.Checked(QLatin1String(item) + QStringLiteral(".Checked"));
    };
    // Works from the settings alone, as no menu item exists yet. With "Xito" stored as the theme
    // name but the item Theme0 checked, the result is "Default" with the visual style on, whatever
    // the stored style mark says.
    QString theme = settings.Text(QStringLiteral("ThemeLayout.Theme"));
    bool visualStyles = checked(cmd::ThemeStyle);
    for (const TThemeItem &row : kThemeItems) {
        if (checked(row.item)) {
            theme = QString::fromLatin1(row.theme);
            if (row.steps == TThemeSteps::None)
                visualStyles = true;
            break;
        }
    }
    TThemeSwitcher::UseStartLook(theme, visualStyles);
}

// Restores the marks, the theme name and the status bar. The checked theme's full steps, the tab
// look and the menu animation take effect only through actSetThemeExecute and ApplyMenuAnimation.
void TMainThemes::ReadLookSettings()
{
    for (const QString &name : LookSettingItems()) {
        if (QAction *item = mainItem(name))
            item->setChecked(FForm->Settings().Checked(name + QStringLiteral(".Checked")));
    }
    // The stored name matters when no theme item is checked: actSetThemeExecute then finds no item
    // to apply, and this theme stays.
    FForm->ThemeSwitcher()->SetTheme(FForm->Settings().Text(QStringLiteral("ThemeLayout.Theme")));
    FForm->statusBar()->setVisible(FForm->Settings().Checked(QStringLiteral("Statusbar.Visible")));
}

void TMainThemes::WriteLookSettings()
{
    for (const QString &name : LookSettingItems()) {
        if (const QAction *item = mainItem(name))
            FForm->Settings().SetValue(name + QStringLiteral(".Checked"), item->isChecked());
    }
    FForm->Settings().SetValue(QStringLiteral("ThemeLayout.Theme"),
                               FForm->ThemeSwitcher()->Theme());
    // isVisibleTo tells whether the bar would show along with the window, so the right value is
    // stored even while the window itself is hidden.
    FForm->Settings().SetValue(QStringLiteral("Statusbar.Visible"),
                               FForm->statusBar()->isVisibleTo(FForm));
}

void TMainThemes::SetTheme(const QString &name)
{
    FForm->ThemeSwitcher()->SetTheme(name);
}

// Keeps the colour in FPanelColour, so that a panel added later gets it at once from
// AddThemedPanel.
void TMainThemes::ApplyThemeColors()
{
    FPanelColour = FForm->ThemeSwitcher()->CheckedTextColor();
    for (QWidget *panel : std::as_const(FThemedPanels))
        colourPanel(panel);
}

void TMainThemes::AddThemedPanel(QWidget *panel)
{
    // The list holds QPointers: a deleted panel leaves a null entry, which colourPanel skips, so
    // panels need not be taken out.
    FThemedPanels.append(panel);
    colourPanel(panel);
}

void TMainThemes::colourPanel(QWidget *panel) const
{
    if (!panel || !FPanelColour)
        return;
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, *FPanelColour);
    palette.setColor(QPalette::Button, *FPanelColour);
    panel->setPalette(palette);
    // Without this a plain widget may leave its background to its parent, and the Window colour
    // would not show.
    panel->setAutoFillBackground(true);
}

void TMainThemes::actThemeStyleExecute()
{
    FForm->ThemeSwitcher()->SetUseVisualStyles(mainItem(cmd::ThemeStyle)->isChecked());
}

// Finds the item's row by object name and runs the steps in the order the row asks for. An item
// that is not in the table is ignored.
void TMainThemes::ThemeItemClick(QAction *item)
{
    const auto *row =
        std::find_if(std::begin(kThemeItems), std::end(kThemeItems), [item](const TThemeItem &t) {
            return item->objectName() == QLatin1String(t.item);
        });
    if (row == std::end(kThemeItems))
        return;
    // Needed when the method is called from code rather than by a click; the group then unchecks
    // the other themes.
    item->setChecked(true);
    auto tabLayout = [this] {
        if (QAction *action = mainItem(cmd::actTabLayout))
            action->trigger();
    };
    const QString theme = QString::fromLatin1(row->theme);
    switch (row->steps) {
    // The switch happens under the style as it was marked; then the mark and the style are both
    // forced on, so the two agree afterwards.
    case TThemeSteps::None:
        actThemeStyleExecute();
        SetTheme(theme);
        mainItem(cmd::ThemeStyle)->setChecked(true);
        FForm->ThemeSwitcher()->SetUseVisualStyles(true);
        ApplyThemeColors();
        tabLayout();
        break;
    // Leaves the visual style alone, so a click on this item keeps the style in force.
    case TThemeSteps::PlainSwitch:
        SetTheme(theme);
        ApplyThemeColors();
        tabLayout();
        break;
    case TThemeSteps::Styled:
        actThemeStyleExecute();
        SetTheme(theme);
        ApplyThemeColors();
        tabLayout();
        break;
    case TThemeSteps::ColoursFirst:
        actThemeStyleExecute();
        ApplyThemeColors();
        SetTheme(theme);
        break;
    }
}

void TMainThemes::ThemeStyleClick()
{
    QAction *style = mainItem(cmd::ThemeStyle);
    FForm->ThemeSwitcher()->SetUseVisualStyles(style->isChecked());
    // The "None" theme does not go without the visual style: unchecking the style under it turns
    // the style on again and puts the mark back.
    if (mainItem(cmd::Theme0)->isChecked()) {
        FForm->ThemeSwitcher()->SetUseVisualStyles(true);
        style->setChecked(true);
    }
    actSetThemeExecute();
}

void TMainThemes::actSetThemeExecute()
{
    // Needed although most theme items do this themselves: a PlainSwitch theme does not, and with
    // no theme checked nothing else would apply the style.
    actThemeStyleExecute();
    for (const TThemeItem &row : kThemeItems) {
        QAction *item = mainItem(QLatin1String(row.item));
        if (item && item->isChecked()) {
            ThemeItemClick(item);
            break;
        }
    }
    // Triggering the item that is already checked leaves it checked, as its group is exclusive,
    // but still runs its handler, which paints the tabs anew. With neither checked, the "Theme"
    // look is taken.
    const bool fixedColours = mainItem(cmd::btn_filetab_default)->isChecked();
    mainItem(QLatin1String(fixedColours ? cmd::btn_filetab_default : cmd::btn_filetab_theme))
        ->trigger();
}

void TMainThemes::ApplyMenuAnimation()
{
    for (const TAnimationItem &row : kAnimationItems) {
        QAction *item = mainItem(QLatin1String(row.item));
        if (item && item->isChecked()) {
            setMenuAnimation(row.mode);
            // With no item checked, the loop ends without a call and Qt's effects stay as they
            // are.
            return;
        }
    }
}

void TMainThemes::TransparentModeClick()
{
    QAction *mode = mainItem(cmd::TransparentMode);
    if (mode->isChecked()) {
        // The note appears only if the window is still opaque. With the box at 255 the opacity
        // stays 1.0 until another value is chosen.
        if (FForm->windowOpacity() >= 1.0)
            QMessageBox::information(FForm, QString(), TfrmConstants::Text(TMsg::lblAppTrans1));
        TransparentValue->setEnabled(true);
        FForm->setWindowOpacity(TransparentValue->currentData().toInt() / 255.0);
    } else {
        // The mode's mark is already off here, so moving the box back to 255 does not reach the
        // opacity through its signal. The next switching on thus starts opaque again.
        FForm->setWindowOpacity(1.0);
        TransparentValue->setCurrentIndex(TransparentValue->count() - 1);
        TransparentValue->setEnabled(false);
        QMessageBox::information(FForm, QString(), TfrmConstants::Text(TMsg::lblAppTrans2));
    }
}

void TMainThemes::ShowCustomizer()
{
    FForm->Customizer()->Show(FForm);
}
