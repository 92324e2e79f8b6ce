#include "app/mainform/uProgram.h"

#include "app/mainform/MainAssembly.h"
#include "app/mainform/dlgSplash.h"
#include "app/mainform/uFirstShown.h"
#include "app/mainform/uFontPreload.h"
#include "app/mainform/uLanguages.h"
#include "app/mainform/uMainThemes.h"
#include "shell/document/uFileNames.h"
#include "shell/fileass.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/uPreviewCopies.h"
#include "shell/ui/docking/uThemes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

namespace {

// The name under which the copies of one user's session meet.
const QString kInstanceName = QStringLiteral("{F9282B27-42AF-4C6E-BBB0-CBCEA4116712}");

// Qt's own options, as its application object and its X11 platform read them ("--name" reads as
// "-name" too); the second list takes the next word as its value.
const char *const kQtFlags[] = {"reverse", "widgetcount", "sync",  "nograb",
                                "dograb",  "testability", "qdevel"};
const char *const kQtOptions[] = {"platform",
                                  "platformpluginpath",
                                  "platformtheme",
                                  "plugin",
                                  "qwindowgeometry",
                                  "geometry",
                                  "qwindowtitle",
                                  "title",
                                  "qwindowicon",
                                  "icon",
                                  "session",
                                  "style",
                                  "stylesheet",
                                  "display",
                                  "name",
                                  "visual",
                                  "qmljsdebugger"};

// 0: not an option of Qt's; 1: one alone; 2: one that takes the next word as its value.
int qtOptionWords(const char *word)
{
    if (word[0] != '-' || word[1] == '\0')
        return 0;
    QByteArray option(word + (word[1] == '-' ? 2 : 1));
    if (const qsizetype equals = option.indexOf('='); equals > 0) {
        // "-style=fusion": the value is in the word.
        option.truncate(equals);
        for (const char *known : kQtOptions)
            if (option == known)
                return 1;
        return 0;
    }
    for (const char *known : kQtFlags)
        if (option == known)
            return 1;
    for (const char *known : kQtOptions)
        if (option == known)
            return 2;
    return 0;
}

// The command line read before Qt sees it: Qt takes the words it knows out of the list it is
// given, and a file named like one of its options would be lost. A word that names something
// on disk is a name; after "--" every word is; only an option of Qt's that names nothing goes to
// Qt (with its value).
struct TCommandLine
{
    QList<QByteArray> Names;
    // The program's name and Qt's words, for the application object; null-terminated.
    std::vector<char *> QtWords;
};

TCommandLine readCommandLine(int argc, char *argv[])
{
    TCommandLine line;
    line.QtWords.push_back(argv[0]);
    bool namesOnly = false;
    for (int i = 1; i < argc; ++i) {
        const char *word = argv[i];
        if (!namesOnly && std::strcmp(word, "--") == 0) {
            namesOnly = true;
            continue;
        }
        struct stat st;
        if (namesOnly || ::lstat(word, &st) == 0) {
            line.Names.append(QByteArray(word));
            continue;
        }
        const int words = qtOptionWords(word);
        if (words == 0) {
            line.Names.append(QByteArray(word));
            continue;
        }
        line.QtWords.push_back(argv[i]);
        if (words == 2 && i + 1 < argc)
            line.QtWords.push_back(argv[++i]);
    }
    line.QtWords.push_back(nullptr);
    return line;
}

// The name of a file as the system reaches it, with no "." or ".." left: its folder resolved as
// the kernel resolves it (each link followed before a ".." after it is taken), its own last part
// kept, so that a link to a file stays the name the document is saved under. Empty with errno set
// when the folder cannot be resolved.
QByteArray resolvedFileName(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : path.left(slash);
    const QByteArray last = path.mid(slash + 1);
    char *real = ::realpath(folder.constData(), nullptr);
    if (!real)
        return {};
    QByteArray resolved(real);
    std::free(real);
    if (!resolved.endsWith('/'))
        resolved += '/';
    return resolved + last;
}

// The files of the command line, as this start or a running copy opens them. A name is made
// absolute here, since a running copy has a working folder of its own, and kept as its bytes. A
// name that is no file (missing, a folder, a FIFO, a device) is named on standard error and left
// out.
QStringList commandLineFiles(const QList<QByteArray> &names)
{
    QByteArray folder;
    if (char *here = ::getcwd(nullptr, 0)) {
        folder = here;
        std::free(here);
    }
    QStringList files;
    for (const QByteArray &name : names) {
        const QByteArray path =
            name.startsWith('/') || folder.isEmpty() ? name : folder + '/' + name;
        struct stat st;
        const char *what = name.isEmpty()                       ? "an empty name"
                           : ::stat(path.constData(), &st) != 0 ? "no such file"
                           : S_ISDIR(st.st_mode)                ? "a folder, not a file"
                           : !S_ISREG(st.st_mode)               ? "not a regular file"
                                                                : nullptr;
        QByteArray resolved;
        if (!what) {
            // The file stat found: "link/../x.php" is x.php beside the link's target, not beside
            // the link.
            resolved = resolvedFileName(path);
            if (resolved.isEmpty())
                what = "its folder cannot be resolved";
        }
        if (!what) {
            files.append(FileNameFromBytes(resolved));
            continue;
        }
        const QByteArray line = QByteArray("tarvelo: ") + what + ": " + name + "\n";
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
    // Programs started from the window do not inherit the pair, and a burst of signals never
    // blocks the handler on a full socket.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gSignalFds) != 0)
        return;
    auto *notifier = new QSocketNotifier(gSignalFds[1], QSocketNotifier::Read, mainWindow);
    QObject::connect(notifier, &QSocketNotifier::activated, mainWindow, [mainWindow] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(gSignalFds[1], &byte, 1);
        // Closing may ask about unsaved documents: not inside the notifier's handler.
        QMetaObject::invokeMethod(
            mainWindow,
            [mainWindow] {
                if (auto *form = qobject_cast<TMainForm *>(mainWindow))
                    TMainAssembly::CloseOnSignal(*form);
                else
                    mainWindow->close();
            },
            Qt::QueuedConnection);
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
    TCommandLine commandLine = readCommandLine(argc, argv);
    int qtArgc = int(commandLine.QtWords.size()) - 1;
    // The font configuration is read beside the making of the application object.
    TFontPreload fonts;
    // A page shown in the program is the browser process's window, taken into a widget of ours
    // that then needs a window of its own, as do the widgets it lies in. Its siblings stay drawn
    // in their parent's: made native as well (Qt's default), every toolbar and panel of the main
    // window would be made again as a window on the first page, redrawn whole, and left slower to
    // draw. The one place where widgets overlap, the document area, sees to its own windows.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication app(qtArgc, commandLine.QtWords.data());
    QCoreApplication::setApplicationName(QStringLiteral("Tarvelo 2008"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Korvadel"));

    const QStringList names = commandLineFiles(commandLine.Names);

    qCInfo(lcStartup) << "application made";

    TInstanceGuard guard;
    if (guard.AlreadyRunning(kInstanceName, true, true, names))
        return 0;
    // A later start whose files the running copy did not take opens them itself.
    const QStringList params = guard.Undelivered().isEmpty() ? names : guard.Undelivered();
    // Later starts are answered from now on; their files wait for the main window.
    guard.Listen();
    qCInfo(lcStartup) << "first instance";
    // The copies beside documents that a killed run left; the start does not wait for it.
    StartLeftoverPreviewCopyRemoval();
    TThemeSwitcher::UseStartStyle();
    qCInfo(lcStartup) << "look applied";

    // The splash draws the program's first text; without it the main window does.
    fonts.Wait();
    // The marker file that turns the splash off lives in the user data folder, since an installed
    // program's folder is not writable; one beside the program is honoured too.
    std::unique_ptr<TSplash> splash;
    if (!QFile::exists(QCoreApplication::applicationDirPath() +
                       QStringLiteral("/nosplashscreen.dat")) &&
        !QFile::exists(TMainAssembly::UserDataFolder() + QStringLiteral("nosplashscreen.dat"))) {
        splash = std::make_unique<TSplash>();
        splash->show();
        splash->repaint();
        // Start-up's one pass of the loop before the window exists: the splash is mapped and
        // drawn while the settings and the main window are made.
        QCoreApplication::processEvents();
        qCInfo(lcStartup) << "splash shown";
    } else {
        qCInfo(lcStartup) << "no splash";
    }

    // The settings file, read once: the stored interface language is chosen before the first
    // window is made so that every window shows it, and the main window takes the rest.
    TSettingsStore settings;
    const TSettingsLoadResult read = settings.LoadFromFile(TMainAssembly::SettingsFileName());
    TLanguages::Instance().SelectStored(settings);
    // The stored look too: taken once the main window is made, every one of its widgets would
    // take its colours anew.
    TMainThemes::UseStoredLook(settings);

    QApplication::setApplicationDisplayName(QString());
    TMainForm mainForm(params);
    TMainAssembly::UseReadSettings(mainForm, std::move(settings), read);
    TMainAssembly::CreateProgramForms(mainForm);
    qCInfo(lcStartup) << "tool windows created";
    guard.SetParameterHandler(
        [&mainForm](const QString &path) { mainForm.AcceptFileParameter(path); });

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
    ClosePreviewCopyJournal();
    return code;
}
