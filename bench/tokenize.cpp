// Times the syntax engine scanning a corpus's files line by line, beside token_get_all and xmllint.
//
// Every .html, .htm, .xml and .php file of a corpus folder (scripts/bench-corpus unpacks one) is
// scanned line by line as the editor does, from the range word of the line before, with the
// files already in memory. For .php the peer is PHP's own token_get_all, timed inside one php
// process over the files it has read first: the first pass (cold) and the fastest later pass
// (warm) are printed apart, ours and PHP's alike, with the ratio of the times, ours / php.
// xmllint's figure for markup includes starting it and reading the files, so it is printed for
// scale only, without a ratio. Speeds are in MiB (2^20 bytes) per second.
//
// usage: tokenize [--repeat N] FOLDER

#include "BenchPeers.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"
#include "syntax/WebTextFile.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>

namespace {

struct Doc
{
    QString path;
    enum Kind
    {
        Html,
        Xml,
        Php
    } kind = Html;
    qint64 bytes = 0;
    QStringList lines;
};

QList<Doc> loadCorpus(const QString &folder)
{
    QList<Doc> docs;
    QDirIterator it(folder,
                    {"*.html", "*.htm", "*.xml", "*.php", "*.HTML", "*.HTM", "*.XML", "*.PHP"},
                    QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        const Doc::Kind kind = path.endsWith(".xml", Qt::CaseInsensitive)   ? Doc::Xml
                               : path.endsWith(".php", Qt::CaseInsensitive) ? Doc::Php
                                                                            : Doc::Html;
        docs.append({path, kind, bytes.size(), TWebLineList::SplitLines(WebDecodeText(bytes))});
    }
    return docs;
}

double mbPerSecond(qint64 bytes, qint64 ns)
{
    return ns > 0 ? (double(bytes) / (1024.0 * 1024.0)) / (double(ns) / 1e9) : 0.0;
}

// xmllint reading the same files (HTML parser for .html/.htm), in batches of files per run.
qint64 xmllintNs(const QList<Doc> &docs, bool xml, int repeat)
{
    const Doc::Kind kind = xml ? Doc::Xml : Doc::Html;
    const QString exe = QStandardPaths::findExecutable("xmllint");
    if (exe.isEmpty())
        return -1;
    QStringList files;
    for (const Doc &d : docs)
        if (d.kind == kind)
            files << d.path;
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < repeat; ++r) {
        for (qsizetype i = 0; i < files.size(); i += 200) {
            QStringList args{"--noout", "--nowarning", "--recover"};
            if (!xml)
                args << "--html";
            args += files.mid(i, 200);
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            p.setStandardErrorFile(QProcess::nullDevice());
            p.start(exe, args);
            if (!p.waitForFinished(600000))
                p.kill();
        }
    }
    return t.nsecsElapsed();
}

// PHP's token_get_all over the .php files, repeat times, timed inside one php process after it
// has read every file.
TokenGetAllTimes tokenGetAllTimes(const QList<Doc> &docs, int repeat)
{
    QStringList files;
    for (const Doc &d : docs)
        if (d.kind == Doc::Php)
            files << d.path;
    return tokenGetAllTimes(files, repeat);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int repeat = 5;
    if (args.size() >= 2 && args[0] == "--repeat") {
        repeat = qMax(1, args[1].toInt());
        args = args.mid(2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: tokenize [--repeat N] FOLDER\n");
        return 2;
    }
    const QList<Doc> docs = loadCorpus(args[0]);
    if (docs.isEmpty()) {
        std::fprintf(stderr, "tokenize: no .html, .htm, .xml or .php file under %s\n",
                     qPrintable(args[0]));
        return 1;
    }

    TWebEngine engine;
    TWebHtmlSyn html;
    TWebXmlSyn xml;
    TWebPhpCliSyn php;
    html.SetEngine(&engine);
    xml.SetEngine(&engine);
    php.SetEngine(&engine);

    for (Doc::Kind kind : {Doc::Html, Doc::Xml, Doc::Php}) {
        TWebBase &h = kind == Doc::Xml   ? static_cast<TWebBase &>(xml)
                      : kind == Doc::Php ? static_cast<TWebBase &>(php)
                                         : html;
        const bool isXml = kind == Doc::Xml;
        qint64 bytes = 0, tokens = 0, lines = 0;
        int files = 0;
        // The first pass (cold), the fastest of the later ones (warm) and all together.
        qint64 cold = 0, warm = -1, ns = 0;
        for (int r = 0; r < repeat; ++r) {
            QElapsedTimer t;
            t.start();
            for (const Doc &d : docs) {
                if (d.kind != kind)
                    continue;
                h.ResetRange();
                quint32 range = h.GetRange();
                for (int i = 0; i < d.lines.size(); ++i) {
                    h.SetRange(range);
                    h.SetLine(d.lines[i], i);
                    while (!h.GetEol()) {
                        ++tokens;
                        h.Next();
                    }
                    range = h.GetRange();
                }
                if (r == 0) {
                    bytes += d.bytes;
                    lines += d.lines.size();
                    ++files;
                }
            }
            const qint64 pass = t.nsecsElapsed();
            ns += pass;
            if (r == 0)
                cold = pass;
            else if (warm < 0 || pass < warm)
                warm = pass;
        }
        if (warm < 0)
            warm = cold;
        if (!files)
            continue;
        const char *name = kind == Doc::Php ? "php" : isXml ? "xml" : "html";
        if (kind == Doc::Php) {
            std::printf("%-5s %5d files %8.2f MiB %9lld lines %10lld tokens x%d\n", name, files,
                        double(bytes) / (1024.0 * 1024.0), static_cast<long long>(lines),
                        static_cast<long long>(tokens / repeat), repeat);
            const TokenGetAllTimes peer = tokenGetAllTimes(docs, repeat);
            for (const bool first : {true, false}) {
                const qint64 oursNs = first ? cold : warm;
                const qint64 peerNs = first ? peer.Cold : peer.Warm;
                std::printf("  %-4s  engine %8.1f MiB/s", first ? "cold" : "warm",
                            mbPerSecond(bytes, oursNs));
                if (peerNs > 0)
                    std::printf("   php token_get_all %8.1f MiB/s   time ratio ours/php %5.2f\n",
                                mbPerSecond(bytes, peerNs), double(oursNs) / double(peerNs));
                else
                    std::printf("   (php not found)\n");
            }
            continue;
        }
        std::printf("%-5s %5d files %8.2f MiB %9lld lines %10lld tokens x%d   engine %8.1f MiB/s",
                    name, files, double(bytes) / (1024.0 * 1024.0), static_cast<long long>(lines),
                    static_cast<long long>(tokens / repeat), repeat,
                    mbPerSecond(bytes * repeat, ns));
        const qint64 peer = xmllintNs(docs, isXml, repeat);
        if (peer >= 0)
            std::printf("   xmllint%s %8.1f MiB/s (processes and reading included)\n",
                        isXml ? "" : " --html", mbPerSecond(bytes * repeat, peer));
        else
            std::printf("   (xmllint not found)\n");
    }
    return 0;
}
