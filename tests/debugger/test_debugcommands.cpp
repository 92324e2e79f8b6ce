// The main window's debugger commands without a real engine: the checks before a run and the
// command lines it starts, the listener and session commands against a scripted engine, the
// output page, and the profiler's file picker.
#include "../ModalReply.h"
#include "XdebugPeers.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/uMainNewDocuments.h"
#include "debugger/uXdebugOutputPage.h"
#include "debugger/uXdebugProfileFiles.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/frmSelectProfileSession.h"
#include "debugger/ui/frmXdebugCallStack.h"
#include "debugger/ui/frmXdebugEvaluate.h"
#include "debugger/ui/frmXdebugEvaluateTip.h"
#include "debugger/ui/frmXdebugEventLog.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "debugger/ui/uMainFormDebugHandlers.h"
#include "debugger/ui/uMainFormProfilerCommands.h"
#include "debugger/ui/uPropertyTreeModel.h"
#include "debugger/ui/uXdebugSynEditManager.h"
#include "shell/dlgConstants.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uArgumentsDialog.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

namespace {

// Drives a real main form whose process starters are replaced by a recorder, so a triggered
// command ends as an entry in a list that the test compares. Most tests build a Window of their
// own and call Listen, after which a FakeEngine connects to that listener's port and plays the PHP
// side by sending init, automatic answers and hand-written replies. Modal dialogs are answered by
// a TModalReply, which must be in place before the step that opens the dialog. Sockets, replies
// and dialogs are served by the event loop, so their effects are polled with the QTRY macros, and
// the order of the waits decides which request a reply belongs to.
struct TStart
{
    // The fields are filled by position in the recorder below, so their order must stay program,
    // arguments, folder, environment. Swapping two of the same type would still compile and mix up
    // the records.
    QString Program;
    QStringList Arguments;
    QString Folder;
    QStringList Environment;
};

// A main window whose debugger starts nothing but records what it would start.
struct Window
{
    TMainForm form;
    // Initialised from form, so form has to stay declared above it: members are constructed in the
    // order of their declaration.
    TMainFormDebugCommands *debug = TMainAssembly::DebugCommands(form);
    QList<TStart> starts;
    // One entry for each time the preferences action fires. An empty list therefore proves that a
    // command did not send the user to the preferences.
    QStringList preferencePages;

