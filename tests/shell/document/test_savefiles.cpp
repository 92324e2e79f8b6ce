// What a save leaves on disk when it is stopped: saves killed at random moments, for every way a
// file is written; links to names that are not UTF-8; which leftover temporary files the next
// save removes; a file with two names on a disk without room for its copy; whose kept copies
// are found for a file and how they compare with it, and restoring one; the owner, group and
// mode a save keeps. No widgets.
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

#include <functional>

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

// A group "nobody" may be a member of, or not: any number serves.
constexpr gid_t kShared = 4242;

bool becomeNobody(const QList<gid_t> &groups = {})
{
    return ::setgroups(size_t(groups.size()), groups.data()) == 0 &&
           ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0;
}

// Runs `work` in a child process, as "nobody" in `groups` where asked, and gives back what it
// returned, or how the child ended otherwise. The child is ended after 20 seconds, so that a
// wait in it (a pipe opened for reading) fails the test instead of hanging it.
QString inChild(const std::function<QString()> &work, bool asNobody,
                const QList<gid_t> &groups = {})
{
    int ends[2];
    if (::pipe(ends) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        noCoreFiles();
        ::close(ends[0]);
        ::alarm(20);
        const QByteArray said = asNobody && !becomeNobody(groups)
                                    ? QByteArray("could not become nobody")
                                    : work().toUtf8();
        const bool told = ::write(ends[1], said.constData(), size_t(said.size())) == said.size();
        endChild(told ? 0 : 5);
    }
    ::close(ends[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(ends[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return QStringLiteral("no child");
    if (WIFSIGNALED(status))
        return QStringLiteral("ended by signal %1").arg(WTERMSIG(status));
    return QString::fromUtf8(said);
}

// A save in place of 64 KB over `path` stopped by a 4 KB file-size limit, as nobody where asked.
QString killedInPlace(const QString &path, bool asNobody)
{
    return inChild(
        [path] {
            rlimit small = {4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &small);
            std::signal(SIGXFSZ, SIG_DFL);
            QString error;
            WriteFileSafely(path, QByteArray(64 * 1024, 'n'), &error);
            return QStringLiteral("the save was not stopped: ") + error;
        },
        asNobody);
}

// Each copy found for the file: whether its note names it, and whether it holds `old` whole.
QString describeCopies(const QString &file, const QByteArray &old)
{
    QStringList found;
    for (const TKeptCopy &copy : FindKeptCopies(file)) {
        found.append(QString(copy.Known ? "known" : "unknown") +
                     (readBytes(FileNameBytes(copy.Copy)) == old ? " whole" : " other"));
    }
    return found.join(", ");
}

// What the question at the next open would make of the file and its copies after a kill, as a
// fault, or empty: a whole file is never restored over by default, and a torn one is, from a
// copy holding a whole text.
QString reviewFault(const QString &name, const QByteArray &a, const QByteArray &b)
{
    const TKeptCopyReview review = ReviewKeptCopies(name);
    if (review.Items.isEmpty() && review.Finished.isEmpty())
        return QString();
    const QByteArray now = readBytes(FileNameBytes(name));
    if (now == a || now == b) {
        if (review.RestoreByDefault || review.State == TKeptFileState::Torn)
            return QStringLiteral("a whole file taken for a torn one");
        if (review.State == TKeptFileState::Finished && !review.Items.isEmpty())
            return QStringLiteral("a finished save's file still asked about");
        return QString();
    }
    if (!review.RestoreByDefault)
        return QStringLiteral("a torn file without Restore as the answer to Enter");
    const QByteArray restored = readBytes(FileNameBytes(review.Items[review.Candidate].Copy.Copy));
    return restored == a || restored == b ? QString()
                                          : QStringLiteral("Restore offers a copy that is torn");
}

// A child process that saves two texts by turns through the shared writer, as "nobody" where
// asked. It tells through a pipe when its first save is done, so that a kill falls among the
// saves however late a busy machine lets it start.
struct TSavingChild
{
    QString Name;
    QByteArray First, Second;
    bool AsNobody = false;
    QList<gid_t> Groups; // nobody's supplementary groups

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
            if (AsNobody && !becomeNobody(Groups))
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
    // to one, and a file of root's that a member of its group saves (in place, so that it stays
    // root's). After every kill the old or the new text is whole in the file or in the copy the
    // save kept, and the next whole save leaves nothing of the stopped ones behind.
    void killedSaves_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("single name") << "single" << false;
        QTest::newRow("hard link") << "hard" << true;
        QTest::newRow("name not UTF-8") << "odd" << false;
        QTest::newRow("link to a name not UTF-8") << "link" << false;
        QTest::newRow("read-only folder") << "closed" << true;
        QTest::newRow("group-shared file") << "group" << true;
    }
    void killedSaves()
    {
        QFETCH(QString, kind);
        QFETCH(bool, inPlace);
        if (kind == "group" && ::geteuid() != 0)
            QSKIP("a file of another user's, saved by a member of its group, needs root to make");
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
        const bool asNobody = (kind == "closed" || kind == "group") && ::geteuid() == 0;
        if (kind == "group") {
            // root:shared 0664 in a root:shared 2775 folder; nobody is in the group.
            for (const QByteArray &name : {folder, file})
                QCOMPARE(::chown(name.constData(), 0, kShared), 0);
            QCOMPARE(::chmod(folder.constData(), 02775), 0);
            QCOMPARE(::chmod(file.constData(), 0664), 0);
        } else if (asNobody) {
            // Root may write any folder: the saving child is "nobody", who owns the file and
            // the private folder but not the file's folder.
            QCOMPARE(::chown(file.constData(), kNobody, kNobody), 0);
            QCOMPARE(::chown(kept.constData(), kNobody, kNobody), 0);
        } else if (kind == "closed") {
            QCOMPARE(::chmod(folder.constData(), 0555), 0);
        }
        const ino_t inode = inodeOf(file);
        const QString savedName = FileNameFromBytes(saved);
        TSavingChild saver{savedName, oldText, newText, asNobody, {}};
        if (kind == "group")
            saver.Groups = {kShared};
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
            if (!copies.isEmpty()) {
                const QString fault =
                    inChild([savedName, oldText,
                             newText] { return reviewFault(savedName, oldText, newText); },
                            asNobody, saver.Groups);
                QVERIFY2(fault.isEmpty(),
                         qPrintable(QStringLiteral("round %1: %2").arg(round).arg(fault)));
            }
            for (const TKeptCopy &copy : copies)
                QVERIFY(DiscardKeptCopy(copy));
        }
        {
            int started = -1;
            const pid_t child = saver.Start(false, &started);
            QVERIFY(child > 0);
            ::close(started);
            QCOMPARE(::waitpid(child, nullptr, 0), child);
        }
        if (inPlace)
            QCOMPARE(inodeOf(file), inode);
        if (kind == "group") {
            struct stat st = {};
            QCOMPARE(::stat(file.constData(), &st), 0);
            QCOMPARE(st.st_uid, uid_t(0));
            QCOMPARE(st.st_gid, kShared);
            QCOMPARE(st.st_mode & 07777, mode_t(0664));
        }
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

    // Two files whose names share a long end each find only their own copy, never the other's:
    // names that fit beside the mark only when cut, one of them of 255 bytes that are not UTF-8.
    // A third name of the same end, never saved, finds none.
    void longNamesKeepApart_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QByteArray>("third");
        const QByteArray tail = QByteArray(240, 'x') + ".php";
        QTest::newRow("240 shared characters") << 'a' + tail << 'b' + tail << 'c' + tail;
        const QByteArray odd(254, '\xFF');
        QTest::newRow("255 bytes, no UTF-8") << '\xFE' + odd << '\xFD' + odd << '\xFC' + odd;
    }
    void longNamesKeepApart()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QByteArray, third);
        QTemporaryDir dir, kept;
        SetKeptCopyFolder(kept.path());
        const QByteArray folder = QFile::encodeName(dir.path());
        QByteArrayList made;
        const auto removeAll = qScopeGuard([&made] {
            for (const QByteArray &name : made)
                ::unlink(name.constData());
        });
        const QByteArrayList names = {first, second};
        for (int i = 0; i < names.size(); ++i) {
            const QByteArray path = folder + '/' + names[i];
            const QByteArray link = folder + "/second-name-" + QByteArray::number(i);
            made << path << link;
            QVERIFY(writeBytes(path, "old text " + QByteArray::number(i)));
            // A second name makes the save write in place, keeping a copy beside.
            QCOMPARE(::link(path.constData(), link.constData()), 0);
            QCOMPARE(killedInPlace(FileNameFromBytes(path), false),
                     QStringLiteral("ended by signal %1").arg(SIGXFSZ));
        }
        for (int i = 0; i < names.size(); ++i) {
            const QString path = FileNameFromBytes(folder + '/' + names[i]);
            const QList<TKeptCopy> copies = FindKeptCopies(path);
            QCOMPARE(copies.size(), 1);
            QCOMPARE(copies[0].File, path);
            QVERIFY(copies[0].Known);
            QCOMPARE(readBytes(FileNameBytes(copies[0].Copy)), "old text " + QByteArray::number(i));
        }
        QVERIFY(FindKeptCopies(FileNameFromBytes(folder + '/' + third)).isEmpty());
        for (const QByteArray &name : names) {
            for (const TKeptCopy &copy : FindKeptCopies(FileNameFromBytes(folder + '/' + name)))
                QVERIFY(DiscardKeptCopy(copy));
        }
        QCOMPARE(folderNames(folder).size(), 4);
    }

    // A copy in the private folder (the file's folder takes no new file) is found while its
    // note is whole (or as earlier versions wrote it), and is still found, as a copy of an unknown
    // file, when the note is damaged, names another file or is no file at all; finding never waits
    // on a pipe. As root the save is nobody's, whose file and private folder they are.
    void damagedNotes_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("known");
        QTest::newRow("whole") << "" << true;
        QTest::newRow("as earlier versions wrote it") << "earlier" << true;
        QTest::newRow("removed") << "removed" << false;
        QTest::newRow("emptied") << "empty" << false;
        QTest::newRow("other text") << "garbage" << false;
        QTest::newRow("names a folder") << "folder" << false;
        QTest::newRow("names a pipe") << "names pipe" << false;
        QTest::newRow("names another user's file") << "names theirs" << false;
        QTest::newRow("is a folder") << "is folder" << false;
        QTest::newRow("is a pipe") << "is pipe" << false;
        QTest::newRow("another user's note") << "theirs" << false;
    }
    void damagedNotes()
    {
        QFETCH(QString, damage);
        QFETCH(bool, known);
        const QString found = known ? "known whole" : "unknown whole";
        const bool root = ::geteuid() == 0;
        if ((damage == "theirs" || damage == "names theirs") && !root)
            QSKIP("a file of another user's needs root to make");
        QTemporaryDir dir;
        const QByteArray top = QFile::encodeName(dir.path());
        QCOMPARE(::chmod(top.constData(), 0755), 0);
        const QByteArray folder = top + "/closed", kept = top + "/kept";
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        QCOMPARE(::mkdir(kept.constData(), 0700), 0);
        const auto reopen = qScopeGuard([folder] { ::chmod(folder.constData(), 0755); });
        const QByteArray file = folder + "/doc.php";
        const QByteArray old = "<?php old\n";
        QVERIFY(writeBytes(file, old));
        if (root) {
            QCOMPARE(::chown(file.constData(), kNobody, kNobody), 0);
            QCOMPARE(::chown(kept.constData(), kNobody, kNobody), 0);
        } else {
            QCOMPARE(::chmod(folder.constData(), 0555), 0);
        }
        SetKeptCopyFolder(FileNameFromBytes(kept));
        const QString name = FileNameFromBytes(file);
        QCOMPARE(killedInPlace(name, root), QStringLiteral("ended by signal %1").arg(SIGXFSZ));
        QByteArray note;
        for (const QByteArray &entry : folderNames(kept)) {
            if (entry.endsWith(".path"))
                note = kept + '/' + entry;
        }
        QVERIFY2(!note.isEmpty(), "no note beside the copy");
        const QByteArray pipe = top + "/pipe", theirs = top + "/theirs";
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        QVERIFY(writeBytes(theirs, "theirs"));
        if (root)
            QCOMPARE(::chown(theirs.constData(), 12345, 12345), 0);
        if (damage == "removed" || damage == "is folder" || damage == "is pipe")
            QCOMPARE(::unlink(note.constData()), 0);
        if (damage == "empty" || damage == "garbage" || damage == "folder" ||
            damage == "names pipe" || damage == "names theirs" || damage == "earlier") {
            // Earlier versions wrote the path alone.
            const QByteArray text = damage == "earlier"        ? file
                                    : damage == "garbage"      ? QByteArray("tarvelo kept copy\nx")
                                    : damage == "folder"       ? folder
                                    : damage == "names pipe"   ? pipe
                                    : damage == "names theirs" ? theirs
                                                               : QByteArray();
            QVERIFY(writeBytes(note, text));
        }
        if (damage == "is folder")
            QCOMPARE(::mkdir(note.constData(), 0700), 0);
        if (damage == "is pipe")
            QCOMPARE(::mkfifo(note.constData(), 0600), 0);
        if (damage == "theirs")
            QCOMPARE(::chown(note.constData(), 12345, 12345), 0);
        else if (root && damage != "removed")
            QCOMPARE(::chown(note.constData(), kNobody, kNobody), 0);
        // Nobody finds it as the user who saved; the test's user (root) as well.
        QCOMPARE(inChild([name, old] { return describeCopies(name, old); }, root), found);
        if (root)
            QCOMPARE(inChild([name, old] { return describeCopies(name, old); }, false), found);
    }

    // What the next open makes of a file an in-place save was stopped on, by what the file,
    // the copy and its note hold: the save's whole text (it ended: the copy goes unasked), the
    // text before it, a torn text (Restore by default), and damaged or earlier notes, a copy cut
    // short and a note cut short, none of which lets Enter restore.
    void reviewKeptCopies_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("text"); // the copy's, where it is asked about; -1 where it goes
        QTest::addColumn<bool>("restoreByDefault");
        using S = TKeptFileState;
        using T = TKeptCopyText;
        QTest::newRow("torn") << "" << int(S::Torn) << int(T::Whole) << true;
        QTest::newRow("the save's whole text") << "new" << int(S::Finished) << -1 << false;
        QTest::newRow("the earlier text")
            << "old" << int(S::WholeOld) << int(T::SameAsFile) << false;
        QTest::newRow("a hash in the note damaged")
            << "damage hash" << int(S::Unknown) << int(T::UnknownFile) << false;
        QTest::newRow("a hash damaged, the file the save's text")
            << "damage hash, new" << int(S::Unknown) << int(T::UnknownFile) << false;
        QTest::newRow("a size in the note damaged")
            << "damage size" << int(S::Unknown) << int(T::UnknownFile) << false;
        QTest::newRow("the note cut short")
            << "cut note" << int(S::Unknown) << int(T::UnknownFile) << false;
        QTest::newRow("a note as earlier versions wrote it")
            << "earlier note" << int(S::Unknown) << int(T::Unverified) << false;
        QTest::newRow("the copy torn as well")
            << "cut copy" << int(S::Torn) << int(T::NotAsNoted) << false;
        QTest::newRow("the file unreadable")
            << "file folder" << int(S::Unreadable) << int(T::Whole) << false;
    }
    void reviewKeptCopies()
    {
        QFETCH(QString, change);
        QFETCH(int, state);
        QFETCH(int, text);
        QFETCH(bool, restoreByDefault);
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.php");
        const QByteArray name = QFile::encodeName(path);
        const QByteArray old = "<?php old\n";
        QVERIFY(writeBytes(name, old));
        QCOMPARE(::link(name.constData(), QFile::encodeName(dir.filePath("two.php")).constData()),
                 0);
        QCOMPARE(killedInPlace(path, false), QStringLiteral("ended by signal %1").arg(SIGXFSZ));
        const QList<TKeptCopy> copies = FindKeptCopies(path);
        QCOMPARE(copies.size(), 1);
        QVERIFY(copies[0].HasTexts);
        const QByteArray copy = FileNameBytes(copies[0].Copy);
        const QByteArray note = FileNameBytes(copies[0].Note);
        QByteArray noted = readBytes(note);
        if (change.contains("new"))
            QVERIFY(writeBytes(name, QByteArray(64 * 1024, 'n')));
        if (change == "old")
            QVERIFY(writeBytes(name, old));
        if (change.startsWith("damage hash")) {
            const qsizetype at = noted.indexOf("\nnew 65536 ") + 11;
            noted[at] = noted[at] == 'a' ? 'b' : 'a';
        }
        if (change == "damage size")
            noted.replace("\nnew 65536 ", "\nnew 65535 ");
        if (change == "cut note")
            noted.truncate(noted.indexOf("\ncheck "));
        if (change == "earlier note") {
            // Device, inode and name lines only.
            const qsizetype from = noted.indexOf("\nold ");
            noted.remove(from, noted.indexOf("\nname ") - from);
        }
        QVERIFY(writeBytes(note, noted));
        if (change == "cut copy")
            QCOMPARE(::truncate(copy.constData(), 4), 0);
        if (change == "file folder") {
            QCOMPARE(::unlink(name.constData()), 0);
            QCOMPARE(::mkdir(name.constData(), 0700), 0);
        }
        const TKeptCopyReview review = ReviewKeptCopies(path);
        QCOMPARE(int(review.State), state);
        QCOMPARE(review.RestoreByDefault, restoreByDefault);
        if (text < 0) {
            QCOMPARE(review.Items.size(), 0);
            QCOMPARE(review.Finished.size(), 1);
        } else {
            QCOMPARE(review.Items.size(), 1);
            QCOMPARE(int(review.Items[0].Text), text);
        }
        if (restoreByDefault) {
            QCOMPARE(review.Candidate, 0);
            QString error;
            QVERIFY2(RestoreKeptCopy(review.Items[0].Copy, &error), qPrintable(error));
            QCOMPARE(readBytes(name), old);
        }
        // A copy whose bytes are not its note's is not written back.
        if (change == "cut copy") {
            QString error;
            QVERIFY(!RestoreKeptCopy(copies[0], &error));
            QVERIFY(readBytes(name) != "<?ph");
        }
        if (change == "file folder")
            QCOMPARE(::rmdir(name.constData()), 0);
        for (const TKeptCopy &each : FindKeptCopies(path))
            QVERIFY(DiscardKeptCopy(each));
    }

    // A kept copy against its file: the same bytes, a file shorter (the copy larger) or longer,
    // other bytes of the same length, across the chunks the comparison reads; a file that is a
    // pipe, a folder or missing cannot be compared (and the pipe is not waited on).
    void compareKeptCopy_data()
    {
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<QByteArray>("file"); // the bytes, or "<pipe>", "<folder>", "<missing>"
        QTest::addColumn<int>("match");
        QTest::addColumn<qint64>("firstDifference");
        const QByteArray big(3 * 1024 * 1024, 'b');
        QByteArray bigOther = big;
        bigOther[2621440] = 'x';
        using M = TKeptCopyMatch;
        QTest::newRow("same") << QByteArray("abc") << QByteArray("abc") << int(M::Same) << -1LL;
        QTest::newRow("both empty") << QByteArray() << QByteArray() << int(M::Same) << -1LL;
        QTest::newRow("copy larger than the file")
            << QByteArray("abcdef") << QByteArray("abc") << int(M::FileShorter) << -1LL;
        QTest::newRow("file emptied")
            << QByteArray("abc") << QByteArray() << int(M::FileShorter) << -1LL;
        QTest::newRow("file longer")
            << QByteArray("abc") << QByteArray("abcdef") << int(M::FileLonger) << -1LL;
        QTest::newRow("bytes differ")
            << QByteArray("abcdef") << QByteArray("abXdef") << int(M::BytesDiffer) << 2LL;
        QTest::newRow("shorter and other bytes")
            << QByteArray("abcdef") << QByteArray("aX") << int(M::FileShorter) << 1LL;
        QTest::newRow("large, one byte differs")
            << big << bigOther << int(M::BytesDiffer) << 2621440LL;
        QTest::newRow("large, one byte longer") << big << big + 'b' << int(M::FileLonger) << -1LL;
        QTest::newRow("file is a pipe")
            << QByteArray("abc") << QByteArray("<pipe>") << int(M::FileUnreadable) << -1LL;
        QTest::newRow("file is a folder")
            << QByteArray("abc") << QByteArray("<folder>") << int(M::FileUnreadable) << -1LL;
        QTest::newRow("file missing")
            << QByteArray("abc") << QByteArray("<missing>") << int(M::FileUnreadable) << -1LL;
    }
    void compareKeptCopy()
    {
        QFETCH(QByteArray, copy);
        QFETCH(QByteArray, file);
        QFETCH(int, match);
        QFETCH(qint64, firstDifference);
        QTemporaryDir dir;
        TKeptCopy kept;
        kept.File = dir.filePath("doc.php");
        kept.Copy = dir.filePath(".tarvelo-kept-1.doc.php");
        writeAll(kept.Copy, copy);
        const QByteArray name = QFile::encodeName(kept.File);
        if (file == "<pipe>")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (file == "<folder>")
            QCOMPARE(::mkdir(name.constData(), 0700), 0);
        else if (file != "<missing>")
            writeAll(kept.File, file);
        const TKeptCopyComparison comparison = CompareKeptCopy(kept);
        QCOMPARE(int(comparison.Match), match);
        QCOMPARE(comparison.FirstDifference, firstDifference);
        if (match == int(TKeptCopyMatch::FileUnreadable)) {
            QVERIFY(!comparison.Reason.isEmpty());
        } else {
            QCOMPARE(comparison.CopySize, qint64(copy.size()));
            QCOMPARE(comparison.FileSize, qint64(file.size()));
        }
    }

    // A file torn by a stopped save is restored from its copy while the restoring process is
    // killed at random moments: after every kill the file holds the old text, or the copy still
    // does; a restore that ends leaves the old text in the file (and in every name of it) and
    // no copy.
    void restoreKilled()
    {
        QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                              ? QStringLiteral("/dev/shm/test_savefiles-XXXXXX")
                              : QDir::tempPath() + QStringLiteral("/test_savefiles-XXXXXX"));
        QTemporaryDir kept;
        SetKeptCopyFolder(kept.path());
        const QString path = dir.filePath("doc.php");
        const QByteArray name = QFile::encodeName(path);
        const QByteArray second = QFile::encodeName(dir.filePath("second.php"));
        const QByteArray old = sample('o', 20000); // about 1.3 MB
        QVERIFY(writeBytes(name, old));
        QCOMPARE(::link(name.constData(), second.constData()), 0);
        int restored = 0, keptWhole = 0;
        // A save stopped by the file size limit: the copy takes the old bytes whole, the new ones
        // stop 4 KB past them.
        const auto tear = [&] {
            for (const TKeptCopy &copy : FindKeptCopies(path))
                QVERIFY(DiscardKeptCopy(copy));
            QVERIFY(writeBytes(name, old));
            const QString stopped = inChild(
                [path, &old] {
                    const rlimit small = {rlim_t(old.size() + 4096), rlim_t(old.size() + 4096)};
                    ::setrlimit(RLIMIT_FSIZE, &small);
                    std::signal(SIGXFSZ, SIG_DFL);
                    QString error;
                    WriteFileSafely(path, sample('n', 21000), &error);
                    return error;
                },
                false);
            QCOMPARE(stopped, QStringLiteral("ended by signal %1").arg(SIGXFSZ));
            QVERIFY(readBytes(name) != old);
        };
        for (int round = 0; round < 40; ++round) {
            tear();
            if (QTest::currentTestFailed())
                return;
            int ends[2];
            QCOMPARE(::pipe(ends), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                noCoreFiles();
                const QList<TKeptCopy> copies = FindKeptCopies(path);
                QString error;
                if (copies.size() != 1 || ::write(ends[1], "s", 1) != 1)
                    endChild(2);
                endChild(RestoreKeptCopy(copies[0], &error) ? 0 : 3);
            }
            ::close(ends[1]);
            char mark = 0;
            const bool started = ::read(ends[0], &mark, 1) == 1;
            ::close(ends[0]);
            if (started)
                ::usleep(useconds_t(QRandomGenerator::global()->bounded(6000)));
            ::kill(child, SIGKILL);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY2(started, "the restoring child found no copy");
            QVERIFY2(WIFSIGNALED(status) || WEXITSTATUS(status) == 0, "the restore failed");
            const QByteArray now = readBytes(name);
            bool whole = now == old;
            restored += whole ? 1 : 0;
            for (const TKeptCopy &copy : FindKeptCopies(path)) {
                if (readBytes(FileNameBytes(copy.Copy)) == old) {
                    whole = true;
                    ++keptWhole;
                }
            }
            QVERIFY2(whole, qPrintable(QStringLiteral("round %1: the old text is neither in the "
                                                      "file (%2 bytes) nor in a copy")
                                           .arg(round)
                                           .arg(now.size())));
            QCOMPARE(readBytes(second), now);
        }
        qInfo("%d kills during a restore left the old text in the file, %d in a copy", restored,
              keptWhole);
        // A restore to the end, of a file torn again: the last round's restore may have ended
        // before its kill.
        tear();
        if (QTest::currentTestFailed())
            return;
        const QList<TKeptCopy> copies = FindKeptCopies(path);
        QVERIFY(!copies.isEmpty());
        for (const TKeptCopy &copy : copies) {
            if (readBytes(FileNameBytes(copy.Copy)) == old) {
                QString error;
                QVERIFY2(RestoreKeptCopy(copy, &error), qPrintable(error));
            } else {
                QVERIFY(DiscardKeptCopy(copy));
            }
        }
        QCOMPARE(readBytes(name), old);
        QCOMPARE(readBytes(second), old);
        QVERIFY(FindKeptCopies(path).isEmpty());
    }

    // Saved by "nobody" (uid 65534), a file keeps its owner, group and mode: a group-shared file
    // of root's and one in a folder with the sticky bit are written in place; nobody's own file of
    // a group nobody is in is replaced and given that group; nobody's own file of a group nobody
    // has left since is written in place, keeping the group.
    void saveKeepsOwnerGroupAndMode_data()
    {
        QTest::addColumn<uid_t>("owner");
        QTest::addColumn<mode_t>("folderMode");
        QTest::addColumn<bool>("member");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("root's file, a member saves") << uid_t(0) << mode_t(02775) << true << true;
        QTest::newRow("root's file in a sticky folder")
            << uid_t(0) << mode_t(01777) << true << true;
        QTest::newRow("own file, a group nobody is in") << kNobody << mode_t(0777) << true << false;
        QTest::newRow("own file, a group nobody left") << kNobody << mode_t(0777) << false << true;
    }
    void saveKeepsOwnerGroupAndMode()
    {
        QFETCH(uid_t, owner);
        QFETCH(mode_t, folderMode);
        QFETCH(bool, member);
        QFETCH(bool, inPlace);
        if (::geteuid() != 0)
            QSKIP("files of other users and groups, and saving as another user, need root");
        QTemporaryDir dir, kept;
        SetKeptCopyFolder(kept.path());
        const QByteArray top = QFile::encodeName(dir.path());
        QCOMPARE(::chmod(top.constData(), 0755), 0);
        const QByteArray folder = top + "/shared", file = folder + "/doc.php";
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        QCOMPARE(::chown(folder.constData(), 0, folderMode & S_ISVTX ? 0 : kShared), 0);
        QCOMPARE(::chmod(folder.constData(), folderMode), 0);
        QVERIFY(writeBytes(file, "old"));
        QCOMPARE(::chown(file.constData(), owner, kShared), 0);
        QCOMPARE(::chmod(file.constData(), 0664), 0);
        const ino_t inode = inodeOf(file);
        const QString name = FileNameFromBytes(file);
        const QString said = inChild(
            [name] {
                QString error;
                return WriteFileSafely(name, "new", &error) ? QString() : error;
            },
            true, member ? QList<gid_t>{kShared} : QList<gid_t>{});
        QCOMPARE(said, QString());
        QCOMPARE(readBytes(file), QByteArray("new"));
        struct stat st = {};
        QCOMPARE(::stat(file.constData(), &st), 0);
        QCOMPARE(st.st_uid, owner);
        QCOMPARE(st.st_gid, kShared);
        QCOMPARE(st.st_mode & 07777, mode_t(0664));
        QCOMPARE(st.st_ino == inode, inPlace);
        QCOMPARE(folderNames(folder), QByteArrayList{"doc.php"});
    }

    // A private folder of kept copies that the user has closed (mode 0500) is passed over for
    // the one in the temporary folder: a file in a folder that takes no new files is still saved
    // in place, its copy kept there while it is written.
    void closedKeptFolderFallsBack()
    {
        const bool root = ::geteuid() == 0;
        QTemporaryDir dir;
        const QByteArray top = QFile::encodeName(dir.path());
        QCOMPARE(::chmod(top.constData(), 0755), 0);
        const QByteArray folder = top + "/closed", kept = top + "/kept", temp = top + "/temp";
        for (const QByteArray &name : {folder, kept, temp})
            QCOMPARE(::mkdir(name.constData(), 0755), 0);
        const auto reopen = qScopeGuard([folder, kept] {
            ::chmod(folder.constData(), 0755);
            ::chmod(kept.constData(), 0700);
        });
        const QByteArray file = folder + "/doc.php";
        QVERIFY(writeBytes(file, "old"));
        if (root) {
            for (const QByteArray &name : {file, kept, temp})
                QCOMPARE(::chown(name.constData(), kNobody, kNobody), 0);
        } else {
            QCOMPARE(::chmod(folder.constData(), 0555), 0);
        }
        QCOMPARE(::chmod(kept.constData(), 0500), 0);
        SetKeptCopyFolder(FileNameFromBytes(kept));
        const QString name = FileNameFromBytes(file);
        const ino_t inode = inodeOf(file);
        // A size limit stops the first save while the copy is kept: it is found in the
        // temporary folder's private folder. The next save goes through.
        const QString stopped = inChild(
            [name, temp] {
                qputenv("TMPDIR", temp);
                rlimit small = {4096, 4096};
                ::setrlimit(RLIMIT_FSIZE, &small);
                std::signal(SIGXFSZ, SIG_DFL);
                QString error;
                WriteFileSafely(name, QByteArray(64 * 1024, 'n'), &error);
                return QStringLiteral("the save was not stopped: ") + error;
            },
            root);
        QCOMPARE(stopped, QStringLiteral("ended by signal %1").arg(SIGXFSZ));
        const QString said = inChild(
            [name, temp] {
                qputenv("TMPDIR", temp);
                const QList<TKeptCopy> copies = FindKeptCopies(name);
                if (copies.size() != 1 || !copies[0].Copy.startsWith(FileNameFromBytes(temp)) ||
                    readBytes(FileNameBytes(copies[0].Copy)) != "old")
                    return QStringLiteral("no copy in the temporary folder");
                QString error;
                return WriteFileSafely(name, "new", &error) ? QString() : error;
            },
            root);
        QCOMPARE(said, QString());
        QCOMPARE(readBytes(file), QByteArray("new"));
        QCOMPARE(inodeOf(file), inode);
    }
};

QTEST_MAIN(TestSaveFiles)
#include "test_savefiles.moc"
