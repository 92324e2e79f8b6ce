// What the program could not read it never writes back: the real program, started by a user on
// files of theirs that root left behind (one `sudo tarvelo` that kept HOME), or on a settings file
// that is a pipe or a folder, ends with each of them as it was. And a save of its own files that
// fails is told in the window, with the system's reason.
#include "../../ModalReply.h"
#include "../../ProgramLog.h"
#include "../../shell/NoReadOverride.h"
#include "../../shell/TestFiles.h"
#include "../../shell/WriteFailure.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "workspace/search/ui/uMainFormSearchCommands.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user the program runs as when the test runs as root.
constexpr uid_t kPlainUser = 65534;
// How long the program may take to come up, and to end once asked.
constexpr int kStartLimitMs = 60000;
constexpr int kEndLimitMs = 20000;

// What a file name holds for the test.
enum TKind
{
    Contents, // a file with these bytes that the user may not read
    Pipe,
    Folder,
};

struct TEntry
{
    QString Path;
    TKind Kind;
    QByteArray Bytes;
};

// Gives a folder tree to the plain user (root only).
void giveTree(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::lchown(name.constData(), kPlainUser, kPlainUser) != 0)
        return;
    QFileInfo info(path);
    if (!info.isDir() || info.isSymLink())
        return;
    for (const QString &entry : QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                     QDir::Hidden | QDir::System))
        giveTree(path + '/' + entry);
}

} // namespace

class TestUnreadFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    }

    void unreadFilesAreLeftAlone_data()
    {
        QTest::addColumn<int>("settings");
        QTest::addColumn<bool>("emptyProjects");
        QTest::newRow("settings, projects and bug list of root") << int(Contents) << false;
        QTest::newRow("settings a pipe, an empty projects file of root") << int(Pipe) << true;
        QTest::newRow("settings a folder") << int(Folder) << false;
    }

    // The user's HOME after root ran the program in it: the settings file, projects.xml (two
    // projects) and bug.txt are root's, 0600. The program starts, tells, and ends: each file is
    // still root's, with the same bytes. A settings file that is a pipe or a folder stays one,
    // and the program neither waits on the pipe nor fails on the folder at its end.
    void unreadFilesAreLeftAlone()
    {
        QFETCH(int, settings);
        QFETCH(bool, emptyProjects);
        const bool root = ::geteuid() == 0;
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString config = home.path() + "/.config";
        const QString data = config + "/Tarvelo 2008";
        const QString runtime = home.path() + "/run";
        QVERIFY(QDir().mkpath(data) && QDir().mkpath(runtime));
        QVERIFY(
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        writeAll(data + "/nosplashscreen.dat", "1");

        const QList<TEntry> entries{
            {config + "/tarvelo2008.xml", TKind(settings),
             "<Configuration><MainForm><edt_port_Text>8080</edt_port_Text>"
             "</MainForm></Configuration>\n"},
            {data + "/projects.xml", Contents,
             emptyProjects ? QByteArray()
                           : QByteArray("<projects>\n  <project name=\"shop\"/>\n"
                                        "  <project name=\"blog\"/>\n</projects>\n")},
            {data + "/bug.txt", Contents, "1\tThe cart forgets its items\r\n"},
            // The toolbars' and layouts' keys, read while the window is made (a pipe there
            // blocked the start), and the FTP accounts.
            {config + "/Korvadel/Tarvelo2008.ini", TKind(settings), "[Toolbars]\nItems\\Count=0\n"},
            {data + "/ftp.xml", Contents, "<ftp><item><name>shop</name></item></ftp>\n"},
        };
        QVERIFY(QDir().mkpath(config + "/Korvadel"));
        for (const TEntry &entry : entries) {
            const QByteArray name = QFile::encodeName(entry.Path);
            if (entry.Kind == Pipe) {
                QCOMPARE(::mkfifo(name.constData(), 0600), 0);
            } else if (entry.Kind == Folder) {
                QVERIFY(QDir().mkpath(entry.Path));
                writeAll(entry.Path + "/inside", "kept");
            } else {
                writeAll(entry.Path, entry.Bytes);
            }
        }
        // Root gives the rest of HOME to the user and keeps these; a plain user takes the
        // reading right away from files of their own.
        if (root)
            giveTree(home.path());
        for (const TEntry &entry : entries) {
            if (entry.Kind == Contents) {
                const QByteArray name = QFile::encodeName(entry.Path);
                if (root)
                    QCOMPARE(::chown(name.constData(), 0, 0), 0);
                QCOMPARE(::chmod(name.constData(), root ? 0600 : 0), 0);
            }
        }
        const auto readable = qScopeGuard([&entries] {
            for (const TEntry &entry : entries)
                ::chmod(QFile::encodeName(entry.Path).constData(), 0700);
        });

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", config);
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "tarvelo.*.info=true");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setWorkingDirectory(home.path());
        if (root) {
            program.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(kPlainUser) != 0 ||
                    ::setuid(kPlainUser) != 0)
                    ::_exit(126);
            });
        }
        program.start(QStringLiteral(TARVELO_BINARY), {});
        QVERIFY(program.waitForStarted(10000));
        const auto stop = qScopeGuard([&program] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished(5000);
            }
        });
        QString log;
        QVERIFY2(waitForLine(program, log, "start-up documents", kStartLimitMs), qPrintable(log));
        // Each is named in the start-up message.
        for (const TEntry &entry : entries.mid(3))
            QVERIFY2(log.contains("not read: " + entry.Path + ": "), qPrintable(log));
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY2(waitForLine(program, log, "tarvelo.startup: closed", kEndLimitMs),
                 qPrintable(log));
        QVERIFY2(program.waitForFinished(kEndLimitMs), qPrintable(log));
        QCOMPARE(program.exitCode(), 0);

        for (const TEntry &entry : entries) {
            const QByteArray name = QFile::encodeName(entry.Path);
            struct stat st = {};
            QCOMPARE(::lstat(name.constData(), &st), 0);
            if (entry.Kind == Pipe) {
                QVERIFY2(S_ISFIFO(st.st_mode), qPrintable(entry.Path));
            } else if (entry.Kind == Folder) {
                QVERIFY2(S_ISDIR(st.st_mode), qPrintable(entry.Path));
                QCOMPARE(readAll(entry.Path + "/inside"), QByteArray("kept"));
            } else {
                QVERIFY2(S_ISREG(st.st_mode), qPrintable(entry.Path));
                QCOMPARE(st.st_uid, root ? uid_t(0) : ::geteuid());
                ::chmod(name.constData(), 0600);
                QCOMPARE(readAll(entry.Path), entry.Bytes);
            }
        }
    }

    // A full disk at closing: the projects, the beautifier profiles and the search settings
    // are named in the window with the system's reason, beside the other files of the user
    // data folder that could not be saved.
    void failedSavesAreTold()
    {
        QStringList texts;
        {
            TMainForm form;
            TMainAssembly::CreateProgramForms(form);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            const QString data = TMainAssembly::UserDataFolder();
            QVERIFY(!QFile::exists(data + "searchReplace.xml"));
            TWriteFailure full(data.chopped(1));
            TWriteFailure fullConfig(m_config.path());
            const auto ok = [](QWidget *box) {
                if (auto *message = qobject_cast<QMessageBox *>(box))
                    message->accept();
                else if (auto *dialog = qobject_cast<QDialog *>(box))
                    dialog->reject();
            };
            TModalReply answer({ok, ok, ok, ok});
            QVERIFY(form.close());
            texts = answer.Texts;
        }
        const QStringList told = texts.filter("could not be saved");
        QVERIFY2(!told.isEmpty(), qPrintable(texts.join("\n---\n")));
        const QString all = told.join('\n');
        for (const char *file : {"projects.xml", "phpCodeBeautifer.xml", "searchReplace.xml"}) {
            QVERIFY2(all.contains(TMainAssembly::UserDataFolder() + QLatin1String(file) + ": "),
                     qPrintable(file + ("\n" + all)));
        }
    }

    // The start-up messages name every file that could not be read, with the system's reason,
    // and say that no copy of it exists; none promises one. At closing the files are left as
    // they are, but for the one whose content the user changed.
    void startUpNamesEveryUnreadFile()
    {
        const QString data = TMainAssembly::UserDataFolder();
        const QStringList files{TMainAssembly::SettingsFileName(),
                                data + "projects.xml",
                                data + "searchReplace.xml",
                                data + "bug.txt",
                                data + "mru.ini",
                                data + "declarations_history.txt",
                                data + "new_template_php.txt"};
        for (const QString &file : files) {
            writeAll(file, "as root left it\n");
            QVERIFY(QFile::setPermissions(file, {}));
        }
        const auto readable = qScopeGuard([&files] {
            for (const QString &file : files)
                QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        });
        QString told;
        {
            const TNoReadOverride plainUser;
            QVERIFY2(plainUser.Active(), "root could not give up reading past a file's mode");
            TMainForm form;
            TMainAssembly::CreateProgramForms(form);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QTRY_VERIFY(form.findChildren<QMessageBox *>().size() >= 4);
            for (QMessageBox *box : form.findChildren<QMessageBox *>())
                told += box->text() + '\n' + box->detailedText() + "\n---\n";
            // What the user changes replaces the file that could not be read.
            TMainAssembly::SearchCommands(form)->SearchEngine.Settings().SearchTextHistory.SetItems(
                {"cart"});
            QVERIFY(form.close());
        }
        const QString denied = QString::fromLocal8Bit(std::strerror(EACCES));
        for (const QString &file : files) {
            QVERIFY2(told.contains(file + ": " + denied), qPrintable(file + "\n" + told));
            if (!file.endsWith("searchReplace.xml"))
                QCOMPARE(QFileInfo(file).size(), qint64(sizeof "as root left it\n" - 1));
        }
        QFile::setPermissions(data + "searchReplace.xml", QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(readAll(data + "searchReplace.xml").contains("cart"));
        QCOMPARE(told.count("(no copy could be kept: "), files.size() - 1);
        QVERIFY2(told.contains("No copy of it exists"), qPrintable(told));
        QVERIFY2(!told.contains("as a \".bak\" copy named below"), qPrintable(told));
    }
};

QTEST_MAIN(TestUnreadFiles)
#include "test_unreadfiles.moc"