    // The lambdas made here keep a pointer to this Window, so it must stay where it was
    // constructed and must not be copied or moved.
    Window()
    {
        TMainAssembly::CreateProgramForms(form);
        const auto record = [this](const QString &program, const QStringList &arguments,
                                   const QString &folder, const QStringList &environment) {
            starts.append({program, arguments, folder, environment});
        };
        // Both starters get the same recorder, so starts keeps a single order over all launches
        // but does not tell which of the two was used.
        debug->SetStarters(record, record);
        // The page the preferences were asked to open at.
        if (QAction *preferences = form.findChild<QAction *>(cmd::MenuItemOptionsPreferences))
            QObject::connect(preferences, &QAction::triggered, &form, [this, preferences] {
                // The property is read when the action fires, so the list holds the page that was
                // asked for at that moment.
                preferencePages << preferences->property("tvPage").toString();
            });
        // A bare name, while debugChecks expects the full path that findExecutable gives for it.
        // The tests that expect a start therefore need php-cgi on the search path.
        TMainAssembly::Host(form).Workbench.Settings().SetValue(
            QStringLiteral("edt_php_debug.Text"), QStringLiteral("php-cgi"));
        // The output page has its own test with a real engine.
        TMainAssembly::Host(form).Workbench.Settings().SetValue(
            QStringLiteral("chkxDebugShowOutput.Checked"), false);
    }
    // The name must belong to an existing action, because the pointer is used unchecked.
    // Triggering a disabled action does nothing and reports nothing, so a test waits until the
    // command is enabled, or checks its effect afterwards.
    void Trigger(const char *name) { debug->Action(name)->trigger(); }
    // Listens on a free port, which the settings name too (they would move it back).
    void Listen()
    {
        const int port = freeSettingsPort();
        QVERIFY(TMainAssembly::Host(form).Workbench.Settings().SetValue(
            "up_xdebug_listenport.Position", port));
        debug->WebXdebugServer()->SetListenPort(port);
        // A true result from Start is not yet taken as listening; that state is polled. Callers
        // may connect an engine once this returns. A failed check here ends only this helper, not
        // the test that called it.
        QVERIFY(debug->WebXdebugServer()->Start());
        QTRY_VERIFY_WITH_TIMEOUT(debug->WebXdebugServer()->Listening(), WaitMs);
    }
};

// Replaces the content of an existing file. The file is flushed and closed when the local object
// is destroyed, so the program can read the whole content as soon as this returns.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened gives the same empty result as an empty file, so compare
    // against content that is not empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDebugCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    // Qt Test runs this before the first test function, and so before the first Window exists.
    // Settings looked up through this variable then land in the temporary folder, which is removed
    // together with the test object.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    // The commands with their captions and keys, in the Debug menu and on the Debug toolbar.
    void commands()
    {
        Window w;
        const struct
        {
            const char *name;
            const char *caption;
            // An empty text stands for no shortcut: it builds an empty key sequence, which equals
            // the one of an action without a key.
            const char *key;
        } rows[] = {
            {cmd::acDebugRun, "Debug", "F9"},
            {cmd::acDebugXParameters, "Debug with Parameters...", ""},
            {cmd::acDebugNewSession, "Start new session", ""},
            {cmd::acDebugRunWithoutDebugger, "Run without debugger", "Ctrl+Shift+F9"},
            {cmd::acDebugStepInto, "Step into", "F7"},
            {cmd::acDebugStepOver, "Step over", "F8"},
            {cmd::acDebugStepOut, "Run until return", "Shift+F8"},
            {cmd::acDebugRunToCursor, "Run to cursor", "F4"},
            {cmd::acDebugStop, "Terminate", "Ctrl+F2"},
            {cmd::acDebugAddWatch, "Add watch", "Ctrl+F5"},
            {cmd::acDebugToggleBreakpoint, "Toggle breakpoint", "F5"},
            {cmd::acDebugShowExecutionPoint, "Show execution point", ""},
            {cmd::acDebugWinCallstack, "Callstack", ""},
            {cmd::acDebugServerStart, "Start server", ""},
            {cmd::acDebugServerStop, "Stop server", ""},
            {cmd::acDebugServerRestart, "Restart server", ""},
            {cmd::btnDebugConfigure, "Configure...", ""},
        };
        for (const auto &row : rows) {
            QAction *a = w.debug->Action(row.name);
            // Stops at a missing action with its name in the message, before the pointer is used
            // in the lines below.
            QVERIFY2(a, row.name);
            QCOMPARE(a->text(), QString(row.caption));
            QCOMPARE(a->shortcut(), QKeySequence(QLatin1String(row.key)));
        }
        QCOMPARE(w.form.findChild<QAction *>(cmd::acDebugProfiling)->shortcut(),
                 QKeySequence("Alt+P"));
        // Off until the listener runs, a session exists or a break happened; Run to cursor
        // starts a session of its own.
        for (const char *name :
             {cmd::acDebugServerStop, cmd::acDebugServerRestart, cmd::acDebugStepInto,
              cmd::acDebugStop, cmd::acDebugShowExecutionPoint, cmd::acDebugToggleBreakpoint})
            QVERIFY2(!w.debug->Action(name)->isEnabled(), name);
        QVERIFY(w.debug->Action(cmd::acDebugRunToCursor)->isEnabled());

        // The Debug submenu: Debug, then the sessions ("none" while there is none).
        QMenu *sessions = w.debug->TBSessions;
        // Stands in for opening the menu, which the test never shows. The entries are read only
        // after the signal, so they are the ones a user would see.
        emit sessions->aboutToShow();
        QCOMPARE(sessions->actions().first()->objectName(), QString(cmd::tbRun));
        QCOMPARE(sessions->actions().last()->text(), QString("(No active session found)"));
        auto *menu = w.form.findChild<QMenu *>(cmd::MenuItemDebug);
        // Comes before the check so that contains looks at the menu after its deferred items have
        // been placed.
        TDeferredMenuItems::Place(menu);
        QVERIFY(menu->actions().contains(w.debug->Action(cmd::acDebugStepOver)));
        auto *toolbar = w.form.findChild<QToolBar *>(cmd::tbXdebug);
        QVERIFY(toolbar->actions().contains(w.form.findChild<QAction *>(cmd::acDebugProfiling)));
    }

