// Running PHP on a real main window, offscreen, through the real interpreters: the message list
// after a run (order, lines, the document's own name, Jump to Source), which runs go back to the
// editor, the syntax check and its temporary files, the Debug and Page View menus, and a folder
// that cannot be written.
#include "../ModalReply.h"
#include "../WebEngineTestMain.h"
#include "../shell/ReadOnlyFile.h"
#include "app/docking/uDockLayouts.h"
#include "app/document/MainCld.h"
#include "app/document/MainCldPreview.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/uPhpRun.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "tools/ui/uMainFormToolCommands.h"
#include "tools/ui/uPhpMessageList.h"
#include "tools/ui/uPhpMessageModel.h"
#include "tools/ui/uPhpSyntaxCheck.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <unistd.h>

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

// Kind, line and text of each listed message.
QStringList listed(const TPhpMessageList *list)
{
    QStringList out;
    for (const TPhpMessage &m : list->Messages())
        out << m.Kind + '|' + m.Line + '|' + m.Message;
    return out;
}

// A notice on line 2, then a fatal error on line 4.
const QByteArray kNoticeThenFatal = "<p>\n<?php trigger_error('careful', E_USER_NOTICE); ?>\n"
                                    "</p>\n<?php trigger_error('boom', E_USER_ERROR);\n";

} // namespace

