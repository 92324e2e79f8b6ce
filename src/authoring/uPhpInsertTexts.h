#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The texts the PHP and phpDoc insert commands put into a document. Every text uses CR LF as
// its line break (the insertion channel turns it into the document's own) and takes the indent
// text where a block's inner line begins.

// One wrap command: the text before and the text after the selection (or the caret).
struct TInsertWrapText
{
    const char *Handler; // the command's handler name
    const char *Caption; // the item's caption
    QString Before;
    QString After;
};

// A row of a wrap table as written in the tables: in Before and After "\n" stands for a line
// break and "\t" for the indent text.
struct TInsertWrapRow
{
    const char *Handler;
    const char *Caption;
    const char *Before;
    const char *After;
};
QList<TInsertWrapText> ExpandWrapRows(const TInsertWrapRow *rows, int count, const QString &indent);

// The PHP opening and closing tags, in menu order (the first row is "<?php ... ?>").
QList<TInsertWrapText> PhpTagTexts(const QString &indent);
// The thirteen control structures, in menu order ("if" to "return").
QList<TInsertWrapText> PhpControlTexts(const QString &indent);
// Class, function and variable skeletons (menu handler first, toolbar handler second).
QList<TInsertWrapText> PhpDeclarationTexts(const QString &indent);
// include, require, include_once, require_once.
QList<TInsertWrapText> PhpFileTexts();

// The 34 server variable keys, in menu order.
const QStringList &PhpServerVariables();
// `$_SERVER["KEY"]`.
QString PhpServerVariableText(const QString &key);

// The phpDocumentor tags with a parameter: their item numbers (1 to 36 without 12) and
// captions, in number order; the inline tags are numbers 30 to 36.
struct TPhpDocTag
{
    int Number;
    const char *Caption;
};
const QList<TPhpDocTag> &PhpDocTags();
// The 28 fixed tags of the hidden drop-down (tag names without "@").
const QStringList &PhpDocFixedTags();

// The documentation block: with no lines a wrap of "/**", "*" | "*", "*/"; otherwise the lines
// prefixed with "* " between "/**" and "*/".
struct TDocBlock
{
    bool Wrap = false; // no lines: wrap Before/After around the caret
    QString Before;
    QString After;
    QString Text; // the block that replaces the selection
};
TDocBlock PhpDocBlock(const QStringList &lines);

// The lines of a text as a multi-line text box splits them: at line breaks only; a break at the
// very end starts no further line, and an empty text has none.
QStringList SplitMemoLines(const QString &text);

// The indent text of inserted blocks: the lines of "tab.dat" joined with CR LF.
QString IndentTextFromLines(const QStringList &lines);

// How an empty element is closed under the markup version setting (0..2 HTML, 3..5 XHTML).
QString EmptyElementEnding(int htmlVersion);