    // What Debug checks before it starts anything, and the command line it starts.
    void debugChecks()
    {
        QTemporaryDir dir;
        // The space in the name is deliberate: the path has to arrive in SCRIPT_FILENAME whole and
        // without quotes.
        const QString script = dir.filePath("a b.php");
        writeFile(script, "<?php\necho 1;\n");
        // The script and its query go in the CGI variables, not on the command line.
        const QStringList plain = {"-dxdebug.mode=debug", "-dxdebug.client_port=PORT"};
        // Shared by the rows that start something, since they run the same script without a query.
        // The lists are compared as they stand, so the order of the variables counts too.
        const QStringList environment = {"GATEWAY_INTERFACE=CGI/1.1", "REQUEST_METHOD=GET",
                                         "SCRIPT_FILENAME=" + script, "QUERY_STRING=",
                                         "REDIRECT_STATUS=200",       "XDEBUG_SESSION=tarv"};
        const QString notListening = "The debug server is not listening, so the script would run "
                                     "without stopping (or be debugged by whichever program "
                                     "listens on port PORT).\n\nStart it with Debug > Debug "
                                     "Server > Start server, then debug again.";
        const QString cgi = QStandardPaths::findExecutable("php-cgi");
        const QString notFound = TfrmConstants::Text(TMsg::lblPHPInterpreterNotFound);
        const QString modified = "The file a b.php has been modified, do you want to save the "
                                 "changes and continue the debugging?";
        // Changes only the text in the editor. The file on disk keeps its content, which the
        // Ignore row checks at the end and which the later rows open again.
        const auto modify = [&](Window &w) {
            w.form.OpenDocument(script);
            TMainAssembly::ActiveDocument(w.form)->EditMemo()->insert("x");
        };

        // Each row gives the state before the command and everything that may come out of it: the
        // answers to its dialogs, their texts, the argument lists started and the preference
        // pages. An empty list means that this kind of result must not occur.
        const struct
        {
            const char *name;
            // Runs after Listen, so a row can stop the listener again or override a setting made
            // by the Window constructor.
            std::function<void(Window &)> setUp;
            // One handler for each dialog, in the order they appear. Their number is compared with
            // the dialogs seen, so an extra or a missing dialog fails the row. The first row
            // answers two modal windows but expects one text.
            QList<TModalReply::Handler> answers;
            QStringList texts;
            QList<QStringList> starts;
            QStringList pages;
        } rows[] = {
            {"no interpreter, no document",
             [](Window &w) {
                 TMainAssembly::Host(w.form).Workbench.Settings().SetValue("edt_php_debug.Text",
                                                                           "/nonexistent/php-cgi");
             },
             {press(QMessageBox::Ok), closeModal},
             {notFound},
             {},
             {"debugger"}},
            {"no document", [](Window &) {}, {}, {}, {}, {}},
            {"remote",
             [](Window &w) {
                 w.form.OpenRemoteDocument("<?php\n", "example.org", nullptr, "acc", 21,
                                           "/www/r.php", "me");
             },
             {press(QMessageBox::Ok)},
             {"In order to start debugging the file r.php it must be saved local on your "
              "computer."},
             {},
             {}},
            {"never saved, No",
             [](Window &w) { TMainAssembly::NewDocuments(w.form)->NewPHP(); },
             {press(QMessageBox::No)},
             {"In order to start debugging the file Untitled 1 must be saved, do you want to "
              "save the file now?"},
             {},
             {}},
            {"modified, Cancel", modify, {press(QMessageBox::Cancel)}, {modified}, {}, {}},
            {"modified, Ignore", modify, {press(QMessageBox::Ignore)}, {modified}, {plain}, {}},
            {"saved, with a php.ini",
             [&](Window &w) {
                 // The option and its path are separate arguments, so the space needs no quotes.
                 // The expected list is -c, /etc/my php.ini, and then the two -d options in the
                 // same order as without a php.ini.
                 TMainAssembly::Host(w.form).Workbench.Settings().SetValue(
                     "edt_php_configuration.Text", "/etc/my php.ini");
                 w.form.OpenDocument(script);
             },
             {},
             {},
             {QStringList{"-c", "/etc/my php.ini"} + plain},
             {}},
            // Nobody would take the session: the user is told, nothing runs.
            {"listener stopped",
             [&](Window &w) {
                 // Waits until the port is really given up. Otherwise the command could still find
                 // the server listening and start the script instead of warning.
                 w.debug->WebXdebugServer()->Stop();
                 QTRY_VERIFY(!w.debug->WebXdebugServer()->Listening());
                 w.form.OpenDocument(script);
             },
             {press(QMessageBox::Ok)},
             {notListening},
             {},
             {}},
        };
        for (const auto &row : rows) {
            Window w;
            w.Listen();
            row.setUp(w);
            // Each Window listens on a port of its own, so the number is read per row, after setUp
            // and just before the command runs.
            const QString port = QString::number(w.debug->WebXdebugServer()->ListenPort());
            {
                // In place before the trigger because the dialogs are answered while Trigger is
                // still running: the count is compared as soon as it returns.
                TModalReply reply(row.answers);
                w.Trigger(cmd::acDebugRun);
                QCOMPARE(reply.Seen, int(row.answers.size()));
                QStringList texts = row.texts;
                // The match is case-sensitive, so only the capital word is replaced: with port
                // 40123 the text "listens on port PORT" becomes "listens on port 40123".
                texts.replaceInStrings("PORT", port);
                QVERIFY2(reply.Texts == texts, row.name);
            }
            QList<QStringList> started;
            // Program and environment are checked for each recorded start, and the arguments are
            // collected to be compared as a whole. A row without starts passes through here and is
            // settled by the comparison below.
            for (const TStart &start : w.starts) {
                QCOMPARE(start.Program, cgi);
                QCOMPARE(start.Environment, environment);
                started << start.Arguments;
            }
            QList<QStringList> expected = row.starts;
            for (QStringList &arguments : expected)
                arguments.replaceInStrings("PORT", port);
            QVERIFY2(started == expected, row.name);
            QVERIFY2(w.preferencePages == row.pages, row.name);
            // Ignore runs the script without saving, so the x typed into the editor must not have
            // reached the file.
            if (QByteArrayView(row.name) == "modified, Ignore")
                QCOMPARE(readFile(script), QByteArray("<?php\necho 1;\n"));
        }
    }

