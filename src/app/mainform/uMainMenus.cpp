// The main window's furniture: document area, start page, menus, toolbars, status bar, and the
// copying of command keys onto the items that show them.
#include "app/mainform/uMainMenus.h"

#include "app/mainform/Main.h"

#include "app/docking/uDockLayouts.h"
#include "app/docking/uToolbarCustomizer.h"
#include "app/document/MainCld.h"
#include "app/mainform/uDocumentArea.h"
#include "app/mainform/uMainActions.h"
#include "app/mainform/uMainNewDocuments.h"
#include "app/mainform/uMainThemes.h"
#include "app/mainform/uShortcutRouter.h"
#include "app/mainform/uWindowMnemonics.h"
#include "shell/dlgConstants.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/docking/uThemes.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uDeferredToolbarItems.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/ui/editor/uEditorTypingAids.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QSet>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

enum TMenuRowKind
{
    mrItem,
    mrSubmenu,
    mrEndSubmenu,
    mrSeparator
};

struct TMenuRow
{
    const char *name;
    const char *caption;
    TMenuRowKind kind = mrItem;
};

constexpr TMenuRow kEndSubmenu{nullptr, nullptr, mrEndSubmenu};
constexpr TMenuRow kSeparator{nullptr, nullptr, mrSeparator};

struct TPanelRow
{
    const char *item;
    const char *caption;
    const char *window;
};

struct TToolbarRow
{
    const char *name;
    const char *caption;
    const char *viewItem;  // null: not in the View menu
    const char *popupItem; // item of the toolbar-dock context menu
    const char *menuCaption;
    bool visible;
};

struct TToolbarItems
{
    const char *toolbar;
    std::initializer_list<const char *> items;
};

// A toolbar item that runs a menu item under a caption of its own (null: the menu item's).
struct TToolbarTwin
{
    const char *twin;
    const char *item;
    const char *caption;
};

#include "app/mainform/uMainMenuTable.inc"

QString trMain(const char *text)
{
    return QCoreApplication::translate("TMainForm", text);
}

// The items of a deferred menu are made now and placed when it first opens.
QAction *addMainMenuItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = TDeferredMenuItems::AddItem(menu, caption);
    action->setObjectName(name);
    return action;
}

