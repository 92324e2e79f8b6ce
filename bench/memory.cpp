// Memory: resident size of our main window idle after start-up, and what each large document adds
// (20 PHP files of about 180 KB, each opened as its own document), beside bench/bare_editor (a bare
// main window with QScintilla editors and Scintilla's own HTML lexer) opening the same files. Each
// side runs in a process of its own, several times; the smallest figures count.
//
// usage: memory [documents=20] [kilobytes=180] [repeat=3]
#include "BareEditor.h"
#include "shell/ui/mainform/Main.h"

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

// The child on our side: opens the files in our main window and prints "idle-KB loaded-KB".
int measure(const QStringList &paths)
{
    TMainForm form;
    form.CreateProgramForms();
    form.show();
    settle(&form);
    const long idle = residentKilobytes();
    for (const QString &path : paths)
        form.OpenDocument(path);
    settle(&form);
    std::printf("%ld %ld\n", idle, residentKilobytes());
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

    auto run = [&](const QString &program, const QString &mode) {
        long idle = -1, loaded = -1;
        for (int r = 0; r < repeat; ++r) {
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
                continue;
            }
            const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
            if (words.size() != 2)
                continue;
            const long i = words[0].toLong(), l = words[1].toLong();
            if (idle < 0 || i < idle)
                idle = i;
            if (loaded < 0 || l - i < loaded)
                loaded = l - i;
        }
        return QPair<long, long>(idle, loaded);
    };
    const auto [oursIdle, oursAdded] =
        run(QCoreApplication::applicationFilePath(), QStringLiteral("--ours"));
    const auto [peerIdle, peerAdded] = run(QStringLiteral(BARE_EDITOR), QStringLiteral("--memory"));
    std::printf("%d documents of %d KB (smallest of %d runs)\n", documents, kilobytes, repeat);
    std::printf("%-30s %10s %10s %7s\n", "", "ours", "bare", "ratio");
    std::printf("%-30s %10.1f %10.1f %6.2fx\n", "RSS idle (MB)", oursIdle / 1024.0,
                peerIdle / 1024.0, double(oursIdle) / qMax(1L, peerIdle));
    std::printf("%-30s %10.2f %10.2f %6.2fx\n", "added per document (MB)",
                oursAdded / 1024.0 / documents, peerAdded / 1024.0 / documents,
                double(oursAdded) / qMax(1L, peerAdded));
    return 0;
}
