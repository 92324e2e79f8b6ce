/*
 * Exercises the code that keeps a user's data between runs: the data folder, text and ini lists,
 * session files, merged settings, colours, connections and the PHP template. Tests work on real
 * files in temporary folders, put there with writeAll and checked byte for byte with readAll where
 * the format matters. Most session tests fill a TUserSessionFiles, call Save, then Load into a
 * fresh object and compare the fields. Others damage, lock or change the files between those
 * calls, to pin down what must survive. The tests share only FConfig and the environment variable
 * that initTestCase points at it.
 */
#include "../TestFiles.h"
#include "shell/document/uFileIO.h"
#include "shell/document/uFileNames.h"
#include "shell/settings/uIniFile.h"
#include "shell/settings/uListMerge.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/uXmlLists.h"

#include "../NoReadOverride.h"
#include "../WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

// Qt Test runs the private slots as tests, initTestCase before the others. A slot whose name ends
// in _data fills the table for the slot without that ending, which then runs once per row.
class TestUserData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultFolderIsMadeInConfig();
    void customFolder();
    void folderThatCannotBeMade();
    void readLines_data();
    void readLines();
    void writeLinesEndsEveryLineWithCrLf();
    void mruSkipsEmptyAndDropsKeysPastCount();
    void sessionFilesRoundTrip();
    void namesThatAreNotUtf8KeepTheirBytes();
    void listMerge_data();
    void listMerge();
    void twoCopiesKeepEachOthersLists();
    void settingsMergedOverAnotherCopys();
    void missingFilesLeaveTargets();
    void firstStartFiles();
    void damagedConnectionsAreKeptAndReported();
    void damagedColorsAreKeptAndReported_data();
    void damagedColorsAreKeptAndReported();
    void failedWriteIsReportedAndKeepsFiles();
    void unreadableFilesAreNamedAndLeftAlone();
    void bodyTag_data();
    void bodyTag();
    void fileSizeText();
    void phpTemplate();

private:
    // Must last as long as the test object, because XDG_CONFIG_HOME names this folder for the
    // whole run and QTemporaryDir deletes it when destroyed.
    QTemporaryDir FConfig;
};

void TestUserData::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip the remaining tests, so none of them runs
    // against the real configuration folder.
    QVERIFY(FConfig.isValid());
    // Has to happen before the first folder lookup, or the tests would read and create files in
    // the account's own settings.
    qputenv("XDG_CONFIG_HOME", FConfig.path().toUtf8());
}

void TestUserData::defaultFolderIsMadeInConfig()
{
    QCOMPARE(GetAppDataFolder(), FConfig.path());
    const QString folder = GetUserDataFolder();
    QCOMPARE(folder, FConfig.path() + "/Tarvelo 2008/");
    // The returned path ends in a slash, which lets callers append a file name directly. The
    // folder must exist by the time the call returns.
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(GetUserDataFolder(), folder); // asking again finds it

    // A fresh account may have no ~/.config yet.
    QTemporaryDir home;
    // Only the temporary home exists here, so two levels, .config and the folder inside it, have
    // to be made.
    const QString config = home.filePath(".config");
    QCOMPARE(GetUserDataFolderIn(config), config + "/Tarvelo 2008/");
}

void TestUserData::customFolder()
{
    QTemporaryDir custom;
    TSettingsStore settings;
    // The two radio button values are set as a pair, so that exactly one of them is on.
    settings.SetValue("rbUserPathDefault.Checked", false);
    settings.SetValue("rbUserPathCustom.Checked", true);
    settings.SetValue("edtUserPath.Text", custom.path());
    // QTemporaryDir::path() has no slash at its end, so the expected value shows that the lookup
    // adds one to a custom path too.
    QCOMPARE(GetUserDataFolder(&settings), custom.path() + "/");

    // A custom folder that does not exist is an error. There is no silent fallback to the default
    // folder, which would split the user's files over two places.
    settings.SetValue("edtUserPath.Text", custom.filePath("missing"));
    QVERIFY_THROWS_EXCEPTION(TUserDataFolderError, GetUserDataFolder(&settings));
    try {
        // The macro above checks only the exception's type, so the call is repeated to get at its
        // text.
        GetUserDataFolder(&settings);
    } catch (const TUserDataFolderError &e) {
        QCOMPARE(QString(e.what()), QString("Cannot create a folder to store the settings"));
    }
}

