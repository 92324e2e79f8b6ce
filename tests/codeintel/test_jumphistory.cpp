// The navigation history: recording jumps, stepping back and forward, the drop-down lists of the
// Back and Forward buttons, and the main window's jumps recorded in it.
#include "../shell/TestFiles.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/WebJumpHistoryManager.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "codeintel/ui/uWebJumpHistoryButtons.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/uCommandNames.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

using TItem = TWebJumpHistoryManagerItem;

TItem place(int n)
{
    return TItem(QStringLiteral("/w/e%1.php").arg(n), {1, n + 1});
}

QStringList captions(const QToolButton *button)
{
    QStringList texts;
    for (const QAction *entry : button->menu()->actions())
        texts << entry->text();
    return texts;
}

// Records each OnExecute.
struct TExecuted
{
    QList<TItem> Places;
    void attach(TWebJumpHistoryManager &history)
    {
        QObject::connect(
            &history, &TWebJumpHistoryManager::OnExecute,
            [this](const QString &file, TBufferCoord caret) { Places << TItem(file, caret); });
    }
};

// A history holding back entries e0 (oldest) to e4 with current location c.
void fill(TWebJumpHistoryManager &history, const TItem &c)
{
    for (int i = 0; i < 5; ++i) {
        history.SetJumpOrigin(place(i).FileName(), place(i).Caret());
        history.AddJump(i < 4 ? place(i + 1).FileName() : c.FileName(),
                        i < 4 ? place(i + 1).Caret() : c.Caret());
    }
}

} // namespace

