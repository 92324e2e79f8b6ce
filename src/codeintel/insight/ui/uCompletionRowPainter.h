#pragma once

// Draws one row of the completion list: the image cell, then the provider's display text scanned
// with the completion highlighter in the context of the list's kind, so names take the colours
// they have in the editor. A text split by the column mark gets a kind column whose words are
// drawn right-aligned in blue, the rest after it in colour; a PHP variable or symbol turns the
// rest of the text plain black (a parameter list after "(").

#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QRect>
#include <QString>

class QPainter;
class TCodeInsight;
class TWebBase;

class TCompletionRowPainter
{
public:
    static constexpr int ImageWidth = 20;
    static constexpr int TextMargin = 2;

    // The range the highlighter starts the display text in, by the provider's list kind; throws
    // std::logic_error for a kind the list does not know.
    static quint32 RangeFor(const TCodeInsight &provider);

    void SetHighlighter(TWebBase *highlighter) { FHighlighter = highlighter; }
    void SetFont(const QFont &font) { FFont = font; }

    void Paint(QPainter &painter, const QRect &rect, const TCodeInsight &provider, int row,
               bool focused, const QIcon &icon, const QPalette &palette);

private:
    enum Mode
    {
        Plain,
        Coloured
    };
    // Draws the text from x (baseline of the row) and returns the width written.
    int drawText(QPainter &painter, const QString &text, int x, int y, Mode mode, bool focused,
                 const QPalette &palette, quint32 range, bool measureOnly);

    TWebBase *FHighlighter = nullptr;
    QFont FFont;
};
