// Times start-up to the main window mapped and painted, beside a bare Qt/QScintilla window.
//
// Start-up: from starting the program to its main window mapped and painted, beside a bare Qt main
// window with menus, a toolbar, a status bar and one QScintilla editor with Scintilla's own HTML
// lexer (bench/bare_editor, a program of Qt and QScintilla only). Fresh settings (an empty
// configuration folder) and warm ones (the folder a first run filled and closed) apart; the first
// run of each kind is cold, the fastest of the others warm. Our start-up phases, as the program
// logs them, follow with the time each was reached.
//
// Uses the display in DISPLAY, or the offscreen platform without one.
// usage: startup [repeat=5]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

namespace {

struct TRun
{
    double ShownMs = -1;
    QList<QPair<double, QString>> Phases;
};

// Starts the program and waits for its "main window shown" line; closes it with SIGTERM then.
TRun startOnce(const QString &program, const QStringList &args, const QString &config)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), config + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), config);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tarvelo.startup.info=true"));
    env.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{message}"));
    if (!env.contains(QStringLiteral("DISPLAY")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setStandardOutputFile(QProcess::nullDevice());
    TRun run;
    QElapsedTimer timer;
    QByteArray pending;
    QObject::connect(&child, &QProcess::readyReadStandardError, [&] {
        const double at = timer.nsecsElapsed() / 1e6;
        pending += child.readAllStandardError();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            run.Phases.append({at, line});
            if (line == QLatin1String("main window shown") && run.ShownMs < 0)
                run.ShownMs = at;
        }
    });
    timer.start();
    child.start(program, args);
    QElapsedTimer limit;
    limit.start();
    while (run.ShownMs < 0 && child.state() != QProcess::NotRunning && limit.elapsed() < 60000)
        child.waitForReadyRead(100);
    if (child.state() != QProcess::NotRunning) {
        ::kill(pid_t(child.processId()), SIGTERM);
        if (!child.waitForFinished(20000))
            child.kill();
    }
    child.waitForFinished(5000);
    return run;
}

struct TSeries
{
    TRun Cold;
    double Warm = -1;
    TRun Fastest;
};

// `repeat` starts; fresh: each in a new empty configuration, warm: all in one used before.
TSeries series(const QString &program, const QStringList &args, bool fresh, int repeat)
{
    TSeries s;
    QTemporaryDir kept;
    if (!fresh)
        startOnce(program, args, kept.path());
    for (int r = 0; r < repeat; ++r) {
        QTemporaryDir each;
        const TRun run = startOnce(program, args, fresh ? each.path() : kept.path());
        if (r == 0)
            s.Cold = run;
        else if (run.ShownMs >= 0 && (s.Warm < 0 || run.ShownMs < s.Warm)) {
            s.Warm = run.ShownMs;
            s.Fastest = run;
        }
    }
    if (s.Warm < 0) {
        s.Warm = s.Cold.ShownMs;
        s.Fastest = s.Cold;
    }
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int repeat = argc > 1 ? qMax(2, atoi(argv[1])) : 5;
    const QString ours = QStringLiteral(TARVELO_BINARY);
    const QString bare = QStringLiteral(BARE_EDITOR);

    std::printf("exec to main window shown (ms), %d runs each\n", repeat);
    std::printf("%-22s %9s %9s %9s %9s %7s\n", "", "ours cold", "bare cold", "ours", "bare",
                "ratio");
    TRun phases;
    for (bool fresh : {true, false}) {
        const TSeries a = series(ours, {}, fresh, repeat);
        const TSeries b = series(bare, {QStringLiteral("--startup")}, fresh, repeat);
        std::printf("%-22s %9.1f %9.1f %9.1f %9.1f %6.2fx\n",
                    fresh ? "fresh settings" : "warm settings", a.Cold.ShownMs, b.Cold.ShownMs,
                    a.Warm, b.Warm, a.Warm / qMax(b.Warm, 1e-3));
        std::fflush(stdout);
        if (fresh)
            phases = a.Fastest;
    }
    std::printf("\nour phases, fresh settings, fastest run (ms from exec):\n");
    for (const auto &[at, line] : phases.Phases)
        std::printf("%9.1f  %s\n", at, qPrintable(line));
    return 0;
}
