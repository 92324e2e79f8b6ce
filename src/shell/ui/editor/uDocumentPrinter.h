#pragma once

#include <Qsci/qsciprinter.h>

#include <QDateTime>
#include <QString>

class QsciScintilla;

// The printer of the documents: a header with the file name at the left, the page number and
// count in the middle and the header text at the right, and the footer text centred. The page
// count comes from a first layout pass that draws nothing. Pages get the default margins until
// the page set-up gives others.
class TDocumentPrinter : public QsciPrinter
{
public:
    explicit TDocumentPrinter(PrinterMode mode = ScreenResolution);
    // Millimetres on every side: inside what printers can print on.
    static QMarginsF DefaultMargins();

    QString FileName;
    QString HeaderText;
    QString FooterText;
    QDateTime When = QDateTime::currentDateTime();

    // Prints the lines (all for -1) on this printer: a layout pass for the page count, then the
    // pages. False when the printer could not be started.
    bool PrintDocument(QsciScintilla *editor, int fromLine = -1, int toLine = -1);
    int PageCount() const { return FPageCount; }

    void formatPage(QPainter &painter, bool drawing, QRect &area, int pagenr) override;

private:
    int FPageCount = 0;
    int FLastPage = 0;
};
