// The bare editor as a program of its own, for the start-up, memory and user's-seat benchmarks.
// usage: bare_editor --startup          prints "main window shown" on stderr once it is shown
//        bare_editor --memory FILE...   prints the resident kilobytes idle, with the files open,
//                                       and 10 s later (each after the same quiet time as ours)
//        bare_editor [OPTIONS] [FILE...]  a window with the files open, for the user's-seat bench:
//          --size WxH         window size (default 1000x700)
//          --nowrap           word wrap off
//          --font NAME:PX     one font for every style, its height in pixels at 96 dpi
//          --instance PATH    one instance per PATH: a later start hands its files over a local
//                             socket there and ends; the first opens them as they come
//        Ctrl+Shift+G asks for a line to go to, as the program's Go to line does.
#include "BareEditor.h"
#include "app/mainform/uFirstShown.h"

#include <QInputDialog>
#include <QLocalServer>
#include <QLocalSocket>
#include <QShortcut>

namespace {

struct TOptions
{
    QSize Size{1000, 700};
    bool Wrap = true;
    QString FontName;
    int FontPixels = 0;
    QString Instance;
    QStringList Files;
};

TOptions readOptions(const QStringList &args)
{
    TOptions o;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const QString next = args.value(i + 1);
        if (a == QLatin1String("--size")) {
            const QStringList wh = next.split(QLatin1Char('x'));
            o.Size = QSize(wh.value(0).toInt(), wh.value(1).toInt()).expandedTo(QSize(200, 150));
            ++i;
        } else if (a == QLatin1String("--nowrap")) {
            o.Wrap = false;
        } else if (a == QLatin1String("--font")) {
            o.FontName = next.section(QLatin1Char(':'), 0, 0);
            o.FontPixels = next.section(QLatin1Char(':'), 1).toInt();
            ++i;
        } else if (a == QLatin1String("--instance")) {
            o.Instance = next;
            ++i;
        } else {
            o.Files.append(a);
        }
    }
    return o;
}

// Hands the files to the instance listening at `path`: true when one took them.
bool handOver(const QString &path, const QStringList &files)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(2000))
        return false;
    QByteArray message;
    for (const QString &file : files)
        message += QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    socket.write(message);
    socket.flush();
    socket.waitForBytesWritten(10000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(10000);
    return true;
}

// Opens the files later starts hand over: each connection's lines once it has closed.
void listen(TBareEditorWindow *window, const QString &path)
{
    QLocalServer::removeServer(path);
    auto *server = new QLocalServer(window);
    if (!server->listen(path)) {
        std::fprintf(stderr, "bare_editor: cannot listen on %s\n", qPrintable(path));
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, window, [server, window] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, window, [socket, window] {
                const QList<QByteArray> lines = socket->readAll().split('\n');
                socket->deleteLater();
                for (const QByteArray &line : lines)
                    if (!line.isEmpty())
                        window->OpenFile(QString::fromUtf8(line));
            });
        }
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("--memory")) {
        TBareEditorWindow window;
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
    const TOptions o =
        readOptions(args.value(0) == QLatin1String("--startup") ? args.mid(1) : args);
    if (!o.Instance.isEmpty() && handOver(o.Instance, o.Files))
        return 0;
    TBareEditorWindow window;
    window.SetWrap(o.Wrap);
    if (!o.FontName.isEmpty())
        window.SetFont(o.FontName, o.FontPixels);
    window.resize(o.Size);
    for (const QString &path : o.Files)
        window.OpenFile(path);
    auto *goTo = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+G")), &window);
    QObject::connect(goTo, &QShortcut::activated, &window, [&window] {
        QsciScintilla *editor = window.Editor();
        int line = 0, index = 0;
        editor->getCursorPosition(&line, &index);
        bool ok = false;
        const int to = QInputDialog::getText(&window, QStringLiteral("Go To Line"),
                                             QStringLiteral("Line number:"), QLineEdit::Normal,
                                             QString::number(line + 1), &ok)
                           .trimmed()
                           .toInt();
        if (!ok || to < 1)
            return;
        editor->setCursorPosition(to - 1, 0);
        editor->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
        editor->SendScintilla(QsciScintilla::SCI_VERTICALCENTRECARET);
    });
    if (!o.Instance.isEmpty())
        listen(&window, o.Instance);
    WhenFirstShown(&window, [] {
        std::fputs("main window shown\n", stderr);
        std::fflush(stderr);
    });
    window.show();
    return app.exec();
}
