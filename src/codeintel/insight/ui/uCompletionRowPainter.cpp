/*
 * Draws one completion row: an icon column, then text coloured by the highlighter in a range
 * chosen from the provider's mode. Paint splits the display text at its column mark and calls
 * drawText once to measure the left column, then to draw each column; text without a mark is drawn
 * in one go. The highlighter is shared between these calls, so drawText sets its range and line
 * anew each time.
 */
#include "codeintel/insight/ui/uCompletionRowPainter.h"

#include "codeintel/insight/uCodeInsight.h"
#include "syntax/WebAttribute.h"
#include "syntax/WebHighlighter.h"

#include <QFontMetrics>
#include <QPainter>

#include <stdexcept>

// The cast to int lets case 10 stand beside the named modes. A context id is merged into fixed
// bits: id 5 for an attribute gives 0xE005. A mode without a case throws, so a new mode needs one
// here before its rows can be painted.
quint32 TCompletionRowPainter::RangeFor(const TCodeInsight &provider)
{
    switch (int(provider.CompletionMode())) {
    case ccmHtmlSpecialEntity:
    case ccmHtmlTemplate:
        return 0;
    case ccmHtmlOpenTag:
    case ccmCssTag:
        return 0x600;
    case ccmHtmlCloseTag:
        return 0x700;
    case ccmHtmlAttribute:
        return quint32(provider.ContextId()) | 0xE000;
    case ccmCssProperty:
        return 0x20008000;
    case ccmCssPropertyValue:
        return quint32(provider.ContextId()) | 0x2000A000;
    case ccmPhpScope:
    case ccmPhpMembers:
    case 10:
        return 0x60100000;
    default:
        throw std::logic_error("CompletionMode not handled!");
    }
}

// Returns the width the text takes, as x advances piece by piece from start. With measureOnly
// nothing is painted, but the same tokens and fonts are gone through, so the measured width
// matches the drawn one.
int TCompletionRowPainter::drawText(QPainter &painter, const QString &text, int x, int y, Mode mode,
                                    bool focused, const QPalette &palette, quint32 range,
                                    bool measureOnly)
{
    const int start = x;
    auto fontFor = [this](quint8 style) {
        QFont f = FFont;
        f.setBold(style & wfsBold);
        f.setItalic(style & wfsItalic);
        f.setUnderline(style & wfsUnderline);
        return f;
    };
    auto put = [&](const QString &piece, const QColor &colour, quint8 style) {
        const QFont f = fontFor(style);
        if (!measureOnly) {
            painter.setFont(f);
            painter.setPen(focused ? palette.color(QPalette::HighlightedText) : colour);
            painter.drawText(x, y, piece);
        }
        x += QFontMetrics(f).horizontalAdvance(piece);
    };
    const QColor blue(0, 0, 255);
    if (!FHighlighter) {
        put(text, mode == Plain ? blue : palette.color(QPalette::Text), 0);
        return x - start;
    }
    FHighlighter->SetRange(range);
    FHighlighter->SetLine(text, 0);
    // Once a PHP variable or symbol token turns up, it and the rest of the text are black and
    // unstyled, whatever their own attributes; a focused row still uses the highlighted text
    // colour.
    bool black = false;
    // The count ends the loop after 9999 tokens if the highlighter never reports the end of the
    // line.
    int guard = 0;
    while (!FHighlighter->GetEol() && ++guard < 10000) {
        const QString piece = FHighlighter->GetToken();
        const int kind = FHighlighter->GetTokenKindOrdinal();
        if (kind == stkPhpVariable || kind == stkPhpSymbol)
            black = true;
        QColor colour = palette.color(QPalette::Text);
        quint8 style = 0;
        if (black) {
            colour = Qt::black;
        } else if (mode == Plain) {
            colour = blue;
        } else if (const TWebAttribute *attribute = FHighlighter->GetTokenAttribute()) {
            if (attribute->Foreground().kind == TWebColor::Rgb)
                colour = QColor::fromRgb(attribute->Foreground().rgb);
            style = attribute->Style();
        }
        put(piece, colour, black ? 0 : style);
        FHighlighter->Next();
    }
    return x - start;
}

void TCompletionRowPainter::Paint(QPainter &painter, const QRect &rect,
                                  const TCodeInsight &provider, int row, bool focused,
                                  const QIcon &icon, const QPalette &palette)
{
    painter.save();
    const QRect image(rect.left(), rect.top(), ImageWidth, rect.height());
    painter.fillRect(image, palette.color(QPalette::Base));
    if (!icon.isNull())
        icon.paint(&painter, QRect(image.left() + 2, image.top() + 1, 16, 16));
    const QRect rest(rect.left() + ImageWidth, rect.top(), rect.width() - ImageWidth,
                     rect.height());
    painter.fillRect(rest,
                     focused ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
    // Long text is cut at the row's edge and can't run over the icon; restore lifts the clip.
    painter.setClipRect(rest);

    auto &p = const_cast<TCodeInsight &>(provider);
    const quint32 range = RangeFor(provider);
    const QString text = p.GetDisplayText(row);
    const int textStart = rest.left() + TextMargin + 4;
    const QFontMetrics metrics(FFont);
    const int baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    const qsizetype mark = text.indexOf(CodeCompletionColumnMark);
    if (mark >= 0) {
        const QString left = text.left(mark);
        QString right = text.mid(mark + 1);
        // The left column is right-aligned in at least 50 pixels, or 100 after a double mark. With
        // 50, a left text 30 wide starts at textStart + 20 and the right one at textStart + 55; a
        // left text 60 wide widens the column, giving textStart and textStart + 65.
        int kindWidth = 50;
        if (right.startsWith(CodeCompletionColumnMark)) {
            right.remove(0, 1);
            kindWidth = 100;
        }
        const int leftWidth = drawText(painter, left, 0, 0, Plain, focused, palette, range, true);
        kindWidth = std::max(kindWidth, leftWidth);
        const int kindRight = textStart + kindWidth;
        drawText(painter, left, kindRight - leftWidth, baseline, Plain, focused, palette, range,
                 false);
        drawText(painter, right, kindRight + 5, baseline, Coloured, focused, palette, range, false);
    } else {
        drawText(painter, text, textStart, baseline + 2, Coloured, focused, palette, range, false);
    }
    painter.restore();
}
