// Times find all of a word in *.php files, ours beside grep and ripgrep, each cold and warm.
//
// The folder is real code (by default the WordPress tree of the bench corpus, see
// scripts/bench-corpus), file masks "*.php", match case; printed are files/s, MB/s (10^6 bytes)
// and matches of the search engine, beside grep and ripgrep counting matching lines in the same
// files. The sides run in turn. Each side's cold run comes right after the folder was made cold
// by the same method (see BenchCache.h); the warm figure is the best of the later runs, each
// after the others have read the files. Ratios are ours / peer. The matching-line totals must
// agree; files whose counts differ are printed.
//
// usage: search [--repeat N] [--word WORD] [--cold fadvise|drop] [FOLDER]

#include "BenchCache.h"
#include "workspace/search/uWebSearchEngine.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace {

struct TRun
{
    qint64 ColdNs = -1;
    qint64 WarmNs = -1;
    void add(qint64 ns, int index)
    {
        if (index == 0)
            ColdNs = ns;
        else if (WarmNs < 0 || ns < WarmNs)
            WarmNs = ns;
    }
    qint64 warm() const { return WarmNs < 0 ? ColdNs : WarmNs; }
};

// Matching lines per file from "path:count" lines.
QMap<QString, int> parseCounts(const QByteArray &out)
{
    QMap<QString, int> counts;
    for (const QByteArray &line : out.split('\n')) {
        const int colon = line.lastIndexOf(':');
        if (colon <= 0)
            continue;
        const int n = line.mid(colon + 1).toInt();
        if (n > 0)
            counts[QString::fromUtf8(line.left(colon))] = n;
    }
    return counts;
}

// One run of a peer: its time, and its counts.
void runPeer(const QString &exe, const QStringList &args, int index, TRun *run,
             QMap<QString, int> *counts)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(exe, args);
    p.waitForFinished(600000);
    const QByteArray out = p.readAllStandardOutput();
    run->add(t.nsecsElapsed(), index);
    *counts = parseCounts(out);
}

int total(const QMap<QString, int> &counts)
{
    int sum = 0;
    for (int n : counts)
        sum += n;
    return sum;
}

void printRow(const char *name, const TRun &run, int files, qint64 bytes, int lines, int matches,
              const TRun *ours = nullptr)
{
    auto rate = [](double amount, qint64 ns) { return ns > 0 ? amount * 1e9 / double(ns) : 0.0; };
    std::printf("%-8s cold %8.1f ms  warm %8.1f ms  %9.0f files/s  %7.1f MB/s  lines %7d", name,
                double(run.ColdNs) / 1e6, double(run.warm()) / 1e6, rate(files, run.warm()),
                rate(double(bytes) / 1e6, run.warm()), lines);
    if (matches >= 0)
        std::printf("  matches %7d", matches);
    if (ours && run.ColdNs > 0 && run.warm() > 0)
        std::printf("  ours/%s cold %.2fx warm %.2fx", name, double(ours->ColdNs) / run.ColdNs,
                    double(ours->warm()) / run.warm());
    std::printf("\n");
}

int compare(const char *name, const QMap<QString, int> &ours, const QMap<QString, int> &peer)
{
    int differing = 0;
    QStringList names = ours.keys() + peer.keys();
    names.removeDuplicates();
    names.sort();
    for (const QString &file : names) {
        if (ours.value(file) == peer.value(file))
            continue;
        if (++differing <= 20)
            std::printf("  differs from %s: %s ours %d, %s %d\n", name, qPrintable(file),
                        ours.value(file), name, peer.value(file));
    }
    return differing;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int repeat = 5;
    QString word = QStringLiteral("function");
    QString folder = QStringLiteral(TARVELO_BENCH_CORPUS "/wordpress");
    TColdMethod cold = TColdMethod::Fadvise;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (readColdOption(args, i, cold))
            continue;
        if (args[i] == QLatin1String("--repeat") && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--word") && i + 1 < args.size())
            word = args[++i];
        else
            folder = args[i];
    }
    folder = QFileInfo(folder).absoluteFilePath();
    if (!QFileInfo(folder).isDir()) {
        std::fprintf(stderr, "no folder %s: run scripts/bench-corpus first\n", qPrintable(folder));
        return 1;
    }

    TWebSearchEngine engine;
    TXMLSearchEngineType &s = engine.Settings();
    s.SearchScope = TXMLSearchEngineType::ssDirectory;
    s.DirectoryPath = folder;
    s.DirectoryMasks = QStringLiteral("*.php");
    s.SearchText = word;
    s.CaseSensitivy = true;
    repeat = std::max(2, repeat);
    // The peers print "path:count"; paths are given as the folder with a trailing "/" so they
    // read like ours.
    const QString root = folder + QLatin1Char('/');
    const QString grepExe = QStandardPaths::findExecutable(QStringLiteral("grep"));
    const QString rgExe = QStandardPaths::findExecutable(QStringLiteral("rg"));
    const QStringList grepArgs{"-r", "-c", "-F", "--include=*.php", word, root};
    const QStringList rgArgs{"-uuu", "-c", "-F", "-g", "*.php", word, root};
    TRun ours, grep, rg;
    QMap<QString, int> grepCounts, rgCounts;
    for (int r = 0; r < repeat; ++r) {
        if (r == 0 && !makeCold(folder, cold))
            return 1;
        QElapsedTimer t;
        t.start();
        engine.Execute(TWebSearchEngine::soFindAll);
        ours.add(t.nsecsElapsed(), r);
        if (!grepExe.isEmpty()) {
            if (r == 0 && !makeCold(folder, cold))
                return 1;
            runPeer(grepExe, grepArgs, r, &grep, &grepCounts);
        }
        if (!rgExe.isEmpty()) {
            if (r == 0 && !makeCold(folder, cold))
                return 1;
            runPeer(rgExe, rgArgs, r, &rg, &rgCounts);
        }
    }
    const TSearchEngineList &results = *engine.Results();
    QMap<QString, int> ourCounts;
    for (int i = 0; i < results.Count(); ++i)
        ourCounts[results.Items(i)->FileName()] = results.Items(i)->Count();
    int files = 0;
    qint64 bytes = 0;
    for (const QString &path : engine.FileList()) {
        if (!path.endsWith(QLatin1String(".php")))
            continue;
        ++files;
        bytes += QFileInfo(path).size();
    }
    std::printf("find all \"%s\" in %s, masks *.php: %d files, %.1f MB, %d runs each, cold: %s\n",
                qPrintable(word), qPrintable(folder), files, double(bytes) / 1e6, repeat,
                coldMethodName(cold));
    printRow("ours", ours, files, bytes, total(ourCounts), results.TotalMatches());
    int failures = 0;
    if (!grepExe.isEmpty()) {
        printRow("grep", grep, files, bytes, total(grepCounts), -1, &ours);
        failures += compare("grep", ourCounts, grepCounts);
    } else {
        std::printf("grep      not installed\n");
    }
    if (!rgExe.isEmpty()) {
        printRow("ripgrep", rg, files, bytes, total(rgCounts), -1, &ours);
        failures += compare("ripgrep", ourCounts, rgCounts);
    } else {
        std::printf("ripgrep   not installed (Debian package ripgrep)\n");
    }
    std::printf(failures ? "matching-line counts differ in %d files\n"
                         : "matching-line totals agree\n",
                failures);
    // A figure for other matches than the peers' is no figure: say so to a script as well.
    return failures ? 1 : 0;
}
