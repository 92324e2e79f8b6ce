// The search engine without windows: its settings file, the three search methods, the editor
// command over plain lines, find all with its scopes and marks, and replace all over a folder.
#include "../shell/SmallDisk.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uOpenDocument.h"
#include "workspace/search/uEditorSearch.h"
#include "workspace/search/uSearchMethods.h"
#include "workspace/search/uWebSearchEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The process runs as user nobody while this lives, real and effective ids both (access()
// reads the real one); the saved id stays root's, so the destructor returns to root. Root only.
// With a folder that stays root's and a file given to nobody, writes must go in place.
class TPlainUser
{
public:
    // The tests also pass this id to chown, so the file they hand over belongs to exactly the user
    // the process turns into.
    static constexpr uid_t Id = 65534;
    // The group ids go first, because a process that has given up root as its user may no longer
    // change its group freely. The third argument keeps 0 as the saved id, which is what lets the
    // destructor switch back. If the group call fails, the user call is not made and FActive stays
    // false.
    TPlainUser() { FActive = ::setresgid(Id, Id, 0) == 0 && ::setresuid(Id, Id, 0) == 0; }
    ~TPlainUser()
    {
        // The user id is restored before the group id, so the group call is made as root again. A
        // failure ends the whole run, since each later test would otherwise go on under the wrong
        // user.
        if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0)
            qFatal("could not return to root");
    }
    // A copy would return the process to root when it is destroyed, while the first object still
    // counts on being nobody.
    TPlainUser(const TPlainUser &) = delete;
    TPlainUser &operator=(const TPlainUser &) = delete;
    // Callers have to check this before they rely on permissions: when the switch failed, the
    // process is still root and could write where a refusal is expected.
    bool Active() const { return FActive; }

private:
    bool FActive = false;
};

// What stands in the way of replace all writing a file back.
enum TWriteBackCase
{
    // The values travel through the test's data table as int, and the test compares that int with
    // these names to choose its setup.
    wbFullDiskInPlace, // the user may write the file but not its folder, and the disk is full
    // Played by the OnBeforeWrite hook, which appends a line to the file once the engine has read
    // it and is about to write.
    wbChangedAfterRead,
    // The file belongs to nobody while root runs the replacement. The write succeeds here, and
    // what is checked is that owner, group and mode come out unchanged.
    wbOtherOwner,
    // Mode 0444. Root could write such a file all the same, so when the test runs as root the
    // refusal has to come from the engine looking at the file, not from a failing open.
    wbReadOnly,
};

// An editor over plain lines: records undo steps, answers replace questions from a queue and
// keeps marks as (line, image).
class TLinesEditor : public ISearchEditor
{
public:
    explicit TLinesEditor(QStringList lines) : Lines(std::move(lines)) {}

    int LineCount() const override { return int(Lines.size()); }
    // value() gives an empty string for a line outside the list, where operator[] would assert or
    // read out of bounds.
    QString LineText(int line) const override { return Lines.value(line); }
    TSearchPos CaretPos() const override { return Caret; }
    // Anchor and Caret keep the direction in which the selection was made, while SelStart and
    // SelEnd give the same two places in document order. After a backward find the caret therefore
    // equals SelStart, which findAndFindNext checks.
    TSearchPos SelStart() const override { return std::min(Anchor, Caret); }
    TSearchPos SelEnd() const override { return std::max(Anchor, Caret); }
    // The two places are stored as given, unordered and without a check against the lines, so the
    // engine has to pass valid ones.
    void SetSelection(const TSearchPos &anchor, const TSearchPos &caret) override
    {
        Anchor = anchor;
        Caret = caret;
    }
    // Columns count from 0 and the end column is exclusive. Caret and Anchor are not moved by an
    // edit, so the caret places that the tests read afterwards come from the engine's own
    // SetSelection calls.
    void ReplaceText(const TSearchPos &start, const TSearchPos &end, const QString &text) override
    {
        // Edits across lines are not supported by this double. On failure QVERIFY marks the test
        // failed and returns from this method, so the text and the edit counter stay as they were.
        QVERIFY(start.Line == end.Line);
        Lines[start.Line].replace(start.Column, end.Column - start.Column, text);
        ++Edits;
    }
    // The depth has to be back at 0 after a command. replaceAnswers checks that, also for the row
    // that ends with a cancel.
    void BeginUndoBlock() override { ++UndoDepth; }
    // A step is counted at each end of a block, whether or not the block held an edit. An engine
    // that opened a block before knowing of a match would therefore show up as a surplus step.
    void EndUndoBlock() override
    {
        --UndoDepth;
        ++UndoSteps;
    }
    // The place is recorded before the queue is looked at, so a question too many is also counted
    // in Asked. With the queue empty the answer is cancel, which ends the command instead of
    // letting it ask on.
    TReplaceAnswer AskReplace(const QString &, const QString &, const TSearchPos &at) override
    {
        Asked.append(at);
        if (Answers.isEmpty()) {
            qWarning("unexpected replace question");
            return raCancel;
        }
        return Answers.takeFirst();
    }
    // Marks with another image belong to someone else and stay. findAllMarksReplaced places one
    // with image 3 to see that they do.
    void ClearMarks(int image) override
    {
        Marks.removeIf([image](auto m) { return m.second == image; });
    }
    // Marks are kept in the order of the calls and a repeated one is kept twice, so comparing the
    // list also catches double marking and a wrong order.
    void AddMark(int line, int image) override { Marks.append({line, image}); }
    // An empty string comes back for a selection over several lines as well as for no selection at
    // all.
    QString Selected() const
    {
        const TSearchPos s = SelStart(), e = SelEnd();
        return s.Line == e.Line ? Lines[s.Line].mid(s.Column, e.Column - s.Column) : QString();
    }

    QStringList Lines;
    TSearchPos Caret, Anchor;
    // Edits counts calls of ReplaceText, not matches: three matches on one line that are replaced
    // in one go count as 1.
    int Edits = 0, UndoDepth = 0, UndoSteps = 0;
    // Taken from the front, one for each question. A test fills it before it starts the command.
    QList<TReplaceAnswer> Answers;
    QList<TSearchPos> Asked;
    QList<std::pair<int, int>> Marks;
};

// A file that cannot be opened gives the same empty result as an empty file, so a comparison with
// empty bytes does not prove that the file exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Missing parent folders are created, so tests can write nested paths directly. An existing file
// is truncated and keeps its mode.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // In a helper QVERIFY2 returns from the helper alone: the test is marked as failed, but its
    // remaining lines still run.
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

// "line:start+length" for every match of the results, in order.
QStringList describe(const TSearchEngineList &list)
{
    // LineIndex counts from 0 and Start from 1, so a match at the very beginning of a document
    // reads "0:1+2". File names are left out, so tests that need them collect them separately.
    QStringList out;
    for (int f = 0; f < list.Count(); ++f)
        for (int l = 0; l < list.Items(f)->Count(); ++l)
            for (const TSearchEngineLineItem &m : list.Items(f)->Items(l).Matches)
                out << QStringLiteral("%1:%2+%3")
                           .arg(list.Items(f)->Items(l).LineIndex)
                           .arg(m.Start)
                           .arg(m.Length);
    return out;
}

// The engine with the program's side of a search answered by the test: each answer the test
// gives is used, the others are the engine's own.
class TTestSearchEngine : public TWebSearchEngine
{
public:
    // Members are constructed before the constructor's body runs, so FAnswers is complete when the
    // engine is given its address.
    TTestSearchEngine() { SetHost(&FAnswers); }

    // The hooks below may be left empty. TAnswers tests each one before the call, because calling
    // an empty std::function throws.
    std::function<void(TSearchEngineCurrentDoc &doc)> OnGetCurrentDoc;
    std::function<void(const TSearchEngineAddDoc &addDoc)> OnGetAllDocs;
    // Left empty it counts as "no project". replaceTwiceInOneLine uses that to run a replace all
    // that meets no files.
    std::function<bool(TProjectSource &project)> OnGetProject;
    std::function<void(const QString &searchText)> OnNotFound;
    std::function<void(const QString &message)> OnInvalidPattern;
    std::function<void(TSearchWait &wait)> OnWait;
    // Left empty it counts as "go on". A hook that returns false stops the command.
    std::function<bool(int done, int total)> OnEditorProgress;
    std::function<void(const QString &path)> OnBeforeWrite;
    // This may run on another thread than OnWait: projectFilesAndCancel holds a file here until
    // the cancel given from OnWait is seen. What a hook touches must allow for that.
    std::function<void(const QString &path)> OnBeforeRead;

private:
    // Adapter between the engine's virtual host interface and the std::function members, so that a
    // test can replace a single answer with a lambda instead of deriving a class for it.
    class TAnswers : public ISearchEngineHost
    {
    public:
        explicit TAnswers(TTestSearchEngine *engine) : E(engine) {}
        void OnGetCurrentDoc(TSearchEngineCurrentDoc &doc) override
        {
            if (E->OnGetCurrentDoc)
                E->OnGetCurrentDoc(doc);
        }
        void OnGetAllDocs(const TSearchEngineAddDoc &addDoc) override
        {
            if (E->OnGetAllDocs)
                E->OnGetAllDocs(addDoc);
        }
        bool OnGetProject(TProjectSource &project) override
        {
            // The && makes an unset hook answer false without calling it.
            return E->OnGetProject && E->OnGetProject(project);
        }
        void OnNotFound(const QString &searchText) override
        {
            if (E->OnNotFound)
                E->OnNotFound(searchText);
        }
        void OnInvalidPattern(const QString &message) override
        {
            if (E->OnInvalidPattern)
                E->OnInvalidPattern(message);
        }
        void OnWait(TSearchWait &wait) override
        {
            if (E->OnWait)
                E->OnWait(wait);
        }
        bool OnEditorProgress(int done, int total) override
        {
            // The opposite default to OnGetProject: an unset hook has to answer true, or every
            // replace all without a progress hook would stop at once.
            return !E->OnEditorProgress || E->OnEditorProgress(done, total);
        }
        void OnBeforeWrite(const QString &path) override
        {
            if (E->OnBeforeWrite)
                E->OnBeforeWrite(path);
        }
        void OnBeforeRead(const QString &path) override
        {
            if (E->OnBeforeRead)
                E->OnBeforeRead(path);
        }

