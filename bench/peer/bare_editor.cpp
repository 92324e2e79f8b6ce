// The bare editor as a program of its own, for the start-up and memory benchmarks.
// usage: bare_editor --startup          prints "main window shown" on stderr once it is shown
//        bare_editor --memory FILE...   prints the resident kilobytes idle, with the files open,
//                                       and 10 s later (each after the same quiet time as ours)
#include "BareEditor.h"
#include "app/mainform/uFirstShown.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    TBareEditorWindow window;
    if (args.value(0) == QLatin1String("--memory")) {
        window.show();
        runEventLoopFor(MemoryQuietMs);
        const long idle = residentKilobytes();
        for (const QString &path : args.mid(1))
            window.OpenFile(path);
        runEventLoopFor(MemoryQuietMs);
        const long loaded = residentKilobytes();
        runEventLoopFor(MemoryLaterMs);
        std::printf("%ld %ld %ld\n", idle, loaded, residentKilobytes());
        return 0;
    }
    WhenFirstShown(&window, [] {
        std::fputs("main window shown\n", stderr);
        std::fflush(stderr);
    });
    window.show();
    return app.exec();
}
