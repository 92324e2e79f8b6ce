// Writing documents, the recent-files list, the lists of documents kept between runs and the
// texts of new documents. No widgets.
#include "../KilledSave.h"
#include "../ReadOnlyFile.h"
#include "../SmallDisk.h"
#include "../TestFiles.h"
#include "shell/document/uCodePages.h"
#include "shell/document/uDocumentText.h"
#include "shell/document/uDocumentWriter.h"
#include "shell/document/uNewDocument.h"
#include "shell/document/uSaveFiles.h"
#include "shell/settings/uUserData.h"
#include "shell/uRecentFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Checks how documents become bytes, how those bytes replace a file on disk, and which names and
// texts the program starts from. The text tests compare results held in memory; the file tests
// work in temporary folders and provoke real system failures, then look at the old content, the
// error text and the files left in the folder. Some cases need root and are skipped without it.
// The code page is shared by all tests and set back before each one, and copies kept by in-place
// writes go to a folder that lives as long as the test object.
class TestDocumentFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_kept;

private slots:
    // Copies kept by in-place writes go to a folder of the test's own.
    void initTestCase() { SetKeptCopyFolder(m_kept.path()); }
    // Runs before each test and each data row. The code page is global and newHtml may leave
    // another one selected, while the ANSI bytes and the charset name expected here depend on it.
    void init() { SelectCodePage(0); }

    // Line endings and encodings as written; U+2028 and U+2029 stay characters; encoding off writes
    // ANSI without a mark whatever the document says.
    void writeOptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lineEnding");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<bool>("useEncoding");
        QTest::addColumn<QByteArray>("bytes");

        // Holds all three kinds of break. The "\r\n\n" near the end is two breaks, CRLF and LF,
        // and so makes an empty line between d and e.
        const QString mixed = QStringLiteral("a\r\nb\nc\rd\r\n\ne");
        // Five breaks go in and five CRLF come out; a CRLF in the text counts as one break, not
        // two.
        QTest::newRow("crlf") << mixed << int(sleWindows) << int(seAnsi) << false << true
                              << QByteArray("a\r\nb\r\nc\r\nd\r\n\r\ne");
        QTest::newRow("lf") << mixed << int(sleUnix) << int(seAnsi) << false << true
                            << QByteArray("a\nb\nc\nd\n\ne");
        QTest::newRow("cr") << mixed << int(sleMac) << int(seAnsi) << false << true
                            << QByteArray("a\rb\rc\rd\r\re");
        // The expected bytes are split into several literals because a hex escape runs on over hex
        // digits: "\xA8b" would be read as one number.
        QTest::newRow("u2028 and u2029 kept") << QStringLiteral("a\u2028b\u2029c\nd")
                                              << int(sleWindows) << int(seUTF8) << false << true
                                              << QByteArray("a\xE2\x80\xA8"
                                                            "b\xE2\x80\xA9"
                                                            "c\r\nd");
        QTest::newRow("trailing break kept") << "a\n"
                                             << int(sleWindows) << int(seUTF8) << true << true
                                             << QByteArray("\xEF\xBB\xBF"
                                                           "a\r\n");
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end: 2 bytes of mark and 3 characters of 2 bytes make 8.
        QTest::newRow("utf16be-bom") << "A\nB" << int(sleUnix) << int(seUTF16BE) << true << true
                                     << QByteArray("\xFE\xFF\0A\0\n\0B", 8);
        // A mark is asked for and encoding is on, yet ANSI gets the single byte E9.
        QTest::newRow("ansi never marked")
            << "\u00e9" << int(sleUnix) << int(seAnsi) << true << true << QByteArray("\xE9");
        // Both the UTF-16 choice and the mark are overruled by the switch.
        QTest::newRow("encoding off")
            << "\u00e9\n"
            << int(sleUnix) << int(seUTF16LE) << true << false << QByteArray("\xE9\n");
    }

    // Runs once for each row above, with timestamp and trimming left at their defaults.
    void writeOptions()
    {
        QFETCH(QString, text);
        QFETCH(int, lineEnding);
        QFETCH(int, encoding);
        QFETCH(bool, bom);
        QFETCH(bool, useEncoding);
        QFETCH(QByteArray, bytes);
        TWriteOptions options;
        options.LineEnding = lineEnding;
        options.Encoding = encoding;
        options.WithBom = bom;
        options.UseEncoding = useEncoding;
        const TWrittenDocument written = WriteDocument(text, options);
        QCOMPARE(written.Bytes, bytes);
        // Converting line breaks does not count as changing a line.
        QVERIFY(written.ChangedLines.isEmpty());
    }

    // Timestamps and trimming rewrite lines, and say which, so the editor can show them.
    void timestampAndTrim()
    {
        const QString now = QStringLiteral("5/3/08 09:05:00");
        // In the paired form the text between the two markers is replaced, and x and y around them
        // stay.
        QCOMPARE(UpdateTimestampLine("x<!-- Tarvelo :: Timestamp -->old<!-- /Timestamp -->y", now),
                 "x<!-- Tarvelo :: Timestamp -->" + now + "<!-- /Timestamp -->y");
        // The single form keeps its brackets and swaps what is between them.
        QCOMPARE(UpdateTimestampLine("<!-- Tarvelo :: Timestamp [old] -->", now),
                 "<!-- Tarvelo :: Timestamp [" + now + "] -->");
        QCOMPARE(UpdateTimestampLine("<!-- Tarvelo :: Timestamp [] -->", now),
                 QString("<!-- Tarvelo :: Timestamp [] -->")); // the single form needs a text
        QCOMPARE(UpdateTimestampLine("no marker", now), QString("no marker"));

        QCOMPARE(TrimLine(" \t a b \t", tmBoth), QString("a b"));
        QCOMPARE(TrimLine(" \t a b \t", tmLeft), QString("a b \t"));
        QCOMPARE(TrimLine(" \t a b \t", tmRight), QString(" \t a b"));
        QCOMPARE(TrimLine("   ", tmRight), QString());

        TWriteOptions options;
        options.LineEnding = sleUnix;
        options.UpdateTimestamp = true;
        options.Now = now;
        options.Trim = tmRight;
        const TWrittenDocument written =
            WriteDocument("keep\n   \n<!-- Tarvelo :: Timestamp [x] -->  ", options);
        QCOMPARE(written.Bytes,
                 QByteArray("keep\n\n<!-- Tarvelo :: Timestamp [") + now.toLatin1() + "] -->");
        QCOMPARE(written.ChangedLines.keys(), QList<int>({1, 2}));
        // A missing key would give an empty string too, so this check leans on the one for the
        // keys.
        QCOMPARE(written.ChangedLines.value(1), QString());
    }

    // A failed write leaves the old file whole and says why; these fail for root too: a folder
    // in the file's place, a missing folder, and the immutable attribute.
    void safeWrite()
    {
        QTemporaryDir dir;
        QString error;
        const QString path = dir.filePath("a.txt");
        QVERIFY(WriteFileSafely(path, "first", &error));
        QVERIFY(WriteFileSafely(path, "second", &error));
        QCOMPARE(readAll(path), QByteArray("second"));
        // Hidden files are listed as well, so a temporary file with a leading dot would show up
        // here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});

        QVERIFY(QDir(dir.path()).mkdir("folder.txt"));
        QVERIFY(!WriteFileSafely(dir.filePath("folder.txt"), "x", &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(dir.filePath("folder.txt")).isDir());

        // Emptied so that the text checked next must come from this call and not from the failure
        // before.
        error.clear();
        QVERIFY(!WriteFileSafely(dir.filePath("missing/b.txt"), "x", &error));
        QVERIFY2(error.contains("does not exist"), qPrintable(error));

        QVERIFY(!IsFileReadOnly(path));
        // A name without a file does not count as read-only.
        QVERIFY(!IsFileReadOnly(dir.filePath("nothing")));
        {
            // The guard ends with this block, before the temporary folder is removed: an immutable
            // file could not be deleted.
            TReadOnlyFile readOnly(path);
            if (!readOnly.Active())
                QSKIP("this file system cannot make a file read-only for root");
            QVERIFY(IsFileReadOnly(path));
            QVERIFY(!WriteFileSafely(path, "third", &error));
        }
        QCOMPARE(readAll(path), QByteArray("second"));
    }

    // On a full disk, through the temporary file and in place (a folder that refuses new files
    // but a file that may be written): the save fails naming the cause and the old bytes stay.
    // A small tmpfs makes the full disk; mounting it needs root.
    void fullDiskKeepsOldFile()
    {
        if (::geteuid() != 0)
            QSKIP("filling a disk needs a small tmpfs, and mounting one needs root");
        QTemporaryDir dir;
        TSmallDisk disk(dir.path(), 256 * 1024);
        if (!disk.Mounted())
            QSKIP(qPrintable("no tmpfs could be mounted here: " + disk.Error()));
        const QByteArray old(27 * 1024, 'o');
        // Old and new content together take 147 KiB of the 256 KiB disk, so both fit side by side
        // once the filler is gone.
        const QByteArray bigger(120 * 1024, 'n');
        // A disk with some room left takes part of the new bytes before it refuses the rest.
        for (const auto &[inPlace, room] : {std::pair{false, 0}, std::pair{false, 16 * 1024},
                                            std::pair{true, 0}, std::pair{true, 16 * 1024}}) {
            // Each round gets a folder of its own, such as open0 or closed16384, so the rounds do
            // not see each other's files.
            const QString folder =
                dir.filePath(QString(inPlace ? "closed" : "open") + QString::number(room));
            QVERIFY(QDir().mkpath(folder));
            const QString path = folder + "/a.txt";
            QString error;
            QVERIFY(WriteFileSafely(path, old, &error));
            // The folder is closed after the first write, as a.txt could not be created in it
            // later.
            if (inPlace)
                QVERIFY2(disk.Freeze(folder), "the folder cannot be closed to new files");
            // The order sets the free space: this file reserves the room, the rest of the disk is
            // filled, and deleting the file leaves about that much. With 16 KiB free, the 120 KiB
            // write can begin but not finish.
            writeAll(dir.filePath("room"), QByteArray(room, 'r'));
            disk.Fill();
            QVERIFY(QFile::remove(dir.filePath("room")));
            QVERIFY(!WriteFileSafely(path, bigger, &error));
            QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                     qPrintable(error));
            QCOMPARE(readAll(path), old);
            // The failed write must clear away whatever it had begun beside the file.
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
            // With room again the same write goes through.
            disk.Empty();
            QVERIFY2(WriteFileSafely(path, bigger, &error), qPrintable(error));
            QCOMPARE(readAll(path), bigger);
            // Writing 5 bytes over 120 KiB shows that no tail of the longer text stays behind,
            // which matters most when the file is written in place.
            QVERIFY(WriteFileSafely(path, "short", &error));
            QCOMPARE(readAll(path), QByteArray("short"));
            disk.Thaw();
        }
    }

    // A file size limit stops the write part-way: the save names the system's reason, and the
    // old file stays. Unlike a full disk this needs no root.
    void sizeLimitNamesTheReason()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("limited.txt");
        writeAll(path, "old");
        struct TSizeLimit
        {
            // Members are initialised before the constructor body runs, so SIGXFSZ is already
            // ignored when the limit drops. Its default action would kill the test; ignored, the
            // write fails with EFBIG instead.
            rlimit Before{};
            void (*Handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
            TSizeLimit()
            {
                getrlimit(RLIMIT_FSIZE, &Before);
                rlimit small = Before;
                // Only the soft limit goes down. The hard limit stays, so a plain user may raise
                // the soft one again.
                small.rlim_cur = 4096;
                setrlimit(RLIMIT_FSIZE, &small);
            }
            ~TSizeLimit()
            {
                // The limit goes back first and the handler second, so the signal is never live
                // while the limit is low.
                setrlimit(RLIMIT_FSIZE, &Before);
                std::signal(SIGXFSZ, Handler);
            }
        };
        QString error;
        {
            // The limit holds for the whole process, so it lasts for this one save and is gone
            // before anything else is written.
            TSizeLimit limit;
            QVERIFY(!WriteFileSafely(path, QByteArray(64 * 1024, 'n'), &error));
        }
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(readAll(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"limited.txt"});
    }

    // A replaced file keeps its mode, and as root its owner and group.
    void replacedFileKeepsModeAndOwner()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.php");
        const QByteArray name = QFile::encodeName(path);
        writeAll(path, "old");
        const bool root = ::geteuid() == 0;
        // The mode 0444 comes last and has no write bit: root can still replace the file, a plain
        // user is refused.
        for (const mode_t mode : {mode_t(0640), mode_t(0604), mode_t(0444)}) {
            QCOMPARE(::chmod(name.constData(), mode), 0);
            // The ids differ from root's own 0, so a replacement file that had not been given its
            // owner would be noticed.
            if (root)
                QCOMPARE(::chown(name.constData(), 12345, 23456), 0);
            QString error;
            // A failure is let through for a plain user in any mode; for 0640 and 0604 the content
            // check below still catches it.
            QVERIFY2(WriteFileSafely(path, "new", &error) || !root, qPrintable(error));
            if (!root && mode == 0444)
                continue; // refused for a plain user, as it should be
            struct stat after = {};
            QCOMPARE(::stat(name.constData(), &after), 0);
            // The mask drops the file type bits of st_mode and keeps the permissions with the
            // set-id and sticky bits.
            QCOMPARE(after.st_mode & 07777, mode);
            if (root) {
                QCOMPARE(after.st_uid, uid_t(12345));
                QCOMPARE(after.st_gid, gid_t(23456));
            }
            QCOMPARE(readAll(path), QByteArray("new"));
        }
        // Stands at the end so that the modes are checked for a plain user too before the test is
        // reported as skipped.
        if (!root)
            QSKIP("owner and group are kept only where the program may set them (root)");
    }

    // A saved name that is a link, or one of several names of a file: every name shows the new
    // text and stays what it was (a link stays a link); a loop of links is refused with the
    // system's reason and nothing is made.
    void linkedNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("written");
        QTest::newRow("hard link") << "hard" << true;
        QTest::newRow("symbolic link") << "symbolic" << true;
        QTest::newRow("link to a file not made yet") << "dangling" << true;
        QTest::newRow("link to a link") << "chain" << true;
        QTest::newRow("symlink loop") << "loop" << false;
        QTest::newRow("link to itself") << "self" << false;
    }
    // Sets up saved.php as the row's kind of link, writes through that name and compares the
    // folder before and after.
    void linkedNames()
    {
        QFETCH(QString, kind);
        QFETCH(bool, written);
        QTemporaryDir dir;
        // Gives the full path as bytes in the file system's encoding, as the system calls take it.
        const auto at = [&dir](const char *name) { return QFile::encodeName(dir.filePath(name)); };
        const QString saved = dir.filePath("saved.php");
        const QString other = dir.filePath("other.php");
        // Without other.php the link made below points at nothing, which is the dangling case.
        if (kind != "dangling")
            writeAll(other, "old");
        // The hard link needs full paths for both names. The symbolic links hold a bare name
        // instead, which the system looks up in the link's own folder.
        if (kind == "hard")
            QCOMPARE(::link(at("other.php"), at("saved.php")), 0);
        else if (kind == "symbolic" || kind == "dangling")
            QCOMPARE(::symlink("other.php", at("saved.php")), 0);
        else if (kind == "chain")
            QVERIFY(::symlink("other.php", at("middle")) == 0 &&
                    ::symlink("middle", at("saved.php")) == 0);
        else if (kind == "loop")
            QVERIFY(::symlink("back", at("saved.php")) == 0 &&
                    ::symlink("saved.php", at("back")) == 0);
        else
            QCOMPARE(::symlink("saved.php", at("saved.php")), 0);
        // lstat looks at the name itself. Plain stat would follow the link and fail for the loops
        // and the dangling link.
        struct stat before = {};
        ::lstat(at("saved.php"), &before);
        // System is among the filters because QDir leaves out links whose target does not exist
        // without it.
        const QStringList names =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);

        QString error;
        QCOMPARE(WriteFileSafely(saved, "new", &error), written);
        struct stat after = {};
        QCOMPARE(::lstat(at("saved.php"), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino); // the same name: a link stays a link
        // Just the hard link is an ordinary file. Its unchanged inode also means that the write
        // went into the shared file and not into a new one under the same name.
        QCOMPARE(S_ISLNK(after.st_mode), kind != "hard");
        if (written) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(readAll(saved), QByteArray("new"));
            QCOMPARE(readAll(other), QByteArray("new"));
        } else {
            QCOMPARE(error, QString::fromLocal8Bit(std::strerror(ELOOP)));
        }
        QStringList expected = names;
        // Writing through the dangling link creates its target, the one new name any kind may
        // bring.
        if (kind == "dangling")
            expected.append("other.php");
        // The appended name has to move to its sorted place, before saved.php, because entryList
        // returns the names in order.
        expected.sort();
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            expected);
    }

    // A save stopped part-way (the process killed by a size limit) leaves its temporary file;
    // the next save of the same file removes it, and leaves other files alone.
    void interruptedSaveLeavesNothingAfterTheNext()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.php");
        writeAll(path, "old");
        // Both names resemble doc.php, one with an ending and one with a leading dot, so a cleanup
        // that matched too loosely would take them.
        writeAll(dir.filePath("doc.php.bak"), "kept");
        writeAll(dir.filePath(".doc.php.other"), "kept");
        saveKilledPartWay(path);
        // A failed check inside the helper returns from the helper alone, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(readAll(path), QByteArray("old"));
        const QDir::Filters all = QDir::Files | QDir::Hidden;
        // The document, the two bystanders and the leftover temporary file make 4. The count is
        // compared since the test does not know the temporary name.
        QCOMPARE(QDir(dir.path()).entryList(all).size(), 4);

        QString error;
        QVERIFY2(WriteFileSafely(path, "new", &error), qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("new"));
        QCOMPARE(QDir(dir.path()).entryList(all, QDir::Name),
                 (QStringList{".doc.php.other", "doc.php", "doc.php.bak"}));
    }

    // Where the file dialog opens for a document whose file, or folder, is gone.
    void nearestExistingFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("a/b")));
        QCOMPARE(NearestExistingFolder(dir.filePath("a/b/c.php")), dir.filePath("a/b"));
        // Neither x nor y exists, so the search climbs two levels to a.
        QCOMPARE(NearestExistingFolder(dir.filePath("a/x/y/c.php")), dir.filePath("a"));
        // The climb ends at the root, which always exists.
        QCOMPARE(NearestExistingFolder("/no-such-folder-here/c.php"), QString("/"));
    }

    // 21 files leave 20 entries, the first gone; an entry opened again moves to the top; remote
    // names are never expanded; mru.ini holds MRU1..MRU20 and forgets keys beyond the list.
    void recentFiles()
    {
        QTemporaryDir dir;
        QStringList list;
        // New files go to the front, so f21 ends up first and f1 is pushed out by the limit of 20.
        for (int i = 1; i <= 21; ++i)
            AddRecentFile(&list, dir.filePath(QStringLiteral("f%1.php").arg(i)));
        QCOMPARE(list.size(), 20);
        QCOMPARE(list.first(), dir.filePath("f21.php"));
        QCOMPARE(list.last(), dir.filePath("f2.php"));

        // The "/./" is cleaned away before comparing, so this is the f10.php already listed and it
        // moves up instead of being added.
        AddRecentFile(&list, dir.path() + "/./f10.php");
        QCOMPARE(list.size(), 20);
        QCOMPARE(list.first(), dir.filePath("f10.php"));
        QCOMPARE(list.count(dir.filePath("f10.php")), 1);

        AddRecentFile(&list, "ftp://[site]/www/a.php");
        QCOMPARE(list.first(), QString("ftp://[site]/www/a.php"));
        // The result tells whether the name was in the list, so the second removal gives false.
        QVERIFY(RemoveRecentFile(&list, "ftp://[site]/www/a.php"));
        QVERIFY(!RemoveRecentFile(&list, "ftp://[site]/www/a.php"));
        // The remote name pushed out one entry and its removal left 19; this brings the list back
        // to 20, which the MRU20 check below needs.
        AddRecentFile(&list, dir.filePath("g.php"));
        QCOMPARE(list.size(), 20);

        const QString ini = dir.filePath("mru.ini");
        // Starts with an entry to be replaced and a foreign section that has to survive.
        writeAll(ini, "[Other]\nkey=1\n[MRU]\nMRU1=old\n");
        QVERIFY(WriteMruFile(ini, list));
        QStringList read;
        QVERIFY(ReadMruFile(ini, &read));
        QCOMPARE(read, list);
        const QString written = QString::fromUtf8(readAll(ini));
        QVERIFY(written.contains("MRU20=" + list.last()));
        QVERIFY(written.contains("key=1"));
        // Two entries replace twenty, so the keys from MRU3 on must be deleted and not just left
        // unwritten.
        QVERIFY(WriteMruFile(ini, list.mid(0, 2)));
        QVERIFY(!QString::fromUtf8(readAll(ini)).contains("MRU3="));

        // The index counts from 0 while the key shown starts at 1. An ampersand in the name is
        // doubled, or the menu would take it for a shortcut mark.
        QCOMPARE(RecentFileCaption(0, "/a&b"), QString("&1 /a&&b"));
        QCOMPARE(RecentFileCaption(9, "/x"), QString("&A /x"));
        // Indexes 0 to 8 use the digits 1 to 9, and 9 to 34 the letters A to Z. From 35 on no key
        // is left and the name stands alone.
        QCOMPARE(RecentFileCaption(34, "/x"), QString("&Z /x"));
        QCOMPARE(RecentFileCaption(35, "/x"), QString("/x"));
    }

    // Start-up: gone local files are reported, remote names always count as found. Closing: the
    // existing local files from the least recently active, then the remote names.
    void keptDocuments()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.php"), b = dir.filePath("b.php");
        writeAll(a, "a");
        writeAll(b, "b");
        // The empty name lands in neither list, and the found names keep their order.
        const TStartupFiles files =
            SortStartupFiles({a, dir.filePath("gone.php"), "", "ftp://[s]/r.php", b});
        QCOMPARE(files.Found, QStringList({a, "ftp://[s]/r.php", b}));
        QCOMPARE(files.NotFound, QStringList({dir.filePath("gone.php")}));

        // The remote document comes first here and last in the result, under its remote name.
        // Untitled 1 is no existing file and drops out.
        const QList<TOpenDocumentEntry> open = {{"/r.php", true, "ftp://[s]/r.php"},
                                                {a, false, {}},
                                                {"Untitled 1", false, {}},
                                                {b, false, {}}};
        QCOMPARE(LastOpenedFilesList(open), QStringList({a, b, "ftp://[s]/r.php"}));
    }

    // Expands templates with fixed values, so that the text and the caret position can be compared
    // exactly.
    void newPhpTemplate()
    {
        TTemplateValues values;
        values.UserName = "Ann";
        values.Project = "No project loaded";
        values.FileName = "Untitled 1";
        // Month, day, hour and minute all have one digit, which shows that they are written
        // without a leading zero: 3/5 and 9:5.
        values.Now = QDateTime(QDate(2008, 3, 5), QTime(9, 5));
        const TExpandedTemplate out = ExpandTemplate(DefaultPhpTemplate(), values, "\r\n");
        QCOMPARE(out.Text, QString("<?php\r\n\r\n/**\r\n * @author Ann\r\n * @copyright 2008\r\n */"
                                   "\r\n\r\n\r\n\r\n?>"));
        QCOMPARE(out.CaretLine, 8);
        QCOMPARE(out.CaretColumn, 1);

        const TExpandedTemplate all = ExpandTemplate(
            "[$email]|[$company]|[$project]|[$filename]|[$month]/[$day]|[$time] x[$cursor]y\n"
            "[$cursor][$username]",
            values, "\n");
        // Email and company were not set and expand to nothing. Both cursor marks vanish from the
        // text and the first one places the caret.
        QCOMPARE(all.Text, QString("||No project loaded|Untitled 1|3/5|9:5 xy\nAnn"));
        QCOMPARE(all.CaretLine, 1);
        // Counted in the expanded text: 40 characters up to and including x come before the caret,
        // so it is in column 41.
        QCOMPARE(all.CaretColumn, 41);

        const TExpandedTemplate none = ExpandTemplate("a\nb", values, "\r");
        QCOMPARE(none.Text, QString("a\rb"));
        // Without a cursor mark the caret goes to the start of the text.
        QCOMPARE(none.CaretLine, 1);
        QCOMPARE(none.CaretColumn, 1);
        QCOMPARE(UntitledName("Untitled", 4), QString("Untitled 4"));
    }

    // Compares the declarations and chosen lines of the new page, then the charset names that go
    // into it.
    void newHtml()
    {
        QCOMPARE(HtmlDoctype(nhXHtml10Transitional),
                 QString("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"));
        QCOMPARE(HtmlDoctype(nhHtml401Strict),
                 QString("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                         "\"http://www.w3.org/TR/html4/strict.dtd\">"));
        QVERIFY(HtmlDoctype(nhHtml401Frameset).contains("HTML 4.01 Frameset//EN"));
        QVERIFY(HtmlDoctype(nhXHtml10Strict).contains("xhtml1-strict.dtd"));

        const QStringList xhtml =
            NewHtmlDocumentText(nhXHtml10Transitional, "Ann", "Untitled 2", "\n", "utf-8")
                .split('\n');
        // Checked first because the indexes below, up to 15, would run past the end of a shorter
        // list.
        QCOMPARE(xhtml.size(), 16);
        QCOMPARE(xhtml[4], QString("\t<meta http-equiv=\"content-type\" content=\"text/html; "
                                   "charset=utf-8\" />"));
        QCOMPARE(xhtml[5], QString("\t<meta name=\"author\" content=\"Ann\" />"));
        QCOMPARE(xhtml[7], QString("\t<title>Untitled 2</title>"));
        QCOMPARE(xhtml[10], QString("<body>"));
        QCOMPARE(xhtml[15], QString("</html>"));
        // Splitting at CRLF checks the line ending as well: with any other break the list would
        // not have 16 parts.
        const QStringList html =
            NewHtmlDocumentText(nhHtml401Strict, "Ann", "t", "\r\n", "windows-1252").split("\r\n");
        QCOMPARE(html.size(), 16);
        // The HTML kinds end the tag with ">" where the XHTML ones write " />".
        QCOMPARE(html[4], QString("\t<meta http-equiv=\"content-type\" content=\"text/html; "
                                  "charset=windows-1252\">"));
        QCOMPARE(html[5], QString("\t<meta name=\"author\" content=\"Ann\">"));
        // The declaration names what the document is written in.
        QCOMPARE(CharsetName(seUTF8), QString("utf-8"));
        // The name leaves out the byte order.
        QCOMPARE(CharsetName(seUTF16BE), QString("utf-16"));
        QCOMPARE(CharsetName(seAnsi), QString("windows-1252"));
        LoadInstalledCodePages();
        // The system may lack this code page, so failing to select it is accepted if the list does
        // not hold it either.
        QVERIFY(SelectCodePage(28605) || !InstalledCodePages().contains(28605));
        // Asks which code page is in force, so the name is compared only where the selection took
        // effect.
        if (AnsiCodePage() == 28605)
            QCOMPARE(CharsetName(seAnsi), QString("iso-8859-15"));
    }
};

QTEST_MAIN(TestDocumentFiles)
#include "test_documentfiles.moc"
