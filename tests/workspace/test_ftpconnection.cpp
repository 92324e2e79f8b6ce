/*
 * Drives an FTP connection, and the uploader, downloader, collector and deleter that work over it,
 * against a test server that serves a temporary folder. Each test fills that folder, starts the
 * server, checks its port and then connects through a session object that records the log. Results
 * are checked from three sides: the value a call returns, the lines it logs and the files found on
 * disk. Recorded lines pile up, so a test empties them before a step whose log it compares
 * exactly. Later tests cover broken and stopped transfers, use from a second thread and walks over
 * whole folder trees.
 */
#include "../shell/TestFiles.h"
#include "FtpTestServer.h"
#include "FtpWorkCalls.h"

#include "workspace/ftp/FtpBatchProcessing.h"
#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/FtpSimpleLogger.h"
#include "workspace/ftp/FtpTransferProgress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Tests name nested files such as "www/docs/sub/b.txt" without making the folders first, so the
// parent path is created here. mkpath also succeeds when the folder is already there, which lets
// several files go into one folder.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    writeAll(path, bytes);
}

// A connection with its logger, recording every line with its level.
struct TSession
{
    // Fills in the settings but does not connect, so a test can still change a field before it
    // calls Connect, as the wrong-password case does.
    explicit TSession(int port, bool passive = true)
    {
        // The delete test depends on this level: its "Delete " lines are debug lines and stop
        // arriving once it raises the level to info.
        Logger.LogLevel = TLogLevel::logDebug;
        // Message and level are appended in one handler, so Lines[i] and Levels[i] describe the
        // same line. The handler keeps the address of this object, so a session has to stay where
        // it was built.
        QObject::connect(&Logger, &TLogger::lineLogged,
                         [this](TLogLevel level, const QString &message) {
                             Lines.append(message);
                             Levels.append(level);
                         });
        Ftp->SetLogger(&Logger);
        Ftp->Host = QStringLiteral("127.0.0.1");
        Ftp->Port = port;
        Ftp->Username = QStringLiteral("tester");
        Ftp->Password = QStringLiteral("secret");
        Ftp->Passive = passive;
        Ftp->ReplyTimeoutMs = 10000;
        Ftp->StallTimeoutMs = 10000;
    }
    // A logger built with a null owner emits nothing, so a real object is needed here. Declared
    // before Logger, it is destroyed after it.
    QObject Owner;
    TLogger Logger{&Owner};
    std::shared_ptr<TFtpConnection> Ftp = std::make_shared<TFtpConnection>();
    QStringList Lines;
    QList<TLogLevel> Levels;
    // Both lists are emptied together to keep their indexes in step. A test that also wants the
    // levels reads Lines and Levels directly and calls this afterwards, because the levels are
    // gone once it returns.
    QStringList take()
    {
        const QStringList lines = Lines;
        Lines.clear();
        Levels.clear();
        return lines;
    }
};

} // namespace

// Qt Test runs the private slots one by one. A slot whose name ends in "_data" fills a table, and
// the slot of the same name without that ending runs once for each row. Each test builds its own
// folders, server and session, so none depends on what another left behind.
class TestFtpConnection : public QObject
{
    Q_OBJECT

private slots:
    // In FTP the two modes differ in which side opens the data connection, so listing and file
    // transfers take another path in each row, while the expected results stay the same.
    void sessionCommands_data()
    {
        QTest::addColumn<bool>("passive");
        QTest::newRow("passive") << true;
        QTest::newRow("active") << false;
    }
    // The steps build on each other in one session: later relative names count on the current
    // folder being "/www" again, and each log check counts on the one before it having emptied the
    // log.
    void sessionCommands()
    {
        QFETCH(bool, passive);
        QTemporaryDir root, local;
        writeFile(root.filePath("www/a.txt"), "hello");
        QDir(root.path()).mkpath("www/docs");
        // Declared after the folders and before the session, so on return, also an early one from
        // a failed check, the session goes first, then the server, and the folders it serves last.
        TFtpTestServer server(root.path());
        // A port of zero means the server did not start, and its error text becomes the failure
        // message. The check comes before the session is built, because the session copies the
        // port in its constructor.
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port, passive);

