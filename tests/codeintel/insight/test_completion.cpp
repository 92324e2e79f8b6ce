// Completion and the parameter hint in the code manager, with its parser thread running: the
// lists it fills by the scope at the caret (members checked against PHP's own reflection), the
// files it holds while a list is open, and the hint of the call around the caret.
#include "codeintel/CodeBuiltInContainer.h"
#include "codeintel/CodeItem.h"
#include "codeintel/WebCodeManager.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "../../shell/TestFiles.h"
#include "../InsightTestEditor.h"

namespace {

// Records what the manager hands to the popup.
class TRecordingPopup : public ICodeCompletionPopup
{
public:
    // Registers itself with the manager, so one manager can have one recorder at a time. The
    // destructor takes the pointer back, and the manager must therefore outlive this object.
    explicit TRecordingPopup(TWebCodeManager &m) : FManager(m) { m.SetCompletionPopup(this); }
    ~TRecordingPopup() override { FManager.SetCompletionPopup(nullptr); }

    // Counts every call, also one with an empty list, since TSession::complete waits for the count
    // to rise and would otherwise run into its time limit.
    void Execute(TCodeInsight *provider) override
    {
        ++Executed;
        Names.clear();
        // An empty list is never shown: the provider is told at once that it is closed, and
        // Provider stays unset, so a later CloseList has nothing to do.
        if (provider->ItemCount() == 0) {
            provider->Closed();
            return;
        }
        // Copies the names while the list is open, so a test can still read them after CloseList.
        for (int i = 0; i < provider->ShownCount(); ++i)
            Names << provider->GetInsertText(i);
        Provider = provider;
        FManager.SetCompletionVisible(true);
    }
    // Does nothing when no list is open, which lets complete() call it before each request.
    void CloseList() override
    {
        if (!Provider)
            return;
        FManager.SetCompletionVisible(false);
        TCodeInsight *p = Provider;
        // Cleared before Closed() runs, so a CloseList called from inside it would find no list
        // and not close the provider twice.
        Provider = nullptr;
        p->Closed();
    }
    int ShortCutKey() const override { return Qt::Key_Space; }
    Qt::KeyboardModifiers ShortCutModifiers() const override { return Qt::ControlModifier; }

    int Executed = 0;
    QStringList Names;
    // Set just while a list is open; the provider is borrowed and not deleted here.
    TCodeInsight *Provider = nullptr;

private:
    TWebCodeManager &FManager;
};

// The test editors as the manager reaches them; no parameter hint window.
class TTestInsightHost : public ICodeInsightHost
{
public:
    explicit TTestInsightHost(TWebCodeManager &m) : FManager(m) { m.SetInsightHost(this); }
    ~TTestInsightHost() override { FManager.SetInsightHost(nullptr); }

