// Times tag and bracket matching 50,000 lines apart, beside a full engine scan and xmllint.
//
// Tag and bracket matching on a 100,000-line document whose partner lies 50,000 lines away:
// how many lines each search reads and how long it takes, beside a full scan of the same
// document by the engine (what a search that starts at line 1 costs at least) and xmllint
// parsing it (a peer that has to read every line). A search reads its lines through the stored
// range words, so it should read no more than the lines between the two partners.
//
// usage: match [--repeat N] [--lines N]

#include "BenchPeers.h"
#include "syntax/SynTokenMatch.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebHighlighterMisc.h"
#include "syntax/WebLineSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdio>

namespace {

// A line source that counts the lines read from it.
class TCountingLines : public IWebLineSource
{
public:
    explicit TCountingLines(const TWebLineList &lines) : FLines(lines) {}
    int LineCount() const override { return FLines.LineCount(); }
    QString Line(int index) const override
    {
        ++FRead;
        return FLines.Line(index);
    }
    quint32 LineRange(int index) const override { return FLines.LineRange(index); }
    int Read() const { return FRead; }
    void Reset() { FRead = 0; }

private:
    const TWebLineList &FLines;
    mutable int FRead = 0;
};

// An HTML document: an outer <div> on line `open` closed on line `close`, a script block with a
// "{" and "}" on the same lines, and filler markup, script and PHP lines between.
QStringList makeDocument(int lines, int open, int close)
{
    static const char *const filler[] = {
        "<p class=\"x\">Some <b>bold</b> text &amp; a <a href=\"#\">link</a>.</p>",
        "<div><span>nested</span> <?php echo $value; ?></div>",
        "<ul><li>one</li><li>two</li></ul>",
        "<table><tr><td>1</td><td>2</td></tr></table>",
    };
    QStringList doc;
    doc.reserve(lines);
    for (int i = 0; i < lines; ++i) {
        if (i == open)
            doc << QStringLiteral("<div id=\"outer\"><script>function f() {</script>");
        else if (i == close)
            doc << QStringLiteral("<script>}</script></div>");
        else
            doc << QString::fromLatin1(filler[i % 4]);
    }
    return doc;
}

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int repeat = 5;
    int lineCount = 100000;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--repeat"))
            repeat = qMax(1, args.at(i + 1).toInt());
        else if (args.at(i) == QLatin1String("--lines"))
            lineCount = qMax(10, args.at(i + 1).toInt());
    }
    const int open = lineCount / 4;
    const int close = open + lineCount / 2;

    TWebEngine engine;
    TWebHtmlSyn h;
    h.SetEngine(&engine);
    TWebLineList lines(makeDocument(lineCount, open, close));
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < repeat; ++r)
        lines.Rescan(h);
    const qint64 fullNs = t.nsecsElapsed() / repeat;

    TCountingLines source(lines);
    const QList<TSynTokenMatch> braces = {{"{", "}", stkEsSymbol}};
    const QString openLine = lines.Line(open), closeLine = lines.Line(close);
    struct Search
    {
        const char *name;
        TBufferCoord point;
        bool tag;
    };
    const Search searches[] = {
        {"tag forwards", {int(openLine.indexOf(QLatin1String("div"))) + 1, open + 1}, true},
        {"tag backwards", {int(closeLine.lastIndexOf(QLatin1String("div"))) + 1, close + 1}, true},
        {"brace forwards", {int(openLine.indexOf(QLatin1Char('{'))) + 1, open + 1}, false},
        {"brace backwards", {int(closeLine.indexOf(QLatin1Char('}'))) + 1, close + 1}, false},
    };
    std::printf("document: %d lines, partners on lines %d and %d (%d lines apart)\n", lineCount,
                open + 1, close + 1, close - open);
    std::printf("%-18s %8s %12s %10s\n", "search", "result", "lines read", "ms");
    for (const Search &s : searches) {
        int result = 0;
        source.Reset();
        t.restart();
        for (int r = 0; r < repeat; ++r) {
            TSynTokenMatched m;
            result = s.tag ? FindMatchingTag(h, source, s.point, m)
                           : FindMatchingToken(h, source, s.point, braces, m);
        }
        const qint64 ns = t.nsecsElapsed() / repeat;
        std::printf("%-18s %8d %12d %10.2f\n", s.name, result, source.Read() / repeat, ms(ns));
    }
    std::printf("%-18s %8s %12d %10.2f\n", "full engine scan", "-", lineCount, ms(fullNs));
    const qint64 peer = xmllintDocumentNs(makeDocument(lineCount, open, close), repeat);
    if (peer >= 0)
        std::printf("%-18s %8s %12d %10.2f\n", "xmllint --html", "-", lineCount, ms(peer));
    else
        std::printf("xmllint not found: no peer figure\n");
    return 0;
}