void TestUserData::folderThatCannotBeMade()
{
    QTemporaryDir dir;
    // A plain file stands where the parent folder should be. Making a folder below it fails for
    // root as well, which a test based on permissions would not.
    const QString notAFolder = dir.filePath("file");
    writeAll(notAFolder, "x");
    QVERIFY_THROWS_EXCEPTION(TUserDataFolderError, GetUserDataFolderIn(notAFolder));
}

void TestUserData::readLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lf, no last break") << QByteArray("a\nb") << QStringList{"a", "b"};
    // Three line breaks give three lines: "", "a" and "". A break ends a line and does not start
    // another, so no fourth empty line appears.
    QTest::newRow("empty lines kept") << QByteArray("\r\na\r\n\r\n") << QStringList{"", "a", ""};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 /tmp/\xe2\x82\xac\r\n")
                           << QStringList{QString::fromUtf8("café /tmp/€")};
    QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbfx\r\n") << QStringList{"x"};
    // The byte E9 followed by a space is not valid UTF-8, so the text is read as Windows-1252.
    // There 80 is the euro sign, whereas in Latin-1 it would be a control character.
    QTest::newRow("ansi") << QByteArray("caf\xe9 \x80\r\n")
                          << QStringList{QString::fromUtf8("café €")};
    // The length is given because the zero bytes would otherwise end the array early: 2 bytes of
    // mark and 4 characters of 2 bytes make 10. The literal is split after \xfe because the "a"
    // would be read as another hex digit.
    QTest::newRow("utf-16le bom") << QByteArray("\xff\xfe"
                                                "a\0\r\0\n\0\xe9\0",
                                                10)
                                  << QStringList{"a", QString::fromUtf8("é")};
    // The high byte comes first here: 2 bytes of mark and 3 characters of 2 bytes make 8.
    QTest::newRow("utf-16be bom") << QByteArray("\xfe\xff\0a\0\n\0b", 8) << QStringList{"a", "b"};
}

void TestUserData::readLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    writeAll(path, bytes);
    // The list starts filled, so the comparison also shows that a successful read replaces the old
    // content and does not append to it.
    QStringList read{"untouched"};
    QVERIFY(ReadTextLines(path, &read));
    QCOMPARE(read, lines);
    QStringList missing{"untouched"};
    // A missing file returns false and leaves the caller's list alone, so callers can set a
    // default before reading.
    QVERIFY(!ReadTextLines(dir.filePath("none.txt"), &missing));
    QCOMPARE(missing, QStringList{"untouched"});
}

void TestUserData::writeLinesEndsEveryLineWithCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    // The last line gets its break too, and the empty line becomes a bare CR LF between the other
    // two.
    QVERIFY(WriteTextLines(path, {"a", "", QString::fromUtf8("é")}));
    QCOMPARE(readAll(path), QByteArray("a\r\n\r\n\xc3\xa9\r\n"));
}

void TestUserData::mruSkipsEmptyAndDropsKeysPastCount()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mru.ini");
    // The list has a gap at MRU2, and a second section belongs to someone else.
    writeAll(path, "[MRU]\r\nMRU1=/home/u/a.php\r\nMRU2=\r\nMRU3=ftp://[site]/b.php\r\n"
                   "[Other]\r\nKeep=1\r\n");
    QStringList files;
    QVERIFY(ReadMruFile(path, &files));
    QCOMPARE(files, (QStringList{"/home/u/a.php", "ftp://[site]/b.php"}));

    // The two files are numbered afresh as MRU1 and MRU2. The old MRU3 key has to go, or the next
    // read would return its entry a second time. The section Other must come through the rewrite
    // unchanged.
    QVERIFY(WriteMruFile(path, files));
    TIniFile ini;
    QVERIFY(ini.Load(path));
    QCOMPARE(ini.Keys("MRU"), (QStringList{"MRU1", "MRU2"}));
    QCOMPARE(ini.ReadString("MRU", "MRU2"), QString("ftp://[site]/b.php"));
    QCOMPARE(ini.ReadString("Other", "Keep"), QString("1"));
    QVERIFY(readAll(path).contains("MRU1=/home/u/a.php\r\n"));

    // 25 names exceed the limit, so the list is cut at its end: "/f0" and those after it stay, up
    // to MruMaxCount entries.
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many.append(QStringLiteral("/f%1").arg(i));
    QVERIFY(WriteMruFile(path, many));
    QVERIFY(ReadMruFile(path, &files));
    QCOMPARE(files, many.mid(0, MruMaxCount));
}