    // The cast is unchecked, so every editor given to the manager in these tests must be a
    // TInsightTestEditor.
    ICodeInsightEditor *InsightEditorOf(QObject *editor) override
    {
        return static_cast<TInsightTestEditor *>(editor);
    }
    void ActivateParamHint(QObject *) override {}
    bool ParamHintVisible() const override { return false; }

private:
    TWebCodeManager &FManager;
};

// Gives the parser the text of the editor instead of the file's. Lines are joined by "\n" whatever
// the platform, so line numbers in the parse match those of the editor.
bool readEditor(QObject *editor, QByteArray &text)
{
    const auto *e = static_cast<TInsightTestEditor *>(editor);
    QStringList lines;
    for (int i = 0; i < e->Lines()->LineCount(); ++i)
        lines << e->Lines()->Line(i);
    text = lines.join(QLatin1Char('\n')).toUtf8();
    return true;
}

// One manager with its folder, popup and host. Tests build their own, so no parsed file or open
// list passes from one to another.
struct TSession
{
    TSession() { m.SetEditorTextReader(readEditor); }
    // Queues the file, binds it to the editor and waits for its parse. The queue is held
    // meanwhile, as the main window holds it, so the thread reads the editor, not the empty file.
    void open(const QString &name, TInsightTestEditor &editor, bool activate = true)
    {
        const QString path = dir.filePath(name);
        // The file on disk stays empty, so a name found later can have come just from the editor's
        // text.
        writeAll(path, QByteArray());
        m.LockQueue();
        m.AddFile(path);
        m.OpenEditor(path, &editor);
        // With activate false the file is open and parsed but not the active one, as
        // variableInTwoFilesListedOnce needs.
        if (activate)
            m.SetActiveEditor(&editor);
        m.UnlockQueue();
        // Waits at most 20 seconds and goes on as soon as the state fits. On a time-out the macro
        // returns from open() alone: the failure is recorded, but the calling test runs on.
        QTRY_COMPARE_WITH_TIMEOUT(m.FileState(path), int(cfsParsed), 20000);
    }
    // Asks for the list at the editor's caret and waits for it.
    QStringList complete(TInsightTestEditor &editor, int trigger = 0)
    {
        // Closes the list of an earlier request first, so that its files are let go before the new
        // one starts.
        popup.CloseList();
        const int before = popup.Executed;
        // A refused request returns one marker entry, so it cannot be mistaken for an accepted
        // request whose list was empty.
        if (!m.ExecuteCompletion(&editor, trigger, true))
            return {QStringLiteral("<not accepted>")};
        // On failure the macro expands to a plain return, which does not compile in a function
        // that returns a list; the lambda gives it a void body. After a time-out the names are
        // those of the previous call.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(popup.Executed > before, 20000); }();
        QStringList names = popup.Names;
        // Duplicates and order are dropped so lists compare as sets. A test that cares about
        // duplicates has to read popup.Names itself.
        names.removeDuplicates();
        names.sort();
        return names;
    }
    QStringList magicMethods()
    {
        QStringList names;
        for (const TCodeItem *item : m.BuiltInContainer()->MagicMethods)
            names << item->NameText();
        return names;
    }

    // The order of these members matters. They are destroyed in reverse, so the host and the popup
    // unregister from a manager that is still alive, and the folder is removed after the manager
    // has gone.
    QTemporaryDir dir;
    TWebCodeManager m;
    TRecordingPopup popup{m};
    TTestInsightHost host{m};
};

const char *const Shop = "<?php\n"
                         "abstract class A {\n"
                         "  public $pa; protected $qa; private $ra;\n"
                         "  public static function sa() {}\n"
                         "  protected function ga() {} private function ha() {}\n"
                         "}\n"
                         "final class B extends A {\n"
                         "  public $pb; private $rb; public static $sb;\n"
                         "  function fb() {\n"
                         "    \n"
                         "  }\n"
                         "}\n"
                         "class C extends B {}\n"
                         "$x = 1;\n";

QString withCaret(const char *text, int line, const QString &typed)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    lines[line - 1] += typed + QLatin1Char('|');
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestCompletion : public QObject
{
    Q_OBJECT

private slots:
    void scopeLists_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("contains");
        QTest::addColumn<QStringList>("lacks");
        // Inside B, its own members are listed whatever their visibility, with the public and
        // protected ones of A. The private "ra" and "ha" of A are left out, and so is the global
        // "x".
        QTest::newRow("this in a method")
            << 10 << "    $this->" << QStringList{"pb", "rb", "sb", "fb", "pa", "qa", "sa", "ga"}
            << QStringList{"ra", "ha", "x"};
        // From outside the class just public static members count: "pa" is public but not static,
        // "ga" is protected and "ha" private.
        QTest::newRow("static members")
            << 14 << "A::" << QStringList{"sa"} << QStringList{"pa", "ga", "ha"};
        QTest::newRow("static members of ancestors")
            << 14 << "C::" << QStringList{"sa", "sb"} << QStringList{"pb", "fb"};
        // A is abstract and cannot be created, so "new" must not offer it, while "extends" in the
        // next row does.
        QTest::newRow("new") << 14 << "$o = new " << QStringList{"B", "C"} << QStringList{"A"};
        // B is final and cannot be extended, and D is the class being declared.
        QTest::newRow("extends") << 14 << "class D extends " << QStringList{"A", "C"}
                                 << QStringList{"B", "D"};
        QTest::newRow("variables") << 14 << "$" << QStringList{"x"} << QStringList{"A", "sa"};
        QTest::newRow("global scope")
            << 14 << "" << QStringList{"A", "B", "C", "strlen"} << QStringList{"pa"};
    }
    void scopeLists()
    {
        QFETCH(int, line);
        QFETCH(QString, typed);
        QFETCH(QStringList, contains);
        QFETCH(QStringList, lacks);
        TSession s;
        TInsightTestEditor editor(withCaret(Shop, line, typed));
        s.open("shop.php", editor);
        const QStringList names = s.complete(editor);
        for (const QString &name : contains)
            QVERIFY2(names.contains(name), qPrintable(name + " missing: " + names.join(' ')));
        for (const QString &name : lacks)
            QVERIFY2(!names.contains(name), qPrintable(name + " listed: " + names.join(' ')));
        // the files stay held while the list is open, and are let go when it closes
        QCOMPARE(s.m.FileState(s.dir.filePath("shop.php")), int(cfsHeld));
        // Closing the list releases the hold, and the state goes back to parsed at once, without a
        // wait.
        s.popup.CloseList();
        QCOMPARE(s.m.FileState(s.dir.filePath("shop.php")), int(cfsParsed));
    }

