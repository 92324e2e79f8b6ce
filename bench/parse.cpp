// Times the parser thread parsing a corpus's .php files through the queue, beside token_get_all.
//
// Parsing speed of the code manager over a corpus folder (scripts/bench-corpus unpacks one):
// every .php file is queued, read (by the thread's reader, ahead of the parse) and parsed by the
// parser thread and published on the main thread, as when a project is loaded. Printed: files/s,
// MiB/s, the memory the models hold once every file is parsed, and in the same run PHP's own
// token_get_all over the same files (timed inside one php process that has read them first), with
// the ratio. Further lines give the reading alone (files read, decoded and split into lines) and
// the parser alone on text already in memory. Each figure is the best of N passes, so that other
// work on the machine disturbs the comparison less; both sides are measured the same way.
//
// usage: parse [--repeat N] FOLDER

#include "BenchPeers.h"
#include "codeintel/CodeContainer.h"
#include "codeintel/CodeFileReader.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/CodeParser.h"
#include "codeintel/WebCodeManager.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

double mb(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

qint64 heapInUse()
{
    const struct mallinfo2 mi = mallinfo2();
    return qint64(mi.uordblks + mi.hblkhd);
}

// Queues every file and runs the event loop until the thread has published them all.
qint64 parseThroughQueue(TWebCodeManager &m, const QStringList &files, qint64 *modelBytes)
{
    QEventLoop loop;
    auto allParsed = [&] {
        for (const QString &f : files) {
            if (m.FileState(f) != cfsParsed)
                return false;
        }
        return true;
    };
    QObject::connect(&m, &TWebCodeManager::OnThreadStatus, &loop, [&](bool working) {
        if (!working && allParsed())
            loop.quit();
    });
    const qint64 heapBefore = heapInUse();
    QElapsedTimer t;
    t.start();
    m.LockQueue();
    for (const QString &f : files)
        m.AddFile(f);
    m.UnlockQueue();
    loop.exec();
    const qint64 ns = t.nsecsElapsed();
    if (modelBytes)
        *modelBytes = heapInUse() - heapBefore;
    m.ClearFiles();
    return ns;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int repeat = 3;
    if (args.size() >= 2 && args[0] == "--repeat") {
        repeat = qMax(1, args[1].toInt());
        args = args.mid(2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: parse [--repeat N] FOLDER\n");
        return 2;
    }
    QStringList files;
    qint64 bytes = 0;
    QDirIterator it(args[0], {"*.php", "*.PHP"}, QDir::Files | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << it.next();
        bytes += it.fileInfo().size();
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "parse: no .php file under %s\n", qPrintable(args[0]));
        return 1;
    }
    files.sort();

    // through the queue and the parser thread
    qint64 modelBytes = 0;
    qint64 queueNs = std::numeric_limits<qint64>::max();
    {
        TWebCodeManager manager;
        for (int r = 0; r < repeat; ++r)
            queueNs = std::min(queueNs,
                               parseThroughQueue(manager, files, r == 0 ? &modelBytes : nullptr));
    }
    const double seconds = double(queueNs) / 1e9;
    std::printf(
        "queue   %6lld files %8.2f MiB best of %d   %8.0f files/s %7.1f MiB/s   models %7.1f "
        "MiB (%.2f x source)",
        static_cast<long long>(files.size()), mb(bytes), repeat, double(files.size()) / seconds,
        mb(bytes) / seconds, mb(modelBytes), double(modelBytes) / double(bytes));
    const qint64 peer = tokenGetAllNs(files, repeat);
    if (peer > 0)
        std::printf("   php token_get_all %7.1f MiB/s   time ratio ours/php %5.2f\n",
                    mb(bytes) / (double(peer) / 1e9), double(queueNs) / double(peer));
    else
        std::printf("   (php not found)\n");

    // reading alone: the files read, decoded and split into lines as the thread's reader does
    QList<TCodeFileText> texts;
    QElapsedTimer readTimer;
    readTimer.start();
    for (const QString &f : files) {
        TCodeFileText text;
        if (ReadCodeFileText(f, text))
            texts << std::move(text);
    }
    const qint64 readNs = readTimer.nsecsElapsed();
    std::printf("read    %6lld files %8.2f MiB once        %8.0f files/s %7.1f MiB/s   (overlapped "
                "with the "
                "parse in the queue figure)\n",
                static_cast<long long>(texts.size()), mb(bytes),
                double(texts.size()) / (double(readNs) / 1e9), mb(bytes) / (double(readNs) / 1e9));

    // the parser alone, on text already split into lines
    TCodeItemManager items;
    TCodeParser parser(&items);
    TCodeFileContainer container(&items);
    qint64 parserNs = std::numeric_limits<qint64>::max();
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer t;
        t.start();
        for (const TCodeFileText &text : std::as_const(texts))
            parser.ParseFile(text.Lines, &container);
        parserNs = std::min(parserNs, t.nsecsElapsed());
    }
    std::printf("parser  %6lld files %8.2f MiB best of %d   %8.0f files/s %7.1f MiB/s",
                static_cast<long long>(texts.size()), mb(bytes), repeat,
                double(texts.size()) / (double(parserNs) / 1e9),
                mb(bytes) / (double(parserNs) / 1e9));
    if (peer > 0)
        std::printf("   ratio to token_get_all %5.2f\n", double(parserNs) / double(peer));
    else
        std::printf("\n");
    return 0;
}
