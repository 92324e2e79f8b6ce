// The user data files as two runs, or two running copies, of the program leave them: the built
// program started by the test, and a main window of the test's own standing for the next start
// or for a second copy running beside it. A name that is not UTF-8 is reopened and listed; what
// one copy saved is still there after the other closes, whichever closes first.
#include "../../ProgramLog.h"
#include "../../StartedProgram.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/document/uFileNames.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "workspace/projects/uProjects.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kStartLimitMs = 60000;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestUserDataFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_runtime;
    QTemporaryDir m_files;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_config.path());
        env.insert("XDG_RUNTIME_DIR", m_runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "tarvelo.*.info=true");
        return env;
    }

    // The program started in a folder; `shell` runs the words through /bin/sh (for bytes a
    // QString cannot hold).
    TProgram start(const QString &folder, const QStringList &words,
                   const QString &shell = QString()) const
    {
        TProgram program(new QProcess, endProgram);
        program->setProcessEnvironment(environment());
        program->setProcessChannelMode(QProcess::MergedChannels);
        program->setWorkingDirectory(folder);
        if (shell.isEmpty())
            program->start(QStringLiteral(TARVELO_BINARY), words);
        else
            program->start("/bin/sh", {"-c", shell, QStringLiteral(TARVELO_BINARY)});
        program->waitForStarted(10000);
        return program;
    }

    // Ends the program the way a log-out does: it closes its window and saves its files.
    static bool stop(QProcess &program, QString &log)
    {
        ::kill(pid_t(program.processId()), SIGCONT);
        ::kill(pid_t(program.processId()), SIGTERM);
        const bool closed = waitForLine(program, log, "tarvelo.startup: closed", 20000);
        program.waitForFinished(20000);
        log += QString::fromUtf8(program.readAll());
        return closed && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    }

    // A main window of the test's own, shown with its start-up documents open.
    static std::unique_ptr<TMainForm> startedForm()
    {
        auto form = std::make_unique<TMainForm>(QStringList());
        TMainAssembly::CreateProgramForms(*form);
        QSignalSpy startup(form.get(), &TMainForm::startupDocumentsDone);
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()) ||
            !QTest::qWaitFor([&] { return !startup.isEmpty(); }, kStartLimitMs))
            return nullptr;
        return form;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_runtime.isValid() && m_files.isValid());
        QFile::setPermissions(m_runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        // Settings every copy starts with: no debugger listening (two copies run at once), no
        // splash.
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        QVERIFY(TMainAssembly::Host(form).Workbench.Settings().SetValue("chkxDebugServer.Checked",
                                                                        false));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.close());
        QVERIFY(writeFile(TMainAssembly::UserDataFolder() + "nosplashscreen.dat", "1"));
    }

    // A file whose name is not UTF-8, opened from the command line and open at exit: the next
    // start reopens it and File > Reopen lists it, its odd byte escaped.
    void nameThatIsNotUtf8IsReopened()
    {
        // The files stay to the end: each later start reopens them.
        const QDir folder(m_files.filePath("bytes"));
        QVERIFY(QDir().mkpath(folder.path()));
        const QByteArray bytes = QFile::encodeName(folder.path()) + "/caf\xe9.php";
        {
            const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "<?php\n", 6), ssize_t(6));
            ::close(fd);
        }
        const QString name = FileNameFromBytes(bytes);
        TProgram program = start(folder.path(), {}, "exec \"$0\" \"$(printf 'caf\\351.php')\"");
        QString log;
        QVERIFY2(waitForLine(*program, log, "open document: " + ShownFileName(name), kStartLimitMs),
                 qPrintable(log));
        QVERIFY2(stop(*program, log), qPrintable(log));
        const QString data = TMainAssembly::UserDataFolder();
        QVERIFY2(readFile(data + "LastOpenedFiles.txt").contains(bytes + "\r\n"),
                 readFile(data + "LastOpenedFiles.txt").constData());
        QVERIFY(readFile(data + "mru.ini").contains("MRU1=" + bytes + "\r\n"));

        std::unique_ptr<TMainForm> next = startedForm();
        QVERIFY(next);
        QTRY_VERIFY(next->IsDocumentOpen(name));
        auto *reopen = next->findChild<QMenu *>("MenuItemFileReopen");
        QVERIFY(reopen);
        emit reopen->aboutToShow();
        QCOMPARE(reopen->actions().first()->data().toString(), name);
        QCOMPARE(reopen->actions().first()->text(), "&1 " + ShownFileName(name));
        QVERIFY(ShownFileName(name).endsWith("/caf\\xE9.php"));
        QVERIFY(next->close());
    }

    // Two copies running at once, the first stopped past the hand-over's limit, a project made
    // in the second: after both closed, in either order, the project is in the projects file
    // and each copy's file among the recent files.
    void twoCopiesKeepEachOthersFiles_data()
    {
        QTest::addColumn<bool>("secondClosesFirst");
        QTest::newRow("the second closes first") << true;
        QTest::newRow("the first closes first") << false;
    }

    void twoCopiesKeepEachOthersFiles()
    {
        QFETCH(bool, secondClosesFirst);
        const QDir folder(m_files.filePath(QStringLiteral("copies-%1").arg(secondClosesFirst)));
        QVERIFY(QDir().mkpath(folder.path()));
        const QString firstFile = folder.filePath("first.php");
        const QString secondFile = folder.filePath("second.php");
        QVERIFY(writeFile(firstFile, "<?php\n") && writeFile(secondFile, "<?php\n"));
        const QString title = QStringLiteral("made in the second copy %1").arg(secondClosesFirst);

        TProgram first = start(folder.path(), {firstFile});
        QString log;
        QVERIFY2(waitForLine(*first, log, "open document: " + firstFile, kStartLimitMs),
                 qPrintable(log));
        QVERIFY2(waitForLine(*first, log, "hand-over gate open", kStartLimitMs), qPrintable(log));
        QCOMPARE(::kill(pid_t(first->processId()), SIGSTOP), 0);

        std::unique_ptr<TMainForm> second = startedForm();
        QVERIFY(second);
        QVERIFY(second->OpenDocument(secondFile));
        const IXMLProjectType project = TMainAssembly::ProjectCommands(*second)->Projects()->Add();
        project.SetTitle(title);
        project.SetRootFolder(folder.path());

        if (secondClosesFirst) {
            QVERIFY(second->close());
            QVERIFY2(stop(*first, log), qPrintable(log));
        } else {
            QVERIFY2(stop(*first, log), qPrintable(log));
            QVERIFY(second->close());
        }
        second.reset();
        const QString data = TMainAssembly::UserDataFolder();
        const QByteArray projects = readFile(data + "projects.xml");
        QVERIFY2(projects.contains("<title>" + title.toUtf8() + "</title>"), projects.constData());
        const QByteArray mru = readFile(data + "mru.ini");
        QVERIFY2(mru.contains("=" + firstFile.toUtf8() + "\r\n"), mru.constData());
        QVERIFY2(mru.contains("=" + secondFile.toUtf8() + "\r\n"), mru.constData());
    }
};

QTEST_MAIN(TestUserDataFiles)
#include "test_userdatafiles.moc"