    private:
        // A plain pointer is enough, because this object is a member of the engine it points to
        // and cannot outlive it.
        TTestSearchEngine *E;
    };
    TAnswers FAnswers{this};
};

// The editor is captured by reference and the name by value, so the name may be a temporary.
void useEditor(TTestSearchEngine &engine, TLinesEditor &editor, const QString &name = "doc.php")
{
    // The editor outlives every operation of the test.
    engine.OnGetCurrentDoc = [&editor, name](TSearchEngineCurrentDoc &doc) {
        doc.FileName = name;
        // The deleter does nothing, because the editor is a local variable of the test. With the
        // default deleter the last shared_ptr to go would delete an object on the stack.
        doc.Edit = std::shared_ptr<ISearchEditor>(&editor, [](ISearchEditor *) {});
    };
}

// The byte order mark comes first, then each 16-bit unit in the order asked for. For "é" (U+00E9)
// big endian gives 00 E9 and little endian E9 00. Characters beyond the BMP go out as their two
// surrogates.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray out(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        // The length is given explicitly because one of the two bytes is 0 for most of the test
        // text, and a conversion from a C string would stop there and lose it.
        out += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1}
                         : QByteArray{&lo, 1} + QByteArray{&hi, 1};
    }
    return out;
}

} // namespace

// Qt Test runs the private slots one after another, and a slot named with _data fills the table
// for the slot of the same name. Each test builds its own engine and its own temporary folder, so
// none depends on another having run.
class TestSearchEngine : public QObject
{
    Q_OBJECT

private slots:
    // --- Settings file
    void settingsDefaultsAndRoundTrip()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("searchReplace.xml");
        TTestSearchEngine engine;
        // A missing file is not an error: the call returns true and the defaults stay.
        QVERIFY(engine.LoadSettings(file)); // no file: the defaults
        const TXMLSearchEngineType &d = engine.Settings();
        QCOMPARE(d.SearchMethod, 0);
        QCOMPARE(d.SearchScope, 1);
        QVERIFY(d.IncludeSubDir && !d.MarkResults && !d.CaseSensitivy && !d.WholeWordsOnly &&
                !d.SearchBackward);
        QCOMPARE(d.DirectoryMasks, QString("*"));
        QVERIFY(engine.SaveSettings(file));
        const QByteArray saved = readAll(file);
        // These strings pin the file format. The element name caseSensitivy is spelled this way in
        // saved files, so correcting the spelling would lose the option from them. Booleans are
        // written as True and False, while reading also accepts "true" and "0", as settingsReading
        // shows.
        QVERIFY(saved.contains("<searchEngine>"));
        QVERIFY(saved.contains("<caseSensitivy>False</caseSensitivy>"));
        QVERIFY(saved.contains("<includeSubDir>True</includeSubDir>"));