class TestRunPhp : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;

    QString path(const QString &name) const { return m_files.filePath(name); }
    TPhpMessageList *list() const { return TMainAssembly::Host(*m_form).Tools->CompilerOutput(); }
    QDockWidget *panel() const
    {
        return TMainAssembly::Layouts(*m_form)->DockableWindow(wnd::frmDockDebugPHP_1);
    }
    QAction *item(const char *name) const { return m_form->findChild<QAction *>(name); }

    TMainChildForm *open(const QString &name, const QByteArray &text)
    {
        writeFile(path(name), text);
        if (!m_form->OpenDocument(path(name)))
            return nullptr;
        return TMainAssembly::ActiveDocument(*m_form);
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
        QSignalSpy done(window->Preview(), &TDocumentPreview::runFinished);
        window->Preview()->btn_preview()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 60000);
    }

    // Runs the syntax check on the active document and waits for it to end.
    void check()
    {
        QSignalSpy done(TMainAssembly::ToolCommands(*m_form)->SyntaxCheck(),
                        &TPhpSyntaxCheck::checkFinished);
        item(cmd::btn_SyntaxCheck)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 60000);
    }

    void selectRow(int row)
    {
        list()->selectRow(row);
        QVERIFY(list()->selectionModel()->hasSelection());
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm(QStringList());
        TMainAssembly::CreateProgramForms(*m_form);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QVERIFY(panel());
    }

    void cleanupTestCase() { delete m_form; }

    void cleanup() { closeAll(); }

    // The message list is made when first needed: a check that finds nothing leaves it unmade,
    // and the messages of a run listed before it existed show in it once the panel opens.
    void listMadeWhenNeeded()
    {
        QVERIFY(!m_form->findChild<TPhpMessageList *>());
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php"));
        QVERIFY(open("late/clean.php", "<?php\necho 1;\n"));
        {
            TModalReply answer(closeModal);
            check();
            QCOMPARE(answer.Text, QString("No syntax error found!"));
        }
        QVERIFY(!panel()->isVisible());
        QVERIFY(!m_form->findChild<TPhpMessageList *>());

        TMainChildForm *window = open("late/fatal.php", kNoticeThenFatal);
        QVERIFY(window);
        runInWindow(window);
        QVERIFY(panel()->isVisible());
        const auto *shown = panel()->findChild<TPhpMessageList *>();
        QVERIFY(shown);
        QCOMPARE(shown->model()->rowCount(), 2);
        QCOMPARE(shown->model()->index(0, TPhpMessageModel::colType).data().toString(),
                 QString("Fatal error"));
        QCOMPARE(shown->model()->index(1, TPhpMessageModel::colLine).data().toString(),
                 QString("2"));
    }

    // A notice before a fatal error, through php and php-cgi, in a .php and a .phtml document:
    // the fatal error is listed first, both with their lines and the document's own name, the
    // window goes back to the editor with the panel shown, and Jump to Source opens the
    // document (not its copy) at the line, from another document's window too.
    void messagesAndJump_data()
    {
        QTest::addColumn<QString>("interpreter");
        QTest::addColumn<QString>("name");
        QTest::newRow("php, .phtml") << "php"
                                     << "cli/my page.phtml";
        QTest::newRow("php-cgi, .phtml") << "php-cgi"
                                         << "cgi/my page.phtml";
        QTest::newRow("php-cgi, .php") << "php-cgi"
                                       << "cgi/other.php";
    }
    void messagesAndJump()
    {
        QFETCH(QString, interpreter);
        QFETCH(QString, name);
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable(interpreter));
        TMainChildForm *window = open(name, kNoticeThenFatal + "?>" + QByteArray(30, '\n'));
        QVERIFY(window);
        const QString document = path(name);
        runInWindow(window);

        QCOMPARE(listed(list()),
                 QStringList({"Fatal error|4|PHP Fatal error:  boom in " + document + " on line 4",
                              "Notice|2|PHP Notice:  careful in " + document + " on line 2"}));
        QVERIFY(window->Preview()->btn_edit()->isChecked());
        QVERIFY(!window->Preview()->PreviewShown());
        QVERIFY(panel()->isVisible());
        // The panel opens as wide as its messages, within two thirds of the window.
        const int message = TPhpMessageModel::colError;
        const QString text = list()->model()->index(0, message).data().toString();
        QTRY_VERIFY(list()->columnWidth(message) >=
                    qMin(list()->fontMetrics().horizontalAdvance(text), m_form->width() / 3));

        // The copy is no document: the jump opens the document itself.
        TMainChildForm *other = open("elsewhere.php", "<?php\n");
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), other);
        selectRow(1);
        emit list()->popup_debug->aboutToShow();
        QVERIFY(list()->btn_debug_jump->isEnabled());
        list()->btn_debug_jump->trigger();
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), window);
        QCOMPARE(window->EditMemo()->CaretLine(), 2);
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 2);

        selectRow(0);
        emit list()->doubleClicked(list()->model()->index(0, 0));
        QCOMPARE(window->EditMemo()->CaretLine(), 4);

        list()->clearSelection();
        emit list()->popup_debug->aboutToShow();
        QVERIFY(!list()->btn_debug_jump->isEnabled());
    }

    // A message naming no file leads to the document that was run, at the listed line; one
    // whose line is no number opens the document and leaves the caret; one naming a file that
    // is gone says so and moves nothing.
    void jumpFallsBackToTheDocument()
    {
        TMainChildForm *window = open("fallback/a.php", QByteArray(20, '\n'));
        window->EditMemo()->SetCaret(3, 1);
        QStringList lines{"PHP Fatal error:  Allowed memory size exhausted (tried 12)",
                          "PHP Notice:  n in " + path("fallback/a.php").toUtf8() + " on line x",
                          "PHP Fatal error:  Uncaught Error: f() in /nowhere/a: b.php:7"};
        list()->Clear();
        QVERIFY(TMainAssembly::Host(*m_form).Tools->ParsePhpOutput(lines, QString(), window));
        TMainChildForm *other = open("fallback/b.php", "");
        selectRow(0);
        list()->CompilerOutputDblClick();
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), window);
        QCOMPARE(window->EditMemo()->CaretLine(), 12);
        window->EditMemo()->SetCaret(3, 1);
        selectRow(2);
        list()->CompilerOutputDblClick();
        QCOMPARE(window->EditMemo()->CaretLine(), 3);

        // The jump's queued focus is over before the other document comes to the front.
        QCoreApplication::processEvents();
        m_form->OpenDocument(path("fallback/b.php"));
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), other);
        selectRow(1);
        TModalReply answer(closeModal);
        list()->CompilerOutputDblClick();
        QTRY_COMPARE(answer.Seen, 1);
        QCOMPARE(
            answer.Text,
            QString("Cannot jump to line 7 of \"/nowhere/a: b.php\": the file does not exist."));
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), other);
        QCOMPARE(window->EditMemo()->CaretLine(), 3);
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 2);
    }

    // An uncaught exception thrown in an included file: a double click on its message opens
    // that file at the line PHP names, one on the trace's frame the script that was run.
    void uncaughtJumpsToItsFile()
    {
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php"));
        writeFile(path("uncaught/lib: x/helper.php"),
                  "<?php\n\nfunction thrower()\n{\n    throw new LogicException('no');\n}\n");
        TMainChildForm *window =
            open("uncaught/lib: x/main.php", "<?php\nrequire __DIR__ . '/helper.php';\n\n"
                                             "\nthrower();\n");
        list()->Clear();
        runInWindow(window);
        QCOMPARE(list()->Count(), 2);
        auto doubleClick = [this](int row) {
            const QRect rect = list()->visualRect(list()->model()->index(row, 0));
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, rect.center());
        };
        doubleClick(0);
        TMainChildForm *helper = TMainAssembly::ActiveDocument(*m_form);
        QVERIFY(helper && helper != window);
        QCOMPARE(helper->File().FFileName, path("uncaught/lib: x/helper.php"));
        QCOMPARE(helper->EditMemo()->CaretLine(), 5);
        doubleClick(1);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form), window);
        QCOMPARE(window->EditMemo()->CaretLine(), 5);
    }

    // A page without messages stays; PHP 8's warning (a notice before PHP 8) is listed and
    // sends the window back to the editor with the panel shown, as a notice does.
    void warningsGoBackToTheEditor()
    {
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php-cgi"));
        TMainChildForm *window = open("warn/a.php", "<?php echo 'page';\n");
        runInWindow(window);
        QCOMPARE(list()->Count(), 0);
        QVERIFY(window->Preview()->PreviewShown());
        QVERIFY(window->Preview()->btn_preview()->isChecked());

        window->EditMemo()->setText("<?php echo $undefined; trigger_error('n', E_USER_NOTICE);\n");
        runInWindow(window);
        QCOMPARE(listed(list()),
                 QStringList({"Warning|1|PHP Warning:  Undefined variable $undefined in " +
                                  path("warn/a.php") + " on line 1",
                              "Notice|1|PHP Notice:  n in " + path("warn/a.php") + " on line 1"}));
        QVERIFY(!window->Preview()->PreviewShown());
        QVERIFY(panel()->isVisible());
    }

    // Megabytes of messages on the page: all listed.
    void manyMessages()
    {
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php"));
        TMainChildForm *window =
            open("many/a.php", "<?php for ($i = 1; $i <= 100000; ++$i) echo \"Notice: number $i of "
                               "many, written to fill the page on line $i\\n\";\n");
        runInWindow(window);
        QVERIFY(QFileInfo(path("many/Tarvelo_output_tmp.htm")).size() > 5 * 1000 * 1000);
        QCOMPARE(list()->Count(), 100000);
        QCOMPARE(list()->Messages().last().Line, QString("100000"));
    }

    // The syntax check with the real "php -l": a broken document lists its parse error with the
    // line and shows the panel; a clean one says so and hides it; the copies beside the
    // document go when its window closes. The folder's name has blanks, quotes, "#" and
    // non-ASCII letters.
    void syntaxCheck()
    {
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php"));
        const QString name = "check/a b'\"#\u00fc/page.phtml";
        TMainChildForm *window = open(name, "<p>\n<?php\necho 1\necho 2;\n");
        panel()->hide();
        check();
        QCOMPARE(list()->Count(), 1);
        const TPhpMessage error = list()->Messages().first();
        QCOMPARE(error.Kind, QString("Parse error"));
        QCOMPARE(error.Line, QString("4"));
        QVERIFY2(error.Message.contains(path(name) + " on line 4"), qPrintable(error.Message));
        QVERIFY(panel()->isVisible());

        window->EditMemo()->setText("<?php\necho 1;\n");
        {
            TModalReply answer(closeModal);
            check();
            QCOMPARE(answer.Text, QString("No syntax error found!"));
        }
        QCOMPARE(list()->Count(), 0);
        QVERIFY(!panel()->isVisible());

        const QString copy = path("check/a b'\"#\u00fc/Tarvelo_output_tmp.phtml");
        const QString output = path("check/a b'\"#\u00fc/Tarvelo_output_tmp.htm");
        QVERIFY(QFileInfo::exists(copy) && QFileInfo::exists(output));
        QVERIFY(window->TempFiles().contains(copy) && window->TempFiles().contains(output));
        QVERIFY(m_form->TempFiles().contains(copy));
        window->EditMemo()->SetModified(false);
        window->close();
        QTRY_VERIFY(!QFileInfo::exists(copy));
        QVERIFY(!QFileInfo::exists(output));
    }

    // The copy the check writes beside the document is a new file each time: a hard link the
    // user made to it, and a link to the user's own file put in its place, are never written
    // through (Ctrl+F9 typed in the editor).
    void syntaxCheckLeavesUsersLinks()
    {
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php"));
        TMainChildForm *window = open("links/page.php", "<?php\necho 1;\n");
        QVERIFY(window);
        const auto keyedCheck = [this, window](const QByteArray &text) {
            window->EditMemo()->setText(QString::fromUtf8(text));
            m_form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_form));
            window->EditMemo()->setFocus();
            QTRY_VERIFY(QApplication::focusWidget() == window->EditMemo());
            QSignalSpy done(TMainAssembly::ToolCommands(*m_form)->SyntaxCheck(),
                            &TPhpSyntaxCheck::checkFinished);
            TModalReply answer(closeModal);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9, Qt::ControlModifier);
            QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 60000);
        };
        keyedCheck("<?php\necho 1;\n");
        const QString copy = path("links/Tarvelo_output_tmp.php");
        const QString keep = path("links/keep.php");
        QCOMPARE(readFile(copy), QByteArray("<?php\necho 1;\n"));
        QCOMPARE(::link(QFile::encodeName(copy).constData(), QFile::encodeName(keep).constData()),
                 0);
        // The interpreter's output as well.
        const QString output = path("links/Tarvelo_output_tmp.htm");
        const QString keepOutput = path("links/keep.htm");
        const QByteArray clean = readFile(output);
        QVERIFY2(clean.contains("No syntax errors"), clean.constData());
        QCOMPARE(::link(QFile::encodeName(output).constData(),
                        QFile::encodeName(keepOutput).constData()),
                 0);
        keyedCheck("<?php\necho 2\n");
        QCOMPARE(readFile(copy), QByteArray("<?php\necho 2\n"));
        QVERIFY(readFile(output).contains("Parse error"));
        QCOMPARE(readFile(keep), QByteArray("<?php\necho 1;\n"));
        QCOMPARE(readFile(keepOutput), clean);

        const QString mine = path("links/mine.php");
        writeFile(mine, "<?php // mine\n");
        QVERIFY(QFile::remove(copy));
        QCOMPARE(::symlink("mine.php", QFile::encodeName(copy).constData()), 0);
        keyedCheck("<?php\necho 3;\n");
        QCOMPARE(readFile(mine), QByteArray("<?php // mine\n"));
        QVERIFY(!QFileInfo(copy).isSymLink());
        QCOMPARE(readFile(copy), QByteArray("<?php\necho 3;\n"));
        QCOMPARE(readFile(keep), QByteArray("<?php\necho 1;\n"));
    }

    // A document without a file is checked in the user data folder; without an interpreter
    // the check ends without a word.
    void syntaxCheckUnsavedAndNoInterpreter()
    {
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php"));
        // A new PHP document straight away ("New..." asks for the kind first).
        item(cmd::MenuItemFileNewPHP)->trigger();
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        QVERIFY(window && !QFileInfo(window->File().FFileName).isFile());
        window->EditMemo()->setText("<?php\n$a = ;\n");
        check();
        QCOMPARE(listed(list()).size(), 1);
        QCOMPARE(list()->Messages().first().Line, QString("2"));
        const QString output = TMainAssembly::UserDataFolder() + "Tarvelo_output_tmp.htm";
        QVERIFY(window->TempFiles().contains(output));
        QVERIFY(readFile(output).contains("Parse error"));

        set("editDebugPathPHPInterpreter.Text", path("no/php"));
        list()->Clear();
        TModalReply none; // any dialog fails the test
        item(cmd::btn_SyntaxCheck)->trigger();
        QVERIFY(!TMainAssembly::ToolCommands(*m_form)->SyntaxCheck()->IsRunning());
        QCOMPARE(list()->Count(), 0);
    }

    // A check while the document's own run is going would write over its copy and page: it is
    // refused with a message, and the run's page stays whole.
    void syntaxCheckWhileRunning()
    {
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php"));
        TMainChildForm *window = open("busy/a.php", "<?php echo 'started'; flush(); "
                                                    "while (true) { usleep(1000); }\n");
        QSignalSpy done(window->Preview(), &TDocumentPreview::runFinished);
        window->Preview()->btn_preview()->click();
        QVERIFY(window->Preview()->IsRunning());
        QTRY_VERIFY_WITH_TIMEOUT(readFile(path("busy/Tarvelo_output_tmp.htm")) == "started", 20000);
        {
            TModalReply answer(closeModal);
            item(cmd::btn_SyntaxCheck)->trigger();
            QCOMPARE(answer.Seen, 1);
            QVERIFY2(answer.Text.startsWith("The document is still running."),
                     qPrintable(answer.Text));
        }
        QVERIFY(!TMainAssembly::ToolCommands(*m_form)->SyntaxCheck()->IsRunning());
        window->Preview()->btnStopRun->click();
        QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 20000);
        QCOMPARE(readFile(path("busy/Tarvelo_output_tmp.htm")), QByteArray("started"));
    }

    // The Debug menu enables the syntax check only with a document; the Page View menu marks
    // the active document's view.
    void menus()
    {
        QMenu *debug = m_form->findChild<QMenu *>(cmd::MenuItemDebug);
        QMenu *pageView = m_form->findChild<QMenu *>(cmd::btnPageView);
        QVERIFY(debug && pageView);
        emit debug->aboutToShow();
        QVERIFY(!item(cmd::btn_SyntaxCheck)->isEnabled());
        TMainChildForm *window = open("menus/a.html", "<p>x</p>\n");
        emit debug->aboutToShow();
        QVERIFY(item(cmd::btn_SyntaxCheck)->isEnabled());

        emit pageView->aboutToShow();
        QVERIFY(item(cmd::btnPageViewEdit)->isChecked());
        QVERIFY(!item(cmd::btnPageViewHTML)->isChecked());
        window->Preview()->btn_internalpreview()->click();
        emit pageView->aboutToShow();
        QVERIFY(item(cmd::btnPageViewHTML)->isChecked());
        QVERIFY(!item(cmd::btnPageViewEdit)->isChecked());
        QVERIFY(!item(cmd::btnPageViewPHP)->isChecked());
        QVERIFY(!item(cmd::btnPageViewDebug)->isChecked());
        item(cmd::btnPageViewEdit)->trigger();
        QVERIFY(window->Preview()->btn_edit()->isChecked());
    }

    // The PHP and Debug toolbars carry their own captions; their buttons run the menu's
    // commands and are enabled with them.
    void toolbarButtons()
    {
        auto buttonOf = [this](const char *toolbarName, const QString &caption) {
            auto *toolbar = m_form->findChild<QToolBar *>(toolbarName);
            toolbar->show();
            for (QAction *a : toolbar->actions()) {
                if (auto *b = qobject_cast<QToolButton *>(toolbar->widgetForAction(a));
                    b && b->text() == caption)
                    return b;
            }
            return static_cast<QToolButton *>(nullptr);
        };
        QVERIFY(buttonOf(cmd::tbXdebug, "Run without xDebug"));
        QVERIFY(buttonOf(cmd::tbXdebug, "Run with Parameters and without xDebug..."));
        QToolButton *check = buttonOf(cmd::ToolbarPHP, "Syntax Check");
        QVERIFY(check);
        QVERIFY(QTest::qWaitForWindowExposed(check));

        emit m_form->findChild<QMenu *>(cmd::MenuItemDebug)->aboutToShow();
        QVERIFY(!check->isEnabled());
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php"));
        open("toolbar/a.php", "<?php\nif (1) {\n");
        emit m_form->findChild<QMenu *>(cmd::MenuItemDebug)->aboutToShow();
        QVERIFY(check->isEnabled());
        list()->Clear();
        TModalReply noDialog;
        QSignalSpy done(TMainAssembly::ToolCommands(*m_form)->SyntaxCheck(),
                        &TPhpSyntaxCheck::checkFinished);
        QTest::mouseClick(check, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 60000);
        QVERIFY(list()->Count() >= 1);
        QCOMPARE(list()->Messages().first().Kind, QString("Parse error"));
    }

    // A document in a folder nothing may be written to: the run and the check say that the
    // copy cannot be written and end; the document and its folder stay as they were.
    void folderNotWritable()
    {
        set("editDebugPathPHPInterpreter.Text", QStandardPaths::findExecutable("php"));
        TMainChildForm *window = open("locked/a.php", "<?php echo 1;\n");
        window->EditMemo()->setText("<?php echo 2;\n");
        TReadOnlyFile locked(path("locked"));
        if (!locked.Active())
            QSKIP("this file system cannot make a folder read-only for root");
        list()->Clear();
        for (QAction *command : {item(cmd::btn_SyntaxCheck), item(cmd::MenuItemRunDebug)}) {
            TModalReply answer(closeModal);
            command->trigger();
            QTRY_VERIFY(answer.Seen == 1);
            QVERIFY2(answer.Text.startsWith("The copy " + path("locked/Tarvelo_output_tmp.php") +
                                            " could not be written"),
                     qPrintable(answer.Text));
        }
        QVERIFY(!window->Preview()->IsRunning());
        QCOMPARE(QDir(path("locked")).entryList(QDir::Files), QStringList({"a.php"}));
        QCOMPARE(readFile(path("locked/a.php")), QByteArray("<?php echo 1;\n"));
        QVERIFY(window->EditMemo()->Modified());
        QCOMPARE(list()->Count(), 0);
    }
};

TARVELO_WEBENGINE_TEST_MAIN(TestRunPhp)

#include "test_runphp.moc"
