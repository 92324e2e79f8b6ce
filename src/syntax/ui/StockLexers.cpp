/*
 * Supplies what QScintilla asks of a highlighter: word lists, style names, colours and fonts for
 * VBScript, and the main word list for several SQL dialects. The splitting of text into styles is
 * done by Scintilla's own lexers, which get their words from keywords() and return style numbers
 * that the other methods translate. The SQL part joins a common list with the extra words of a
 * dialect and caches the result for all lexers of that dialect.
 */
#include "syntax/ui/StockLexers.h"

#include <QByteArray>

const char *TVBScriptLexer::keywords(int set) const
{
    // QScintilla numbers keyword sets from 1 and takes a null pointer to mean that the set does
    // not exist. This language has just the one set.
    if (set != 1)
        return nullptr;
    // The words are in lower case because Scintilla's VBScript lexer lowers the text before it
    // looks a word up. The pieces are joined by the compiler, so each needs its space at the end:
    // without it "erase" and "error" would become one word.
    return "and as byref byval call case class const dim do each else elseif empty end erase "
           "error eqv exit explicit false for function get goto if imp in is let loop me mod "
           "new next not nothing null on option or preserve private property public randomize "
           "redim rem resume select set step sub then to true until wend while with xor";
}

// An empty result tells QScintilla that the style number is not in use, so a style added to the
// enum needs a case here as well.
QString TVBScriptLexer::description(int style) const
{
    switch (style) {
    case Default:
        return tr("Default");
    case Comment:
        return tr("Comment");
    case Number:
        return tr("Number");
    case Keyword:
        return tr("Keyword");
    case String:
        return tr("String");
    case Preprocessor:
        return tr("Preprocessor");
    case Operator:
        return tr("Operator");
    case Identifier:
        return tr("Identifier");
    case Date:
        return tr("Date");
    case UnclosedString:
        return tr("Unclosed string");
    }
    return {};
}

// Default, Operator and Identifier have no case and take the base class colour. An unclosed string
// looks the same as a closed one; only its description differs.
QColor TVBScriptLexer::defaultColor(int style) const
{
    switch (style) {
    case Comment:
        return QColor(0x00, 0x80, 0x00);
    case Number:
        return QColor(0x00, 0x80, 0x80);
    case Keyword:
        return QColor(0x00, 0x00, 0x80);
    case String:
    case UnclosedString:
        return QColor(0x80, 0x00, 0x80);
    case Preprocessor:
        return QColor(0x80, 0x80, 0x00);
    case Date:
        return QColor(0x80, 0x00, 0x00);
    }
    return QsciLexer::defaultColor(style);
}

QFont TVBScriptLexer::defaultFont(int style) const
{
    // Starts from the base font, so that family and size stay common to all styles and only the
    // weight or slant changes.
    QFont f = QsciLexer::defaultFont(style);
    if (style == Keyword)
        f.setBold(true);
    if (style == Comment)
        f.setItalic(true);
    return f;
}

namespace {

// Used for every dialect, 0 included. As in the list above, a piece that lost its space at the end
// would fuse two words into one.
const char kStandard[] =
    "absolute action add all alter and any are as asc assertion at authorization avg begin "
    "between bit both by cascade cascaded case cast catalog char character check close coalesce "
    "collate column commit connect connection constraint constraints continue convert "
    "corresponding count create cross current current_date current_time current_timestamp "
    "current_user cursor date day deallocate dec decimal declare default deferrable deferred "
    "delete desc describe distinct domain double drop else end escape except exception exec "
    "execute exists external extract false fetch first float for foreign found from full get "
    "global go goto grant group having hour identity immediate in index indicator initially "
    "inner input insert int integer intersect interval into is isolation join key language last "
    "leading left level like local lower match max min minute module month names national "
    "natural nchar next no not null nullif numeric of on only open option or order outer "
    "output overlaps primary prior privileges procedure public read real references relative "
    "restrict revoke right rollback rows schema scroll second section select session set size "
    "smallint some sql sqlstate substring sum system_user table temporary then time timestamp "
    "to trailing transaction trim true union unique unknown update upper usage user using "
    "value values varchar varying view when where with work write year zone";

// Gives only the words to add to kStandard. Dialect 0 and numbers without a case get an empty
// string, which means the standard list alone. Some words, such as "connect" for Oracle, are in
// both lists; that does no harm, since a word only has to be found.
const char *dialectExtra(int dialect)
{
    switch (dialect) {
    case 1: // MySQL
        return "auto_increment binary blob databases delayed engine enum explain fields "
               "fulltext if ifnull ignore limit lock longblob longtext mediumint mediumtext "
               "offset optimize regexp rename replace rlike show straight_join tables "
               "tinyint tinytext unlock unsigned use zerofill";
    // Both versions share one list.
    case 2: // MSSQL 2000
    case 3: // MSSQL 7
        return "backup bigint break browse bulk checkpoint clustered compute contains "
               "containstable datetime dbcc deny disk distributed dump errlvl fillfactor "
               "freetext holdlock identity_insert identitycol image kill lineno load money "
               "nocheck nonclustered ntext nvarchar off offsets openquery openrowset print "
               "proc raiserror readtext reconfigure replication restore return rowcount "
               "rowguidcol rule save setuser shutdown statistics textsize top tran trigger "
               "truncate tsequal uniqueidentifier updatetext waitfor while writetext";
    case 4: // Ingres
        return "byref call copy dbevent define disable enable endloop excluding "
               "ifnull integrity message modify permit raise register remove repeat "
               "return rule savepoint unique varbyte";
    case 5: // Interbase 6
        return "active after before blob computed containing cstring database entry_point "
               "filter gen_id generator inactive manual merge module_name post_event "
               "returning_values returns segment shadow starting suspend trigger variable "
               "wait";
    case 6: // Oracle
        return "access audit cluster comment compress connect exclusive file identified "
               "increment initial lock long maxextents minus mlslabel mode modify noaudit "
               "nocompress nowait number offline online pctfree prior raw rename resource "
               "row rowid rownum share start successful synonym sysdate trigger uid "
               "validate varchar2";
    case 7: // Sybase
        return "bigint break checkpoint clustered compute datetime dbcc dump holdlock "
               "identity_insert kill lineno load money nonclustered nvarchar print proc "
               "raiserror readtext reconfigure return rowcount save setuser shutdown "
               "statistics textsize tinyint top tran trigger truncate waitfor while";
    }
    return "";
}

} // namespace

// Set 1 is replaced by the dialect's list; the other sets stay those of QsciLexerSQL.
const char *TSqlLexer::keywords(int set) const
{
    if (set != 1)
        return QsciLexerSQL::keywords(set);
    // The caller gets a bare pointer, so the bytes must outlive the call. The arrays are static
    // and are not changed once filled, which keeps earlier pointers valid.
    static QByteArray sets[8];
    // Keeps the index within the eight entries: a dialect of 8 or -1 is treated as 0, the standard
    // words.
    const int d = (FDialect >= 0 && FDialect < 8) ? FDialect : 0;
    if (sets[d].isEmpty()) {
        sets[d] = kStandard;
        const QByteArray extra = dialectExtra(d);
        // The space parts the lists: without it MySQL would get "zoneauto_increment" in place of
        // "zone" and "auto_increment".
        if (!extra.isEmpty())
            sets[d] += ' ' + extra;
    }
    return sets[d].constData();
}
