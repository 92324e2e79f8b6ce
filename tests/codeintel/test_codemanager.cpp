// The code manager driven as the document windows drive it: files added, editors bound, edited,
// activated, closed and removed, with results parsed on the thread and published on the main
// thread; and files that cannot be read, are removed while parsed, or whose editor disappears.

#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/WebCodeManager.h"
#include "syntax/WebLineSource.h"

#include <QFile>
#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An editor as the manager sees it: an object whose text the reader below returns.
class TFakeEditor : public QObject
{
public:
    QString Text;
    int Reads = 0;
};

bool readFakeEditor(QObject *editor, QByteArray &text)
{
    auto *e = static_cast<TFakeEditor *>(editor);
    ++e->Reads;
    text = e->Text.toUtf8();
    return true;
}

// Records what the manager reports, and checks it arrives on the main thread.
struct TRecorder
{
    QHash<QString, int> Begins;
    QStringList BeginOrder;
    QHash<QString, int> Failures;
    QStringList Ends;
    bool OffMainThread = false;

    void attach(TWebCodeManager &m)
    {
        QObject::connect(&m, &TWebCodeManager::OnProcess, &m,
                         [this](const QString &file, TCodeProcessState state) {
                             if (QThread::currentThread() != qApp->thread())
                                 OffMainThread = true;
                             if (state == cpsBegin) {
                                 ++Begins[file];
                                 BeginOrder << file;
                             } else if (state == cpsFailed)
                                 ++Failures[file];
                             else if (state == cpsEnd)
                                 Ends << file;
                         });
    }
};

// Opens a document as the main window does: queued, bound to its editor, made current. The queue
// is held meanwhile, so the thread reads the new entry from the editor, not from disk.
void openDocument(TWebCodeManager &m, const QString &path, QObject *editor, bool activate = true)
{
    m.LockQueue();
    m.AddFile(path);
    m.OpenEditor(path, editor);
    if (activate)
        m.SetActiveEditor(editor);
    m.UnlockQueue();
}

QStringList names(const TCodeItemSortedList &list)
{
    QStringList out;
    for (TCodeItem *item : list)
        out << item->NameText();
    return out;
}

// A file of one class with `members` properties and as many methods: long to parse.
QByteArray bigClassFile(int members)
{
    QByteArray big = "<?php\nclass Big {\n";
    for (int i = 0; i < members; ++i)
        big += "  public $p" + QByteArray::number(i) + " = 1; function f" + QByteArray::number(i) +
               "($a) { $x = new Thing; }\n";
    big += "}\n";
    return big;
}

} // namespace

class TestCodeManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void filesAreParsedOnceInTheBackground();
    void manyFilesAreTakenInQueueOrder();
    void filesReadAheadAreTakenOnlyAsQueued();
    void editorLifecycle();
    void backgroundEditGoesFirstAtOnce();
    void editDuringParseIsNotLost();
    void unreadableFilesFailAndTheQueueMovesOn();
    void removeWhileParsing();
    void removedWhileParsedLeavesNoModelBehind();
    void clearWhileParsing();
    void documentRenamedToAQueuedFile();
    void largeAndDeletedFiles();
    void destroyedEditorFallsBackToDisk();
    void completionParseOfTheCurrentFile();
    void heldFilesWaitForTheListToClose();
    void destroyWhileBusy();

private:
    QString write(const QString &name, const QByteArray &text);
    std::unique_ptr<QTemporaryDir> FDir;
};

void TestCodeManager::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
}