void TestUserData::sessionFilesRoundTrip()
{
    QTemporaryDir dir;
    TUserSessionFiles out;
    out.Mru = {"/a b/c.php", QString::fromUtf8("/é.php")};
    out.TodoIni = "[Common]\r\nColumnsCount=9\r\n";
    // Ten bytes with their length given, because the text contains zeros. The rows are held as raw
    // bytes, so the byte order mark and the encoding must come back exactly as they were.
    out.TodoRows = QByteArray("\xFF\xFE"
                              "1\0;\0\r\0\n\0",
                              10);
    out.BugIni = "[Common]\r\nColumnsCount=11\r\n";
    out.BugRows = QString::fromUtf8("2;Grüße;open\r\n").toUtf8();
    out.DebugArguments = {"x=1", "y=2"};
    out.Colors = {"ColorA=FFFFFF", "ColorB=0"};
    out.DeclarationsHistory = {"foo", "Bar::baz"};
    out.FileBrowser = {"/var/www/html"};
    // A zero and an FF byte show that the layout is treated as binary: 3 bytes and the 7 of "
    // layout" make 10.
    out.FileListLayout = QByteArray("\x00\x01\xff layout", 10);
    out.ProjectListLayout = "p";
    out.LastOpenedFiles = {"/x/a.php", "/x/b.php", "ftp://[site]/r.php"};
    QStringList errors;
    QVERIFY(out.Save(dir.path(), &errors));
    QVERIFY(errors.isEmpty());
    // The snapshot files are put in place by hand after Save, since the saved object sets no
    // snapshots. Both are needed, because Load ignores one without the other.
    writeAll(dir.filePath("filebrowsersnapshots_data.txt"), "view1\r\n");
    writeAll(dir.filePath("filebrowsersnapshots_content.txt"), "one\r\n");

    TUserSessionFiles in;
    in.Load(dir.path());
    QCOMPARE(in.Mru, out.Mru);
    QCOMPARE(in.TodoIni, out.TodoIni);
    QCOMPARE(in.TodoRows, out.TodoRows);
    QCOMPARE(in.BugIni, out.BugIni);
    QCOMPARE(in.BugRows, out.BugRows);
    QCOMPARE(in.DebugArguments, out.DebugArguments);
    QCOMPARE(in.Colors, out.Colors);
    QCOMPARE(in.DeclarationsHistory, out.DeclarationsHistory);
    QCOMPARE(in.FileBrowser, out.FileBrowser);
    QCOMPARE(in.FileListLayout, out.FileListLayout);
    QCOMPARE(in.ProjectListLayout, out.ProjectListLayout);
    QCOMPARE(in.LastOpenedFiles, out.LastOpenedFiles);
    // The data file is kept as raw bytes, with its line break, while the content file is split
    // into lines without breaks.
    QCOMPARE(in.SnapshotsData, QByteArray("view1\r\n"));
    QCOMPARE(in.SnapshotsContent, QStringList{"one"});
}