QMenu *addMainSubmenu(QMenu *parent, const QString &name, const QString &caption)
{
    QMenu *menu = TDeferredMenuItems::AddSubmenu(parent, caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

} // namespace

namespace {

// The keys of the program's commands belong to the commands, wherever the focus is: a document
// window's own menu (Close on Ctrl+W and Ctrl+F4) gives up those keys, since Qt fires neither of
// two holders, and its editor gives up the editor commands bound to them (Ctrl+Shift+T copies
// the line there), since a bound key never reaches a shortcut.
// `itemKeys` are the keys of every item when the keys changed; a window joining the document area
// has none given, and its editor gives up the keys when the window becomes active.
void leaveCommandKeys(QMdiSubWindow *window, const TMainMenus *menus,
                      const QList<QKeySequence> *itemKeys = nullptr)
{
    if (!window)
        return;
    const QList<QKeySequence> commandKeys = menus->CommandKeys();
    if (QMenu *menu = window->systemMenu()) {
        for (QAction *action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeIf([&](const QKeySequence &k) { return commandKeys.contains(k); }))
                action->setShortcuts(keys);
        }
    }
    // A document joining the area gives up its editor's keys when it becomes active, as at every
    // activation.
    auto *document = qobject_cast<TMainChildForm *>(window);
    if (document && document->EditMemo() && itemKeys)
        ReleaseEditorKeys(document->EditMemo(), *itemKeys);
}

// Takes the command keys off every document window as it joins the document area.
class TSystemMenuKeys : public QObject
{
public:
    TSystemMenuKeys(const TMainMenus *menus, QObject *parent) : QObject(parent), FMenus(menus) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            auto *child = static_cast<QChildEvent *>(event)->child();
            // Joining the area announces a window more than once; its keys are the same each
            // time, and leaving them looks at every item of the window's own menu.
            auto *window = qobject_cast<QMdiSubWindow *>(child);
            if (window && !window->property(kKeysLeft).toBool()) {
                window->setProperty(kKeysLeft, true);
                leaveCommandKeys(window, FMenus);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr const char *kKeysLeft = "commandKeysLeft";
    const TMainMenus *FMenus;
};

} // namespace

TMainMenus::TMainMenus(TMainForm *form) : QObject(form), FForm(form) {}

void TMainMenus::CreateDocumentArea()
{
    FForm->FCentral = new QStackedWidget(FForm);
    FForm->FCentral->setObjectName(QStringLiteral("MainClient"));

    FForm->OpstartPanel = new QWidget(FForm->FCentral);
    FForm->OpstartPanel->setObjectName(QStringLiteral("OpstartPanel"));
    auto *startLayout = new QVBoxLayout(FForm->OpstartPanel);
    // A heading in plain text: a rich text label lays its text out again when first painted,
    // and is painted a second time for it.
    auto *title = new QLabel(QStringLiteral("Tarvelo 2008"), FForm->OpstartPanel);
    QFont heading = title->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 2);
    title->setFont(heading);
    title->setAlignment(Qt::AlignCenter);
    startLayout->addStretch();
    startLayout->addWidget(title);
    startLayout->addStretch();
    FForm->OpstartPanel->setAutoFillBackground(true);
    FForm->OpstartPanel->setBackgroundRole(QPalette::Base);

    FForm->FMdiArea = new TDocumentArea(FForm->FCentral);
    FForm->FMdiArea->setObjectName(QStringLiteral("TabMDI"));
    FForm->FMdiArea->setViewMode(QMdiArea::TabbedView);
    FForm->FMdiArea->setTabsMovable(true);
    FForm->FMdiArea->setDocumentMode(true);
    FForm->FMdiArea->viewport()->installEventFilter(new TSystemMenuKeys(this, FForm->FMdiArea));
    // The document windows' title bars, hidden under the tabs, are still measured and their
    // titles elided whenever a window is activated or resized: without text shaping (Latin
    // titles look the same; scripts that need shaping keep it).
    QFont titleBar = QApplication::font("QMdiSubWindowTitleBar");
    titleBar.setStyleStrategy(QFont::PreferNoShaping);
    QApplication::setFont(titleBar, "QMdiSubWindowTitleBar");

    FForm->FCentral->addWidget(FForm->OpstartPanel);
    FForm->FCentral->addWidget(FForm->FMdiArea);
    FForm->setCentralWidget(FForm->FCentral);
}

