// Command keys: every shipped key reaches the item that shows it, a key wanted by two items goes
// to exactly one of them, keys edited in the customizer move to their items and are kept; menus
// and hidden toolbars take in their items when first shown, their keys working before.
#include "../../MenuClicks.h"
#include "app/docking/dlgCustomize.h"
#include "app/docking/uToolbarCustomizer.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/uMainActions.h"
#include "app/mainform/uMainMenus.h"
#include "app/mainform/uShortcutRouter.h"
#include "shell/settings/uRegistry.h"
#include "shell/ui/editor/uCodeEditor.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <memory>

namespace {

QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
}

std::unique_ptr<TMainForm> makeForm()
{
    auto form = std::make_unique<TMainForm>(QStringList());
    TMainAssembly::CreateProgramForms(*form);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("main window not active");
    return form;
}

// Records which items of the window fire, with every handler taken off (Exit would close the
// window; Open, and Go to Line of an open document, would open a dialog).
class TItemRecorder
{
public:
    explicit TItemRecorder(TMainForm *form)
    {
        const auto actions = form->findChildren<QAction *>();
        for (QAction *action : actions) {
            if (action->objectName().startsWith("KeyRoute_") || action->objectName().isEmpty())
                continue;
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            action->setEnabled(true);
            QObject::connect(action, &QAction::triggered,
                             [this, action] { fired.append(action->objectName()); });
        }
    }
    QStringList fired;
};

QKeySequence key(const char *text)
{
    return QKeySequence::fromString(QLatin1String(text), QKeySequence::PortableText);
}

void press(QWidget *window, const QKeySequence &sequence)
{
    const QKeyCombination combination = sequence[0];
    QTest::keyClick(window, combination.key(), combination.keyboardModifiers());
}

// A shown toolbar has a widget for every item, its own widget for a widget item, laid out in the
// order of the items; on a row of its own in a wide window, the items that show stand left to
// right.
void checkToolbarWidgets(QToolBar *toolbar)
{
    const QList<QAction *> items = toolbar->actions();
    QVERIFY(!items.isEmpty());
    QList<QWidget *> widgets;
    for (QAction *item : items) {
        QWidget *widget = toolbar->widgetForAction(item);
        QVERIFY2(widget, qPrintable(item->objectName()));
        if (auto *widgetItem = qobject_cast<QWidgetAction *>(item);
            widgetItem && widgetItem->defaultWidget())
            QCOMPARE(widget, widgetItem->defaultWidget());
        widgets.append(widget);
    }
    QList<QWidget *> laidOut;
    for (int i = 0; i < toolbar->layout()->count(); ++i)
        laidOut.append(toolbar->layout()->itemAt(i)->widget());
    QCOMPARE(laidOut, widgets);
    int left = -1;
    for (QWidget *widget : std::as_const(widgets)) {
        if (!widget->isVisible())
            continue;
        QVERIFY2(widget->x() > left, qPrintable(widget->objectName()));
        left = widget->x();
    }
}

} // namespace

