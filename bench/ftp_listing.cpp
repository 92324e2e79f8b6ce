// How the FTP browser takes a folder of a million entries.
//
// The browser connects to the tests' own FTP server (tests/workspace/data/ftpserver.py), which
// lists that many made-up files in every folder (--list-entries), and lists its start folder
// until the list holds every entry; then Refresh (F5) lists the same folder again. For each:
// - longest wait: the largest gap between two ticks of a 5 ms timer on the main thread, how long
//   the window could not paint or take a click (a few ms is an answering window);
// - until full: from the command to the list holding every entry and the browser idle;
// - peak RSS: the process's peak resident size (VmHWM of /proc/self/status), set back to the
//   resident size just before the command (/proc/self/clear_refs), and "peak rise" its rise over
//   that resident size: the memory the command needed at most, the window's own included;
// - RSS after: the resident size once the list is full. A Refresh replaces the first listing:
//   its rise should stay far below the first one's, never another full copy.
// Then Ctrl+A and Delete on the full list, to the question whether to delete them all (answered
// No): the longest wait until the question is up, and the time to it.
// Beside it curl fetches the same listing into /dev/null in a process of its own: its wall time
// and its peak resident size (VmHWM of its /proc status, read every millisecond while it runs).
// curl keeps no list, so its row is the floor of getting the bytes over, not a browser's figure.
//
// usage: ftp_listing [entries=1000000]
#include "../tests/ProcessMemory.h"
#include "FtpBench.h"
#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/ui/FtpGuiParts.h"
#include "workspace/ftp/ui/FtpListView.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct TFigures
{
    TGap Gap;
    qint64 PeakKb = -1;
    qint64 RiseKb = -1;
    qint64 AfterKb = -1;
    // Whether the peak was set back before the command; else it is the process's since its start.
    bool PeakReset = false;
};

// Runs a command of the browser to its end with the figures above; false when it never ended.
bool measureCommand(TBTVisualFTP &view, const std::function<void()> &start, TFigures &figures)
{
    figures.PeakReset = resetPeak();
    const qint64 before = statusKb("VmRSS");
    bool ended = false;
    figures.Gap = measure([&] { ended = finish(view, start); });
    figures.PeakKb = statusKb("VmHWM");
    figures.RiseKb = figures.PeakKb - before;
    figures.AfterKb = statusKb("VmRSS");
    return ended;
}

// Whether the list holds the whole listing (every entry, and a ".." row on top outside the root);
// else says on stderr what it holds and what the log ended with.
bool listFull(TBTVisualFTP &view, int entries)
{
    const QAbstractItemModel *model = view.ListView()->model();
    const int rows = model->rowCount();
    const bool parentRow = rows > 0 && model->index(0, 0).data().toString() == QLatin1String("..");
    if (rows - (parentRow ? 1 : 0) == entries)
        return true;
    std::fprintf(stderr, "the list holds %d rows instead of %d entries\n", rows, entries);
    const QStringList lines = view.LogPanel()->Lines();
    for (const QString &line : lines.mid(qMax(0, int(lines.size()) - 5)))
        std::fprintf(stderr, "  log: %s\n", qPrintable(line));
    return false;
}

QByteArray megabytes(qint64 kb)
{
    return kb < 0 ? QByteArray("-") : QByteArray::number(kb / 1024.0, 'f', 1) + " MB";
}

void printRow(const char *what, const QByteArray &gap, const QByteArray &total, qint64 peakKb,
              qint64 riseKb, qint64 afterKb)
{
    std::printf("%-28s %13s %13s %12s %12s %12s\n", what, gap.constData(), total.constData(),
                megabytes(peakKb).constData(), megabytes(riseKb).constData(),
                megabytes(afterKb).constData());
}

QByteArray milliseconds(double ms)
{
    return QByteArray::number(ms, 'f', 1) + " ms";
}

void printOurs(const char *what, const TFigures &f)
{
    printRow(what, milliseconds(f.Gap.LongestMs), milliseconds(f.Gap.TotalMs), f.PeakKb, f.RiseKb,
             f.AfterKb);
}