void TMainMenus::CreateMenus()
{
    FForm->FMainActions = new TMainActions(FForm);
    FForm->FShortcutRouter = new TShortcutRouter(FForm);
    new TWindowMnemonics(FForm, FForm->FShortcutRouter);

    QMenuBar *bar = FForm->menuBar();
    QList<QMenu *> stack;
    for (const TMenuRow &row : kMainMenu) {
        const QString name = QString::fromLatin1(row.name);
        switch (row.kind) {
        case mrEndSubmenu:
            stack.removeLast();
            break;
        case mrSeparator:
            TDeferredMenuItems::AddSeparator(stack.last());
            break;
        case mrSubmenu: {
            QMenu *menu = nullptr;
            if (stack.isEmpty()) {
                menu = bar->addMenu(trMain(row.caption));
                TDeferredMenuItems::Defer(menu);
                menu->setObjectName(name);
                menu->menuAction()->setObjectName(name);
            } else {
                menu = addMainSubmenu(stack.last(), name, trMain(row.caption));
            }
            stack.append(menu);
            break;
        }
        case mrItem:
            addMainMenuItem(stack.last(), name, trMain(row.caption));
            break;
        }
    }
    Menu_View = bar->findChild<QMenu *>(cmd::Menu_View);
    CreateViewMenu(Menu_View);
    FForm->FNewDocuments->CreateNewFileDropDown();

    // Every command action is named after the item that first shows its key.
    for (const TShortcutCopyRow &row : TMainActions::CopyTable()) {
        QAction *source = FForm->FMainActions->Action(QString::fromLatin1(row.source));
        QAction *target = FForm->Binder()->Items(row.target).value(0);
        if (source && target && source->text().isEmpty())
            source->setText(TShortcutRouter::BaseCaption(target));
    }
    FForm->Binder()->Items(cmd::MenuItemWindowArrangeIcons).value(0)->setVisible(false);

    // The commands this window carries out itself.
    FForm->Binder()->Bind(FForm->Binder()->Items(cmd::MenuItemFileOpen).value(0), FForm,
                          &TMainForm::MenuItemFileOpenClick);
    FForm->Binder()->Bind(FForm->Binder()->Items(cmd::MenuItemFileExit).value(0), FForm,
                          &QWidget::close);
    // The user data folder in the desktop's file manager, when it is there.
    FForm->Binder()->Bind(FForm->Binder()->Items(cmd::btn_datafolder).value(0), this, [this] {
        const QString folder = FForm->UserDataFolder();
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    });
    TDocumentArea *area = FForm->FMdiArea;
    FForm->Binder()->Bind(FForm->Binder()->Items(cmd::MenuItemWindowCascade).value(0), area,
                          &TDocumentArea::CascadeDocuments);
    FForm->Binder()->Bind(FForm->Binder()->Items(cmd::MenuItemWindowTileHorizontal).value(0), area,
                          &TDocumentArea::TileDocuments);
    FForm->Binder()->Bind(FForm->Binder()->Items(cmd::MenuItemWindowNext).value(0), FForm->FMdiArea,
                          &QMdiArea::activateNextSubWindow);
    FForm->Binder()->Bind(FForm->Binder()->Items(cmd::MenuItemWindowPrevious).value(0),
                          FForm->FMdiArea, &QMdiArea::activatePreviousSubWindow);
    // The search commands only get their keys from here; they stay disabled until a search
    // text exists.
    for (const auto &[search, source] : TMainActions::SearchActionSources())
        FForm->Binder()->Items(search).value(0)->setEnabled(false);

    auto *setShortcut = new QAction(FForm);
    setShortcut->setObjectName(cmd::aSetShortcut);
    connect(setShortcut, &QAction::triggered, this, &TMainMenus::aSetShortcutExecute);
}

void TMainMenus::CreateViewMenu(QMenu *view)
{
    FToolbarsMenu = addMainSubmenu(view, cmd::MenuItemOptionsToolbars, tr("&Toolbars"));
    FToolPanelsMenu = addMainSubmenu(view, cmd::btnViewToolPanels, tr("Tool &Panels"));
    for (const TPanelRow &row : kToolPanels) {
        const QString itemName = QString::fromLatin1(row.item);
        QAction *item = addMainMenuItem(FToolPanelsMenu, itemName, trMain(row.caption));
        item->setCheckable(true);
        item->setProperty("tvWindow", QString::fromLatin1(row.window));
        FForm->Binder()->Bind(item, this, [this, itemName] { ToggleToolPanel(itemName); });
    }
    connect(FToolPanelsMenu, &QMenu::aboutToShow, this, &TMainMenus::btnViewToolPanelsPopup);

    QMenu *pageView = addMainSubmenu(view, cmd::btnPageView, tr("Page View"));
    auto *pageGroup = new QActionGroup(pageView);
    for (const auto &[name, caption] :
         {std::pair{cmd::btnPageViewEdit, QT_TR_NOOP("Edit")},
          std::pair{cmd::btnPageViewPHP, QT_TR_NOOP("PHP | Run")},
          std::pair{cmd::btnPageViewHTML, QT_TR_NOOP("HTML | Preview")},
          std::pair{cmd::btnPageViewLocalhost, QT_TR_NOOP("Localhost")}}) {
        QAction *item = addMainMenuItem(pageView, QString::fromLatin1(name), tr(caption));
        item->setCheckable(true);
        pageGroup->addAction(item);
    }
    addMainMenuItem(pageView, cmd::btnPageViewDebug, tr("PHP | Debug"))->setCheckable(true);
    connect(view, &QMenu::aboutToShow, this, [this, pageView] {
        pageView->menuAction()->setEnabled(!FForm->FMdiArea->subWindowList().isEmpty());
    });

    TDeferredMenuItems::AddSeparator(view);
    QMenu *ui = addMainSubmenu(view, cmd::MenuItemUserInterface, tr("&User Interface"));
    FForm->FThemes->CreateUserInterfaceMenu(ui);
    FForm->Binder()->Bind(addMainMenuItem(view, cmd::btnViewLayoutManager, tr("Layout Manager...")),
                          FForm->FLayouts, &TDockLayouts::btnViewLayoutManagerClick);
    addMainSubmenu(view, cmd::submenuLanguages, tr("Languages"));
    TDeferredMenuItems::AddSeparator(view);
    FForm->Binder()->Bind(addMainMenuItem(view, cmd::btnViewCustomize, tr("Customize...")),
                          FForm->FThemes, &TMainThemes::ShowCustomizer);
}

