/*
 * Declares two highlighters that leave the scanning to Scintilla and override only the data it is
 * given: words, style names, colours and fonts.
 */
#pragma once

#include <Qsci/qscilexer.h>
#include <Qsci/qscilexersql.h>

// VBScript through Scintilla's own "vbscript" lexer.
class TVBScriptLexer : public QsciLexer
{
    Q_OBJECT

public:
    // These are the style numbers that Scintilla's VBScript lexer writes into the document, so the
    // values are fixed.
    enum
    {
        Default = 0,
        Comment = 1,
        Number = 2,
        Keyword = 3,
        String = 4,
        Preprocessor = 5,
        Operator = 6,
        Identifier = 7,
        Date = 8,
        UnclosedString = 9
    };

    explicit TVBScriptLexer(QObject *parent = nullptr) : QsciLexer(parent) {}
    const char *language() const override { return "VBScript"; }
    const char *lexer() const override { return "vbscript"; }
    bool caseSensitive() const override { return false; }
    const char *keywords(int set) const override;
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
};

// The SQL highlighter with the keyword sets of one dialect.
class TSqlLexer : public QsciLexerSQL
{
    Q_OBJECT

public:
    explicit TSqlLexer(int dialect, QObject *parent = nullptr)
        : QsciLexerSQL(parent), FDialect(dialect)
    {}
    int Dialect() const { return FDialect; }
    const char *keywords(int set) const override;

private:
    // Set once by the constructor. It may be out of range: keywords() then falls back to the
    // standard words, while Dialect() still returns the number as given.
    int FDialect;
};