    void thisListsMagicMethods()
    {
        TSession s;
        TInsightTestEditor editor(withCaret(Shop, 10, "    $this->"));
        s.open("shop.php", editor);
        const QStringList names = s.complete(editor);
        // The text declares no constructor, so this name has to come from the built-in magic
        // methods.
        QVERIFY(names.contains("__construct"));
        QCOMPARE(s.popup.Provider->CompletionMode(), ccmPhpMembers);
    }

    void variableInTwoFilesListedOnce()
    {
        TSession s;
        TInsightTestEditor one("<?php $x = 1; $only1 = 2;\n");
        TInsightTestEditor two("<?php $x = 2;\n$|");
        // Opened without being made active: its globals must reach the list of the other file all
        // the same.
        s.open("one.php", one, false);
        s.open("two.php", two);
        s.popup.Executed = 0;
        QVERIFY(s.m.ExecuteCompletion(&two, '$', false));
        QTRY_VERIFY_WITH_TIMEOUT(s.popup.Executed > 0, 20000);
        // Reads the recorded names directly, because complete() removes duplicates and would hide
        // a variable listed twice.
        QCOMPARE(s.popup.Names.count("x"), 1);
        QVERIFY(s.popup.Names.contains("only1"));
        QVERIFY(s.popup.Names.contains("_GET")); // the superglobals
    }

    // Takes the expected names from PHP itself, so the visibility rules are not written down a
    // second time in the test. Without an installed PHP it is skipped.
    void membersAsPhpSeesThem()
    {
        // A class hierarchy without interfaces: $this-> in C offers what PHP's reflection shows
        // visible from C, plus the magic methods; C:: its public static methods and properties.
        const QString php = QStandardPaths::findExecutable("php");
        if (php.isEmpty())
            QSKIP("php is not installed");
        // Ends inside the open body of cm(), so each user can finish it in its own way: the script
        // closes it at once, while the editor's text first puts "$this->" in it.
        const QString classes = "class P { public $p1; protected $p2; private $p3;\n"
                                "  public static $ps; const PC = 1;\n"
                                "  public function pm() {} protected function pp() {}\n"
                                "  private function pr() {} public static function pst() {} }\n"
                                "class Q extends P { public $q1; protected $q2; private $q3;\n"
                                "  function qm() {} private function qr() {}\n"
                                "  protected static function qs() {} }\n"
                                "class C extends Q { public $c1; private $c2;\n"
                                "  private function cr() {}\n"
                                "  public function cm() {\n";
        // Prints two lines: all names visible from C, then the public static ones. Private members
        // of P and Q are skipped, so "p3", "pr", "q3" and "qr" are missing. The second line holds
        // "pst" and "ps", but not the protected "qs".
        const QString script =
            "<?php\n" + classes +
            "} }\n"
            "$visible = []; $static = []; $r = new ReflectionClass('C');\n"
            "foreach ($r->getMethods() as $m) {\n"
            "  if ($m->isPrivate() && $m->class !== 'C') continue;\n"
            "  $visible[] = $m->name;\n"
            "  if ($m->isStatic() && $m->isPublic()) $static[] = $m->name; }\n"
            "foreach ($r->getProperties() as $p) {\n"
            "  if ($p->isPrivate() && $p->class !== 'C') continue;\n"
            "  $visible[] = $p->name;\n"
            "  if ($p->isStatic() && $p->isPublic()) $static[] = $p->name; }\n"
            "foreach ($r->getReflectionConstants() as $c) {\n"
            "  if ($c->isPrivate() && $c->class !== 'C') continue;\n"
            "  $visible[] = $c->name; }\n"
            "echo implode(' ', $visible), \"\\n\", implode(' ', $static), \"\\n\";\n";
        QTemporaryDir dir;
        writeAll(dir.filePath("oracle.php"), script.toUtf8());
        QProcess run;
        run.start(php, {"-dxdebug.mode=off", dir.filePath("oracle.php")});
        QVERIFY(run.waitForFinished(30000));
        const QStringList out = QString::fromUtf8(run.readAllStandardOutput()).split('\n');
        // Both lines are read by index below, so too few of them stop the test here and PHP's
        // error output is shown.
        QVERIFY2(out.size() >= 2, qPrintable(run.readAllStandardError()));
        // Brings PHP's names into the form that complete() returns, sorted and without duplicates,
        // and drops the empty strings left by split.
        auto sorted = [](QStringList l) {
            l.removeAll(QString());
            l.removeDuplicates();
            l.sort();
            return l;
        };

        TSession s;
        TInsightTestEditor editor("<?php\n" + classes + "    $this->|\n} }\n");
        s.open("c.php", editor);
        const QStringList members = s.complete(editor);
        const QStringList expected = sorted(out.at(0).split(' ') + s.magicMethods());
        // Names each missing member first; the comparison after the loop also catches names listed
        // in excess.
        for (const QString &name : expected)
            QVERIFY2(members.contains(name), qPrintable(name + " missing"));
        QCOMPARE(members, expected);

        editor.SetTextWithCaret("<?php\n" + classes + "} }\nC::|\n");
        // The text was replaced behind the manager's back; this call tells it, so that C:: is
        // answered from the new text.
        s.m.EditorChanged(&editor);
        QCOMPARE(s.complete(editor), sorted(out.at(1).split(' ')));
    }

