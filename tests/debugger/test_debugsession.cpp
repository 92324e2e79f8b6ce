// Debugging and profiling in the program with the real php-cgi and Xdebug: the listener on a free
// loopback port, the commands as the user gives them, the windows and the output page.
#include "../BrowserPages.h"
#include "../ModalReply.h"
#include "../WebEngineTestMain.h"
#include "XdebugPeers.h"
#include "app/document/MainCld.h"
#include "app/document/MainCldPreview.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/WebJumpHistoryManager.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/frmSelectProfileSession.h"
#include "debugger/ui/frmXdebugCallStack.h"
#include "debugger/ui/frmXdebugContextVariables.h"
#include "debugger/ui/frmXdebugEvaluate.h"
#include "debugger/ui/frmXdebugEventLog.h"
#include "debugger/ui/frmXdebugWatches.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "debugger/ui/uMainFormDebugHandlers.h"
#include "debugger/ui/uMainFormProfilerCommands.h"
#include "debugger/ui/uPropertyTreeModel.h"
#include "debugger/ui/uXdebugSynEditManager.h"
#include "shell/ui/browser/uBrowserEngine.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uArgumentsDialog.h"
#include "shell/ui/uCommandNames.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <csignal>

namespace {

bool anyRow(const QTreeView *view, const QString &text)
{
    const QStringList all = rows(view->model());
    return std::any_of(all.begin(), all.end(),
                       [&](const QString &row) { return row.trimmed().startsWith(text); });
}

void copyFixture(const QString &name, const QString &folder)
{
    QVERIFY(QFile::copy(QStringLiteral(TARVELO_TEST_DATA "/") + name, folder + "/" + name));
}

int markedLine(const QString &path, const QByteArray &mark)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(mark))
            return i + 1;
    return 0;
}

// The text of the page a browser shows, once it holds the wanted text.
QString waitForPageText(QWidget *view, const QString &wanted)
{
    QString text;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < WaitMs) {
        text = evalJs(view, "document.body ? document.body.innerText : ''",
                      int(qMax<qint64>(0, WaitMs - timer.elapsed())))
                   .toString();
        if (text.contains(wanted))
            break;
        QTest::qWait(50);
    }
    return text;
}

// The main window with the listener on a free port and the debugging interpreter set.
struct Window
{
    TMainForm form;
    TMainFormDebugCommands *debug = TMainAssembly::DebugCommands(form);

    Window()
    {
        TMainAssembly::CreateProgramForms(form);
        TMainAssembly::Host(form).Workbench.Settings().SetValue("edt_php_debug.Text", "php-cgi");
        form.show();
        // On a free port, which the settings name too (they would move it back).
        const int port = freeSettingsPort();
        QVERIFY(TMainAssembly::Host(form).Workbench.Settings().SetValue(
            "up_xdebug_listenport.Position", port));
        debug->WebXdebugServer()->SetListenPort(port);
        debug->WebXdebugServer()->Start();
    }
    bool Listening() const
    {
        return QTest::qWaitFor([this] { return debug->WebXdebugServer()->Listening(); }, WaitMs);
    }
    void Trigger(const char *name) { debug->Action(name)->trigger(); }
    QString SessionItem() const
    {
        const QList<QAction *> items = debug->TBSessionsContainer->actions();
        return items.isEmpty() ? QString() : items.first()->text();
    }
};

} // namespace

