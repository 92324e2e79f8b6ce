// `cmake --install` into a temporary prefix: the program lands in bin/ and its data in
// share/tarvelo/Data, where the installed program finds them, and nothing is created beside the
// installed program.
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "authoring/ui/panels/uCodeLibraryPanel.h"
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "shell/settings/uUserData.h"
#include "shell/uXmlLists.h"
#include "shell/ui/docking/uDockBaseForm.h"

#include "../ModalReply.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <csignal>

namespace {

const char kCheckArgument[] = "--installed-check";

// Run as a copy of this program inside the installed bin/ folder: the main window of a fresh
// user folder shows the code library panel, which must hold the PHP library. Prints what it saw.
int installedCheck(int argc, char **argv)
{
    QApplication app(argc, argv);
    TMainForm form;
    TMainAssembly::CreateProgramForms(form);
    TCodeLibraryPanel *panel = TMainAssembly::AuthoringCommands(form)->CodeLibrary;
    form.show();
    FindDockForm("frmDockCodeLibraries")->show();
    TMainAssembly::AuthoringCommands(form)->LoadDefaultCodeLibrary();
    const QStringList warnings = closeShownMessages(&form);
    QTreeWidget *tree = panel->Controls().CodeLib;
    int functions = 0;
    QTreeWidgetItem *top = tree->topLevelItem(0);
    for (int i = 0; top && i < top->childCount(); ++i)
        functions += top->child(i)->childCount();
    QTextStream out(stdout);
    out << "data folder: " << ProgramDataFolder(TMainForm::ProgramFolder()) << "\n"
        << "library folder: " << panel->LibraryFolder << "\n"
        << "top: " << (top ? top->text(0) : QString()) << "\n"
        << "functions: " << functions << "\n"
        << "warnings: " << warnings.join(QLatin1Char('|')) << "\n";
    out.flush();
    const bool shown = top && top->text(0) == QLatin1String("PHP") && warnings.isEmpty();
    form.close();
    return shown ? 0 : 1;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_prefix;

    QProcessEnvironment freshUser(const QTemporaryDir &config) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", config.path());
        // A runtime folder of its own, so a copy of the program already running for this user
        // does not take the start over through the single-instance hand-over.
        env.insert("XDG_RUNTIME_DIR", config.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_LOGGING_RULES", "tarvelo.startup.info=true");
        return env;
    }

private slots:
    void initTestCase()
    {
        QProcess install;
        install.start(CMAKE_COMMAND, {"--install", BUILD_DIR, "--prefix", m_prefix.path()});
        QVERIFY(install.waitForFinished(60000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
    }

    void layout()
    {
        const QDir prefix(m_prefix.path());
        QVERIFY(QFileInfo(prefix.filePath("bin/tarvelo")).isExecutable());
        QVERIFY(QFileInfo(prefix.filePath("share/tarvelo/Data/tab.dat")).isFile());
        QVERIFY(QFileInfo(prefix.filePath("share/tarvelo/Data/Libraries/autocomplete_org.xml"))
                    .isFile());
        QCOMPARE(QDir(prefix.filePath("share/tarvelo/Data/Libraries"))
                     .entryList({"codelib_*.xml"}, QDir::Files)
                     .size(),
                 13);
        QVERIFY(!QFileInfo::exists(prefix.filePath("bin/Data")));
        QCOMPARE(ProgramDataFolder(prefix.filePath("bin")),
                 QDir::cleanPath(prefix.filePath("share/tarvelo/Data")) + "/");
    }

    // The installed program starts under a fresh user folder: its default auto-complete list
    // comes from share/tarvelo/Data, and it creates no Data folder beside itself.
    void installedProgramStarts()
    {
        QTemporaryDir config;
        QProcess program;
        program.setProcessEnvironment(freshUser(config));
        program.start(m_prefix.filePath("bin/tarvelo"), {});
        QVERIFY(program.waitForStarted(10000));
        QString log;
        QElapsedTimer timer;
        timer.start();
        while (!log.contains("start-up documents") && timer.elapsed() < 60000 &&
               program.state() == QProcess::Running) {
            program.waitForReadyRead(200);
            log += QString::fromUtf8(program.readAllStandardError());
        }
        QVERIFY2(log.contains("start-up documents"), qPrintable(log));
        ::kill(pid_t(program.processId()), SIGTERM);
        QVERIFY(program.waitForFinished(30000));
        // Wherever the user folder is under the fresh configuration folder, it holds the list.
        QStringList found;
        for (QDirIterator it(config.path(), {"autocomplete.xml"}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            found << it.next();
        QCOMPARE(found.size(), 1);
        TItemList copied, shipped;
        QCOMPARE(LoadAutoCompleteXml(&copied, QFileInfo(found.first()).path(), "autocomplete.xml"),
                 TListLoadResult::Loaded);
        QCOMPARE(LoadAutoCompleteXml(&shipped, m_prefix.filePath("share/tarvelo/Data/Libraries"),
                                     "autocomplete_org.xml"),
                 TListLoadResult::Loaded);
        QCOMPARE(copied, shipped);
        QVERIFY(!QFileInfo::exists(m_prefix.filePath("bin/Data")));
    }

    // The code library panel of the installed program holds the PHP library.
    void installedProgramShowsThePhpLibrary()
    {
        const QString check = m_prefix.filePath("bin/tarvelo-installed-check");
        QFile::remove(check);
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), check));
        QTemporaryDir config;
        QProcess program;
        program.setProcessEnvironment(freshUser(config));
        program.start(check, {kCheckArgument});
        QVERIFY(program.waitForFinished(60000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(program.exitCode() == 0,
                 qPrintable(out + QString::fromUtf8(program.readAllStandardError())));
        QVERIFY2(out.contains("top: PHP\n"), qPrintable(out));
        QVERIFY2(out.contains("library folder: " +
                              QDir::cleanPath(m_prefix.filePath("share/tarvelo/Data/Libraries")) +
                              "/\n"),
                 qPrintable(out));
        QFile::remove(check);
        QVERIFY(!QFileInfo::exists(m_prefix.filePath("bin/Data")));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kCheckArgument) == 0)
        return installedCheck(argc, argv);
    QApplication app(argc, argv);
    TestInstall test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_install.moc"
