#include "app/mainform/uProgram.h"

#include "app/mainform/Main.h"
#include "app/mainform/dlgSplash.h"
#include "app/mainform/uFirstShown.h"
#include "app/mainform/uFontPreload.h"
#include "app/mainform/uLanguages.h"
#include "app/mainform/uMainThemes.h"
#include "shell/fileass.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/docking/uThemes.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

namespace {

// The name under which the copies of one user's session meet.
const QString kInstanceName = QStringLiteral("{F9282B27-42AF-4C6E-BBB0-CBCEA4116712}");

// The files of the command line, as this start or a running copy opens them. A name is made
// absolute here, since a running copy has a working folder of its own. A name that is no file
// (missing, a folder, a FIFO, a device) is named on standard error and left out; a name whose
// bytes are not text in the system's encoding goes on, and the window says why it cannot open.
QStringList commandLineFiles(int argc, char *argv[])
{
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        const QFileInfo info(name);
        const QString path = info.absoluteFilePath();
        if (info.isFile() || name.contains(QChar::ReplacementCharacter)) {
            files.append(path);
            continue;
        }
        const char *what = !info.exists() ? "no such file"
                           : info.isDir() ? "a folder, not a file"
                                          : "not a regular file";
        const QByteArray line = QByteArray("tarvelo: ") + what + ": " + QByteArray(argv[i]) + "\n";
        std::fputs(line.constData(), stderr);
    }
    return files;
}

// The termination signals' handler only writes a byte to a socket pair; the main thread reads it.
int gSignalFds[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gSignalFds[0], &byte, 1);
}

// The embedded browser engine refuses to start as root with its sandbox, and its refusal ends
// the whole program: as root the sandbox is turned off, and the user is told why.
void allowBrowserAsRoot()
{
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::fputs("tarvelo: running as root: the embedded browser runs without its sandbox\n", stderr);
}

} // namespace

void CloseOnTerminationSignals(QWidget *mainWindow)
{
    if (gSignalFds[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalFds) != 0)
        return;
    auto *notifier = new QSocketNotifier(gSignalFds[1], QSocketNotifier::Read, mainWindow);
    QObject::connect(notifier, &QSocketNotifier::activated, mainWindow, [mainWindow] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(gSignalFds[1], &byte, 1);
        // Closing may ask about unsaved documents: not inside the notifier's handler.
        QMetaObject::invokeMethod(mainWindow, &QWidget::close, Qt::QueuedConnection);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

int RunProgram(int argc, char *argv[])
{
    // The embedded browsers' engine is loaded when first used; the GL context its views share
    // is made with the application (main()).
    allowBrowserAsRoot();
    // The font configuration is read beside the making of the application object.
    TFontPreload fonts;
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvelo 2008"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Korvadel"));

    const QStringList params = commandLineFiles(argc, argv);

    qCInfo(lcStartup) << "application made";

    TInstanceGuard guard;
    if (guard.AlreadyRunning(kInstanceName, true, true, params))
        return 0;
    qCInfo(lcStartup) << "first instance";
    TThemeSwitcher::UseStartStyle();
    qCInfo(lcStartup) << "look applied";

    // The splash draws the program's first text; without it the main window does.
    fonts.Wait();
    // The marker file that turns the splash off lives in the user data folder, since an installed
    // program's folder is not writable; one beside the program is honoured too.
    std::unique_ptr<TSplash> splash;
    if (!QFile::exists(QCoreApplication::applicationDirPath() +
                       QStringLiteral("/nosplashscreen.dat")) &&
        !QFile::exists(TMainForm::UserDataFolder() + QStringLiteral("nosplashscreen.dat"))) {
        splash = std::make_unique<TSplash>();
        splash->show();
        splash->repaint();
        QCoreApplication::processEvents();
        qCInfo(lcStartup) << "splash shown";
    } else {
        qCInfo(lcStartup) << "no splash";
    }

    // The settings file, read once: the stored interface language is chosen before the first
    // window is made so that every window shows it, and the main window takes the rest.
    TSettingsStore settings;
    const TSettingsLoadResult read = settings.LoadFromFile(TMainForm::SettingsFileName());
    {
        TLanguages &languages = TLanguages::Instance();
        languages.Scan(TLanguages::Folder());
        const int choice =
            languages.StoredChoice(settings.Text(QStringLiteral("edtLanguageCount.Text")),
                                   settings.Text(QStringLiteral("edtLanguageIndex.Text")));
        if (choice >= 0)
            languages.Select(choice);
    }
    // The stored look too: taken once the main window is made, every one of its widgets would
    // take its colours anew.
    TMainThemes::UseStoredLook(settings);

    QApplication::setApplicationDisplayName(QString());
    TMainForm mainForm(params);
    mainForm.UseReadSettings(std::move(settings), read);
    mainForm.CreateProgramForms();
    qCInfo(lcStartup) << "tool windows created";
    guard.Listen([&mainForm](const QString &path) { mainForm.AcceptFileParameter(path); });

    CloseOnTerminationSignals(&mainForm);
    WhenFirstShown(&mainForm, [] { qCInfo(lcStartup) << "main window shown"; });
    mainForm.show();
    if (splash)
        QTimer::singleShot(0, splash.get(), &QWidget::close);
    // The program ends once its main window has closed. The rule of the last window closed
    // would keep it running, with its port and lock, while any other window is still up: a
    // floating tool window, a message box of the debugger.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(
        &mainForm, &TMainForm::closed, &app, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    const int code = app.exec();
    splash.reset();
    return code;
}