    // Debug, F4 and the step commands with a session open go to the session; a second Run to
    // cursor while the first waits for its session starts nothing more.
    void sessionCommands()
    {
        // Has no answers prepared, because no step of this test is meant to open a dialog. It is
        // declared first and so lasts until the end of the test.
        TModalReply unexpected;
        QTemporaryDir dir;
        const QString script = dir.filePath("s.php");
        writeFile(script, "<?php\n$a = 1;\n$b = 2;\n$c = 3;\n");
        Window w;
        TWebXdebugServer *server = w.debug->WebXdebugServer();
        w.Listen();
        QTRY_VERIFY_WITH_TIMEOUT(server->Listening(), WaitMs);
        QVERIFY(w.form.OpenDocument(script));
        TMainAssembly::ActiveDocument(w.form)->EditMemo()->SetCaret(3, 1);

        w.Trigger(cmd::acDebugRunToCursor);
        w.Trigger(cmd::acDebugRunToCursor);
        QCOMPARE(w.starts.size(), 1);
        // Set by the first trigger and kept until a session arrives, which is why the second
        // trigger adds no start. Below it must be false once the session has been told to run.
        QVERIFY(w.debug->RunToCursorPending);

        // The engine the start would have brought.
        FakeEngine engine(quint16(server->ListenPort()));
        // Switched on before the init packet goes out, so that the commands the session sends in
        // return already find an engine that answers.
        engine.AnswerAll();
        engine.SendInit();
        QTRY_VERIFY2_WITH_TIMEOUT(engine.Commands().count("run") == 1,
                                  qPrintable(engine.Commands().join('\n')), WaitMs);
        QVERIFY(!w.debug->RunToCursorPending);
        // Taken after run has been seen, so the list already holds whatever was sent before it.
        const QStringList commands = engine.Commands();
        // In DBGp, -r 1 marks a temporary breakpoint, which the engine removes after the first
        // hit, so the cursor line does not stop later runs. The position is -1 when no command
        // matches, and the next check then prints the whole list.
        const qsizetype cursor = commands.indexOf(
            QRegularExpression("^breakpoint_set -t line -s enabled -r 1 -n 3 -f file://.*s.php$"));
        QVERIFY2(cursor >= 0, qPrintable(commands.join('\n')));
        QVERIFY(cursor < commands.indexOf("run"));
        QCOMPARE(w.debug->Action(cmd::acDebugRun)->text(), QString("Continue"));
        QVERIFY(w.debug->Action(cmd::acDebugStop)->isEnabled());

        // At the break the session continues: no second interpreter. Each command waits for the
        // engine's break to be handled, which enables the step commands again: a command queued
        // while the session runs is dropped by that break, and a disabled one does nothing.
        QAction *stepOver = w.debug->Action(cmd::acDebugStepOver);
        QTRY_VERIFY_WITH_TIMEOUT(stepOver->isEnabled(), WaitMs);
        w.Trigger(cmd::acDebugRun);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Commands().count("run") == 2, WaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(stepOver->isEnabled(), WaitMs);
        w.Trigger(cmd::acDebugStepOver);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Commands().contains("step_over"), WaitMs);
        // Still the single start made by Run to cursor: the continue and the step were sent
        // through the open session.
        QCOMPARE(w.starts.size(), 1);