// The session and the recent files hold a name that is not UTF-8 as its bytes, and read it back
// as the same name; the entries of earlier runs (UTF-8) read as before.
void TestUserData::namesThatAreNotUtf8KeepTheirBytes()
{
    QTemporaryDir dir;
    // A lone E9 byte before a dot is not valid UTF-8. The string made from it must turn back into
    // the same byte, or the file could no longer be opened by that name.
    const QString odd = FileNameFromBytes("/w/caf\xe9.php");
    const QString utf8 = QString::fromUtf8("/w/caf\xc3\xa9.php");
    writeAll(dir.filePath("mru.ini"), "[MRU]\r\nMRU1=" + utf8.toUtf8() + "\r\n[Other]\r\nk=v\r\n");
    writeAll(dir.filePath("LastOpenedFiles.txt"), utf8.toUtf8() + "\r\n");
    TUserSessionFiles first;
    first.Load(dir.path());
    QCOMPARE(first.Mru, QStringList{utf8});
    QCOMPARE(first.LastOpenedFiles, QStringList{utf8});
    // The odd name goes first in one list and last in the other, so it is written both before and
    // after a UTF-8 name.
    first.Mru.prepend(odd);
    first.LastOpenedFiles.append(odd);
    QStringList errors;
    QVERIFY2(first.Save(dir.path(), &errors), qPrintable(errors.join('\n')));
    // One file now holds both encodings, each name as its own bytes. Converting the odd name to
    // UTF-8 would make the two lines identical.
    QCOMPARE(readAll(dir.filePath("LastOpenedFiles.txt")),
             "/w/caf\xc3\xa9.php\r\n/w/caf\xe9.php\r\n");
    const QByteArray mru = readAll(dir.filePath("mru.ini"));
    QVERIFY2(mru.contains("MRU1=/w/caf\xe9.php\r\nMRU2=/w/caf\xc3\xa9.php\r\n"), mru.constData());
    QVERIFY2(mru.contains("[Other]\r\nk=v\r\n"), mru.constData());

    TUserSessionFiles next;
    // The encoding has to be settled per name. Reading the whole file as Windows-1252 because of
    // the one E9 byte would turn the C3 A9 of the other name into two characters.
    next.Load(dir.path());
    QCOMPARE(next.Mru, (QStringList{odd, utf8}));
    QCOMPARE(next.LastOpenedFiles, (QStringList{utf8, odd}));
    QCOMPARE(FileNameBytes(next.Mru.first()), QByteArray("/w/caf\xe9.php"));
}

void TestUserData::listMerge_data()
{
    // In each row, base is the list both sides started from, mine and theirs are what each made of
    // it, and merged is the expected result. What counts as added or removed follows from
    // comparing a side with base.
    QTest::addColumn<bool>("newestFirst");
    QTest::addColumn<int>("max");
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<QStringList>("mine");
    QTest::addColumn<QStringList>("theirs");
    QTest::addColumn<QStringList>("merged");
    const QStringList abc{"a", "b", "c"};
    // Both additions stay, and the one made here goes in front of the one made there.
    QTest::newRow("recent: both added")
        << true << 20 << abc << QStringList{"m", "a", "b", "c"} << QStringList{"t", "a", "b", "c"}
        << QStringList{"m", "t", "a", "b", "c"};
    // Moving "c" to the front counts as a new use, so it leads even the entry added there, and its
    // old place at the end is dropped.
    QTest::newRow("recent: moved up here")
        << true << 20 << abc << QStringList{"c", "a", "b"} << QStringList{"t", "a", "b", "c"}
        << QStringList{"c", "t", "a", "b"};
    // "b" is in base but not in mine, so it was removed here and is taken out of theirs. "t" is
    // not in base, so it is an addition and stays.
    QTest::newRow("recent: removed here, added there")
        << true << 20 << abc << QStringList{"a", "c"} << QStringList{"t", "a", "b", "c"}
        << QStringList{"t", "a", "c"};
    QTest::newRow("recent: cleared here") << true << 20 << abc << QStringList{}
                                          << QStringList{"t", "a", "b", "c"} << QStringList{"t"};
    // Nothing changed here, so "b" being in mine is no reason to bring it back.
    QTest::newRow("recent: removed there stays out")
        << true << 20 << abc << abc << QStringList{"a", "c"} << QStringList{"a", "c"};
    // "c" fell off the full list here for "m": not taken out of theirs, the cut decides.
    QTest::newRow("recent: pushed out, not removed")
        << true << 3 << abc << QStringList{"m", "a", "b"} << QStringList{"t", "a", "b"}
        << QStringList{"m", "t", "a"};
    QTest::newRow("recent: unchanged here")
        << true << 20 << abc << abc << QStringList{"x", "y"} << QStringList{"x", "y"};
    // "m" follows "b" in mine, so it is put after "b" in theirs, and "t" keeps its place at the
    // end.
    QTest::newRow("places: added after its neighbour")
        << false << -1 << abc << QStringList{"a", "b", "m", "c"} << QStringList{"a", "b", "c", "t"}
        << QStringList{"a", "b", "m", "c", "t"};
    QTest::newRow("places: removed on both sides")
        << false << -1 << abc << QStringList{"a", "c"} << QStringList{"a", "b"} << QStringList{"a"};
    // With an empty base, everything in mine counts as added, so an empty list on the other side
    // does not erase it.
    QTest::newRow("places: no file before")
        << false << -1 << QStringList{} << abc << QStringList{} << abc;
    // An entry that both sides added appears once.
    QTest::newRow("places: the same added by both")
        << false << -1 << QStringList{} << QStringList{"n"} << QStringList{"n"} << QStringList{"n"};
}