class TestJumpHistory : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    // Each jump puts its origin on the back list (twice the same jump twice), clears the forward
    // list and becomes the current location; a jump begun with no document open adds nothing
    // to go back to.
    void recording()
    {
        TWebJumpHistoryManager history;
        history.SetJumpOrigin("/w/a.php", {3, 10});
        history.AddJump("/w/b.php", {1, 2});
        history.AddJump("/w/b.php", {1, 2});
        QCOMPARE(history.BackList(),
                 (QList<TItem>{TItem("/w/a.php", {3, 10}), TItem("/w/a.php", {3, 10})}));
        QCOMPARE(history.CurrentLocation(), TItem("/w/b.php", {1, 2}));

        history.GoBack();
        QCOMPARE(history.ForwardList().size(), 1);
        history.ClearJumpOrigin();
        history.AddJump("/w/c.php", {4, 5});
        QCOMPARE(history.BackList().size(), 1);
        QVERIFY(history.ForwardList().isEmpty());
        QCOMPARE(history.CurrentLocation(), TItem("/w/c.php", {4, 5}));
        QCOMPARE(history.JumpOrigin(), TItem());
    }

    // Steps move the current location between the lists and fire once each; an empty list
    // neither moves nor fires; a locked history moves without firing.
    void stepping()
    {
        TWebJumpHistoryManager history;
        TExecuted executed;
        executed.attach(history);
        history.GoBack();
        history.GoForward();
        QVERIFY(executed.Places.isEmpty());

        const TItem c("/w/c.php", {7, 70});
        fill(history, c);
        history.GoBack();
        QCOMPARE(executed.Places, QList<TItem>{place(4)});
        QCOMPARE(history.ForwardList(), QList<TItem>{c});
        history.GoForward();
        QCOMPARE(executed.Places, (QList<TItem>{place(4), c}));
        QCOMPARE(history.CurrentLocation(), c);
        QCOMPARE(history.BackList().size(), 5);

        history.Lock();
        history.GoBack();
        history.Unlock(true);
        QCOMPARE(executed.Places.size(), 2);
        QCOMPARE(history.CurrentLocation(), place(4));
    }

    // Choosing e0 from the Back list fires once, with e0, and leaves c, e4, e3, e2, e1 to go
    // forward to (e1 nearest, shown first); Forward then returns to e1. A recorded jump after the
    // steps empties the forward list and disables Forward.
    void dropDownLists()
    {
        TWebJumpHistoryManager history;
        TExecuted executed;
        executed.attach(history);
        TWebJumpHistoryButtons buttons(&history);
        QToolButton back, forward;
        buttons.SetBackButton(&back);
        buttons.SetForwardButton(&forward);
        QVERIFY(!back.isEnabled());
        QVERIFY(!forward.isEnabled());
        QVERIFY(captions(&back).isEmpty());

        const TItem c("/w/dir with space/c.php", {7, 70});
        fill(history, c);
        QVERIFY(back.isEnabled());
        QCOMPARE(captions(&back), (QStringList{"/w/e4.php [5]", "/w/e3.php [4]", "/w/e2.php [3]",
                                               "/w/e1.php [2]", "/w/e0.php [1]"}));

        back.menu()->actions().last()->trigger(); // e0
        QCOMPARE(executed.Places, QList<TItem>{place(0)});
        QVERIFY(history.BackList().isEmpty());
        QCOMPARE(history.ForwardList(), (QList<TItem>{c, place(4), place(3), place(2), place(1)}));
        QVERIFY(!back.isEnabled());
        QVERIFY(forward.isEnabled());
        QCOMPARE(captions(&forward),
                 (QStringList{"/w/e1.php [2]", "/w/e2.php [3]", "/w/e3.php [4]", "/w/e4.php [5]",
                              "/w/dir with space/c.php [70]"}));

        forward.click();
        QCOMPARE(executed.Places.last(), place(1));
        forward.menu()->actions().at(1)->trigger(); // e3
        QCOMPARE(executed.Places.size(), 3);
        QCOMPARE(executed.Places.last(), place(3));
        QCOMPARE(history.BackList(), (QList<TItem>{place(0), place(1), place(2)}));

        history.SetJumpOrigin(place(3).FileName(), place(3).Caret());
        history.AddJump("/w/ü.php", {1, 9});
        QVERIFY(!forward.isEnabled());
        QCOMPARE(captions(&back).first(), "/w/e3.php [4]");
    }

    // The main window's go-to service records into the history of its Back and Forward
    // buttons; stepping back brings the first document up with its caret; a jump with no
    // document open records no back entry.
    void mainWindowJumps()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("ä.php");
        const QString b = dir.filePath("b.php");
        writeAll(a, "<?php\n\n\nfunction a() {}\n");
        writeAll(b, "<?php\nfunction b() {}\n");

        TMainForm form;
        TWebJumpHistoryManager *history =
            TMainAssembly::CodeCommands(form)->WebJumpHistoryManager();
        QCOMPARE(TMainAssembly::JumpHistory(form), history);
        auto *back = form.findChild<QToolButton *>(wnd::tbiBack);
        auto *forward = form.findChild<QToolButton *>(wnd::tbiForward);
        QVERIFY(back && forward);
        QCOMPARE(back->text(), "Back");
        QCOMPARE(forward->text(), "Forward");
        QVERIFY(!back->isEnabled());

        QVERIFY(form.GotoFilePosition(a, 4, false));
        QVERIFY(history->BackList().isEmpty());
        QCOMPARE(history->CurrentLocation().FileName(), a);
        QVERIFY(!back->isEnabled());

        TMainAssembly::ActiveDocument(form)->EditMemo()->SetCaret(4, 3);
        QVERIFY(form.GotoFilePosition(b, 2, false));
        QCOMPARE(history->BackList(), QList<TItem>{TItem(a, {3, 4})});
        QVERIFY(back->isEnabled());

        back->click();
        QCOMPARE(TMainAssembly::ActiveDocument(form)->File().FFileName, a);
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->CaretLine(), 4);
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->CaretColumn(), 3);
        QVERIFY(forward->isEnabled());
        QVERIFY(!back->isEnabled());
        forward->click();
        QCOMPARE(TMainAssembly::ActiveDocument(form)->File().FFileName, b);
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->CaretLine(), 2);
    }
};

QTEST_MAIN(TestJumpHistory)
#include "test_jumphistory.moc"
