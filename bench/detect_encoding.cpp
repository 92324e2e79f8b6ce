// Times the encoding detector on 50 MB files, beside one plain pass and reading the document.
//
// The encoding detector over a large file: 50 MB of ASCII with one "é" at its end (valid UTF-8
// that only a look at the whole file finds), the same with an invalid byte after the "é" (not
// UTF-8), and 50 MB of mixed UTF-8 text. For each: the detector's time beside one plain pass over
// the same bytes (counting line breaks) and beside reading the whole document (detection and
// decoding). Best of several runs.
//
// usage: detect_encoding [megabytes=50] [repeat=5]

#include "shell/document/uDocumentText.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double bestMs(int repeat, const std::function<void()> &run)
{
    double best = -1;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer t;
        t.start();
        run();
        const double ms = t.nsecsElapsed() / 1e6;
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

double mbPerSecond(qsizetype bytes, double ms)
{
    return ms > 0 ? (double(bytes) / (1024.0 * 1024.0)) / (ms / 1000.0) : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype megabytes = args.size() > 1 ? qMax(1, args[1].toInt()) : 50;
    const int repeat = args.size() > 2 ? qMax(1, args[2].toInt()) : 5;
    const qsizetype size = megabytes * 1024 * 1024;

    QByteArray ascii(size, 'a');
    for (qsizetype i = 79; i < size; i += 80)
        ascii[i] = '\n';
    const QByteArray lastChar = ascii + "\xC3\xA9";
    const QByteArray invalidAfter = lastChar + "\xE9";
    QByteArray mixed;
    mixed.reserve(size + 64);
    while (mixed.size() < size)
        mixed += "<p>Gr\xC3\xBC\xC3\x9F"
                 "e aus K\xC3\xB6ln, \xE2\x82\xAC 5 \xE2\x80\x94 caf\xC3\xA9</p>\n";

    const struct
    {
        const char *name;
        const QByteArray &bytes;
    } cases[] = {
        {"ASCII, one \"\xC3\xA9\" at the end", lastChar},
        {"ASCII, \"\xC3\xA9\" and an invalid byte at the end", invalidAfter},
        {"mixed UTF-8 text", mixed},
    };
    std::printf("%lld MB, best of %d\n", static_cast<long long>(megabytes), repeat);
    for (const auto &c : cases) {
        TSynEncoding detected = seAnsi;
        const double detect = bestMs(repeat, [&] { detected = DetectEncoding(c.bytes); });
        qsizetype lines = 0;
        const double pass =
            bestMs(repeat, [&] { lines = std::count(c.bytes.cbegin(), c.bytes.cend(), '\n'); });
        int read = seAnsi;
        const double whole = bestMs(repeat, [&] { read = DecodeDocument(c.bytes, true).Encoding; });
        std::printf("%-48s detect %7.1f ms (%7.0f MB/s) -> %-6s  one pass %7.1f ms (%7.0f MB/s, "
                    "%lld lines)  read %7.1f ms -> %s\n",
                    c.name, detect, mbPerSecond(c.bytes.size(), detect),
                    qPrintable(EncodingName(detected)), pass, mbPerSecond(c.bytes.size(), pass),
                    static_cast<long long>(lines), whole, qPrintable(EncodingName(read)));
    }
    return 0;
}
