// Docking layouts, the View menu's panel items, the toolbar menus and the themes, on a real main
// window offscreen; and a named layout that outlives two real runs of the program.
#include "../../PrivateXServer.h"
#include "app/docking/uDockLayouts.h"
#include "app/docking/uToolbarCustomizer.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/commands/uMainHelpCommands.h"
#include "app/mainform/uMainThemes.h"
#include "shell/settings/uRegistry.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/browser/uBrowserView.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/docking/uDockableForm.h"
#include "shell/ui/docking/uIconCachingStyle.h"
#include "shell/ui/docking/uThemes.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uColors.h"
#include "tools/ui/uDatabasePanelCommands.h"
#include "tools/ui/uMainFormToolCommands.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <memory>

namespace {

// A main window as the program makes it, shown and ready.
std::unique_ptr<TMainForm> makeForm()
{
    // The program's forms are created before the window is shown, so the panels and dock windows
    // are there when the first show lays them out.
    auto form = std::make_unique<TMainForm>(QStringList());
    TMainAssembly::CreateProgramForms(*form);
    form->show();
    // Only a warning, because QVERIFY returns without a value and cannot be used in a function
    // that returns the form.
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("main window not exposed");
    QCoreApplication::processEvents();
    return form;
}

// close() runs the window's closing work, which stores the arrangement and the settings that a
// second makeForm() in the same test reads back. Only then is the form deleted. The caller's
// pointer is left null, ready to take the next form.
void closeForm(std::unique_ptr<TMainForm> &form)
{
    form->close();
    form.reset();
}

// Looks the window up through the form's layouts by its object name. An unknown name gives null
// and a warning with that name, so the test log tells which window was asked for.
QDockWidget *dock(TMainForm *form, const char *name)
{
    QDockWidget *window = TMainAssembly::Layouts(*form)->DockableWindow(QLatin1String(name));
    if (!window)
        qWarning("no window %s", name);
    return window;
}

// The caption of the page in front of the tab group that holds the window ("" when the window
// is in no visible tab group).
QString frontPage(TMainForm *form, QDockWidget *window)
{
    // A main window rearranges its tab bars while events run, so what is pending goes first;
    // otherwise the tabs could still show the former arrangement.
    QCoreApplication::processEvents();
    // The main window's dock tab bars are its direct children. Searching deeper would also find
    // tab bars inside panels and the one of the document area.
    const auto bars = form->findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
    for (QTabBar *bar : bars) {
        if (!bar->isVisible())
            continue;
        for (int i = 0; i < bar->count(); ++i) {
            // The window is recognised by its caption, as the tab carries no other link to it that
            // is used here. Two windows with one caption would therefore be taken for each other.
            if (bar->tabText(i) == window->windowTitle())
                return bar->tabText(bar->currentIndex());
        }
    }
    return QString();
}

// Qt leaves the window itself out of its own list, so a window compared with itself gives false.
// Callers pass two different windows.
bool sameGroup(TMainForm *form, QDockWidget *a, QDockWidget *b)
{
    return form->tabifiedDockWidgets(a).contains(b);
}

// Searches the children at any depth. It takes a QObject and not a form, so that a test can limit
// the search to one menu, as toolbarMenus() does with its popup.
QAction *item(QObject *form, const char *name)
{
    QAction *action = form->findChild<QAction *>(QLatin1String(name));
    if (!action)
        qWarning("no item %s", name);
    return action;
}

// A user's click on a checkable menu item: the mark flips, then the item fires.
void click(QAction *action)
{
    action->trigger();
}

// Counts the palette changes of the application that reach the program's objects.
class TPaletteChangeCount : public QObject
{
public:
    // A filter on the application object is offered the events of the main thread's objects before
    // they get them. One palette change can so raise Seen many times; the tests care only whether
    // it stays 0.
    TPaletteChangeCount() { qApp->installEventFilter(this); }
    int Seen = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ApplicationPaletteChange)
            ++Seen;
        // The base class answers false, so the event goes on to its receiver and counting changes
        // nothing in the program's behaviour.
        return QObject::eventFilter(watched, event);
    }
};

// Checks the two tab groups that stand without any stored arrangement: the debugger windows at the
// bottom with the breakpoints in front, and the explorer's group on the right with the explorer in
// front. The window in front is the reference for its group and is kept out of the loop, since
// sameGroup() is false for a window and itself.
void checkFixedGroups(TMainForm *form)
{
    QDockWidget *breakpoints = dock(form, "frmXdebugBreakpoints");
    for (const char *name : {"frmXdebugCallStack", "frmXdebugEvaluate", "frmXdebugWatches",
                             "frmXdebugContextVariables"}) {
        QDockWidget *window = dock(form, name);
        QVERIFY2(window->isVisible(), name);
        QCOMPARE(form->dockWidgetArea(window), Qt::BottomDockWidgetArea);
        QVERIFY2(sameGroup(form, breakpoints, window), name);
    }
    // isVisible() is true for a tab behind another as well, as the loop above has just required,
    // so which window is in front has to be read from the tab bar.
    QCOMPARE(frontPage(form, breakpoints), breakpoints->windowTitle());

    QDockWidget *explorer = dock(form, "frmDockCodeExplorer");
    for (const char *name : {"frmDockProjects", "frmDockFileBrowser"}) {
        QDockWidget *window = dock(form, name);
        QVERIFY2(window->isVisible(), name);
        QCOMPARE(form->dockWidgetArea(window), Qt::RightDockWidgetArea);
        QVERIFY2(sameGroup(form, explorer, window), name);
    }
    QCOMPARE(frontPage(form, explorer), explorer->windowTitle());
}

// Adds to the fixed groups the windows that must be closed when nothing is stored.
// badStoredTreeIsIgnored() uses it too: an unusable stored tree has to end in this same
// arrangement.
void checkFirstStartArrangement(TMainForm *form)
{
    checkFixedGroups(form);
    for (const char *name : {"frmDockFTP_1", "frmDockHelp_1", "frmDockTodo_1", "frmSearchResults",
                             "frmWebSyntaxCheck", "frmXdebugEventLog"})
        QVERIFY2(!dock(form, name)->isVisible(), name);
}

} // namespace

// The tests share one temporary configuration folder, emptied before each of them. A test about
// the next start makes and closes a form and then makes another, so the stored files carry the
// state from one to the other within a single test.
class TestDockLayouts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Handed to the started program as its runtime folder in namedLayoutOutlivesTwoRuns(); the
    // tests in this process do not use it.
    QTemporaryDir m_runtime;
    QList<QUrl> m_opened;

