// Measures RSS idle and per document, once background work is done, beside a bare editor.
//
// Our main window idle after start-up, and what each large document adds (20 PHP files of about
// 180 KB, each opened as its own document), beside bench/bare_editor (a bare main window with
// QScintilla editors and Scintilla's own HTML lexer) opening the same files. Each figure is read
// once the program's background work is done (the parser queue empty, the syntax check
// delivered, and at least two seconds of timers run; the bare editor waits as long), and the
// documents' figure again ten seconds later. Each side runs in a process of its own, several
// times; the smallest figures count; ratios are ours / bare.
//
// usage: memory [documents=20] [kilobytes=180] [repeat=3]
#include "BareEditor.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/uConOutputCatcher.h"
#include "shell/ui/docking/uThemes.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uHost.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

QByteArray phpDocument(int seed, qsizetype bytes)
{
    QByteArray text = "<?php\n/* generated document " + QByteArray::number(seed) + " */\n";
    for (int i = 0; text.size() < bytes; ++i) {
        const QByteArray n = QByteArray::number(seed * 100000 + i);
        text += "function f" + n +
                "($a, $b = array()) {\n"
                "    // caf\xC3\xA9 " +
                n +
                "\n"
                "    if ($a > " +
                n +
                ") { return $a . \"text\" . $b['k']; }\n"
                "    $x = new Item" +
                n +
                "($a, 'value');\n"
                "    return htmlspecialchars($x->name());\n}\n"
                "?>\n<div class=\"c" +
                n + "\"><?php echo f" + n + "(1); ?></div>\n<?php\n";
    }
    return text;
}

// Whether our main window still works in the background: files queued for the parser or being
// parsed, or a syntax check waiting or running.
bool backgroundBusy(TMainForm &form)
{
    TWebCodeManager *manager = TMainAssembly::Host(form).Code->CodeManager();
    if (!manager)
        return false;
    if (manager->IsThreadWorking() || !manager->SyntaxCheckWorker()->IsWorkerIdle())
        return true;
    const TWebSyntaxCheckSettings &check = manager->SyntaxCheck();
    if (manager->SyntaxCheckTimer()->isActive() && (check.PhpSyntaxCheck || check.WebSyntaxCheck))
        return true;
    for (const QString &file : manager->QueuedFiles()) {
        const int state = manager->FileState(file);
        if (state == cfsPending || state == cfsParsing)
            return true;
    }
    return false;
}

// The child on our side: opens the files in our main window and prints "idle-KB loaded-KB
// later-KB".
int measure(const QStringList &paths)
{
    // The look the program starts in, before its main window is made (as the program does).
    TThemeSwitcher::UseStartStyle();
    TMainForm form;
    TMainAssembly::CreateProgramForms(form);
    form.show();
    const auto busy = [&form] { return backgroundBusy(form); };
    runEventLoopFor(MemoryQuietMs, busy);
    const long idle = residentKilobytes();
    for (const QString &path : paths)
        form.OpenDocument(path);
    runEventLoopFor(MemoryQuietMs, busy);
    const long loaded = residentKilobytes();
    runEventLoopFor(MemoryLaterMs);
    std::printf("%ld %ld %ld\n", idle, loaded, residentKilobytes());
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 2 && qstrcmp(argv[1], "--ours") == 0) {
        QApplication app(argc, argv);
        return measure(app.arguments().mid(2));
    }
    QCoreApplication app(argc, argv);
    const int documents = argc > 1 ? qMax(1, atoi(argv[1])) : 20;
    const int kilobytes = argc > 2 ? qMax(1, atoi(argv[2])) : 180;
    const int repeat = argc > 3 ? qMax(1, atoi(argv[3])) : 3;

    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < documents; ++i) {
        paths << dir.path() + QStringLiteral("/doc%1.php").arg(i);
        QFile file(paths.last());
        if (file.open(QIODevice::WriteOnly))
            file.write(phpDocument(i, qsizetype(kilobytes) * 1024));
    }

    struct TFigures
    {
        long Idle = -1, Added = -1, Later = -1;
    };
    // One process of a side; its figures are kept when smaller than those kept.
    auto run = [&](const QString &program, const QString &mode, TFigures &kept) {
        QTemporaryDir config;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), config.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, QStringList{mode} + paths);
        if (!child.waitForFinished(600000)) {
            child.kill();
            child.waitForFinished();
            return;
        }
        const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
        if (words.size() != 3)
            return;
        const long idle = words[0].toLong(), loaded = words[1].toLong(), later = words[2].toLong();
        const auto keepSmaller = [](long &k, long value) {
            if (k < 0 || value < k)
                k = value;
        };
        keepSmaller(kept.Idle, idle);
        keepSmaller(kept.Added, loaded - idle);
        keepSmaller(kept.Later, later - idle);
    };
    TFigures ours, peer;
    for (int r = 0; r < repeat; ++r) {
        run(QCoreApplication::applicationFilePath(), QStringLiteral("--ours"), ours);
        run(QStringLiteral(BARE_EDITOR), QStringLiteral("--memory"), peer);
    }
    std::printf("%d documents of %d KB (smallest of %d runs each, alternating)\n", documents,
                kilobytes, repeat);
    std::printf("%-44s %10s %10s %7s\n", "", "ours", "bare", "ratio");
    std::printf("%-44s %10.1f %10.1f %6.2fx\n", "RSS idle (MB)", ours.Idle / 1024.0,
                peer.Idle / 1024.0, double(ours.Idle) / qMax(1L, peer.Idle));
    std::printf("%-44s %10.2f %10.2f %6.2fx\n", "added per document (MB), background work done",
                ours.Added / 1024.0 / documents, peer.Added / 1024.0 / documents,
                double(ours.Added) / qMax(1L, peer.Added));
    std::printf("%-44s %10.2f %10.2f %6.2fx\n", "added per document (MB), 10 s later",
                ours.Later / 1024.0 / documents, peer.Later / 1024.0 / documents,
                double(ours.Later) / qMax(1L, peer.Later));
    return 0;
}
