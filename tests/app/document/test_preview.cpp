// The preview, run, help, print and export commands on a real main window, offscreen, with the
// embedded browser: PHP output through the real interpreter, the local web server (PHP's own
// server as the peer), exports opened in the browser, printing to PDF, and manual lookups in a
// folder of pages and in a CHM file compiled here.
//
// The embedded browser (Qt WebEngine / Chromium) refuses to start as root with its sandbox on:
// main() below turns the sandbox off and the GPU off before the application object exists.
#include "../../BrowserPages.h"
#include "../../ModalReply.h"
#include "../../ProcessMemory.h"
#include "../../WebEngineTestMain.h"
#include "app/docking/uDockLayouts.h"
#include "app/document/MainCld.h"
#include "app/document/MainCldPreview.h"
#include "app/document/uDocumentHighlighterMenu.h"
#include "app/document/uElidedToolButton.h"
#include "app/document/uPreviewRuler.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/commands/uMainHelp.h"
#include "app/mainform/commands/uMainHelpCommands.h"
#include "app/mainform/commands/uMainPrint.h"
#include "app/mainform/commands/uMainPrintCommands.h"
#include "app/mainform/uMainPreview.h"
#include "shell/uExporters.h"
#include "shell/uPhpRun.h"
#include "shell/uPreviewPaths.h"
#include "shell/ui/browser/uBrowserEngine.h"
#include "shell/ui/browser/uBrowserView.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/host/uWorkbench.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/editor/uMainHighlighters.h"
#include "tools/ui/uPhpMessageList.h"

#include <QToolBar>
#include <Qsci/qscilexer.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include <csignal>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits until the browser shows the address and finished loading it.
bool waitForPage(QWidget *browser, const std::function<bool(const QUrl &)> &wanted)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000) {
        // The view's address changes at once; the page's own address only once it is there.
        const QStringList state =
            evalJs(browser, "[location.href, document.readyState]").toStringList();
        if (wanted(BrowserEngine()->Url(browser)) && state.size() == 2 &&
            wanted(QUrl(state.at(0))) && state.at(1) == QLatin1String("complete"))
            return true;
        QTest::qWait(50);
    }
    return false;
}

QString bodyText(QWidget *browser)
{
    return evalJs(browser, "document.body ? document.body.innerText : ''").toString();
}

// True once a server takes connections on the loopback port.
bool listening(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(1000);
}

int freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

// Takes the place of the desktop's web browser: records the addresses it is asked to open.
class TUrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> Urls;

public slots:
    void open(const QUrl &url) { Urls << url; }
};