// curl fetching the listing into /dev/null: its row, or why there is none.
void curlRow(int port)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        std::printf("%-28s curl not installed\n", "curl");
        return;
    }
    // What curl says it fetched goes to a file: the size of the listing.
    QTemporaryFile written;
    if (!written.open()) {
        std::printf("%-28s no temporary file for its output\n", "curl");
        return;
    }
    const QByteArray exe = curl.toLocal8Bit();
    const QByteArray url = "ftp://127.0.0.1:" + QByteArray::number(port) + "/";
    QList<QByteArray> args{
        exe,  "-s",        "-S", "--max-time",      "900", "-u", "tester:secret", url,
        "-o", "/dev/null", "-w", "%{size_download}"};
    std::vector<char *> argv;
    for (QByteArray &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, written.handle(), STDOUT_FILENO);
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, exe.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        std::printf("%-28s could not be started: %s\n", "curl", std::strerror(failed));
        return;
    }
    // Its peak is read from its status while it runs: the ru_maxrss that wait4 gives would also
    // count the memory of this process, which the spawned one shared until its exec.
    qint64 peakKb = -1;
    int status = 0;
    pid_t waited;
    for (;;) {
        waited = waitpid(pid, &status, WNOHANG);
        if (waited != 0 && !(waited < 0 && errno == EINTR))
            break;
        peakKb = qMax(peakKb, statusKb("VmHWM", QString::number(pid)));
        usleep(1000);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    if (waited != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::printf("%-28s failed (exit status %d)\n", "curl",
                    waited == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return;
    }
    printRow("curl (to /dev/null)", "-", milliseconds(ms), peakKb, -1, -1);
    written.seek(0);
    const qint64 bytes = written.readAll().trimmed().toLongLong();
    std::printf("the listing: %.1f MB as curl fetched it\n", bytes / 1048576.0);
}

void sendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

// Ctrl+A, then Delete in the list, until the question is up; the question is answered No. The
// row's time is the time to the question; false when none came.
bool deleteQuestion(TBTVisualFTP &view, TFigures &figures, QString *question)
{
    QElapsedTimer clock;
    // No question after a minute: given up.
    constexpr int kLimitMs = 60 * 1000;
    double askedMs = -1;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || askedMs >= 0)
            return;
        askedMs = clock.nsecsElapsed() / 1e6;
        *question = box->text();
        box->done(QMessageBox::No);
    });
    figures.PeakReset = resetPeak();
    const qint64 before = statusKb("VmRSS");
    figures.Gap = measure([&] {
        clock.start();
        watch.start();
        view.ListView()->setFocus();
        sendKey(view.ListView(), Qt::Key_A, Qt::ControlModifier);
        sendKey(view.ListView(), Qt::Key_Delete);
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if ((askedMs >= 0 && !view.Busy()) || clock.elapsed() > kLimitMs)
                loop.quit();
        });
        poll.start(1);
        loop.exec();
    });
    watch.stop();
    figures.Gap.TotalMs = askedMs;
    figures.PeakKb = statusKb("VmHWM");
    figures.RiseKb = figures.PeakKb - before;
    figures.AfterKb = statusKb("VmRSS");
    return askedMs >= 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int entries = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000000;
    if (entries <= 0) {
        std::fprintf(stderr, "usage: ftp_listing [entries=1000000]\n");
        return 2;
    }

    QTemporaryDir root;
    TFtpBenchServer server(root.path(),
                           {QStringLiteral("--list-entries"), QString::number(entries)});
    if (!server.Port) {
        std::fprintf(stderr, "the test server did not start\n");
        return 1;
    }
    const std::shared_ptr<TFtpConnection> client = FtpBenchClient(server.Port);
    TBTVisualFTP view;
    view.SetFtp(client);
    // The privileges the program gives its panel: Delete is offered.
    view.SetFtpClientPrivileges(cpAllowDelete | cpAllowDownload | cpAllowNewFolder | cpAllowUpload |
                                cpAllowRename);
    view.Loaded();
    view.show();

    std::printf("%-28s %13s %13s %12s %12s %12s\n",
                QByteArray(QByteArray::number(entries) + " entries").constData(), "longest wait",
                "until full", "peak RSS", "peak rise", "RSS after");
    TFigures connected;
    if (!measureCommand(
            view, [&] { view.Connect(); }, connected) ||
        !view.Connected()) {
        std::fprintf(stderr, "could not connect to the test server and list its folder\n");
        return 1;
    }
    if (!listFull(view, entries))
        return 1;
    printOurs("ours, connect + listing", connected);
    TFigures refreshed;
    if (!measureCommand(
            view, [&] { view.Refresh(); }, refreshed) ||
        !listFull(view, entries))
        return 1;
    printOurs("ours, Refresh (F5)", refreshed);
    TFigures question;
    QString asked;
    if (!deleteQuestion(view, question, &asked)) {
        std::fprintf(stderr, "Ctrl+A and Delete did not ask whether to delete\n");
        return 1;
    }
    printOurs("ours, Ctrl+A + Delete", question);
    std::printf("  (to the question \"%s\")\n", qPrintable(asked));
    view.Disconnect();
    curlRow(server.Port);
    if (!refreshed.PeakReset)
        std::printf("(the kernel did not set the peak back: the Refresh row's peak is the "
                    "process's since its start)\n");
    return 0;
}
