// Times loading a folder as a project beside find, cold and warm, then the parse of every file.
//
// The walk fills the code manager's queue and the project file list with a new project's filter;
// beside it `find ROOT -type f | wc -l` over the same folder (the file counts printed side by
// side), and the page faults of our first and last walk. The two run in turn: each side's cold run
// comes right after the folder was made cold by the same method (see BenchCache.h), the warm figure
// is the best of the later runs. Then the time until the parser thread has parsed every queued
// file, and that time per file. The folders are given, or made: `--synthetic 10000,100000` writes
// projects of that many small PHP files (100 to a folder) and runs each, so the per-file parse time
// at each size can be compared; `--bad` makes 30 % of those files unreadable (links to nothing, and
// without read permission where the user is not root) and adds links that loop (a folder linked to
// its parent, two files linked to each other). Ratios are ours / find. `--walk-only` times the
// walks alone (no find, no parse, no folder made cold: the first is a fresh process's walk over
// cached folders), so that the whole process can be timed from outside. Last, the memory resident
// with the project parsed and after it is closed.
//
// usage: projectload [--repeat N] [--cold fadvise|drop] [--synthetic N[,N...]] [--bad]
//                    [--walk-only] [FOLDER...]

#include "BenchCache.h"
#include "BenchFiles.h"
#include "codeintel/WebCodeManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TProjectFilterItem mask(const char *pattern, bool parser, bool project)
{
    return {QString::fromLatin1(pattern), false, parser, project};
}

TProjectSource newProject(const QString &root)
{
    TProjectSource s;
    s.RootFolder = root;
    s.Filter.FileIncludes = {mask("*.php*", true, true), mask("*.inc", true, true),
                             mask("*", false, true)};
    s.Filter.FolderExcludes = {mask(".svn", true, true), mask("CVS", true, true)};
    return s;
}

// The parse phase gives up after this long and says so.
constexpr int kParseBudgetMs = 10 * 60 * 1000;

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// The process's minor page faults so far (memory touched for the first time).
long minorFaults()
{
    struct rusage usage;
    return ::getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_minflt : 0;
}

// Kilobytes resident now, as the system counts them (nothing is trimmed first).
long residentKilobytes()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = -1;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// find's count and time; -1 when find cannot run.
qint64 findNs(const QString &root, int *count)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral("find \"$1\" -type f | wc -l"),
             QStringLiteral("sh"), root});
    if (!p.waitForFinished(600000))
        return -1;
    const qint64 ns = t.nsecsElapsed();
    *count = p.readAllStandardOutput().trimmed().toInt();
    return ns;
}

// A project of `files` small PHP files, 100 to a folder, under `root`; with `bad`, every third
// to tenth file (30 %) cannot be read, and links loop.
void writeSyntheticProject(const QString &root, int files, bool bad)
{
    const bool rootUser = ::geteuid() == 0;
    for (int i = 0; i < files; ++i) {
        const QString folder = root + QStringLiteral("/d%1").arg(i / 100, 4, 10, QLatin1Char('0'));
        if (i % 100 == 0) {
            QDir().mkpath(folder);
            if (bad)
                QFile::link(QStringLiteral(".."), folder + QStringLiteral("/up"));
        }
        const QString path = folder + QStringLiteral("/f%1.php").arg(i);
        if (bad && i % 10 < 3) {
            // root reads every file, so a link to nothing stands for an unreadable file
            if (rootUser || i % 2) {
                QFile::link(path + QStringLiteral(".missing"), path);
            } else {
                writeFile(path, generatedPhpFile(i, 3));
                ::chmod(QFile::encodeName(path).constData(), 0);
            }
            continue;
        }
        writeFile(path, generatedPhpFile(i, 3));
    }
    if (bad) {
        QFile::link(root + QStringLiteral("/loop-b.php"), root + QStringLiteral("/loop-a.php"));
        QFile::link(root + QStringLiteral("/loop-a.php"), root + QStringLiteral("/loop-b.php"));
    }
}