        QVERIFY(s.Ftp->Connect("/www"));
        QVERIFY(s.Ftp->Connected());
        // The greeting and the login reply are followed by one line for the start folder. Without
        // a start folder only the first two appear, as connectStartFolders checks.
        QCOMPARE(s.take(), QStringList({"220 Test server ready.", "230 Login successful.",
                                        "Setting working directory to /www"}));
        QCOMPARE(s.Ftp->CurrentDir(), QString("/www"));

        QList<TFtpListItem> items;
        QVERIFY(s.Ftp->List(&items));
        // Exactly the file and the folder made above: entries for the folder itself or its parent
        // would raise the count. The size 5 below is the length of "hello".
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].FileName, QString("a.txt"));
        QCOMPARE(items[0].Size, 5);
        QCOMPARE(items[1].FileName, QString("docs"));
        QCOMPARE(items[1].ItemType, TFtpItemType::ditDirectory);

        // A folder the server refuses: false, the server's words in the log, folder unchanged.
        QVERIFY(!s.Ftp->ChangeDir("missing"));
        // The request is logged before the answer is known, so a refused change leaves two lines:
        // the request at index 0 and the server's reply at index 1.
        QStringList lines = s.take();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QString("Setting working directory to missing"));
        QVERIFY2(lines[1].contains("No such file or directory"), qPrintable(lines[1]));
        QCOMPARE(s.Ftp->CurrentDir(), QString("/www"));

        QVERIFY(s.Ftp->ChangeDir("docs"));
        QCOMPARE(s.Ftp->CurrentDir(), QString("/www/docs"));
        // Going up is logged with a text of its own instead of "Setting working directory to ..".
        // It also brings the session back to "/www", which the relative names below need.
        QVERIFY(s.Ftp->ChangeDir(".."));
        QCOMPARE(s.take().last(), QString("Returning to parent directory"));
        QCOMPARE(s.Ftp->CurrentDir(), QString("/www"));

        // Upload under the file's own name and under another; download; rename; delete.
        writeFile(local.filePath("up.php"), "<?php echo 1;");
        QVERIFY(s.Ftp->Upload(local.filePath("up.php")));
        QCOMPARE(readAll(root.filePath("www/up.php")), QByteArray("<?php echo 1;"));
        // The second argument is the remote name, taken from the current folder: from "/www",
        // "docs/copy.php" ends up as www/docs/copy.php under the server's root.
        QVERIFY(s.Ftp->Upload(local.filePath("up.php"), "docs/copy.php"));
        QCOMPARE(readAll(root.filePath("www/docs/copy.php")), QByteArray("<?php echo 1;"));
        QVERIFY(s.Ftp->Download("a.txt", local.filePath("a.txt")));
        QCOMPARE(readAll(local.filePath("a.txt")), QByteArray("hello"));
        // The exact comparison also shows that the two uploads logged nothing, since the log was
        // last emptied before them. Only the download writes lines here: the remote name, then the
        // local target.
        QCOMPARE(s.take(), QStringList({"Get a.txt", "-> " + local.filePath("a.txt")}));
        QVERIFY(s.Ftp->Rename("up.php", "renamed.php"));
        QVERIFY(QFile::exists(root.filePath("www/renamed.php")));
        QVERIFY(s.Ftp->DeleteFile("renamed.php"));
        QVERIFY(!QFile::exists(root.filePath("www/renamed.php")));
        QVERIFY(s.Ftp->MakeDir("newdir"));
        QVERIFY(QFileInfo(root.filePath("www/newdir")).isDir());
        QVERIFY(s.Ftp->RemoveDir("newdir"));
        QVERIFY(!QFileInfo::exists(root.filePath("www/newdir")));
        // Renaming, deleting and making or removing a folder are silent when they succeed, so a
        // line from one of these commands means a refusal.
        QVERIFY(s.take().isEmpty());

        // Refusals answer false with the server's reply logged.
        QVERIFY(!s.Ftp->DeleteFile("nothing.txt"));
        QVERIFY(!s.Ftp->RemoveDir("docs")); // not empty
        QVERIFY(!s.Ftp->Download("nothing.txt", local.filePath("nothing.txt")));
        QVERIFY(!QFile::exists(local.filePath("nothing.txt")));
        // Five lines from three refusals: one each for the delete and the folder removal, and
        // three for the download, which logs its two usual lines before the server's reply.
        QCOMPARE(s.take().size(), 5);
        QVERIFY(s.Ftp->Connected());

        // On an open session with nothing running, aborting logs its two lines and leaves the
        // session usable for Disconnect. After the disconnect the same call has nothing to act on
        // and must stay silent.
        s.Ftp->Abort();
        QCOMPARE(s.take(), QStringList({"Trying to abort current transfer...", "Ready."}));
        s.Ftp->Disconnect();
        QVERIFY(!s.Ftp->Connected());
        s.Ftp->Abort();
        QVERIFY(s.take().isEmpty());
        QVERIFY(!s.Ftp->ChangeDir("docs")); // no silent new login
    }

    void connectStartFolders()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath("home/me");
        TFtpTestServer server(root.path(), {"--home", "/home/me"});
        QVERIFY2(server.Port, qPrintable(server.Error));

        // An empty start folder means no change of folder after the login, so the session stays
        // where the server put it, and the log holds just the greeting and the login reply.
        TSession plain(server.Port);
        QVERIFY(plain.Ftp->Connect(QString()));
        QCOMPARE(plain.Ftp->CurrentDir(), QString("/home/me"));
        QCOMPARE(plain.take().size(), 2);

        // A start folder that cannot be entered still connects; the refusal is logged.
        TSession refused(server.Port);
        QVERIFY(refused.Ftp->Connect("/nowhere"));
        const QStringList lines = refused.take();
        // Greeting, login reply, the request for "/nowhere" and its refusal, which is why the
        // refusal is looked for at index 3. The session then stays in the login folder.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[3].contains("No such file or directory"));
        QCOMPARE(refused.Ftp->CurrentDir(), QString("/home/me"));

        TSession wrong(server.Port);
        wrong.Ftp->Password = "wrong";
        QVERIFY(!wrong.Ftp->Connect(QString()));
        QVERIFY(!wrong.Ftp->Connected());
        // A failed login logs the server's 530 reply and nothing else, not even the greeting, and
        // logs it as an error. The lists are read directly because the level is needed too.
        QCOMPARE(wrong.Lines.size(), 1);
        QCOMPARE(wrong.Levels[0], TLogLevel::logError);
        QVERIFY2(wrong.Lines[0].startsWith("530"), qPrintable(wrong.Lines[0]));
    }

    void verification_data()
    {
        QTest::addColumn<QString>("digest");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<TLogLevel>("level");
        const QString verify = "Verifying transfer integrity ...";
        // With no lines expected there is no last level to look at, so the level in this row is
        // only a filler for the column.
        QTest::newRow("no feature") << "none" << QStringList() << TLogLevel::logInfo;
        QTest::newRow("good digest")
            << "good" << QStringList({verify, "Transfer integrity verification successful!"})
            << TLogLevel::logInfo;
        QTest::newRow("wrong digest")
            << "bad" << QStringList({verify, "Transfer integrity verification FAILED!"})
            << TLogLevel::logWarn;
    }
    void verification()
    {
        QFETCH(QString, digest);
        QFETCH(QStringList, expected);
        QFETCH(TLogLevel, level);
        QTemporaryDir root, local;
        writeFile(root.filePath("a.txt"), "remote text");
        writeFile(local.filePath("b.txt"), "local text");
        TFtpTestServer server(root.path(), {"--digest", digest});
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port);
        QVERIFY(s.Ftp->Connect(QString()));
        QCOMPARE(s.Ftp->SupportsVerification(), digest != "none");
        s.take();

        // Success is required in all three rows, also for the wrong digest: a failed verification
        // shows up as a warning in the log and does not turn the transfer into a failure.
        QVERIFY(s.Ftp->Upload(local.filePath("b.txt")));
        QCOMPARE(s.Lines, expected);
        if (!expected.isEmpty())
            QCOMPARE(s.Levels.last(), level);
        s.take();
        QVERIFY(s.Ftp->Download("a.txt", local.filePath("a.txt")));
        // A download first logs its "Get" and "->" lines, so the verification lines start at index
        // 2. An upload has no such lines, which is why the list is compared whole above.
        QCOMPARE(s.Lines.mid(2), expected);
    }

    void overwriteQuestion()
    {
        QTemporaryDir root, local;
        writeFile(root.filePath("a.txt"), "new");
        writeFile(local.filePath("a.txt"), "old");
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port);
        QVERIFY(s.Ftp->Connect(QString()));
        s.take();

        QStringList questions;
        // The callback captures this by reference, so changing it between the two downloads
        // changes the answer without setting a new callback.
        bool answer = false;
        s.Ftp->SetConfirmOverwrite([&](const QString &question) {
            questions.append(question);
            return answer;
        });
        // Declining is not a failure: the call still returns true, and only the log line and the
        // unchanged bytes show that the file was skipped.
        QVERIFY(s.Ftp->Download("a.txt", local.filePath("a.txt")));
        QCOMPARE(questions, QStringList({"File \"" + local.filePath("a.txt") +
                                         "\" alredy exists! Do you want to overwrite it?"}));
        QCOMPARE(s.take().last(), QString("Skipping \"a.txt\" (file already exists)"));
        QCOMPARE(readAll(local.filePath("a.txt")), QByteArray("old"));
        answer = true;
        QVERIFY(s.Ftp->Download("a.txt", local.filePath("a.txt")));
        QCOMPARE(questions.size(), 2);
        QCOMPARE(readAll(local.filePath("a.txt")), QByteArray("new"));
    }

    void droppedConnection_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::newRow("upload") << true;
        QTest::newRow("download") << false;
    }
    void droppedConnection()
    {
        QFETCH(bool, upload);
        QTemporaryDir root, local;
        const QByteArray big(4 * 1024 * 1024, 'x');
        writeFile(root.filePath("big.bin"), big);
        writeFile(local.filePath("big.bin"), "keep me");
        writeFile(local.filePath("up.bin"), big);
        TFtpTestServer server(root.path(), {"--drop"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port);
        QVERIFY(s.Ftp->Connect(QString()));
        // The local big.bin already exists, so the download row must answer the overwrite question
        // with yes to reach the transfer that breaks.
        s.Ftp->SetConfirmOverwrite([](const QString &) { return true; });
        int work = 0;
        TFtpWorkCalls calls;
        // Counts progress events, so the check below can tell a transfer that broke while running
        // from one that never began.
        calls.Progress = [&work](TWorkMode, qint64) { ++work; };
        s.Ftp->SetWorkObserver(&calls);
        s.take();

        if (upload)
            QVERIFY(!s.Ftp->Upload(local.filePath("up.bin")));
        else
            QVERIFY(!s.Ftp->Download("big.bin", local.filePath("big.bin")));
        QVERIFY(!s.Ftp->Connected());
        QVERIFY(work > 0);
        QVERIFY2(!s.Lines.isEmpty() && !s.Lines.last().isEmpty(), qPrintable(s.Lines.join('|')));
        // The file the download was to replace is intact, and no partial copy is left beside it.
        QCOMPARE(readAll(local.filePath("big.bin")), QByteArray("keep me"));
        // Hidden files are included so that a temporary copy whose name starts with a dot would be
        // found as well. The upload row passes the same checks because it only reads the local
        // folder.
        QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"big.bin", "up.bin"}));
    }

    // A listing longer than the client takes (two million entries, 144 MB) is cut off at 128 MB
    // with the reason, rather than held whole; the client can connect and list again.
    void endlessListing()
    {
        QTemporaryDir root;
        QDir().mkpath(root.filePath("www"));
        // 144,000,000 bytes over 2,000,000 entries is 72 bytes each. The limit of 128 * 1024 *
        // 1024 is 134,217,728 bytes, so the cut comes after about 1.86 million entries, before the
        // server is done.
        TFtpTestServer server(root.path(), {"--list-entries", "2000000"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port);
        QVERIFY(s.Ftp->Connect(QString()));
        QByteArray listing;
        QVERIFY(!s.Ftp->ListData(&listing));
        QCOMPARE(s.Ftp->LastError(), QString("Longer than 128 MB"));
        QVERIFY(listing.size() <= 128 * 1024 * 1024);
        // The test leaves open whether the cut ends the session and connects again only if it did.
        // Either way the next command must succeed, so no rest of the listing may stand in the way
        // of its reply.
        if (!s.Ftp->Connected())
            QVERIFY(s.Ftp->Connect(QString()));
        QVERIFY(s.Ftp->ChangeDir("/www"));
    }

    void reentryAndAbort()
    {
        QTemporaryDir root, local;
        writeFile(root.filePath("big.bin"), QByteArray(256 * 1024, 'y'));
        QDir(root.path()).mkpath("docs");
        // Slow enough that a work event comes while the transfer still runs.
        TFtpTestServer server(root.path(), {"--throttle", "65536"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port);
        QVERIFY(s.Ftp->Connect(QString()));
        // Starts as true, so only a real refusal inside the callback can make it false. The second
        // flag limits the attempt to the first event and proves that it was made.
        bool inner = true;
        bool asked = false;
        TFtpWorkCalls calls;
        calls.Progress = [&](TWorkMode, qint64) {
            if (asked)
                return;
            asked = true;
            // Called from inside the running download. It has to be refused at once: waiting for
            // the transfer to finish would never end, because the transfer cannot go on until this
            // callback returns.
            inner = s.Ftp->ChangeDir("docs");
        };
        s.Ftp->SetWorkObserver(&calls);
        QVERIFY(s.Ftp->Download("big.bin", local.filePath("big.bin")));
        QVERIFY(asked);
        QVERIFY(!inner);
        QCOMPARE(s.Ftp->CurrentDir(), QString("/"));
        // The same command works once the download is over, so the refusal left nothing locked.
        // The session is now in "/docs", which is why the next download names "/big.bin" from the
        // root.
        QVERIFY(s.Ftp->ChangeDir("docs"));

        // A stopped transfer leaves no partial file, and the session ends with it.
        calls.Progress = [&s](TWorkMode, qint64) { s.Ftp->AbortTransfer(); };
        s.Ftp->SetConfirmOverwrite([](const QString &) { return true; });
        QVERIFY(!s.Ftp->Download("/big.bin", local.filePath("stopped.bin")));
        QVERIFY(!QFile::exists(local.filePath("stopped.bin")));
        QCOMPARE(s.Lines.last(), QString("Transfer aborted"));
        QVERIFY(!s.Ftp->Connected());
    }

    // A file that opens but cannot be read (the program's own memory at address 0; root reads a
    // file of any mode): the upload fails with that reason, not as an abort, the session stays
    // and what the server began to store is removed; the next file goes up.
    void unreadableUpload()
    {
        QTemporaryDir root, local;
        // QFile::link takes the target first and the name of the link second. The target exists on
        // Linux only, and so does this case.
        QVERIFY(QFile::link("/proc/self/mem", local.filePath("mem.txt")));
        writeFile(local.filePath("next.txt"), "next");
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port);
        QVERIFY(s.Ftp->Connect(QString()));
        QVERIFY(!s.Ftp->Upload(local.filePath("mem.txt")));
        // Only the start of the message is compared, with the full local path. The reason after
        // the colon is left open.
        QVERIFY2(s.Ftp->LastError().startsWith("Cannot read " + local.filePath("mem.txt") + ": "),
                 qPrintable(s.Ftp->LastError()));
        QVERIFY(!s.Ftp->LastError().contains("abort"));
        QVERIFY(s.Ftp->Connected());
        QVERIFY(!QFileInfo::exists(root.filePath("mem.txt")));
        QVERIFY(s.Ftp->Upload(local.filePath("next.txt")));
        QCOMPARE(readAll(root.filePath("next.txt")), QByteArray("next"));
    }

    // A task of several commands on another thread holds the session from its start to its
    // end: between its commands the session is busy, a command of this thread and a started
    // work are refused, and its end is reported on this thread.
    void taskHoldsSession()
    {
        QTemporaryDir root;
        QDir(root.path()).mkpath("docs");
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port);
        QVERIFY(s.Ftp->Connect(QString()));
        int ends = 0;
        // A plain int is enough here, because the end of a task is reported on this thread and not
        // on the one that ran it.
        s.Ftp->SetOnTaskEnd([&ends] { ++ends; });
        // Hands control back and forth: the task sets 1 after its first command, then waits until
        // this thread has made its checks and sets 2. Without that stop the task could end before
        // the refusals are tried.
        std::atomic<int> step{0};
        bool held = false, between = false;
        std::thread task([&] {
            held = s.Ftp->BeginTask();
            between = s.Ftp->SendChangeDir("docs");
            step = 1;
            while (step != 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // Goes back to the root so that the relative "docs" after the task names an existing
            // folder again.
            between = between && s.Ftp->SendChangeDir("/");
            s.Ftp->EndTask();
            step = 3;
        });
        QTRY_COMPARE(step.load(), 1);
        QVERIFY(held);
        QVERIFY(s.Ftp->Busy());
        QVERIFY(!s.Ftp->SendChangeDir("docs"));
        QVERIFY(!s.Ftp->Start(
            &s.Owner, [] {}, [] {}));
        QVERIFY(!s.Ftp->BeginTask());
        step = 2;
        task.join();
        // Read only after the join, since the task writes it again once the step is 2. The other
        // flag is written for good before the step becomes 1, so it could be read earlier.
        QVERIFY(between);
        QVERIFY(!s.Ftp->Busy());
        // The macro runs the event loop while it waits, which lets a report sent from the other
        // thread arrive here. A plain comparison right after the join could look too early.
        QTRY_COMPARE(ends, 1);
        QVERIFY(s.Ftp->SendChangeDir("docs"));
    }

    void folderUpload()
    {
        QTemporaryDir root, local;
        writeFile(local.filePath("site/a.php"), "a");
        writeFile(local.filePath("site/.htaccess"), "h");
        writeFile(local.filePath("site/img/b.png"), "b");
        // Left out of the upload, while .htaccess goes up. A leading dot alone is therefore no
        // reason to skip a name.
        writeFile(local.filePath("site/.git/config"), "g");
        writeFile(local.filePath("single.txt"), "s");
        // A link back to the folder itself is walked once.
        QVERIFY(QFile::link(local.filePath("site"), local.filePath("site/img/again")));
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port);
        QVERIFY(s.Ftp->Connect(QString()));
        s.take();

        auto files = std::make_shared<TProgressIndicator>();
        TFtpFileUploader uploader;
        uploader.SetConnection(s.Ftp);
        uploader.SetFilesProgress(files);
        uploader.Upload({local.filePath("single.txt")});
        // A selection without folders logs no line about creating directories, not even one with a
        // count of zero.
        QCOMPARE(s.take(), QStringList({"Start upload of 1 files", "Put single.txt", "Ready"}));
        QCOMPARE(readAll(root.filePath("single.txt")), QByteArray("s"));

        uploader.Upload({local.filePath("site")});
        // The parent comes before its child, because "site/img/" can only be made once "site/"
        // exists on the server. Folder names end in a slash, file names do not.
        QCOMPARE(uploader.RemoteDirs, QStringList({"site/", "site/img/"}));
        QCOMPARE(uploader.RemoteFiles,
                 QStringList({"site/.htaccess", "site/a.php", "site/img/b.png"}));
        QCOMPARE(s.take(), QStringList({"Create 2 directories", "Start upload of 3 files",
                                        "Put site/.htaccess", "Put site/a.php",
                                        "Put site/img/b.png", "Ready"}));
        // Three and not four: the second upload starts counting anew, although the same indicator
        // already counted single.txt.
        QCOMPARE(files->Position(), 3);
        QCOMPARE(readAll(root.filePath("site/img/b.png")), QByteArray("b"));
        QVERIFY(!QFileInfo::exists(root.filePath("site/.git")));
    }

    void treeDownloadAndDelete()
    {
        QTemporaryDir root, local, outside;
        writeFile(root.filePath("www/index.php"), "i");
        writeFile(root.filePath("www/docs/a.txt"), "a");
        writeFile(root.filePath("www/docs/sub/b.txt"), "b");
        writeFile(root.filePath("www/docs/sub/deeper/c.txt"), "c");
        writeFile(root.filePath("www/shared/keep.txt"), "k");
        // A loop back up the tree, and a link to a folder outside the selection.
        QVERIFY(QFile::link(".", root.filePath("www/docs/sub/loop")));
        // A relative link is resolved from the folder that holds it: from www/docs, "../shared"
        // leads to www/shared, which is not part of the selection.
        QVERIFY(QFile::link("../shared", root.filePath("www/docs/shared")));
        writeFile(root.filePath("www/hostile/real.txt"), "r");
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        TSession s(server.Port);
        QVERIFY(s.Ftp->Connect("/www"));
        s.take();

        TFtpFileCollector collector;
        collector.SetFtp(s.Ftp.get());
        // Names go in relative to the current folder "/www" and come out as absolute paths. Files
        // picked by name precede those found in the folders, and the loop link adds no entry of
        // its own.
        QVERIFY(collector.Collect({"docs"}, {"index.php"}));
        QCOMPARE(collector.Directories(), QStringList({"/www/docs", "/www/docs/shared",
                                                       "/www/docs/sub", "/www/docs/sub/deeper"}));
        QCOMPARE(collector.Files(),
                 QStringList({"/www/index.php", "/www/docs/a.txt", "/www/docs/shared/keep.txt",
                              "/www/docs/sub/b.txt", "/www/docs/sub/deeper/c.txt"}));
        // The walk must leave the session in the folder where it began, because the later Collect
        // calls pass relative names again.
        QCOMPARE(s.Ftp->CurrentDir(), QString("/www"));

        TFtpFileDownloader downloader;
        downloader.SetConnection(s.Ftp);
        downloader.SetLocalDir(local.path());
        // Local paths are the collected ones without the "/www" they started from:
        // "/www/docs/sub/deeper/c.txt" is written to docs/sub/deeper/c.txt under the local folder.
        downloader.Download(collector);
        QCOMPARE(readAll(local.filePath("docs/sub/deeper/c.txt")), QByteArray("c"));
        QCOMPARE(readAll(local.filePath("docs/shared/keep.txt")), QByteArray("k"));
        QCOMPARE(readAll(local.filePath("index.php")), QByteArray("i"));
        const QStringList lines = s.take();
        QCOMPARE(lines.first(), "Create directory \"" + local.filePath("docs") + "\"");
        QCOMPARE(lines.last(), QString("Ready"));

        // Names a server lists to step out of the folder never become local paths.
        TFtpFileCollector hostile;
        hostile.SetFtp(s.Ftp.get());
        QVERIFY(hostile.Collect({"hostile"}, {}));
        QCOMPARE(hostile.Files(), QStringList({"/www/hostile/real.txt"}));

        // The delete walk takes links as links: the linked folder's file stays.
        TFtpFileCollector doomed;
        // Set before Collect, because it is the walk that decides whether a link becomes an entry
        // to delete or a folder to enter. Entered, the link would put shared/keep.txt on the list
        // of files to delete.
        doomed.FollowLinks = false;
        doomed.SetFtp(s.Ftp.get());
        QVERIFY(doomed.Collect({"docs"}, {}));
        TFtpFileDeleter deleter;
        // Replaces the deleter's wait with a function that returns at once, so the test does not
        // pause.
        deleter.SetWait([](int) {});
        deleter.SetConnection(s.Ftp);
        deleter.Delete(doomed);
        QVERIFY(!QFileInfo::exists(root.filePath("www/docs")));
        QCOMPARE(readAll(root.filePath("www/shared/keep.txt")), QByteArray("k"));
        const QStringList deleted = s.Lines;
        // Equal counts mean that each recorded line is a "Delete " line. The log was last emptied
        // before the two walks, so these logged nothing either, and there is no closing "Ready".
        QCOMPARE(deleted.filter("Delete ").size(), deleted.size());
        // Deepest folder first, since the server refuses to remove a folder that is not empty, as
        // sessionCommands shows with "docs".
        QCOMPARE(deleted.mid(deleted.size() - 3),
                 QStringList(
                     {"Delete /www/docs/sub/deeper", "Delete /www/docs/sub", "Delete /www/docs"}));
        QVERIFY(s.Levels.count(TLogLevel::logDebug) == s.Levels.size());

        // At the default level the "Delete " lines do not reach the log.
        writeFile(root.filePath("www/gone/x.txt"), "x");
        s.take();
        s.Logger.LogLevel = TLogLevel::logInfo;
        TFtpFileCollector quiet;
        quiet.SetFtp(s.Ftp.get());
        QVERIFY(quiet.Collect({"gone"}, {}));
        deleter.Delete(quiet);
        QVERIFY(!QFileInfo::exists(root.filePath("www/gone")));
        QVERIFY(s.take().isEmpty());

        // A walk of an empty selection collects nothing.
        TFtpFileCollector empty;
        empty.SetFtp(s.Ftp.get());
        QVERIFY(empty.Collect({}, {}));
        QVERIFY(empty.Files().isEmpty() && empty.Directories().isEmpty());
        QCOMPARE(s.Ftp->CurrentDir(), QString("/www"));
    }
};

// The test class is declared in a .cpp file, so the code that Qt's moc makes for Q_OBJECT has to
// be included after it. The macro supplies main with an application object, which the waiting
// checks need for their event loop.
QTEST_MAIN(TestFtpConnection)
#include "test_ftpconnection.moc"
