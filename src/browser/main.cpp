// The program's browser process: owns the web engine and its views, and does what the program
// asks over the socket it was given as descriptor 3. It ends when that socket closes, and with the
// program (the program sets that up before it starts it).
#include "browser/uBrowserHost.h"

#include <QApplication>
#include <QByteArrayList>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // The engine refuses to start as root with its sandbox (the program has told the user).
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // The program's own schemes are known before the engine's profile exists.
    QByteArrayList schemes;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--scheme") == 0)
            schemes.append(QByteArray(argv[++i]));
    TBrowserHost::RegisterSchemes(schemes);

    // The channel moves off descriptor 3, which the engine's own processes expect free, and is
    // not handed down to them.
    const int channel = ::fcntl(3, F_DUPFD_CLOEXEC, 10);
    ::close(3);

    // The views share one GL context, which Qt makes with the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TBrowserHost host(channel, schemes);
    if (!host.IsConnected())
        return 2;
    return app.exec();
}
