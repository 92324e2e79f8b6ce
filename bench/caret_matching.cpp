// Times the matching display per caret move in a 100,000-line HTML document, beside full scans.
//
// The matching display while the caret moves through a 100,000-line HTML document in a real
// editor: time and range-word lines scanned per caret move (the display recomputes the match on
// every move), first for moves line by line, then for jumps far apart, then after an edit near the
// top. Beside it a full engine scan of the document (what one re-scan per move would cost) and
// xmllint parsing the same document (a peer that reads every line).
//
// usage: caret_matching [--repeat N] [--lines N]

#include "BenchPeers.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"
#include "syntax/ui/editor/uEditorLineSource.h"
#include "syntax/ui/editor/uEditorMatching.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>

namespace {

QStringList makeDocument(int lines)
{
    static const char *const filler[] = {
        "<p class=\"x\">Some <b>bold</b> text &amp; a <a href=\"#\">link</a>.</p>",
        "<div><span>nested</span> <?php if ($a) { echo f($value); } ?></div>",
        "<ul><li>one</li><li>two</li></ul>",
        "<script>function g(a) { return [a, (a + 1)]; }</script>",
    };
    QStringList doc;
    doc.reserve(lines);
    for (int i = 0; i < lines; ++i)
        doc << QString::fromLatin1(filler[i % 4]);
    return doc;
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int repeat = 3;
    int lineCount = 100000;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--repeat"))
            repeat = qMax(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--lines"))
            lineCount = qMax(100, args.at(i + 1).toInt());
    }
    const QStringList doc = makeDocument(lineCount);

    TSettingsStore settings;
    TCodeEditor editor;
    editor.SetLineEnding(1);
    editor.LoadText(doc.join(QLatin1Char('\n')));
    TEditorLineSource lines(&editor);
    std::unique_ptr<TWebBase> h(
        CreateDocumentHighlighter(QStringLiteral("SyntaxItemMulti2"), nullptr));
    lines.SetHighlighter(h.get());
    TEditorMatching matching(&editor, &lines, &settings);

    std::printf("document: %d lines\n", lineCount);
    std::printf("%-28s %8s %14s %12s\n", "caret moves", "moves", "lines/move", "ms/move");
    auto run = [&](const char *name, const QList<QPair<int, int>> &moves) {
        lines.ResetLinesScanned();
        QElapsedTimer t;
        t.start();
        for (int r = 0; r < repeat; ++r)
            for (const auto &[line, column] : moves)
                editor.setCursorPosition(line, column);
        const qint64 ns = t.nsecsElapsed() / repeat;
        const qsizetype n = moves.size();
        std::printf("%-28s %8lld %14.2f %12.4f\n", name, qint64(n),
                    double(lines.LinesScanned()) / double(n * repeat), ms(ns) / double(n));
    };
    QList<QPair<int, int>> down, jumps;
    for (int i = 0; i < 2000; ++i)
        down << qMakePair(lineCount / 2 + i, 1 + (i % 40));
    QRandomGenerator random(7);
    for (int i = 0; i < 500; ++i)
        jumps << qMakePair(int(random.bounded(lineCount)), int(random.bounded(60)));
    run("first pass to the end", {qMakePair(lineCount - 1, 5)});
    run("line by line (middle)", down);
    run("random jumps", jumps);
    editor.setCursorPosition(10, 0);
    editor.insert(QStringLiteral("<b>"));
    run("after an edit on line 11", down);

    TWebEngine engine;
    TWebHtmlSyn plain;
    plain.SetEngine(&engine);
    TWebLineList list(doc);
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < repeat; ++r)
        list.Rescan(plain);
    std::printf("%-28s %8s %14d %12.4f\n", "full engine scan", "-", lineCount,
                ms(t.nsecsElapsed() / repeat));
    const qint64 peer = xmllintDocumentNs(doc, repeat);
    if (peer >= 0)
        std::printf("%-28s %8s %14d %12.4f\n", "xmllint --html", "-", lineCount, ms(peer));
    else
        std::printf("xmllint not found: no peer figure\n");
    return 0;
}
