/*
 * Prints an editor's text with a header and footer on each page. PrintDocument runs the same print
 * twice through one painter; formatPage is called back for the pages, and the highest page number
 * it sees in the first run becomes the count shown in the second. Both runs must therefore lay the
 * text out alike.
 */
#include "shell/ui/editor/uDocumentPrinter.h"

#include "shell/uPreviewPaths.h"

#include <QPainter>

namespace {

QFont headerFont(const QPaintDevice *device)
{
    // 12 pixels on a screen of 96 dots per inch, at the device's resolution.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    // At 600 dots per inch this gives 12 * 600 / 96 = 75 pixels; the floor of 1 keeps the size
    // valid.
    font.setPixelSize(qMax(1, qRound(12.0 * device->logicalDpiY() / 96.0)));
    return font;
}

} // namespace

TDocumentPrinter::TDocumentPrinter(PrinterMode mode) : QsciPrinter(mode)
{
    setCopyCount(1);
    setPageMargins(DefaultMargins(), QPageLayout::Millimeter);
}

QMarginsF TDocumentPrinter::DefaultMargins()
{
    return QMarginsF(15, 15, 15, 15);
}

void TDocumentPrinter::formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr)
{
    FLastPage = qMax(FLastPage, pagenr);
    const QFont font = headerFont(painter.device());
    const QFontMetrics metrics(font, painter.device());
    const int line = metrics.height();
    const int gap = line / 2;
    const QRect header(area.left(), area.top(), area.width(), line);
    // QRect::bottom() is the last row inside, hence the + 1: with rows 0 to 99 and a line of 10,
    // the footer takes rows 90 to 99.
    const QRect footer(area.left(), area.bottom() - line + 1, area.width(), line);
    if (drawing) {
        painter.save();
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter, FileName);
        painter.drawText(
            header, Qt::AlignHCenter | Qt::AlignVCenter,
            ExpandPrintMacros(QStringLiteral("$PAGENUM$/$PAGECOUNT$"), pagenr, FPageCount, When));
        painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter,
                         ExpandPrintMacros(HeaderText, pagenr, FPageCount, When));
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
                         ExpandPrintMacros(FooterText, pagenr, FPageCount, When));
        painter.restore();
    }
    // Done even when nothing is drawn, so that the layout pass breaks pages where the real one
    // does. In the same example the text keeps rows 15 to 84.
    area.setTop(area.top() + line + gap);
    area.setBottom(area.bottom() - line - gap);
}

bool TDocumentPrinter::PrintDocument(QsciScintilla *editor, int fromLine, int toLine)
{
    QPainter painter;
    if (!painter.begin(this))
        return false;
    // The layout pass: every page is measured and none drawn, since all lie before the first
    // page asked for.
    const QPageRanges ranges = pageRanges();
    setFromTo(1000000, 1000000);
    FLastPage = 0;
    FPageCount = 0;
    printRange(editor, painter, fromLine, toLine);
    FPageCount = qMax(1, FLastPage);
    setPageRanges(ranges);
    const bool ok = printRange(editor, painter, fromLine, toLine);
    painter.end();
    return ok;
}