        // This is a reference into the engine, so the assignments below change what the next
        // SaveSettings writes.
        TXMLSearchEngineType &s = engine.Settings();
        // Leading blanks, both kinds of quotes, a tag and a ready-made entity in one text. "&amp;"
        // has to come back as those five characters, not as a single "&", so the writer must
        // escape the ampersand itself.
        s.SearchText = "  <a href=\"x\">&amp; '";
        // A text made of one blank is a valid replacement. Reading that drops white-space-only
        // content would turn it into an empty one, which deletes matches instead.
        s.ReplaceText = " ";
        s.SearchMethod = 2;
        s.SearchScope = 5;
        s.CaseSensitivy = s.SearchBackward = true;
        s.MarkResults = false;
        s.SearchTextHistory.Add("first");
        s.SearchTextHistory.Add("<&>");
        s.DirectoryMasksHistory.Add("*.php;*.inc");
        QVERIFY(engine.SaveSettings(file));
        // An engine without a host is enough here, so loading does not depend on SetHost having
        // been called.
        TWebSearchEngine again;
        QVERIFY(again.LoadSettings(file));
        // Comparing the XML form covers every option that is saved, so an option added later is
        // compared as well as soon as ToXml writes it.
        QCOMPARE(again.Settings().ToXml(), s.ToXml());
        QCOMPARE(again.Settings().SearchText, s.SearchText);
        QCOMPARE(again.Settings().ReplaceText, QString(" "));
        QCOMPARE(again.Settings().SearchTextHistory.Items(), QStringList({"first", "<&>"}));
        // The ".bak" copy is for files that could not be understood, and an ordinary save over an
        // existing file must not leave one.
        QVERIFY(!QFile::exists(file + ".bak"));
    }

    // Two copies read the same file: the one saving last keeps what the other saved (its
    // folder, whose name is not UTF-8, by its bytes), but for the values it changed itself.
    void twoCopiesKeepEachOthersHistory()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("searchReplace.xml");
        {
            // The block ends the life of the engine that wrote the starting state, so the two
            // copies below meet nothing but the file.
            TWebSearchEngine start;
            start.Settings().SearchTextHistory.SetItems({"old"});
            QVERIFY(start.SaveSettings(file));
        }
        TWebSearchEngine first;
        TWebSearchEngine second;
        // Both copies load before either saves. What was read here is the base against which a
        // later save tells its own changes from the other copy's.
        QVERIFY(first.LoadSettings(file) && second.LoadSettings(file));
        // The byte E9 on its own is not valid UTF-8. FileNameFromBytes turns it into a string from
        // which FileNameBytes gets the same bytes back, and the check below depends on that round
        // trip.
        const QString odd = FileNameFromBytes("/srv/caf\xe9");
        second.Settings().DirectoryPath = odd;
        second.Settings().DirectoryPathHistory.SetItems({odd});
        second.Settings().SearchTextHistory.SetItems({"second", "old"});
        second.Settings().CaseSensitivy = true;
        QVERIFY(second.SaveSettings(file));
        first.Settings().SearchTextHistory.SetItems({"first"}); // "old" taken out here
        first.Settings().SearchText = "first";
        // Three states meet in this save: {"old"} as loaded, {"second", "old"} in the file and
        // {"first"} here. "second" is new in the file and is kept, while "old" was removed by this
        // copy and must not return from the file.
        QVERIFY(first.SaveSettings(file));

        TWebSearchEngine after;
        QVERIFY(after.LoadSettings(file));
        const TXMLSearchEngineType &s = after.Settings();
        // This copy's own entries come first, followed by those the other copy added.
        QCOMPARE(s.SearchTextHistory.Items(), QStringList({"first", "second"}));
        QCOMPARE(s.SearchText, QString("first"));
        // The first copy never touched this option, so the value saved by the second one wins over
        // the first one's unchanged false.
        QVERIFY(s.CaseSensitivy);
        QCOMPARE(FileNameBytes(s.DirectoryPath), QByteArray("/srv/caf\xe9"));
        QCOMPARE(s.DirectoryPathHistory.Items(), QStringList{odd});
        // In the file the odd byte is written as the four characters \xE9, which keeps the
        // document valid text although the name itself is not.
        QVERIFY(readAll(file).contains(">/srv/caf\\xE9</directoryPath>"));
    }

    // The expected string packs five settings in the order named at its column, so "1 0 0 1 0" is
    // the full set of defaults: scope 1, method 0, no marks, subfolders on, case ignored.
    void settingsReading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("expect"); // scope, method, markResults, includeSubDir, case
        // Two kinds of missing differ here. In a file that has settings, absent markResults and
        // includeSubDir read as true, whereas with no usable file markResults starts as false.
        QTest::newRow("older file without the two options")
            << QByteArray("<searchEngine><searchScope>3</searchScope></searchEngine>") << true
            << false << "3 0 1 1 0";
        // An empty element counts as true for markResults and includeSubDir in both spellings, the
        // self-closing one and the pair with nothing between.
        QTest::newRow("empty options read as true")
            << QByteArray("<searchEngine><markResults/><includeSubDir></includeSubDir>"
                          "<caseSensitivy>true</caseSensitivy></searchEngine>")
            << true << false << "1 0 1 1 1";
        // "x" and an empty number fall back to 1 and 0, and "maybe" reads as false. The empty
        // caseSensitivy reads as false too, so the rule that empty means true does not hold for
        // this option.
        QTest::newRow("unreadable values take their defaults")
            << QByteArray("<searchEngine><searchScope>x</searchScope><searchMethod/>"
                          "<markResults>maybe</markResults><includeSubDir>0</includeSubDir>"
                          "<caseSensitivy></caseSensitivy></searchEngine>")
            << true << false << "1 0 0 0 0";
        // This root is accepted without a backup, but the rule for older files does not apply to
        // it: markResults comes out 0, as when there is no file.
        QTest::newRow("earlier builds' root")
            << QByteArray("<?xml version=\"1.0\"?>\n<searchReplace/>") << true << false
            << "1 0 0 1 0";
        QTest::newRow("empty file") << QByteArray() << true << false << "1 0 0 1 0";
        // Well-formed XML of another kind is refused like damaged data: the load fails, the file
        // is copied aside and the defaults are used.
        QTest::newRow("other root") << QByteArray("<projects/>") << false << true << "1 0 0 1 0";
        QTest::newRow("not XML") << QByteArray("\xff\x00 damaged <") << false << true
                                 << "1 0 0 1 0";
        // An element left open makes the whole file count as damaged, so a half-written file is
        // saved aside before a later save could overwrite it.
        QTest::newRow("cut off") << QByteArray("<searchEngine><searchText>abc") << false << true
                                 << "1 0 0 1 0";
    }
    void settingsReading()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        QFETCH(bool, backup);
        QFETCH(QString, expect);
        QTemporaryDir dir;
        const QString file = dir.filePath("searchReplace.xml");
        writeAll(file, content);
        TTestSearchEngine engine;
        QString error;
        QCOMPARE(engine.LoadSettings(file, &error), loads);
        // The error text is filled exactly when the load fails, so callers may use either as the
        // sign of failure.
        QCOMPARE(error.isEmpty(), loads);
        // The backup has to hold the same bytes as the file, since it is the user's last copy once
        // new settings are saved.
        QCOMPARE(QFile::exists(file + ".bak"), backup);
        if (backup)
            QCOMPARE(readAll(file + ".bak"), content);
        const TXMLSearchEngineType &s = engine.Settings();
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(s.SearchScope)
                     .arg(s.SearchMethod)
                     .arg(int(s.MarkResults))
                     .arg(int(s.IncludeSubDir))
                     .arg(int(s.CaseSensitivy)),
                 expect);
    }

    void settingsSaveFailureKeepsFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("sub/searchReplace.xml");
        TTestSearchEngine engine;
        QString error;
        // Saving does not create missing folders. The message starts with the file's path, so that
        // it can be shown without further wording.
        QVERIFY(!engine.SaveSettings(file, &error)); // the folder does not exist
        QVERIFY(error.startsWith(file));
    }

    // A user who may write the settings file but not its folder, on a full disk: the file is
    // written in place or not at all, so the old file stays whole, and the cause is named.
    void settingsSaveFullDiskKeepsFile()
    {
        // Checked before anything is created. QSKIP returns from the test and reports the reason,
        // so an ordinary user's run does not fail here.
        if (::geteuid() != 0)
            QSKIP("filling a disk needs a small tmpfs, and mounting one needs root");
        QTemporaryDir dir;
        // The small disk is mounted over the temporary folder. It is declared after dir and so
        // destroyed before it, which gives the unmount its chance before the folder is removed.
        TSmallDisk disk(dir.path(), 256 * 1024);
        if (!disk.Mounted())
            QSKIP(qPrintable("no tmpfs could be mounted here: " + disk.Error()));
        const QString folder = dir.filePath("config");
        const QString file = folder + "/searchReplace.xml";
        TTestSearchEngine engine;
        QVERIFY(QDir().mkpath(folder));
        // The first save happens as root and with free space, which leaves a small valid file to
        // protect.
        QVERIFY(engine.SaveSettings(file));
        const QByteArray old = readAll(file);
        // The folder stays root's. With 0755 others may enter and list it but not create a file in
        // it, so writing a new file beside the old one and renaming it is impossible and writing
        // in place is the remaining way.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        QCOMPARE(::chown(QFile::encodeName(file).constData(), TPlainUser::Id, TPlainUser::Id), 0);
        // The new text has to be much longer than the file on disk. A save that fitted into the
        // space the file already holds could succeed on a full disk.
        engine.Settings().SearchText = QString(64 * 1024, u'x');
        // Filling comes after every write the setup needs, because from here on nothing can grow
        // on this disk.
        disk.Fill();
        QString error;
        {
            // The block limits the time as nobody to the save itself. Leaving it, also through
            // QSKIP or a failed check, brings root back, which is needed for the reading and
            // cleaning up that follow.
            TPlainUser user;
            QVERIFY2(user.Active(), "cannot run as user nobody");
            // The file's own mode is not enough: each folder above it must let nobody through as
            // well. Where the temporary folder does not, the save would fail for another reason
            // than the one tested.
            if (!QFileInfo(file).isWritable())
                QSKIP("user nobody cannot reach the temporary folder");
            QVERIFY(!engine.SaveSettings(file, &error));
        }
        // The expected text comes from strerror itself, because its wording depends on the system
        // and the language.
        QVERIFY2(error.startsWith(file + ": ") &&
                     error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(error));
        // The old bytes are still there, so the file cannot have been truncated before the room
        // for the new content was certain.
        QCOMPARE(readAll(file), old);
    }

    // --- Search methods, through the line search
    void searchLines_data()
    {
        // The columns method, matchCase and wholeWord map to SearchMethod (0 plain, 1 wildcards, 2
        // regular expression), CaseSensitivy and WholeWordsOnly.
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("found"); // start+length, 1-based
        QTest::newRow("plain, any case") << 0 << false << false << "ab"
                                         << "Ab xab AB"
                                         << "1+2 5+2 8+2";
        QTest::newRow("plain, case") << 0 << true << false << "ab"
                                     << "Ab xab AB"
                                     << "5+2";
        // "xab" has a letter before the match and "ab_" an underscore after it, and both count as
        // parts of a word. The brackets around the last one do not, so it is found at column 13.
        QTest::newRow("plain, whole word") << 0 << false << true << "ab"
                                           << "Ab xab ab_ (ab)"
                                           << "1+2 13+2";
        QTest::newRow("plain, whole word, case") << 0 << true << true << "Ab"
                                                 << "ab Ab xAb"
                                                 << "4+2";
        // The search goes on behind the end of a match, not one character further: 1+2, then 3+2,
        // and the fifth "a" is left over.
        QTest::newRow("plain, not overlapping") << 0 << false << false << "aa"
                                                << "aaaaa"
                                                << "1+2 3+2";
        QTest::newRow("plain, regex characters as they are") << 0 << false << false << "a.b"
                                                             << "axb a.b"
                                                             << "5+3";
        // The star takes as much as it can, so the match runs from the first "f" to the last "n"
        // of the line, giving one match of 7 instead of two of 3.
        QTest::newRow("wildcards, star") << 1 << false << false << "f*n"
                                         << "fun fan"
                                         << "1+7";
        // "ct" matches with nothing in the middle and "cat" with one character. "coat" has two
        // characters between "c" and "t" and is not found.
        QTest::newRow("wildcards, question mark is one or none") << 1 << false << false << "c?t"
                                                                 << "ct cat coat"
                                                                 << "1+2 4+3";
        // The dot stands for itself, so "ab" does not match although it has a character after the
        // "a". "a.b" matches at column 4, with the question mark taking the "b".
        QTest::newRow("wildcards, dots quoted") << 1 << false << false << "a.?"
                                                << "ab a.b"
                                                << "4+3";
        QTest::newRow("wildcards, case") << 1 << true << false << "A*"
                                         << "a A"
                                         << "3+1";
        // The "cat" inside "scatter" is refused because letters stand on both sides. "ct" begins
        // at column 13.
        QTest::newRow("wildcards, whole word") << 1 << false << true << "c?t"
                                               << "cat scatter ct"
                                               << "1+3 13+2";
        // Ignoring case also applies to character classes: [a-z] accepts the "B" of "$Bc", which
        // the next row, with case on, refuses.
        QTest::newRow("regex") << 2 << false << false << "\\$[a-z]+"
                               << "$a = $Bc;"
                               << "1+2 6+3";
        QTest::newRow("regex, case") << 2 << true << false << "\\$[a-z]+"
                                     << "$a = $Bc;"
                                     << "1+2";
        // "ab" is followed by an underscore and "c" has one before it, so neither is a whole word.
        // "de" at column 6 is.
        QTest::newRow("regex, whole word") << 2 << false << true << "[a-z]+"
                                           << "ab_c de"
                                           << "6+2";
        // "x*" matches the empty string at each position. Such matches are dropped: they could not
        // be shown or selected, and a search that does not move past them would never end.
        QTest::newRow("regex, empty matches find nothing") << 2 << false << false << "x*"
                                                           << "ab"
                                                           << "";
        // After the match at column 1 the search continues at the second "a". That place must not
        // count as the start of the line, or "^a" would be found twice.
        QTest::newRow("regex, anchors see the whole line") << 2 << false << false << "^a"
                                                           << "aa"
                                                           << "1+1";
        // The smiley takes two UTF-16 units, so "x" stands at column 3 and not at 2. Columns count
        // units, as QString does.
        QTest::newRow("non-BMP counts two units") << 0 << false << false << "x"
                                                  << "😀x"
                                                  << "3+1";
    }
    void searchLines()
    {
        QFETCH(int, method);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(QString, pattern);
        QFETCH(QString, line);
        QFETCH(QString, found);
        TTestSearchEngine engine;
        TXMLSearchEngineType &s = engine.Settings();
        s.SearchMethod = method;
        s.CaseSensitivy = matchCase;
        s.WholeWordsOnly = wholeWord;
        s.SearchText = pattern;
        s.SearchScope = 1;
        // The filler line matches none of the patterns and puts the tested line at index 1, so a
        // search that reports the wrong line number fails as well.
        TLinesEditor editor({"1234 ...", line});
        useEditor(engine, editor);
        // Find all answers false even when it finds matches, so the outcome has to be read from
        // Results().
        QVERIFY(!engine.Execute(TWebSearchEngine::soFindAll));
        QStringList got;
        for (const QString &m : describe(*engine.Results())) {
            QVERIFY(m.startsWith("1:"));
            got << m.mid(2);
        }
        QCOMPARE(got.join(' '), found);
    }

    void replaceTwiceInOneLine_data()
    {
        // The column pairs gives start+length of the replaced text in the new line, not where the
        // matches were in the old one.
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("pairs");
        // The second "ab" stood at column 4. The first replacement made the line one character
        // longer, so its new text is at 5.
        QTest::newRow("longer") << 0 << "ab"
                                << "xyz"
                                << "ab-ab"
                                << "xyz-xyz"
                                << "1+3 5+3";
        // Here the line shrinks: the second "abc" was at column 5 and the first replacement
        // removed two characters, which puts its "z" at 3.
        QTest::newRow("shorter") << 0 << "abc"
                                 << "z"
                                 << "abc abc!"
                                 << "z z!"
                                 << "1+1 3+1";
        // Both spellings of a group, $2 and ${1}, are filled in, and separately for each match:
        // "a=b" becomes "b=a" and "c=d" becomes "d=c".
        QTest::newRow("regex groups") << 2 << "(\\w)=(\\w)"
                                      << "$2=${1}"
                                      << "a=b c=d"
                                      << "b=a d=c"
                                      << "1+3 5+3";
        // Wildcards use patterns too, but the user wrote no groups, so "$1" goes into the text as
        // those two characters.
        QTest::newRow("wildcards take the text as it is") << 1 << "a?"
                                                          << "$1"
                                                          << "ab ac"
                                                          << "$1 $1"
                                                          << "1+2 4+2";
    }
    void replaceTwiceInOneLine()
    {
        QFETCH(int, method);
        QFETCH(QString, search);
        QFETCH(QString, replace);
        QFETCH(QString, line);
        QFETCH(QString, result);
        QFETCH(QString, pairs);
        TTestSearchEngine engine;
        engine.Settings().SearchMethod = method;
        engine.Settings().SearchText = search;
        engine.Settings().ReplaceText = replace;
        engine.Settings().SearchScope = 4;
        // SearchLines replaces or merely finds according to the operation of the last Execute.
        // Scope 4 asks for a project, the unset hook answers that there is none, and so the run
        // ends without touching a file.
        engine.Execute(TWebSearchEngine::soReplaceAll); // sets the operation; no project files
        QStringList lines{line};
        // The list is changed in place. The 7 is the index given to the first line of the list,
        // and it comes back as LineIndex below.
        QVERIFY(engine.SearchLines("f.php", lines, 7));
        QCOMPARE(lines.first(), result);
        QStringList got;
        for (const QString &m : describe(*engine.Results()))
            got << m.mid(2);
        QCOMPARE(got.join(' '), pairs);
        // The result keeps the line as it reads after the replacement, so that the columns in the
        // pairs fit the text shown.
        QCOMPARE(engine.Results()->Items(0)->Lines(0), result);
        QCOMPARE(engine.Results()->Items(0)->Items(0).LineIndex, 7);
    }

    // --- Find all in editors: scopes and marks
    void findAllScopes_data()
    {
        // In the expected string the matches come first, then the stored text of the first result
        // line and of the last one.
        QTest::addColumn<int>("scope");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<QString>("expect"); // line:start+length; stored line texts after "|"
        // Lines 1-7 (1-based) each hold "xx"; the selection runs from the middle of line 3 to
        // the middle of line 5; the caret is on line 4.
        QTest::newRow("selection over lines 3-5") << 0 << false << "2:3+2 3:4+2 4:1+2|3 xx|xx5 ";
        // "xx5 xx" holds two matches, so line index 4 appears twice, while it counts as one result
        // line.
        QTest::newRow("whole document")
            << 1 << false << "0:4+2 1:4+2 2:4+2 3:4+2 4:1+2 4:5+2 5:4+2 6:4+2|l1 xx|l7 xx";
        // The caret stands at column 2 of line index 3. The match on that line begins behind it
        // and is found, and the lines above are left out.
        QTest::newRow("from the caret")
            << 2 << false << "3:4+2 4:1+2 4:5+2 5:4+2 6:4+2|l4 xx|l7 xx";
        QTest::newRow("from the caret backwards, caret line included")
            << 2 << true << "0:4+2 1:4+2 2:4+2 3:4+2|l1 xx|l4 xx";
    }
    void findAllScopes()
    {
        QFETCH(int, scope);
        QFETCH(bool, backward);
        QFETCH(QString, expect);
        TTestSearchEngine engine;
        engine.MarkImageIndex = 17;
        TXMLSearchEngineType &s = engine.Settings();
        s.SearchText = "xx";
        s.SearchScope = scope;
        s.SearchBackward = backward;
        s.MarkResults = true;
        QStringList lines;
        for (int i = 1; i <= 7; ++i)
            lines << QStringLiteral("l%1 xx").arg(i);
        lines[4] = "xx5 xx"; // line 5: a match before the selection's end and one running past it
        TLinesEditor editor(lines);
        // Results store just the selected part of a line ("3 xx"), but the start still counts from
        // the beginning of the full line, which is why the expected match is at column 4 and not
        // 3.
        editor.Anchor = {2, 1}; // line 3 from "3 xx"
        editor.Caret = {4, 4};  // line 5 up to "xx5 " : the second "xx" is outside
        // The scope from the caret needs a caret without a selection, so both ends are put on one
        // place.
        if (scope == 2)
            editor.Anchor = editor.Caret = {3, 2};
        useEditor(engine, editor);
        QVERIFY(!engine.Execute(TWebSearchEngine::soFindAll));
        const TSearchEngineList &r = *engine.Results();
        QCOMPARE(r.Count(), 1);
        const QString got = describe(r).join(' ') + "|" + r.Items(0)->Lines(0) + "|" +
                            r.Items(0)->Lines(r.Items(0)->Count() - 1);
        QCOMPARE(got, expect);
        // A mark of image 17 on every result line.
        QCOMPARE(editor.Marks.size(), r.Items(0)->Count());
        for (int i = 0; i < r.Items(0)->Count(); ++i)
            QCOMPARE(editor.Marks[i], std::make_pair(r.Items(0)->Items(i).LineIndex, 17));
    }

    void findAllMarksReplaced()
    {
        TTestSearchEngine engine;
        engine.MarkImageIndex = 17;
        engine.Settings().SearchText = "b";
        engine.Settings().MarkResults = true;
        TLinesEditor editor({"a", "b", "c b"});
        useEditor(engine, editor);
        // A mark the engine did not set, with another image, to see that clearing leaves it alone.
        editor.Marks = {{0, 3}};
        engine.Execute(TWebSearchEngine::soFindAll);
        QCOMPARE(editor.Marks, (QList<std::pair<int, int>>{{0, 3}, {1, 17}, {2, 17}}));
        engine.Settings().SearchText = "c";
        engine.Execute(TWebSearchEngine::soFindAll);
        QCOMPARE(editor.Marks, (QList<std::pair<int, int>>{{0, 3}, {2, 17}}));
        // The clearing happens before the option is looked at. Otherwise marks of an earlier
        // search would stay for good once marking is switched off.
        engine.Settings().MarkResults = false; // still removes the earlier marks
        engine.Execute(TWebSearchEngine::soFindAll);
        QCOMPARE(editor.Marks, (QList<std::pair<int, int>>{{0, 3}}));
        // All open documents: one file entry per document, ordered by name without case.
        TLinesEditor other({"c c"});
        // The engine asks for the documents by handing out a function to call once for each. They
        // are added here as b, then A, so the order checked below comes from the result list and
        // not from the calls.
        engine.OnGetAllDocs = [&](const TSearchEngineAddDoc &add) {
            add("b.php", std::shared_ptr<ISearchEditor>(&editor, [](ISearchEditor *) {}));
            add("A.php", std::shared_ptr<ISearchEditor>(&other, [](ISearchEditor *) {}));
        };
        engine.Settings().SearchScope = 3;
        engine.Execute(TWebSearchEngine::soFindAll);
        QCOMPARE(engine.Results()->Count(), 2);
        QCOMPARE(engine.Results()->Items(0)->FileName(), QString("A.php"));
        // "c c" gives two matches and "c b" one.
        QCOMPARE(engine.Results()->TotalMatches(), 3);
    }

    // --- The editor command
    void findAndFindNext()
    {
        TTestSearchEngine engine;
        TLinesEditor editor({"one two", "two one two"});
        useEditor(engine, editor);
        QStringList notFound;
        engine.OnNotFound = [&](const QString &text) { notFound << text; };
        engine.Settings().SearchText = "two";
        // The caret is put inside the last line on purpose. A find that started from it would land
        // on {1, 8} instead of the first line.
        editor.Caret = editor.Anchor = {1, 5};
        // Find in the whole document starts at its beginning whatever the caret.
        QVERIFY(!engine.Execute(TWebSearchEngine::soFind));
        QCOMPARE(editor.SelStart(), (TSearchPos{0, 4}));
        QCOMPARE(editor.Selected(), QString("two"));
        QVERIFY(!engine.Execute(TWebSearchEngine::soFindNext));
        // The next search begins at the end of the selected match, {0, 7}, and finds the first
        // "two" of the following line.
        QCOMPARE(editor.SelStart(), (TSearchPos{1, 0}));
        QVERIFY(!engine.Execute(TWebSearchEngine::soFindNext));
        QCOMPARE(editor.SelStart(), (TSearchPos{1, 8}));
        QVERIFY(notFound.isEmpty());
        // Unlike find all, a find answers true when there was nothing to be found, in addition to
        // calling OnNotFound.
        QVERIFY(engine.Execute(TWebSearchEngine::soFindNext)); // at the end: nothing
        QCOMPARE(notFound, QStringList{"two"});
        QCOMPARE(editor.SelStart(), editor.SelEnd()); // the selection dropped at its end
        // "two" at {1, 8} ends at column 11. Leaving the caret behind it lets find previous reach
        // this same match again, as the next step does.
        QCOMPARE(editor.Caret, (TSearchPos{1, 11}));
        // Find previous goes back; with "search backward" set it goes forward instead.
        QVERIFY(!engine.Execute(TWebSearchEngine::soFindPrevious));
        QCOMPARE(editor.SelStart(), (TSearchPos{1, 8}));
        // After a backward find the caret stands at the start of the match, so another find
        // previous continues in front of it and does not find the same match again.
        QCOMPARE(editor.Caret, (TSearchPos{1, 8}));
        QVERIFY(!engine.Execute(TWebSearchEngine::soFindPrevious));
        QCOMPARE(editor.SelStart(), (TSearchPos{1, 0}));
        // With this option set the meaning of previous turns round. From the match at {1, 0} the
        // search goes forward past the selected text and reaches {1, 8}.
        engine.Settings().SearchBackward = true;
        QVERIFY(!engine.Execute(TWebSearchEngine::soFindPrevious));
        QCOMPARE(editor.SelStart(), (TSearchPos{1, 8}));
        // From the caret, selected text scope, and an empty search text.
        engine.Settings().SearchBackward = false;
        engine.Settings().SearchScope = 2;
        // Column 5 lies inside the "two" that begins at column 4. That match starts before the
        // caret and is passed over, so the first hit is on the next line.
        editor.Caret = editor.Anchor = {0, 5};
        QVERIFY(!engine.Execute(TWebSearchEngine::soFind));
        QCOMPARE(editor.SelStart(), (TSearchPos{1, 0}));
        engine.Settings().SearchScope = 0;
        // The selection covers "one two" of the second line. The "two" at column 0 lies before it
        // and must not be found.
        editor.Anchor = {1, 4};
        editor.Caret = {1, 11};
        QVERIFY(!engine.Execute(TWebSearchEngine::soFind));
        QCOMPARE(editor.SelStart(), (TSearchPos{1, 8}));
        engine.Settings().SearchText.clear();
        // An empty search text does nothing at all: the answer is false and no not-found report is
        // added, so the count stays at 1.
        QVERIFY(!engine.Execute(TWebSearchEngine::soFind));
        QCOMPARE(notFound.size(), 1);
    }

    void replaceAnswers_data()
    {
        // The numbers are values of TReplaceAnswer: 0 is cancel, 1 no, 2 yes and 3 yes to all.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("asked");
        QTest::newRow("yes each time") << QList<int>{2, 2, 2} << "X b X|X" << 3;
        QTest::newRow("no, then yes") << QList<int>{1, 2, 1} << "a b X|a" << 3;
        // The first match is declined and keeps its "a". The answer 3 at the second replaces that
        // one and the third without asking again, hence two questions for three matches.
        QTest::newRow("yes to all") << QList<int>{1, 3} << "a b X|X" << 2;
        // Cancelling ends the command but does not take back what was already replaced: the first
        // "X" stays.
        QTest::newRow("cancel") << QList<int>{2, 0} << "X b a|a" << 2;
    }
    void replaceAnswers()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QString, result);
        QFETCH(int, asked);
        TTestSearchEngine engine;
        TLinesEditor editor({"a b a", "a"});
        for (int a : answers)
            editor.Answers << ISearchEditor::TReplaceAnswer(a);
        // The caret starts at the end of the document, so the first question at {0, 0} shows that
        // the scope and not the caret decides where a replace begins.
        editor.Caret = editor.Anchor = {1, 1};
        useEditor(engine, editor);
        engine.Settings().SearchText = "a";
        engine.Settings().ReplaceText = "X";
        engine.Execute(TWebSearchEngine::soReplace);
        QCOMPARE(editor.Lines.join('|'), result);
        QCOMPARE(editor.Asked.size(), asked);
        QCOMPARE(editor.Asked.first(), (TSearchPos{0, 0})); // from the document's start
        QCOMPARE(editor.UndoDepth, 0);
        // All replacements of one command share one undo step, so that the user can take them back
        // at once.
        QCOMPARE(editor.UndoSteps, editor.Edits ? 1 : 0);
    }

    void replaceAllInEditor()
    {
        TTestSearchEngine engine;
        TLinesEditor editor({"aa a", "a", "xa"});
        useEditor(engine, editor);
        engine.Settings().SearchText = "a";
        engine.Settings().ReplaceText = "aa";
        engine.Settings().WholeWordsOnly = true;
        QVERIFY(!engine.Execute(TWebSearchEngine::soReplaceAll));
        // In "aa a" the lone "a" is a whole word and becomes "aa", while the first "aa" and the
        // "xa" contain an "a" that is part of a longer word.
        QCOMPARE(editor.Lines, QStringList({"aa aa", "aa", "xa"}));
        QCOMPARE(editor.UndoSteps, 1);
        // The selection scope replaces inside the selection only.
        engine.Settings().WholeWordsOnly = false;
        engine.Settings().SearchScope = 0;
        engine.Settings().SearchText = "aa";
        engine.Settings().ReplaceText = "b";
        editor.Anchor = {0, 1};
        editor.Caret = {1, 2};
        engine.Execute(TWebSearchEngine::soReplaceAll);
        QCOMPARE(editor.Lines, QStringList({"aa b", "b", "xa"}));
        // Nothing to replace: no undo step, the not-found report.
        bool reported = false;
        engine.OnNotFound = [&](const QString &) { reported = true; };
        engine.Settings().SearchScope = 1;
        engine.Settings().SearchText = "zz";
        // Replace all reports an empty result through OnNotFound alone, so its return value cannot
        // be used the way a find's can.
        QVERIFY(!engine.Execute(TWebSearchEngine::soReplaceAll)); // replace all answers false
        QVERIFY(reported);
        // Two steps from the two successful runs above, and none from this one: no undo block is
        // opened unless something gets replaced.
        QCOMPARE(editor.UndoSteps, 2);
    }

    // Replace all takes a line's matches in one edit, tells its progress in lines, and stops
    // where the progress says: what is replaced stays, in one undo step.
    void replaceAllByLines()
    {
        TTestSearchEngine engine;
        TLinesEditor editor({"a a a", "b", "a", "a"});
        useEditor(engine, editor);
        engine.Settings().SearchText = "a";
        engine.Settings().ReplaceText = "cc";
        QList<std::pair<int, int>> steps;
        // The question comes before each line, with the number of lines already done. At (3, 4)
        // the answer is false, so the line with index 3 is never searched and its "a" stays.
        engine.OnEditorProgress = [&](int done, int total) {
            steps.append({done, total});
            return done < 3;
        };
        engine.Execute(TWebSearchEngine::soReplaceAll);
        QCOMPARE(editor.Lines, QStringList({"cc cc cc", "b", "cc", "a"}));
        QCOMPARE(editor.Edits, 2);
        QCOMPARE(editor.UndoSteps, 1);
        QVERIFY(engine.Aborted());
        QCOMPARE(steps, (QList<std::pair<int, int>>{{0, 4}, {1, 4}, {2, 4}, {3, 4}}));
        QCOMPARE(editor.Caret, (TSearchPos{2, 2}));
        // Backwards the caret ends after the first one of the document.
        engine.OnEditorProgress = nullptr;
        // The scope is still the whole document, so the caret on the last line does not limit what
        // gets replaced.
        editor.Caret = editor.Anchor = {3, 1};
        engine.Settings().SearchBackward = true;
        engine.Settings().SearchText = "cc";
        engine.Settings().ReplaceText = "d";
        engine.Execute(TWebSearchEngine::soReplaceAll);
        QCOMPARE(editor.Lines, QStringList({"d d d", "b", "d", "a"}));
        QCOMPARE(editor.Caret, (TSearchPos{0, 5}));
        // The flag belongs to the latest run, so the abort of the first replace all must not show
        // after the second.
        QVERIFY(!engine.Aborted());
    }

    void invalidExpression()
    {
        TTestSearchEngine engine;
        // The line contains the characters "a(" literally. An engine that fell back to a plain
        // search for an invalid pattern would find them, and the checks for no result and no
        // selection would fail.
        TLinesEditor editor({"a(b"});
        useEditor(engine, editor);
        QStringList messages;
        engine.OnInvalidPattern = [&](const QString &m) { messages << m; };
        engine.Settings().SearchMethod = 2;
        engine.Settings().SearchText = "a(";
        // An invalid pattern gives false like a normal run, so the message through
        // OnInvalidPattern is what tells the two apart.
        QVERIFY(!engine.Execute(TWebSearchEngine::soFindAll));
        QCOMPARE(engine.Results()->Count(), 0);
        QCOMPARE(messages.size(), 1);
        QVERIFY(!engine.Execute(TWebSearchEngine::soFind));
        // The message comes with each command and not just once per pattern, since the user may
        // start another search without having changed the text.
        QCOMPARE(messages.size(), 2);
        QCOMPARE(editor.Selected(), QString());
    }

    // --- Files
    void replaceAllInFolder()
    {
        QTemporaryDir dir;
        const QString root = dir.path() + "/site";
        const QByteArray utf8Text = "<?php echo 'héllo';\necho 'héllo';\n";
        // Beyond plain text the table covers what must not be touched: a name whose case does not
        // fit the mask, a type outside the mask, the folders CVS and .svn in different spellings,
        // and files that cannot be written back faithfully. The others check that encoding, byte
        // order mark and mixed line breaks survive the replacement.
        struct TFile
        {
            const char *name;
            QByteArray bytes;
            QByteArray expect; // empty: untouched
        } files[] = {
            {"index.php", utf8Text, "<?php echo 'bye';\necho 'bye';\n"},
            {"INDEX.PHP", utf8Text, {}},
            {"readme.txt", utf8Text, {}},
            {"CVS/a.php", utf8Text, {}},
            {"sub/cvs/a.php", utf8Text, {}},
            {".svn/a.php", utf8Text, {}},
            {"sub/.hidden.php", "'héllo'\r\n", "'bye'\r\n"},
            {"sub/bom.php", "\xEF\xBB\xBF'h\xC3\xA9llo'\r\nx\r\n", "\xEF\xBB\xBF'bye'\r\nx\r\n"},
            {"sub/mixed.php", "a\r\n'héllo'\nb\r'héllo'", "a\r\n'bye'\nb\r'bye'"},
            {"le.php", utf16("x 'héllo'\r\n", false), utf16("x 'bye'\r\n", false)},
            {"be.php", utf16("'héllo'\n", true), utf16("'bye'\n", true)},
            {"ansi.php", "'h\xE9llo' \x80\n", "'bye' \x80\n"},
            {"nomatch.php", "nothing\n", {}},
            {"binary.php", QByteArray("'h\xC3\xA9llo'\0\x01", 10), {}},
            {"odd.php", utf16("'héllo'", false) + "x", {}}, // an odd byte: not faithful
        };
        for (const TFile &f : files)
            writeAll(root + "/" + f.name, f.bytes);
        // An uncommon mode, 0740, so that a file newly created with the usual mode could not pass
        // for the old one.
        QFile::setPermissions(root + "/index.php", QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ReadGroup | QFile::ExeOwner);
        // nomatch.php gets a time two days back. Rewriting it with the same bytes would pass the
        // content check but move its time to now.
        const QDateTime old = QDateTime::currentDateTime().addDays(-2);
        {
            QFile f(root + "/nomatch.php");
            // ReadWrite opens without truncating, so setting the time leaves the content as it
            // was.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        // A link back to the top is not walked again.
        QVERIFY(QFile::link(root, root + "/sub/loop"));

        TTestSearchEngine engine;
        TXMLSearchEngineType &s = engine.Settings();
        s.SearchScope = 5;
        s.DirectoryPath = root; // no trailing "/"
        s.DirectoryMasks = "*.php";
        s.SearchText = "héllo";
        s.ReplaceText = "bye";
        int waits = 0;
        engine.OnWait = [&](TSearchWait &wait) {
            ++waits;
            // OnWait is called once for the run and stays until the work is finished, as a window
            // showing the progress would.
            while (!wait.Finished())
                QThread::msleep(1);
        };
        QVERIFY(!engine.Execute(TWebSearchEngine::soReplaceAll));
        QCOMPARE(waits, 1);
        for (const TFile &f : files)
            QCOMPARE(readAll(root + "/" + f.name), f.expect.isEmpty() ? f.bytes : f.expect);
        QCOMPARE(QFileInfo(root + "/nomatch.php").lastModified().toSecsSinceEpoch(),
                 old.toSecsSinceEpoch());
        // QFile::permissions also returns flags for the current user, which depend on who runs the
        // test. The mask keeps the nine bits of owner, group and others.
        const QFile::Permissions unix = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(root + "/index.php") & unix,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ExeOwner);
        // The files that could not be written are named and not listed as replaced.
        QStringList notWritten = engine.NotWritten();
        notWritten.sort();
        // Both files contain the text but could not be restored exactly: one has control bytes,
        // the other an odd byte after its 16-bit units.
        QCOMPARE(notWritten.size(), 2);
        QVERIFY(notWritten[0].startsWith(root + "/binary.php: "));
        QVERIFY(notWritten[1].startsWith(root + "/odd.php: "));
        QStringList listed;
        const TSearchEngineList &r = *engine.Results();
        for (int i = 0; i < r.Count(); ++i)
            listed << r.Items(i)->FileName().mid(root.size() + 1);
        QCOMPARE(listed, QStringList({"ansi.php", "be.php", "index.php", "le.php",
                                      "sub/.hidden.php", "sub/bom.php", "sub/mixed.php"}));
        // Two each from index.php and sub/mixed.php and one from each of the other five files.
        QCOMPARE(r.TotalMatches(), 9);
        QCOMPARE(r.Items(2)->Lines(1), QString("echo 'bye';"));
        // In "echo 'bye';" the replacement starts behind the quote, at column 7, and is 3 long.
        QCOMPARE(r.Items(2)->Items(1).Matches.first(), (TSearchEngineLineItem{7, 3}));
        // 15 files were written, and the three under CVS, cvs and .svn are not walked. The 12 that
        // remain include INDEX.PHP and readme.txt, so the mask is applied after the walk.
        // Following the link sub/loop would raise the count.
        QCOMPARE(engine.FileList().count(), 12); // the walk took each file once

        // Find all over the same files gives the same lines whether the text is searched whole
        // or line by line (a regular expression), and without subfolders only the top.
        s.SearchText = "bye";
        engine.Execute(TWebSearchEngine::soFindAll);
        const QStringList plain = describe(*engine.Results());
        QCOMPARE(plain.size(), 9);
        s.SearchMethod = 2;
        engine.Execute(TWebSearchEngine::soFindAll);
        QCOMPARE(describe(*engine.Results()), plain);
        s.IncludeSubDir = false;
        // An empty mask lets every file through. Of the files at the top, index.php, le.php,
        // be.php and ansi.php now hold "bye", while INDEX.PHP and readme.txt still have the old
        // word.
        s.DirectoryMasks = "";
        engine.Execute(TWebSearchEngine::soFindAll);
        QCOMPARE(engine.Results()->Count(), 4);
    }

    // Files a folder search meets besides plain ones: a name that is not UTF-8 is found and
    // replaced by its bytes; a file above the size a document may have, a pipe and a device are
    // not read and are listed with the reason; a folder reached twice through links is searched
    // once; a file reached through a link to outside the folder is found but not written.
    void oddFilesInFolder()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("site");
        const QByteArray rootBytes = QFile::encodeName(root);
        writeAll(root + "/sub/s.php", "foo\n");
        writeAll(dir.filePath("outside/o.php"), "foo\n");
        const QByteArray odd = rootBytes + "/caf\xe9.php";
        {
            // The name is made with the system call because QFile goes through QString, which
            // cannot carry this byte in an ordinary conversion.
            const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "x foo\n", 6), 6);
            ::close(fd);
        }
        // Sparse: its size is past the limit, its room on disk is nothing.
        const QString big = root + "/big.php";
        // The big file begins with the search text, so reading even its start would give a match
        // and show that the limit was not kept.
        writeAll(big, "foo\n");
        QVERIFY(QFile::resize(big, kMaxDocumentBytes + 1));
        // Opening a pipe for reading blocks until someone writes to it. If the walk did not look
        // at the kind of file first, the search would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(root + "/pipe.php").constData(), 0600), 0);
        // The link's name fits the mask while its target is a device, so the kind has to be taken
        // from the target and not from the link.
        QVERIFY(QFile::link("/dev/null", root + "/null.php"));
        QVERIFY(QFile::link(root + "/sub", root + "/again"));
        QVERIFY(QFile::link(dir.filePath("outside"), root + "/out"));

        TTestSearchEngine engine;
        TXMLSearchEngineType &s = engine.Settings();
        s.SearchScope = TXMLSearchEngineType::ssDirectory;
        s.DirectoryPath = root;
        s.DirectoryMasks = "*.php";
        s.SearchText = "foo";
        s.ReplaceText = "bar";
        const QString oddName = FileNameFromBytes(odd);
        // The engine lists a skipped file as "path: reason". This keeps the part before the first
        // ": " and sorts it, so that the order of the walk does not matter.
        const auto skippedFiles = [&engine] {
            QStringList files;
            for (const QString &line : engine.Skipped())
                files << line.section(QStringLiteral(": "), 0, 0);
            files.sort();
            return files;
        };
        const QStringList skipped = {big, root + "/null.php", root + "/pipe.php"};
        engine.Execute(TWebSearchEngine::soFindAll);
        QStringList found;
        for (int i = 0; i < engine.Results()->Count(); ++i)
            found << engine.Results()->Items(i)->FileName();
        // The odd name, o.php through the link, and s.php once. Whether s.php is found under sub
        // or under again depends on the walk, so its name is not checked.
        QCOMPARE(found.size(), 3);
        QVERIFY(found.contains(oddName));
        QVERIFY(found.contains(root + "/out/o.php"));
        QCOMPARE(skippedFiles(), skipped);
        QVERIFY2(engine.Skipped().join('\n').contains("too large"),
                 qPrintable(engine.Skipped().join('\n')));

        // The same search as a replacement. The files skipped for reading must be the same ones as
        // before.
        engine.Execute(TWebSearchEngine::soReplaceAll);
        QCOMPARE(readAll(QFile::decodeName(odd)), QByteArray()); // QFile cannot reach it
        {
            // The content is read back by the raw bytes of the name, since readAll above cannot
            // reach the file.
            const int fd = ::open(odd.constData(), O_RDONLY);
            QVERIFY(fd >= 0);
            char bytes[16];
            const ssize_t n = ::read(fd, bytes, sizeof bytes);
            ::close(fd);
            QCOMPARE(QByteArray(bytes, int(n)), QByteArray("x bar\n"));
        }
        QCOMPARE(readAll(root + "/sub/s.php"), QByteArray("bar\n"));
        QCOMPARE(readAll(dir.filePath("outside/o.php")), QByteArray("foo\n"));
        QCOMPARE(QFileInfo(big).size(), kMaxDocumentBytes + 1);
        QCOMPARE(readAll(big).left(4), QByteArray("foo\n"));
        // s.php and the odd name. o.php matched as well but appears in NotWritten, so a file with
        // a match ends up in one of the two lists.
        QCOMPARE(engine.Written().size(), 2);
        QVERIFY(engine.Written().contains(oddName));
        QCOMPARE(engine.NotWritten().size(), 1);
        QVERIFY2(engine.NotWritten().first().startsWith(root + "/out/o.php: ") &&
                     engine.NotWritten().first().contains("outside the chosen folder"),
                 qPrintable(engine.NotWritten().first()));
        QCOMPARE(skippedFiles(), skipped);
    }

    // A name reached through a link to outside the folder is not written through; but when it
    // is another name of a file inside that Replace all wrote (a hard link), it changed, and
    // the summary lists it as written, not as keeping its content. The replacement still
    // matches, so the outside name is refused whichever of the two the walk meets first.
    void outsideNameOfWrittenFile()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("site");
        writeAll(root + "/a.php", "foo\n");
        QVERIFY(QDir().mkpath(dir.filePath("outside")));
        // A hard link makes a.php and outside/x.php two names of one file, so writing the one also
        // changes what the other shows.
        QCOMPARE(::link(QFile::encodeName(root + "/a.php").constData(),
                        QFile::encodeName(dir.filePath("outside/x.php")).constData()),
                 0);
        // y.php has no name inside the folder. It is the plain case next to x.php and has to stay
        // unchanged.
        writeAll(dir.filePath("outside/y.php"), "foo\n");
        QVERIFY(QFile::link(dir.filePath("outside"), root + "/out"));

        TTestSearchEngine engine;
        TXMLSearchEngineType &s = engine.Settings();
        s.SearchScope = TXMLSearchEngineType::ssDirectory;
        s.DirectoryPath = root;
        s.DirectoryMasks = "*.php";
        s.SearchText = "foo";
        // The new text contains the old one, so x.php still has a match when it is read after
        // a.php was written.
        s.ReplaceText = "foo2";
        engine.Execute(TWebSearchEngine::soReplaceAll);
        QCOMPARE(readAll(root + "/a.php"), QByteArray("foo2\n"));
        QCOMPARE(readAll(dir.filePath("outside/y.php")), QByteArray("foo\n"));
        QStringList written = engine.Written();
        written.sort();
        // x.php is listed under the path by which the walk reached it, through the link out, not
        // under its real place.
        QCOMPARE(written, (QStringList{root + "/a.php", root + "/out/x.php"}));
        QCOMPARE(engine.NotWritten().size(), 1);
        QVERIFY2(engine.NotWritten().first().startsWith(root + "/out/y.php: "),
                 qPrintable(engine.NotWritten().join('\n')));
    }

    // Replace all writes a file whole or not at all. A full disk met in place, a file another
    // program changed after it was read and a 0444 file keep their bytes (and the other
    // program's) and are listed with the real reason; a file written keeps its owner and mode.
    void replaceInFilesWritesSafely_data()
    {
        // The kind goes through the table as a plain int, which needs no registration with Qt's
        // meta types.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason"); // empty: written
        QTest::newRow("full disk, written in place")
            << int(wbFullDiskInPlace) << QString::fromLocal8Bit(std::strerror(ENOSPC));
        QTest::newRow("changed between read and write")
            << int(wbChangedAfterRead) << QString("changed by another program");
        QTest::newRow("owner and mode kept") << int(wbOtherOwner) << QString();
        QTest::newRow("0444 refused") << int(wbReadOnly) << QString("read-only");
    }
    void replaceInFilesWritesSafely()
    {
        QFETCH(int, kind);
        QFETCH(QString, reason);
        const bool root = ::geteuid() == 0;
        QTemporaryDir dir;
        // Declared after dir, so the disk is released before the temporary folder is removed. It
        // stays empty for the kinds that need no small disk.
        std::unique_ptr<TSmallDisk> disk;
        if (kind == wbFullDiskInPlace) {
            if (!root)
                QSKIP("filling a disk needs a small tmpfs, and mounting one needs root");
            disk = std::make_unique<TSmallDisk>(dir.path(), 256 * 1024);
            if (!disk->Mounted())
                QSKIP(qPrintable("no tmpfs could be mounted here: " + disk->Error()));
        }
        if (kind == wbOtherOwner && !root)
            QSKIP("giving a file to another owner needs root");
        const QString folder = dir.filePath("site");
        const QString path = folder + "/a.php";
        const QByteArray name = QFile::encodeName(path);
        // 27 KiB that grow to about 120 KiB.
        const QByteArray old = QByteArray("$a=old;\n").repeated(27 * 1024 / 8);
        const QByteArray longer = "a replacement of thirty bytes.";
        writeAll(path, old);
        // The mode is set after writing, because an ordinary user could not fill a file that is
        // already 0444.
        const mode_t mode = kind == wbReadOnly ? 0444 : 0640;
        QCOMPARE(::chmod(name.constData(), mode), 0);
        if (kind == wbOtherOwner || kind == wbFullDiskInPlace)
            QCOMPARE(::chown(name.constData(), TPlainUser::Id, TPlainUser::Id), 0);
        // Taken after the owner and mode were set up, this is the state that has to be found again
        // at the end.
        struct stat before = {};
        QCOMPARE(::stat(name.constData(), &before), 0);
        if (kind == wbFullDiskInPlace) {
            // Nobody may enter the folder but not create files in it, which leaves writing in
            // place as the single way.
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
            disk->Fill();
        }

        TTestSearchEngine engine;
        TXMLSearchEngineType &s = engine.Settings();
        s.SearchScope = TXMLSearchEngineType::ssDirectory;
        s.DirectoryPath = folder;
        s.SearchText = "old";
        s.ReplaceText = QString::fromLatin1(longer);
        const QByteArray appended = "$b = 1; // another program's line\n";
        // Called when the new content is ready and the file is about to be replaced. For one kind
        // it plays another program that adds a line just then; the engine has to notice and leave
        // that line in place.
        engine.OnBeforeWrite = [&](const QString &file) {
            if (kind != wbChangedAfterRead)
                return;
            // The QFile closes when the lambda returns, so the added bytes have reached the file
            // before the engine goes on.
            QFile other(file);
            if (other.open(QIODevice::Append))
                other.write(appended);
        };
        {
            // The full disk is met by a user who may write the file but not its folder.
            std::optional<TPlainUser> user;
            // The optional stays empty for the other kinds, which run under the test's own user.
            // When it is filled, the end of the block returns to root before the results are
            // examined.
            if (kind == wbFullDiskInPlace) {
                user.emplace();
                QVERIFY2(user->Active(), "cannot run as user nobody");
                if (!QFileInfo(path).isWritable())
                    QSKIP("user nobody cannot reach the temporary folder");
            }
            QVERIFY(!engine.Execute(TWebSearchEngine::soReplaceAll));
        }

        // For a refused file the old bytes are expected, plus the other program's line where there
        // is one.
        QByteArray expect = old;
        if (reason.isEmpty())
            expect.replace("old", longer);
        else if (kind == wbChangedAfterRead)
            expect += appended;
        QCOMPARE(readAll(path), expect);
        if (reason.isEmpty()) {
            QCOMPARE(engine.NotWritten(), QStringList());
            QCOMPARE(engine.Results()->Count(), 1);
        } else {
            // A refused file gives exactly one entry with path and reason, and it must not appear
            // among the results as if it had been replaced.
            QCOMPARE(engine.NotWritten().size(), 1);
            const QString listed = engine.NotWritten().first();
            QVERIFY2(listed.startsWith(path + ": ") && listed.contains(reason), qPrintable(listed));
            QCOMPARE(engine.Results()->Count(), 0);
        }
        struct stat after = {};
        QCOMPARE(::stat(name.constData(), &after), 0);
        // 07777 covers the set-id and sticky bits besides the nine permission bits, and leaves out
        // the bits for the file type.
        QCOMPARE(after.st_mode & 07777, mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        // No temporary file left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"a.php"});
    }

    void projectFilesAndCancel()
    {
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < 300; ++i) {
            // Numbered to three places: the project walk lists them in this order.
            const QString path = dir.filePath(QStringLiteral("f%1.php").arg(i, 3, 10, QChar('0')));
            writeAll(path, "needle\n");
            files << path;
        }
        TTestSearchEngine engine;
        engine.Settings().SearchScope = 4;
        engine.Settings().SearchText = "needle";
        // Masks are split at ";" and are not trimmed. The second one therefore begins with a
        // blank, which no file name here does.
        engine.Settings().DirectoryMasks = "*.inc; *.php";
        engine.OnGetProject = [&](TProjectSource &project) {
            // A project without anything but a root folder is enough: its files are found by
            // walking that folder.
            project.RootFolder = dir.path();
            return true;
        };
        engine.Execute(TWebSearchEngine::soFindAll);
        // " *.php" keeps its blank and matches nothing.
        QCOMPARE(engine.Results()->Count(), 0);
        // The empty part between the two semicolons is dropped. Taken as a mask it could match
        // everything or nothing.
        engine.Settings().DirectoryMasks = "*.inc;;*.php";
        engine.Execute(TWebSearchEngine::soFindAll);
        QCOMPARE(engine.Results()->Count(), 300);
        QVERIFY(!engine.Aborted());
        // Cancel part-way: the 51st file is held until the Cancel was given; the run ends there
        // and keeps what it found before.
        engine.OnBeforeRead = [&](const QString &path) {
            // Other files pass at once, because the comparison is false for them. The one held
            // back waits for the flag and not for a fixed time, so the test does not depend on the
            // speed of the machine.
            while (path == files.at(50) && !engine.Aborted())
                QThread::msleep(1);
        };
        engine.OnWait = [](TSearchWait &wait) {
            // The cancel is given first and the end awaited after it. The other way round would
            // wait for ever, since the file held above waits for this cancel.
            wait.Cancel();
            while (!wait.Finished())
                QThread::msleep(1);
        };
        engine.Execute(TWebSearchEngine::soFindAll);
        QVERIFY(engine.Aborted());
        // An upper limit and no exact number: the cancel may arrive before the first fifty files
        // have been read, and then fewer are listed.
        QVERIFY2(engine.Results()->Count() <= 50,
                 qPrintable(QString::number(engine.Results()->Count())));
    }

    // Find all in files looks at the bytes first and decodes only the lines that hold the text;
    // for every option and kind of file it finds what decoding every file whole finds, on
    // several threads as on one.
    void byteScanMatchesDecoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<int>("method");
        // Left empty the row compares the two ways of searching with each other and does not fix
        // the places.
        QTest::addColumn<QStringList>("expected"); // when given: "file:line:start+length"
        // In words.php the first four words are joined to an underscore or a digit and drop out;
        // the brackets, "$" and "->" end a word, giving columns 42, 53 and 63. The second line of
        // latin1.php is missing because the letter é stands directly before the word there.
        const QStringList word = {"astral.php:0:3+8", "binary.php:0:1+8", "binary.php:0:13+8",
                                  "bom.php:0:1+8",    "cr.php:1:1+8",     "cr.php:3:1+8",
                                  "crlf.php:2:1+8",   "latin1.php:0:6+8", "nonchar.php:0:3+8",
                                  "start.php:0:1+8",  "start.php:1:3+8",  "start.php:2:1+8",
                                  "utf16.php:1:1+8",  "utf8.php:0:3+8",   "words.php:0:42+8",
                                  "words.php:0:53+8", "words.php:0:63+8"};
        QTest::newRow("word") << "function" << true << true << 0 << word;
        QTest::newRow("match case") << "function" << true << false << 0 << QStringList();
        QTest::newRow("any case, whole words") << "FUNCTION" << false << true << 0 << QStringList();
        QTest::newRow("any case") << "FuNcTiOn" << false << false << 0 << QStringList();
        // Ignoring case, the Kelvin sign (three bytes in UTF-8) equals "k". A scan comparing bytes
        // for ASCII letters alone would miss the first line of fold.php and find just the second.
        QTest::newRow("Kelvin sign")
            << "KEY" << false << false << 0 << QStringList({"fold.php:0:1+3", "fold.php:1:1+3"});
        // The long s is the same kind of case: "claſs" matches CLASS at column 5 with a length of
        // 5 characters, although it takes 6 bytes.
        QTest::newRow("long s") << "CLASS" << false << false << 0
                                << QStringList({"fold.php:0:5+5"});
        QTest::newRow("one letter") << "n" << true << false << 0 << QStringList();
        QTest::newRow("UTF-8 text") << "é" << true << false << 0 << QStringList();
        QTest::newRow("UTF-8 any case") << "É" << false << false << 0 << QStringList();
        // In UTF-8 "©" is C2 A9 and "é" is C3 A9, so the second byte alone must not count as a
        // match. In latin1.php every byte is a character of its own, and there the A9 at column 16
        // really is "©".
        QTest::newRow("continuation byte")
            << "©" << true << false << 0 << QStringList({"latin1.php:0:16+1", "utf8.php:1:2+1"});
        // The smiley counts two units and the "f" one, which makes the length 3.
        QTest::newRow("astral") << "😀f" << true << false << 0 << QStringList({"astral.php:0:1+3"});
        QTest::newRow("no match") << "functional" << true << false << 0 << QStringList();
        QTest::newRow("regular expression") << "fun.tion" << false << true << 2 << QStringList();
        QTest::newRow("wildcards") << "f*n" << true << false << 1 << QStringList();
    }

    void byteScanMatchesDecoding()
    {
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(int, method);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString root = dir.path();
        const struct
        {
            const char *name;
            QByteArray bytes;
        } files[] = {
            {"start.php", "function a\nx function\r\nfunction"}, // no final break
            {"cr.php", "a\rfunction b\r\rfunction\r"},
            {"crlf.php", "x\r\n\r\nfunction\r\n"},
            {"utf8.php", "é function é\n\xC3\xA9\xC2\xA9 FUNCTION ü\n"},
            {"astral.php", "😀function\n"},
            {"latin1.php", "caf\xE9 function \xC3\xA9\n\xE9"
                           "function \xE9t\xE9\n"},
            {"bom.php", "\xEF\xBB\xBF"
                        "function\n\xEF\xBB\xBF"
                        "functions\n"},
            {"fold.php", "\xE2\x84\xAA"
                         "ey cla\xC5\xBF"
                         "s\nkey\n"},
            {"empty.php", ""},
            {"binary.php", QByteArray("function\0\x01\xFF function\n", 21)},
            {"words.php", "_function function_ 1function function1 (function) $function->function"},
            {"utf16.php", utf16("x\nfunction\n", false)},
            {"nonchar.php", "\xEF\xBF\xBF function\n"},
        };
        for (const auto &f : files)
            writeAll(root + "/" + f.name, f.bytes);
        // Runs the same search with a fresh engine, so that no state passes from one way of
        // searching to the other.
        auto run = [&](bool byteScan, int threads) {
            TTestSearchEngine engine;
            engine.ByteScan = byteScan;
            engine.SearchThreads = threads;
            TXMLSearchEngineType &s = engine.Settings();
            s.SearchScope = TXMLSearchEngineType::ssDirectory;
            s.DirectoryPath = root;
            s.SearchText = text;
            s.CaseSensitivy = matchCase;
            s.WholeWordsOnly = wholeWord;
            s.SearchMethod = method;
            engine.Execute(TWebSearchEngine::soFindAll);
            // The stored text of the line is part of each entry, next to file and place. A
            // difference in how the two ways decode a line therefore shows even when the columns
            // agree.
            QStringList out;
            const TSearchEngineList &list = *engine.Results();
            for (int f = 0; f < list.Count(); ++f) {
                const TSearchEngineFileItem *file = list.Items(f);
                for (int l = 0; l < file->Count(); ++l)
                    for (const TSearchEngineLineItem &m : file->Items(l).Matches)
                        out << QStringLiteral("%1:%2:%3+%4 %5")
                                   .arg(QFileInfo(file->FileName()).fileName())
                                   .arg(file->Items(l).LineIndex)
                                   .arg(m.Start)
                                   .arg(m.Length)
                                   .arg(file->Lines(l));
            }
            return out;
        };
        // One thread that decodes every file is the reference. The second run changes both the way
        // of searching and the number of threads.
        const QStringList decoded = run(false, 1);
        const QStringList scanned = run(true, 3);
        QCOMPARE(scanned, decoded);
        // Two empty lists would also be equal, so each row except the one meant to find nothing
        // must have a match.
        QVERIFY(!decoded.isEmpty() || text == "functional");
        if (!expected.isEmpty()) {
            // Cutting at the first blank removes the line text and leaves
            // "file:line:start+length", the form of the expected column.
            QStringList places;
            for (const QString &match : decoded)
                places << match.section(u' ', 0, 0);
            QCOMPARE(places, expected);
        }
    }

    // Many files over nested folders, scanned on several threads, give the results of one
    // thread decoding every file, and the walk lists every file once.
    void threadsKeepResults()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 120; ++i) {
            QByteArray bytes;
            for (int l = 0; l < i % 7 * 40; ++l)
                bytes += (l % (i % 5 + 1) == 0 ? "echo needle;" : "echo hay;") +
                         QByteArray(i % 3 == 0   ? "\r\n"
                                    : i % 3 == 1 ? "\n"
                                                 : "\r");
            // The remainders by 4 and by 3 spread the 120 files over twelve folders, two levels
            // deep.
            writeAll(dir.filePath(QStringLiteral("d%1/s%2/f%3.php").arg(i % 4).arg(i % 3).arg(i)),
                     bytes);
        }
        auto run = [&](int threads, bool byteScan) {
            TTestSearchEngine engine;
            engine.SearchThreads = threads;
            engine.ByteScan = byteScan;
            engine.Settings().SearchScope = TXMLSearchEngineType::ssDirectory;
            engine.Settings().DirectoryPath = dir.path();
            engine.Settings().SearchText = "needle";
            engine.Execute(TWebSearchEngine::soFindAll);
            // Places, file names and the size of the walk go into one list, so that a single
            // comparison covers all three.
            QStringList out = describe(*engine.Results());
            for (int f = 0; f < engine.Results()->Count(); ++f)
                out << engine.Results()->Items(f)->FileName();
            out << QString::number(engine.FileList().size());
            return out;
        };
        const QStringList one = run(1, false);
        // 18 of the 120 numbers are divisible by 7 and give empty files, which leaves 102. The
        // filter keeps just the file names, as the places contain no ".php".
        QCOMPARE(one.filter(QStringLiteral(".php")).size(), 102); // the files with matches
        QCOMPARE(one.last(), QString("120"));
        QCOMPARE(run(6, true), one);
    }

    // Many entries put in place at once are ordered as when added one by one: without regard
    // to case, then exactly, the last of one name staying; in ASCII and beyond.
    void resultsAddedAtOnce_data()
    {
        // "_" lies between the capital and the small letters in ASCII, so its place shows whether
        // case is folded to small or to capital letters. "/a/z.php" comes twice, and "/a/Z.php"
        // must stay beside it as a name of its own.
        QTest::addColumn<QStringList>("names");
        QTest::newRow("ASCII") << QStringList{"/b/a.php", "/B/a.php", "/a/Z.php", "/a/z.php",
                                              "/a/_.php", "/a/a.php", "/a/z.php", "/a"};
        // Without regard to case the Kelvin sign equals "k", so the exact comparison has to decide
        // between the two names. The sign's name also occurs twice.
        QTest::newRow("beyond ASCII")
            << QStringList{"/a/\u212A.php", "/a/k.php", "/a/L.php",      "/a/é.php",
                           "/a/É.php",      "/a/😀.php", "/a/\u212A.php", "/a/e.php"};
    }

    void resultsAddedAtOnce()
    {
        QFETCH(QStringList, names);
        // The number of lines goes with the name and tells which of two entries with the same name
        // has stayed.
        auto describeList = [](const TSearchEngineList &list) {
            QStringList out;
            for (int i = 0; i < list.Count(); ++i)
                out << list.Items(i)->FileName() + " " + QString::number(list.Items(i)->Count());
            return out;
        };
        auto item = [](const QString &name, int lines) {
            auto made = std::make_unique<TSearchEngineFileItem>(name);
            for (int l = 0; l < lines; ++l)
                made->AddLine("x", {l, {{1, 1}}});
            return made;
        };
        TSearchEngineList one, all;
        // Both lists start with an entry, so AddAll has to merge into a filled list and not merely
        // sort what it is given.
        one.Add(item("/a/m.php", 9));
        all.Add(item("/a/m.php", 9));
        std::vector<std::unique_ptr<TSearchEngineFileItem>> items;
        for (int i = 0; i < names.size(); ++i) {
            // Each entry gets a different number of lines. For "/a/z.php", at index 3 and again at
            // 6, the entry with 7 lines has to remain.
            one.Add(item(names[i], i + 1));
            items.push_back(item(names[i], i + 1));
        }
        // The entries are moved into the list, which owns them from here on. The vector is not
        // used again.
        all.AddAll(std::move(items));
        QCOMPARE(describeList(all), describeList(one));
    }

    void masks()
    {
        // Empty parts disappear in the middle and at the end, and the order of the masks is kept.
        QCOMPARE(TWebSearchEngine::SplitMasks("*.php;;*.inc;"), QStringList({"*.php", "*.inc"}));
        QCOMPARE(TWebSearchEngine::SplitMasks(""), QStringList());
    }
};

// Starts Qt without a display, so the test can run on a machine without a screen. The .moc file
// has to be included below because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestSearchEngine)
#include "test_searchengine.moc"
