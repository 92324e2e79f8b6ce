// Times styling a mixed PHP/HTML text whole, our lexer beside QsciLexerHTML, attaching counted.
//
// The text is the corpus's .php files joined until the wanted size, styled in a fresh
// QsciScintilla with our web lexer, and in the same run with QScintilla's own HTML lexer (which
// also colours embedded PHP). Attaching a lexer sets up its styles, and QsciLexerHTML's
// attaching already lexes the text, so the figure to compare is attaching and then styling what
// is not styled yet, until the whole text is. Then the cost of re-styling after one edit at the
// top that opens a comment (everything below changes) and one that changes nothing below.
// Ratios are ours / QsciLexerHTML.
//
// usage: style [--repeat N] [--mb SIZE] FOLDER   (FOLDER: scripts/bench-corpus)

#include "syntax/WebHighlighter.h"
#include "syntax/ui/WebLexer.h"
#include "syntax/ui/editor/uMainHighlighters.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using SB = QsciScintillaBase;

QByteArray loadText(const QString &folder, qint64 wanted)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.php")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    std::sort(files.begin(), files.end());
    QByteArray text;
    for (const QString &f : files) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        if (QString::fromUtf8(bytes).toUtf8() != bytes)
            continue; // keep to valid UTF-8, as the editor holds it
        text += bytes;
        if (!text.endsWith('\n'))
            text += '\n';
        if (text.size() >= wanted)
            break;
    }
    return text;
}

struct StyleTimes
{
    double attach = 1e300; // setLexer on an editor holding the text
    double total = 1e300;  // attaching and styling the rest, until the whole text is styled

    void keepBest(const StyleTimes &run)
    {
        attach = std::min(attach, run.attach);
        total = std::min(total, run.total);
    }
};

// Milliseconds to attach the lexer to a fresh editor holding the text and to style what it left
// unstyled.
StyleTimes styleAll(const QByteArray &text, QsciLexer *lexer)
{
    QsciScintilla ed;
    ed.setUtf8(true);
    ed.SendScintilla(SB::SCI_SETTEXT, 0ul, text.constData());
    StyleTimes times;
    QElapsedTimer t;
    t.start();
    ed.setLexer(lexer);
    times.attach = double(t.nsecsElapsed()) / 1e6;
    ed.SendScintilla(SB::SCI_COLOURISE, (unsigned long)ed.SendScintilla(SB::SCI_GETENDSTYLED), -1l);
    times.total = double(t.nsecsElapsed()) / 1e6;
    if (ed.SendScintilla(SB::SCI_GETENDSTYLED) != ed.SendScintilla(SB::SCI_GETLENGTH))
        std::fprintf(stderr, "style: %s left part of the text unstyled\n", lexer->language());
    ed.setLexer(nullptr);
    return times;
}

// Milliseconds to re-style after replacing `at` bytes at the top with `with`.
double restyleAfterEdit(const QByteArray &text, QsciLexer *lexer, int at, const char *with)
{
    QsciScintilla ed;
    ed.setUtf8(true);
    ed.SendScintilla(SB::SCI_SETTEXT, 0ul, text.constData());
    ed.setLexer(lexer);
    ed.SendScintilla(SB::SCI_COLOURISE, 0ul, -1l);
    ed.SendScintilla(SB::SCI_INSERTTEXT, at, with);
    QElapsedTimer t;
    t.start();
    const long from = ed.SendScintilla(SB::SCI_GETENDSTYLED);
    ed.SendScintilla(SB::SCI_COLOURISE, (unsigned long)from, -1l);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    ed.setLexer(nullptr);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int repeat = 3;
    double mb = 5;
    while (args.size() >= 2 && args[0].startsWith(QLatin1String("--"))) {
        if (args[0] == QLatin1String("--repeat"))
            repeat = qMax(1, args[1].toInt());
        else if (args[0] == QLatin1String("--mb"))
            mb = qMax(0.1, args[1].toDouble());
        args = args.mid(2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: style [--repeat N] [--mb SIZE] FOLDER\n");
        return 2;
    }
    const QByteArray text = loadText(args[0], qint64(mb * 1024 * 1024));
    if (text.isEmpty()) {
        std::fprintf(stderr, "style: no .php file under %s\n", qPrintable(args[0]));
        return 1;
    }
    const int lines = int(text.count('\n'));

    TMainHighlighters highlighters;
    StyleTimes ours, theirs;
    double oursOpen = 1e300, oursSame = 1e300, theirsOpen = 1e300;
    for (int r = 0; r < repeat; ++r) {
        {
            TWebLexer lexer(highlighters.WebHtml);
            ours.keepBest(styleAll(text, &lexer));
        }
        {
            QsciLexerHTML lexer;
            theirs.keepBest(styleAll(text, &lexer));
        }
        {
            TWebLexer lexer(highlighters.WebHtml);
            oursOpen = std::min(oursOpen, restyleAfterEdit(text, &lexer, 0, "<!-- "));
        }
        {
            TWebLexer lexer(highlighters.WebHtml);
            oursSame = std::min(oursSame, restyleAfterEdit(text, &lexer, 0, "x"));
        }
        {
            QsciLexerHTML lexer;
            theirsOpen = std::min(theirsOpen, restyleAfterEdit(text, &lexer, 0, "<!-- "));
        }
    }
    std::printf("text: %.2f MB, %d lines (best of %d)\n", double(text.size()) / (1024.0 * 1024.0),
                lines, repeat);
    std::printf("attach lexer        ours %9.1f ms   QsciLexerHTML %9.1f ms\n", ours.attach,
                theirs.attach);
    std::printf("attach + style all  ours %9.1f ms   QsciLexerHTML %9.1f ms   ratio %.2f\n",
                ours.total, theirs.total, ours.total / theirs.total);
    std::printf("after \"<!-- \" at top ours %9.1f ms   QsciLexerHTML %9.1f ms   ratio %.2f\n",
                oursOpen, theirsOpen, oursOpen / theirsOpen);
    std::printf("after \"x\" at top     ours %9.3f ms\n", oursSame);
    return 0;
}