void TestUserData::listMerge()
{
    QFETCH(bool, newestFirst);
    QFETCH(int, max);
    QFETCH(QStringList, base);
    QFETCH(QStringList, mine);
    QFETCH(QStringList, theirs);
    QFETCH(QStringList, merged);
    QCOMPARE(MergeListChanges(base, mine, theirs,
                              newestFirst ? TListOrder::NewestFirst : TListOrder::Positional, max),
             merged);
}

// Two copies read the same files; the one that writes last keeps what the first wrote.
void TestUserData::twoCopiesKeepEachOthersLists()
{
    QTemporaryDir dir;
    writeAll(dir.filePath("mru.ini"), "[MRU]\r\nMRU1=/w/old.php\r\n");
    writeAll(dir.filePath("LastOpenedFiles.txt"), "/w/old.php\r\n");
    TUserSessionFiles first;
    TUserSessionFiles second;
    // Both copies load before either changes anything, so they start from the same lists.
    first.Load(dir.path());
    second.Load(dir.path());
    first.Mru.prepend("/w/first.php");
    first.LastOpenedFiles = {"/w/first.php"}; // old.php closed there
    second.Mru.prepend("/w/second.php");
    second.LastOpenedFiles.append("/w/second.php");
    QStringList errors;
    // The second copy writes first, so the first copy's save meets a file that changed since it
    // was loaded. For the recent files, base is old, mine is first, old and theirs is second, old,
    // which merges to first, second, old.
    QVERIFY(second.Save(dir.path(), &errors));
    QVERIFY(first.Save(dir.path(), &errors));
    QVERIFY(errors.isEmpty());
    TUserSessionFiles after;
    after.Load(dir.path());
    QCOMPARE(after.Mru, (QStringList{"/w/first.php", "/w/second.php", "/w/old.php"}));
    // old.php was closed in the first copy, so it goes even though the second copy still has it
    // open.
    QCOMPARE(after.LastOpenedFiles, (QStringList{"/w/first.php", "/w/second.php"}));
    // A later save of the first copy takes only what changed since its own write.
    first.Mru.removeAll("/w/old.php");
    // Only old.php may go. A save that took second.php for something the first copy had removed
    // would drop it as well.
    QVERIFY(first.Save(dir.path(), &errors));
    after.Load(dir.path());
    QCOMPARE(after.Mru, (QStringList{"/w/first.php", "/w/second.php"}));
}

// The settings another copy saved stay, but for those this copy changed.
void TestUserData::settingsMergedOverAnotherCopys()
{
    TSettingsStore read;
    // The store as read stays untouched as the common starting point. Both sides are copies of it,
    // so a difference from it marks a change.
    TSettingsStore mine = read;
    QVERIFY(mine.SetValue("chk_trim_save.Checked", true));
    mine.SetStoredValue("LastProjectIdx", 2);
    TSettingsStore theirs = read;
    QVERIFY(theirs.SetValue("edtFileMask.Text", "*.inc"));
    // Both sides set this key, to opposite values. The merge has to settle the conflict in favour
    // of the copy that is saving.
    QVERIFY(theirs.SetValue("chk_trim_save.Checked", false));
    const TSettingsStore merged = mine.MergedOver(read, theirs);
    QCOMPARE(merged.Checked("chk_trim_save.Checked"), true);
    QCOMPARE(merged.Text("edtFileMask.Text"), QString("*.inc"));
    QCOMPARE(merged.StoredValue("LastProjectIdx").toInt(), 2);
    // Through the file's bytes as the closing writes them.
    TSettingsStore parsed;
    TSettingsLoadResult result;
    parsed.LoadFromBytes(merged.ToBytes(), "tarvelo2008.xml", &result);
    QCOMPARE(result.status, TSettingsLoadResult::Loaded);
    QVERIFY(parsed == merged);
}

void TestUserData::missingFilesLeaveTargets()
{
    QTemporaryDir dir;
    // The data file without its content file must not be read, since half a pair would replace a
    // matching set in memory.
    writeAll(dir.filePath("filebrowsersnapshots_data.txt"), "only one of the pair\r\n");
    TUserSessionFiles in;
    in.Mru = {"/kept"};
    in.SnapshotsData = "kept";
    in.FileBrowser = {"/kept/folder"};
    in.Load(dir.path());
    QCOMPARE(in.Mru, QStringList{"/kept"});
    QCOMPARE(in.SnapshotsData, QByteArray("kept"));
    QCOMPARE(in.FileBrowser, QStringList{"/kept/folder"});
}

