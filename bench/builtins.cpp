// Times loading the built-in definitions store, and reading its XML beside xmllint.
//
// The built-in definitions store: its load time per PHP version, and our XML reader's speed on
// the store's bytes beside libxml2's own parse time of the same file (xmllint --timing).
#include "codeintel/CodeBuiltInContainer.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/VirtualXML.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int Runs = 10;

double loadMs(TCodeBuiltInContainer &c, int version)
{
    std::unique_ptr<QIODevice> store(OpenBuiltInDefinitionsStore());
    QElapsedTimer t;
    t.start();
    c.LoadBuiltInDefinitions(store.get(), version);
    return t.nsecsElapsed() / 1e6;
}

// libxml2's parse time as xmllint reports it, best of the runs; -1 without xmllint.
double xmllintMs(const QByteArray &bytes)
{
    const QString exe = QStandardPaths::findExecutable("xmllint");
    QTemporaryFile file;
    if (exe.isEmpty() || !file.open())
        return -1;
    file.write(bytes);
    file.flush();
    double best = -1;
    const QRegularExpression parsing("Parsing took ([0-9.]+) ms");
    for (int r = 0; r < Runs; ++r) {
        QProcess p;
        p.start(exe, {"--timing", "--noout", file.fileName()});
        p.waitForFinished(60000);
        const auto m = parsing.match(QString::fromLatin1(p.readAllStandardError()));
        if (m.hasMatch()) {
            const double ms = m.captured(1).toDouble();
            best = best < 0 ? ms : std::min(best, ms);
        }
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::unique_ptr<QIODevice> store(OpenBuiltInDefinitionsStore());
    if (!store) {
        std::fprintf(stderr, "the store is missing\n");
        return 1;
    }
    const QByteArray bytes = store->readAll();
    const double mb = bytes.size() / 1e6;
    std::printf("store: %.2f MB\n", mb);

    for (int version : {0, 1}) {
        TCodeItemManager manager;
        TCodeBuiltInContainer c(&manager);
        const double cold = loadMs(c, version);
        double warm = 1e9;
        for (int r = 0; r < Runs; ++r)
            warm = std::min(warm, loadMs(c, version));
        std::printf(
            "load PHP %d: cold %.2f ms, warm best of %d %.2f ms, %d functions, %d classes\n",
            version + 4, cold, Runs, warm, c.Functions.Count(), c.Classes.Count());
    }

    double reader = 1e9;
    for (int r = 0; r < Runs; ++r) {
        TVirtualXML xml;
        QElapsedTimer t;
        t.start();
        xml.LoadFromBytes(bytes);
        reader = std::min(reader, t.nsecsElapsed() / 1e6);
    }
    const double peer = xmllintMs(bytes);
    std::printf("parse, best of %d: ours %.2f ms (%.0f MB/s)", Runs, reader, mb / (reader / 1e3));
    if (peer > 0)
        std::printf("   xmllint (libxml2) %.2f ms (%.0f MB/s)\n", peer, mb / (peer / 1e3));
    else
        std::printf("   xmllint not found\n");
    return 0;
}
