/*
 * Turns the hint's marked-up lines into coloured runs, sizes and places a tooltip window from
 * them, and paints them. ShowHint stores the result and measures it; paintEvent later splits the
 * stored lines again through the same LineRuns, so the measured and the drawn text agree. Both
 * work out fonts and line height for themselves, so a change to one must be made in the other.
 */
#include "codeintel/insight/ui/uCodeParamHintWindow.h"

#include <Qsci/qsciscintilla.h>

#include <QPainter>
#include <QRegularExpression>

namespace {

// An unlisted name gives black. The table has no alpha bytes, but QColor built from a QRgb ignores
// alpha, so the colours come out opaque.
QColor namedColour(const QString &name)
{
    static const struct
    {
        const char *name;
        QRgb rgb;
    } colours[] = {{"clBlack", 0x000000}, {"clNavy", 0x000080},   {"clGreen", 0x008000},
                   {"clGray", 0x808080},  {"clMaroon", 0x800000}, {"clBlue", 0x0000FF},
                   {"clRed", 0xFF0000}};
    for (const auto &c : colours) {
        if (name == QLatin1String(c.name))
            return QColor(c.rgb);
    }
    return Qt::black;
}

} // namespace

TCodeParamHintWindow::TCodeParamHintWindow(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    setPalette(p);
    setAutoFillBackground(true);
}

// With the parts "foo(", "$a;", "$b" and ")" and boldIndex 1, the runs are "foo(", a bold "$a", ",
// ", "$b" and ")". The first and last parts never count as parameters, and a line of a single part
// ignores boldIndex.
QList<TCodeParamHintWindow::TRun> TCodeParamHintWindow::LineRuns(const QString &line, int boldIndex)
{
    static const QRegularExpression command(QStringLiteral(R"(\\(color|style)\{([^}]*)\})"));
    QList<TRun> runs;
    const QStringList parts = TCodeParamHint::SplitParts(line);
    const bool signature = parts.size() > 1;
    // Colour and style live outside the loop, so a command stays in force across the following
    // parts until another replaces it.
    QColor colour = Qt::black;
    bool styleBold = false;
    for (int i = 0; i < parts.size(); ++i) {
        QString part = parts.at(i);
        const bool parameter = signature && i > 0 && i < parts.size() - 1;
        if (parameter && part.endsWith(QLatin1Char(';')))
            part.chop(1);
        const bool bold = signature && i == boldIndex;
        qsizetype at = 0;
        auto it = command.globalMatch(part);
        auto flush = [&](qsizetype end) {
            if (end > at)
                runs.append({part.mid(at, end - at), colour, bold || styleBold});
        };
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            flush(m.capturedStart());
            if (m.captured(1) == QLatin1String("color"))
                colour = namedColour(m.captured(2));
            else
                styleBold = m.captured(2) == QLatin1String("B+");
            // Moving past the command keeps its text out of the runs: in \color{clRed}x, at
            // becomes 13 and the final flush adds just the x, in red.
            at = m.capturedEnd();
        }
        flush(part.size());
        if (parameter && i < parts.size() - 2)
            runs.append({QStringLiteral(", "), Qt::black, false});
    }
    return runs;
}

void TCodeParamHintWindow::ShowHint(const TCodeParamHintResult &result, QsciScintilla *editor,
                                    bool listAbove)
{
    FResult = result;
    if (!result.MayShow || result.Lines.isEmpty() || !editor) {
        hide();
        return;
    }
    const QFontMetrics metrics(font());
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    int width = 0;
    for (const QString &line : result.Lines) {
        int w = 0;
        for (const TRun &run : LineRuns(line, result.BoldIndex))
            w += (run.Bold ? boldMetrics : metrics).horizontalAdvance(run.Text);
        width = std::max(width, w);
    }
    const int lineHeight = metrics.boundingRect(QStringLiteral("Wj")).height();
    const int height = lineHeight * int(result.Lines.size()) + 2 * Margin + 2;
    resize(width + 2 * Margin + 2, height);
    // CallLine and CallColumn count from 1, the editor from 0; a column of 0 is clamped to the
    // start of the line.
    const long position =
        editor->positionFromLineIndex(result.CallLine - 1, std::max(0, result.CallColumn - 1));
    const int x =
        int(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position));
    const int y =
        int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
    QPoint at = editor->viewport()->mapToGlobal(QPoint(x, y));
    // The point is the top of the call's line, so the window moves up by its own height to end
    // there, or down by one text line to leave the call readable.
    if (!listAbove)
        at.ry() -= height;
    else
        at.ry() += int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    move(at);
    show();
    update();
}

void TCodeParamHintWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.boundingRect(QStringLiteral("Wj")).height();
    int y = Margin + 1;
    for (const QString &line : FResult.Lines) {
        int x = Margin + 1;
        for (const TRun &run : LineRuns(line, FResult.BoldIndex)) {
            QFont f = font();
            f.setBold(run.Bold);
            painter.setFont(f);
            painter.setPen(run.Colour);
            // drawText takes a baseline, and the regular font's ascent serves bold runs too, so
            // the whole line shares one.
            painter.drawText(x, y + metrics.ascent(), run.Text);
            x += QFontMetrics(f).horizontalAdvance(run.Text);
        }
        y += lineHeight;
    }
}