void TestUserData::firstStartFiles()
{
    // An empty user data folder: the default auto-complete list is read and then copied in, the
    // indent text comes from the program folder, and nothing else is written until the window
    // closes.
    QTemporaryDir user, program;
    QDir(program.path()).mkpath("Data/Libraries");
    writeAll(program.filePath("Data/Libraries/autocomplete_org.xml"),
             "<autocomplete><item name=\"fe\" result=\"foreach\"/></autocomplete>");
    writeAll(program.filePath("Data/tab.dat"), "\t\r\n");
    TUserSessionFiles in;
    // Files that are missing are normal on a first start, so Load reports no problem for them.
    QVERIFY(in.Load(user.path(), program.path()).isEmpty());
    QVERIFY(QDir(user.path()).entryList(QDir::Files).isEmpty());
    QCOMPARE(in.AutoComplete, (TItemList{{"fe", "foreach"}}));
    // Load only marks the copy as due. WriteAutoCompleteCopy does the writing and clears the mark,
    // which keeps Load free of writes to the user's folder.
    QVERIFY(in.AutoCompleteCopyPending);
    QVERIFY(in.WriteAutoCompleteCopy(user.path()));
    QVERIFY(!in.AutoCompleteCopyPending);
    QCOMPARE(QDir(user.path()).entryList(QDir::Files), QStringList{"autocomplete.xml"});
    TItemList list;
    QCOMPARE(LoadAutoCompleteXml(&list, user.path(), "autocomplete.xml"), TListLoadResult::Loaded);
    QCOMPARE(list, (TItemList{{"fe", "foreach"}}));
    // The line break after the tab in tab.dat is not part of the indent.
    QCOMPARE(in.IndentText, QString("\t"));
    QVERIFY(in.TodoRows.isEmpty() && in.DbConnections.isEmpty());

    // Closing writes the session files; the grids' files only once they hold something.
    QVERIFY(in.Save(user.path(), nullptr));
    const QStringList written = QDir(user.path()).entryList(QDir::Files);
    QVERIFY(written.contains("mru.ini") && written.contains("LastOpenedFiles.txt"));
    QVERIFY(!written.contains("todo.ini") && !written.contains("todo.txt"));

    // A user's own list is never replaced by the default.
    QVERIFY(SaveAutoCompleteXml({{"mine", "x"}}, user.path(), "autocomplete.xml"));
    // The same object is loaded again with the default list still in the program folder. The
    // user's file takes precedence, and no copy becomes due that could overwrite it.
    in.Load(user.path(), program.path());
    QCOMPARE(in.AutoComplete, (TItemList{{"mine", "x"}}));
    QVERIFY(!in.AutoCompleteCopyPending);
    LoadAutoCompleteXml(&list, user.path(), "autocomplete.xml");
    QCOMPARE(list, (TItemList{{"mine", "x"}}));
}

void TestUserData::damagedConnectionsAreKeptAndReported()
{
    QTemporaryDir dir;
    // A good file is loaded first, so that there are connections in memory for the failed load to
    // preserve.
    QVERIFY(SaveDbConnectionsXml({{"local", "localhost", "root", "pw", "db", "3306"}}, dir.path(),
                                 "database.xml"));
    TUserSessionFiles in;
    QVERIFY(in.Load(dir.path()).isEmpty());
    QCOMPARE(in.DbConnections.value(0).value(3), QString("pw"));

    // The damaged file holds passwords: its copy is as private as the file (0600).
    const QByteArray damaged("<db><item name=\"x\"");
    writeAll(dir.filePath("database.xml"), damaged);
    QVERIFY(
        QFile::setPermissions(dir.filePath("database.xml"), QFile::ReadOwner | QFile::WriteOwner));
    const QStringList problems = in.Load(dir.path());
    QCOMPARE(problems.size(), 1);
    QVERIFY(problems.first().contains("database.xml"));
    QVERIFY2(problems.first().contains("database.xml.bak"), qPrintable(problems.first()));
    // The connection from the earlier load is still there: a damaged file must not empty the list.
    QCOMPARE(in.DbConnections.value(0).value(0), QString("local"));
    QCOMPARE(readAll(dir.filePath("database.xml.bak")), damaged);
    // Qt reports the current user's rights in the User flags beside those of the owner. They are
    // masked out, so the comparison is about owner, group and others, and a copy that others can
    // read fails it.
    QCOMPARE(QFile::permissions(dir.filePath("database.xml.bak")) &
                 ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             QFile::ReadOwner | QFile::WriteOwner);
}

