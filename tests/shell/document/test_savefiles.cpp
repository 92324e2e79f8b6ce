// What a save leaves on disk when it is stopped: saves killed at random moments, for every way a
// file is written; links to names that are not UTF-8; which leftover temporary files the next
// save removes; a file with two names on a disk without room for its copy. No widgets.
#include "../SmallDisk.h"
#include "../TestFiles.h"
#include "shell/document/uDocumentWriter.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uSaveFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The system's own kind of name: bytes.
QByteArray readBytes(const QByteArray &name)
{
    QByteArray bytes;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "<missing>";
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(fd);
    return bytes;
}

bool writeBytes(const QByteArray &name, const QByteArray &bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok;
}

QByteArrayList folderNames(const QByteArray &folder)
{
    QByteArrayList names;
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.append(entry->d_name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

ino_t inodeOf(const QByteArray &name)
{
    struct stat st = {};
    return ::stat(name.constData(), &st) == 0 ? st.st_ino : 0;
}

// Lines that tell where a torn file was cut.
QByteArray sample(char letter, int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += QByteArray(60, letter) + ' ' + QByteArray::number(i) + '\n';
    return text;
}

// A child that ends without running the test's own exit code, and without a core file.
[[noreturn]] void endChild(int code)
{
    ::_exit(code);
}

void noCoreFiles()
{
    rlimit none = {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

// The user "nobody", as setpriv --reuid=65534 --regid=65534 --clear-groups makes it.
constexpr uid_t kNobody = 65534;

bool becomeNobody()
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// A child process that saves two texts by turns through the shared writer, as "nobody" where
// asked. It tells through a pipe when its first save is done, so that a kill falls among the
// saves however late a busy machine lets it start.
struct TSavingChild
{
    QString Name;
    QByteArray First, Second;
    bool AsNobody = false;

    // The child's id, and the pipe's reading end in *started; -1 when none could be made.
    pid_t Start(bool endless, int *started) const
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return -1;
        const pid_t child = ::fork();
        if (child == 0) {
            noCoreFiles();
            ::close(ends[0]);
            if (AsNobody && !becomeNobody())
                endChild(2);
            for (int i = 1;; ++i) {
                QString error;
                if (!WriteFileSafely(Name, i % 2 ? Second : First, &error)) {
                    ::fprintf(stderr, "save failed: %s\n", qPrintable(error));
                    endChild(3);
                }
                if (!endless)
                    endChild(0);
                if (i == 1 && ::write(ends[1], "s", 1) != 1)
                    endChild(4);
            }
        }
        ::close(ends[1]);
        *started = ends[0];
        return child;
    }
};

} // namespace

class TestSaveFiles : public QObject
{
    Q_OBJECT

private slots:
    // A child saves two texts by turns through the shared writer and is killed at a random
    // moment, 100 times for each way a file is written: a plain file (temporary file renamed
    // over it), a file with a second name and one in a folder its user cannot write (both
    // written in place, the old bytes copied aside first), a name that is not UTF-8 and a link
    // to one. After every kill the old or the new text is whole in the file or in the copy the
    // save kept.
    void killedSaves_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("single name") << "single" << false;
        QTest::newRow("hard link") << "hard" << true;
        QTest::newRow("name not UTF-8") << "odd" << false;
        QTest::newRow("link to a name not UTF-8") << "link" << false;
        QTest::newRow("read-only folder") << "closed" << true;
    }
    void killedSaves()
    {
        QFETCH(QString, kind);
        QFETCH(bool, inPlace);
        // Killing a save is about what the process leaves, not the disk: a memory file system
        // (where flushing costs nothing) lets the kills fall in every part of many saves.
        QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                              ? QStringLiteral("/dev/shm/test_savefiles-XXXXXX")
                              : QDir::tempPath() + QStringLiteral("/test_savefiles-XXXXXX"));
        const QByteArray root = QFile::encodeName(dir.path());
        // Names QDir cannot remove.
        const auto removeOdd = qScopeGuard([root] {
            ::unlink((root + "/open/caf\xE9.php").constData());
            ::chmod((root + "/closed").constData(), 0755);
        });
        // Nobody must reach the files inside.
        QCOMPARE(::chmod(root.constData(), 0755), 0);
        const QByteArray folder = root + (kind == "closed" ? "/closed" : "/open");
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        const QByteArray kept = root + "/kept";
        QCOMPARE(::mkdir(kept.constData(), 0700), 0);
        SetKeptCopyFolder(FileNameFromBytes(kept));

        const QByteArray odd = folder + "/caf\xE9.php";
        QByteArray file = folder + "/doc.php"; // where the text is
        QByteArray saved = file;               // the name saved
        if (kind == "odd") {
            file = saved = odd;
        } else if (kind == "link") {
            file = odd;
            QCOMPARE(::symlink("caf\xE9.php", saved.constData()), 0);
        }
        const QByteArray oldText = sample('o', 900), newText = sample('n', 1100);
        QVERIFY(writeBytes(file, oldText));
        if (kind == "hard")
            QCOMPARE(::link(file.constData(), (folder + "/other.php").constData()), 0);
        const bool asNobody = kind == "closed" && ::geteuid() == 0;
        if (asNobody) {
            // Root may write any folder: the saving child is "nobody", who owns the file and
            // the private folder but not the file's folder.
            QCOMPARE(::chown(file.constData(), kNobody, kNobody), 0);
            QCOMPARE(::chown(kept.constData(), kNobody, kNobody), 0);
        } else if (kind == "closed") {
            QCOMPARE(::chmod(folder.constData(), 0555), 0);
        }
        const ino_t inode = inodeOf(file);
        const QString savedName = FileNameFromBytes(saved);
        const TSavingChild saver{savedName, oldText, newText, asNobody};
        {
            // One save to the end first, by the same user: it must go through, in place where
            // the file has two names or its folder takes no new file.
            int started = -1;
            const pid_t child = saver.Start(false, &started);
            QVERIFY(child > 0);
            ::close(started);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the whole save failed");
            QCOMPARE(readBytes(file), newText);
            if (inPlace)
                QCOMPARE(inodeOf(file), inode);
            QVERIFY(FindKeptCopies(savedName).isEmpty());
        }

        int torn = 0, tornWithCopy = 0, keptCopies = 0;
        for (int round = 0; round < 100; ++round) {
            QVERIFY(writeBytes(file, oldText));
            int started = -1;
            const pid_t child = saver.Start(true, &started);
            QVERIFY(child > 0);
            char mark = 0;
            const bool saving = ::read(started, &mark, 1) == 1;
            ::close(started);
            if (saving)
                ::usleep(useconds_t(QRandomGenerator::global()->bounded(1500)));
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY2(saving && WIFSIGNALED(status), "the saving child ended by itself");
            const QByteArray now = readBytes(file);
            const QList<TKeptCopy> copies = FindKeptCopies(savedName);
            keptCopies += copies.size();
            bool whole = now == oldText || now == newText;
            if (!whole) {
                ++torn;
                for (const TKeptCopy &copy : copies) {
                    const QByteArray bytes = readBytes(FileNameBytes(copy.Copy));
                    whole = whole || bytes == oldText || bytes == newText;
                }
                tornWithCopy += whole ? 1 : 0;
            }
            QVERIFY2(whole, qPrintable(QStringLiteral("round %1: a torn file (%2 bytes) and no "
                                                      "whole copy among %3")
                                           .arg(round)
                                           .arg(now.size())
                                           .arg(copies.size())));
            for (const TKeptCopy &copy : copies)
                QVERIFY(DiscardKeptCopy(copy));
        }
        if (inPlace)
            QCOMPARE(inodeOf(file), inode);
        // Every name is still what it was.
        QStringList names;
        for (const QByteArray &name : folderNames(folder)) {
            if (!SaveFiles::IsTempName(name, "doc.php") &&
                !SaveFiles::IsTempName(name, "caf\xE9.php"))
                names.append(FileNameFromBytes(name));
        }
        qInfo("%s: %d kills left a copy kept, %d a torn file beside its whole copy",
              qPrintable(kind), keptCopies, tornWithCopy);
        if (!inPlace)
            QCOMPARE(torn, 0);
        const QStringList expected = kind == "hard" ? QStringList{"doc.php", "other.php"}
                                     : kind == "link"
                                         ? QStringList{FileNameFromBytes("caf\xE9.php"), "doc.php"}
                                     : kind == "odd" ? QStringList{FileNameFromBytes("caf\xE9.php")}
                                                     : QStringList{"doc.php"};
        QCOMPARE(names, expected);
    }

    // A link whose target's name is not UTF-8, there or not made yet, is saved through to that
    // very name: no second file under a decoded name.
    void linkToNameNotUtf8_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("target there") << true;
        QTest::newRow("dangling") << false;
    }
    void linkToNameNotUtf8()
    {
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path());
        const QByteArray target = folder + "/caf\xE9.php";
        if (targetExists)
            QVERIFY(writeBytes(target, "old"));
        QCOMPARE(::symlink("caf\xE9.php", (folder + "/link.php").constData()), 0);
        const auto removeOdd = qScopeGuard([target] { ::unlink(target.constData()); });
        QString error;
        QVERIFY2(WriteFileSafely(dir.filePath("link.php"), "new", &error), qPrintable(error));
        QCOMPARE(readBytes(target), QByteArray("new"));
        QCOMPARE(folderNames(folder), (QByteArrayList{"caf\xE9.php", "link.php"}));
        struct stat st = {};
        QCOMPARE(::lstat((folder + "/link.php").constData(), &st), 0);
        QVERIFY(S_ISLNK(st.st_mode));
    }

    // The next save of doc.php removes only what an interrupted save of it left and nobody
    // holds: not a user's file of a like name, nor a leftover another process has locked, with
    // flock or with a POSIX record lock.
    void leftoverCleanupTakesOnlyAbandonedFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.php");
        const QByteArray folder = QFile::encodeName(dir.path());
        writeAll(path, "old");
        // Three leftovers: saves stopped by a size limit part-way, each put aside before the
        // next save (which would remove it) and brought back afterwards.
        const QByteArray aside = QFile::encodeName(dir.filePath("aside"));
        QCOMPARE(::mkdir(aside.constData(), 0700), 0);
        for (int i = 0; i < 3; ++i) {
            // Each child draws its random name from where the generator stands at the fork.
            QRandomGenerator::global()->generate64();
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                noCoreFiles();
                rlimit small = {4096, 4096};
                ::setrlimit(RLIMIT_FSIZE, &small);
                std::signal(SIGXFSZ, SIG_DFL);
                QString error;
                WriteFileSafely(path, QByteArray(64 * 1024, 'n'), &error);
                endChild(0);
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFSIGNALED(status));
            for (const QByteArray &name : folderNames(folder)) {
                if (name != "doc.php" && name != "aside")
                    QCOMPARE(::rename((folder + '/' + name).constData(),
                                      (aside + '/' + name).constData()),
                             0);
            }
        }
        const QByteArrayList leftovers = folderNames(aside);
        QCOMPARE(leftovers.size(), 3);
        for (const QByteArray &name : leftovers)
            QCOMPARE(::rename((aside + '/' + name).constData(), (folder + '/' + name).constData()),
                     0);
        QCOMPARE(::rmdir(aside.constData()), 0);
        // Users' files that look alike.
        const QByteArrayList users = {".doc.php.tarvelo-backup",
                                      ".doc.php.tarvelo-save-abcdefghijkl",
                                      ".doc.php.tarvelo-save-x"};
        for (const QByteArray &name : users)
            QVERIFY(writeBytes(folder + '/' + name, "mine"));

        // Another process holds the first leftover with flock and the second with a record lock.
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t holder = ::fork();
        QVERIFY(holder >= 0);
        if (holder == 0) {
            const int a = ::open((folder + '/' + leftovers[0]).constData(), O_RDWR);
            const int b = ::open((folder + '/' + leftovers[1]).constData(), O_RDWR);
            struct flock lock = {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const bool locked =
                a >= 0 && b >= 0 && ::flock(a, LOCK_EX) == 0 && ::fcntl(b, F_SETLK, &lock) == 0;
            ::write(ready[1], locked ? "y" : "n", 1);
            ::pause();
            endChild(0);
        }
        char answer = 0;
        QCOMPARE(::read(ready[0], &answer, 1), ssize_t(1));
        ::close(ready[0]);
        ::close(ready[1]);
        QString error;
        const bool saved = WriteFileSafely(path, "new", &error);
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        QCOMPARE(answer, 'y');
        QVERIFY2(saved, qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("new"));
        QByteArrayList expected = users + QByteArrayList{"doc.php", leftovers[0], leftovers[1]};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(folderNames(folder), expected);
        for (const QByteArray &name : users)
            QCOMPARE(readBytes(folder + '/' + name), QByteArray("mine"));
    }

    // A file with two names on a disk without room for a copy of it: the save fails naming the
    // full disk, the file and both its names are as they were and nothing is left beside them;
    // with room again the same save goes through. A small tmpfs makes the full disk; mounting
    // it needs root.
    void twoNamesOnFullDisk()
    {
        if (::geteuid() != 0)
            QSKIP("filling a disk needs a small tmpfs, and mounting one needs root");
        QTemporaryDir dir;
        TSmallDisk disk(dir.path(), 320 * 1024);
        if (!disk.Mounted())
            QSKIP(qPrintable("no tmpfs could be mounted here: " + disk.Error()));
        QTemporaryDir kept;
        SetKeptCopyFolder(kept.path());
        const QString path = dir.filePath("big.php");
        const QByteArray old = sample('o', 2400); // about 150 KB
        writeAll(path, old);
        QCOMPARE(::link(QFile::encodeName(path).constData(),
                        QFile::encodeName(dir.filePath("second.php")).constData()),
                 0);
        writeAll(dir.filePath("ballast"), QByteArray(100 * 1024, 'b'));
        const QByteArray newer = sample('n', 2400);
        QString error;
        QVERIFY(!WriteFileSafely(path, newer, &error));
        QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(error));
        QCOMPARE(readAll(path), old);
        QCOMPARE(readAll(dir.filePath("second.php")), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{"ballast", "big.php", "second.php"}));
        QVERIFY(FindKeptCopies(path).isEmpty());

        QVERIFY(QFile::remove(dir.filePath("ballast")));
        QVERIFY2(WriteFileSafely(path, newer, &error), qPrintable(error));
        QCOMPARE(readAll(dir.filePath("second.php")), newer);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{"big.php", "second.php"}));
    }
};

QTEST_MAIN(TestSaveFiles)
#include "test_savefiles.moc"