QString TestCodeManager::write(const QString &name, const QByteArray &text)
{
    const QString path = FDir->filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestCodeManager::filesAreParsedOnceInTheBackground()
{
    const QString a = write("a.php", "<?php function fa() {}\n");
    const QString b = write("b.php", "<?php class B {}\n");
    TWebCodeManager m;
    TRecorder r;
    r.attach(m);
    m.LockQueue(); // both queued before the thread looks
    m.AddFile(a);
    m.AddFile(b);
    m.AddFile(a); // already queued
    QCOMPARE(m.QueuedFiles(), (QStringList{b, a}));
    m.UnlockQueue();
    QTRY_COMPARE(m.FileState(a), int(cfsParsed));
    QTRY_COMPARE(m.FileState(b), int(cfsParsed));
    QTRY_VERIFY(!m.IsThreadWorking());
    QCOMPARE(names(m.FileContainer(a)->Functions), QStringList{"fa"});
    QCOMPARE(names(m.FileContainer(b)->Classes), QStringList{"B"});
    QCOMPARE(r.Begins.value(a), 1);
    QCOMPARE(r.Begins.value(b), 1);
    QVERIFY(!r.OffMainThread);
    QCOMPARE(r.Ends.first(), b); // the newest file goes first

    m.RemoveFile(a);
    QCOMPARE(m.QueuedFiles(), QStringList{b});
    m.ClearFiles();
    QVERIFY(m.QueuedFiles().isEmpty());
    QCOMPARE(m.ItemManager()->ItemCount(), 0);
}

void TestCodeManager::manyFilesAreTakenInQueueOrder()
{
    TWebCodeManager m;
    m.SetEditorTextReader(readFakeEditor);
    TRecorder r;
    r.attach(m);
    QStringList files;
    for (int i = 0; i < 240; ++i)
        files << write(QString("f%1.php").arg(i), "<?php $v = 1;\n");
    m.LockQueue();
    for (const QString &f : std::as_const(files))
        m.AddFile(f);
    m.UnlockQueue();
    // Each report waits for the main thread, which the wait below serves every few ms.
    QTRY_VERIFY_WITH_TIMEOUT(!m.IsThreadWorking() && r.Ends.size() == files.size(), 120000);
    QStringList newestFirst(files.crbegin(), files.crend());
    QCOMPARE(r.BeginOrder, newestFirst);

    // Files that go back to pending where they stand are taken in queue order, not in the
    // order they went back.
    TFakeEditor e10, e100, e200;
    const std::pair<TFakeEditor *, int> bound[] = {{&e10, 10}, {&e100, 100}, {&e200, 200}};
    for (auto [editor, i] : bound) {
        editor->Text = "<?php $e = 1;\n";
        m.OpenEditor(files[i], editor);
    }
    r.BeginOrder.clear();
    m.LockQueue();
    for (TFakeEditor *editor : {&e200, &e10, &e100})
        m.CloseEditor(editor);
    m.UnlockQueue();
    QTRY_VERIFY(!m.IsThreadWorking() && r.BeginOrder.size() == 3);
    QTest::qWait(100);
    QCOMPARE(r.BeginOrder, (QStringList{files[200], files[100], files[10]}));
    for (const QString &f : std::as_const(files))
        QCOMPARE(m.FileState(f), int(cfsParsed));
    QCOMPARE(m.QueuedFiles(), newestFirst);
}

// The thread reads the next queued files while it parses (and here, rests after) one; a text read
// ahead is parsed only for the queue entry it was read for. A file queued again after it changed
// on disk is parsed from its new text, one bound to an editor meanwhile from the editor.
void TestCodeManager::filesReadAheadAreTakenOnlyAsQueued()
{
    TWebCodeManager m;
    m.SetEditorTextReader(readFakeEditor);
    m.SetThreadWaitAfterProcess(300);
    TRecorder r;
    r.attach(m);
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files << write(QString("r%1.php").arg(i),
                       QString("<?php function old%1() {}\n").arg(i).toUtf8());
    m.LockQueue();
    for (const QString &f : std::as_const(files))
        m.AddFile(f); // the last one goes first
    m.UnlockQueue();
    QTRY_COMPARE(r.Ends.size(), 1);
    QTest::qWait(100); // the reader reads the next files meanwhile
    TFakeEditor editor;
    editor.Text = "<?php function inEditor3() {}\n";
    m.LockQueue();
    m.RemoveFile(files[4]);
    write("r4.php", "<?php function new4() {}\n");
    m.AddFile(files[4]);
    m.OpenEditor(files[3], &editor);
    m.UnlockQueue();
    QTRY_VERIFY_WITH_TIMEOUT(!m.IsThreadWorking() && r.Ends.size() == files.size(), 20000);
    const QStringList expected[] = {{"old0"},      {"old1"}, {"old2"},
                                    {"inEditor3"}, {"new4"}, {"old5"}};
    for (int i = 0; i < files.size(); ++i) {
        QCOMPARE(m.FileState(files[i]), int(cfsParsed));
        QCOMPARE(names(m.FileContainer(files[i])->Functions), expected[i]);
        QCOMPARE(r.Begins.value(files[i]), 1);
    }
    QCOMPARE(editor.Reads, 1);
}

void TestCodeManager::editorLifecycle()
{
    const QString path = write("doc.php", "<?php function onDisk() {}\n");
    TWebCodeManager m;
    m.SetEditorTextReader(readFakeEditor);
    m.SetWaitAfterFileChange(200);
    TRecorder r;
    r.attach(m);
    TFakeEditor editor;
    editor.Text = "<?php function inEditor() {}\n";

    // opening a document: queued, bound, made current
    openDocument(m, path, &editor);
    QVERIFY(!m.SetActiveEditor(&editor)); // already current
    QCOMPARE(m.CurrentFile(), path);
    QTRY_COMPARE(m.FileState(path), int(cfsParsed));
    QCOMPARE(names(m.FileContainer(path)->Functions), QStringList{"inEditor"});
    QTRY_VERIFY(!m.IsThreadWorking());
    const int parsesBefore = r.Begins.value(path);

    // three quick edits give one re-parse, of the last text, after the delay
    for (const char *name : {"one", "two", "three"}) {
        editor.Text = QString("<?php function %1() {}\n").arg(name);
        m.EditorChanged(&editor);
        QCOMPARE(m.FileState(path), int(cfsParsed)); // nothing happens at once
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE(names(m.FileContainer(path)->Functions), QStringList{"three"});
    QTRY_VERIFY(!m.IsThreadWorking());
    QTest::qWait(300);
    QCOMPARE(r.Begins.value(path), parsesBefore + 1);

    // renaming follows the editor
    const QString renamed = FDir->filePath("renamed.php");
    m.RenameEditorFile(renamed, &editor);
    QCOMPARE(m.CurrentFile(), renamed);
    QCOMPARE(m.EditorOf(renamed), &editor);

    // closing the editor: the file is read from disk again
    QFile::rename(path, renamed);
    m.CloseEditor(&editor);
    QVERIFY(m.CurrentFile().isEmpty());
    QCOMPARE(m.EditorOf(renamed), nullptr);
    QTRY_COMPARE(m.FileState(renamed), int(cfsParsed));
    QTRY_COMPARE(names(m.FileContainer(renamed)->Functions), QStringList{"onDisk"});

    m.RemoveFile(renamed);
    QVERIFY(!m.IsQueued(renamed));
    QTRY_VERIFY(!m.IsThreadWorking());
    QCOMPARE(m.ItemManager()->ItemCount(), 0);
}

void TestCodeManager::backgroundEditGoesFirstAtOnce()
{
    const QString a = write("a.php", "<?php $a = 1;\n");
    const QString b = write("b.php", "<?php $b = 1;\n");
    TWebCodeManager m;
    m.SetEditorTextReader(readFakeEditor);
    m.SetWaitAfterFileChange(100000); // the delay must not be what re-parses it
    TFakeEditor ea, eb;
    ea.Text = "<?php $a = 1;\n";
    eb.Text = "<?php $b = 1;\n";
    openDocument(m, a, &ea, false);
    openDocument(m, b, &eb);
    QTRY_COMPARE(m.FileState(a), int(cfsParsed));
    QTRY_COMPARE(m.FileState(b), int(cfsParsed));

    ea.Text = "<?php $changed = 1;\n";
    m.EditorChanged(&ea);
    QCOMPARE(m.QueuedFiles().first(), a);
    QTRY_COMPARE(names(m.FileContainer(a)->Variables), QStringList{"changed"});

    // activating a pending document moves it before the other pending files
    const QString c = write("c.php", "<?php $c = 1;\n");
    {
        // keep the thread from taking anything while the queue is arranged
        m.LockQueue();
        auto unlock = qScopeGuard([&] { m.UnlockQueue(); });
        ea.Text = "<?php $again = 1;\n";
        m.EditorChanged(&ea); // pending now
        m.AddFile(c);
        QCOMPARE(m.QueuedFiles().first(), c);
        m.SetActiveEditor(&ea);
        QCOMPARE(m.QueuedFiles().first(), a);
        QCOMPARE(m.FileState(a), int(cfsPending));
    }
    QTRY_COMPARE(names(m.FileContainer(a)->Variables), QStringList{"again"});
    QTRY_COMPARE(m.FileState(c), int(cfsParsed));
}

void TestCodeManager::editDuringParseIsNotLost()
{
    // A large text keeps the thread busy while the edit comes in.
    QByteArray big = "<?php\n";
    for (int i = 0; i < 60000; ++i)
        big += "$v" + QByteArray::number(i % 50) + " = array(1, 2, 3); // filler\n";
    const QString path = write("big.php", big);
    TWebCodeManager m;
    m.SetEditorTextReader(readFakeEditor);
    TFakeEditor editor;
    editor.Text = QString::fromUtf8(big);
    bool sawProcessing = false;
    connect(&m, &TWebCodeManager::OnProcess, &m, [&](const QString &, TCodeProcessState s) {
        if (s == cpsProcessing && !sawProcessing) {
            sawProcessing = true;
            // reported while this very text is being parsed
            editor.Text = "<?php $edited = 1;\n";
            m.EditorChanged(&editor);
        }
    });
    openDocument(m, path, &editor, false);
    QTRY_VERIFY(sawProcessing);
    QTRY_COMPARE_WITH_TIMEOUT(names(m.FileContainer(path)->Variables), QStringList{"edited"},
                              20000);
}

void TestCodeManager::unreadableFilesFailAndTheQueueMovesOn()
{
    const QString missing = FDir->filePath("gone.php");
    const QString folder = FDir->filePath("folder.php");
    QDir().mkdir(folder);
    const QString binary = write("binary.php", QByteArray("\x00\xff\xfe<?php \x01\x02{{{\x00"
                                                          "class",
                                                          20));
    const QString good = write("good.php", "<?php function ok() {}\n");
    TWebCodeManager m;
    TRecorder r;
    r.attach(m);
    m.LockQueue();
    m.AddFile(good);
    m.AddFile(binary);
    m.AddFile(folder);
    m.AddFile(missing);
    m.UnlockQueue();
    QTRY_COMPARE(m.FileState(good), int(cfsParsed));
    QTRY_COMPARE(m.FileState(binary), int(cfsParsed));
    QTRY_VERIFY(!m.IsThreadWorking());
    QCOMPARE(r.Failures.value(missing), 1);
    QCOMPARE(r.Failures.value(folder), 1);
    QCOMPARE(m.FileState(missing), int(cfsPending));
    // each failure went to the end of the queue
    QCOMPARE(m.QueuedFiles().mid(2), (QStringList{missing, folder}));
    // failed files wait for the next wake-up instead of being retried in a loop
    QTest::qWait(200);
    QCOMPARE(r.Begins.value(missing), 1);

    // once the file exists, the next wake-up reads it
    write("gone.php", "<?php $back = 1;\n");
    m.AddFile(good); // already queued, but any wake-up retries
    m.EditorChanged(nullptr);
    const QString other = write("other.php", "<?php\n");
    m.AddFile(other);
    QTRY_COMPARE(m.FileState(missing), int(cfsParsed));
    QCOMPARE(names(m.FileContainer(missing)->Variables), QStringList{"back"});
}

void TestCodeManager::removeWhileParsing()
{
    const QString path = write("big.php", bigClassFile(40000));
    const QString small = write("small.php", "<?php $s = 1;\n");
    TWebCodeManager m;
    bool removed = false;
    connect(&m, &TWebCodeManager::OnProcess, &m, [&](const QString &file, TCodeProcessState s) {
        if (s == cpsProcessing && file == path && !removed) {
            removed = true;
            m.RemoveFile(path);
            QVERIFY(!m.IsQueued(path));
            m.AddFile(path); // queued anew beside the one being dropped
            QCOMPARE(m.FileState(path), int(cfsPending));
            m.RemoveFile(path);
        }
    });
    m.AddFile(small);
    m.AddFile(path);
    QTRY_VERIFY(removed);
    QTRY_COMPARE_WITH_TIMEOUT(m.FileState(small), int(cfsParsed), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!m.IsThreadWorking(), 20000);
    QCOMPARE(m.QueuedFiles(), QStringList{small});
    QVERIFY(!m.IsQueued(path));
    m.RemoveFile(small);
    QCOMPARE(m.ItemManager()->ItemCount(), 0);
    QCOMPARE(m.ItemManager()->Classes.Count(), 0);
}

// A file removed while it is parsed, with no other file parsed after it: once the thread is
// idle, none of the model it was parsed into is left.
void TestCodeManager::removedWhileParsedLeavesNoModelBehind()
{
    const QString path = write("alone.php", bigClassFile(5000));
    TWebCodeManager m;
    bool removed = false;
    connect(&m, &TWebCodeManager::OnProcess, &m, [&](const QString &file, TCodeProcessState s) {
        if (s == cpsProcessing && file == path && !removed) {
            removed = true;
            m.RemoveFile(path);
        }
    });
    m.AddFile(path);
    QTRY_VERIFY(removed);
    QTRY_VERIFY_WITH_TIMEOUT(!m.IsThreadWorking(), 20000);
    QVERIFY(!m.IsQueued(path));
    QCOMPARE(m.ItemManager()->ItemCount(), 0);
}

// Emptying the queue while a file is parsed (as loading another project does): the file
// leaves when its parse ends, the pending ones at once, and files queued afterwards are parsed.
void TestCodeManager::clearWhileParsing()
{
    QByteArray big = "<?php\n";
    for (int i = 0; i < 40000; ++i)
        big += "function f" + QByteArray::number(i) + "($a) { $x = new Thing; }\n";
    const QString path = write("big.php", big);
    QStringList small;
    for (int i = 0; i < 3; ++i)
        small << write(QString("s%1.php").arg(i), "<?php $s = 1;\n");
    TWebCodeManager m;
    TRecorder r;
    r.attach(m);
    bool cleared = false;
    connect(&m, &TWebCodeManager::OnProcess, &m, [&](const QString &file, TCodeProcessState s) {
        if (s == cpsProcessing && file == path && !cleared) {
            cleared = true;
            m.ClearFiles();
            QVERIFY(m.QueuedFiles().isEmpty());
            QVERIFY(!m.IsQueued(path));
            m.AddFile(small[1]);
            m.AddFile(path); // queued anew beside the one being dropped
        }
    });
    m.LockQueue();
    for (const QString &f : std::as_const(small))
        m.AddFile(f);
    m.AddFile(path);
    m.UnlockQueue();
    QTRY_VERIFY(cleared);
    QTRY_COMPARE_WITH_TIMEOUT(m.FileState(small[1]), int(cfsParsed), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(m.FileState(path), int(cfsParsed), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!m.IsThreadWorking(), 20000);
    QCOMPARE(m.QueuedFiles(), (QStringList{path, small[1]}));
    QCOMPARE(r.Begins.value(small[0]), 0);
    QCOMPARE(r.Begins.value(small[2]), 0);
    QCOMPARE(names(m.FileContainer(path)->Functions).size(), 40000);
}

// A document saved under the name of a queued file: both entries are known by that name, the
// one nearer the queue front first, and removing the name drops them one at a time.
void TestCodeManager::documentRenamedToAQueuedFile()
{
    const QString a = write("a.php", "<?php $a = 1;\n");
    const QString b = write("b.php", "<?php $b = 1;\n");
    TWebCodeManager m;
    m.SetEditorTextReader(readFakeEditor);
    TFakeEditor editor;
    editor.Text = "<?php $e = 1;\n";
    m.LockQueue();
    m.AddFile(a);
    openDocument(m, b, &editor, false);
    m.RenameEditorFile(a, &editor);
    QCOMPARE(m.QueuedFiles(), (QStringList{a, a}));
    QCOMPARE(m.EditorOf(a), &editor); // the renamed document stands nearer the front
    QVERIFY(!m.IsQueued(b));
    m.RemoveFile(a);
    QVERIFY(m.IsQueued(a));
    QCOMPARE(m.EditorOf(a), nullptr);
    m.AddFile(a); // still queued: not added again
    QCOMPARE(m.QueuedFiles(), QStringList{a});
    m.RemoveFile(a);
    QVERIFY(!m.IsQueued(a));
    QVERIFY(m.QueuedFiles().isEmpty());
    m.UnlockQueue();
}

void TestCodeManager::largeAndDeletedFiles()
{
    // A 50 MB file, parsed whole; the files queued behind it follow.
    QByteArray huge = "<?php\nfunction first() {}\n";
    const QByteArray filler = "echo 'a line of output that only makes the file long', PHP_EOL;\n";
    huge.reserve(50 * 1024 * 1024 + 64);
    while (huge.size() < 50 * 1024 * 1024)
        huge += filler;
    huge += "function last($a) {}\n";
    const QString big = write("huge.php", huge);
    huge.clear();
    // One deleted while it waits in the queue, one deleted while it is being parsed.
    const QString queued = write("queued.php", "<?php $q = 1;\n");
    QByteArray medium = "<?php\n";
    for (int i = 0; i < 50000; ++i)
        medium += "$m" + QByteArray::number(i % 10) + " = strlen('filler text');\n";
    medium += "function tail() {}\n";
    const QString during = write("during.php", medium);
    const QString after = write("after.php", "<?php function after() {}\n");

    TWebCodeManager m;
    TRecorder r;
    r.attach(m);
    connect(&m, &TWebCodeManager::OnProcess, &m, [&](const QString &file, TCodeProcessState s) {
        if (s == cpsProcessing && file == during)
            QFile::remove(during); // its text is read already
    });
    m.LockQueue();
    m.AddFile(after);
    m.AddFile(during);
    m.AddFile(queued);
    m.AddFile(big);
    QVERIFY(QFile::remove(queued));
    m.UnlockQueue();

    QTRY_COMPARE_WITH_TIMEOUT(m.FileState(after), int(cfsParsed), 120000);
    QTRY_VERIFY(!m.IsThreadWorking());
    QCOMPARE(names(m.FileContainer(big)->Functions), (QStringList{"first", "last"}));
    QCOMPARE(m.FileContainer(big)->Functions.Get(1)->Line,
             2 + (50 * 1024 * 1024 + int(filler.size()) - 1) / int(filler.size()) + 1);
    QCOMPARE(r.Failures.value(queued), 1);
    QCOMPARE(m.FileState(queued), int(cfsPending));
    QCOMPARE(m.QueuedFiles().last(), queued);
    QCOMPARE(m.FileState(during), int(cfsParsed));
    QCOMPARE(names(m.FileContainer(during)->Functions), QStringList{"tail"});
    QCOMPARE(r.Begins.value(big), 1);
    QVERIFY(!r.OffMainThread);
}

void TestCodeManager::destroyedEditorFallsBackToDisk()
{
    const QString path = write("d.php", "<?php $fromDisk = 1;\n");
    TWebCodeManager m;
    m.SetEditorTextReader(readFakeEditor);
    auto *editor = new TFakeEditor;
    editor->Text = "<?php $fromEditor = 1;\n";
    openDocument(m, path, editor);
    QTRY_COMPARE(m.FileState(path), int(cfsParsed));
    QCOMPARE(names(m.FileContainer(path)->Variables), QStringList{"fromEditor"});
    delete editor; // no CloseEditor: the manager notices
    QVERIFY(m.CurrentFile().isEmpty());
    QCOMPARE(m.EditorOf(path), nullptr);
    QTRY_COMPARE(names(m.FileContainer(path)->Variables), QStringList{"fromDisk"});
}

void TestCodeManager::completionParseOfTheCurrentFile()
{
    const QString path = write("c.php", "");
    TWebCodeManager m;
    m.SetEditorTextReader(readFakeEditor);
    TFakeEditor editor;
    editor.Text = "<?php\nclass Shop {\n  function buy($qty) {\n    \n  }\n}\n";
    openDocument(m, path, &editor);
    QTRY_COMPARE(m.FileState(path), int(cfsParsed));
    int ready = 0;
    connect(&m, &TWebCodeManager::PhpCompletionReady, &m, [&] { ++ready; });
    m.RequestCompletionParse(5, 4);
    QVERIFY(m.CompletionRequest() > 0); // requested, or already taken by the thread
    QTRY_COMPARE(ready, 1);
    QCOMPARE(m.CompletionRequest(), 0);
    TCodeCompletionScope *scope = m.CompletionScope();
    QCOMPARE(int(scope->ScopeType), int(ccstLocalScope));
    QCOMPARE(names(scope->Locals->Locals), (QStringList{"qty", "this"}));
}

void TestCodeManager::heldFilesWaitForTheListToClose()
{
    const QString path = write("h.php", "");
    TWebCodeManager m;
    m.SetEditorTextReader(readFakeEditor);
    m.SetWaitAfterFileChange(50);
    TFakeEditor editor;
    editor.Text = "<?php $one = 1;\n";
    openDocument(m, path, &editor);
    QTRY_COMPARE(m.FileState(path), int(cfsParsed));
    m.HoldParsedFiles();
    m.SetCompletionVisible(true);
    editor.Text = "<?php $two = 1;\n";
    m.EditorChanged(&editor);
    QTRY_COMPARE(m.FileState(path), int(cfsReparseWanted));
    QCOMPARE(names(m.FileContainer(path)->Variables), QStringList{"one"});
    m.SetCompletionVisible(false);
    m.ReleaseHeldFiles();
    QTRY_COMPARE(names(m.FileContainer(path)->Variables), QStringList{"two"});
    QCOMPARE(m.FileState(path), int(cfsParsed));

    // a parsed file is found at once, with the queue held for the caller
    QCOMPARE(m.LockParsedEditorFile(&editor), m.FindFile(path));
    m.UnlockQueue();
    TFakeEditor stranger;
    QVERIFY(!m.LockParsedEditorFile(&stranger));
}

void TestCodeManager::destroyWhileBusy()
{
    QByteArray big = "<?php\n";
    for (int i = 0; i < 200000; ++i)
        big += "$a" + QByteArray::number(i % 7) + " = $b + $c; if ($d) { $e = new F; }\n";
    const QString path = write("huge.php", big);
    for (int round = 0; round < 3; ++round) {
        auto m = std::make_unique<TWebCodeManager>();
        TRecorder r;
        r.attach(*m);
        m->AddFile(path);
        if (round > 0)
            QTRY_VERIFY(r.Begins.value(path) > 0);
        m.reset(); // must neither hang nor crash, parse under way or not
    }
}

QTEST_GUILESS_MAIN(TestCodeManager)
#include "test_codemanager.moc"