void TestUserData::damagedColorsAreKeptAndReported_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The length of 17 is given because the zero bytes would cut the array short.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff", 17);
    QTest::newRow("words") << QByteArray("some text\r\n");
    // One bad line spoils the whole file: the valid ColorA=FFFFFF above it must not be taken
    // either.
    QTest::newRow("a value that is no colour") << QByteArray("ColorA=FFFFFF\r\nColorB=blue\r\n");
}

// A colours file that is not colour lines is reported, kept beside as ".bak" before the next
// save replaces it, and nothing is taken from it.
void TestUserData::damagedColorsAreKeptAndReported()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    writeAll(dir.filePath("colors.txt"), bytes);
    TUserSessionFiles in;
    in.Colors = {"ColorA=123456"};
    const QStringList problems = in.Load(dir.path());
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains("colors.txt"), qPrintable(problems.first()));
    QCOMPARE(in.Colors, QStringList{"ColorA=123456"});
    QCOMPARE(readAll(dir.filePath("colors.txt.bak")), bytes);
    // Saving writes the colours held in memory over the damaged file. The copy made during Load
    // must still hold the damaged bytes afterwards.
    QVERIFY(in.Save(dir.path(), nullptr));
    QCOMPARE(readAll(dir.filePath("colors.txt")), QByteArray("ColorA=123456\r\n"));
    QCOMPARE(readAll(dir.filePath("colors.txt.bak")), bytes);
}

void TestUserData::failedWriteIsReportedAndKeepsFiles()
{
    QTemporaryDir dir;
    TUserSessionFiles first;
    first.LastOpenedFiles = {"/first/a.php"};
    first.Mru = {"/first/a.php"};
    first.TodoRows = "1;first";
    QVERIFY(first.Save(dir.path(), nullptr));
    const QByteArray opened = readAll(dir.filePath("LastOpenedFiles.txt"));
    const QByteArray mru = readAll(dir.filePath("mru.ini"));
    const QByteArray todo = readAll(dir.filePath("todo.txt"));

    TUserSessionFiles second;
    second.LastOpenedFiles = {"/second/b.php", "/second/c.php"};
    second.Mru = {"/second/b.php"};
    second.TodoRows = "1;second, a row longer than the files the test lets through";
    QStringList errors;
    {
        // The failure is in force only inside this block, so the checks below work on a normal
        // folder again.
        TWriteFailure failure(dir.path());
        QVERIFY(!second.Save(dir.path(), &errors));
    }
    // At least two messages show that Save goes on to the other files after the first one fails.
    QVERIFY(errors.size() >= 2);
    QVERIFY(errors.join('\n').contains("LastOpenedFiles.txt"));
    // Each line names what the system said, never a reason lost on the way.
    for (const QString &line : errors) {
        QVERIFY2(!line.contains("Unknown error") && !line.endsWith(": "), qPrintable(line));
    }
    // The old bytes must be intact, neither cut short nor partly overwritten, because after a
    // failed save they are the only copy on disk.
    QCOMPARE(readAll(dir.filePath("LastOpenedFiles.txt")), opened);
    QCOMPARE(readAll(dir.filePath("mru.ini")), mru);
    QCOMPARE(readAll(dir.filePath("todo.txt")), todo);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).filter(".txt").size(), 6);
}

