// The breakpoint and watch lists, the breakpoint commands, and the breakpoint and execution-point
// marks in the editors of the main window.
#include "app/docking/uDockLayouts.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "debugger/uXdebugBreakpointSessionMapper.h"
#include "debugger/uXdebugBreakpoints.h"
#include "debugger/uXdebugServer.h"
#include "debugger/uXdebugWatches.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "debugger/ui/uXdebugSynEditManager.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/ftp/ui/FtpListView.h"
#include "workspace/ftp/ui/VisualFTP.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The list's events as text: "added /w/a.php:3".
struct Recorder
{
    QStringList events;
    int images = 0;
    TXdebugBreakpointList list{
        [this](TXdebugBreakpointList *) { ++images; },
        [this](TXdebugBreakpointList *, TXdebugBreakpoint *b, TXdebugListEventType action) {
            static const char *names[] = {"added", "removed", "changed"};
            events << QStringLiteral("%1 %2:%3 #%4")
                          .arg(QLatin1String(names[action]), b->Filename())
                          .arg(b->Lineno())
                          .arg(b->LocalId());
        }};
    QString id(int index) const { return QStringLiteral("#%1").arg(list.Items(index)->LocalId()); }
};

QString commandText(const TXdebugRequest &request)
{
    QByteArray line = BuildCommandLine(request);
    line.chop(1);
    return QString::fromUtf8(line).replace(QRegularExpression(QStringLiteral(" -i \\d+")), "");
}

QList<int> markLines(const TXdebugSynEditManager *manager, QsciScintilla *editor)
{
    QList<int> lines;
    for (const TXdebugSynEditMark &m : manager->Marks(editor))
        lines << m.Line;
    return lines;
}

QList<int> breakpointLines(const TXdebugBreakpointList *list)
{
    QList<int> lines;
    for (int i = 0; i < list->Count(); ++i)
        lines << list->Items(i)->Lineno();
    return lines;
}

// The main window on the screen with a PHP file of twelve lines open, the caret on line 3.
struct TTwelveLines
{
    QTemporaryDir Dir;
    TMainForm Form{QStringList{}};
    TXdebugBreakpointList *List = nullptr;
    TCodeEditor *Editor = nullptr;

    bool Open()
    {
        const QString file = Dir.filePath("lines.php");
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        for (int i = 1; i <= 12; ++i)
            f.write("$line" + QByteArray::number(i) + " = 1;\n");
        f.close();
        Form.show();
        List = TMainAssembly::DebugCommands(Form)->WebXdebugServer()->GetSessions()->Breakpoints();
        if (!QTest::qWaitForWindowExposed(&Form) || !Form.OpenDocument(file))
            return false;
        Editor = TMainAssembly::ActiveDocument(Form)->EditMemo();
        Editor->setCursorPosition(2, 0);
        Editor->setFocus();
        return true;
    }
};

} // namespace