class TestPreview : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;

    QString path(const QString &name) const { return m_files.filePath(name); }

    TMainChildForm *open(const QString &name, const QByteArray &text)
    {
        writeFile(path(name), text);
        if (!m_form->OpenDocument(path(name)))
            return nullptr;
        return TMainAssembly::ActiveDocument(*m_form);
    }

    static TDocumentPreview *preview(TMainChildForm *window)
    {
        return window->findChild<TDocumentPreview *>();
    }

    void set(const char *name, const QVariant &value)
    {
        QVERIFY2(
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(QLatin1String(name), value),
            name);
    }

    void closeAll()
    {
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            window->EditMemo()->SetModified(false);
            window->close();
        }
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

    // Runs the document in its window and waits for the run to end.
    void runInWindow(TMainChildForm *window)
    {
        QSignalSpy done(preview(window), &TDocumentPreview::runFinished);
        preview(window)->btn_preview()->click();
        QVERIFY(done.wait(60000));
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm(QStringList());
        TMainAssembly::CreateProgramForms(*m_form);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        // Starting the program does not start the web engine: the first page shown does.
        QVERIFY(!BrowserEngineLoaded());
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php-cgi"));
    }

    void cleanupTestCase() { delete m_form; }

    void cleanup() { closeAll(); }

    // A PHP document runs through php-cgi; its output is the page in the window's browser, the
    // copies are listed for deletion, and a script with errors goes back to the editor with the
    // messages shown.
    void runPhpInPreview()
    {
        TMainChildForm *window =
            open("run/page.php", "<?php echo '<h1>Hello ', 6 * 7, '</h1>'; ?>\n<p>done</p>\n");
        QVERIFY(window);
        TDocumentPreview *p = preview(window);
        QVERIFY(!p->PreviewShown());
        runInWindow(window);
        QVERIFY(p->PreviewShown());
        QVERIFY(p->btn_preview()->isChecked());
        QVERIFY(p->btn_preview()->font().bold());
        QVERIFY(!p->btn_edit()->font().bold());
        // The engine loads beside the window; the page comes once it has.
        QTRY_VERIFY_WITH_TIMEOUT(BrowserEngineLoaded(), 20000);
        QVERIFY(BrowserEngine()->Error().isEmpty());
        const QString output = path("run/Tarvelo_output_tmp.htm");
        QVERIFY(waitForPage(p->BrowserPreview(),
                            [&](const QUrl &url) { return url == QUrl::fromLocalFile(output); }));
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(p->BrowserPreview()).simplified(),
                                  QString("Hello 42 done"), 20000);
        QCOMPARE(p->edURL->text(), QUrl::fromLocalFile(output).toString());
        QVERIFY(window->TempFiles().contains(output));
        QVERIFY(window->TempFiles().contains(path("run/Tarvelo_output_tmp.php")));
        QCOMPARE(TMainAssembly::Host(*m_form).Tools->CompilerOutput()->Count(), 0);

        p->btn_edit()->click();
        QVERIFY(!p->PreviewShown());
        QVERIFY(p->btn_debug()->isEnabled());

        // A parse error: the message is listed and the editor comes back.
        window->EditMemo()->setText("<?php\necho 'x'\nfoo(;\n");
        runInWindow(window);
        QVERIFY(!p->PreviewShown());
        QVERIFY(p->btn_edit()->isChecked());
        QVERIFY(TMainAssembly::Host(*m_form).Tools->CompilerOutput()->Count() > 0);
        QCOMPARE(TMainAssembly::Host(*m_form).Tools->CompilerOutput()->Messages().first().Kind,
                 QString("Parse error"));
        QVERIFY(TMainAssembly::Layouts(*m_form)->DockableWindow("frmDockDebugPHP_1")->isVisible());

        // The copies go with the window.
        window->EditMemo()->SetModified(false);
        window->close();
        QTRY_VERIFY(!QFileInfo::exists(output));
        QVERIFY(!QFileInfo::exists(path("run/Tarvelo_output_tmp.php")));
    }

    // No interpreter, one that is no program, a script that never ends and one that prints
    // without end: a message each time, a Stop button while it runs, and the window answers.
    void runBadInput()
    {
        TMainChildForm *window = open("bad/forever.php", "<?php echo 'started'; flush(); "
                                                         "while (true) { usleep(1000); }\n");
        TDocumentPreview *p = preview(window);

        set("editDebugPathPHPInterpreter.Text", "");
        {
            // The message, then the preferences.
            TModalReply answer({closeModal, closeModal});
            p->btn_preview()->click();
            QVERIFY(answer.Seen >= 1); // and the preferences, where that dialog exists
            QCOMPARE(answer.Text, QString("The PHP interpreter could not be found. Please "
                                          "configure your preferences in order to continue."));
        }
        QVERIFY(p->btn_edit()->isChecked());
        QVERIFY(!p->PreviewShown());

        writeFile(path("bad/php"), "not a program");
        set("editDebugPathPHPInterpreter.Text", path("bad/php"));
        {
            TModalReply answer(closeModal);
            runInWindow(window);
            QTRY_VERIFY(answer.Seen > 0);
            QVERIFY2(answer.Text.startsWith("The PHP interpreter could not be started"),
                     qPrintable(answer.Text));
            QTRY_VERIFY(!QApplication::activeModalWidget());
        }
        QVERIFY(!p->PreviewShown());

        // The window is closed while that box is open: nothing of it is touched afterwards.
        {
            TMainChildForm *doomed = open("bad/doomed.php", "<?php\n");
            QPointer<TMainChildForm> gone(doomed);
            TModalReply answer([&](QWidget *modal) {
                QPointer<QWidget> box(modal);
                doomed->EditMemo()->SetModified(false);
                doomed->close();
                QTRY_VERIFY(!gone);
                if (box)
                    closeModal(box);
            });
            preview(doomed)->btn_preview()->click();
            QTRY_VERIFY(answer.Seen > 0);
            QTRY_VERIFY(!gone);
        }
        QTRY_VERIFY(!QApplication::activeModalWidget());

        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php"));
        // Stopped by the user: the program keeps answering while the script runs.
        QSignalSpy done(p, &TDocumentPreview::runFinished);
        p->btn_preview()->click();
        QVERIFY(p->IsRunning());
        QVERIFY(p->panel_run->isVisible());
        QVERIFY(p->btnStopRun->isVisible());
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, [&] { ++ticks; });
        tick.start(10);
        QTRY_VERIFY(ticks >= 20);
        // Stopped once the script has printed (a loaded machine may take its time to start it).
        QTRY_VERIFY_WITH_TIMEOUT(readFile(path("bad/Tarvelo_output_tmp.htm")) == "started", 20000);
        QVERIFY(p->IsRunning());
        p->btnStopRun->click();
        QVERIFY(done.wait(10000));
        QCOMPARE(p->lbl_run->text(),
                 QString("The script was stopped; the page shows its output so far."));
        QVERIFY(p->PreviewShown());
        QVERIFY(waitForPage(p->BrowserPreview(), [](const QUrl &u) { return u.isLocalFile(); }));
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(p->BrowserPreview()).trimmed(), QString("started"),
                                  20000);

        // The time-out.
        p->Run()->TimeoutMs = 1000;
        runInWindow(window);
        QVERIFY2(p->lbl_run->text().startsWith("The script did not end within 1 seconds"),
                 qPrintable(p->lbl_run->text()));
        QVERIFY(p->panel_run->isVisible());
        QVERIFY(!p->btnStopRun->isVisible());

        // Megabytes of output: cut at the limit, the page shows the first part.
        p->Run()->TimeoutMs = 60000;
        p->Run()->OutputLimit = 2 * 1024 * 1024;
        window->EditMemo()->setText(
            "<?php $s = str_repeat('x', 65536); while (true) { echo $s; }\n");
        runInWindow(window);
        QCOMPARE(p->lbl_run->text(), QString("The script's output grew beyond 2 MB and the script "
                                             "was stopped; the page shows the first 2 MB."));
        QCOMPARE(QFileInfo(path("bad/Tarvelo_output_tmp.htm")).size(), qint64(2 * 1024 * 1024));
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php-cgi"));
    }

    // An HTML document shown without the interpreter, and Find All marking the text.
    void htmlPreview()
    {
        TMainChildForm *window =
            open("html/a.html", "<html><body><p>One apple, two Apples</p></body></html>\n");
        window->SelectHighlighterItem("SyntaxItemHTML");
        TDocumentPreview *p = preview(window);
        p->btn_internalpreview()->click();
        QVERIFY(p->PreviewShown());
        QVERIFY(p->btn_internalpreview()->isChecked());
        const QString copy = path("html/Tarvelo_tmp.htm");
        QVERIFY(window->TempFiles().contains(copy));
        QVERIFY(waitForPage(p->BrowserPreview(),
                            [&](const QUrl &u) { return u == QUrl::fromLocalFile(copy); }));
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(p->BrowserPreview()).trimmed(),
                                  QString("One apple, two Apples"), 20000);
        p->edSearch->setText("apple");
        p->btnBrowserSearchClick();
        QTRY_COMPARE(
            evalJs(p->BrowserPreview(), "document.querySelectorAll('span[style*=yellow]').length")
                .toInt(),
            2);
        // An external browser gets the copy's file address as its one argument; a browser
        // that is not there gives the message, and the window stays in its editor.
        const QString args = path("html/browser.args");
        writeFile(path("html/browser.sh"), "#!/bin/sh\necho \"$#:$1\" > '" + args.toUtf8() + "'\n");
        QFile::setPermissions(path("html/browser.sh"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        set("edt_browser_firefox.Text", path("html/browser.sh"));
        window->Preview()->BrowserItem("btn_internalpreview_firefox")->trigger();
        QVERIFY(p->btn_edit()->isChecked());
        QTRY_VERIFY(QFileInfo::exists(args));
        QTRY_COMPARE(QString::fromUtf8(readFile(args)).trimmed(),
                     "1:" + QUrl::fromLocalFile(copy).toString(QUrl::FullyEncoded));
        set("edt_browser_opera.Text", path("html/no-browser"));
        {
            TModalReply answer({closeModal, closeModal});
            window->Preview()->BrowserItem("btn_internalpreview_opera")->trigger();
            QVERIFY(answer.Seen >= 1); // and the preferences, where that dialog exists
            QCOMPARE(answer.Text, QString("The selected browser could not found. In order to show "
                                          "the output from the debugger you must specify a browser "
                                          "in the preferences. "));
        }
        QVERIFY(p->btn_edit()->isChecked());

        // The copy is gone when the window closes.
        window->EditMemo()->SetModified(false);
        window->close();
        QTRY_VERIFY(!QFileInfo::exists(copy));
    }

    // The view buttons follow the language chosen in the highlighter drop-down: one without a
    // preview disables Run and Localhost and goes back to the editor; XML keeps Run only.
    void viewButtonsFollowLanguage()
    {
        TMainChildForm *window = open("lang/a.html", "<html><body><p>x</p></body></html>\n");
        TDocumentPreview *p = preview(window);
        // Through the drop-down with the mouse: the button opens it, the item is clicked in it.
        auto choose = [window](const char *item) {
            QToolButton *button = window->HighlighterMenu()->btn_syntax;
            bool clicked = false;
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                watch.stop();
                for (QAction *action : menu->actions()) {
                    if (action->objectName() == QLatin1String(item)) {
                        QTest::mouseClick(menu, Qt::LeftButton, {},
                                          menu->actionGeometry(action).center());
                        clicked = true;
                    }
                }
                if (!clicked)
                    menu->close();
            });
            watch.start(10);
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_VERIFY2(!watch.isActive(), item);
            QVERIFY2(clicked, item);
            QTRY_COMPARE(window->CheckedHighlighterItem(), QString::fromLatin1(item));
        };
        choose("SyntaxItemHTML");
        QVERIFY(p->btn_preview()->isEnabled());
        QVERIFY(p->btn_localhost()->isEnabled());
        QTest::mouseClick(p->btn_internalpreview(), Qt::LeftButton);
        QVERIFY(p->PreviewShown());
        choose("SyntaxItemCSS");
        QVERIFY(!p->btn_preview()->isEnabled());
        QVERIFY(!p->btn_localhost()->isEnabled());
        QVERIFY(p->btn_edit()->isChecked());
        QVERIFY(!p->PreviewShown());
        QVERIFY(!window->Preview()->BrowserItem("btn_externalpreview_firefox")->isEnabled());
        choose("SyntaxItemXML");
        QVERIFY(p->btn_preview()->isEnabled());
        QVERIFY(!p->btn_localhost()->isEnabled());
        choose("SyntaxItemPHP");
        QVERIFY(p->btn_preview()->isEnabled());
        QVERIFY(p->btn_localhost()->isEnabled());
        QVERIFY(window->Preview()->BrowserItem("btn_externalpreview_firefox")->isEnabled());
        window->EditMemo()->SetModified(false);
        window->close();
    }

    // The browser's page process, or the whole browser, killed while a preview shows: that page
    // ends (the view says so when the browser went), the program and its documents stay, and the
    // next preview loads in a new process.
    void pageProcessDies_data()
    {
        QTest::addColumn<bool>("browserKilled");
        QTest::newRow("page process") << false;
        QTest::newRow("browser process") << true;
    }

    void pageProcessDies()
    {
        QFETCH(bool, browserKilled);
        // The browser is this program's child; a page process is forked by one of its engine's
        // zygotes, and keeps that zygote's command line.
        const auto killable = [browserKilled] {
            const qint64 self = QCoreApplication::applicationPid();
            if (browserKilled)
                return processesBelow(self, "bin/tarvelo-browser");
            QList<qint64> pages;
            for (qint64 zygote : processesBelow(self, "--type=zygote"))
                pages += processesBelow(zygote, "--type=zygote");
            return pages;
        };
        TMainChildForm *window = open("crash/a.html", "<html><body>first</body></html>\n");
        window->SelectHighlighterItem("SyntaxItemHTML");
        TMainChildForm *other = open("crash/b.php", "<?php echo 1;\n");
        other->EditMemo()->append("// unsaved");
        m_form->ActivateDocument(window);
        TDocumentPreview *p = preview(window);
        p->btn_internalpreview()->click();
        auto *browser = qobject_cast<TBrowserView *>(p->BrowserPreview());
        QVERIFY(browser);
        const QUrl copy = QUrl::fromLocalFile(path("crash/Tarvelo_tmp.htm"));
        QVERIFY(waitForPage(browser, [&](const QUrl &u) { return u == copy; }));
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(browser).trimmed(), QString("first"), 20000);

        const QList<qint64> before = killable();
        QCOMPARE(before.size(), 1);
        QSignalSpy ended(browser, &TBrowserView::renderProcessEnded);
        QCOMPARE(::kill(pid_t(before.first()), SIGKILL), 0);
        QVERIFY(ended.wait(20000));
        QCOMPARE(ended.first().first().toBool(), false);
        QVERIFY2(p->lbl_statusbar->text().contains("browser process ended"),
                 qPrintable(p->lbl_statusbar->text()));
        auto *notice = browser->findChild<QLabel *>();
        QVERIFY(notice);
        if (browserKilled) {
            QTRY_VERIFY(notice->isVisible());
            QVERIFY2(notice->text().contains("browser process ended") &&
                         notice->text().contains("next page shown starts it again"),
                     qPrintable(notice->text()));
        }
        QVERIFY(m_form->isVisible());
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 2);
        QVERIFY(other->EditMemo()->Modified());
        QVERIFY(other->EditMemo()->text().endsWith("// unsaved"));
        QVERIFY(p->PreviewShown());

        // Back to the editor and preview again: the new text in a new process.
        p->btn_edit()->click();
        window->EditMemo()->setText("<html><body>second</body></html>\n");
        p->btn_internalpreview()->click();
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(browser).trimmed(), QString("second"), 30000);
        QVERIFY(!notice->isVisible() || notice->text().isEmpty());
        const QList<qint64> after = killable();
        QCOMPARE(after.size(), 1);
        QVERIFY(after.first() != before.first());
    }

    // The rulers lie along the browser's top and left edges, as long as the browser is, with a
    // tick every 10 pixels and a full one every 100.
    void previewRulers()
    {
        TMainChildForm *window = open("rulers/a.html", "<html><body>x</body></html>\n");
        window->SelectHighlighterItem("SyntaxItemHTML");
        TDocumentPreview *p = preview(window);
        p->btn_internalpreview()->click();
        QVERIFY(p->PreviewShown());
        QWidget *browser = p->BrowserPreview();
        TPreviewRuler *top = p->panel_preview->findChild<TPreviewRuler *>("mbTBXHorizontalRuler1");
        TPreviewRuler *left = p->panel_preview->findChild<TPreviewRuler *>("mbTBXVerticalRuler1");
        QVERIFY(top && left);
        QCOMPARE(top->Orientation(), Qt::Horizontal);
        QCOMPARE(left->Orientation(), Qt::Vertical);
        QTRY_VERIFY(browser->width() > 200 && browser->height() > 100);
        QVERIFY(top->isVisible() && left->isVisible());
        const QRect b = browser->geometry();
        QCOMPARE(top->geometry(), QRect(b.left(), b.top() - TPreviewRuler::Thickness, b.width(),
                                        TPreviewRuler::Thickness));
        QCOMPARE(left->geometry(), QRect(b.left() - TPreviewRuler::Thickness, b.top(),
                                         TPreviewRuler::Thickness, b.height()));
        QVERIFY(p->lbl_statusbar->geometry().top() >= b.bottom());

        const QImage across = top->grab().toImage();
        const QImage down = left->grab().toImage();
        const int t = TPreviewRuler::Thickness;
        const QRgb paper = across.pixel(15, 2);
        QVERIFY(across.pixel(10, t - 3) != paper); // short tick
        QVERIFY(across.pixel(15, t - 3) == paper);
        QVERIFY(across.pixel(50, t / 2 + 1) != paper); // half tick
        QVERIFY(across.pixel(50, 1) == paper);
        QVERIFY(across.pixel(200, t / 2 - 2) != paper); // full tick
        QVERIFY(down.pixel(t - 3, 10) != paper);
        QVERIFY(down.pixel(t - 3, 15) == paper);
        QVERIFY(down.pixel(t / 2 + 1, 50) != paper);
        QVERIFY(down.pixel(1, 50) == paper);
    }

    // The address box follows the browser toolbar's width: that width less 265 pixels at most.
    void addressBoxFollowsToolbar()
    {
        TMainChildForm *window = open("toolbar/a.html", "<html><body>x</body></html>\n");
        TDocumentPreview *p = preview(window);
        p->btn_internalpreview()->click();
        QVERIFY(p->PreviewShown());
        QToolBar *bar = p->TBXToolbar1;
        QVERIFY(bar);
        QTRY_VERIFY(bar->width() > 265);
        QCOMPARE(p->edURL->maximumWidth(), bar->width() - 265);
        window->resize(window->width() + 120, window->height());
        QTRY_COMPARE(p->edURL->maximumWidth(), bar->width() - 265);
    }

    // "Run without Xdebug and with Parameters...": the arguments dialog with its history; the
    // typed words reach the script (through php-cgi: its query), the run happens also after
    // Cancel, and the text used last heads the history, once, whatever its letter case was.
    void runWithArguments()
    {
        TMainChildForm *window = open("args/a.php", "<?php echo json_encode($_GET);\n");
        TDocumentPreview *p = preview(window);
        QAction *item = m_form->findChild<QAction *>("MenuItemRunDebugParameters");
        QVERIFY(item);
        QStringList &history = TMainAssembly::Host(*m_form).Workbench.SessionFiles().DebugArguments;
        history = {"old=1", "A=1&b=2"};
        QStringList earlier{"Notice: a message of an earlier run"};
        TMainAssembly::Host(*m_form).Tools->ParsePhpOutput(earlier, QString(), window);

        auto dialog = [](QWidget *modal) { return modal->findChild<QComboBox *>("cb_arguments"); };
        auto runWith = [&](QList<TModalReply::Handler> handlers) {
            QSignalSpy done(p, &TDocumentPreview::runFinished);
            TModalReply answer(handlers);
            item->trigger();
            QVERIFY(done.wait(60000));
            QCOMPARE(answer.Seen, handlers.size());
        };

        QStringList shown;
        QString title, label;
        runWith({[&](QWidget *modal) {
            title = modal->windowTitle();
            label = modal->findChild<QLabel *>()->text();
            QComboBox *box = dialog(modal);
            for (int i = 0; i < box->count(); ++i)
                shown << box->itemText(i);
            box->setEditText("a=1&b=2 \"c d\"");
            modal->findChild<QPushButton *>("BtnOk")->click();
        }});
        QCOMPARE(title, QString("Debug with Parameters"));
        QCOMPARE(label, QString("Enter argument(s), separate arguments with blanks; quote one that "
                                "holds blanks (\"a b\" or 'a b'):"));
        QCOMPARE(shown, QStringList({"old=1", "A=1&b=2"}));
        QVERIFY(p->PreviewShown());
        const QString output = path("args/Tarvelo_output_tmp.htm");
        QVERIFY(waitForPage(p->BrowserPreview(),
                            [&](const QUrl &url) { return url == QUrl::fromLocalFile(output); }));
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(p->BrowserPreview()).trimmed(),
                                  QString("{\"a\":\"1\",\"b\":\"2\",\"c_d\":\"\"}"), 20000);
        QCOMPARE(history, QStringList({"a=1&b=2 \"c d\"", "old=1", "A=1&b=2"}));

        // Cancel: the text still heads the history; the script runs without arguments.
        runWith({[&](QWidget *modal) {
            dialog(modal)->setEditText("a=1&B=2 \"C D\"");
            modal->findChild<QPushButton *>("BtnCancel")->click();
        }});
        QCOMPARE(history, QStringList({"a=1&B=2 \"C D\"", "old=1", "A=1&b=2"}));
        QTRY_COMPARE(bodyText(p->BrowserPreview()).trimmed(), QString("[]"));

        // Clear empties the history after the question, and keeps the text being typed.
        bool emptied = false;
        QString question;
        runWith({[&](QWidget *modal) {
                     dialog(modal)->setEditText("k=v");
                     QTimer::singleShot(0, modal->findChild<QPushButton *>("btnClear"),
                                        &QPushButton::click);
                 },
                 [&](QWidget *modal) {
                     if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                         question = box->text();
                         box->button(QMessageBox::Yes)->click();
                     }
                 },
                 [&](QWidget *modal) {
                     emptied = dialog(modal)->count() == 0 &&
                               dialog(modal)->currentText() == QLatin1String("k=v");
                     modal->findChild<QPushButton *>("BtnCancel")->click();
                 }});
        QCOMPARE(question, QString("You are about to clear the history of arguments. Continue?"));
        QVERIFY(emptied);
        QCOMPARE(history, QStringList({"k=v"}));
        history.clear();
    }

    // The typed text is split into words as a shell splits them, nothing expanded: single and
    // double quotes group, an empty pair is an empty word, a backslash keeps a blank. A quote
    // never closed is told, and nothing runs.
    void runWithShellWords()
    {
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php"));
        const auto restore = qScopeGuard([this] {
            TMainAssembly::Host(*m_form).Workbench.SessionFiles().DebugArguments.clear();
            set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php-cgi"));
        });
        TMainChildForm *window =
            open("words/a.php", "<?php echo json_encode(array_slice($argv, 1));\n");
        TDocumentPreview *p = preview(window);
        QAction *item = m_form->findChild<QAction *>("MenuItemRunDebugParameters");
        QVERIFY(item);
        TMainAssembly::Host(*m_form).Workbench.SessionFiles().DebugArguments.clear();
        const QString output = path("words/Tarvelo_output_tmp.htm");
        const QString copy = path("words/Tarvelo_output_tmp.php");
        auto typeAndOk = [](const QString &keys) {
            return [keys](QWidget *modal) {
                // Typed where the dialog's focus is: its combo box, which edits its text.
                QTRY_COMPARE(QApplication::focusWidget(),
                             static_cast<QWidget *>(modal->findChild<QComboBox *>("cb_arguments")));
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClicks(focus, keys);
                QTest::keyClick(focus, Qt::Key_Return);
            };
        };
        {
            QSignalSpy done(p, &TDocumentPreview::runFinished);
            TModalReply answer(typeAndOk("a 'b c' \"\" d\\ e"));
            item->trigger();
            QVERIFY(done.wait(60000));
            QCOMPARE(answer.Seen, 1);
        }
        QCOMPARE(readFile(output), QByteArray("[\"a\",\"b c\",\"\",\"d e\"]"));

        QFile::remove(output);
        QFile::remove(copy);
        {
            QSignalSpy done(p, &TDocumentPreview::runFinished);
            TModalReply answer({typeAndOk("x 'y z"), [](QWidget *modal) {
                                    if (auto *box = qobject_cast<QMessageBox *>(modal))
                                        box->button(QMessageBox::Ok)->click();
                                }});
            item->trigger();
            QTRY_COMPARE(answer.Seen, 2);
            QCOMPARE(answer.Text, QString("The single quote at character 3 is never closed. Close "
                                          "it, or put a backslash before it to pass it on as it "
                                          "is."));
            QCOMPARE(done.count(), 0);
        }
        QVERIFY(!QFileInfo::exists(output));
        QVERIFY(!QFileInfo::exists(copy));
        QCOMPARE(TMainAssembly::Host(*m_form).Workbench.SessionFiles().DebugArguments,
                 QStringList({"x 'y z", "a 'b c' \"\" d\\ e"}));
    }

    // The local web server: PHP's built-in server serves the root; the document's copy gets a
    // new name each time, and the address is made of server, port and the path below the root.
    void localhost()
    {
        const QString root = path("htdocs/");
        QDir().mkpath(root + "site");
        const int port = freePort();
        QProcess server;
        server.start(
            QStandardPaths::findExecutable("php"),
            {"-dxdebug.mode=off", "-S", QStringLiteral("127.0.0.1:%1").arg(port), "-t", root});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(listening(port), 20000);
        set("edt_localserverpath.Text", root);
        set("edt_serverpath.Text", "http://127.0.0.1");
        set("edt_port.Text", QString::number(port));

        TMainChildForm *window = open("htdocs/site/a.php", "<?php echo 'served ', 2 + 3;\n");
        TDocumentPreview *p = preview(window);
        const int before = TMainAssembly::PreviewCounter(*m_form);
        p->btn_localhost()->click();
        const QString first = root + QStringLiteral("site/a.php_tarv_tmp%1.php").arg(before + 1);
        QCOMPARE(TMainAssembly::PreviewCounter(*m_form), before + 1);
        QVERIFY(QFileInfo::exists(first));
        const QUrl address(QStringLiteral("http://127.0.0.1:%1/site/a.php_tarv_tmp%2.php")
                               .arg(port)
                               .arg(before + 1));
        QVERIFY(waitForPage(p->BrowserPreview(), [&](const QUrl &u) { return u == address; }));
        QTRY_COMPARE_WITH_TIMEOUT(bodyText(p->BrowserPreview()).trimmed(), QString("served 5"),
                                  20000);
        QVERIFY(p->btn_localhost()->isChecked());
        QVERIFY(p->btn_localhost()->font().bold());

        // The next preview: a new name, the first copy deleted.
        p->btn_localhost()->click();
        QCOMPARE(TMainAssembly::PreviewCounter(*m_form), before + 2);
        QVERIFY(!QFileInfo::exists(first));
        QVERIFY(
            QFileInfo::exists(root + QStringLiteral("site/a.php_tarv_tmp%1.php").arg(before + 2)));
        server.kill();
        server.waitForFinished();

        // A document outside the root.
        TMainChildForm *outside = open("elsewhere/b.php", "<?php\n");
        {
            TModalReply answer(closeModal);
            preview(outside)->btn_localhost()->click();
            QTRY_VERIFY(answer.Seen > 0);
            QCOMPARE(answer.Text,
                     QString("The file b.php was not found in the htdocs folder.\n\nThe file "
                             "must be placed in your localhost htdocs folder in order to "
                             "use the localhost preview."));
        }
        QVERIFY(preview(outside)->btn_edit()->isChecked());
        QVERIFY(!preview(outside)->PreviewShown());
        QVERIFY(QDir(path("elsewhere")).entryList(QDir::Files) == QStringList({"b.php"}));

        // A root that does not exist.
        set("edt_localserverpath.Text", path("nowhere/"));
        {
            TModalReply answer({closeModal, closeModal});
            preview(window)->btn_localhost()->click();
            QVERIFY(answer.Seen >= 1); // and the preferences, where that dialog exists
            QCOMPARE(answer.Text,
                     QString("The path to the localhost could not be found. Please configure "
                             "your preferences in order to embed the localhost."));
        }
        QVERIFY(!preview(window)->PreviewShown());

        // An unsaved document: the message, then the Save As dialog (cancelled).
        set("edt_localserverpath.Text", root);
        m_form->New();
        {
            TModalReply answer({closeModal, closeModal});
            preview(TMainAssembly::ActiveDocument(*m_form))->btn_localhost()->click();
            QTRY_COMPARE(answer.Seen, 2);
            QCOMPARE(
                answer.Text,
                QString(
                    "The file must be saved in order to preview it in the embedded localhost."));
        }
    }

    // The exports of a page mixing HTML and PHP carry the scheme's colours; the HTML export read
    // by the browser gives the document's text back.
    void exportDocument()
    {
        const QByteArray text =
            "<html>\n<body class=\"a&b\">\n\t<?php echo \"{x} \\\\ caf\xc3\xa9\"; // note ?>\n"
            "</body>\n</html>\n";
        TMainChildForm *window = open("export/page.php", text);
        window->SelectHighlighterItem("SyntaxItemMulti2");
        QsciScintilla *editor = window->EditMemo();
        QsciLexer *lexer = editor->lexer();
        QVERIFY(lexer);
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
        // The colours of the tag, the PHP keyword and the comment, as the scheme has them.
        auto styleAt = [&](const char *piece) {
            return int(
                editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, int(text.indexOf(piece))));
        };
        const int tagStyle = styleAt("html");
        const int echoStyle = styleAt("echo");
        const int commentStyle = styleAt("// note");
        QVERIFY(tagStyle != echoStyle && echoStyle != commentStyle);
        const QColor tagColor = lexer->color(tagStyle);
        const QColor echoColor = lexer->color(echoStyle);
        const QColor commentColor = lexer->color(commentStyle);
        QVERIFY2(commentColor != echoColor, qPrintable(commentColor.name()));

        QVERIFY(TMainAssembly::PrintCommands(*m_form)->ExportActiveDocument(
            int(TExportFormat::Html), path("export/out.html")));
        QVERIFY(TMainAssembly::PrintCommands(*m_form)->ExportActiveDocument(
            int(TExportFormat::Rtf), path("export/out.rtf")));
        QVERIFY(TMainAssembly::PrintCommands(*m_form)->ExportActiveDocument(
            int(TExportFormat::Tex), path("export/out.tex")));

        const QString html = QString::fromUtf8(readFile(path("export/out.html")));
        QVERIFY(
            html.contains(QStringLiteral(".s%1 { color: %2;").arg(tagStyle).arg(tagColor.name())));
        QVERIFY(html.contains(
            QStringLiteral(".s%1 { color: %2;").arg(echoStyle).arg(echoColor.name())));
        QVERIFY(html.contains(
            QStringLiteral(".s%1 { color: %2;").arg(commentStyle).arg(commentColor.name())));
        QVERIFY(html.contains(QStringLiteral("<span class=\"s%1\">echo</span>").arg(echoStyle)));
        QVERIFY(html.contains("caf&#233;"));

        const QByteArray rtf = readFile(path("export/out.rtf"));
        for (const QColor &c : {tagColor, echoColor, commentColor})
            QVERIFY(rtf.contains(QStringLiteral("\\red%1\\green%2\\blue%3;")
                                     .arg(c.red())
                                     .arg(c.green())
                                     .arg(c.blue())
                                     .toLatin1()));
        for (const char *escaped : {"\\{x", "\\}", "\\\\\\\\", "caf\\u233?"})
            QVERIFY2(rtf.contains(escaped), escaped);

        const QByteArray tex = readFile(path("export/out.tex"));
        QVERIFY(tex.contains(QStringLiteral("\\definecolor{s%1}{RGB}{%2,%3,%4}")
                                 .arg(echoStyle)
                                 .arg(echoColor.red())
                                 .arg(echoColor.green())
                                 .arg(echoColor.blue())
                                 .toLatin1()));
        for (const char *escaped : {"\\{x", "\\}", "\\textbackslash{}\\textbackslash{}", "caf\xe9"})
            QVERIFY2(tex.contains(escaped), escaped);
        QVERIFY(tex.contains("a\\&b"));

        // The HTML export in the embedded browser: its text is the document's.
        std::unique_ptr<QWidget> view(BrowserEngine()->NewView(nullptr));
        view->resize(600, 400);
        view->show();
        BrowserEngine()->SetUrl(view.get(), QUrl::fromLocalFile(path("export/out.html")));
        QVERIFY(waitForPage(view.get(), [](const QUrl &u) { return u.isLocalFile(); }));
        QCOMPARE(evalJs(view.get(), "document.querySelector('pre').textContent").toString(),
                 QString::fromUtf8(text));
        QCOMPARE(evalJs(view.get(), "document.title").toString(), QString("Untitled"));
        QCOMPARE(evalJs(view.get(),
                        QStringLiteral("getComputedStyle(document.querySelector('.s%1')).color")
                            .arg(echoStyle))
                     .toString(),
                 QStringLiteral("rgb(%1, %2, %3)")
                     .arg(echoColor.red())
                     .arg(echoColor.green())
                     .arg(echoColor.blue()));
    }

    // Printing to a PDF file: every page has the file name, "page/count" and the header text in
    // its header and the footer with the count; a selection prints its lines only.
    void printToPdf()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (Debian poppler-utils) reads the printed pages");
        QByteArray text;
        for (int i = 1; i <= 160; ++i)
            text += "<?php echo 'line " + QByteArray::number(i) + "'; ?>\n";
        TMainChildForm *window = open("print/long.php", text);
        set("edtEditorPrintHeader.Text", "head $DATE$");

        auto printPdf = [&](const QString &pdf) -> QStringList {
            TDocumentPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            if (!PrintDocumentWindow(TMainAssembly::Host(*m_form).Workbench, window, &printer))
                return {};
            QProcess reader;
            reader.start(pdftotext, {"-layout", pdf, "-"});
            reader.waitForFinished(30000);
            QStringList pages = QString::fromUtf8(reader.readAllStandardOutput()).split('\f');
            if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
                pages.removeLast();
            return pages;
        };

        const QStringList pages = printPdf(path("print/all.pdf"));
        QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
        const int count = int(pages.size());
        const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
        for (int i = 0; i < count; ++i) {
            const QString page = pages.at(i);
            const QString header = page.trimmed().section('\n', 0, 0);
            QVERIFY2(header.contains("long.php"), qPrintable(header));
            QVERIFY2(header.contains(QStringLiteral("%1/%2").arg(i + 1).arg(count)),
                     qPrintable(header));
            QVERIFY2(header.contains("head " + date), qPrintable(header));
            QVERIFY(page.contains(QStringLiteral("%1 / %2").arg(i + 1).arg(count)));
            QVERIFY(!page.contains('$'));
        }
        QVERIFY(pages.first().contains("echo 'line 1';"));
        QVERIFY(pages.last().contains("echo 'line 160';"));

        // Lines 10 to 12 selected: one page holding only them.
        window->EditMemo()->setSelection(9, 0, 12, 0);
        const QStringList selected = printPdf(path("print/selection.pdf"));
        QCOMPARE(selected.size(), 1);
        QVERIFY(selected.first().contains("echo 'line 10';"));
        QVERIFY(selected.first().contains("echo 'line 12';"));
        QVERIFY(!selected.first().contains("echo 'line 13';"));
        QVERIFY(!selected.first().contains("echo 'line 9';"));
        QVERIFY(selected.first().contains("1/1"));
        QVERIFY(selected.first().contains("1 / 1"));
    }

    // Print Preview and printing give the editor back as it was: the greying of inactive code as
    // the setting has it, the languages the caret made active, its own marks. On paper the pages
    // keep their margins and carry none of the editor's marks; an empty document prints too.
    void printRestoresEditor()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        QVERIFY2(!pdftotext.isEmpty() && !pdftoppm.isEmpty(), "Debian poppler-utils is needed");
        TMainChildForm *window =
            open("print/mixed.php", "<html><body>\n<p>(x) text</p>\n<?php echo f('a'); ?>\n"
                                    "<style>p { color: blue }</style>\n</body></html>\n");
        QsciScintilla *editor = window->EditMemo();
        TWebBase *web = TMainAssembly::Host(*m_form).Workbench.Highlighters()->WebHtml;
        set("cb_intelligent_highlighter.Checked", true);
        auto printPdf = [&](const QString &pdf) {
            TDocumentPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return PrintDocumentWindow(TMainAssembly::Host(*m_form).Workbench, window, &printer);
        };
        // A mark of the editor's own over the first line, in a colour nothing else has.
        using S = QsciScintillaBase;
        const QColor mark(255, 0, 255);
        editor->SendScintilla(S::SCI_INDICSETSTYLE, 8, long(S::INDIC_STRAIGHTBOX));
        editor->SendScintilla(S::SCI_INDICSETFORE, 8, mark);
        editor->SendScintilla(S::SCI_INDICSETALPHA, 8, 255L);
        editor->SendScintilla(S::SCI_SETINDICATORCURRENT, 8L);
        editor->SendScintilla(S::SCI_INDICATORFILLRANGE, 0L, 12L);

        QAction *print = m_form->findChild<QAction *>("MenuItemFilePrint");
        QVERIFY(print);
        for (const bool greying : {true, false}) {
            set("cb_intelligent_highlighter_color.Checked", greying);
            TMainAssembly::Host(*m_form).Workbench.Highlighters()->ApplyInactiveCodeColors(
                TMainAssembly::Host(*m_form).Workbench.Settings());
            editor->setCursorPosition(2, 8);
            editor->setFocus();
            QCOMPARE(web->ActiveHighlighterSwitch(), greying);
            // The caret in PHP: with greying only PHP is active.
            const TWebLanguages languages = greying ? WebPhpLanguages : WebAllLanguages;
            QTRY_COMPARE(web->ActiveLanguages(), languages);
            {
                // The preview draws its pages, then is closed.
                TModalReply answer([](QWidget *dialog) {
                    if (auto *widget = dialog->findChild<QPrintPreviewWidget *>())
                        widget->updatePreview();
                    static_cast<QDialog *>(dialog)->reject();
                });
                print->trigger();
                QCOMPARE(answer.Seen, 1);
            }
            QCOMPARE(web->ActiveHighlighterSwitch(), greying);
            QCOMPARE(web->ActiveLanguages(), languages);
            QVERIFY(printPdf(path("print/mixed.pdf")));
            QCOMPARE(web->ActiveHighlighterSwitch(), greying);
            QCOMPARE(web->ActiveLanguages(), languages);
            QCOMPARE(editor->SendScintilla(S::SCI_INDICGETSTYLE, 8), long(S::INDIC_STRAIGHTBOX));
        }

        // The words keep 36 points from every edge of the page.
        QProcess reader;
        reader.start(pdftotext, {"-bbox", path("print/mixed.pdf"), "-"});
        QVERIFY(reader.waitForFinished(30000));
        const QString boxes = QString::fromUtf8(reader.readAllStandardOutput());
        const QRegularExpression pageSize(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
        const QRegularExpressionMatch page = pageSize.match(boxes);
        QVERIFY2(page.hasMatch(), qPrintable(boxes));
        const double width = page.captured(1).toDouble(), height = page.captured(2).toDouble();
        const QRegularExpression wordBox(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re");
        int words = 0;
        for (const QRegularExpressionMatch &m : wordBox.globalMatch(boxes)) {
            ++words;
            const QString where = m.captured(0);
            QVERIFY2(m.captured(1).toDouble() >= 36 && m.captured(2).toDouble() >= 36,
                     qPrintable(where));
            QVERIFY2(m.captured(3).toDouble() <= width - 36 &&
                         m.captured(4).toDouble() <= height - 36,
                     qPrintable(where));
        }
        QVERIFY2(words > 10, qPrintable(boxes));

        // No pixel of the editor's mark on the page.
        QProcess render;
        render.start(pdftoppm, {"-png", "-r", "50", "-singlefile", path("print/mixed.pdf"),
                                path("print/mixed")});
        QVERIFY(render.waitForFinished(30000));
        const QImage image(path("print/mixed.png"));
        QVERIFY(!image.isNull());
        int marked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                marked += c.red() > 200 && c.blue() > 200 && c.green() < 80;
            }
        QCOMPARE(marked, 0);

        // An empty document prints an empty page, without a message.
        TMainChildForm *empty = open("print/empty.php", "");
        QVERIFY(empty);
        window = empty;
        TModalReply none;
        printPdf(path("print/empty.pdf"));
        QCOMPARE(none.Seen, 0);
        QVERIFY(QFileInfo(path("print/empty.pdf")).size() > 0);
    }

    // F1: the word at the caret as a function page, in a folder of pages and in a CHM file; a
    // word the manual lacks shows "Function not found!" after the lookup.
    void manualLookup()
    {
        const QString folder = path("manual");
        writeFile(folder + "/en/function.str-replace.html",
                  "<html><body><h1>str_replace from the folder</h1></body></html>");
        writeFile(folder + "/en/funcref.html", "<html><body>Functions</body></html>");
        writeFile(folder + "/function.str-replace.html",
                  "<html><body><h1>extended str_replace</h1></body></html>");
        set("edtHelpPHP.Text", folder);
        set("selPHPLanguage.Text", "en");
        set("chk_extended_phpmanual.Checked", false);

        TMainChildForm *window =
            open("lookup/a.php", "<?php\n$x = Str_Replace('a', 'b', $y);\nno_such_function();\n");
        window->EditMemo()->setCursorPosition(1, 8);
        THelpPanel *panel = TMainAssembly::Preview(*m_form)->HelpPanel();
        QAction *lookup = m_form->findChild<QAction *>("MenuItemHelpSearchPHP");
        QVERIFY(lookup);
        QCOMPARE(lookup->shortcut(), QKeySequence(Qt::Key_F1));

        lookup->trigger();
        const QUrl page = QUrl::fromLocalFile(folder + "/en/function.str-replace.html");
        QVERIFY(waitForPage(panel->BrowserHelpPHP(), [&](const QUrl &u) { return u == page; }));
        QCOMPARE(bodyText(panel->BrowserHelpPHP()).trimmed(),
                 QString("str_replace from the folder"));
        QVERIFY(TMainAssembly::Layouts(*m_form)->DockableWindow("frmDockHelp_1")->isVisible());
        QTRY_VERIFY(!panel->TimerHelp->isActive());
        QVERIFY(panel->PanelError()->isHidden());
        QTRY_COMPARE(TMainAssembly::HelpCommands(*m_form)->LastHelpUrl(), page.toString());

        // A word the manual lacks.
        window->EditMemo()->setCursorPosition(2, 3);
        lookup->trigger();
        QVERIFY(panel->TimerHelp->isActive());
        QVERIFY(panel->PanelError()->isHidden());
        QTRY_VERIFY(!panel->TimerHelp->isActive());
        QVERIFY(!panel->PanelError()->isHidden());
        QCOMPARE(panel->PanelError()->text(), QString("Function not found!"));

        // The extended edition has no language folder; a selection is looked up as it is.
        set("chk_extended_phpmanual.Checked", true);
        window->EditMemo()->setSelection(1, 5, 1, 16);
        lookup->trigger();
        const QUrl extended = QUrl::fromLocalFile(folder + "/function.str-replace.html");
        QVERIFY(waitForPage(panel->BrowserHelpPHP(), [&](const QUrl &u) { return u == extended; }));
        QTRY_VERIFY(!panel->TimerHelp->isActive());
        QVERIFY(panel->PanelError()->isHidden());
        set("chk_extended_phpmanual.Checked", false);

        // The same manual compiled into a CHM file, read through chmlib.
        const QString chmcmd = QStandardPaths::findExecutable("chmcmd");
        QVERIFY2(!chmcmd.isEmpty(), "chmcmd (Debian fp-utils) compiles the CHM fixture");
        writeFile(folder + "/manual.hhp",
                  "[OPTIONS]\r\nCompiled file=manual.chm\r\nDefault "
                  "topic=en/funcref.html\r\nTitle=Manual\r\n\r\n"
                  "[FILES]\r\nen/funcref.html\r\nen/function.str-replace.html\r\n");
        QProcess compiler;
        compiler.setWorkingDirectory(folder);
        compiler.start(chmcmd, {"--no-html-scan", "manual.hhp"});
        QVERIFY(compiler.waitForFinished(30000));
        set("edtHelpPHP.Text", folder + "/manual.chm");
        window->EditMemo()->setCursorPosition(1, 8);
        QTest::keyClick(window->EditMemo(), Qt::Key_F1);
        if (!panel->TimerHelp
                 ->isActive()) // the key needs an active window; offscreen may not give one
            lookup->trigger();
        const QUrl chmPage("chm://manual/en/function.str-replace.html");
        QVERIFY(waitForPage(panel->BrowserHelpPHP(), [&](const QUrl &u) { return u == chmPage; }));
        QCOMPARE(bodyText(panel->BrowserHelpPHP()).trimmed(),
                 QString("str_replace from the folder"));
        QTRY_VERIFY(!panel->TimerHelp->isActive());
        QVERIFY(panel->PanelError()->isHidden());

        window->EditMemo()->setCursorPosition(2, 3);
        lookup->trigger();
        QTRY_VERIFY(!panel->TimerHelp->isActive());
        QVERIFY(!panel->PanelError()->isHidden());

        // Reopened, the panel returns to the last page it showed.
        QCOMPARE(TMainAssembly::HelpCommands(*m_form)->LastHelpUrl(), chmPage.toString());
        m_form->OpenPhpManualPage("FuncRef");
        QVERIFY(waitForPage(panel->BrowserHelpPHP(), [](const QUrl &u) {
            return u == QUrl("chm://manual/en/funcref.html");
        }));
        QCOMPARE(bodyText(panel->BrowserHelpPHP()).trimmed(), QString("Functions"));

        // A manual of the size that hangs, and a missing one: the notice first.
        writeFile(path("big.chm"), QByteArray(5245542, '\0'));
        set("edtHelpPHP.Text", path("big.chm"));
        // The notice names itself in its title.
        QString notice;
        const auto recordNotice = [&notice](QWidget *modal) {
            notice = modal->windowTitle();
            closeModal(modal);
        };
        {
            TModalReply answer({recordNotice, closeModal});
            m_form->OpenPhpManualPage("index");
            QCOMPARE(notice, QString("The PHP manual could not be found! "));
        }
        // No manual, or a missing one: F1 shows the notice, no panel. "Configure Now" goes on to
        // the preferences; Escape in the notice cancels it, and nothing opens after it.
        TMainAssembly::Layouts(*m_form)->DockableWindow("frmDockHelp_1")->hide();
        for (const QString &manual : {QString(), path("missing.chm")}) {
            for (const bool configure : {true, false}) {
                set("edtHelpPHP.Text", manual);
                notice.clear();
                QString after;
                TModalReply answer(
                    {[&](QWidget *modal) {
                         notice = modal->windowTitle();
                         if (configure)
                             QTest::mouseClick(modal->findChild<QPushButton *>("btnOk"),
                                               Qt::LeftButton);
                         else
                             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                     },
                     [&after](QWidget *modal) {
                         after = modal->objectName();
                         closeModal(modal);
                     }});
                lookup->trigger();
                QCOMPARE(notice, QString("The PHP manual could not be found! "));
                QCOMPARE(answer.Seen, configure ? 2 : 1);
                QCOMPARE(after.isEmpty(), !configure);
                QVERIFY(
                    !TMainAssembly::Layouts(*m_form)->DockableWindow("frmDockHelp_1")->isVisible());
            }
        }

        // F1 on an empty line looks nothing up: the panel says so, no dialog.
        set("edtHelpPHP.Text", folder);
        window->EditMemo()->setText("<?php\n\n");
        window->EditMemo()->setCursorPosition(1, 0);
        {
            TModalReply none;
            lookup->trigger();
            QTRY_VERIFY(!panel->TimerHelp->isActive());
            QCOMPARE(none.Seen, 0);
        }
        QVERIFY(!panel->PanelError()->isHidden());
        set("edtHelpPHP.Text", "");
    }

    // The manual's page items (the Help menu's and the manual panel's) are enabled only when the
    // manual is there; one of the size that hangs counts, so that its items show the notice.
    void manualPageItemsNeedTheManual_data()
    {
        QTest::addColumn<QString>("manual");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("not set") << QString() << false;
        QTest::newRow("missing") << "nowhere/manual.chm" << false;
        QTest::newRow("folder") << "pages" << true;
        QTest::newRow("unusable size") << "big.chm" << true;
    }
    void manualPageItemsNeedTheManual()
    {
        QFETCH(QString, manual);
        QFETCH(bool, enabled);
        QDir().mkpath(path("pages"));
        if (!QFileInfo::exists(path("big.chm")))
            writeFile(path("big.chm"), QByteArray(5245542, '\0'));
        set("edtHelpPHP.Text", manual.isEmpty() ? manual : path(manual));
        QMenu *php = m_form->findChild<QMenu *>("itemMenu_phpmanual");
        QMenu *panel = TMainAssembly::Preview(*m_form)->HelpPanel()->PopupMenuPanelManual();
        emit php->aboutToShow();
        emit panel->aboutToShow();
        for (const char *name : {"MenuItemHelpSearchPHPTOC", "MenuItemHelpSearchPHPGettingStarted",
                                 "MenuItemHelpSearchPHPIndex", "MenuItemHelpSearchPHPLanguageRef",
                                 "btn_phpmanual_content", "btn_phpmanual_gettingstarted",
                                 "btn_phpmanual_functionref", "btn_phpmanual_languageref"}) {
            QAction *item = m_form->findChild<QAction *>(name);
            QVERIFY2(item, name);
            QVERIFY2(item->isEnabled() == enabled, name);
        }
        QVERIFY(m_form->findChild<QAction *>("TBXItem156")->isEnabled());
        QVERIFY(m_form->findChild<QAction *>("btn_phpmanual_configure")->isEnabled());
        set("edtHelpPHP.Text", "");
    }

    // "Give Feedback..." and "Visit Website..." hand the site's contact page and the site to the
    // desktop's browser (caught here).
    void helpWebSite()
    {
        TUrlCatcher browser;
        QDesktopServices::setUrlHandler("https", &browser, "open");
        QMenu *help = m_form->findChild<QMenu *>("Menu_Help");
        QVERIFY(help);
        TDeferredMenuItems::Place(help);
        const QList<QAction *> items = help->actions();
        QAction *feedback = m_form->findChild<QAction *>("MenuItemHelpFeedback");
        QAction *homepage = m_form->findChild<QAction *>("MenuItemHelpHomepage");
        QAction *about = m_form->findChild<QAction *>("MenuItemHelpAbout");
        QVERIFY(feedback && homepage && about);
        QCOMPARE(feedback->text(), QString("Give Feedback..."));
        QCOMPARE(homepage->text(), QString("Visit Website..."));
        QVERIFY(items.indexOf(feedback) < items.indexOf(homepage));
        QVERIFY(items.indexOf(homepage) < items.indexOf(about));
        feedback->trigger();
        homepage->trigger();
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(browser.Urls,
                 QList<QUrl>({QUrl(WebSiteContactPage()), QUrl(QLatin1String(WebSiteAddress))}));
        QVERIFY(QUrl(WebSiteContactPage()).toString().startsWith(WebSiteAddress));
    }

    // The Help menu's caption follows the word at the caret.
    void helpMenuCaption()
    {
        TMainChildForm *window = open("lookup/b.php", "<?php strlen($a);\n");
        window->EditMemo()->setCursorPosition(0, 8);
        QMenu *php = m_form->findChild<QMenu *>("itemMenu_phpmanual");
        QVERIFY(php);
        emit php->aboutToShow();
        QAction *lookup = m_form->findChild<QAction *>("MenuItemHelpSearchPHP");
        QCOMPARE(lookup->text(), QString("strlen \u00BB PHP Manual"));
        QVERIFY(lookup->isEnabled());
    }
};

TARVELO_WEBENGINE_TEST_MAIN(TestPreview)

#include "test_preview.moc"