    void requestsThatShowNothing()
    {
        TSession s;
        TInsightTestEditor editor("<?php $abc = 1;\n$|");
        s.open("h.php", editor);
        // the caret leaves the line before the parse is published: no list
        QVERIFY(s.m.ExecuteCompletion(&editor, '$', false));
        // Moves the caret while the request is still pending, so the answer no longer fits the
        // place it was asked for.
        editor.SetCaret(1, 1);
        QTRY_COMPARE_WITH_TIMEOUT(s.m.CompletionRequest(), 0, 20000);
        // The request is over, but a late call to the popup could still be queued; this wait gives
        // it time to arrive before the count is checked.
        QTest::qWait(100);
        QCOMPARE(s.popup.Executed, 0);
        // an auto-triggered list that matches nothing shows nothing and holds nothing
        editor.SetTextWithCaret("<?php $abc = 1;\nzzz|");
        s.m.EditorChanged(&editor);
        QTRY_COMPARE_WITH_TIMEOUT(s.m.FileState(s.dir.filePath("h.php")), int(cfsParsed), 20000);
        s.m.ArmAutoTrigger(true);
        QVERIFY(s.m.AutoTriggerArmed());
        editor.SetTextWithCaret("<?php $abc = 1;\nzzzq|");
        // Called by hand, so the test does not depend on a timer. One tick uses up the armed
        // state, as the next check shows.
        s.m.AutoTriggerTick();
        QVERIFY(!s.m.AutoTriggerArmed());
        QTRY_COMPARE_WITH_TIMEOUT(s.m.CompletionRequest(), 0, 20000);
        QTest::qWait(100);
        QCOMPARE(s.popup.Executed, 0);
        QCOMPARE(s.m.FileState(s.dir.filePath("h.php")), int(cfsParsed));
        // the same by the shortcut shows the (empty) list
        QCOMPARE(s.complete(editor).size(), 0);
    }