class TestBreakpoints : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    void breakpointList()
    {
        Recorder r;
        TXdebugBreakpointList &list = r.list;
        list.ToggleBreakpoint("/w/a.php", 3);
        list.ToggleBreakpoint("/w/a.php", 7);
        // Another case is another file.
        list.ToggleBreakpoint("/w/A.php", 3);
        QCOMPARE(list.Count(), 3);
        QVERIFY(list.Items(0)->Enabled());
        QCOMPARE(list.Items(0)->BreakpointType(), xbtLine);
        const QString first = r.id(0);
        QCOMPARE(r.events, (QStringList{"added /w/a.php:3 " + first, "added /w/a.php:7 " + r.id(1),
                                        "added /w/A.php:3 " + r.id(2)}));

        // A second toggle deletes; the removal is told with a copy that keeps the local id.
        r.events.clear();
        list.ToggleBreakpoint("/w/a.php", 3);
        QCOMPARE(r.events, QStringList{"removed /w/a.php:3 " + first});
        QCOMPARE(breakpointLines(&list), (QList<int>{7, 3}));

        // A setter tells only a real change; an update tells once at its end.
        r.events.clear();
        TXdebugBreakpoint *b = list.Items(0);
        b->SetLineno(7);
        b->SetState(xbsDisabled);
        b->BeginUpdate();
        b->SetLineno(8);
        b->SetFunctionName("f");
        b->EndUpdate(true);
        QCOMPARE(r.events,
                 (QStringList{"changed /w/a.php:7 " + r.id(0), "changed /w/a.php:8 " + r.id(0)}));
        QVERIFY(!b->Enabled());

        // A copy takes everything but the local id.
        TXdebugBreakpoint copy;
        b->AssignTo(copy);
        QCOMPARE(copy.Filename(), b->Filename());
        QCOMPARE(copy.Lineno(), 8);
        QCOMPARE(copy.State(), xbsDisabled);
        QCOMPARE(copy.FunctionName(), QString("f"));
        QVERIFY(copy.LocalId() != b->LocalId());

        r.events.clear();
        list.RenameFile("/w/a.php", "/w/c.php");
        list.RenameFile("/w/none.php", "/w/d.php");
        QCOMPARE(r.events, QStringList{"changed /w/c.php:8 " + r.id(0)});

        // Clear deletes from the last breakpoint to the first.
        list.ToggleBreakpoint("/w/b.php", 1);
        r.events.clear();
        const QStringList ids = {r.id(2), r.id(1), r.id(0)};
        list.Clear();
        QCOMPARE(r.events,
                 (QStringList{"removed /w/b.php:1 " + ids[0], "removed /w/A.php:3 " + ids[1],
                              "removed /w/c.php:8 " + ids[2]}));

        // The built-in exception breakpoints, all kinds on at first, are not among the items.
        QCOMPARE(list.BreakOnExceptions(), XdebugAllBreakExceptions);
        const TXdebugBreakpoint *strict = list.ExceptionBreakpoint(xbeStrictStandards);
        QCOMPARE(strict->BreakpointType(), xbtException);
        QCOMPARE(strict->ExceptionName(), QString("Strict standards"));
        QCOMPARE(list.Count(), 0);
        const int images = r.images;
        list.SetBreakOnExceptions(xbeWarning | xbeNotice);
        list.SetRunMarkImageIndex(16);
        QCOMPARE(r.images, images + 2);
    }

    void projectState()
    {
        Recorder r;
        r.list.LoadFromProject({{"/w/a.php", 3, true}, {"/w/b.php", 5, false}});
        QCOMPARE(r.list.Count(), 2);
        QCOMPARE(r.list.Items(1)->State(), xbsDisabled);
        QCOMPARE(r.list.Items(1)->BreakpointType(), xbtLine);
        QCOMPARE(r.events.size(), 2);
        QCOMPARE(r.list.SaveToProject(),
                 (QList<TXdebugProjectBreakpoint>{{"/w/a.php", 3, true}, {"/w/b.php", 5, false}}));
        // Loading replaces what was there.
        r.list.LoadFromProject({{"/w/c.php", 1, true}});
        QCOMPARE(r.list.SaveToProject(), (QList<TXdebugProjectBreakpoint>{{"/w/c.php", 1, true}}));

        int changes = 0;
        TXdebugWatchesList watches([&changes](TXdebugWatchesList *) { ++changes; });
        QCOMPARE(watches.AddExpression("$a"), 0);
        QCOMPARE(watches.AddExpression("$A"), 1);
        QCOMPARE(watches.AddExpression("$a"), -1);
        QCOMPARE(watches.AddExpression(""), -1);
        QCOMPARE(changes, 2);
        watches.Items(1)->SetExpression("$b");
        watches.Items(1)->SetExpression("$b");
        QCOMPARE(changes, 3);
        watches.AddExpression("$c");
        changes = 0;
        watches.Clear();
        QCOMPARE(changes, 3);
        watches.LoadFromProject({"$x", "", "$x", "count($y)"});
        QCOMPARE(watches.SaveToProject(), (QStringList{"$x", "count($y)"}));
    }

    void breakpointCommands()
    {
        TXdebugBreakpoint line;
        line.SetFilename("/srv/my_app/a b.php");
        line.SetLineno(12);
        TXdebugBreakpoint disabled;
        disabled.SetFilename("/srv/x.php");
        disabled.SetLineno(4);
        disabled.SetState(xbsDisabled);
        disabled.SetTemporary(true);
        TXdebugBreakpointList list({}, {});
        const TXdebugBreakpoint &strict = *list.ExceptionBreakpoint(xbeStrictStandards);
        using K = TXdebugBreakpointRequest::Kind;
        const struct
        {
            const TXdebugBreakpoint *breakpoint;
            qint64 engineId;
            K kind;
            QString text;
        } rows[] = {
            {&line, 0, K::Set,
             "breakpoint_set -t line -s enabled -r 0 -n 12 -f file:///srv/my%5Fapp/a%20b.php"},
            {&disabled, 0, K::Set,
             "breakpoint_set -t line -s disabled -r 1 -n 4 -f file:///srv/x.php"},
            {&strict, 0, K::Set,
             "breakpoint_set -t exception -s enabled -r 0 -x \"Strict standards\""},
            {&line, 4242000017, K::Remove, "breakpoint_remove -d 4242000017"},
            {&disabled, 9, K::Update, "breakpoint_update -d 9 -s disabled -n 4"},
            {&strict, 9, K::Update, "breakpoint_update -d 9 -s enabled"},
        };
        for (const auto &row : rows)
            QCOMPARE(commandText(TXdebugBreakpointRequest(*row.breakpoint, row.engineId, row.kind)),
                     row.text);
    }

    // Changes of a breakpoint whose breakpoint_set is unanswered wait for the engine's id.
    void heldCommands()
    {
        TXdebugBreakpoint a, b;
        a.SetFilename("/w/a.php");
        a.SetLineno(3);
        b.SetFilename("/w/a.php");
        b.SetLineno(5);
        TXdebugBreakpointSessionMapper map;
        map.Add(a, 100);
        map.Add(b, 101);
        QCOMPARE(map.EngineId(a.LocalId()), 0);
        QCOMPARE(map.EngineId(12345), -1);

        a.SetLineno(4);
        map.Hold(a, TXdebugBreakpointRequest::Update);
        map.Hold(a, TXdebugBreakpointRequest::Remove);
        // The removal retires the entry at once.
        QCOMPARE(map.EngineId(a.LocalId()), -1);
        auto held = map.SetEngineId(100, 77);
        QCOMPARE(held.size(), size_t(2));
        QCOMPARE(commandText(*held[0]), QString("breakpoint_update -d 77 -s enabled -n 4"));
        QCOMPARE(commandText(*held[1]), QString("breakpoint_remove -d 77"));

        // The engine refused the breakpoint: what was held is dropped.
        map.Hold(b, TXdebugBreakpointRequest::Update);
        QVERIFY(map.SetEngineId(101, -1).empty());
        QCOMPARE(map.EngineId(b.LocalId()), -1);
        QVERIFY(map.SetEngineId(555, 1).empty());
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
        TMainFormDebugCommands *debug = TMainAssembly::DebugCommands(form);
        TXdebugSessions *sessions = debug->WebXdebugServer()->GetSessions();
        TXdebugBreakpointList *list = sessions->Breakpoints();
        TXdebugSynEditManager *marks = debug->SynEditManager();
        QAction *toggle = form.findChild<QAction *>("acDebugToggleBreakpoint");
        QVERIFY(toggle);
        QCOMPARE(toggle->shortcut(), QKeySequence(Qt::Key_F5));

        // Without a document window nothing happens.
        toggle->trigger();
        QCOMPARE(list->Count(), 0);

        // A breakpoint set before the file is opened shows when it opens.
        list->ToggleBreakpoint(file, 4);
        QVERIFY(form.OpenDocument(file));
        TMainChildForm *window = TMainAssembly::ActiveDocument(form);
        QsciScintilla *editor = window->EditMemo();
        QCOMPARE(markLines(marks, editor), QList<int>{4});
        QVERIFY(editor->markersAtLine(3) & (1u << 14));

        // The command toggles the caret line; the gutter click its line.
        editor->setCursorPosition(1, 0);
        toggle->trigger();
        QCOMPARE(breakpointLines(list), (QList<int>{4, 2}));
        window->Gutter()->ToggleBreakpoint(3);
        QCOMPARE(breakpointLines(list), QList<int>{2});
        list->Items(0)->SetState(xbsDisabled);
        QCOMPARE(marks->Marks(editor).size(), 1);
        QVERIFY(marks->Marks(editor).first().Disabled);
        QVERIFY(editor->markersAtLine(1) & (1u << 15));

        // Saved under another name, the breakpoints follow the file.
        const QString renamed = dir.filePath("b.php");
        QVERIFY(QFile::copy(file, renamed));
        window->SetDocumentFileName(renamed);
        QCOMPARE(list->Items(0)->Filename(), renamed);
        QCOMPARE(markLines(marks, editor), QList<int>{2});

        // The sessions menu: the empty text, then one item per session as each comes, its state
        // as it changes, the active one bold; the empty text again once the last has gone.
        const auto noSession = [debug] {
            const QList<QAction *> items = debug->TBSessionsContainer->actions();
            return items.size() == 1 && items[0]->text() == "(No active session found)" &&
                   !items[0]->isEnabled();
        };
        QVERIFY(noSession());
        debug->SessionListed({"index.php", 5, TXdebugSessionState::Break});
        debug->SessionListed({"b.php", 9, TXdebugSessionState::Starting});
        debug->WebXdebugServerSessionsSessions({{"index.php", 5, TXdebugSessionState::Break},
                                                {"b.php", 9, TXdebugSessionState::Starting}},
                                               9);
        debug->SessionStateChanged({"b.php", 9, TXdebugSessionState::Running});
        const QList<QAction *> items = debug->TBSessionsContainer->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->text(), QString("index.php [Break]"));
        QCOMPARE(items[1]->text(), QString("b.php [Running]"));
        QVERIFY(!items[0]->font().bold());
        QVERIFY(items[1]->font().bold());
        QCOMPARE(debug->StopActiveSession(), -1);
        debug->SessionUnlisted(9);
        debug->SessionUnlisted(5);
        QVERIFY(noSession());

        // Jumps to a position: the file's window comes to the front, the caret goes to the
        // line, and only a jump that is not the execution point highlights it.
        QVERIFY(form.OpenDocument(file));
        QCOMPARE(TMainAssembly::Documents(form).size(), 2);
        QVERIFY(form.GotoFilePosition(renamed, 3, false));
        QCOMPARE(TMainAssembly::ActiveDocument(form), window);
        QCOMPARE(window->EditMemo()->CaretLine(), 3);
        QCOMPARE(window->HighlightedLine(), 3);
        QVERIFY(form.GotoFilePosition(file, 2, true));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->CaretLine(), 2);
        QCOMPARE(TMainAssembly::ActiveDocument(form)->HighlightedLine(), -1);
        QVERIFY(!form.GotoFilePosition(dir.filePath("missing.php"), 1, false));
        QCOMPARE(TMainAssembly::Documents(form).size(), 2);
        list->Clear();
    }

    // F5 in the focused FTP list belongs to the list (it refreshes it), docked and floating:
    // the open document's breakpoint command does not run too. In the editor F5 toggles.
    void panelKeysStayInThePanel()
    {
        TTwelveLines f;
        TMainAssembly::CreateProgramForms(f.Form);
        QVERIFY(f.Open());
        TMainForm &form = f.Form;
        TXdebugBreakpointList *list = f.List;
        QTRY_COMPARE(QApplication::focusWidget(), f.Editor);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCOMPARE(breakpointLines(list), QList<int>{3});

        form.findChild<QAction *>(cmd::MenuItemViewFTP)->trigger();
        QDockWidget *dock = TMainAssembly::Layouts(form)->DockableWindow("frmDockFTP_1");
        QVERIFY(dock);
        TBTVisualFTP *view = nullptr;
        QTRY_VERIFY((view = form.findChild<TBTVisualFTP *>()) && view->isVisible());
        for (const bool floating : {false, true}) {
            dock->setFloating(floating);
            QTRY_VERIFY(dock->isVisible());
            dock->activateWindow();
            view->ListView()->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), view->ListView());
            for (const QKeyCombination key :
                 {QKeyCombination(Qt::Key_F5), QKeyCombination(Qt::Key_F2),
                  QKeyCombination(Qt::Key_Delete), QKeyCombination(Qt::CTRL, Qt::Key_A)})
                QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
            QVERIFY2(breakpointLines(list) == QList<int>{3}, floating ? "floating" : "docked");
        }
        list->Clear();
    }

    // The gutter's menu, opened by a click beside line 10 while the caret is on line 3, toggles
    // the breakpoint of line 10.
    void gutterMenuActsOnItsLine()
    {
        TTwelveLines f;
        QVERIFY(f.Open());
        TXdebugBreakpointList *list = f.List;
        TCodeEditor *editor = f.Editor;
        QTRY_VERIFY(editor->isVisible());

        // The menu runs its own loop: its item is clicked once it shows.
        QString chosen;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll.stop();
            for (QAction *item : menu->actions()) {
                if (item->objectName() == QLatin1String("miToggleBreakpoint") &&
                    item->isVisible()) {
                    chosen = item->text();
                    QTest::mouseClick(menu, Qt::LeftButton, {},
                                      menu->actionGeometry(item).center());
                }
            }
            if (menu->isVisible())
                menu->close();
        });
        poll.start();
        using S = QsciScintilla;
        const int x =
            int(editor->SendScintilla(S::SCI_GETMARGINWIDTHN, 0)) +
            int(editor->SendScintilla(S::SCI_GETMARGINWIDTHN, TEditorGutter::MarkMargin)) / 2;
        const long at = editor->SendScintilla(S::SCI_POSITIONFROMLINE, 9);
        const int y = int(editor->SendScintilla(S::SCI_POINTYFROMPOSITION, 0, at)) +
                      int(editor->SendScintilla(S::SCI_TEXTHEIGHT, 9)) / 2;
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(x, y));
        QVERIFY2(chosen.startsWith("Toggle Breakpoint"),
                 "the gutter menu showed no breakpoint item");
        QCOMPARE(breakpointLines(list), QList<int>{10});
        QCOMPARE(editor->CaretLine(), 3);
        list->Clear();
    }

    // Breakpoints follow their marks when lines are inserted or deleted above them, each by as
    // many lines as its mark; bookmarks and the execution point are left to themselves.
    void marksMove()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("m.php");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (int i = 1; i <= 12; ++i)
                f.write(QByteArray("line ") + QByteArray::number(i) + "\n");
        }
        TMainForm form;
        TXdebugSynEditManager *marks = TMainAssembly::DebugCommands(form)->SynEditManager();
        TXdebugBreakpointList *list =
            TMainAssembly::DebugCommands(form)->WebXdebugServer()->GetSessions()->Breakpoints();
        QVERIFY(form.OpenDocument(file));
        TMainChildForm *window = TMainAssembly::ActiveDocument(form);
        TCodeEditor *editor = window->EditMemo();
        // Two breakpoints two lines apart: after the first moves, it sits where the second was.
        list->ToggleBreakpoint(file, 7);
        list->ToggleBreakpoint(file, 5);
        window->Gutter()->SetBookmark(1, 4);
        marks->SetRunMark(editor, 9);
        QCOMPARE(markLines(marks, editor), (QList<int>{5, 7}));
        QCOMPARE(window->Gutter()->BookmarkLine(1), 4);

        editor->insertAt(QStringLiteral("new 1\nnew 2\n"), 1, 0);
        QCOMPARE(breakpointLines(list), (QList<int>{9, 7}));
        QTRY_COMPARE(markLines(marks, editor), (QList<int>{7, 9}));
        QCOMPARE(window->Gutter()->BookmarkLine(1), 6);
        QCOMPARE(marks->RunMark().Line, 11);

        // Deleting the two lines again moves them back.
        editor->setSelection(1, 0, 3, 0);
        editor->removeSelectedText();
        QCOMPARE(breakpointLines(list), (QList<int>{7, 5}));
        QTRY_COMPARE(markLines(marks, editor), (QList<int>{5, 7}));

        // Rebuilding the marks leaves bookmarks and the run mark.
        marks->UpdateEditorMarks(editor, file);
        QCOMPARE(window->Gutter()->BookmarkLine(1), 4);
        QVERIFY(editor->markersAtLine(8) & (1u << 16));
        marks->RemoveBreakpointMarks(editor);
        QVERIFY(marks->Marks(editor).isEmpty());
        QCOMPARE(window->Gutter()->BookmarkLine(1), 4);
        marks->ClearRunMark();
        QVERIFY(!(editor->markersAtLine(8) & (1u << 16)));
        QVERIFY(!marks->RunMark().Editor);

        // New images reach the marks there are.
        marks->UpdateEditorMarks(editor, file);
        marks->SetRunMark(editor, 2);
        list->SetBreakpointImageIndex(18);
        QVERIFY(editor->markersAtLine(4) & (1u << 18));
        QVERIFY(!(editor->markersAtLine(4) & (1u << 14)));
        QVERIFY(editor->markersAtLine(1) & (1u << 16));
        list->SetBreakpointImageIndex(14);
        list->Clear();
    }
};

QTEST_MAIN(TestBreakpoints)
#include "test_breakpoints.moc"