void TMainMenus::btnViewToolPanelsPopup()
{
    for (QAction *item : FToolPanelsMenu->actions()) {
        const QDockWidget *window =
            FForm->Layouts()->DockableWindow(item->property("tvWindow").toString());
        item->setChecked(window && window->isVisible());
    }
}

void TMainMenus::ToggleToolPanel(const QString &itemName)
{
    QAction *item = FForm->Binder()->Items(itemName).value(0);
    if (!item)
        return;
    QDockWidget *window = FForm->Layouts()->DockableWindow(item->property("tvWindow").toString());
    if (!window)
        return;
    // The syntax check simply follows the check mark; the snippets window is always shown.
    const bool show = itemName == cmd::itemTabSnippets || item->isChecked();
    if (!show) {
        window->hide();
        return;
    }
    if (FForm->dockWidgetArea(window) == Qt::NoDockWidgetArea && !window->isFloating())
        FForm->addDockWidget(Qt::BottomDockWidgetArea, window);
    window->show();
    if (itemName != cmd::MenuItemViewSyntaxCheck)
        window->raise();
    item->setChecked(true);
}

void TMainMenus::FillToolbarMenu(QMenu *menu, bool viewMenu)
{
    for (const TToolbarRow &row : kToolbars) {
        const char *itemName = viewMenu ? row.viewItem : row.popupItem;
        if (!itemName)
            continue;
        QToolBar *toolbar = FForm->findChild<QToolBar *>(QString::fromLatin1(row.name));
        QAction *item =
            addMainMenuItem(menu, QString::fromLatin1(itemName), trMain(row.menuCaption));
        item->setCheckable(true);
        FForm->Binder()->Bind(item, toolbar, [toolbar](bool checked) {
            // The check mark flipped with the click: it now says what the toolbar should be.
            toolbar->setVisible(checked);
        });
    }
    TDeferredMenuItems::AddSeparator(menu);
    QAction *customize =
        addMainMenuItem(menu, QString::fromLatin1(viewMenu ? cmd::SpTBXItem65 : cmd::SpTBXItem1),
                        tr("Customize..."));
    FForm->Binder()->Bind(customize, FForm->FThemes, &TMainThemes::ShowCustomizer);
    connect(menu, &QMenu::aboutToShow, this, [this, menu, viewMenu] {
        for (const TToolbarRow &row : kToolbars) {
            const char *itemName = viewMenu ? row.viewItem : row.popupItem;
            QAction *item =
                itemName ? menu->findChild<QAction *>(QString::fromLatin1(itemName)) : nullptr;
            const QToolBar *toolbar = FForm->findChild<QToolBar *>(QString::fromLatin1(row.name));
            if (item && toolbar)
                item->setChecked(toolbar->isVisibleTo(FForm));
        }
    });
}

QToolBar *TMainMenus::AddUserToolbar(const QString &name, const QString &caption, bool visible)
{
    auto *toolbar = new QToolBar(caption, FForm);
    FForm->addToolBar(toolbar);
    toolbar->setObjectName(name);
    toolbar->setVisible(visible);
    // A hidden toolbar makes its buttons when it is first shown.
    TDeferredToolbarItems::Defer(toolbar);
    FForm->FUserToolbars.append(toolbar);
    return toolbar;
}

