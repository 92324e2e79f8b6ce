// The journal of the copies a run writes beside documents: what a killed run wrote down is
// removed by the next one only while it is as written, a running process's copies stay, and a
// damaged journal removes nothing.
#include "shell/document/uDocumentWriter.h"
#include "shell/uPreviewCopies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList journals(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// The line a run writes for the file as it is now.
QByteArray addedLine(const QString &path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "(missing)";
    return "+ " + QByteArray::number(quint64(st.st_dev)) + ' ' +
           QByteArray::number(quint64(st.st_ino)) + ' ' + QByteArray::number(qint64(st.st_size)) +
           ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + ' ' +
           QByteArray::number(qint64(st.st_mtim.tv_nsec)) + ' ' +
           QByteArray::number(qint64(st.st_ctim.tv_sec)) + ' ' +
           QByteArray::number(qint64(st.st_ctim.tv_nsec)) + ' ' + QFile::encodeName(path).toHex() +
           '\n';
}

// The line as earlier versions wrote it, without the change time.
QByteArray earlierAddedLine(const QString &path)
{
    QList<QByteArray> words = addedLine(path).split(' ');
    words.remove(6, 2);
    return words.join(' ');
}

// The run the tests end: it writes `count` copies into the folder, then writes and removes
// another `churn` times, and ends with a kill, or, when told to stay, waits for its input to
// close and then removes its copies and ends as the program does.
int childRun()
{
    const QString folder = qEnvironmentVariable("COPIES_FOLDER");
    SetPreviewCopyJournalFolder(qEnvironmentVariable("COPIES_JOURNALS"));
    const int count = qEnvironmentVariableIntValue("COPIES_COUNT");
    const int churn = qEnvironmentVariableIntValue("COPIES_CHURN");
    QStringList copies;
    for (int i = 0; i < count; ++i) {
        const QString copy = folder + QStringLiteral("/Tarvelo_tmp%1.htm").arg(i);
        if (!writeFile(copy, QByteArray::number(i)))
            return 2;
        NotePreviewCopy(copy);
        copies.append(copy);
    }
    const QString output = folder + QStringLiteral("/Tarvelo_output_tmp.htm");
    for (int i = 0; i < churn; ++i) {
        if (!writeFile(output, QByteArray::number(i)))
            return 2;
        NotePreviewCopy(output);
        if (!RemovePreviewCopy(output))
            return 2;
    }
    std::puts("ready");
    std::fflush(stdout);
    if (!qEnvironmentVariableIsSet("COPIES_STAY"))
        ::raise(SIGKILL);
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
    for (const QString &copy : std::as_const(copies))
        RemovePreviewCopy(copy);
    ClosePreviewCopyJournal();
    return 0;
}

} // namespace

class TestCopyJournal : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_journals;

    QProcess *startRun(const QString &folder, int count, int churn, bool stay)
    {
        auto *run = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("COPIES_CHILD", "1");
        env.insert("COPIES_FOLDER", folder);
        env.insert("COPIES_JOURNALS", m_journals);
        env.insert("COPIES_COUNT", QString::number(count));
        env.insert("COPIES_CHURN", QString::number(churn));
        if (stay)
            env.insert("COPIES_STAY", "1");
        run->setProcessEnvironment(env);
        run->start(QCoreApplication::applicationFilePath(), {});
        return run;
    }