        QTRY_VERIFY_WITH_TIMEOUT(stepOver->isEnabled(), WaitMs);
        w.Trigger(cmd::acDebugStop);
        QTRY_VERIFY_WITH_TIMEOUT(engine.Commands().contains("stop"), WaitMs);
        // Plays the engine's exit after stop. The form learns of the closed socket through the
        // event loop, so the session count is polled and not read at once.
        engine.m_socket.disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
        // After a session the caption is Run, while commands() finds Debug in a window that has
        // not had one yet.
        QCOMPARE(w.debug->Action(cmd::acDebugRun)->text(), QString("Run"));
        QVERIFY(!w.debug->Action(cmd::acDebugStop)->isEnabled());
        server->Stop();
    }

    void warningBreak_data()
    {
        QTest::addColumn<bool>("engineCloses");
        QTest::newRow("replies while the dialog is open") << false;
        QTest::newRow("engine closes while the dialog is open") << true;
    }
    // A break on a warning: its dialog waits for the user while the engine's replies keep coming.
    // They fill the windows, and after OK and Run the next break shows its line, with nothing
    // more from the engine. An engine that goes away meanwhile ends the session.
    void warningBreak()
    {
        QFETCH(bool, engineCloses);
        QTemporaryDir dir;
        const QString script = dir.filePath("w.php");
        writeFile(script, "<?php\nfunction pick() {\n    return $c;\n}\n$a = pick();\n");
        Window w;
        w.Listen();
        QVERIFY(w.form.OpenDocument(script));
        FakeEngine engine(quint16(w.debug->WebXdebugServer()->ListenPort()));
        // These two commands are recorded but not answered automatically, so the test decides when
        // a break and its stack arrive. Set before the session begins, since the first run follows
        // soon after init.
        engine.Held = {"run", "stack_get"};
        engine.AnswerAll();
        engine.SendInit();
        QTRY_VERIFY_WITH_TIMEOUT(engine.Commands().contains("run"), WaitMs);
        const QByteArray uri = PathToFileUri(script).toUtf8();
        auto breakAt = [&](int line, const QByteArray &message) {
            engine.Send("<response xmlns=\"urn:debugger_protocol_v1\" "
                        "xmlns:xdebug=\"https://xdebug.org/dbgp/xdebug\" command=\"run\" "
                        "transaction_id=\"" +
                        QByteArray::number(engine.LastId("run")) +
                        "\" status=\"break\" reason=\"ok\"><xdebug:message filename=\"" + uri +
                        "\" lineno=\"" + QByteArray::number(line) + "\"" + message +
                        "</xdebug:message></response>");
        };
        // Answers the latest stack_get with a single frame. Called before the new request has
        // arrived, it would carry the id of the previous one.
        auto stackAt = [&](int line) {
            engine.Send("<response xmlns=\"urn:debugger_protocol_v1\" command=\"stack_get\" "
                        "transaction_id=\"" +
                        QByteArray::number(engine.LastId("stack_get")) +
                        "\"><stack where=\"pick\" level=\"0\" type=\"file\" filename=\"" + uri +
                        "\" lineno=\"" + QByteArray::number(line) + "\"/></response>");
        };
        QTreeView *stack =
            TMainAssembly::DebugCommands(w.form)->frmXdebugCallStack()->CallStackTree();
        const QString top = QStringLiteral("pick|%1|") + script;

        int lineShown = 0;
        TModalReply reply([&](QWidget *modal) {
            // Read while the dialog is open, so the later comparison with 3 proves that the line
            // was marked before the warning asked for attention.
            lineShown = w.debug->SynEditManager()->RunMark().Line;
            // The engine answers the stack request the break sent while the user reads the
            // warning; the user answers later.
            QTRY_VERIFY_WITH_TIMEOUT(engine.Commands().contains("stack_get"), WaitMs);
            stackAt(3);
            if (engineCloses)
                engine.m_socket.disconnectFromHost();
            // The dialog stays open for another 300 ms, so that the stack reply or the disconnect
            // is handled while it is still waiting. Giving modal as the context cancels the timer
            // if the dialog is destroyed first.
            QTimer::singleShot(300, modal, [modal] { press(QMessageBox::Ok)(modal); });
        });
        breakAt(3, " exception=\"Warning\"><![CDATA[Undefined variable $c]]>");
        QTRY_COMPARE_WITH_TIMEOUT(reply.Seen, 1, WaitMs);
        // Waits for the dialog to be gone. Having been seen is not enough, because the answer
        // comes only after the delay above.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), WaitMs);
        QCOMPARE(reply.Texts, QStringList{"Warning\n\nUndefined variable $c"});
        QCOMPARE(lineShown, 3);
        if (engineCloses) {
            QTRY_COMPARE_WITH_TIMEOUT(w.debug->SessionCount(), 0, WaitMs);
            // The end of the session also clears the mark in the editor, although the break had
            // set it.
            QVERIFY(!w.debug->SynEditManager()->RunMark().Editor);
            return;
        }
        // The only stack reply so far was sent while the dialog was open, so this row shows that
        // it was handled and not lost.
        QTRY_COMPARE_WITH_TIMEOUT(rows(stack->model()).value(0), top.arg(3), WaitMs);
        QCOMPARE(w.debug->ExecutionPointLine, 3);

        w.Trigger(cmd::acDebugRun);
        // The second run must have arrived before breakAt looks up the id, or the reply would
        // answer the first run again.
        QTRY_COMPARE_WITH_TIMEOUT(engine.Commands().count("run"), 2, WaitMs);
        breakAt(5, ">");
        QTRY_COMPARE_WITH_TIMEOUT(w.debug->SynEditManager()->RunMark().Line, 5, WaitMs);
        QCOMPARE(w.debug->ExecutionPointLine, 5);
        // The same rule for the stack: the second request has to be in before stackAt(5) takes its
        // id.
        QTRY_COMPARE_WITH_TIMEOUT(engine.Commands().count("stack_get"), 2, WaitMs);
        stackAt(5);
        QTRY_COMPARE_WITH_TIMEOUT(rows(stack->model()).value(0), top.arg(5), WaitMs);
        QCOMPARE(reply.Seen, 1);
    }

    // Resting on "$a->b" asks for the property, then evaluates it when that fails; a reply for an
    // expression the mouse has left is dropped.
    void hoverEvaluation()
    {
        TModalReply unexpected;
        Window w;
        w.Listen();
        FakeEngine engine(quint16(w.debug->WebXdebugServer()->ListenPort()));
        // Held back so that the replies can be sent late and in a chosen order. The run command is
        // still answered automatically, which brings the break that the hover needs.
        engine.Held = {"property_get", "eval"};
        engine.AnswerAll();
        engine.SendInit();
        QTRY_VERIFY_WITH_TIMEOUT(engine.Commands().contains("run"), WaitMs);
        // The engine's break is handled first (it enables the step commands again): a hover
        // request queued before it would be dropped by it.
        QTRY_VERIFY_WITH_TIMEOUT(w.debug->Action(cmd::acDebugStepOver)->isEnabled(), WaitMs);
        const QByteArray head = "<response xmlns=\"urn:debugger_protocol_v1\" command=\"";
        auto reply = [&](const char *command, int id, const QByteArray &body) {
            engine.Send(head + command + "\" transaction_id=\"" + QByteArray::number(id) + "\">" +
                        body + "</response>");
        };

        TfrmXdebugEvaluateTip *tip = TMainAssembly::DebugCommands(w.form)->frmXdebugEvaluateTip();
        tip->EvaluateAt("$a->b", QPoint(10, 10));
        QTRY_VERIFY_WITH_TIMEOUT(engine.Commands().contains("property_get -n $a->b"), WaitMs);
        // An error reply makes the tip fall back to eval for the same expression. The wait below
        // sees that second request.
        reply("property_get", engine.LastId("property_get"),
              "<error code=\"300\"><message><![CDATA[can not get property]]></message></error>");
        // The expression travels as base64 after the two dashes: "$a->b" gives "eval -- JGEtPmI=".
        const QString eval = "eval -- " + QString::fromLatin1(QByteArray("$a->b").toBase64());
        QTRY_VERIFY_WITH_TIMEOUT(engine.Commands().contains(eval), WaitMs);
        // Kept now, so that the reply can be sent under this id after other requests have gone
        // out.
        const int late = engine.LastId("eval");

        // The mouse moves on before the value comes.
        tip->EvaluateAt("$c", QPoint(10, 10));
        QTRY_VERIFY_WITH_TIMEOUT(engine.Commands().contains("property_get -n $c"), WaitMs);
        // The id is looked up with the expression included, which picks the request for $c and not
        // the earlier one for $a->b. The value is sent encoded and has to show as plain text in
        // the tip.
        reply("property_get", engine.LastId("property_get -n $c"),
              "<property name=\"$c\" fullname=\"$c\" type=\"string\" encoding=\"base64\">"
              "<![CDATA[eHk=]]></property>");
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), WaitMs);
        QCOMPARE(rows(tip->VariablesTree->model()), QStringList{"$c|string|xy"});

        // The late reply comes before the Evaluate window's, which shows it has been read.
        TfrmXdebugEvaluate *evaluate = TMainAssembly::DebugCommands(w.form)->frmXdebugEvaluate();
        evaluate->cbEval()->setEditText("$e");
        evaluate->EvaluateExpression();
        QTRY_VERIFY_WITH_TIMEOUT(engine.Commands().contains("property_get -n $e"), WaitMs);
        // Carries the value 5 for the expression hovered first. Accepting it would replace the row
        // for $c, which the last comparison rules out.
        reply("eval", late,
              "<property name=\"$a->b\" fullname=\"$a->b\" type=\"int\"><![CDATA[5]]>"
              "</property>");
        // Sent second on the same connection, which keeps the order of the bytes. Once 7 shows in
        // the Evaluate window, the late reply before it has been read too.
        reply("property_get", engine.LastId("property_get -n $e"),
              "<property name=\"$e\" fullname=\"$e\" type=\"int\"><![CDATA[7]]></property>");
        QTRY_COMPARE_WITH_TIMEOUT(rows(evaluate->Model()), QStringList{"$e|int|7"}, WaitMs);
        QCOMPARE(rows(tip->VariablesTree->model()), QStringList{"$c|string|xy"});
    }

    // The listener's and sessions' events as the user sees them: the event log, the command
    // states, the one dialog of a fatal error, and breaks where the file cannot be opened or the
    // engine stopped on a PHP error.
    void eventHandlers()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath("e.php");
        writeFile(script, "<?php\n$a = 1;\n$b = $c;\n");
        Window w;
        TMainFormDebugHandlers *handlers = w.debug->Handlers();
        // Looks only at the first line of the log, which must be the newest, and compares what
        // follows the last part of its prefix. Each check therefore has to come straight after its
        // event, before another line is added.
        auto logged = [&w](const QString &text) {
            const QStringList lines =
                TMainAssembly::DebugCommands(w.form)->frmXdebugEventLog()->Lines();
            return !lines.isEmpty() && lines.first().endsWith(": " + text);
        };
        w.Listen();
        QVERIFY(logged("Xdebug server started"));
        QVERIFY(!w.debug->Action(cmd::acDebugServerStart)->isEnabled());
        QVERIFY(w.debug->Action(cmd::acDebugServerRestart)->isEnabled());
        w.Trigger(cmd::acDebugServerStop);
        QTRY_VERIFY_WITH_TIMEOUT(logged("Xdebug server stopped"), WaitMs);
        QVERIFY(w.debug->Action(cmd::acDebugServerStart)->isEnabled());
        QVERIFY(!w.debug->Action(cmd::acDebugServerStop)->isEnabled());

        // One dialog, which does not hold up the events that follow.
        handlers->WebXdebugServerFatalError("Invalid init packet");
        // The handler has already returned while its box still exists as a child of the form, so
        // the box was shown without waiting for an answer. It is closed by hand below.
        const QList<QMessageBox *> boxes = w.form.findChildren<QMessageBox *>();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->text(), QString("Xdebug fatal error: Invalid init packet"));
        boxes.first()->close();
        QVERIFY(logged("Xdebug fatal error: Invalid init packet"));

        // A file that cannot be opened: the log line and the point all the same.
        const QString missing = dir.filePath("gone.php");
        handlers->WebXdebugServerSessionsBreak(missing, 7, QString(), QString());
        QVERIFY(logged("Script break in file " + missing + "at 7 line"));
        QCOMPARE(w.debug->ExecutionPointFile, missing);
        QCOMPARE(w.debug->ExecutionPointLine, 7);
        QVERIFY(w.debug->Action(cmd::acDebugShowExecutionPoint)->isEnabled());
        // The failed attempt to open the file must leave no document behind, although the
        // execution point has been stored.
        QVERIFY(TMainAssembly::Documents(w.form).isEmpty());

        // A break on a PHP notice: the document at the line first, then the warning.
        int lineAtWarning = 0;
        {
            TModalReply reply([&](QWidget *modal) {
                lineAtWarning = TMainAssembly::ActiveDocument(w.form)->EditMemo()->CaretLine();
                press(QMessageBox::Ok)(modal);
            });
            handlers->WebXdebugServerSessionsBreak(script, 3, "Notice", "Undefined variable $c");
            // Polled because the dialog need not have been answered when the handler returns. The
            // wait stays inside this block so that reply lives until then.
            QTRY_COMPARE_WITH_TIMEOUT(reply.Texts, QStringList{"Notice\n\nUndefined variable $c"},
                                      WaitMs);
        }
        QCOMPARE(lineAtWarning, 3);
        QCOMPARE(w.debug->SynEditManager()->RunMark().Line, 3);
        QVERIFY(logged("Notice: Undefined variable $c"));

        // Any change of the sessions forgets the point.
        handlers->WebXdebugServerSessionsSessions({}, 0);
        // The stored file goes together with the command that shows it and the mark in the editor,
        // so nothing points at a line of a session that has changed.
        QVERIFY(w.debug->ExecutionPointFile.isEmpty());
        QVERIFY(!w.debug->Action(cmd::acDebugShowExecutionPoint)->isEnabled());
        QVERIFY(!w.debug->SynEditManager()->RunMark().Editor);
    }

    // The other ways to start: without the debugger, with arguments, the profiler.
    void otherStarts()
    {
        QTemporaryDir dir;
        const QString script = dir.filePath("p.php");
        writeFile(script, "<?php\n");
        Window w;
        w.Listen();
        TMainAssembly::Host(w.form).Workbench.Settings().SetValue("edt_xdebug_output.Text",
                                                                  dir.path());
        QVERIFY(w.form.OpenDocument(script));
        w.Trigger(cmd::acDebugRunWithoutDebugger);
        {
            TModalReply reply([](QWidget *modal) {
                auto *dialog = qobject_cast<Tdlg_arguments *>(modal);
                QVERIFY(dialog);
                // QString::arg would take the %2 for a place marker. The query has to reach
                // QUERY_STRING and the stored arguments exactly as typed.
                dialog->cb_arguments->setEditText("a=1&b=%2");
                dialog->accept();
            });
            w.Trigger(cmd::acDebugXParameters);
        }
        w.form.findChild<QAction *>(cmd::acDebugProfilingRun)->trigger();
        {
            // Closing the arguments dialog cancels the profiling run. That is why four commands
            // leave only three starts below.
            TModalReply reply(closeModal);
            w.form.findChild<QAction *>(cmd::acDebugProfilingParameter)->trigger();
        }
        const QStringList port = {QStringLiteral("-dxdebug.client_port=%1")
                                      .arg(w.debug->WebXdebugServer()->ListenPort())};
        const QStringList profile = {"-dxdebug.mode=debug,profile",
                                     "-dxdebug.output_dir=" + dir.path()};
        // Only the query and the session key differ between the starts: "nodebug" without the
        // debugger, "tarv" with it, and an empty key for the profiler.
        const auto cgi = [&](const QString &query, const QString &key) {
            return QStringList{"GATEWAY_INTERFACE=CGI/1.1", "REQUEST_METHOD=GET",
                               "SCRIPT_FILENAME=" + script, "QUERY_STRING=" + query,
                               "REDIRECT_STATUS=200",       "XDEBUG_SESSION=" + key};
        };
        QCOMPARE(w.starts.size(), 3);
        // Running without the debugger uses the same arguments as debugging. The session key in
        // the environment is what sets the two apart.
        QCOMPARE(w.starts[0].Arguments, QStringList{"-dxdebug.mode=debug"} + port);
        QCOMPARE(w.starts[0].Environment, cgi("", "nodebug"));
        QCOMPARE(w.starts[1].Arguments, QStringList{"-dxdebug.mode=debug"} + port);
        QCOMPARE(w.starts[1].Environment, cgi("a=1&b=%2", "tarv"));
        QCOMPARE(w.starts[2].Arguments, profile + port);
        // The profiler's own variable comes after the common ones, and its mode keeps debug next
        // to profile.
        QCOMPARE(w.starts[2].Environment, cgi("", "") + QStringList{"XDEBUG_PROFILE=1"});
        // Remains set because no session has ended in this test; profileFiles() shows SessionEnded
        // clearing it.
        QVERIFY(w.debug->Profiler()->ProfilingPending);
        // The arguments typed in the dialog are remembered, with the latest one as the first
        // entry.
        QCOMPARE(TMainAssembly::Host(w.form).Workbench.SessionFiles().DebugArguments.value(0),
                 QString("a=1&b=%2"));

        // No viewer: the warning, nothing started.
        TMainAssembly::Host(w.form).Workbench.Settings().SetValue("edt_xdebug_viewer.Text",
                                                                  "/nonexistent/viewer");
        TModalReply reply(press(QMessageBox::Ok));
        w.form.findChild<QAction *>(cmd::btnDebugWinCacheGrind)->trigger();
        QCOMPARE(reply.Text, QString("WinCacheGrind not found!\n\nProfilers are cachegrind files "
                                     "and have to be opened by the thirdparty viewer "
                                     "WinCacheGrind."));
        QCOMPARE(w.starts.size(), 3);
    }

    // The headers in front of the page become a comment; other text is left shown.
    void outputPage_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("page");
        // The comment closes at the end of the last header line, before the line break. The blank
        // line and the original line endings stay as they were.
        QTest::newRow("html headers")
            << "X-Powered-By: PHP\r\nContent-type: text/html; charset=UTF-8\r\n\r\n<p>hi</p>\n"
            << "<!-- X-Powered-By: PHP\r\nContent-type: text/html; charset=UTF-8 -->\r\n\r\n<p>"
               "hi</p>\n";
        QTest::newRow("meta tag names it again")
            << "Content-type: text/html\n\n<meta content=\"text/html\">\nx"
            << "<!-- Content-type: text/html -->\n\n<meta content=\"text/html\"> -->\nx";
        // The headers are closed off for text/plain as well, and the body after them is left
        // unchanged.
        QTest::newRow("another content type")
            << "Content-type: text/plain\r\n\r\nplain text\n"
            << "<!-- Content-type: text/plain -->\r\n\r\nplain text\n";
        // Without headers an empty comment is put in front: the opening mark with its space and
        // the closing mark with its space leave two spaces between them. Empty output gives that
        // comment alone.
        QTest::newRow("no headers") << "<h1>page</h1>\n\nmore\n"
                                    << "<!--  --><h1>page</h1>\n\nmore\n";
        QTest::newRow("empty") << ""
                               << "<!--  -->";
    }
    void outputPage()
    {
        QFETCH(QString, output);
        QFETCH(QString, page);
        QCOMPARE(XdebugOutputPage(output), page);
    }

    // Only files that appeared since the snapshot are offered, from the folder they were found
    // in; Cancel opens nothing.
    void profileFiles()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("out");
        const QString tmp = dir.filePath("tmp");
        QDir().mkpath(out);
        // Both folders exist, but this one is still empty, so the first listing falls through to
        // the output folder.
        QDir().mkpath(tmp);
        writeFile(out + "/cachegrind.out.1", "old");
        TProfileFileList list = ListProfileFiles(tmp, out);
        QCOMPARE(list.Folder, out + "/");
        QCOMPARE(list.Names(), QStringList{"cachegrind.out.1"});
        // The snapshot is in capitals while the file is in small letters. It must still count as
        // known, so of the two files only cachegrind.out.2 is new.
        const QStringList snapshot = {"CACHEGRIND.OUT.1"};
        writeFile(out + "/cachegrind.out.2", "new");
        QCOMPARE(ListProfileFiles(tmp, out).NewSince(snapshot).size(), 1);
        // An entry in the user data folder's "tmp" makes that the folder listed.
        writeFile(tmp + "/cachegrind.out.9", "tmp");
        list = ListProfileFiles(tmp, out);
        // The two folders are not merged: with one file in tmp, the two in the output folder are
        // no longer listed.
        QCOMPARE(list.Folder, tmp + "/");
        QCOMPARE(list.Names(), QStringList{"cachegrind.out.9"});
        // When neither folder exists the result has an empty Folder.
        QVERIFY(ListProfileFiles(dir.filePath("none"), dir.filePath("none2")).Folder.isEmpty());

        // The picker: the files' times, the first selected; Cancel and OK.
        const QList<TProfileFile> files = {{"a", QDateTime(QDate(2026, 1, 2), QTime(3, 4))},
                                           {"b", QDateTime(QDate(2026, 1, 2), QTime(3, 4))}};
        // Starts at a value the picker would not return here, so the -1 after Cancel must have
        // been written by the call.
        int index = 5;
        QStringList lines;
        {
            TModalReply reply([&lines](QWidget *modal) {
                auto *dialog = qobject_cast<TfrmSelectProfileSession *>(modal);
                QVERIFY(dialog);
                QCOMPARE(dialog->windowTitle(), QString("Select Xdebug Profiler"));
                for (int i = 0; i < dialog->lbFiles->count(); ++i)
                    lines << dialog->lbFiles->item(i)->text();
                QCOMPARE(dialog->lbFiles->currentRow(), 0);
                dialog->btnCancel->click();
            });
            QVERIFY(!SelectProfileFile(files, index));
        }
        QCOMPARE(index, -1);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], lines[1]);
        {
            TModalReply reply([](QWidget *modal) {
                auto *dialog = static_cast<TfrmSelectProfileSession *>(modal);
                dialog->lbFiles->setCurrentRow(1);
                // Return in the list accepts the dialog just as OK would, and the selected row 1
                // comes back as the index.
                QTest::keyClick(dialog->lbFiles, Qt::Key_Return);
            });
            QVERIFY(SelectProfileFile(files, index));
        }
        QCOMPARE(index, 1);
        // No reply is set up for this call: an empty list has to be refused without opening a
        // dialog, which nobody would answer.
        QVERIFY(!SelectProfileFile({}, index));

        // The offer opens the new file from the user data folder's "tmp" when that was listed.
        Window w;
        TMainFormProfilerCommands *profiler = w.debug->Profiler();
        // File names are appended to it directly below, so it has to end with a separator.
        const QString userTmp = profiler->UserTmpFolder();
        QDir().mkpath(userTmp);
        TMainAssembly::Host(w.form).Workbench.Settings().SetValue("edt_xdebug_output.Text", out);
        // Any program that exists will do as the viewer, because the start is only recorded.
        const QString viewer = QStandardPaths::findExecutable("true");
        TMainAssembly::Host(w.form).Workbench.Settings().SetValue("edt_xdebug_viewer.Text", viewer);
        // The order of the next steps matters. This file is there before the session is accepted,
        // when the snapshot is taken, so it must not be offered. The file written afterwards is
        // the only new one.
        writeFile(userTmp + "before.out", "x");
        profiler->WebXdebugServerSessionsCanAccept();
        // Stands in for a start with profiling, which otherwise sets this flag.
        profiler->ProfilingPending = true;
        writeFile(userTmp + "cachegrind.out.7", "x");
        // Clears the flag at once but does not open the picker before returning. The reply set up
        // afterwards is therefore still in time, and the start is polled.
        profiler->SessionEnded();
        QVERIFY(!profiler->ProfilingPending);
        {
            // Accepts without choosing a row, so the file opened is the one the picker selects at
            // first.
            TModalReply reply([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            QTRY_COMPARE_WITH_TIMEOUT(w.starts.size(), 1, WaitMs);
        }
        QCOMPARE(w.starts[0].Program, viewer);
        QCOMPARE(w.starts[0].Arguments, QStringList{userTmp + "cachegrind.out.7"});
        QCOMPARE(w.starts[0].Folder, userTmp);
        // Removes both files written here, so that they are not listed as profiles by another
        // window using the same folder.
        QDir(userTmp).removeRecursively();
    }
};

// Supplies main with the application object that the widgets need. The class carries Q_OBJECT and
// is defined in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestDebugCommands)
#include "test_debugcommands.moc"
