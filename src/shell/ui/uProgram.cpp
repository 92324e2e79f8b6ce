/*
 * Starts the program and runs it to its end. A guard first looks for a copy already running; only
 * without one are splash, main window and its forms built and the event loop entered. The order
 * matters throughout: each step relies on objects made before it.
 */
#include "shell/ui/uProgram.h"

#include "shell/fileass.h"
#include "shell/ui/Main.h"
#include "shell/ui/dlgSplash.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <memory>

namespace {

// The name under which the copies of one user's session meet.
const QString kInstanceName = QStringLiteral("{F9282B27-42AF-4C6E-BBB0-CBCEA4116712}");

// Skips argument 0, the program's own name.
QStringList commandLineParameters(int argc, char *argv[])
{
    QStringList params;
    for (int i = 1; i < argc; ++i)
        params.append(QString::fromLocal8Bit(argv[i]));
    return params;
}

} // namespace

int RunProgram(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tarvelo 2008"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVELO_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Korvadel"));

    const QStringList params = commandLineParameters(argc, argv);

    TInstanceGuard guard;
    if (guard.AlreadyRunning(kInstanceName, true, true, params))
        return 0;

    std::unique_ptr<TSplash> splash;
    if (!QFile::exists(QCoreApplication::applicationDirPath() +
                       QStringLiteral("/nosplashscreen.dat")) &&
        !QFile::exists(TMainForm::UserDataFolder() + QStringLiteral("nosplashscreen.dat"))) {
        splash = std::make_unique<TSplash>();
        splash->show();
        // No event loop runs yet, so the splash is painted by hand before the slow construction
        // below.
        splash->repaint();
        QCoreApplication::processEvents();
    }

    QApplication::setApplicationDisplayName(QString());
    TMainForm mainForm(params);
    mainForm.CreateProgramForms();
    // Listening starts once the forms exist, so a path handed over finds a complete window.
    guard.Listen([&mainForm](const QString &path) { mainForm.AcceptFileParameter(path); });

    mainForm.show();
    // The zero timer fires only inside exec(), after the main window has been shown.
    if (splash)
        QTimer::singleShot(0, splash.get(), &QWidget::close);
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QCoreApplication::quit);
    const int code = app.exec();
    splash.reset();
    return code;
}
