// The breakpoint list and the session registry the document windows reach through the main
// window's listener, and the breakpoint marks in the editors.
#include "debugger/uXdebugSessions.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "debugger/ui/uXdebugSynEditManager.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/mainform/Main.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

class TFakeSession : public TXdebugSessionLink
{
public:
    explicit TFakeSession(const QString &name) : FName(name) {}
    QString Name() const override { return FName; }
    QString StateText() const override { return QStringLiteral("break"); }
    int Stop() override { return ++Stops * 100; }
    int Stops = 0;

private:
    QString FName;
};

QList<int> lines(const QList<TXdebugBreakpoint> &list)
{
    QList<int> result;
    for (const TXdebugBreakpoint &b : list)
        result << b.LineNo;
    return result;
}

} // namespace

class TestBreakpoints : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    void toggleAndRename()
    {
        TXdebugBreakpointList list;
        QSignalSpy changed(&list, &TXdebugBreakpointList::Changed);
        QVERIFY(list.ToggleBreakpoint("/w/a.php", 3));
        QVERIFY(list.ToggleBreakpoint("/w/a.php", 7));
        QVERIFY(list.ToggleBreakpoint("/w/b.php", 3));
        // File names are compared as the file system does: another case is another file.
        QVERIFY(list.ToggleBreakpoint("/w/A.php", 3));
        QCOMPARE(list.Count(), 4);
        QVERIFY(list.Item(0).Enabled);
        QCOMPARE(lines(list.ForFile("/w/a.php")), QList<int>({3, 7}));

        // Toggling again removes only that line of that file.
        QVERIFY(!list.ToggleBreakpoint("/w/a.php", 3));
        QCOMPARE(lines(list.ForFile("/w/a.php")), QList<int>({7}));
        QCOMPARE(lines(list.ForFile("/w/b.php")), QList<int>({3}));
        QCOMPARE(changed.count(), 5);

        list.RenameFile("/w/a.php", "/w/c.php");
        QVERIFY(list.ForFile("/w/a.php").isEmpty());
        QCOMPARE(lines(list.ForFile("/w/c.php")), QList<int>({7}));
        QCOMPARE(changed.count(), 6);
        list.RenameFile("/w/none.php", "/w/d.php");
        QCOMPARE(changed.count(), 6);

        list.SetBreakOnExceptions(xbeWarning | xbeError);
        QVERIFY(list.BreakOnExceptions().testFlag(xbeError));
        QVERIFY(!list.BreakOnExceptions().testFlag(xbeNotice));
    }

    void sessions()
    {
        TWebXdebugServer server;
        TXdebugSessions *sessions = server.GetSessions();
        QCOMPARE(sessions->SessionCount(), 0);
        QCOMPARE(sessions->Stop(), -1);

        TFakeSession first("first"), second("second");
        sessions->AddSession(&first);
        sessions->AddSession(&second);
        QCOMPARE(sessions->SessionCount(), 2);
        QCOMPARE(sessions->ActiveSession(), &first);
        QCOMPARE(sessions->Stop(), 100);
        sessions->SetActiveSession(&second);
        QCOMPARE(sessions->Stop(), 100);
        QCOMPARE(first.Stops, 1);
        sessions->RemoveSession(&second);
        QCOMPARE(sessions->ActiveSession(), &first);
        sessions->RemoveSession(&first);
        QCOMPARE(sessions->ActiveSession(), nullptr);
        QCOMPARE(sessions->Stop(), -1);
    }

    void mainWindow()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("a.php");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<?php\n$a = 1;\n$b = 2;\n$c = 3;\n");
        }
        TMainForm form;
        TMainFormDebugCommands *debug = form.DebugCommands;
        TXdebugSessions *sessions = debug->WebXdebugServer()->GetSessions();
        QAction *toggle = form.findChild<QAction *>("acDebugToggleBreakpoint");
        QVERIFY(toggle);
        QCOMPARE(toggle->shortcut(), QKeySequence(Qt::Key_F5));

        // Without a document window nothing happens.
        toggle->trigger();
        QCOMPARE(sessions->Breakpoints()->Count(), 0);

        // A breakpoint set before the file is opened shows when it opens.
        sessions->Breakpoints()->ToggleBreakpoint(file, 4);
        QVERIFY(form.OpenDocument(file));
        TMainChildForm *window = form.ActiveDocument();
        QCOMPARE(TXdebugSynEditManager::EditorMarks(window->EditMemo).size(), 1);
        QCOMPARE(TXdebugSynEditManager::EditorMarks(window->EditMemo).first().Line, 3);

        // The command toggles the caret line; the gutter click its line.
        window->EditMemo->setCursorPosition(1, 0);
        toggle->trigger();
        QCOMPARE(lines(sessions->Breakpoints()->ForFile(file)), QList<int>({4, 2}));
        window->Gutter()->ToggleBreakpoint(3);
        QCOMPARE(lines(sessions->Breakpoints()->ForFile(file)), QList<int>({2}));
        sessions->Breakpoints()->SetEnabled(0, false);
        const QList<TXdebugSynEditMark> marks =
            TXdebugSynEditManager::EditorMarks(window->EditMemo);
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks.first().Line, 1);
        QVERIFY(marks.first().Disabled);

        // Saved under another name, the breakpoints follow the file.
        const QString renamed = dir.filePath("b.php");
        QVERIFY(QFile::copy(file, renamed));
        window->SetDocumentFileName(renamed);
        QVERIFY(sessions->Breakpoints()->ForFile(file).isEmpty());
        QCOMPARE(lines(sessions->Breakpoints()->ForFile(renamed)), QList<int>({2}));
        QCOMPARE(TXdebugSynEditManager::EditorMarks(window->EditMemo).size(), 1);

        // The sessions menu: the empty text, then one checked item per session.
        debug->WebXdebugServerSessionsSessions();
        QCOMPARE(debug->TBSessionsContainer->actions().size(), 1);
        QCOMPARE(debug->TBSessionsContainer->actions().first()->text(),
                 QString("(No active session found)"));
        TFakeSession session("index.php");
        sessions->AddSession(&session);
        QCOMPARE(debug->SessionCount(), 1);
        QCOMPARE(debug->TBSessionsContainer->actions().first()->text(),
                 QString("index.php [break]"));
        QVERIFY(debug->TBSessionsContainer->actions().first()->isChecked());
        QCOMPARE(debug->StopActiveSession(), 100);
        sessions->RemoveSession(&session);
        QCOMPARE(debug->StopActiveSession(), -1);

        // Jumps to a position: the file's window comes to the front, the caret goes to the
        // line, and only a jump that is not the execution point highlights it.
        QVERIFY(form.OpenDocument(file));
        QCOMPARE(form.Documents().size(), 2);
        QVERIFY(form.GotoFilePosition(renamed, 3, false));
        QCOMPARE(form.ActiveDocument(), window);
        QCOMPARE(window->EditMemo->CaretLine(), 3);
        QCOMPARE(window->FHighlightedLine, 3);
        QVERIFY(form.GotoFilePosition(file, 2, true));
        QCOMPARE(form.ActiveDocument()->EditMemo->CaretLine(), 2);
        QCOMPARE(form.ActiveDocument()->FHighlightedLine, -1);
        QVERIFY(!form.GotoFilePosition(dir.filePath("missing.php"), 1, false));
        QCOMPARE(form.Documents().size(), 2);

        debug->acDebugServerStartExecute();
        QVERIFY(debug->WebXdebugServer()->Active());
    }
};

QTEST_MAIN(TestBreakpoints)
#include "test_breakpoints.moc"