private slots:
    void init()
    {
        QVERIFY(m_root.isValid());
        m_journals = m_root.filePath(QTest::currentDataTag() + QStringLiteral("-journals"));
    }

    // A killed run's copies go, however many there are and however often its journal was
    // written again; a running one's stay until it removes them itself.
    void copiesOfRuns_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("churn");
        QTest::addColumn<bool>("stay");
        QTest::newRow("10,000 copies") << 10000 << 0 << false;
        QTest::newRow("written again") << 3 << 1500 << false;
        QTest::newRow("still running") << 2 << 0 << true;
    }

    void copiesOfRuns()
    {
        QFETCH(int, count);
        QFETCH(int, churn);
        QFETCH(bool, stay);
        const QString folder = m_root.filePath(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(folder));
        QProcess *run = startRun(folder, count, churn, stay);
        QVERIFY(run->waitForReadyRead(60000));
        QCOMPARE(run->readAll(), QByteArray("ready\n"));
        if (!stay)
            QVERIFY(run->waitForFinished(10000));
        QCOMPARE(journals(m_journals).size(), 1);

        const TLeftoverCopies done = RemoveLeftoverPreviewCopies(m_journals);
        const int left = int(QDir(folder).entryList(QDir::Files).size());
        if (stay) {
            QCOMPARE(done.Running, 1);
            QCOMPARE(done.Removed, 0);
            QCOMPARE(left, count);
            run->closeWriteChannel();
            QVERIFY(run->waitForFinished(10000));
            QCOMPARE(run->exitCode(), 0);
            QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 0);
        } else {
            QCOMPARE(done.Ended, 1);
            QCOMPARE(done.Removed, count);
            QCOMPARE(done.Kept, 0);
            QCOMPARE(left, 0);
        }
        QCOMPARE(journals(m_journals), QStringList());
    }

    // Journals a killed run left, as found: a copy is removed only when the journal reads whole
    // and still names it, and its file is that copy as written.
    void journalsFound_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("damaged");
        QTest::newRow("as written") << "whole" << true << 0;
        QTest::newRow("last line cut short") << "cut" << true << 0;
        QTest::newRow("not a journal") << "foreign" << false << 1;
        QTest::newRow("a line that cannot be read") << "bad line" << false << 1;
        QTest::newRow("the copy removed") << "removed" << false << 0;
        QTest::newRow("the file changed") << "changed" << false << 0;
        QTest::newRow("the name no copy's") << "not a copy" << false << 0;
        QTest::newRow("an earlier version's journal") << "earlier" << false << 0;
    }

    void journalsFound()
    {
        QFETCH(QString, shape);
        QFETCH(bool, removed);
        QFETCH(int, damaged);
        const QString folder = m_root.filePath(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(m_journals));
        QVERIFY(QFile::setPermissions(m_journals,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString file =
            folder + (shape == "not a copy" ? "/page.php" : "/Tarvelo_output_tmp.php");
        QVERIFY(writeFile(file, "<?php\n"));
        QByteArray text = "tarvelo preview copies 2\n" + addedLine(file);
        if (shape == "cut")
            text += "+ 12 34 5";
        else if (shape == "foreign")
            text = "some other file\n" + addedLine(file);
        else if (shape == "bad line")
            text += "+ 1 2 3\n";
        else if (shape == "removed")
            text += "- " + QFile::encodeName(file).toHex() + '\n';
        else if (shape == "changed")
            QVERIFY(writeFile(file, "<?php\n\n"));
        else if (shape == "earlier")
            text = "tarvelo preview copies 1\n" + earlierAddedLine(file);
        QVERIFY(writeFile(m_journals + "/1-x.journal", text));

        const TLeftoverCopies done = RemoveLeftoverPreviewCopies(m_journals);
        QCOMPARE(QFile::exists(file), !removed);
        QCOMPARE(done.Damaged, damaged);
        QCOMPARE(journals(m_journals), QStringList());
    }

    // A killed run's copy that the user wrote again in place (the same inode) with as many
    // bytes, and whose time the user set back to the nanosecond: it is the user's file now, and
    // the next start leaves it.
    void userFileWithTheCopysTimeStays()
    {
        const QString folder = m_root.filePath("touched");
        QVERIFY(QDir().mkpath(folder));
        QProcess *run = startRun(folder, 1, 0, false);
        QVERIFY(run->waitForReadyRead(20000));
        QVERIFY(run->waitForFinished(10000));
        const QString copy = folder + QStringLiteral("/Tarvelo_tmp0.htm");
        const QByteArray name = QFile::encodeName(copy);
        struct stat before = {};
        QCOMPARE(::stat(name.constData(), &before), 0);
        QVERIFY(writeFile(copy, "9"));
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
        struct stat after = {};
        QCOMPARE(::stat(name.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

        const TLeftoverCopies done = RemoveLeftoverPreviewCopies(m_journals);
        QCOMPARE(done.Removed, 0);
        QCOMPARE(done.Kept, 1);
        QCOMPARE(readAll(copy), QByteArray("9"));
        QCOMPARE(journals(m_journals), QStringList());
    }

    // A thousand journals of ended runs, each naming its copy: all are read and dropped, and
    // every copy goes.
    void thousandEndedRuns()
    {
        const QString folder = m_root.filePath("thousand");
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(m_journals));
        QVERIFY(QFile::setPermissions(m_journals,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        for (int i = 0; i < 1000; ++i) {
            const QString copy = folder + QStringLiteral("/Tarvelo_tmp%1.htm").arg(i);
            QVERIFY(writeFile(copy, QByteArray::number(i)));
            QVERIFY(writeFile(m_journals + QStringLiteral("/%1-x.journal").arg(100000 + i),
                              "tarvelo preview copies 2\n" + addedLine(copy)));
        }
        const TLeftoverCopies done = RemoveLeftoverPreviewCopies(m_journals);
        QCOMPARE(done.Ended, 1000);
        QCOMPARE(done.Removed, 1000);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
        QCOMPARE(journals(m_journals), QStringList());
    }

    // A copy on a file system mounted read-only cannot go: it stays, and so does its journal,
    // and the first start after the file system takes changes again removes it.
    void copyOnReadOnlyMount()
    {
        const QString folder = m_root.filePath("mounted");
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(m_journals));
        QVERIFY(QFile::setPermissions(m_journals,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray mountPoint = QFile::encodeName(folder);
        const QString journals = m_journals;
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::alarm(20);
            // A mount of the child's own, gone with it.
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=1m") != 0)
                ::_exit(77);
            const QString copy = folder + QStringLiteral("/Tarvelo_output_tmp.php");
            if (!writeFile(copy, "<?php\n") ||
                !writeFile(journals + "/1-x.journal",
                           "tarvelo preview copies 2\n" + addedLine(copy)))
                ::_exit(2);
            if (::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                        nullptr) != 0)
                ::_exit(77);
            const TLeftoverCopies stuck = RemoveLeftoverPreviewCopies(journals);
            if (stuck.Stuck != 1 || stuck.Removed != 0 || !QFile::exists(copy))
                ::_exit(3);
            if (!QFile::exists(journals + "/1-x.journal"))
                ::_exit(4);
            if (::mount(nullptr, mountPoint.constData(), nullptr, MS_REMOUNT, nullptr) != 0)
                ::_exit(77);
            const TLeftoverCopies later = RemoveLeftoverPreviewCopies(journals);
            if (later.Removed != 1 || QFile::exists(copy) ||
                QFile::exists(journals + "/1-x.journal"))
                ::_exit(5);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77)
            QSKIP("mounting a file system needs a mount namespace of the test's own");
        QCOMPARE(WEXITSTATUS(status), 0);
    }

    // Two running copies of the program write the same copy (the same document previewed in
    // both): neither removes it while the other's journal names it, and the last one removes it.
    void twoRunningCopies()
    {
        const QString folder = m_root.filePath("two");
        QVERIFY(QDir().mkpath(folder));
        QProcess *first = startRun(folder, 1, 0, true);
        QVERIFY(first->waitForReadyRead(20000));
        QCOMPARE(first->readAll(), QByteArray("ready\n"));
        const QString copy = folder + QStringLiteral("/Tarvelo_tmp0.htm");
        QVERIFY(QFile::exists(copy));
        // This process is the second copy: its preview removes the page before writing its own.
        SetPreviewCopyJournalFolder(m_journals);
        const auto closeJournal = qScopeGuard([] { ClosePreviewCopyJournal(); });
        QVERIFY(RemovePreviewCopy(copy));
        QVERIFY(QFile::exists(copy));
        QString error;
        QVERIFY2(WriteFileCopy(copy, "second", &error), qPrintable(error));
        NotePreviewCopy(copy);
        // The first ends and removes its copies: not this one, which the second shows.
        first->closeWriteChannel();
        QVERIFY(first->waitForFinished(20000));
        QCOMPARE(first->exitCode(), 0);
        QVERIFY(QFile::exists(copy));
        QVERIFY(RemovePreviewCopy(copy));
        QVERIFY(!QFile::exists(copy));
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("COPIES_CHILD"))
        return childRun();
    QCoreApplication app(argc, argv);
    TestCopyJournal test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_copyjournal.moc"
