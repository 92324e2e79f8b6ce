// Loading a folder as a project with a new project's filter: the walk that fills the code
// manager's queue and the project file list, timed beside `find ROOT -type f | wc -l` over the
// same folder (the file counts printed side by side), best of N passes each; then the time until
// the parser thread has parsed every queued file. The first pass of each side may meet a cold
// file system cache and is printed apart; the best of the rest is the warm figure.
//
// usage: projectload [--repeat N] FOLDER...

#include "codeintel/WebCodeManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <limits>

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int repeat = 5;
    if (args.size() >= 2 && args.first() == QLatin1String("--repeat")) {
        repeat = std::max(2, args.at(1).toInt());
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: projectload [--repeat N] FOLDER...\n");
        return 2;
    }
    for (const QString &root : std::as_const(args)) {
        const TProjectSource project = newProject(root);
        TWebCodeManager manager;
        qint64 oursFirst = 0, oursBest = std::numeric_limits<qint64>::max();
        qint64 peerFirst = 0, peerBest = std::numeric_limits<qint64>::max();
        int listed = 0, queued = 0, found = 0;
        for (int pass = 0; pass < repeat; ++pass) {
            // The queue stays locked, so the parser thread does not compete with the walk.
            manager.LockQueue();
            QElapsedTimer t;
            t.start();
            manager.LoadProject(project);
            const qint64 ns = t.nsecsElapsed();
            queued = manager.QueuedFiles().size();
            manager.UnlockQueue();
            QStringList files;
            manager.GetProjectFiles(files);
            listed = files.size();
            manager.ClearFiles();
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
        std::printf("  walk   first %8.1f ms  warm best %8.1f ms  files listed %d, queued for "
                    "the parser %d\n",
                    ms(oursFirst), ms(oursBest), listed, queued);
        std::printf("  find   first %8.1f ms  warm best %8.1f ms  files %d\n", ms(peerFirst),
                    ms(peerBest), found);

        // Load once more and let the parser thread empty the queue: the thread says it is
        // idle once no entry is left that it can take. A file it cannot read (a dangling link,
        // one too large to edit) stays pending until a later wake-up, so it is counted apart
        // instead of being waited for.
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
        loop.exec();
        const qint64 ns = t.nsecsElapsed();
        int parsed = 0, unread = 0;
        QStringList unreadNames;
        for (const QString &f : manager.QueuedFiles()) {
            const int state = manager.FileState(f);
            if (state == cfsParsed) {
                ++parsed;
            } else if (state == cfsPending) {
                ++unread;
                if (unreadNames.size() < 3)
                    unreadNames.append(f);
            }
        }
        const int total = int(manager.QueuedFiles().size());
        if (manager.IsThreadWorking())
            std::printf("  parser queue NOT empty after %.0f s: %d of %d files parsed\n",
                        kParseBudgetMs / 1000.0, parsed, total);
        else
            std::printf("  load until the parser queue is empty: %.1f ms (%d files parsed, %d "
                        "could not be read)\n",
                        ms(ns), parsed, unread);
        for (const QString &f : std::as_const(unreadNames))
            std::printf("    not read: %s\n", qPrintable(f));
    }
    return 0;
}