void TMainMenus::CreateToolbars()
{
    for (const TToolbarRow &row : kToolbars) {
        QToolBar *toolbar =
            AddUserToolbar(QString::fromLatin1(row.name), trMain(row.caption), row.visible);
        toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    // Toolbar twins of menu items whose caption or enabled state differs from the menu's: the
    // toolbar's Save All needs two documents, the menu's one. The twin runs the menu item; one
    // with a caption of its own is enabled with it.
    for (const TToolbarTwin &row : kToolbarTwins) {
        QAction *menuItem = FForm->Binder()->Items(row.item).value(0);
        if (!menuItem)
            continue;
        auto *twin = new QAction(
            row.caption ? trMain(row.caption) : TShortcutRouter::BaseCaption(menuItem), FForm);
        twin->setObjectName(QLatin1String(row.twin));
        FForm->Binder()->Bind(twin, FForm, [menuItem] { menuItem->trigger(); });
        if (row.caption) {
            // Shown whole: a toolbar button would drop a trailing "...".
            twin->setIconText(twin->text());
            twin->setEnabled(menuItem->isEnabled());
            connect(menuItem, &QAction::changed, twin,
                    [menuItem, twin] { twin->setEnabled(menuItem->isEnabled()); });
        }
    }
    for (const TToolbarItems &entry : kToolbarItems) {
        QToolBar *toolbar = FForm->findChild<QToolBar *>(QString::fromLatin1(entry.toolbar));
        for (const char *itemName : entry.items) {
            if (QAction *item = FForm->Binder()->Items(itemName).value(0))
                toolbar->addAction(item);
        }
    }
    CreateLayoutToolbar(FForm->findChild<QToolBar *>(cmd::ToolbarLayout));

    FillToolbarMenu(FToolbarsMenu, true);
    PopupToolbars = new QMenu(FForm);
    PopupToolbars->setObjectName(cmd::PopupToolbars);
    TDeferredMenuItems::Defer(PopupToolbars);
    FillToolbarMenu(PopupToolbars, false);
    // The toolbar-dock context menu opens over every toolbar but the jump history and debug
    // toolbars.
    FForm->setContextMenuPolicy(Qt::CustomContextMenu);
    for (QToolBar *toolbar : std::as_const(FForm->FUserToolbars)) {
        if (toolbar->objectName() == cmd::ToolbarJumpHistory ||
            toolbar->objectName() == cmd::tbXdebug)
            continue;
        toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(toolbar, &QWidget::customContextMenuRequested, this,
                [this, toolbar](const QPoint &pos) {
                    PopupToolbars->popup(toolbar->mapToGlobal(pos));
                });
    }
    connect(FForm, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // Only the toolbar docks, not the dock windows' title bars.
        QWidget *under = FForm->childAt(pos);
        if (!under || qobject_cast<QToolBar *>(under) || under == FForm)
            PopupToolbars->popup(FForm->mapToGlobal(pos));
    });

    FForm->ThemeLayout = new TThemeSwitcher(FForm);
    FForm->SpTBXCustomizer1 = new TToolbarCustomizer(FForm, FForm->FUserToolbars,
                                                     FForm->FMainActions, FForm->ThemeLayout);
    connect(FForm->SpTBXCustomizer1, &TToolbarCustomizer::closed, this,
            &TMainMenus::aSetShortcutExecute);
}

void TMainMenus::CreateLayoutToolbar(QToolBar *toolbar)
{
    FForm->tLayouts = new QComboBox(toolbar);
    FForm->tLayouts->setObjectName(QStringLiteral("tLayouts"));
    // Chosen with the mouse; the keyboard starts in the document area, not in this box.
    FForm->tLayouts->setFocusPolicy(Qt::ClickFocus);
    FForm->tLayouts->setMinimumContentsLength(9);
    FForm->tLayouts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    toolbar->addWidget(FForm->tLayouts);
    connect(FForm->tLayouts, &QComboBox::activated, FForm->FLayouts, &TDockLayouts::tLayoutsChange);

    auto *layoutMenu = new QMenu(tr("Desktop Layout"), toolbar);
    layoutMenu->setObjectName(cmd::tLayoutSave);
    QAction *save = addMainMenuItem(layoutMenu, cmd::btn_layout_save, tr("Save Layout"));
    QAction *remove = addMainMenuItem(layoutMenu, cmd::btn_layout_delete, tr("Delete Layout"));
    FForm->Binder()->Bind(save, FForm->FLayouts, &TDockLayouts::btn_layout_saveClick);
    FForm->Binder()->Bind(remove, FForm->FLayouts, &TDockLayouts::btn_layout_deleteClick);
    connect(layoutMenu, &QMenu::aboutToShow, this, [this, remove] {
        const QString text = FForm->tLayouts->currentText();
        remove->setEnabled(!text.isEmpty() && text != TToolbarCustomizer::LastLayoutName());
    });
    auto *button = new QToolButton(toolbar);
    button->setObjectName(QStringLiteral("tLayoutSaveButton"));
    button->setText(tr("Desktop Layout"));
    button->setMenu(layoutMenu);
    button->setPopupMode(QToolButton::InstantPopup);
    toolbar->addWidget(button);
}

