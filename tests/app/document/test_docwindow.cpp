// Document windows on a real main window, offscreen: opening, the state display, the close
// question and the code manager's queue.
#include "../../MenuClicks.h"
#include "../../ModalReply.h"
#include "../../shell/TestFiles.h"
#include "app/document/MainCld.h"
#include "app/document/uDocumentContextMenu.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/WebCodeManager.h"
#include "shell/document/uDocumentText.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uMainStatusBar.h"
#include "shell/ui/host/uWorkbench.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include <functional>
#include <sys/stat.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString tabText(TMainChildForm *window)
{
    QTabBar *bar = window->TabItem();
    const int index = bar ? int(window->mdiArea()->subWindowList().indexOf(window)) : -1;
    return index >= 0 ? bar->tabText(index) : QString();
}

QAction *item(TMainForm *form, const char *name)
{
    return form->findChild<QAction *>(QLatin1String(name));
}

// Counts the show and hide events the document editors get.
class TDocWindowEditorShows : public QObject
{
public:
    int Shown = 0;
    int Hidden = 0;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (qobject_cast<TCodeEditor *>(object)) {
            Shown += event->type() == QEvent::Show;
            Hidden += event->type() == QEvent::Hide;
        }
        return false;
    }
};

// Clicks the widget at a point that opens a menu in a loop of its own, and hands the open menu
// to `answer`, which closes it. False when no menu opened (or it stayed open: it is closed).
bool clickIntoMenu(QWidget *widget, const QPoint &at, const std::function<void(QMenu *)> &answer)
{
    bool opened = false;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            if (waited.elapsed() > 10000)
                poll.stop();
            return;
        }
        poll.stop();
        opened = true;
        answer(menu);
        if (menu->isVisible())
            menu->close();
    });
    poll.start(10);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    return QTest::qWaitFor([&] { return !poll.isActive(); }, 15000) && opened &&
           !QApplication::activePopupWidget();
}

} // namespace

class TestDocWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;

    QString file(const QString &name, const QByteArray &bytes = "hello\n")
    {
        const QString path = m_files.path() + QLatin1Char('/') + name;
        writeAll(path, bytes);
        return path;
    }

    // Closes every document window, saying No to any question.
    void closeAll()
    {
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            window->EditMemo()->SetModified(false);
            window->close();
        }
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm(QStringList());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }

    void cleanupTestCase() { delete m_form; }

    void cleanup() { closeAll(); }

    // Opening a file: its text, encoding, line ending, highlighter item and the code manager's
    // queue; a second open only activates it.
    void openAndActivate()
    {
        const QString a = file("a.php", QByteArray("\xFF\xFE"
                                                   "<\0?\0\r\0\n\0",
                                                   10));
        const QString b = file("index.tpl", "x\n");
        QVERIFY(m_form->OpenDocument(a));
        QVERIFY(m_form->OpenDocument(b));
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 2);

        TMainChildForm *first = TMainAssembly::Documents(*m_form).first();
        QCOMPARE(first->File().FFileName, a);
        QCOMPARE(first->EditMemo()->text(), QString("<?\r\n"));
        QCOMPARE(first->File().FEncoding, int(seUTF16LE));
        QVERIFY(first->File().FWithBom);
        QCOMPARE(first->EditMemo()->LineEnding(), int(sleWindows));
        QCOMPARE(first->CheckedHighlighterItem(), QString("SyntaxItemMulti2"));
        QCOMPARE(TMainAssembly::Documents(*m_form).last()->CheckedHighlighterItem(),
                 QString("SyntaxItemSmarty"));
        QVERIFY(!first->EditMemo()->Modified());
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.SessionFiles().Mru.first(), b);

        QCOMPARE(TMainAssembly::Host(*m_form).Code->CodeManager()->QueuedFiles(),
                 QStringList({b, a}));
        QCOMPARE(TMainAssembly::Host(*m_form).Code->CodeManager()->EditorOf(a), first->EditMemo());

        // Again: the first window comes to the front, no new window.
        QVERIFY(m_form->OpenDocument(a));
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 2);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), first);
        QCOMPARE(TMainAssembly::Host(*m_form).Code->CodeManager()->CurrentFile(), a);
        QCOMPARE(m_form->findChild<QLabel *>("EncodingFormat")->text(),
                 QString(" Windows | UTF-16 LE"));

        // Relative spellings name the same file.
        QVERIFY(m_form->OpenDocument(m_files.path() + "/./a.php"));
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 2);

        // Closing takes the file out of the queue (no project is active).
        first->close();
        QTRY_COMPARE(TMainAssembly::Documents(*m_form).size(), 1);
        QCOMPARE(TMainAssembly::Host(*m_form).Code->CodeManager()->QueuedFiles(), QStringList({b}));
    }

    // What cannot be opened: a missing path silently; a folder, a pipe or a huge file with a
    // message; nothing blocks and no window appears.
    void openRefusals()
    {
        QVERIFY(!m_form->OpenDocument(m_files.path() + "/missing.php"));

        const QString fifo = m_files.path() + "/pipe.php";
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        for (const QString &path : {m_files.path(), fifo}) {
            TModalReply answer(press(QMessageBox::Ok));
            QVERIFY(!m_form->OpenDocument(path));
            QVERIFY(answer.Seen);
            QVERIFY2(answer.Text.contains("cannot be opened!"), qPrintable(answer.Text));
        }
        QVERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

    // Many files in one call all open.
    void openMany()
    {
        QStringList paths;
        for (int i = 0; i < 200; ++i)
            paths.append(file(QStringLiteral("many%1.txt").arg(i), "line\n"));
        for (const QString &path : paths)
            QVERIFY(m_form->OpenDocument(path));
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 200);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->File().FFileName, paths.last());
    }

    // The documents covered by the active maximized one skip painting; whichever document can be
    // seen paints: the one brought to the front, and all of them once none is maximized.
    void coveredDocumentsPaint()
    {
        QStringList paths;
        for (int i = 0; i < 3; ++i)
            paths.append(file(QStringLiteral("cover%1.php").arg(i)));
        for (const QString &path : paths)
            QVERIFY(m_form->OpenDocument(path));
        const QList<TMainChildForm *> windows = TMainAssembly::Documents(*m_form);
        QVERIFY(windows.last()->isMaximized());
        QVERIFY(windows.last()->EditMemo()->updatesEnabled());

        m_form->ActivateDocument(windows.first());
        QTRY_VERIFY(windows.first()->isMaximized());
        QVERIFY(windows.first()->EditMemo()->updatesEnabled());
        QVERIFY(windows.first()->EditMemo()->viewport()->updatesEnabled());

        item(m_form, "MenuItemWindowTileVertical")->trigger();
        for (TMainChildForm *window : windows) {
            QTRY_VERIFY(window->EditMemo()->updatesEnabled());
            QVERIFY(window->EditMemo()->viewport()->updatesEnabled());
        }

        // Restoring the active document shows the others behind it.
        for (TMainChildForm *window : windows)
            window->showMaximized();
        m_form->ActivateDocument(windows[1]);
        windows[1]->showNormal();
        for (TMainChildForm *window : windows)
            QTRY_VERIFY(window->EditMemo()->updatesEnabled());
    }

    // Maximized documents stay so from tab to tab: the one a tab click brings to the front is
    // maximized and takes the keys. Once the active one is restored the others are as well;
    // tiled, a click leaves each document as it is; a new document joins in the active one's
    // state.
    void maximizedTabs()
    {
        QStringList paths;
        for (int i = 0; i < 3; ++i)
            paths.append(file(QStringLiteral("tab%1.php").arg(i)));
        for (const QString &path : paths)
            QVERIFY(m_form->OpenDocument(path));
        const QList<TMainChildForm *> windows = TMainAssembly::Documents(*m_form);
        QTabBar *bar = windows.first()->TabItem();
        QVERIFY(bar);
        const auto clickTab = [bar](int index) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        };
        QTRY_VERIFY(bar->isVisible());
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        for (int index : {0, 1, 2, 0}) {
            clickTab(index);
            QCOMPARE(TMainAssembly::ActiveDocument(*m_form), windows[index]);
            QVERIFY(windows[index]->isMaximized());
            QTRY_COMPARE(QApplication::focusWidget(), windows[index]->EditMemo());
        }
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QCOMPARE(windows[0]->EditMemo()->text(), QStringLiteral("xhello\n"));

        windows[0]->showNormal();
        for (TMainChildForm *window : windows)
            QTRY_VERIFY(!window->isMaximized());
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), windows[0]);
        windows[0]->showMaximized();
        clickTab(2);
        QVERIFY(windows[2]->isMaximized());

        // Window > Tile Vertical, chosen with the mouse from the menu bar.
        QAction *tile = item(m_form, "MenuItemWindowTileVertical");
        QMenuBar *menuBar = m_form->menuBar();
        QMenu *windowMenu = TDeferredMenuItems::Holder(tile);
        QVERIFY(windowMenu && menuBar->actions().contains(windowMenu->menuAction()));
        QTest::mouseClick(menuBar, Qt::LeftButton, {},
                          menuBar->actionGeometry(windowMenu->menuAction()).center());
        QTRY_VERIFY(windowMenu->isVisible());
        QTest::mouseClick(windowMenu, Qt::LeftButton, {},
                          windowMenu->actionGeometry(tile).center());
        QTRY_VERIFY(!windowMenu->isVisible());
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), windows[2]);
        // The keys still go to the document in front once the windows are arranged.
        QTRY_COMPARE(QApplication::focusWidget(), windows[2]->EditMemo());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("y"));
        QCOMPARE(windows[2]->EditMemo()->text(), QStringLiteral("yhello\n"));
        clickTab(1);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), windows[1]);
        for (TMainChildForm *window : windows)
            QVERIFY(!window->isMaximized());
        QVERIFY(m_form->OpenDocument(file("tab3.php")));
        QVERIFY(!TMainAssembly::ActiveDocument(*m_form)->isMaximized());
        TMainAssembly::ActiveDocument(*m_form)->showMaximized();
        QVERIFY(m_form->OpenDocument(file("tab4.php")));
        QVERIFY(TMainAssembly::ActiveDocument(*m_form)->isMaximized());
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->File().FFileName, file("tab4.php"));
    }

    // Documents opened in one list: a background one brought to the front by its tab shows its
    // whole toolbar, which works: its view buttons follow its language, its highlighter menu
    // shows and changes its highlighter, and the toolbar stays where it was docked. Tiled, every
    // document shows its toolbar.
    void backgroundDocumentToolbar()
    {
        QStringList paths;
        for (int i = 0; i < 5; ++i)
            paths.append(file(QStringLiteral("list%1.php").arg(i), "<?php\necho 1;\n"));
        paths.insert(1, file(QStringLiteral("list.css"), "a { color: red; }\n"));
        m_form->WMDropFiles(paths);
        QTRY_VERIFY(!TMainAssembly::OpeningFiles(*m_form));
        const QList<TMainChildForm *> windows = TMainAssembly::Documents(*m_form);
        QCOMPARE(windows.size(), paths.size());
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), windows.last());
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QTabBar *tabs = windows.first()->TabItem();
        QVERIFY(tabs);
        QTRY_VERIFY(tabs->isVisible());
        const auto clickTab = [&](TMainChildForm *window) {
            const int index = int(windows.indexOf(window));
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
            QTRY_COMPARE(TMainAssembly::ActiveDocument(*m_form), window);
        };
        const auto button = [](TMainChildForm *window, const char *name) {
            return window->findChild<QToolButton *>(QLatin1String(name));
        };
        // The names of the toolbar's buttons a user sees, in their order.
        const auto shownButtons = [](TMainChildForm *window) {
            QStringList names;
            auto *bar = window->findChild<QToolBar *>(QStringLiteral("EditorToolbar"));
            if (!bar || !bar->isVisible())
                return names;
            for (QAction *item : bar->actions()) {
                QWidget *widget = bar->widgetForAction(item);
                if (!item->isSeparator() && widget && widget->isVisible())
                    names << (item->objectName().isEmpty() ? widget->objectName()
                                                           : item->objectName());
            }
            return names;
        };
        const QStringList allButtons{
            "btn_edit",   "btn_debug",  "btn_preview", "btn_internalpreview", "btn_localhost",
            "btn_syntax", "TBXButton2", "TBXButton1",  "Edit_Close"};

        // The style sheet's document, opened in the background: no run, no local server page.
        TMainChildForm *css = windows.at(1);
        clickTab(css);
        QTRY_COMPARE(shownButtons(css), allButtons);
        QVERIFY(!button(css, "btn_preview")->isEnabled());
        QVERIFY(!button(css, "btn_localhost")->isEnabled());
        QVERIFY(button(css, "btn_edit")->isChecked());
        QVERIFY(button(css, "btn_syntax")->text().contains("CSS"));

        // The first PHP document: its highlighter menu, opened and chosen from with the mouse.
        TMainChildForm *php = windows.first();
        clickTab(php);
        QTRY_COMPARE(shownButtons(php), allButtons);
        QVERIFY(button(php, "btn_preview")->isEnabled());
        QToolButton *syntax = button(php, "btn_syntax");
        const QString chosen = php->CheckedHighlighterItem();
        QVERIFY(!chosen.isEmpty());
        QString checkedOnOpen;
        QVERIFY(clickIntoMenu(syntax, syntax->rect().center(), [&](QMenu *menu) {
            for (QAction *item : menu->actions())
                checkedOnOpen = item->isChecked() ? item->objectName() : checkedOnOpen;
            if (QAction *html = menu->findChild<QAction *>(QStringLiteral("SyntaxItemHTML")))
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(html).center());
        }));
        QCOMPARE(checkedOnOpen, chosen);
        QCOMPARE(php->CheckedHighlighterItem(), QStringLiteral("SyntaxItemHTML"));
        QVERIFY(syntax->text().startsWith("HTML"));

        // The view buttons: the Run button's drop-down lists the browsers; Edit gives the editor
        // the keys.
        QToolButton *run = button(php, "btn_preview");
        QStringList browsers;
        QVERIFY(clickIntoMenu(run, QPoint(run->width() - 3, run->height() / 2), [&](QMenu *menu) {
            for (QAction *item : menu->actions()) {
                if (item->isVisible() && !item->isSeparator())
                    browsers << item->text();
            }
            QTest::keyClick(menu, Qt::Key_Escape);
        }));
        QCOMPARE(browsers, QStringList({"Internet Explorer", "Firefox", "Opera", "Safari",
                                        "Configure External Browsers..."}));
        QVERIFY(button(php, "btn_edit")->isChecked());
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        php->findChild<QToolBar *>(QStringLiteral("EditorToolbar"))->setFocus();
        QTest::mouseClick(button(php, "btn_edit"), Qt::LeftButton);
        QCOMPARE(php->Views()->currentWidget(), php->EditMemo());
        QTRY_COMPARE(QApplication::focusWidget(), php->EditMemo());

        // Docked below the editor from the toolbar's menu, it stays there from tab to tab.
        auto *bar = php->findChild<QToolBar *>(QStringLiteral("EditorToolbar"));
        QTest::mouseClick(bar->window()->windowHandle(), Qt::RightButton, {},
                          bar->mapTo(bar->window(), QPoint(bar->width() - 2, bar->height() / 2)));
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        auto *dock = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QCOMPARE(dock->actions().size(), 2);
        QTest::mouseClick(dock, Qt::LeftButton, {},
                          dock->actionGeometry(dock->actions().at(1)).center());
        QTRY_VERIFY(!dock->isVisible());
        clickTab(windows.at(2));
        clickTab(php);
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(bar->mapTo(php, QPoint()).y() > php->EditMemo()->mapTo(php, QPoint()).y());
        QCOMPARE(shownButtons(php), allButtons);

        // Tiled, each document shows its toolbar with its buttons (as many as its width lets
        // the toolbar show, the others in its extension).
        item(m_form, "MenuItemWindowTileVertical")->trigger();
        for (TMainChildForm *window : windows) {
            auto *tiled = window->findChild<QToolBar *>(QStringLiteral("EditorToolbar"));
            QTRY_VERIFY(tiled->isVisible());
            QStringList names;
            for (QAction *item : tiled->actions()) {
                QWidget *widget = tiled->widgetForAction(item);
                if (!item->isSeparator() && widget)
                    names << (item->objectName().isEmpty() ? widget->objectName()
                                                           : item->objectName());
            }
            QCOMPARE(names, allButtons);
            QVERIFY(!shownButtons(window).isEmpty());
        }
    }

    // Maximized documents tiled from the menu: each comes out beside the others, and only the one
    // in front is the active document all along (restoring the others one by one made each the
    // active one for a moment, setting up the main window's commands for it).
    void tileActivatesNoOtherDocument()
    {
        for (int i = 0; i < 4; ++i)
            QVERIFY(m_form->OpenDocument(file(QStringLiteral("tiled%1.php").arg(i))));
        const QList<TMainChildForm *> windows = TMainAssembly::Documents(*m_form);
        TMainChildForm *front = TMainAssembly::ActiveDocument(*m_form);
        QVERIFY(front->isMaximized());
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QStringList activated;
        QObject listening;
        for (TMainChildForm *window : windows) {
            connect(window, &TDocumentWindow::activated, &listening,
                    [&activated](TDocumentWindow *w) {
                        activated << QFileInfo(w->File().FFileName).fileName();
                    });
        }

        chooseMenuItem(m_form, item(m_form, "MenuItemWindowTileHorizontal"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), front);
        activated.removeAll(QFileInfo(front->File().FFileName).fileName());
        QCOMPARE(activated, QStringList());
        for (int i = 0; i < windows.size(); ++i) {
            QVERIFY(windows[i]->isVisible() && !windows[i]->isMaximized());
            for (int j = i + 1; j < windows.size(); ++j)
                QVERIFY(!windows[i]->geometry().intersects(windows[j]->geometry()));
        }
        QTRY_COMPARE(QApplication::focusWidget(), front->EditMemo());
    }

    // Documents opened in the background of a list, then Window > Cascade from the menu: every
    // document comes out the size of the one that was seen before, with its whole toolbar
    // shown (none cut behind the toolbar's extension button).
    void cascadeBackgroundDocuments()
    {
        QStringList paths;
        for (int i = 0; i < 4; ++i)
            paths.append(file(QStringLiteral("cascade%1.php").arg(i), "<?php\necho 1;\n"));
        m_form->WMDropFiles(paths);
        QTRY_VERIFY(!TMainAssembly::OpeningFiles(*m_form));
        const QList<TMainChildForm *> windows = TMainAssembly::Documents(*m_form);
        QCOMPARE(windows.size(), paths.size());
        TMainChildForm *seen = TMainAssembly::ActiveDocument(*m_form);
        QCOMPARE(seen, windows.last());
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));

        chooseMenuItem(m_form, item(m_form, "MenuItemWindowCascade"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), seen);
        const QSize size = seen->size();
        QVERIFY2(size.width() > 600, qPrintable(QString::number(size.width())));
        for (TMainChildForm *window : windows) {
            QVERIFY(!window->isMaximized());
            QCOMPARE(window->size(), size);
            auto *bar = window->findChild<QToolBar *>(QStringLiteral("EditorToolbar"));
            QTRY_VERIFY(bar->isVisible());
            QVERIFY(bar->actions().size() > 1);
            for (QAction *item : bar->actions()) {
                QWidget *widget = bar->widgetForAction(item);
                QVERIFY2(widget &&
                             (item->isSeparator() || !item->isVisible() || widget->isVisible()),
                         qPrintable(item->objectName()));
            }
        }
    }

    // A document opened in front of maximized ones is shown once, maximized: its editor is not
    // shown, hidden and shown again on the way; its contents fill the window at once and the
    // keys go to its editor.
    void openedMaximizedShownOnce()
    {
        QVERIFY(m_form->OpenDocument(file("once0.php")));
        QVERIFY(TMainAssembly::ActiveDocument(*m_form)->isMaximized());
        TDocWindowEditorShows shows;
        qApp->installEventFilter(&shows);
        QVERIFY(m_form->OpenDocument(file("once1.php")));
        qApp->removeEventFilter(&shows);
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        QCOMPARE(window->File().FFileName, file("once1.php"));
        QVERIFY(window->isMaximized());
        QCOMPARE(shows.Hidden, 0);
        QCOMPARE(shows.Shown, 1);
        QCOMPARE(window->widget()->geometry(), window->contentsRect());
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->EditMemo()));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QCOMPARE(window->EditMemo()->text(), QStringLiteral("xhello\n"));
    }

    // The text goes in before the window is shown: once shown, the editor wraps a long line to
    // its width and shows the text from its first line, the caret at its start.
    void openedTextWrapped()
    {
        QByteArray text = "<?php\n$a = '";
        text += QByteArray(2000, 'w').replace(QByteArray(10, 'w'), "wwwwwwwww ") + "';\n";
        QVERIFY(m_form->OpenDocument(file("wrapped.php", text + QByteArray(200, '\n'))));
        TCodeEditor *editor = TMainAssembly::ActiveDocument(*m_form)->EditMemo();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->wrapMode(), QsciScintilla::WrapWord);
        QTRY_VERIFY(editor->SendScintilla(QsciScintillaBase::SCI_WRAPCOUNT, 1) > 1);
        QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_WRAPCOUNT, 0), 1);
        QCOMPARE(editor->firstVisibleLine(), 0);
        QCOMPARE(editor->CaretLine(), 1);
        QCOMPARE(editor->CaretColumn(), 1);
    }

    // A file that is valid UTF-8 opens as UTF-8 wherever its first multi-byte character stands,
    // and what the user types is written back in UTF-8; a file that is not valid UTF-8 opens as
    // Ansi and keeps every byte.
    void utf8AnywhereInFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QByteArray>("typed"); // the bytes "ü" is written as
        QByteArray late(20000, 'a');
        late += "\ncaf\xC3\xA9\n";
        QTest::newRow("UTF-8 after the first 16 KB")
            << late << " Unix | UTF-8" << QByteArray("\xC3\xBC");
        QByteArray last(100, 'a');
        last += "\n\xC3\xA9";
        QTest::newRow("UTF-8 as the last bytes")
            << last << " Unix | UTF-8" << QByteArray("\xC3\xBC");
        QByteArray broken = "\xC3\xA9\n" + QByteArray(19997, 'a');
        broken += "\xE9t\n";
        QTest::newRow("UTF-8 up to byte 20,000, invalid after")
            << broken << " Unix | Ansi" << QByteArray("\xFC");
    }
    void utf8AnywhereInFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, status);
        QFETCH(QByteArray, typed);
        const QString path = file("enc.txt", bytes);
        QVERIFY(m_form->OpenDocument(path));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        QCOMPARE(m_form->findChild<QLabel *>("EncodingFormat")->text(), status);
        window->EditMemo()->SetCaret(1, 1);
        window->EditMemo()->setFocus();
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_Udiaeresis,
                            QString::fromUtf8("\xC3\xBC"), Qt::NoModifier);
        QVERIFY(window->EditMemo()->Modified());
        QVERIFY(window->actSave());
        QCOMPARE(readFile(path), typed + bytes);
    }

    // Typing shows the modified state in caption, tab and status bar and enables Save; the
    // position label follows the caret.
    void stateDisplay()
    {
        const QString path = file("state.php", "abc\ndef\n");
        QVERIFY(m_form->OpenDocument(path));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        QCOMPARE(window->windowTitle(), path);
        QCOMPARE(tabText(window), QString("state.php"));
        QCOMPARE(m_form->findChild<QLabel *>("ModifiedLabel")->text(), QString());
        QVERIFY(!item(m_form, "MenuItemFileSave")->isEnabled());
        QCOMPARE(m_form->findChild<QLabel *>("InfoLabel")->text(), " " + m_files.path() + "/");
        QCOMPARE(m_form->findChild<QLabel *>("PositionLabel")->text(),
                 QString("      Ln      1 : Col   1"));

        window->EditMemo()->SetCaret(2, 3);
        QTest::keyClick(window->EditMemo(), Qt::Key_X);
        QCOMPARE(window->EditMemo()->text(), QString("abc\ndexf\n"));
        QCOMPARE(window->windowTitle(), path + " *");
        QCOMPARE(tabText(window), QString("state.php *"));
        QCOMPARE(m_form->findChild<QLabel *>("ModifiedLabel")->text(), QString(" Modified   "));
        QVERIFY(item(m_form, "MenuItemFileSave")->isEnabled());
        QTRY_COMPARE(m_form->findChild<QLabel *>("PositionLabel")->text(),
                     QString("      Ln      2 : Col   4"));

        // With the full path off the caption shows the file name only.
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("chkFilesystemShowFile.Checked",
                                                                   false);
        window->UpdateDocumentCaption();
        QCOMPARE(window->windowTitle(), QString("state.php *"));
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("chkFilesystemShowFile.Checked",
                                                                   true);

        // Saving clears every mark and writes the text in the document's format.
        QVERIFY(window->actSave());
        QCOMPARE(readFile(path), QByteArray("abc\ndexf\n"));
        QCOMPARE(window->windowTitle(), path);
        QCOMPARE(tabText(window), QString("state.php"));
        QCOMPARE(m_form->findChild<QLabel *>("ModifiedLabel")->text(), QString());
        QVERIFY(!item(m_form, "MenuItemFileSave")->isEnabled());
    }

    // A document's context menu is made at the first right-click: it has its items, Cut and Copy
    // enabled by the selection made with keys just before. A document whose menu was never shown
    // runs its items' keys all the same (Ctrl+D: Jump to Declaration, not the editor's own
    // duplicate).
    void contextMenuOnFirstUse()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QVERIFY(m_form->OpenDocument(file("menu.php", "<?php\nnote();\n")));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        window->EditMemo()->setFocus();
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_Down);
        QTest::keyClick(focus, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(focus, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(window->EditMemo()->selectedText(), QString("no"));

        QStringList shown;
        QMap<QString, bool> enabled;
        bool popped = false;
        // The menu is read and closed as soon as it is up.
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            watch.stop();
            popped = true;
            for (QAction *a : menu->actions()) {
                if (a->isVisible() && !a->isSeparator())
                    shown << a->objectName();
                enabled[a->objectName()] = a->isEnabled();
            }
            menu->close();
        });
        watch.start(10);
        // Through the window, as a real click comes: it makes the context menu event.
        QWidget *viewport = window->EditMemo()->viewport();
        QTest::mouseClick(viewport->window()->windowHandle(), Qt::RightButton, {},
                          viewport->mapTo(viewport->window(), QPoint(40, 5)));
        QTRY_VERIFY(popped);
        for (const char *name : {"btn_jumptodeclaration", "EditPopupOpenInclude", "EditPopupUndo",
                                 "EditPopupCut", "EditPopupCopy", "EditPopupPaste", "itemWordwrap",
                                 "miToggleBookmarks", "EditPopupMakeSnippet", "EditComment1"})
            QVERIFY2(shown.contains(QLatin1String(name)), name);
        QVERIFY(!shown.contains("btn_configure_gutter"));
        QVERIFY(enabled.value("EditPopupCut"));
        QVERIFY(enabled.value("EditPopupCopy"));

        // The selection gone: Cut and Copy follow at once.
        QTest::keyClick(focus, Qt::Key_Right);
        QVERIFY(!window->ContextMenu()->Item("EditPopupCut")->isEnabled());
        QVERIFY(!window->ContextMenu()->Item("EditPopupCopy")->isEnabled());

        QVERIFY(m_form->OpenDocument(file("keys.php", "<?php\nnote();\n")));
        TMainChildForm *other = TMainAssembly::ActiveDocument(*m_form);
        QVERIFY(other != window);
        QVERIFY(!other->ContextMenu()->MenuMade());
        QStringList asked;
        QObject listener;
        connect(other->ContextMenu(), &TDocumentContextMenu::GotoDeclaration, &listener,
                [&asked](const QString &name) { asked << name; });
        // The window is active again once the menu is gone (keys of items count only there).
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        other->EditMemo()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(other->EditMemo()));
        focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_Down);
        QTest::keyClick(focus, Qt::Key_Right);
        QTest::keyClick(focus, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(asked, QStringList({"note"}));
        QCOMPARE(other->EditMemo()->text(), QString("<?php\nnote();\n"));
        // Once more, now through the menu's own item.
        QTest::keyClick(focus, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(asked, QStringList({"note", "note"}));
    }

    // The context menu's Undo and Redo are on exactly when the document can undo and redo, as
    // the toolbar's are: none at first; after a key, Undo; after Ctrl+Z, Redo only.
    void contextMenuUndoFollowsTheDocument()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QVERIFY(m_form->OpenDocument(file("undo.php", "<?php\n")));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        // The keyboard back in the editor once a menu is gone (the window active again).
        const auto focusEditor = [&] {
            m_form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_form));
            window->EditMemo()->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->EditMemo()));
        };
        focusEditor();
        // The menu popped up with a right-click, read and closed: Undo's and Redo's states.
        const auto popupStates = [&] {
            QPair<bool, bool> states{false, false};
            bool popped = false;
            QTimer watch;
            connect(&watch, &QTimer::timeout, this, [&] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                watch.stop();
                popped = true;
                for (QAction *a : menu->actions()) {
                    if (a->objectName() == "EditPopupUndo")
                        states.first = a->isEnabled();
                    else if (a->objectName() == "EditPopupRedo")
                        states.second = a->isEnabled();
                }
                menu->close();
            });
            watch.start(10);
            QWidget *viewport = window->EditMemo()->viewport();
            QTest::mouseClick(viewport->window()->windowHandle(), Qt::RightButton, {},
                              viewport->mapTo(viewport->window(), QPoint(40, 5)));
            if (!QTest::qWaitFor([&] { return popped; }))
                qWarning("the context menu did not pop up");
            return states;
        };
        // What the document can undo and redo, as the toolbar shows it.
        const auto toolbarStates = [&] {
            return QPair<bool, bool>{window->EditMemo()->isUndoAvailable(),
                                     window->EditMemo()->isRedoAvailable()};
        };
        QCOMPARE(popupStates(), (QPair<bool, bool>{false, false}));
        focusEditor();
        QTest::keyClicks(QApplication::focusWidget(), "x");
        QCOMPARE(window->EditMemo()->text(), QString("x<?php\n"));
        QCOMPARE(toolbarStates(), (QPair<bool, bool>{true, false}));
        QCOMPARE(popupStates(), toolbarStates());
        focusEditor();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->EditMemo()->text(), QString("<?php\n"));
        QCOMPARE(toolbarStates(), (QPair<bool, bool>{false, true}));
        QCOMPARE(popupStates(), toolbarStates());
        window->EditMemo()->SetModified(false);
    }

    // A key repaints what it changed: the caret's position on the status bar, not the bar's
    // other labels; neither the bar nor the main window is laid out again, and the main window
    // (its dock splitters) is painted only under the bar. The syntax check's result without an
    // error changes nothing on the bar.
    void keyRepaintsOnlyWhatChanged()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QVERIFY(m_form->OpenDocument(file("paint.php", "<?php\n")));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        window->EditMemo()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->EditMemo()));
        // The first key marks the document modified: a change the bar shows.
        QTest::keyClicks(QApplication::focusWidget(), "a");
        QTest::qWait(300);

        class TCount : public QObject
        {
        public:
            QStringList Painted;
            int Layouts = 0;
            QRegion MainPainted;
            QWidget *Main = nullptr;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::LayoutRequest)
                    ++Layouts;
                else if (event->type() == QEvent::Paint && watched == Main)
                    MainPainted += static_cast<QPaintEvent *>(event)->region();
                else if (event->type() == QEvent::Paint)
                    Painted << watched->objectName();
                return false;
            }
        } count;
        count.Main = m_form;
        QStatusBar *bar = m_form->statusBar();
        m_form->installEventFilter(&count);
        bar->installEventFilter(&count);
        for (QLabel *label : bar->findChildren<QLabel *>())
            label->installEventFilter(&count);
        for (const char *key : {"b", "c"}) {
            QTest::keyClicks(QApplication::focusWidget(), key);
            TMainAssembly::Host(*m_form).Workbench.StatusBar()->ClearSyntaxError();
            QTest::qWait(100);
        }
        QCOMPARE(window->EditMemo()->text(), QString("abc<?php\n"));
        QCOMPARE(count.Layouts, 0);
        count.Painted.removeAll(QStringLiteral("PositionLabel"));
        count.Painted.removeAll(QStringLiteral("Statusbar"));
        QCOMPARE(count.Painted, QStringList());
        QVERIFY(QRegion(bar->geometry()).united(count.MainPainted) == QRegion(bar->geometry()));
        window->EditMemo()->SetModified(false);
    }

    // Open File at Cursor finds a name next to the document's own file and opens it.
    void openFileAtCursor()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        const QString part = file("part.inc", "<?php\n");
        QVERIFY(m_form->OpenDocument(file("includer.php", "<?php include 'part.inc'; ?>\n")));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        window->EditMemo()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->EditMemo()));
        for (int i = 0; i < 17; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        {
            TModalReply none; // no open dialog
            window->ContextMenu()->Item("EditPopupOpenInclude")->trigger();
            QCOMPARE(none.Seen, 0);
        }
        QVERIFY(TMainAssembly::ActiveDocument(*m_form) != window);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->File().FFileName, part);
        closeAll();
    }

    // The close question: Cancel keeps the window and stops Close All; a save that fails or a
    // Save As that is cancelled keeps the window with its text; No closes.
    void closeQuestion()
    {
        const QString path = file("close.php", "one\n");
        QVERIFY(m_form->OpenDocument(path));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        window->EditMemo()->append("two\n");

        {
            TMainAssembly::SetCloseCancelled(*m_form, false);
            TModalReply answer(press(QMessageBox::Cancel));
            QVERIFY(!window->close());
            QVERIFY(answer.Seen);
            QCOMPARE(answer.Text, path + "\n\nThe file contains changes that have not been "
                                         "saved.\nDo you want to save the changes?");
            QVERIFY(TMainAssembly::CloseCancelled(*m_form));
        }

        // The file's folder is gone: Yes tries to save, fails, and the window stays.
        QTemporaryDir gone;
        const QString lost = gone.path() + "/lost.php";
        window->SetDocumentFileName(lost);
        gone.remove();
        {
            TModalReply answer({press(QMessageBox::Yes), press(QMessageBox::Ok)});
            QVERIFY(!window->close());
            QVERIFY(answer.Seen);
        }
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 1);
        QCOMPARE(window->EditMemo()->text(), QString("one\ntwo\n"));
        QVERIFY(window->EditMemo()->Modified());

        // An untitled document: Yes opens Save As; cancelling it keeps the window.
        window->SetDocumentFileName("Untitled");
        {
            TModalReply answer({press(QMessageBox::Yes), press(QMessageBox::Cancel)});
            QVERIFY(!window->close());
        }
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 1);
        QCOMPARE(window->EditMemo()->text(), QString("one\ntwo\n"));

        // Yes with a good name saves and closes.
        window->SetDocumentFileName(path);
        {
            TModalReply answer(press(QMessageBox::Yes));
            QVERIFY(window->close());
        }
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        QCOMPARE(readFile(path), QByteArray("one\ntwo\n"));

        // No closes without saving.
        QVERIFY(m_form->OpenDocument(path));
        TMainAssembly::ActiveDocument(*m_form)->EditMemo()->append("three");
        {
            TModalReply answer(press(QMessageBox::No));
            QVERIFY(TMainAssembly::ActiveDocument(*m_form)->close());
        }
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        QCOMPARE(readFile(path), QByteArray("one\ntwo\n"));
        QCOMPARE(m_form->findChild<QLabel *>("ModifiedLabel")->text(), QString());
    }

    // Bytes the encoding cannot hold: an unchanged document saves back the same bytes, or the
    // user is asked before anything is lost.
    void lossySave()
    {
        // windows-1252's undefined bytes and a broken UTF-8 tail survive a save.
        const QByteArray odd("caf\xE9 \x81\x8D\r\nna\xC3\xAFve\xC3");
        const QString ansi = file("odd.txt", odd);
        QVERIFY(m_form->OpenDocument(ansi));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        QCOMPARE(window->File().FEncoding, int(seAnsi));
        QVERIFY(window->actSave());
        QCOMPARE(readFile(ansi), odd);

        // An odd last byte of UTF-16 cannot be written back: the user is asked, No writes nothing.
        const QByteArray utf16("\xFF\xFE"
                               "A\0B",
                               5);
        const QString half = file("half.txt", utf16);
        QVERIFY(m_form->OpenDocument(half));
        window = TMainAssembly::ActiveDocument(*m_form);
        {
            TModalReply answer(press(QMessageBox::No));
            QVERIFY(!window->actSave());
            QVERIFY(answer.Seen);
        }
        QCOMPARE(readFile(half), utf16);
        // A copy for a preview or a run, agreed to, leaves the document's own file as it was:
        // its save still asks.
        {
            TModalReply answer(press(QMessageBox::Yes));
            QString error;
            QVERIFY(window->SaveDocumentCopy(file("half-copy.txt", ""), &error));
            QVERIFY(answer.Seen);
        }
        {
            TModalReply answer(press(QMessageBox::No));
            QVERIFY(!window->actSave());
            QVERIFY(answer.Seen);
        }
        QCOMPARE(readFile(half), utf16);

        // Characters an ANSI document cannot hold are announced too (a byte that is not UTF-8
        // makes the file ANSI; ASCII alone would be UTF-8).
        const QString plain = file("plain.txt", "abc\xE9");
        QVERIFY(m_form->OpenDocument(plain));
        window = TMainAssembly::ActiveDocument(*m_form);
        QCOMPARE(window->File().FEncoding, int(seAnsi));
        window->EditMemo()->append(QString::fromUtf8("\xE4\xB8\xAD"));
        {
            TModalReply answer(press(QMessageBox::No));
            QVERIFY(!window->actSave());
            QVERIFY(answer.Text.contains("1 character"));
        }
        QCOMPARE(readFile(plain), QByteArray("abc\xE9"));
    }

    // Reloading a file that has gone keeps the text instead of emptying the document.
    void reloadKeepsText()
    {
        const QString path = file("reload.txt", "first");
        QVERIFY(m_form->OpenDocument(path));
        writeAll(path, "second\r\n");
        QVERIFY(m_form->ReloadActiveDocument(path));
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->EditMemo()->text(), QString("second\r\n"));
        QFile::remove(path);
        TModalReply answer(press(QMessageBox::Ok));
        QVERIFY(!m_form->ReloadActiveDocument(path));
        QVERIFY(answer.Seen);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->EditMemo()->text(), QString("second\r\n"));
    }

    // A reload puts the caret at the start of the new text with nothing selected, and the view at
    // its top left, wherever the user had scrolled and selected.
    void reloadShowsTheStart()
    {
        QByteArray text;
        for (int i = 0; i < 300; ++i)
            text += "line " + QByteArray::number(i) + ' ' + QByteArray(300, 'x') + '\n';
        const QString path = file("scrolled.txt", text);
        QVERIFY(m_form->OpenDocument(path));
        TCodeEditor *editor = TMainAssembly::ActiveDocument(*m_form)->EditMemo();
        editor->setWrapMode(QsciScintilla::WrapNone);
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ShiftModifier);
        QTRY_VERIFY(editor->firstVisibleLine() > 0);
        QVERIFY(editor->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET) > 0);
        QVERIFY(editor->hasSelectedText());

        writeAll(path, text.left(text.size() - 10) + "changed\n");
        QVERIFY(m_form->ReloadActiveDocument(path));
        QVERIFY(editor->text().endsWith(QStringLiteral("changed\n")));
        QCOMPARE(editor->CaretLine(), 1);
        QCOMPARE(editor->CaretColumn(), 1);
        QVERIFY(!editor->hasSelectedText());
        QCOMPARE(editor->firstVisibleLine(), 0);
        QCOMPARE(editor->SendScintilla(QsciScintillaBase::SCI_GETXOFFSET), 0);
    }

    // Dropped files open; those that cannot be opened does not stop the others.
    void dropFiles()
    {
        TModalReply answer(press(QMessageBox::Ok)); // the folder
        m_form->WMDropFiles(
            {file("d1.css"), m_files.path() + "/gone", m_files.path(), file("d2.js")});
        QTRY_VERIFY(!TMainAssembly::OpeningFiles(*m_form));
        QVERIFY(answer.Seen);
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 2);
        QCOMPARE(TMainAssembly::Documents(*m_form).first()->CheckedHighlighterItem(),
                 QString("SyntaxItemCSS"));
        QCOMPARE(TMainAssembly::Documents(*m_form).last()->CheckedHighlighterItem(),
                 QString("SyntaxItemJS"));

        // Nothing dropped opens: the start page goes all the same.
        closeAll();
        QTRY_VERIFY(TMainAssembly::StartPage(*m_form)->isVisible());
        m_form->WMDropFiles({m_files.path() + "/gone"});
        QVERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        QVERIFY(!TMainAssembly::StartPage(*m_form)->isVisible());
    }

    // File > Open starts in the active document's folder with "All Formats" chosen and opens
    // what is picked.
    void openDialog()
    {
        QVERIFY(m_form->OpenDocument(file("start.php")));
        const QString picked = file("picked.css", "a{}");
        QString folder, filter;
        TModalReply answer([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog)
                return static_cast<QDialog *>(modal)->reject();
            folder = dialog->directory().absolutePath();
            filter = dialog->selectedNameFilter();
            typeIntoFileDialog(dialog, picked);
        });
        item(m_form, "MenuItemFileOpen")->trigger();
        QCOMPARE(answer.Seen, 1);
        QCOMPARE(folder, m_files.path());
        QVERIFY2(filter.startsWith("All Formats"), qPrintable(filter));
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->File().FFileName, picked);
    }

    // Opens a file of the text and chooses Edit > Remove Empty Lines in its window.
    TMainChildForm *removeEmptyLines(const QByteArray &text)
    {
        if (!m_form->OpenDocument(file("lines.txt", text)))
            return nullptr;
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        window->EditMemo()->setFocus();
        chooseMenuItem(m_form, item(m_form, "MenuItemEditRemoveEmptyLines"));
        return QTest::currentTestFailed() ? nullptr : window;
    }

    // Edit > Remove Empty Lines removes blank lines only: the empty piece after the last line
    // break is no line, and each kept line keeps its own line break.
    void removeEmptyLinesChangesBlankLinesOnly_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("none") << QByteArray("a\nb\n") << QByteArray("a\nb\n");
        QTest::newRow("none, no final break") << QByteArray("a\nb") << QByteArray("a\nb");
        QTest::newRow("mixed breaks kept")
            << QByteArray("a\r\n\r\nb\n \nc\r") << QByteArray("a\r\nb\nc\r");
        QTest::newRow("blank last line") << QByteArray("a\n\t ") << QByteArray("a\n");
        QTest::newRow("only blank") << QByteArray("\n  \n\n") << QByteArray("");
        QTest::newRow("letters beyond ASCII") << QByteArray("\xC3\xA9\n\x01\n\xE2\x80\xA8\n")
                                              << QByteArray("\xC3\xA9\n\xE2\x80\xA8\n");
    }

    void removeEmptyLinesChangesBlankLinesOnly()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        TMainChildForm *window = removeEmptyLines(text);
        QVERIFY(window);
        QCOMPARE(window->EditMemo()->text().toUtf8(), expected);
        QCOMPARE(window->EditMemo()->Modified(), text != expected);
        if (text != expected) {
            window->EditMemo()->undo();
            QCOMPARE(window->EditMemo()->text().toUtf8(), text);
        }
    }

    // A large file of blank lines empties in one step that one undo takes back.
    void removeEmptyLinesOnAHugeFile()
    {
        QByteArray text(8 << 20, '\n');
        text += "kept\n";
        text += QByteArray(" \t\r\n").repeated(2 << 20);
        TMainChildForm *window = removeEmptyLines(text);
        QVERIFY(window);
        QCOMPARE(window->EditMemo()->text(), QString("kept\n"));
        window->EditMemo()->undo();
        QCOMPARE(window->EditMemo()->text().size(), text.size());
        QVERIFY(!window->EditMemo()->isUndoAvailable());
    }

    void smallCommands()
    {
        QVERIFY(m_form->OpenDocument(file("lines.txt", "a\n\n  \nb\n\t\nc")));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        window->actRemoveEmptyLines();
        QCOMPARE(window->EditMemo()->text(), QString("a\nb\nc"));
        window->EditMemo()->undo();
        QCOMPARE(window->EditMemo()->text(), QString("a\n\n  \nb\n\t\nc"));

        {
            TModalReply answer([](QWidget *modal) {
                auto *dialog = static_cast<QDialog *>(modal);
                if (auto *edit = dialog->findChild<QLineEdit *>())
                    edit->setText("letters");
                dialog->accept();
            });
            window->EditMemo()->SetCaret(2, 1);
            window->LineJump();
            QCOMPARE(window->EditMemo()->CaretLine(), 2);
        }
        {
            TModalReply answer([](QWidget *modal) {
                auto *dialog = static_cast<QDialog *>(modal);
                if (auto *edit = dialog->findChild<QLineEdit *>())
                    edit->setText("4");
                dialog->accept();
            });
            window->LineJump();
            QCOMPARE(window->EditMemo()->CaretLine(), 4);
        }
        // Printing takes the document's name from the main window's hidden name field.
        window->PrintFileName();
        auto *pathName = m_form->findChild<QLineEdit *>("PathNameEdit");
        QVERIFY(pathName && !pathName->isVisible());
        QCOMPARE(pathName->text(), window->File().FFileName);
        QVERIFY(!window->IsOutsideFolder(m_files.path()));
        QVERIFY(window->IsOutsideFolder(m_files.path() + "x"));
        QVERIFY(window->IsOutsideFolder(m_files.path().left(m_files.path().size() - 1)));
    }

    // A page is the browser process's window inside a document window, which then has a window
    // of its own on the display, stacked over all that is drawn in the area's own. The program
    // leaves a native widget's siblings drawn in their parent's: the other document windows get
    // windows of their own too, those opened later as well, in the order the area stacks them,
    // so that a document in front of the page stays in front of it. Last of all: the area's
    // document windows keep windows of their own for the rest of the run.
    void documentsBesideAPageHaveWindowsOfTheirOwn()
    {
        // As the program's start sets it.
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        m_form->WMDropFiles({file("paged.html", "<p>page</p>\n"), file("front.html")});
        QTRY_VERIFY(!TMainAssembly::OpeningFiles(*m_form));
        const QList<TMainChildForm *> windows = TMainAssembly::Documents(*m_form);
        QCOMPARE(windows.size(), 2);
        TMainChildForm *paged = windows.first();
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), windows.last());
        // The page comes into the document behind, as a window in a container.
        QWidget *container = QWidget::createWindowContainer(new QWindow, paged->widget());
        container->winId();
        QVERIFY(paged->internalWinId());
        QVERIFY2(windows.last()->internalWinId(), "the document in front is drawn under the page");
        m_form->WMDropFiles({file("later.html")});
        QTRY_VERIFY(!TMainAssembly::OpeningFiles(*m_form));
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 3);
        QVERIFY2(TMainAssembly::ActiveDocument(*m_form)->internalWinId(),
                 "a document opened later is drawn under the page");
        // The toolbars and panels stay drawn in the main window's.
        for (QToolBar *bar :
             m_form->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly))
            QVERIFY2(!bar->internalWinId(), qPrintable(bar->objectName()));
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, false);
    }
};

QTEST_MAIN(TestDocWindow)
#include "test_docwindow.moc"