public slots:
    // Called by name through QDesktopServices, so it has to be a slot. It is public because QTest
    // would run a private slot as a test of its own.
    void openedUrl(const QUrl &url) { m_opened.append(url); }

    // Removes both the registry file, with the layouts, and the settings file, with the look and
    // the menu choices. With only one of them gone the next form would start from a mixture and
    // not as on a first start.
    void resetStore()
    {
        QFile::remove(TRegistry::FileName());
        QFile::remove(TSettingsStore::DefaultFileName());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_runtime.isValid());
        // Points the configuration at the temporary folder before any form is made, so the tests
        // never work on the user's own files.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // Guards resetStore(), which deletes files by these names. When initTestCase() fails,
        // QTest runs none of the test functions, so nothing is deleted in another place.
        QVERIFY(TRegistry::FileName().startsWith(m_config.path()));
    }

    // Runs before each data row as well as before each plain test, so no row finds what the one
    // before it stored.
    void init() { resetStore(); }

    void firstStart()
    {
        auto form = makeForm();
        checkFirstStartArrangement(form.get());
        // The layout box lists nothing yet; the Delete item is off for an empty box.
        QCOMPARE(TMainAssembly::LayoutBox(*form)->count(), 0);
        QMenu *layoutMenu = form->findChild<QMenu *>("tLayoutSave");
        // The menu sets its items' states when it is about to open. Sending the signal by hand
        // does that without opening a popup, which would wait for input.
        emit layoutMenu->aboutToShow();
        QVERIFY(!item(form.get(), "btn_layout_delete")->isEnabled());
        closeForm(form);
    }

    void saveRearrangeRestore()
    {
        auto form = makeForm();
        TMainForm *f = form.get();
        QDockWidget *explorer = dock(f, "frmDockCodeExplorer");
        QDockWidget *ftp = dock(f, "frmDockFTP_1");
        QDockWidget *breakpoints = dock(f, "frmXdebugBreakpoints");
        QToolBar *html = f->findChild<QToolBar *>("ToolbarHTML");
        QToolBar *clipboard = f->findChild<QToolBar *>("ToolbarClipboard");

        // The arrangement to keep: the FTP window on the left, the HTML toolbar at the bottom.
        f->addDockWidget(Qt::LeftDockWidgetArea, ftp);
        // The FTP window is closed on a first start, and giving it a place does not open it.
        ftp->show();
        f->addToolBar(Qt::BottomToolBarArea, html);
        html->show();
        QVERIFY(TMainAssembly::Layouts(*f)->SaveNamedLayout("work"));
        QCOMPARE(TMainAssembly::LayoutBox(*f)->currentText(), QString("work"));

        // Rearranged: the explorer floats, FTP and breakpoints are closed, toolbars moved.
        explorer->setFloating(true);
        ftp->close();
        breakpoints->close();
        f->addToolBar(Qt::TopToolBarArea, html);
        clipboard->hide();
        // Lets the floating, closing and moving take effect first, so that the restore below
        // starts from the rearranged window.
        QCoreApplication::processEvents();

        // Chosen in the layout box.
        QComboBox *box = TMainAssembly::LayoutBox(*f);
        box->setCurrentIndex(box->findText("work"));
        // Setting the index from code does not send activated(), which Qt keeps for a choice made
        // by the user. The test sends it, as picking the entry with the mouse would.
        emit box->activated(box->currentIndex());
        QCoreApplication::processEvents();
        QVERIFY(ftp->isVisible());
        QCOMPARE(f->dockWidgetArea(ftp), Qt::LeftDockWidgetArea);
        QVERIFY(!explorer->isFloating());
        QCOMPARE(f->dockWidgetArea(explorer), Qt::RightDockWidgetArea);
        // Being back on the right side is not enough: the explorer must have rejoined its tab
        // group and not stand beside it.
        QVERIFY(sameGroup(f, explorer, dock(f, "frmDockProjects")));
        QVERIFY(breakpoints->isVisible());
        QCOMPARE(f->toolBarArea(html), Qt::BottomToolBarArea);
        QVERIFY(html->isVisible());
        QVERIFY(clipboard->isVisible());

        // Saving under the same name again replaces the layout and selects it.
        ftp->close();
        // The second save differs from the first in one point, the closed FTP window. It is opened
        // again below, so when loading "work" hides it, the newer arrangement must have been the
        // one stored.
        QVERIFY(TMainAssembly::Layouts(*f)->SaveNamedLayout("work"));
        QCOMPARE(TMainAssembly::LayoutBox(*f)->findText("work"),
                 TMainAssembly::LayoutBox(*f)->currentIndex());
        // A save that appended instead of replacing would leave the name here twice.
        QCOMPARE(TMainAssembly::Customizer(*f)->Layouts().count("work"), 1);
        ftp->show();
        TMainAssembly::Layouts(*f)->LoadNamedLayout("work");
        QVERIFY(!ftp->isVisible());

        // A name that would split into several keys is refused.
        QVERIFY(!TMainAssembly::Layouts(*f)->SaveNamedLayout("a/b"));
        QVERIFY(!TMainAssembly::Customizer(*f)->Layouts().contains("a/b"));
        closeForm(form);
    }

    void lastUsedArrangementFollowsTheNextStart()
    {
        auto form = makeForm();
        QDockWidget *todo = dock(form.get(), "frmDockTodo_1");
        form->addDockWidget(Qt::TopDockWidgetArea, todo);
        todo->show();
        dock(form.get(), "frmDockProjects")->close();
        closeForm(form); // every panel goes back first, then the arrangement is kept

        {
            auto store = TRegistry::Open();
            QVERIFY(store->contains("DockPanels/LastUsedLayout_def/State"));
            QCOMPARE(store->value("DockPanels/LastUsedLayout_def/Forms/frmDockTodo_1/ParentName")
                         .toString(),
                     QString("MainForm_TopDockPanel"));
            QVERIFY(TRegistry::ReadList(*store, "Toolbars/Layouts").contains("LastLayout"));
        }

        form = makeForm();
        // The first form owned its dock windows, so the old pointer is dead after closeForm() and
        // has to be fetched anew.
        todo = dock(form.get(), "frmDockTodo_1");
        QVERIFY(todo->isVisible());
        QCOMPARE(form->dockWidgetArea(todo), Qt::TopDockWidgetArea);
        QVERIFY(!dock(form.get(), "frmDockProjects")->isVisible());
        // Closing takes the panels out of their dock windows. At the next start each window on the
        // list must have its panel again, or it would come up as an empty frame.
        for (TfrmDockBase *window : std::as_const(DockWindowList))
            QVERIFY(window->AdoptedPanel);
        closeForm(form);
    }

    // The first arrangement kept unchanged comes back as it was; one that differs from it only
    // in a group's size comes back with that size.
    void storedSizesFollowTheNextStart()
    {
        auto form = makeForm();
        // This run changes nothing, so what it stores is the first arrangement, and the second run
        // must show it exactly.
        closeForm(form);
        form = makeForm();
        checkFirstStartArrangement(form.get());
        QDockWidget *breakpoints = dock(form.get(), "frmXdebugBreakpoints");
        QDockWidget *explorer = dock(form.get(), "frmDockCodeExplorer");
        // One QSize holds measures of two windows: the width of the explorer on the right and the
        // height of the breakpoints at the bottom, the sizes a user can drag there.
        const QSize first(explorer->width(), breakpoints->height());
        form->resizeDocks({breakpoints}, {first.height() + 60}, Qt::Vertical);
        form->resizeDocks({explorer}, {first.width() + 40}, Qt::Horizontal);
        QCoreApplication::processEvents();
        // The sizes are measured again because the main window may give another size than asked.
        // With 250 x 180 at first, 290 x 240 is requested; the test only needs both to have grown,
        // and then expects the measured values back.
        const QSize changed(explorer->width(), breakpoints->height());
        QVERIFY(changed.width() > first.width() && changed.height() > first.height());
        closeForm(form);

        // Tabs, areas and closed windows must still be those of a first start; only the two sizes
        // may differ.
        form = makeForm();
        checkFirstStartArrangement(form.get());
        QCOMPARE(QSize(dock(form.get(), "frmDockCodeExplorer")->width(),
                       dock(form.get(), "frmXdebugBreakpoints")->height()),
                 changed);
        closeForm(form);
    }

    // Restored from the last arrangement, the debugger windows behind the breakpoints tab make
    // their controls only once they are brought to the front, as on a first start.
    void restoredTabsBehindMakeTheirControlsWhenSeen()
    {
        auto form = makeForm();
        // The first run is there only to store an arrangement. The second one restores it, and
        // that is the start being tested.
        closeForm(form);
        form = makeForm();
        QCoreApplication::processEvents();
        // Gives false for a window that has not made its controls and also for one that is no
        // TDockableForm. The form is captured by reference, so the lambda asks whichever form the
        // pointer holds at that moment.
        auto content = [&form](const char *name) {
            auto *window = qobject_cast<TDockableForm *>(dock(form.get(), name));
            return window && window->ContentCreated();
        };
        QDockWidget *breakpoints = dock(form.get(), "frmXdebugBreakpoints");
        QCOMPARE(frontPage(form.get(), breakpoints), breakpoints->windowTitle());
        // The window in front is seen at once, so its controls exist. This also shows that
        // content() can give true, without which the negative checks below would mean little.
        QVERIFY(content("frmXdebugBreakpoints"));
        for (const char *name : {"frmXdebugCallStack", "frmXdebugEvaluate", "frmXdebugWatches",
                                 "frmXdebugContextVariables"})
            QVERIFY2(!content(name), name);

        // The call stack's tab clicked: it is seen, and made.
        QTabBar *bar = nullptr;
        for (QTabBar *b : form->findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly)) {
            // The visibility test stands in the loop condition, so a hidden tab bar is passed over
            // without its tabs being read.
            for (int i = 0; b->isVisible() && i < b->count(); ++i) {
                if (b->tabText(i) == dock(form.get(), "frmXdebugCallStack")->windowTitle())
                    bar = b;
            }
        }
        QVERIFY(bar);
        // Clicks in the middle of the tab through the mouse event path, as a user does, instead of
        // raising the window from code.
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == dock(form.get(), "frmXdebugCallStack")->windowTitle())
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        }
        // The controls may be made some events after the click, so this waits for them instead of
        // checking once.
        QTRY_VERIFY(content("frmXdebugCallStack"));
        // Bringing one tab to the front must not make the controls of its neighbours.
        QVERIFY(!content("frmXdebugWatches"));
        closeForm(form);
    }

    // Each row spoils one thing about a stored tree: its bytes, its type or its version. The valid
    // bytes come from a real window, so the two version rows can fail on nothing but the version.
    void badStoredTreeIsIgnored_data()
    {
        QTest::addColumn<QVariant>("tree");
        QTest::addColumn<int>("version");
        QByteArray valid;
        {
            auto form = makeForm();
            // saveState() writes the version into the bytes, and restoreState() refuses bytes
            // saved with another one. 2008 is also what the rows store beside the tree.
            valid = form->saveState(2008);
            closeForm(form);
        }
        QTest::newRow("garbage") << QVariant(QByteArray("not a docking tree")) << 2008;
        // Half the bytes: the start of the tree is genuine and reading fails only further on,
        // unlike with the garbage row.
        QTest::newRow("cut short") << QVariant(valid.left(valid.size() / 2)) << 2008;
        QTest::newRow("empty") << QVariant(QByteArray()) << 2008;
        QTest::newRow("other version") << QVariant(valid) << 7;
        // 0 is a mark for the test and is not stored: the Version key is then left out altogether.
        QTest::newRow("no version") << QVariant(valid) << 0;
        // A text where the tree should be a byte array.
        QTest::newRow("text") << QVariant(QString("State")) << 2008;
    }

    void badStoredTreeIsIgnored()
    {
        QFETCH(QVariant, tree);
        QFETCH(int, version);
        resetStore();
        {
            auto store = TRegistry::Open();
            // Written before the form exists, because the stored tree is read while the form
            // starts.
            store->setValue("DockPanels/LastUsedLayout_def/State", tree);
            if (version)
                store->setValue("DockPanels/LastUsedLayout_def/Version", version);
        }
        auto form = makeForm();
        // A tree that cannot be used must leave no half-restored windows behind: the outcome is
        // the same as with an empty store.
        checkFirstStartArrangement(form.get());
        closeForm(form);
    }

    void collapsedWindowsComeBackHidden()
    {
        auto form = makeForm();
        {
            // Both layouts hold only a parent name for the FTP window, without a docking tree.
            // They differ in the _PopupPanel ending, so the different outcome below can only come
            // from that.
            auto store = TRegistry::Open();
            store->setValue("DockPanels/side/Forms/frmDockFTP_1/ParentName",
                            "MainForm_LeftDockPanel_PopupPanel");
            store->setValue("DockPanels/plain/Forms/frmDockFTP_1/ParentName",
                            "MainForm_LeftDockPanel");
            // Only the suffixed name counts.
            store->setValue("DockPanels/side/Forms/frmDockHelp/ParentName",
                            "MainForm_LeftDockPanel_PopupPanel");
        }
        QDockWidget *ftp = dock(form.get(), "frmDockFTP_1");
        QDockWidget *help = dock(form.get(), "frmDockHelp_1");
        // Both windows are opened first, so the FTP window being hidden later is the work of the
        // load. The help window must stay open, as its entry lacks the _1 of its real name.
        ftp->show();
        help->show();
        form->LoadDockLayout("plain");
        // "plain" is loaded before "side" to show that a stored parent name by itself does not
        // hide a window.
        QVERIFY(ftp->isVisible());
        form->LoadDockLayout("side");
        QVERIFY(!ftp->isVisible());
        QVERIFY(help->isVisible());
        // No tree under either name: the fixed groups stand.
        checkFixedGroups(form.get());
        closeForm(form);
    }

    void deleteLayout()
    {
        auto form = makeForm();
        TMainForm *f = form.get();
        QVERIFY(TMainAssembly::Layouts(*f)->SaveNamedLayout("default"));
        QVERIFY(TMainAssembly::Layouts(*f)->SaveNamedLayout("old"));
        QMenu *layoutMenu = f->findChild<QMenu *>("tLayoutSave");
        emit layoutMenu->aboutToShow();
        QVERIFY(item(f, "btn_layout_delete")->isEnabled());

        // With "old" gone the box falls back to the layout that is left.
        TMainAssembly::Layouts(*f)->DeleteNamedLayout("old");
        QCOMPARE(TMainAssembly::Customizer(*f)->Layouts(), QStringList{"default"});
        QCOMPARE(TMainAssembly::LayoutBox(*f)->currentText(), QString("default"));
        {
            auto store = TRegistry::Open();
            // Deleting takes away the toolbar part of the layout, and with it the name in the
            // list. The docking part under DockPanels stays in the store.
            QVERIFY(!TRegistry::KeyExists(*store, "Toolbars/LayoutsList/old"));
            QVERIFY(TRegistry::KeyExists(*store, "DockPanels/old"));
        }
        // The toolbar layout of every save cannot be deleted from the box.
        TMainAssembly::Customizer(*f)->Save();
        f->RefreshLayoutList("LastLayout");
        // Needed again, as the Delete item's state is worked out when the menu is about to open
        // and would otherwise still be the one from above.
        emit layoutMenu->aboutToShow();
        QVERIFY(!item(f, "btn_layout_delete")->isEnabled());
        closeForm(form);
    }

    void toolPanelItems()
    {
        auto form = makeForm();
        TMainForm *f = form.get();
        QMenu *panels = f->findChild<QMenu *>("btnViewToolPanels");
        QDockWidget *explorer = dock(f, "frmDockCodeExplorer");
        QDockWidget *files = dock(f, "frmDockFileBrowser");
        QAction *explorerItem = item(f, "itemTabDocumentTreeview");

        // Closed by its own close button: the item shows it unchecked; a click brings it back
        // into its tab group, in front.
        explorer->close();
        // The window was closed without its menu item, so the mark is out of date until the menu
        // is about to open and reads the window's state.
        emit panels->aboutToShow();
        QVERIFY(!explorerItem->isChecked());
        QVERIFY(item(f, "itemTabFileBrowser")->isChecked());
        // The item goes from unchecked to checked and shows the window; the second click below
        // goes the other way and hides it.
        click(explorerItem);
        QVERIFY(explorer->isVisible());
        QVERIFY(sameGroup(f, explorer, files));
        QCOMPARE(frontPage(f, explorer), explorer->windowTitle());
        click(explorerItem);
        QVERIFY(!explorer->isVisible());

        // The snippets window is only ever shown.
        QDockWidget *snippets = dock(f, "frmDockCodeSnippets");
        snippets->show();
        emit panels->aboutToShow();
        // Clicked while the window is already open: an item that toggled would close it here.
        click(item(f, "itemTabSnippets"));
        QVERIFY(snippets->isVisible());

        // Database connections and the database page are separate windows.
        click(item(f, "itemTabDB"));
        emit panels->aboutToShow();
        QVERIFY(item(f, "itemTabDB")->isChecked());
        QVERIFY(!item(f, "MenuItemViewDatabase")->isChecked());

        // The debugger, search and syntax-check windows are on the list too.
        click(item(f, "MenuItemViewXdebugEventLog"));
        QVERIFY(dock(f, "frmXdebugEventLog")->isVisible());
        click(item(f, "MenuItemViewSyntaxCheck"));
        QVERIFY(dock(f, "frmWebSyntaxCheck")->isVisible());
        click(item(f, "MenuItemViewSyntaxCheck"));
        QVERIFY(!dock(f, "frmWebSyntaxCheck")->isVisible());

        // Page View needs an open document.
        QMenu *view = f->findChild<QMenu *>("Menu_View");
        // No document is opened in this test, so the item has to come out disabled once the menu
        // has updated its items.
        emit view->aboutToShow();
        QVERIFY(!item(f, "btnPageView")->isEnabled());
        closeForm(form);
    }

    // A dock window hidden since the start lays out and shows its panel when its View item
    // first brings it up.
    void hiddenPanelShownByItsItem_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("itemName");
        // Whether the panel has no controls until its window is first seen.
        QTest::addColumn<bool>("madeWhenSeen");
        QTest::newRow("todo") << "frmDockTodo_1"
                              << "MenuItemViewToDo" << false;
        QTest::newRow("ftp") << "frmDockFTP_1"
                             << "MenuItemViewFTP" << false;
        QTest::newRow("inline bug") << "frmDockInlineBug_1"
                                    << "MenuItemViewInsideBug" << false;
        QTest::newRow("snippets") << "frmDockCodeSnippets"
                                  << "itemTabSnippets" << false;
        QTest::newRow("templates") << "frmDockTemplates"
                                   << "itemTabTemplate" << false;
        QTest::newRow("database connections") << "frmDockDatabaseConnections"
                                              << "itemTabDB" << true;
        QTest::newRow("projects overview") << "frmDockProjectOverview_1"
                                           << "MenuItemViewProjectsOverview" << true;
        QTest::newRow("snapshots") << "frmDockFileSnapShots_1"
                                   << "MenuItemFileBrowserSnapshots" << true;
    }
    void hiddenPanelShownByItsItem()
    {
        QFETCH(QString, window);
        QFETCH(QString, itemName);
        QFETCH(bool, madeWhenSeen);
        auto form = makeForm();
        TMainForm *f = form.get();
        auto *host = qobject_cast<TfrmDockBase *>(dock(f, qPrintable(window)));
        QVERIFY(host);
        // The test is about a window's first showing, so one that was already open at the start
        // would prove nothing.
        QVERIFY(!host->isVisible());
        QWidget *panel = host->AdoptedPanel;
        QVERIFY(panel);
        // Asserts that a late panel is still empty, so that the controls found further down are
        // known to have been made by the showing.
        if (madeWhenSeen)
            QVERIFY(panel->findChildren<QWidget *>().isEmpty());
        click(item(f, qPrintable(itemName)));
        QVERIFY(host->isVisible());
        // The dock window is visible at once, but its panel may follow some events later.
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(!panel->size().isEmpty());
        // Its controls (made once the window is seen, for a panel that makes them late) are
        // shown and laid out inside it.
        const auto laidOut = [panel] {
            const QList<QWidget *> controls =
                panel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
            return !controls.isEmpty() &&
                   std::all_of(controls.begin(), controls.end(), [panel](QWidget *control) {
                       return control->isHidden() ||
                              (control->isVisible() && panel->rect().contains(control->geometry()));
                   });
        };
        QTRY_VERIFY(laidOut());
        closeForm(form);
    }

    void toolbarMenus()
    {
        auto form = makeForm();
        TMainForm *f = form.get();
        QToolBar *file = f->findChild<QToolBar *>("ToolbarStandard");
        QMenu *viewToolbars = f->findChild<QMenu *>("MenuItemOptionsToolbars");
        QMenu *popup = f->findChild<QMenu *>("PopupToolbars");
        QVERIFY(file->isVisible());

        emit popup->aboutToShow();
        // Searched within the popup, since the menu under View has an item of its own for the same
        // toolbar.
        QAction *popupFile = item(popup, "btn_item_toolbar_standard");
        QVERIFY(popupFile->isChecked());
        click(popupFile);
        QVERIFY(!file->isVisible());
        emit viewToolbars->aboutToShow();
        QVERIFY(!item(viewToolbars, "MenuItemOptionsToolbarStandard")->isChecked());
        // Hidden through one menu and shown again through the other: both must work on the toolbar
        // itself and not on a state they keep for themselves.
        click(item(viewToolbars, "MenuItemOptionsToolbarStandard"));
        QVERIFY(file->isVisible());

        // The debug toolbar is offered by the context menu only.
        QVERIFY(item(popup, "btn_item_toolbar_debug"));
        // Goes through the captions of the whole menu, so the debug toolbar would be noticed under
        // any object name.
        for (QAction *action : viewToolbars->actions())
            QVERIFY(action->text() != "Debug");
        click(item(popup, "btn_item_toolbar_debug"));
        QVERIFY(f->findChild<QToolBar *>("tbXdebug")->isVisible());
        closeForm(form);
    }

    void themes_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("theme");
        // Caption of the menu item, its object name, and the name the theme switcher reports. The
        // three do not run in step: "Nexos 1" is Theme22 and reports "Nexos2".
        const char *const rows[][3] = {
            {"None", "Theme0", "Default"},
            {"Aluminum", "Theme1", "Aluminum"},
            {"Eos", "Theme21", "Eos"},
            {"Office 2007", "Theme9", "Office2007"},
            {"Office 11 Adaptive 1", "Theme10", "Office11Adaptive"},
            {"Office 11 Adaptive 2", "Theme3", "NewOfficeAdaptive"},
            {"Office 11 XP", "Theme12", "Office11XP"},
            {"Office XP", "Theme4", "NewOffice"},
            {"OfficeK", "Theme14", "OfficeK"},
            {"SentimoX", "Theme16", "SentimoX"},
            {"Stripes", "Theme17", "Stripes"},
            {"Whidbey", "Theme18", "Whidbey"},
            {"Xito", "Theme19", "Xito"},
            {"Nexos 1", "Theme22", "Nexos2"},
            {"Nexos 2", "Theme23", "Nexos3"},
            {"Nexos 3", "Theme24", "Nexos4"},
        };
        for (const auto &row : rows)
            QTest::newRow(row[0]) << row[1] << row[2];
    }

    void themes()
    {
        // This makes a local variable called item, which hides the helper function of that name;
        // hence ::item in the calls below.
        QFETCH(QString, item);
        QFETCH(QString, theme);
        auto form = makeForm();
        TMainForm *f = form.get();
        click(::item(f, qPrintable(item)));
        QCOMPARE(TMainAssembly::ThemeSwitcher(*f)->Theme(), theme);
        QVERIFY(::item(f, qPrintable(item))->isChecked());
        // The theme must have reached the whole application and not just the switcher's own
        // palette.
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 TMainAssembly::ThemeSwitcher(*f)->Palette().color(QPalette::Window));
        // The row's name doubles as the expected caption of the menu item.
        QCOMPARE(::item(f, qPrintable(item))->text(), QString(QTest::currentDataTag()));
        // Colours the settings name by system colour stay the desktop's: the editor's default
        // text on its white background stays dark under the dark themes too.
        QCOMPARE(WinColorToQColor(-16777208), DesktopPalette().color(QPalette::Text));
        QVERIFY(WinColorToQColor(-16777208).lightness() < 128);

        // The check marks decide what is re-applied, not the theme in force.
        ::item(f, "Theme14")->setChecked(true);
        TMainAssembly::ThemeSwitcher(*f)->SetTheme("Stripes");
        TMainAssembly::Themes(*f)->actSetThemeExecute();
        QCOMPARE(TMainAssembly::ThemeSwitcher(*f)->Theme(), QString("OfficeK"));
        closeForm(form);
    }

    void storedLookTakenBeforeTheWindow_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("theme");
        // Themes in the program's own style (the desktop's style is another matter).
        const char *const rows[][3] = {{"Office 2007", "Theme9", "Office2007"},
                                       {"OfficeK", "Theme14", "OfficeK"},
                                       {"Aluminum", "Theme1", "Aluminum"}};
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[1]) << QString::fromLatin1(row[2]);
    }

    void storedLookTakenBeforeTheWindow()
    {
        // A run chooses a theme from the menu and ends; the next start takes the stored look
        // before it makes the main window, as the program does: making and showing the window
        // then recolours and restyles nothing, and the window has the look the run left.
        QFETCH(QString, item);
        QFETCH(QString, theme);
        auto form = makeForm();
        click(::item(form.get(), qPrintable(item)));
        // Noted before the form goes, as the values that the next start has to reproduce.
        const bool visualStyles = TMainAssembly::ThemeSwitcher(*form)->UseVisualStyles();
        const QString style = TIconCachingStyle::BaseName(QApplication::style());
        closeForm(form);

        TSettingsStore settings;
        // Shows that closing the form has written the file. Otherwise the look applied below would
        // come from defaults, and the comparison would be with the wrong thing.
        QCOMPARE(settings.LoadFromFile(TSettingsStore::DefaultFileName()).status,
                 TSettingsLoadResult::Loaded);
        // Called while no main window exists: the first form is gone and the second is made only
        // after the counting has begun.
        TThemeSwitcher::UseStartStyle();
        TMainThemes::UseStoredLook(settings);
        // What the look changes for the windows still about is done before the count.
        QCoreApplication::processEvents();
        // The pointer is kept so that the check after the start can tell whether this very style
        // object is still in use. A style set anew under the same name would not pass.
        const QStyle *started = QApplication::style();
        QCOMPARE(TIconCachingStyle::BaseName(started), style);
        // Made after the pending events have run, so that only changes caused by making and
        // showing the form are counted.
        TPaletteChangeCount changes;
        form = makeForm();
        QCOMPARE(TMainAssembly::ThemeSwitcher(*form)->Theme(), theme);
        QCOMPARE(TMainAssembly::ThemeSwitcher(*form)->UseVisualStyles(), visualStyles);
        QVERIFY(::item(form.get(), qPrintable(item))->isChecked());
        // A single palette change would already be seen here, even if the colours ended up the
        // same.
        QCOMPARE(changes.Seen, 0);
        QCOMPARE(QApplication::style(), started);
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 TMainAssembly::ThemeSwitcher(*form)->Palette().color(QPalette::Window));
        closeForm(form);
    }

    void storedLookComesBack()
    {
        auto form = makeForm();
        // The theme in force when nothing is stored. The test then picks another, so a start that
        // ignored the settings would be noticed.
        QCOMPARE(TMainAssembly::ThemeSwitcher(*form)->Theme(), QString("Office2007"));
        click(item(form.get(), "Theme14"));
        click(item(form.get(), "btn_filetab_default"));
        click(item(form.get(), "btn_view_statusbar"));
        QVERIFY(!form->statusBar()->isVisible());
        closeForm(form);

        form = makeForm();
        QCOMPARE(TMainAssembly::ThemeSwitcher(*form)->Theme(), QString("OfficeK"));
        QVERIFY(item(form.get(), "Theme14")->isChecked());
        // The old theme's mark has to go as well, since the marks decide which theme is applied
        // again.
        QVERIFY(!item(form.get(), "Theme9")->isChecked());
        QVERIFY(item(form.get(), "btn_filetab_default")->isChecked());
        QVERIFY(!form->statusBar()->isVisible());
        // The file tab choice must be in force on the document area's tab bar, not just marked in
        // the menu.
        QVERIFY(!TMainAssembly::MDIArea(*form)->findChild<QTabBar *>()->styleSheet().isEmpty());
        closeForm(form);
    }

    void transparency()
    {
        auto form = makeForm();
        TMainForm *f = form.get();
        // The value box of View > User Interface > Transparency, as that menu holds it once
        // opened.
        TDeferredMenuItems::Place(f->findChild<QMenu *>("Transparent"));
        QComboBox *value = f->findChild<QComboBox *>("TransparentValue");
        QVERIFY(value && !value->isEnabled());

        // Each switch tells the user with a message, which the user closes.
        QStringList messages;
        // The message box runs its own event loop, and click() does not return until it is closed.
        // The answer has to be arranged before the click: the timer then fires inside that loop
        // and closes the box. With no box open, nothing is appended and the comparison of the
        // texts fails.
        auto answerNextMessage = [&messages] {
            QTimer::singleShot(0, [&messages] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    messages.append(box->text());
                    box->accept();
                }
            });
        };
        answerNextMessage();
        click(item(f, "TransparentMode"));
        QCOMPARE(messages, QStringList{"The transparent mode will be turned OFF on next restart."});
        QVERIFY(value->isEnabled());
        value->setCurrentIndex(value->findText("120"));
        // 120 of 255 is about 0.471. The tolerance of 0.01 leaves room for rounding where the
        // opacity is kept in coarser steps.
        QVERIFY(qAbs(f->windowOpacity() - 120 / 255.0) < 0.01);

        answerNextMessage();
        click(item(f, "TransparentMode"));
        QCOMPARE(messages.last(), QString("Transparent mode: OFF"));
        QVERIFY(!value->isEnabled());
        // Switching the mode off must give full opacity again and not leave the 120 chosen above.
        QCOMPARE(f->windowOpacity(), 1.0);
        closeForm(form);
    }

    void layoutManagerMissing()
    {
        // No layout manager beside the test program: a warning, nothing else.
        auto form = makeForm();
        QString shown;
        // Set up before the click, because the warning holds up the click until it is closed.
        // Without a warning the text stays empty and the comparison fails.
        QTimer::singleShot(0, [&shown] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        click(item(form.get(), "btnViewLayoutManager"));
        QCOMPARE(shown, QString("The Layout Manager could not found!"));
        closeForm(form);
    }

    void menuAnimation()
    {
        // The stored choice is in force from the start, not only once an item is clicked.
        {
            // Writes the settings file itself, as an earlier run would have left it: fade off and
            // none on. It must be saved before the form is made, as the form reads it while
            // starting.
            TSettingsStore settings;
            settings.SetValue("MenuAnimation_fade.Checked", false);
            settings.SetValue("MenuAnimation_none.Checked", true);
            QVERIFY(settings.SaveToFile(TSettingsStore::DefaultFileName()));
        }
        auto form = makeForm();
        QVERIFY(item(form.get(), "MenuAnimation_none")->isChecked());
        // Checks Qt's own switch, because the menu mark alone would not show that the choice has
        // been applied.
        QVERIFY(!QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
        click(item(form.get(), "MenuAnimation_fade"));
        QVERIFY(QApplication::isEffectEnabled(Qt::UI_AnimateMenu));
        QVERIFY(QApplication::isEffectEnabled(Qt::UI_FadeMenu));
        click(item(form.get(), "MenuAnimation_slide"));
        // Choosing slide has to take the fade effect back, which the click before had turned on.
        QVERIFY(!QApplication::isEffectEnabled(Qt::UI_FadeMenu));
        closeForm(form);
    }

    void dataFolderIsOpened()
    {
        auto form = makeForm();
        m_opened.clear();
        // Sends file addresses to openedUrl(), so that the click starts no file manager and the
        // address can be read.
        QDesktopServices::setUrlHandler("file", this, "openedUrl");
        click(item(form.get(), "btn_datafolder"));
        // Taken back before the checks: a failed check returns from the test at once and would
        // leave the handler in place for later tests.
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first().toLocalFile(), TMainAssembly::UserDataFolder());
        // The folder must really exist, since opening an address to a missing one would show the
        // user nothing.
        QVERIFY(QFileInfo(TMainAssembly::UserDataFolder()).isDir());
        closeForm(form);
    }

    void visualStyleStaysOnWithoutTheme()
    {
        auto form = makeForm();
        TMainForm *f = form.get();
        // Theme0 is the choice without a theme. There the visual style cannot be switched off: the
        // click unchecks the item, and the program checks it again.
        click(item(f, "Theme0"));
        QVERIFY(item(f, "ThemeStyle")->isChecked());
        click(item(f, "ThemeStyle")); // unchecks it
        QVERIFY(item(f, "ThemeStyle")->isChecked());
        QVERIFY(TMainAssembly::ThemeSwitcher(*f)->UseVisualStyles());

        click(item(f, "Theme9"));
        // The same click with a theme chosen does take effect, so it is the missing theme that
        // holds the style on.
        click(item(f, "ThemeStyle"));
        QVERIFY(!item(f, "ThemeStyle")->isChecked());
        QVERIFY(!TMainAssembly::ThemeSwitcher(*f)->UseVisualStyles());
        closeForm(form);
    }

    void toolbarPlacesRoundTrip()
    {
        auto form = makeForm();
        TMainForm *f = form.get();
        auto toolbar = [f](const char *name) { return f->findChild<QToolBar *>(name); };
        // Two lines at the top, one toolbar on the left, one hidden.
        f->addToolBarBreak(Qt::TopToolBarArea);
        f->addToolBar(Qt::TopToolBarArea, toolbar("ToolbarPHP"));
        toolbar("ToolbarPHP")->show();
        f->addToolBar(Qt::TopToolBarArea, toolbar("ToolbarHTML"));
        toolbar("ToolbarHTML")->show();
        f->addToolBar(Qt::LeftToolBarArea, toolbar("ToolbarFormat"));
        toolbar("ToolbarFormat")->show();
        toolbar("ToolbarClipboard")->hide();
        QCoreApplication::processEvents();
        const QList<TToolbarPlace> places = TMainAssembly::Customizer(*f)->Capture();
        // The hidden clipboard toolbar counts too: a place is captured for each user toolbar,
        // shown or not.
        QCOMPARE(places.size(), TMainAssembly::UserToolbars(*f).size());

        // Shuffled, then put back.
        f->addToolBar(Qt::BottomToolBarArea, toolbar("ToolbarPHP"));
        f->addToolBar(Qt::TopToolBarArea, toolbar("ToolbarFormat"));
        toolbar("ToolbarClipboard")->show();
        f->insertToolBar(toolbar("ToolbarStandard"), toolbar("ToolbarHTML"));
        QCoreApplication::processEvents();
        // Makes sure the shuffle really changed the places; otherwise Apply() could do nothing and
        // still pass.
        QVERIFY(TMainAssembly::Customizer(*f)->Capture() != places);
        TMainAssembly::Customizer(*f)->Apply(places);
        QCoreApplication::processEvents();
        QCOMPARE(TMainAssembly::Customizer(*f)->Capture(), places);
        // Checked on the screen as well, since Capture() could agree with itself while the
        // toolbars stood elsewhere: PHP is lower than the standard toolbar, and HTML is to the
        // right of PHP.
        QVERIFY(toolbar("ToolbarPHP")->geometry().top() >
                toolbar("ToolbarStandard")->geometry().top());
        QVERIFY(toolbar("ToolbarHTML")->geometry().left() >
                toolbar("ToolbarPHP")->geometry().left());
        closeForm(form);
    }

    // Putting the toolbars where they stand leaves them alone; a change in one area moves the
    // toolbars of the areas it concerns only.
    void toolbarPlacesAppliedTouchOnlyWhatDiffers()
    {
        auto form = makeForm();
        TMainForm *f = form.get();
        auto toolbar = [f](const char *name) { return f->findChild<QToolBar *>(name); };
        f->addToolBar(Qt::LeftToolBarArea, toolbar("ToolbarFormat"));
        toolbar("ToolbarFormat")->show();
        QCoreApplication::processEvents();
        const QList<TToolbarPlace> places = TMainAssembly::Customizer(*f)->Capture();
        // This first Apply() may still settle something. The signals are watched only from the
        // second one on, when the toolbars surely stand where the list says.
        TMainAssembly::Customizer(*f)->Apply(places);
        QCoreApplication::processEvents();
        QCOMPARE(TMainAssembly::Customizer(*f)->Capture(), places);

        // A signal spy cannot be copied, so the list holds shared pointers. Entry i belongs to
        // toolbar i of UserToolbars(), and the checks below rely on that order staying the same.
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (QToolBar *tb : TMainAssembly::UserToolbars(*f))
            spies.append(std::make_shared<QSignalSpy>(tb, &QToolBar::visibilityChanged));
        TMainAssembly::Customizer(*f)->Apply(places);
        QCoreApplication::processEvents();
        QCOMPARE(TMainAssembly::Customizer(*f)->Capture(), places);
        // Taking a toolbar out and putting it back would hide and show it, and the spy would see
        // that even though the final places are equal.
        for (int i = 0; i < spies.size(); ++i)
            QVERIFY2(spies[i]->isEmpty(),
                     qPrintable(TMainAssembly::UserToolbars(*f)[i]->objectName()));

        // The format toolbar goes from the left to the bottom: the top line stays as it is.
        QList<TToolbarPlace> moved = places;
        // Works on a copy of the captured places and changes one entry, so the request differs
        // from the present state in the format toolbar alone.
        for (TToolbarPlace &place : moved) {
            if (place.name == QLatin1String("ToolbarFormat")) {
                place.area = Qt::BottomToolBarArea;
                place.line = 0;
                place.index = 0;
            }
        }
        TMainAssembly::Customizer(*f)->Apply(moved);
        QCoreApplication::processEvents();
        QCOMPARE(f->toolBarArea(toolbar("ToolbarFormat")), Qt::BottomToolBarArea);
        QVERIFY(toolbar("ToolbarFormat")->isVisible());
        // The spies are not emptied in between, so they cover both calls of Apply(). The format
        // toolbar is left out, since it had to be moved.
        for (int i = 0; i < spies.size(); ++i) {
            QToolBar *tb = TMainAssembly::UserToolbars(*f)[i];
            if (tb != toolbar("ToolbarFormat"))
                QVERIFY2(spies[i]->isEmpty(), qPrintable(tb->objectName()));
        }
        QCOMPARE(f->toolBarArea(toolbar("ToolbarStandard")), Qt::TopToolBarArea);
        QVERIFY(toolbar("ToolbarStandard")->isVisible());
        closeForm(form);
    }

    // The toolbars come back at the next start where the last one left them; where the stored
    // last layout names fewer toolbars than the stored places, the others keep their places.
    void toolbarPlacesFollowTheNextStart_data()
    {
        QTest::addColumn<bool>("partialLayout");
        QTest::newRow("closed") << false;
        QTest::newRow("layout names fewer") << true;
    }

    void toolbarPlacesFollowTheNextStart()
    {
        QFETCH(bool, partialLayout);
        auto form = makeForm();
        // Captures the form pointer by reference. After the restart below it therefore finds the
        // new form's toolbars and not those of the deleted one.
        auto toolbar = [&form](const char *name) { return form->findChild<QToolBar *>(name); };
        form->addToolBar(Qt::BottomToolBarArea, toolbar("ToolbarHTML"));
        toolbar("ToolbarHTML")->show();
        form->addToolBarBreak(Qt::TopToolBarArea);
        form->addToolBar(Qt::TopToolBarArea, toolbar("ToolbarPHP"));
        toolbar("ToolbarPHP")->show();
        toolbar("ToolbarClipboard")->hide();
        QCoreApplication::processEvents();
        // Taken before closing, as the state that the next start must show when the stored layout
        // is complete.
        const QList<TToolbarPlace> closed = TMainAssembly::Customizer(*form)->Capture();
        closeForm(form);
        if (partialLayout) {
            // The last layout puts the PHP toolbar on the left and says nothing of the others.
            auto store = TRegistry::Open();
            // The numbers are area, line, index and shown. Area 1 is Qt's left toolbar area, so
            // this reads: left, first line, first place, visible.
            TRegistry::WriteList(*store, "Toolbars/LayoutsList/LastLayout/Items",
                                 {"Toolbar.ToolbarPHP=1,0,0,1"});
        }

        form = makeForm();
        QCoreApplication::processEvents();
        QCOMPARE(form->toolBarArea(toolbar("ToolbarHTML")), Qt::BottomToolBarArea);
        QVERIFY(toolbar("ToolbarHTML")->isVisible());
        QVERIFY(!toolbar("ToolbarClipboard")->isVisible());
        // With the partial layout the PHP toolbar has moved by intent, so the full list of places
        // can be compared only in the other case.
        if (partialLayout) {
            QCOMPARE(form->toolBarArea(toolbar("ToolbarPHP")), Qt::LeftToolBarArea);
        } else {
            QCOMPARE(TMainAssembly::Customizer(*form)->Capture(), closed);
        }
        closeForm(form);
    }

    void storedToolbarPlaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        // Area, line, index and shown, with the area as Qt's own number: 4 is the top and 1 the
        // left.
        QTest::newRow("top") << "4,0,1,1" << true;
        QTest::newRow("left hidden") << "1,2,0,0" << true;
        // Qt's areas are the single bits 1, 2, 4 and 8. 3 is left and right together and so names
        // no place.
        QTest::newRow("no area") << "3,0,0,1" << false;
        QTest::newRow("short") << "4,0,1" << false;
        QTest::newRow("not a number") << "4,x,1,1" << false;
        QTest::newRow("negative") << "4,-1,0,1" << false;
        QTest::newRow("empty") << "" << false;
    }

    void storedToolbarPlaces()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        TToolbarPlace place;
        // Only a valid text has to survive the round trip: parsed and written again, it must give
        // the same characters.
        QCOMPARE(TToolbarCustomizer::ParsePlace("ToolbarPHP", text, &place), valid);
        if (valid)
            QCOMPARE(TToolbarCustomizer::PlaceText(place), text);
    }

    // The handlers of the dock windows and of the panels they host, on a floating window at two
    // widths: the code library search box and selector, the todo and bug grids' progress
    // columns, the HTML Tidy message column.
    void panelResizeHandlers_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("column"); // the auto-sized column, -1: a control's width

        QTest::newRow("code library search box") << "frmDockCodeLibraries"
                                                 << "edtCodeLibSearch" << -1;
        QTest::newRow("code library selector") << "frmDockCodeLibraries"
                                               << "cb_lib_selector" << -1;
        QTest::newRow("todo progress") << "frmDockTodo_1"
                                       << "TodoManager" << 8;
        QTest::newRow("bug progress") << "frmDockBug_1"
                                      << "BugManager" << 10;
        QTest::newRow("tidy message") << "frmDockDebugTidy"
                                      << "lv_tidy_msg" << 0;
    }

    void panelResizeHandlers()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, column);
        auto form = makeForm();
        QDockWidget *host = dock(form.get(), window.toLatin1().constData());
        QVERIFY(host);
        // Shown floating first: a panel that makes its controls late makes them then.
        host->setFloating(true);
        host->show();
        // Looked up after show(), since the controls of a late panel do not exist before.
        auto *widget = host->findChild<QWidget *>(control);
        auto *dockForm = qobject_cast<TfrmDockBase *>(host);
        QWidget *panel = dockForm ? dockForm->AdoptedPanel.data() : nullptr;
        if (!widget && control == "edtCodeLibSearch" && panel) {
            // The search box as the code library panel holds it above the selector.
            widget = new QLineEdit(panel);
            widget->setObjectName(control);
            // Relies on the panel's layout being a box layout; place 0 puts the search box on top.
            static_cast<QBoxLayout *>(panel->layout())->insertWidget(0, widget);
        }
        QVERIFY(widget);
        // Two widths, the second smaller, so that the handler has to follow a shrinking window
        // too. A size that happened to fit once is not enough.
        for (const int width : {1400, 1250}) {
            host->resize(width, 300);
            QCoreApplication::processEvents();
            // If the window had not taken the width, the comparisons below would be made with a
            // wrong number.
            QCOMPARE(host->width(), width);
            if (column < 0) {
                // The control stays 12 narrower than the window: 1388 at a width of 1400, and 1238
                // at 1250.
                QCOMPARE(widget->width(), width - 12);
            } else if (auto *list = qobject_cast<QTreeWidget *>(widget)) {
                QCOMPARE(list->columnCount(), 1);
                QCOMPARE(list->columnWidth(column), list->width());
            } else {
                auto *grid = qobject_cast<QTableView *>(widget);
                QVERIFY(grid);
                QHeaderView *header = grid->horizontalHeader();
                QCOMPARE(header->count(), column + 2);
                QCOMPARE(header->sectionResizeMode(column), QHeaderView::Stretch);
                // The other columns keep their widths; the progress column fills the rest.
                QCOMPARE(header->length(), grid->viewport()->width());
            }
        }
        closeForm(form);
    }

    // Showing the database window: the last address the browser reached, else the configured
    // start address, else nothing; a page already shown is not loaded again.
    void databaseWindowShow_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last address") << "last.html"
                                      << "start.html"
                                      << "last.html";
        QTest::newRow("start address") << ""
                                       << "start.html"
                                       << "start.html";
        QTest::newRow("nothing configured") << ""
                                            << ""
                                            << "";
    }

    void databaseWindowShow()
    {
        QFETCH(QString, last);
        QFETCH(QString, start);
        QFETCH(QString, expected);
        QTemporaryDir pages;
        // Writes a small page under the given name and returns its file address. An empty name
        // makes no file and gives an empty address, which stands for an address that is not set.
        const auto page = [&](const QString &name) {
            if (name.isEmpty())
                return QString();
            QFile file(pages.filePath(name));
            if (file.open(QIODevice::WriteOnly))
                file.write("<html><body>" + name.toUtf8() + "</body></html>");
            return QUrl::fromLocalFile(file.fileName()).toString();
        };
        auto form = makeForm();
        // Both addresses are in place before the window is shown, as showing it is what chooses
        // between them.
        TMainAssembly::ToolCommands(*form)->DatabasePanel()->SetLastUrl(page(last));
        QVERIFY(TMainAssembly::Host(*form).Workbench.Settings().SetValue("edt_database.Text",
                                                                         page(start)));
        QDockWidget *host = dock(form.get(), "frmDockDB_1");
        host->setFloating(true);
        host->show();
        auto *browser = host->findChild<TBrowserView *>("BrowserDB");
        if (expected.isEmpty()) {
            // Either outcome is right with nothing to load: no browser made at all, or one without
            // an address.
            QVERIFY(!browser || browser->Url().isEmpty());
            closeForm(form);
            return;
        }
        QVERIFY(browser);
        const QString address = QUrl::fromLocalFile(pages.filePath(expected)).toString();
        // Emptied once the window has chosen its page. In the first row it already held the
        // expected address, and the wait below would pass before anything had loaded. Now only a
        // finished navigation can fill it.
        TMainAssembly::ToolCommands(*form)->DatabasePanel()->SetLastUrl(QString());
        // The finished navigation is remembered as the last address.
        QTRY_COMPARE(TMainAssembly::ToolCommands(*form)->DatabasePanel()->LastUrl(), address);
        QCOMPARE(browser->Url().toString(), address);

        // Attached after the first load is over, so that it counts only loads started by hiding
        // and showing the window again.
        QSignalSpy loads(browser, &TBrowserView::loadStarted);
        host->hide();
        host->show();
        // A load that should not happen gives no signal to wait for, so the test allows it a fixed
        // time to appear.
        QTest::qWait(300);
        QCOMPARE(loads.count(), 0);
        closeForm(form);
    }

    // Showing the manual window returns its browser to the last manual page. Its controls and
    // browser are made when it is first seen: floating at once, as a tab behind another window
    // only once that tab is brought to the front.
    void helpWindowShowsLastPage_data()
    {
        QTest::addColumn<bool>("tabbed");
        QTest::newRow("floating") << false;
        QTest::newRow("tab behind another") << true;
    }

    void helpWindowShowsLastPage()
    {
        QFETCH(bool, tabbed);
        resetStore();
        QTemporaryDir pages;
        QFile file(pages.filePath("function.trim.html"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body>trim</body></html>");
        file.close();
        const QString address = QUrl::fromLocalFile(file.fileName()).toString();
        auto form = makeForm();
        // Set before the window is first seen, because the browser is then made and goes to this
        // address.
        TMainAssembly::HelpCommands(*form)->SetLastHelpUrl(address);
        QDockWidget *host = dock(form.get(), "frmDockHelp_1");
        // The toolbar stands for the panel's controls in general: its absence shows that they have
        // not been made yet.
        QVERIFY(!host->findChild<QToolBar *>("TBXToolbarManual"));
        if (tabbed) {
            QDockWidget *front = dock(form.get(), "frmDockCodeSnippets");
            form->addDockWidget(Qt::LeftDockWidgetArea, front);
            form->tabifyDockWidget(front, host);
            front->show();
            host->show();
            // Placing and showing the manual window can bring its tab forward, so the other window
            // is raised to make certain that the manual is behind it.
            front->raise();
            // Once the window in front has made its controls, the same mechanism has had its
            // chance to act on the manual window too. The checks for missing controls then mean
            // something.
            QTRY_VERIFY(qobject_cast<TDockableForm *>(front)->ContentCreated());
            QCoreApplication::processEvents();
            // Qt calls the window visible although it lies behind another tab, so being visible
            // cannot be what makes its controls.
            QVERIFY(host->isVisible());
            QVERIFY(!host->findChild<QToolBar *>("TBXToolbarManual"));
            QVERIFY(!host->findChild<TBrowserView *>("BrowserHelpPHP"));
            host->raise();
            QTRY_VERIFY(host->findChild<QToolBar *>("TBXToolbarManual"));
        } else {
            host->setFloating(true);
            host->show();
        }
        auto *browser = host->findChild<TBrowserView *>("BrowserHelpPHP");
        QVERIFY(browser);
        // The page loads in the background, so the address is waited for.
        QTRY_COMPARE(browser->Url().toString(), address);
        closeForm(form);
    }

    void namedLayoutOutlivesTwoRuns();
};

// Two starts of the built program under a private X server, each ended with Alt+F4 (the Exit
// command), must keep a named layout that was there before them.
void TestDockLayouts::namedLayoutOutlivesTwoRuns()
{
    TPrivateXServer x;
    // An empty display name means that no server could be started; the program could not be shown
    // or sent keys then.
    QVERIFY2(!x.Display().isEmpty(), "Xvfb and xdotool are needed");
    const QString &xdotool = x.Xdotool;

    // The layout to keep: the todo window docked at the top.
    {
        auto form = makeForm();
        QDockWidget *todo = dock(form.get(), "frmDockTodo_1");
        form->addDockWidget(Qt::TopDockWidgetArea, todo);
        todo->show();
        QVERIFY(TMainAssembly::Layouts(*form)->SaveNamedLayout("work"));
        todo->close();
        closeForm(form);
    }

    // The program gets the same configuration folder as this process, so it meets the layout
    // stored above.
    const QProcessEnvironment env = x.ProgramEnvironment(m_config.path(), m_runtime.path());
    // A runtime folder is expected to be open to its owner alone.
    QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(m_config.path() + "/Tarvelo 2008/nosplashscreen.dat");

    for (int run = 1; run <= 2; ++run) {
        QProcess program;
        program.setProcessEnvironment(env);
        // Both output streams go into one, so the log holds the messages whichever way they were
        // written.
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(TARVELO_BINARY), {});
        QVERIFY(program.waitForStarted(10000));
        QString log;
        QElapsedTimer timer;
        timer.start();
        // Searches the whole text gathered so far and not the latest piece, since the awaited
        // words can be split between two reads. After 30 seconds it gives up, and the check below
        // prints the log.
        while (!log.contains("start-up documents") && timer.elapsed() < 30000) {
            program.waitForReadyRead(200);
            log += QString::fromUtf8(program.readAll());
        }
        QVERIFY2(log.contains("start-up documents"), qPrintable(log));

        QString window;
        for (int attempt = 0; attempt < 50 && window.isEmpty(); ++attempt) {
            QProcess search;
            search.setProcessEnvironment(env);
            // The name is a pattern tied at both ends, so windows that merely contain this text in
            // their title are not found.
            search.start(xdotool, {"search", "--onlyvisible", "--name", "^Tarvelo 2008$"});
            search.waitForFinished(5000);
            // One window number stands on each line; the first is taken if there are several. An
            // empty text means that the window is not there yet, and the search is tried again
            // after 100 ms, at most 50 times.
            window = QString::fromLatin1(search.readAllStandardOutput()).section('\n', 0, 0);
            if (window.isEmpty())
                QTest::qWait(100);
        }
        QVERIFY(!window.isEmpty());
        QProcess key;
        key.setProcessEnvironment(env);
        // Waits until the window has the focus before sending the keys, as they go to whichever
        // window has it.
        key.start(xdotool, {"windowfocus", "--sync", window, "key", "alt+F4"});
        QVERIFY(key.waitForFinished(10000));
        if (!program.waitForFinished(20000)) {
            // Ended by force before the test fails, so that no program is left running on the
            // private display.
            program.kill();
            QFAIL("the program did not close on Alt+F4");
        }
        // Reads what was written while closing; the message looked for next comes only at the end.
        log += QString::fromUtf8(program.readAll());
        // Together with the exit code this tells an orderly end from a crash that also closed the
        // window.
        QVERIFY2(log.contains("tarvelo.startup: closed"), qPrintable(log));
        QVERIFY2(!log.contains("Ambiguous shortcut"), qPrintable(log));
        QCOMPARE(program.exitCode(), 0);
    }

    // A third start, in this process, on what the two runs have left in the configuration folder.
    auto form = makeForm();
    QVERIFY(TMainAssembly::LayoutBox(*form)->findText("work") >= 0);
    QDockWidget *todo = dock(form.get(), "frmDockTodo_1");
    // Hidden at first, so its appearance after the load comes from the layout "work" and not from
    // the last arrangement.
    QVERIFY(!todo->isVisible());
    TMainAssembly::Layouts(*form)->LoadNamedLayout("work");
    QVERIFY(todo->isVisible());
    QCOMPARE(form->dockWidgetArea(todo), Qt::TopDockWidgetArea);
    closeForm(form);
}

// Written out in place of QTEST_MAIN, because the browser's variables have to be set before the
// application object and any browser exist.
int main(int argc, char **argv)
{
    // The database window's browser: Chromium will not run as root with its sandbox, and the
    // offscreen platform has no GPU.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication app(argc, argv);
    TestDockLayouts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_docklayouts.moc"