class TestShortcuts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qInstallMessageHandler(collectWarnings);
    }

    void init()
    {
        QFile::remove(TRegistry::FileName());
        g_warnings.clear();
    }

    void cleanup()
    {
        // Qt fires neither action of an ambiguous key and says so: that must never happen.
        for (const QString &warning : std::as_const(g_warnings))
            QVERIFY2(!warning.contains("Ambiguous shortcut"), qPrintable(warning));
    }

    void shippedKeysReachTheirItems_data()
    {
        QTest::addColumn<QString>("keyText");
        QTest::addColumn<bool>("searchAgain"); // whether a search can be repeated
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("inEditor"); // pressed while a document's editor has the focus
        const struct
        {
            const char *key;
            const char *item;
        } rows[] = {
            {"Ctrl+N", "btn_new_file"},
            {"Ctrl+O", "MenuItemFileOpen"},
            {"Ctrl+S", "MenuItemFileSave"},
            {"Ctrl+Shift+S", "MenuItemFileSaveAs"},
            {"F12", "MenuItemFileSaveAll"},
            {"Ctrl+W", "MenuItemFileClose"},
            {"Ctrl+P", "MenuItemFilePrint"},
            {"Alt+F4", "MenuItemFileExit"},
            {"Ctrl+Z", "MenuItemEditUndo"},
            {"Ctrl+Y", "MenuItemEditRedo"},
            {"Ctrl+X", "MenuItemEditCut"},
            {"Ctrl+C", "MenuItemEditCopy"},
            {"Ctrl+A", "MenuItemEditSelectAll"},
            {"Ctrl+R", "MenuItemEditWordwrap"},
            {"Ctrl+Shift+G", "MenuItemEditGoToLine"},
            {"Alt+G", "btn_declaration_file_all"},
            // The Project menu's title underlines the same letter: the command comes first.
            {"Alt+P", "acDebugProfiling"},
            {"Ctrl+G", "btn_declaration_project_all"},
            {"Alt+Down", "btn_declaration_next"},
            {"Alt+Up", "btn_declaration_previous"},
            {"Shift+F1", "btnPageViewEdit"},
            {"Shift+F2", "btnPageViewPHP"},
            {"Shift+F4", "btnPageViewLocalhost"},
            {"Ctrl+K", "btn_application_manager"},
            {"Ctrl+Alt+Right", "MenuItemEditSelectBrace"},
            {"Ctrl+M", "MenuItemEditJumpBrace"},
            {"Ctrl+Alt+Left",
             "MenuItemEditJumpBrace"}, // beside Ctrl+M, where the desktop leaves it
            {"Ctrl+Shift+T", "btn_textdiff"},
            {"Ctrl+E", "MenuItemOptionsPreferences"},
            {"Ctrl+L", "btn_item_php_linecomment"},
            {"Ctrl+Shift+L", "btn_item_php_lineuncomment"},
            {"Ctrl+Shift+C", "btnPhpdoc_extract_class"},
            {"Ctrl+Shift+D", "btnPhpdoc_extract_function"},
            {"Ctrl+Shift+F1", "btn_cb_current"},
            {"Alt+F9", "MenuItemRunDebug"},
            {"Shift+F9", "MenuItemRunDebugParameters"},
            {"Ctrl+F9", "btn_SyntaxCheck"},
            {"F11", "btnProjectManager"},
            {"Ctrl+B", "btn_item_bold"},
            {"Ctrl+I", "btn_item_italic"},
            {"Ctrl+U", "btn_item_underline"},
            {"Alt+Return", "btn_item_breakline"},
            {"Ctrl+Alt+C", "btn_item_morecolors"},
            {"Ctrl+Alt+O", "btn_select_file"},
            {"Ctrl+F", "acSearchReplace"},
            {"F3", "acSearchNext"},
            // Given by the Help menu itself, deep in a submenu, not from the key table.
            {"F1", "MenuItemHelpSearchPHP"},
        };
        for (const bool inEditor : {false, true}) {
            const QString where = inEditor ? QStringLiteral(" in editor") : QString();
            const auto name = [&where](const QString &key) { return (key + where).toLocal8Bit(); };
            // The editor does its own select all, copy, cut, undo and redo, which is what
            // those commands would have it do.
            static const QStringList editorOwn = {"Ctrl+A", "Ctrl+C", "Ctrl+X", "Ctrl+Z", "Ctrl+Y"};
            for (const auto &row : rows) {
                const bool own = inEditor && editorOwn.contains(QLatin1String(row.key));
                QTest::newRow(name(row.key).constData())
                    << row.key << true << (own ? "" : row.item) << inEditor;
            }
            // Bookmarks: Ctrl+Shift+digit toggles, Ctrl+digit jumps.
            for (int digit = 0; digit <= 9; ++digit) {
                const QString toggle = QStringLiteral("Ctrl+Shift+%1").arg(digit);
                const QString jump = QStringLiteral("Ctrl+%1").arg(digit);
                QTest::newRow(name(toggle).constData())
                    << toggle << true << QStringLiteral("T%1").arg(digit) << inEditor;
                QTest::newRow(name(jump).constData())
                    << jump << true << QStringLiteral("G%1").arg(digit) << inEditor;
            }
            // Two items want Shift+F3: searching backwards while a search can be repeated, else
            // the HTML preview page.
            QTest::newRow(name("Shift+F3 search").constData())
                << "Shift+F3" << true << "acSearchPrev" << inEditor;
            QTest::newRow(name("Shift+F3 preview").constData())
                << "Shift+F3" << false << "btnPageViewHTML" << inEditor;
            // A key the one source gives to two items reaches the first.
            QTest::newRow(name("Ctrl+Shift+O").constData())
                << "Ctrl+Shift+O" << true << "btn_project_files" << inEditor;
        }
    }

    void shippedKeysReachTheirItems()
    {
        QFETCH(QString, keyText);
        QFETCH(bool, searchAgain);
        QFETCH(QString, expected);
        QFETCH(bool, inEditor);
        auto form = makeForm();
        QWidget *target = form.get();
        if (inEditor) {
            TMainChildForm *document =
                form->CreateDocumentFromStream("<?php\necho 1;\n", QStringLiteral("keys.php"));
            QVERIFY(document && document->EditMemo());
            TMainAssembly::MDIArea(*form)->setActiveSubWindow(document);
            document->EditMemo()->setFocus();
            QCoreApplication::processEvents();
            QVERIFY(document->EditMemo()->hasFocus());
            target = document->EditMemo();
        }
        TItemRecorder recorder(form.get());
        form->findChild<QAction *>("acSearchPrev")->setEnabled(searchAgain);
        const QKeySequence sequence = QKeySequence::fromString(keyText);
        QVERIFY(!sequence.isEmpty());
        press(target, sequence);
        if (expected.isEmpty()) {
            QVERIFY(recorder.fired.isEmpty());
            if (keyText == "Ctrl+A")
                QVERIFY(static_cast<TCodeEditor *>(target)->hasSelectedText());
        } else {
            QCOMPARE(recorder.fired, QStringList{expected});
        }
        form->close();
    }

    void everyItemOfTheCopyTableExists()
    {
        auto form = makeForm();
        for (const TShortcutCopyRow &row : TMainActions::CopyTable()) {
            QVERIFY2(form->findChild<QAction *>(QLatin1String(row.target)), row.target);
            QVERIFY2(TMainAssembly::MainActions(*form)->Action(QLatin1String(row.source)),
                     row.source);
        }
        // The menus show the keys, shared ones included.
        QCOMPARE(form->findChild<QAction *>("MenuItemFileSave")->shortcut(), key("Ctrl+S"));
        QVERIFY(form->findChild<QAction *>("btnPageViewHTML")->text().endsWith("\tShift+F3"));
        QVERIFY(form->findChild<QAction *>("acSearchPrev")->text().endsWith("\tShift+F3"));
        QCOMPARE(form->findChild<QAction *>("acSearchPrev")->iconText(), QString("Previous"));
        // A further key stands beside the main one, which the menu shows.
        QCOMPARE(form->findChild<QAction *>("MenuItemEditJumpBrace")->shortcuts(),
                 QList<QKeySequence>({key("Ctrl+M"), key("Ctrl+Alt+Left")}));
        QVERIFY(TMainAssembly::Menus(*form)->CommandKeys().contains(key("Ctrl+Alt+Left")));
        QCOMPARE(TMainAssembly::Menus(*form)->CompletionShortcut(), key("Ctrl+J"));
        QVERIFY(TMainAssembly::Menus(*form)->CommandKeys().contains(key("Shift+F3")));
        QVERIFY(!TMainAssembly::Menus(*form)->CommandKeys().contains(key("Ctrl+J")));
        form->close();
    }

    void editedKeysMoveToTheirItems()
    {
        auto form = makeForm();
        QSignalSpy completion(form.get(), &TMainForm::completionShortcutChanged);
        {
            TdlgCustomize dialog(TMainAssembly::MainActions(*form),
                                 TMainAssembly::UserToolbars(*form), form.get());
            const int rowNew = int(TMainAssembly::MainActions(*form)->Actions().indexOf(
                TMainAssembly::MainActions(*form)->Action("aNew")));
            const int rowPrint = int(TMainAssembly::MainActions(*form)->Actions().indexOf(
                TMainAssembly::MainActions(*form)->Action("aPrint")));
            const int rowCompletion = int(TMainAssembly::MainActions(*form)->Actions().indexOf(
                TMainAssembly::MainActions(*form)->Action("aAutoCompletion")));
            QCOMPARE(TMainAssembly::MainActions(*form)->Action("aAutoCompletion")->text(),
                     QString("Auto Completions"));
            dialog.KeyEdit(rowNew)->setKeySequence(key("Ctrl+Alt+N"));
            dialog.KeyEdit(rowPrint)->clear();
            dialog.KeyEdit(rowCompletion)->setKeySequence(key("Ctrl+Space"));
            // The dialog shows the toolbars too; the File toolbar is switched off there.
            QListWidget *toolbars = dialog.ToolbarList();
            QCOMPARE(toolbars->count(), TMainAssembly::UserToolbars(*form).size());
            QCOMPARE(toolbars->item(0)->text(), QString("File"));
            QCOMPARE(toolbars->item(0)->checkState(), Qt::Checked);
            toolbars->item(0)->setCheckState(Qt::Unchecked);
            dialog.accept();
        }
        emit TMainAssembly::Customizer(*form)->closed();

        QAction *newFile = form->findChild<QAction *>("btn_new_file");
        QCOMPARE(newFile->shortcut(), key("Ctrl+Alt+N"));
        QVERIFY(form->findChild<QAction *>("MenuItemFilePrint")->shortcut().isEmpty());
        QCOMPARE(completion.last().first().value<QKeySequence>(), key("Ctrl+Space"));
        QVERIFY(!TMainAssembly::UserToolbars(*form).first()->isVisible());

        TItemRecorder recorder(form.get());
        press(form.get(), key("Ctrl+N"));
        press(form.get(), key("Ctrl+P"));
        QVERIFY(recorder.fired.isEmpty());
        press(form.get(), key("Ctrl+Alt+N"));
        QCOMPARE(recorder.fired, QStringList{"btn_new_file"});

        // Kept with the toolbars and back at the next start.
        form->close();
        form = makeForm();
        QCOMPARE(form->findChild<QAction *>("btn_new_file")->shortcut(), key("Ctrl+Alt+N"));
        QVERIFY(form->findChild<QAction *>("MenuItemFilePrint")->shortcut().isEmpty());
        QCOMPARE(TMainAssembly::Menus(*form)->CompletionShortcut(), key("Ctrl+Space"));
        QVERIFY(!TMainAssembly::UserToolbars(*form).first()->isVisible());
        form->close();
    }

    // Alt+P is the Profiler's key and the Project menu's letter: while the command cannot run,
    // the key opens the menu.
    void menuLetterWhenItsCommandIsOff()
    {
        auto form = makeForm();
        QAction *profiler = form->findChild<QAction *>("acDebugProfiling");
        QVERIFY(profiler);
        profiler->setEnabled(false);
        press(form.get(), key("Alt+P"));
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->menuAction()->text(), QString("&Project"));
        menu->close();
        form->close();
    }

    void oneKeyForTwoCommands()
    {
        // The user gives one key to two different commands: one of them gets it, Qt is never
        // left with an ambiguous key.
        auto form = makeForm();
        TMainAssembly::MainActions(*form)->Action("aBold")->setShortcut(key("Ctrl+Alt+B"));
        TMainAssembly::MainActions(*form)->Action("aItalic")->setShortcut(key("Ctrl+Alt+B"));
        TMainAssembly::Menus(*form)->aSetShortcutExecute();
        TItemRecorder recorder(form.get());
        press(form.get(), key("Ctrl+Alt+B"));
        QCOMPARE(recorder.fired, QStringList{"btn_item_bold"});
        form->findChild<QAction *>("btn_item_bold")->setEnabled(false);
        press(form.get(), key("Ctrl+Alt+B"));
        QCOMPARE(recorder.fired, (QStringList{"btn_item_bold", "btn_item_italic"}));

        // Resolved again: each has its own key once more, no route is left behind.
        TMainAssembly::MainActions(*form)->Action("aItalic")->setShortcut(key("Ctrl+Alt+I"));
        TMainAssembly::Menus(*form)->aSetShortcutExecute();
        QVERIFY(!TMainAssembly::ShortcutRouter(*form)->RouteFor(key("Ctrl+Alt+B")));
        QCOMPARE(form->findChild<QAction *>("btn_item_italic")->text(), QString("Italic"));
        form->close();
    }

    // A key given to a command after documents were opened is left to the command by the
    // documents opened afterwards too: their window's own menu (Close on Ctrl+F4) gives it up.
    void changedKeysLeftByLaterDocuments()
    {
        auto form = makeForm();
        QVERIFY(form->CreateDocumentFromStream("<?php\n", QStringLiteral("before.php")));
        TMainAssembly::MainActions(*form)->Action("aBold")->setShortcut(key("Ctrl+F4"));
        TMainAssembly::Menus(*form)->aSetShortcutExecute();
        TMainChildForm *document =
            form->CreateDocumentFromStream("<?php\necho 1;\n", QStringLiteral("after.php"));
        QVERIFY(document);
        document->EditMemo()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(document->EditMemo()));
        TItemRecorder recorder(form.get());
        press(QApplication::focusWidget(), key("Ctrl+F4"));
        QCOMPARE(recorder.fired, QStringList{"btn_item_bold"});
        QVERIFY(document->isMaximized());
        form->close();
    }

    void convertItemsHaveTheirOwnKeys()
    {
        // The escape command's key must not also convert lines to PHP output.
        auto form = makeForm();
        TMainAssembly::MainActions(*form)
            ->Action("aEscapeSingleQuotesExtended")
            ->setShortcut(key("Ctrl+Alt+Q"));
        TMainAssembly::Menus(*form)->aSetShortcutExecute();
        QCOMPARE(form->findChild<QAction *>("btnEscapeSingleQuotesExtended")->shortcut(),
                 key("Ctrl+Alt+Q"));
        QVERIFY(form->findChild<QAction *>("btnConvertToPHP9")->shortcut().isEmpty());
        form->close();
    }

    void menuItemsWorkBeforeAndAfterTheirMenuFirstShows()
    {
        // Break Line sits in a submenu of HTML; no menu has been opened yet. The window is wide
        // enough for the menu bar to show every menu.
        auto form = makeForm();
        form->resize(1600, form->height());
        TItemRecorder recorder(form.get());
        QAction *item = form->findChild<QAction *>("btn_item_breakline");
        QVERIFY(item);
        const QList<QMenu *> path = menuPath(form.get(), item);
        QCOMPARE(path.size(), 2);
        QVERIFY(form->menuBar()->actions().contains(path.first()->menuAction()));
        for (QMenu *menu : path)
            QVERIFY2(!menu->isVisible(), qPrintable(menu->objectName()));

        // Its key reaches it all the same, wherever the keys are.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        press(focus, key("Alt+Return"));
        QCOMPARE(recorder.fired, QStringList{"btn_item_breakline"});

        // Opened with the mouse, level by level: each menu shows its items, and the item runs.
        QTest::mouseClick(form->menuBar(), Qt::LeftButton, {},
                          form->menuBar()->actionGeometry(path.first()->menuAction()).center());
        for (qsizetype level = 0; level < path.size(); ++level) {
            QMenu *menu = path.at(level);
            QTRY_VERIFY(menu->isVisible());
            QAction *next = level + 1 < path.size() ? path.at(level + 1)->menuAction() : item;
            QVERIFY(menu->actions().contains(next));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(next).center());
        }
        QTRY_VERIFY(!path.first()->isVisible());
        QCOMPARE(recorder.fired, (QStringList{"btn_item_breakline", "btn_item_breakline"}));
        form->close();
    }

    // File and File > New opened from the keyboard, their first time: the File menu holds the
    // items the other parts of the program put in it in their places, and the submenu opens
    // beside it with every item in it, although the window sits so far right that the submenu
    // has to go to the File menu's left.
    void submenuOpenedWithKeysHoldsItsItems()
    {
        auto form = makeForm();
        const QRect screen = form->screen()->availableGeometry();
        form->move(screen.right() - 420, form->y());
        QAction *fileTitle = form->findChild<QAction *>("MenuItemFile");
        QVERIFY(fileTitle && fileTitle->menu());
        QMenu *file = fileTitle->menu();
        QMenu *newMenu = form->findChild<QMenu *>("MenuItemFileNew");
        QVERIFY(newMenu);
        QVERIFY(!file->isVisible());

        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        press(focus, key("Alt+F"));
        QTRY_VERIFY(file->isVisible());
        const auto names = [](const QMenu *menu) {
            QStringList names;
            for (const QAction *item : menu->actions())
                names << (item->isSeparator()            ? QStringLiteral("-")
                          : item->objectName().isEmpty() ? item->text()
                                                         : item->objectName());
            return names;
        };
        QCOMPARE(names(file), QStringList({"MenuItemFileNew",
                                           "MenuItemFileOpen",
                                           "MenuItemFileReopen",
                                           "btn_file_ftp_menu",
                                           "btn_select_file",
                                           "btn_project_files",
                                           "-",
                                           "MenuItemFileSave",
                                           "MenuItemFileSaveAs",
                                           "MenuItemFileSaveAll",
                                           "btn_duplicate",
                                           "MenuItemFileRename",
                                           "MenuItemFileRevert",
                                           "-",
                                           "MenuItemFileClose",
                                           "MenuItemFileCloseAll",
                                           "-",
                                           "File Format",
                                           "File Encoding",
                                           "-",
                                           "MenuItemFileExport",
                                           "MenuItemFilePrint",
                                           "MenuItemFilePrinterSetup",
                                           "-",
                                           "MenuItemFileExit"}));
        QCOMPARE(file->activeAction(), newMenu->menuAction());
        QTest::keyClick(file, Qt::Key_Right);
        QTRY_VERIFY(newMenu->isVisible());

        const QStringList expected = {"btn_new_file",          "-",
                                      "MenuItemFileNewPHP",    "MenuItemFileNewHTML",
                                      "MenuItemFileNewMulti",  "MenuItemFileNewCSS",
                                      "MenuItemFileNewXML",    "MenuItemFileNewJS",
                                      "MenuItemFileNewVB",     "MenuItemFileNewSQL",
                                      "MenuItemFileNewPerl",   "MenuItemFileNewJava",
                                      "MenuItemFileNewCSharp", "MenuItemFileNewPython",
                                      "MenuItemFileNewRuby",   "MenuItemFileNewEmpty"};
        QCOMPARE(names(newMenu), expected);
        // Its whole size, beside its holder: not pushed back over it by the screen's edge.
        QCOMPARE(newMenu->size(), newMenu->sizeHint());
        QVERIFY2(newMenu->geometry().right() <= file->geometry().left() + 4,
                 qPrintable(QStringLiteral("%1 over %2")
                                .arg(newMenu->geometry().left())
                                .arg(file->geometry().left())));
        // Down and Enter run its second item.
        TItemRecorder recorder(form.get());
        QTest::keyClick(newMenu, Qt::Key_Down);
        QTest::keyClick(newMenu, Qt::Key_Return);
        QTRY_VERIFY(!file->isVisible());
        QCOMPARE(recorder.fired, QStringList{"MenuItemFileNewPHP"});
        form->close();
    }

    void hiddenToolbarShownFromTheMenu()
    {
        // The PHP toolbar starts hidden. It is put on a row of its own, wide enough to show
        // every item.
        auto form = makeForm();
        form->resize(1600, form->height());
        auto *toolbar = form->findChild<QToolBar *>("ToolbarPHP");
        QVERIFY(toolbar);
        QVERIFY(!toolbar->isVisible());
        QAction *comment = form->findChild<QAction *>("btn_item_php_linecomment");
        QVERIFY(toolbar->actions().contains(comment));

        // View > Toolbars > PHP, chosen with the mouse.
        QAction *show = form->findChild<QAction *>("MenuItemOptionsToolbarPHP");
        const QList<QMenu *> path = menuPath(form.get(), show);
        QCOMPARE(path.size(), 2);
        QTest::mouseClick(form->menuBar(), Qt::LeftButton, {},
                          form->menuBar()->actionGeometry(path.first()->menuAction()).center());
        QTRY_VERIFY(path.first()->isVisible());
        QTest::mouseClick(path.first(), Qt::LeftButton, {},
                          path.first()->actionGeometry(path.last()->menuAction()).center());
        QTRY_VERIFY(path.last()->isVisible());
        QVERIFY(!show->isChecked());
        QTest::mouseClick(path.last(), Qt::LeftButton, {},
                          path.last()->actionGeometry(show).center());
        QTRY_VERIFY(toolbar->isVisible());
        form->insertToolBarBreak(toolbar);

        // Every item has its widget, in the order of the items.
        int left = -1;
        for (QAction *item : toolbar->actions()) {
            QWidget *widget = toolbar->widgetForAction(item);
            QVERIFY2(widget, qPrintable(item->objectName()));
            if (!widget->isVisible())
                continue;
            QVERIFY2(widget->x() > left, qPrintable(item->objectName()));
            left = widget->x();
        }
        // A button runs its item.
        TItemRecorder recorder(form.get());
        auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(comment));
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(recorder.fired, QStringList{"btn_item_php_linecomment"});

        // A drop-down button's menu opens with its items and runs the one chosen.
        QMenu *statements = form->findChild<QMenu *>("ItemPHPStatementsMenu");
        QVERIFY(statements);
        auto *dropDown = qobject_cast<QToolButton *>(
            toolbar->widgetForAction(form->findChild<QAction *>("ItemPHPStatements")));
        QVERIFY(dropDown);
        QTRY_VERIFY(dropDown->isVisible());
        QAction *first = statements->actions().value(0);
        QVERIFY(first);
        bool hadItemsWhenShown = false;
        // The button holds the menu open until an item is chosen: the item is clicked once the
        // menu is up, and the menu closed should the click not close it.
        const QMetaObject::Connection choose = connect(statements, &QMenu::aboutToShow, [&] {
            hadItemsWhenShown = statements->actions().contains(first);
            QTimer::singleShot(0, statements, [&] {
                QTest::mouseClick(statements, Qt::LeftButton, {},
                                  statements->actionGeometry(first).center());
                if (statements->isVisible())
                    statements->close();
            });
        });
        QTest::mouseClick(dropDown, Qt::LeftButton);
        disconnect(choose);
        QTRY_VERIFY(!statements->isVisible());
        QVERIFY(hadItemsWhenShown);
        QCOMPARE(recorder.fired, (QStringList{"btn_item_php_linecomment", first->objectName()}));
        form->close();
    }

    // The hidden toolbars have no buttons until first shown, from the toolbar menus; then every
    // item has its button or widget, in order, and a button runs its item.
    void hiddenToolbarsMakeTheirButtonsWhenShown_data()
    {
        QTest::addColumn<QString>("toolbar");
        QTest::addColumn<QString>("showItem"); // in View > Toolbars, or the toolbars' context menu
        QTest::addColumn<QString>("button");
        QTest::newRow("boxes put before its buttons, a colour button after")
            << "ToolbarFormat"
            << "MenuItemOptionsToolbarFormat"
            << "ItemBold";
        QTest::newRow("boxes after its buttons") << "ToolbarDeclarations"
                                                 << "MenuItemOptionsToolbarNavigation"
                                                 << "btn_declaration_next";
        QTest::newRow("buttons and separators put before the first, from the context menu")
            << "tbXdebug"
            << "btn_item_toolbar_debug"
            << "acDebugStepOver";
        QTest::newRow("buttons of its own") << "ToolbarForms"
                                            << "MenuItemOptionsToolbarForms"
                                            << "ItemHidden";
    }

    void hiddenToolbarsMakeTheirButtonsWhenShown()
    {
        QFETCH(QString, toolbar);
        QFETCH(QString, showItem);
        QFETCH(QString, button);
        auto form = makeForm();
        form->resize(1600, form->height());
        auto *bar = form->findChild<QToolBar *>(toolbar);
        QVERIFY(bar);
        QVERIFY(!bar->isVisible());
        QAction *item = form->findChild<QAction *>(button);
        QVERIFY(bar->actions().contains(item));
        for (QAction *each : bar->actions())
            QVERIFY2(!bar->widgetForAction(each), qPrintable(each->objectName()));

        QAction *show = form->findChild<QAction *>(showItem);
        QVERIFY(show);
        auto *popup = form->findChild<QMenu *>("PopupToolbars");
        // Read as the program reads a menu that may not have opened yet.
        if (!TDeferredMenuItems::Items(popup).contains(show)) {
            chooseMenuItem(form.get(), show);
        } else {
            // The context menu of a toolbar that shows, at a right click.
            auto *file = form->findChild<QToolBar *>("ToolbarStandard");
            QVERIFY(file->isVisible());
            QTest::mouseClick(form->windowHandle(), Qt::RightButton, {},
                              file->mapTo(form.get(), QPoint(2, file->height() / 2)));
            QTRY_VERIFY(popup->isVisible());
            QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(show).center());
        }
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(bar->isVisible());
        form->insertToolBarBreak(bar);
        QTRY_VERIFY(bar->widgetForAction(item) && bar->widgetForAction(item)->isVisible());
        checkToolbarWidgets(bar);
        if (QTest::currentTestFailed())
            return;

        TItemRecorder recorder(form.get());
        QTest::mouseClick(bar->widgetForAction(item), Qt::LeftButton);
        QCOMPARE(recorder.fired, QStringList{button});
        form->close();
    }

    // The customizer offers a toolbar never shown; ticked there, it shows with all its buttons,
    // and so it does at the next start, where the stored places show it before the window.
    void customizerShowsANeverShownToolbar()
    {
        auto form = makeForm();
        form->resize(1600, form->height());
        auto *forms = form->findChild<QToolBar *>("ToolbarForms");
        QVERIFY(forms && !forms->isVisible());
        {
            TdlgCustomize dialog(TMainAssembly::MainActions(*form),
                                 TMainAssembly::UserToolbars(*form), form.get());
            const int row = int(TMainAssembly::UserToolbars(*form).indexOf(forms));
            QListWidgetItem *entry = dialog.ToolbarList()->item(row);
            QCOMPARE(entry->text(), QString("Forms"));
            QCOMPARE(entry->checkState(), Qt::Unchecked);
            entry->setCheckState(Qt::Checked);
            dialog.accept();
        }
        emit TMainAssembly::Customizer(*form)->closed();
        QTRY_VERIFY(forms->isVisible());
        form->insertToolBarBreak(forms);
        checkToolbarWidgets(forms);
        form->close();

        form = makeForm();
        forms = form->findChild<QToolBar *>("ToolbarForms");
        QVERIFY(forms->isVisible());
        QTRY_VERIFY(forms->widgetForAction(forms->actions().value(0)));
        checkToolbarWidgets(forms);
        if (QTest::currentTestFailed())
            return;
        TItemRecorder recorder(form.get());
        QWidget *button = forms->widgetForAction(form->findChild<QAction *>("ItemForm"));
        QTRY_VERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(recorder.fired, QStringList{"ItemForm"});
        form->close();
    }

    void unreadableStoredKeysAreDropped()
    {
        {
            auto store = TRegistry::Open();
            TRegistry::WriteList(*store, "Toolbars/Items",
                                 {"Shortcut.aNew=Ctrl+Nonsense+Q", "Shortcut.aOpen=",
                                  "Shortcut.aUnknown=Ctrl+Q", "garbage", "Toolbar.ToolbarPHP=x"});
        }
        auto form = makeForm();
        QCOMPARE(form->findChild<QAction *>("btn_new_file")->shortcut(), key("Ctrl+N"));
        QVERIFY(form->findChild<QAction *>("MenuItemFileOpen")->shortcut().isEmpty());
        form->close();
    }
};

QTEST_MAIN(TestShortcuts)
#include "test_shortcuts.moc"