void loadProject(const QString &root, int repeat, TColdMethod cold, bool walkOnly)
{
    const TProjectSource project = newProject(root);
    TWebCodeManager manager;
    qint64 oursFirst = 0, oursBest = std::numeric_limits<qint64>::max();
    qint64 peerFirst = 0, peerBest = std::numeric_limits<qint64>::max();
    int listed = 0, queued = 0, found = 0;
    long faultsFirst = 0, faultsLast = 0;
    for (int pass = 0; pass < repeat; ++pass) {
        if (pass == 0 && !walkOnly && !makeCold(root, cold))
            std::exit(1);
        // The queue stays locked, so the parser thread does not compete with the walk.
        manager.LockQueue();
        const long faultsBefore = minorFaults();
        QElapsedTimer t;
        t.start();
        manager.LoadProject(project);
        const qint64 ns = t.nsecsElapsed();
        (pass == 0 ? faultsFirst : faultsLast) = minorFaults() - faultsBefore;
        queued = manager.QueuedFiles().size();
        manager.UnlockQueue();
        QStringList files;
        manager.GetProjectFiles(files);
        listed = files.size();
        manager.ClearFiles();
        if (walkOnly) {
            if (pass == 0)
                oursFirst = ns;
            else
                oursBest = std::min(oursBest, ns);
            continue;
        }
        if (pass == 0 && !makeCold(root, cold))
            std::exit(1);
        const qint64 peer = findNs(root, &found);
        if (pass == 0) {
            oursFirst = ns;
            peerFirst = peer;
        } else {
            oursBest = std::min(oursBest, ns);
            peerBest = std::min(peerBest, peer);
        }
    }
    std::printf("%s\n", qPrintable(root));
    std::printf("  walk   cold %8.1f ms  warm best %8.1f ms  files listed %d, queued for "
                "the parser %d\n",
                ms(oursFirst), ms(oursBest), listed, queued);
    std::printf("         page faults: first walk %ld, last walk %ld\n", faultsFirst, faultsLast);
    if (walkOnly)
        return;
    std::printf("  find   cold %8.1f ms  warm best %8.1f ms  files %d\n", ms(peerFirst),
                ms(peerBest), found);
    if (peerFirst > 0 && peerBest > 0)
        std::printf("  ours/find   cold %.2fx  warm %.2fx\n", double(oursFirst) / peerFirst,
                    double(oursBest) / peerBest);

    // Load once more and let the parser thread empty the queue: the thread says it is idle once
    // no entry is left that it can take. A file it cannot read (a dangling link, one too large
    // to edit) stays pending until a later wake-up, so it is counted apart instead of being
    // waited for.
    QEventLoop loop;
    bool started = false;
    QObject::connect(&manager, &TWebCodeManager::OnThreadStatus, &loop, [&](bool working) {
        if (working)
            started = true;
        else if (started)
            loop.quit();
    });
    QTimer::singleShot(kParseBudgetMs, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    manager.LoadProject(project);
    const qint64 walked = t.nsecsElapsed();
    loop.exec();
    const qint64 ns = t.nsecsElapsed();
    QElapsedTimer countTimer;
    countTimer.start();
    int parsed = 0, unread = 0;
    QStringList unreadNames;
    const QStringList queuedFiles = manager.QueuedFiles();
    for (const QString &f : queuedFiles) {
        const int state = manager.FileState(f);
        if (state == cfsParsed) {
            ++parsed;
        } else if (state == cfsPending) {
            ++unread;
            if (unreadNames.size() < 3)
                unreadNames.append(f);
        }
    }
    const qint64 countNs = countTimer.nsecsElapsed();
    const int total = int(queuedFiles.size());
    if (manager.IsThreadWorking())
        std::printf("  parser queue NOT empty after %.0f s: %d of %d files parsed\n",
                    kParseBudgetMs / 1000.0, parsed, total);
    else
        std::printf("  load until the parser queue is empty: %.1f ms (%d files parsed, %d "
                    "could not be read); parse %.4f ms per file\n",
                    ms(ns), parsed, unread, ms(ns - walked) / std::max(1, total));
    std::printf("  every file's state read once: %.1f ms\n", ms(countNs));
    for (const QString &f : std::as_const(unreadNames))
        std::printf("    not read: %s\n", qPrintable(f));
    // What the program keeps with the project open, and once it is closed.
    const long openKb = residentKilobytes();
    manager.ClearFiles();
    std::printf("  resident with the project parsed %ld KB, after it is closed %ld KB\n", openKb,
                residentKilobytes());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    int repeat = 5;
    TColdMethod cold = TColdMethod::Fadvise;
    QList<int> synthetic;
    bool bad = false;
    bool walkOnly = false;
    QStringList folders;
    for (int i = 0; i < args.size(); ++i) {
        if (readColdOption(args, i, cold))
            continue;
        if (args.at(i) == QLatin1String("--repeat") && i + 1 < args.size()) {
            repeat = std::max(2, args.at(++i).toInt());
        } else if (args.at(i) == QLatin1String("--synthetic") && i + 1 < args.size()) {
            for (const QString &n : args.at(++i).split(QLatin1Char(',')))
                if (n.toInt() > 0)
                    synthetic.append(n.toInt());
        } else if (args.at(i) == QLatin1String("--bad")) {
            bad = true;
        } else if (args.at(i) == QLatin1String("--walk-only")) {
            walkOnly = true;
        } else {
            folders.append(args.at(i));
        }
    }
    if (folders.isEmpty() && synthetic.isEmpty()) {
        std::fprintf(stderr, "usage: projectload [--repeat N] [--cold fadvise|drop] "
                             "[--synthetic N[,N...]] [--bad] [--walk-only] [FOLDER...]\n");
        return 2;
    }
    std::printf("cold: %s\n", coldMethodName(cold));
    for (const QString &root : std::as_const(folders))
        loadProject(root, repeat, cold, walkOnly);
    for (int files : std::as_const(synthetic)) {
        QTemporaryDir dir;
        writeSyntheticProject(dir.path(), files, bad);
        std::printf("synthetic project of %d files%s\n", files,
                    bad ? ", 30 % unreadable, with looping links" : "");
        loadProject(dir.path(), repeat, cold, walkOnly);
    }
    return 0;
}
