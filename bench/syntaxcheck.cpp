// Times the live syntax check of a 20,000-line document to its results, beside php -l.
//
// The live syntax check on a 20,000-line document: the time from the start of a check to the
// delivery of its results (PHP's lint, the engine scan and the comment scan), beside a bare
// `php -l` of the same file; and the time the user-interface thread spends starting the check
// (copying the editor's text and writing the interpreter's copy). Cold is the first run, warm
// the best of the later ones.
//
//   bench/syntaxcheck [runs]

#include "codeintel/WebCodeManager.h"
#include "syntax/WebLineSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdio>

namespace {

// A document of PHP functions and classes with markup between them, 20,000 lines.
QString makeDocument()
{
    QStringList lines;
    int n = 0;
    while (lines.size() < 20000) {
        ++n;
        lines << "<div class=\"item\"><?php echo $title; ?></div>"
              << "<?php" << QStringLiteral("//TODO: check item %1").arg(n)
              << QStringLiteral("function item_%1($a, $b = array()) {").arg(n) << "    $total = 0;"
              << "    foreach ($b as $key => $value) {"
              << "        $total += strlen($key) * $value; // sum"
              << "    }"
              << "    return sprintf('%d items: %s', $total, htmlspecialchars($a));"
              << "}" << QStringLiteral("class Item%1 extends ArrayObject {").arg(n)
              << "    const LIMIT = 10;"
              << "    private $name = 'x';"
              << "    public function name() { return $this->name; }"
              << "}"
              << "?>";
    }
    lines.resize(20000);
    return lines.join(QLatin1Char('\n'));
}

struct TTimes
{
    double cold = -1;
    double warm = -1;
    void add(int run, double ms)
    {
        if (run == 0)
            cold = ms;
        else
            warm = warm < 0 ? ms : std::min(warm, ms);
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(2, atoi(argv[1])) : 6;
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    if (php.isEmpty()) {
        std::fprintf(stderr, "no php on the PATH\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doc.php"));
    const QString text = makeDocument();
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(text.toUtf8());
    }

    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setText(text);
    TWebCodeManager manager;
    manager.SetEditorTextReader([](QObject *e, QByteArray &text) {
        text = static_cast<QsciScintilla *>(e)->text().toUtf8();
        return true;
    });
    manager.SyntaxCheck().TempFolder = dir.path();
    int deliveries = 0;
    QObject::connect(&manager, &TWebCodeManager::OnUserItemsCheck, &manager,
                     [&](const TCodeUserItems &, const TCodeUserItems &) { ++deliveries; });
    manager.AddFile(file);
    manager.OpenEditor(file, &editor);
    manager.SetActiveEditor(&editor);
    manager.SyntaxCheckTimer()->stop();
    // The first parse holds the parser lock the scan needs: let it finish.
    while (manager.FileState(file) != cfsParsed)
        app.processEvents(QEventLoop::AllEvents, 50);

    TTimes delivery, start;
    for (int run = 0; run < runs; ++run) {
        while (!manager.SyntaxCheckWorker()->IsWorkerIdle())
            app.processEvents(QEventLoop::AllEvents, 10);
        const int before = deliveries;
        QElapsedTimer t;
        t.start();
        manager.StartSyntaxCheck();
        start.add(run, t.nsecsElapsed() / 1e6);
        while (deliveries == before)
            app.processEvents(QEventLoop::AllEvents, 5);
        delivery.add(run, t.nsecsElapsed() / 1e6);
        manager.SyntaxCheckTimer()->stop();
    }

    TTimes bare;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(php, PhpSyntaxCheckArguments(file, QString()));
        p.waitForFinished(60000);
        bare.add(run, t.nsecsElapsed() / 1e6);
    }

    std::printf("syntax check of a 20,000-line document (%d runs, ms; cold / warm best)\n", runs);
    std::printf("  %-44s %9.1f / %9.1f\n", "ours: start of the check to delivery", delivery.cold,
                delivery.warm);
    std::printf("  %-44s %9.1f / %9.1f\n", "peer: bare php -l of the same file", bare.cold,
                bare.warm);
    std::printf("  %-44s %9.1f / %9.1f\n", "ours: user-interface thread starting it", start.cold,
                start.warm);
    std::printf("  engine errors %lld, PHP errors %lld\n",
                static_cast<long long>(manager.EngineErrors().size()),
                static_cast<long long>(manager.PhpErrors().size()));
    return 0;
}