// Files the user may not read (left behind by root, say): Load names each with the system's
// reason and says that no copy could be kept; Save then leaves them as they are, until the
// owner lets go of one (a list the user changed), which is then written.
void TestUserData::unreadableFilesAreNamedAndLeftAlone()
{
    QTemporaryDir dir;
    const QStringList names{"mru.ini", "bug.txt", "declarations_history.txt", "colors.txt"};
    for (const QString &name : names) {
        writeAll(dir.filePath(name), name.toUtf8() + " as root left it\r\n");
        QVERIFY(QFile::setPermissions(dir.filePath(name), {}));
    }
    // Gives the rights back however the test ends, including an early return from a failed check.
    // It is declared after the folder and the names it refers to, so it runs before they are
    // destroyed.
    const auto readable = qScopeGuard([&] {
        for (const QString &name : names)
            QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
    });
    // Root can read a file whatever its mode, so without this the files would load under root and
    // the test would prove nothing.
    const TNoReadOverride plainUser;
    QVERIFY2(plainUser.Active(), "root could not give up reading past a file's mode");
    TUserSessionFiles files;
    const QStringList problems = files.Load(dir.path());
    // The expected reason is taken from the system, as its wording depends on the platform and
    // language.
    const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
    QCOMPARE(problems.size(), names.size());
    for (const QString &name : names) {
        const QStringList told = problems.filter(dir.filePath(name) + ": " + denied);
        QVERIFY2(told.size() == 1 && told.first().contains("no copy could be kept"),
                 qPrintable(problems.join('\n')));
        QVERIFY(!QFile::exists(dir.filePath(name) + ".bak"));
    }

    files.Mru = {"/new/a.php"};
    files.BugRows = "1;new";
    // Save succeeds although it passes over the held files, and so a file that is deliberately
    // left alone does not count as a failed write.
    QVERIFY(files.Save(dir.path(), nullptr));
    // The file cannot be read yet, so its size stands in for its content. sizeof counts the
    // closing zero of the literal, hence the 1 taken off, which leaves 25 bytes.
    QCOMPARE(QFileInfo(dir.filePath("bug.txt")).size(),
             qint64(sizeof "bug.txt as root left it\r\n" - 1));
    // Only bug.txt is released. The recent files were changed in memory as well, but mru.ini stays
    // held and must keep its old text through the next save.
    ReleaseHeldFile(dir.filePath("bug.txt"));
    QVERIFY(files.Save(dir.path(), nullptr));
    for (const QString &name : names) {
        // The modes have to be opened up before the files can be read back for comparison.
        QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(readAll(dir.filePath(name)),
                 name == "bug.txt" ? QByteArray("1;new") : name.toUtf8() + " as root left it\r\n");
    }
}

void TestUserData::bodyTag_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("tag");
    QTest::newRow("one line") << QByteArray("<html>\n<body class=\"x\"><p>hi</p>\n")
                              << "<body class=\"x\">";
    // A tag spread over lines is joined by dropping the breaks and keeping the indent, hence the
    // two spaces before text and link. The search ignores case, but the result keeps the file's
    // own capitals.
    QTest::newRow("three lines") << QByteArray("<HTML>\n <BODY bgcolor=\"#fff\"\n  text=\"#000\"\n"
                                               "  link=\"red\">content\n</BODY>")
                                 << "<BODY bgcolor=\"#fff\"  text=\"#000\"  link=\"red\">";
    QTest::newRow("none") << QByteArray("<html><head></head></html>") << QString();
}

void TestUserData::bodyTag()
{
    QFETCH(QByteArray, html);
    QFETCH(QString, tag);
    QTemporaryDir dir;
    writeAll(dir.filePath("page.html"), html);
    QCOMPARE(ReadBodyTag(dir.filePath("page.html")), tag);
}

void TestUserData::fileSizeText()
{
    QTemporaryDir dir;
    writeAll(dir.filePath("f"), "12345");
    // The size is a bare byte count as text, with no unit.
    QCOMPARE(FileSizeText(dir.filePath("f")), QString("5"));
    // "-1" stands for no size. A folder gives it too, although it exists.
    QCOMPARE(FileSizeText(dir.filePath("none")), QString("-1"));
    QCOMPARE(FileSizeText(dir.path()), QString("-1"));
}

void TestUserData::phpTemplate()
{
    QTemporaryDir dir;
    // With no template saved in the folder, the built-in one is returned.
    QCOMPARE(LoadPhpTemplate(dir.path()), DefaultPhpTemplate());
    QVERIFY(DefaultPhpTemplate().startsWith("<?php\n\n/**\n * @author [$username]"));
    // The placeholders are stored as they stand, not filled in, and the text comes back with its
    // LF line ends and last break unchanged.
    const QString text = "<?php\n// [$filename]\n\n[$cursor]\n";
    QVERIFY(SavePhpTemplate(dir.path(), text));
    QCOMPARE(LoadPhpTemplate(dir.path()), text);
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc file has to be included
// after it because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestUserData)
#include "test_userdata.moc"