class TestDebugSession : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    // The windows that the first arrangement keeps behind the breakpoints, and the event log
    // it keeps hidden, make their lists when the user opens them from the Debug menu: a break
    // that came before fills them all the same, its contexts opened as they arrived.
    void windowsOpenedAfterBreak()
    {
        QTemporaryDir dir;
        copyFixture("include_main.php", dir.path());
        copyFixture("include_total.php", dir.path());
        const QString main = dir.filePath("include_main.php");
        const QString total = dir.filePath("include_total.php");

        Window w;
        QVERIFY(w.Listening());
        TXdebugSessions *sessions = w.debug->Sessions();
        sessions->Breakpoints()->ToggleBreakpoint(total, markedLine(total, "// BREAK"));
        sessions->Watches()->AddExpression("$sum");
        QVERIFY(w.form.OpenDocument(main));
        QTest::keyClick(&w.form, Qt::Key_F9);
        TfrmXdebugContextVariables *context =
            TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables();
        TfrmXdebugWatches *watches = TMainAssembly::DebugCommands(w.form)->frmXdebugWatches();
        QTRY_VERIFY_WITH_TIMEOUT(context->Model()->rowCount() > 1, WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(watches->HasValues(), WaitMs);
        QCoreApplication::processEvents();
        for (TDockableForm *window : std::initializer_list<TDockableForm *>{
                 context, watches, TMainAssembly::DebugCommands(w.form)->frmXdebugEventLog()})
            QVERIFY2(!window->ContentCreated(), qPrintable(window->objectName()));

        const auto open = [&](const char *item, TDockableForm *window,
                              const char *treeName) -> QTreeView * {
            w.Trigger(item);
            QTreeView *tree = nullptr;
            const bool shown = QTest::qWaitFor([&] {
                tree = window->findChild<QTreeView *>(QLatin1String(treeName));
                return tree && tree->isVisible();
            });
            return shown ? tree : nullptr;
        };
        QTreeView *variables = open(cmd::acDebugWinContextVariables, context, "VariablesTree");
        QVERIFY(variables);
        QVERIFY(anyRow(variables, "$sum|int|6"));
        QVERIFY(variables->model()->rowCount() > 1);
        for (int row = 0; row < variables->model()->rowCount(); ++row)
            QVERIFY(variables->isExpanded(variables->model()->index(row, 0)));

        QTreeView *watched = open(cmd::acDebugWinWatches, watches, "WatchesTree");
        QVERIFY(watched);
        QVERIFY(anyRow(watched, "$sum|int|6"));

        // The listener's start was logged before the log was first shown.
        QTreeView *log =
            open(cmd::acDebugWinEventLog, TMainAssembly::DebugCommands(w.form)->frmXdebugEventLog(),
                 "EventLogList");
        QVERIFY(log);
        QVERIFY(log->model()->rowCount() > 0);

        w.Trigger(cmd::acDebugStop);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
    }

    // F9 on a script that includes a file with a breakpoint: the break shows in the included
    // file with its stack, variables and watch; F8 steps, F9 runs to the end, Terminate ends the
    // session and the output page shows.
    void breakInIncludedFile()
    {
        QTemporaryDir dir;
        copyFixture("include_main.php", dir.path());
        copyFixture("include_total.php", dir.path());
        const QString main = dir.filePath("include_main.php");
        const QString total = dir.filePath("include_total.php");
        const int breakLine = markedLine(total, "// BREAK");
        const int nextLine = markedLine(total, "// NEXT");

        Window w;
        QVERIFY(w.Listening());
        TXdebugSessions *sessions = w.debug->Sessions();
        sessions->Breakpoints()->ToggleBreakpoint(total, breakLine);
        sessions->Watches()->AddExpression("$sum");
        QVERIFY(w.form.OpenDocument(main));

        const auto *history = TMainAssembly::CodeCommands(w.form)->WebJumpHistoryManager();
        const qsizetype jumps = history->BackList().size();
        QTest::keyClick(&w.form, Qt::Key_F9);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->ExecutionPointLine, breakLine, WaitMs);
        // A break is no jump of the user's.
        QCOMPARE(history->BackList().size(), jumps);
        QCOMPARE(w.debug->ExecutionPointFile, total);
        TMainChildForm *active = TMainAssembly::ActiveDocument(w.form);
        QCOMPARE(active->File().FFileName, total);
        QCOMPARE(w.debug->SynEditManager()->RunMark().Editor, active->EditMemo());
        QCOMPARE(w.debug->SynEditManager()->RunMark().Line, breakLine);
        QCOMPARE(active->EditMemo()->CaretLine(), breakLine);
        QCOMPARE(w.debug->Action(cmd::acDebugRun)->text(), QString("Continue"));
        QVERIFY(w.SessionItem().endsWith("[Break]"));
        QVERIFY(w.debug->Action(cmd::acDebugShowExecutionPoint)->isEnabled());

        // The replies that follow the break fill the windows.
        QTRY_VERIFY_WITH_TIMEOUT(
            anyRow(TMainAssembly::DebugCommands(w.form)->frmXdebugCallStack()->CallStackTree(),
                   "total|"),
            WaitMs);
        QVERIFY(anyRow(TMainAssembly::DebugCommands(w.form)->frmXdebugCallStack()->CallStackTree(),
                       "{main}|"));
        QTRY_VERIFY_WITH_TIMEOUT(
            anyRow(
                TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->VariablesTree(),
                "$sum|int|6"),
            WaitMs);
        QVERIFY(anyRow(
            TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->VariablesTree(),
            "$list|array"));
        QTRY_VERIFY_WITH_TIMEOUT(
            anyRow(TMainAssembly::DebugCommands(w.form)->frmXdebugWatches()->WatchesTree(),
                   "$sum|int|6"),
            WaitMs);

        // A double-click in the call stack is one.
        emit TMainAssembly::DebugCommands(w.form)->frmXdebugCallStack()->GotoFilePositionRequested(
            main, 4);
        QCOMPARE(history->BackList().size(), jumps + 1);
        QCOMPARE(TMainAssembly::ActiveDocument(w.form)->File().FFileName, main);

        QTest::keyClick(&w.form, Qt::Key_F8);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SynEditManager()->RunMark().Line, nextLine, WaitMs);
        QCOMPARE(w.debug->ExecutionPointLine, nextLine);
        // The step's break is read before going on: its context requests are then queued ahead
        // of the run, so none reaches the engine after the script has ended.
        QTRY_VERIFY_WITH_TIMEOUT(
            anyRow(
                TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->VariablesTree(),
                "$sum|int|12"),
            WaitMs);

        // To the end: the session waits in "Stopping" until it is ended.
        QTest::keyClick(&w.form, Qt::Key_F9);
        QTRY_VERIFY_WITH_TIMEOUT(w.SessionItem().endsWith("[Stopping]"), WaitMs);
        QVERIFY(!w.debug->Action(cmd::acDebugShowExecutionPoint)->isEnabled());
        w.Trigger(cmd::acDebugStop);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
        QCOMPARE(w.debug->Action(cmd::acDebugRun)->text(), QString("Run"));
        QCOMPARE(w.SessionItem(), QString("(No active session found)"));
        QVERIFY(w.debug->SynEditManager()->RunMark().Editor == nullptr);

        // The output page in the active document window, its header block commented out.
        QVERIFY(TMainAssembly::ActiveDocument(w.form)->Preview()->PreviewShown());
        QVERIFY(TMainAssembly::ActiveDocument(w.form)->Preview()->btn_debug()->isChecked());
        const QString page = w.debug->Handlers()->mXdebugOutput;
        QVERIFY2(page.contains("<p>total 12 for hello</p>"), qPrintable(page));
        QCOMPARE(waitForPageText(TMainAssembly::ActiveDocument(w.form)->Preview()->BrowserPreview(),
                                 "total 12 for hello")
                     .trimmed(),
                 QString("total 12 for hello"));

        const QStringList log = TMainAssembly::DebugCommands(w.form)->frmXdebugEventLog()->Lines();
        const auto logged = [&log](const QString &text) {
            return std::any_of(log.begin(), log.end(),
                               [&](const QString &line) { return line.contains(text); });
        };
        QVERIFY(
            logged(QStringLiteral("Script break in file %1at %2 line").arg(total).arg(breakLine)));
        QVERIFY(logged("\" started: "));
        QVERIFY(logged("\" finished"));
        QVERIFY(logged("Xdebug server started"));
    }

    // With the default break on warnings: a warning in the included file stops the script and
    // its dialog opens; the engine's replies fill the windows meanwhile, and after OK and F9 the
    // next break shows where the engine stopped. The included file's window still showed an
    // earlier run's page: the break shows its editor.
    void warningBreak()
    {
        QTemporaryDir dir;
        copyFixture("warning_main.php", dir.path());
        copyFixture("warning_helper.php", dir.path());
        const QString main = dir.filePath("warning_main.php");
        const QString helper = dir.filePath("warning_helper.php");
        const int warningLine = markedLine(helper, "// WARNING");
        const int nextLine = markedLine(main, "// NEXT");

        Window w;
        QVERIFY(w.Listening());
        w.debug->Sessions()->Breakpoints()->ToggleBreakpoint(main, nextLine);
        QVERIFY(w.form.OpenDocument(helper));
        TMainChildForm *helperWindow = TMainAssembly::ActiveDocument(w.form);
        helperWindow->Preview()->ShowDebugOutput("<p>an earlier run</p>");
        QVERIFY(helperWindow->Preview()->PreviewShown());
        QVERIFY(w.form.OpenDocument(main));

        TModalReply reply([](QWidget *modal) {
            QTimer::singleShot(300, modal, [modal] { press(QMessageBox::Ok)(modal); });
        });
        QTest::keyClick(&w.form, Qt::Key_F9);
        QTRY_COMPARE_WITH_TIMEOUT(reply.Seen, 1, WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), WaitMs);
        QCOMPARE(reply.Texts, QStringList{"Warning\n\nUndefined array key 7"});
        QCOMPARE(w.debug->ExecutionPointFile, helper);
        QCOMPARE(w.debug->ExecutionPointLine, warningLine);
        QCOMPARE(TMainAssembly::ActiveDocument(w.form), helperWindow);
        QVERIFY(!helperWindow->Preview()->PreviewShown());
        QVERIFY(helperWindow->EditMemo()->isVisible());
        QCOMPARE(w.debug->SynEditManager()->RunMark().Editor, helperWindow->EditMemo());
        QCOMPARE(w.debug->SynEditManager()->RunMark().Line, warningLine);
        QTRY_VERIFY_WITH_TIMEOUT(
            anyRow(TMainAssembly::DebugCommands(w.form)->frmXdebugCallStack()->CallStackTree(),
                   "pick|"),
            WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            anyRow(
                TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->VariablesTree(),
                "$first|int|1"),
            WaitMs);

        // Back in the main window once the dialog has gone, as the user is.
        w.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        QTest::keyClick(&w.form, Qt::Key_F9);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->ExecutionPointLine, nextLine, WaitMs);
        QCOMPARE(w.debug->ExecutionPointFile, main);
        QCOMPARE(w.debug->SynEditManager()->RunMark().Line, nextLine);
        QCOMPARE(TMainAssembly::ActiveDocument(w.form)->File().FFileName, main);
        QTRY_VERIFY_WITH_TIMEOUT(
            anyRow(TMainAssembly::DebugCommands(w.form)->frmXdebugCallStack()->CallStackTree(),
                   "{main}|"),
            WaitMs);
        QVERIFY(!anyRow(TMainAssembly::DebugCommands(w.form)->frmXdebugCallStack()->CallStackTree(),
                        "pick|"));
        QTRY_VERIFY_WITH_TIMEOUT(
            anyRow(
                TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->VariablesTree(),
                "$value|int|1"),
            WaitMs);
        QCOMPARE(reply.Seen, 1);

        w.Trigger(cmd::acDebugStop);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
    }

    // An uncaught exception stops at the fatal error with the engine's frames gone: after OK the
    // session is still there, Context Variables shows what the engine said, a watch and an
    // evaluation with blanks are evaluated (or say why not), and F7 is answered.
    void uncaughtException()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath("exc.php");
        {
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(
                "<?php\nfunction boom($x) {\n    throw new RuntimeException(\"bad $x\");\n}\n"
                "$price = 3;\n$qty = 4;\nboom(5);\n");
        }
        Window w;
        QVERIFY(w.Listening());
        w.debug->Sessions()->Watches()->AddExpression("$price * $qty");
        QVERIFY(w.form.OpenDocument(script));
        TModalReply reply([](QWidget *modal) {
            QTimer::singleShot(300, modal, [modal] { press(QMessageBox::Ok)(modal); });
        });
        QTest::keyClick(&w.form, Qt::Key_F9);
        QTRY_COMPARE_WITH_TIMEOUT(reply.Seen, 1, WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), WaitMs);
        QVERIFY(reply.Texts.value(0).startsWith("Fatal error\n\nUncaught RuntimeException: bad 5"));
        QCOMPARE(w.debug->ExecutionPointLine, 3);
        QCOMPARE(w.debug->SessionCount(), 1);
        QTreeView *variables =
            TMainAssembly::DebugCommands(w.form)->frmXdebugContextVariables()->VariablesTree();
        QTRY_VERIFY_WITH_TIMEOUT(anyRow(variables, "Locals|"), WaitMs);
        QVERIFY2(anyRow(variables, "Locals|error|stack depth invalid") ||
                     variables->model()->rowCount(variables->model()->index(0, 0)) > 0,
                 qPrintable(rows(variables->model()).join('\n')));
        QTRY_VERIFY_WITH_TIMEOUT(
            anyRow(TMainAssembly::DebugCommands(w.form)->frmXdebugWatches()->WatchesTree(),
                   "$price * $qty|int|12"),
            WaitMs);

        // Evaluate, typed and entered as the user does.
        w.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        TfrmXdebugEvaluate *evaluate = TMainAssembly::DebugCommands(w.form)->frmXdebugEvaluate();
        evaluate->show();
        QTreeView *result = evaluate->EvaluateTree();
        evaluate->cbEval()->lineEdit()->setFocus();
        // Keys reach the focus widget, the box, which hands them to its line edit once.
        QTest::keyClicks(QApplication::focusWidget(), "intdiv(1, 0)");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(anyRow(result, "intdiv(1, 0)|error|"), WaitMs);
        QVERIFY(!anyRow(result, "intdiv(1, 0)|error||"));
        evaluate->cbEval()->setEditText(QString());
        QTest::keyClicks(QApplication::focusWidget(), "$price * $qty + 1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(anyRow(result, "$price * $qty + 1|int|13"), WaitMs);
        QCOMPARE(w.debug->SessionCount(), 1);

        w.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        QTest::keyClick(&w.form, Qt::Key_F7);
        QTRY_VERIFY_WITH_TIMEOUT(w.SessionItem().endsWith("[Stopping]"), WaitMs);
        w.Trigger(cmd::acDebugStop);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
    }

    // A debugged script's $_GET is the query the user gave, nothing more.
    void queryString()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath("q.php");
        {
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<?php\necho '<p>', json_encode($_GET), '</p>';\n");
        }
        Window w;
        QVERIFY(w.Listening());
        QVERIFY(w.form.OpenDocument(script));
        {
            TModalReply reply([](QWidget *modal) {
                auto *dialog = qobject_cast<Tdlg_arguments *>(modal);
                QVERIFY(dialog);
                dialog->cb_arguments->setEditText("a=1&b=x%20y");
                dialog->accept();
            });
            w.Trigger(cmd::acDebugXParameters);
        }
        QTRY_VERIFY_WITH_TIMEOUT(w.SessionItem().endsWith("[Stopping]"), WaitMs);
        w.Trigger(cmd::acDebugStop);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
        const QString page = w.debug->Handlers()->mXdebugOutput;
        QVERIFY2(page.contains("<p>{\"a\":\"1\",\"b\":\"x y\"}</p>"), qPrintable(page));
    }

    // Exit while a looping script waits at a break: the script is stopped, not left running
    // without its debugger, and no interpreter the program started outlives it.
    void exitAtBreakEndsTheScript()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath("loop.php");
        const QString output = dir.filePath("loop.txt");
        {
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(
                "<?php\n$n = 0;\nwhile (true) {\n"
                "    file_put_contents(__DIR__ . '/loop.txt', \"$n\\n\", FILE_APPEND); // BREAK\n"
                "    $n++;\n    usleep(10000);\n}\n");
        }
        const auto running = [&script] { return interpretersOf(script); };
        const auto cleanUp = qScopeGuard([&running] {
            for (qint64 pid : running())
                ::kill(pid_t(pid), SIGKILL);
        });
        {
            Window w;
            QVERIFY(w.Listening());
            const int line = markedLine(script, "// BREAK");
            w.debug->Sessions()->Breakpoints()->ToggleBreakpoint(script, line);
            QVERIFY(w.form.OpenDocument(script));
            QTest::keyClick(&w.form, Qt::Key_F9);
            QTRY_COMPARE_WITH_TIMEOUT(w.debug->ExecutionPointLine, line, WaitMs);
            QCOMPARE(running().size(), 1);
            // On again to the same break, so the script has written and waits there.
            QTest::keyClick(&w.form, Qt::Key_F9);
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(output).size() > 0, WaitMs);
            QTRY_COMPARE_WITH_TIMEOUT(w.debug->ExecutionPointLine, line, WaitMs);
            // The document goes first (Ctrl+W in it), so the next start does not look for it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
            QVERIFY(TMainAssembly::Documents(w.form).isEmpty());
            QCOMPARE(w.debug->SessionCount(), 1);
            QVERIFY(w.form.close());
        }
        QTRY_VERIFY_WITH_TIMEOUT(running().isEmpty(), WaitMs);
        const qint64 size = QFileInfo(output).size();
        QTest::qWait(500);
        QCOMPARE(QFileInfo(output).size(), size);
    }

    // The program killed (kill -9) while a looping script waits at a break: the interpreter it
    // started for the session ends with it instead of running on without its debugger.
    void killedAtBreakEndsTheScript()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath("loop.php");
        {
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(
                "<?php\n$n = 0;\nwhile (true) {\n    $n++; // BREAK\n    usleep(10000);\n}\n");
        }
        const auto running = [&script] { return interpretersOf(script); };
        const auto cleanUp = qScopeGuard([&running] {
            for (qint64 pid : running())
                ::kill(pid_t(pid), SIGKILL);
        });
        const QString mark = dir.filePath("at-break");
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARVELO_TEST_SCRIPT", script);
        env.insert("TARVELO_TEST_MARK", mark);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.start(QCoreApplication::applicationFilePath(), {"programAtBreak"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mark), 3 * WaitMs);
        QCOMPARE(running().size(), 1);
        QCOMPARE(::kill(pid_t(program.processId()), SIGKILL), 0);
        QVERIFY(program.waitForFinished(WaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(running().isEmpty(), 2000);
    }

    // The program of killedAtBreakEndsTheScript: at a break of the named script, says so and waits
    // to be killed.
    void programAtBreak()
    {
        const QString script = qEnvironmentVariable("TARVELO_TEST_SCRIPT");
        if (script.isEmpty())
            QSKIP("run by killedAtBreakEndsTheScript");
        Window w;
        QVERIFY(w.Listening());
        const int line = markedLine(script, "// BREAK");
        w.debug->Sessions()->Breakpoints()->ToggleBreakpoint(script, line);
        QVERIFY(w.form.OpenDocument(script));
        QTest::keyClick(&w.form, Qt::Key_F9);
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->ExecutionPointLine, line, WaitMs);
        QFile mark(qEnvironmentVariable("TARVELO_TEST_MARK"));
        QVERIFY(mark.open(QIODevice::WriteOnly));
        mark.close();
        QTest::qWait(3 * WaitMs);
    }

    // A page larger than the browser takes directly goes through a temporary file of the window.
    void hugeOutputPage()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath("h.php");
        {
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<?php\n");
        }
        Window w;
        QVERIFY(w.form.OpenDocument(script));
        TMainChildForm *window = TMainAssembly::ActiveDocument(w.form);
        const QString page = "<p>" + QString(3 * 1024 * 1024, QLatin1Char('x')) + "</p>";
        window->Preview()->ShowDebugOutput(page);
        QCOMPARE(window->TempFiles().size(), 1);
        QFile file(window->TempFiles().first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), page.toUtf8());
        QTRY_COMPARE_WITH_TIMEOUT(BrowserEngine()->Url(window->Preview()->BrowserPreview()),
                                  QUrl::fromLocalFile(window->TempFiles().first()), WaitMs);
        QVERIFY(window->Preview()->btn_debug()->isChecked());
    }

    // A profiling run writes its file into the output folder; once its session has ended the
    // picker offers that file only, and OK opens it in the viewer in the folder.
    void profilingRun()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("profiles");
        QDir().mkpath(out);
        {
            QFile before(out + "/cachegrind.out.before");
            QVERIFY(before.open(QIODevice::WriteOnly));
        }
        copyFixture("profile.php", dir.path());
        const QString record = dir.filePath("viewer.txt");
        const QString viewer = dir.filePath("viewer.sh");
        {
            QFile script(viewer);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\npwd > '%1.part'\necho \"$1\" >> '%1.part'\n"
                                        "mv '%1.part' '%1'\n")
                             .arg(record)
                             .toUtf8());
            script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        }

        Window w;
        QVERIFY(w.Listening());
        TMainAssembly::Host(w.form).Workbench.Settings().SetValue("edt_xdebug_output.Text", out);
        TMainAssembly::Host(w.form).Workbench.Settings().SetValue("edt_xdebug_viewer.Text", viewer);
        QVERIFY(w.form.OpenDocument(dir.filePath("profile.php")));
        QStringList offered;
        TModalReply reply([&offered](QWidget *modal) {
            auto *picker = qobject_cast<TfrmSelectProfileSession *>(modal);
            QVERIFY(picker);
            for (int i = 0; i < picker->lbFiles->count(); ++i)
                offered << picker->lbFiles->item(i)->text();
            QCOMPARE(picker->lbFiles->currentRow(), 0);
            picker->btnOk->click();
        });
        w.form.findChild<QAction *>(cmd::acDebugProfiling)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(w.SessionItem().endsWith("[Stopping]"), WaitMs);
        w.Trigger(cmd::acDebugStop);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record), WaitMs);
        QCOMPARE(offered.size(), 1);

        QStringList made = QDir(out).entryList(QDir::Files);
        made.removeAll("cachegrind.out.before");
        QCOMPARE(made.size(), 1);
        QFile recorded(record);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(recorded.readAll()).split('\n');
        QCOMPARE(QDir(lines.value(0)).canonicalPath(), QDir(out).canonicalPath());
        QCOMPARE(lines.value(1), out + "/" + made.first());
        QVERIFY(QFileInfo(lines.value(1)).size() > 0);
    }
};

TARVELO_WEBENGINE_TEST_MAIN(TestDebugSession)

#include "test_debugsession.moc"