// --- Command keys -------------------------------------------------------------------------------

void TMainMenus::aSetShortcutExecute()
{
    // The command items' keys may have changed: gathered again when next asked for.
    FCommandKeysGathered = false;
    // The search commands come first: where a key is wanted twice (Shift+F3 finds backwards and
    // shows the HTML preview), the search takes it while it can search again.
    QList<QPair<QAction *, QKeySequence>> items;
    for (const auto &[search, source] : TMainActions::SearchActionSources()) {
        if (QAction *item = FForm->Binder()->Items(search).value(0))
            items.append({item, FForm->FMainActions->Action(source)->shortcut()});
    }
    // Each row's item, looked up once for both passes.
    QList<QAction *> targets;
    for (const TShortcutCopyRow &row : TMainActions::CopyTable()) {
        QAction *item = FForm->Binder()->Items(row.target).value(0);
        targets.append(item);
        if (item)
            items.append(
                {item, FForm->FMainActions->Action(QString::fromLatin1(row.source))->shortcut()});
    }
    // Further keys come after every main key, so a main key always wins.
    qsizetype at = 0;
    for (const TShortcutCopyRow &row : TMainActions::CopyTable()) {
        QAction *item = targets.at(at++);
        if (!item)
            continue;
        for (const QKeySequence &key :
             TMainActions::AlternateShortcuts(QString::fromLatin1(row.source)))
            items.append({item, key});
    }
    FForm->FShortcutRouter->Apply(items);
    // An item whose menu has not been opened yet holds its key through the window.
    TDeferredMenuItems::HoldKeys(FForm->menuBar());
    // The keys of every item of the program, documents' own included, for the open documents.
    if (const QList<QMdiSubWindow *> windows = FForm->FMdiArea->subWindowList();
        !windows.isEmpty()) {
        QList<QKeySequence> itemKeys;
        for (const QAction *action : FForm->findChildren<QAction *>())
            itemKeys << action->shortcuts();
        for (QMdiSubWindow *window : windows)
            leaveCommandKeys(window, this, &itemKeys);
    }
    emit FForm->completionShortcutChanged(CompletionShortcut());
}

QList<QKeySequence> TMainMenus::CommandKeys() const
{
    // Asked for by each window joining the document area: the keys stay the same until applied
    // again. Each key is looked up in a set, not in the list of those before it.
    if (FCommandKeysGathered)
        return FCommandKeys;
    QList<QKeySequence> &keys = FCommandKeys;
    keys.clear();
    QSet<QKeySequence> seen;
    const auto add = [&keys, &seen](const QKeySequence &key) {
        if (!seen.contains(key)) {
            seen.insert(key);
            keys.append(key);
        }
    };
    for (const QAction *action : FForm->FMainActions->Actions()) {
        const QString name = action->objectName();
        if (const QKeySequence key = action->shortcut();
            name != QLatin1String(cmd::aAutoCompletion) && !key.isEmpty())
            add(key);
        for (const QKeySequence &key : TMainActions::AlternateShortcuts(name))
            add(key);
    }
    FCommandKeysGathered = true;
    return keys;
}

QKeySequence TMainMenus::CompletionShortcut() const
{
    return FForm->FMainActions->Action(cmd::aAutoCompletion)->shortcut();
}