    void badInputEnds()
    {
        // Classes extending each other in a cycle, a long chain, the caret at the very start.
        TSession s;
        // X and Y extend each other, so a walk up the ancestors has no natural end and must notice
        // that it has been there before.
        TInsightTestEditor editor("<?php class X extends Y {}\n"
                                  "class Y extends X { function f() { $this->| } }\n");
        s.open("cycle.php", editor);
        QVERIFY(s.complete(editor).contains("f"));
        editor.SetTextWithCaret("<?php X::|");
        s.m.EditorChanged(&editor);
        // The names are not checked: X is no longer declared, and the point is that the request
        // comes to an end.
        s.complete(editor);
        editor.SetTextWithCaret("|<?php X::");
        s.m.EditorChanged(&editor);
        // At the very start there is no word to complete, so the timer's request is refused at
        // once and no answer follows.
        QCOMPARE(s.m.ExecuteCompletion(&editor, TCodeInsight::TriggerTimer, false), false);
    }

    void paramHint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shows");
        // Counts from 1, because part 0 of the line is the name with its parenthesis. Two commas
        // before the caret thus give 3.
        QTest::addColumn<int>("bold");
        QTest::addColumn<QString>("first");
        QTest::newRow("strlen")
            << "<?php $n = strlen(|" << true << 1
            << "\"\\color{clGreen}strlen\\color{clBlack}(\", \"string $string;\", \")\"";
        QTest::newRow("after the first comma") << "<?php str_replace($a, |" << true << 2 << "";
        QTest::newRow("over lines") << "<?php str_replace($a,\n $b,\n |" << true << 3 << "";
        // The innermost open call wins: the hint is for the first parameter of trim, not of
        // strlen.
        QTest::newRow("inner call") << "<?php strlen(trim(|" << true << 1 << "";
        QTest::newRow("after the call") << "<?php strlen($a)|" << false << 0 << "";
        // strlen takes one parameter, so after a comma there is none left to mark and the hint
        // stays away.
        QTest::newRow("more commas than parameters") << "<?php strlen($a, $b|" << false << 0 << "";
        QTest::newRow("unknown function") << "<?php nosuchfunction(|" << false << 0 << "";
        QTest::newRow("a declaration") << "<?php function strlen(|" << false << 0 << "";
        // A default value makes the parameter optional, shown by the brackets, and appears in
        // quotes even though it is a number in the source.
        QTest::newRow("own function")
            << "<?php function mine($a, $b = 2) {}\nmine(1, |" << true << 2
            << "\"\\color{clGreen}mine\\color{clBlack}(\", \"$a;\", "
               "\"[$b='2'];\", \")\"";
        // $k is never given a value, so its class is unknown; the method is still found, and the
        // hint names the class that declares it.
        QTest::newRow("method") << "<?php class K { function run($a) {} }\n$k->run(|" << true << 1
                                << "\"\\color{clNavy}K\\color{clBlack}::\\color{clGreen}run"
                                   "\\color{clBlack}(\", \"$a;\", \")\"";
        // The look-back stops short of a long line: the call below it is found, one opened
        // on it is not looked for.
        const QString longLine = "$s = '" + QString(200000, QLatin1Char('a')) + "';";
        QTest::newRow("below a long line")
            << "<?php " + longLine + "\nstr_replace($a,\n $b, |" << true << 3 << "";
        QTest::newRow("opened on a long line")
            << "<?php str_replace(" + longLine + "\n $b, |" << false << 0 << "";
        // The calls are nested 1,000 deep and none is ever closed. The search has to end, and
        // without a hint, as f is not declared.
        QTest::newRow("1000 calls deep")
            << "<?php " + QString("f(").repeated(1000) + "|" << false << 0 << "";
    }
    void paramHint()
    {
        QFETCH(QString, text);
        QFETCH(bool, shows);
        QFETCH(int, bold);
        QFETCH(QString, first);
        TSession s;
        TInsightTestEditor editor(text);
        s.open("p.php", editor);
        TCodeParamHintResult result;
        // Builds the hint directly from the text at the caret; no hint window takes part.
        s.m.BuildParamHint(editor, result);
        QCOMPARE(result.MayShow, shows);
        // Without a hint the other fields of the result carry no meaning, and Lines.first() would
        // fail on an empty list.
        if (!shows)
            return;
        QCOMPARE(result.BoldIndex, bold);
        if (!first.isEmpty())
            QCOMPARE(result.Lines.first(), first);
        // the hint's description follows the signature
        QVERIFY(result.Lines.size() >= 1);
    }
};

QTEST_GUILESS_MAIN(TestCompletion)
#include "test_completion.moc"
