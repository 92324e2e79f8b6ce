// The PHP scanner through the highlighters' token interface: token kinds, the TokenID markers,
// symbol codes and the flags that steer how names are read, block start and end in every host,
// comments, doc comments, strings, heredoc, Smarty templates, the range word across lines, and
// robustness against hostile input.

#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"
#include "syntax/WebPhpNames.h"
#include "syntax/WebPhpScanner.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// Stands between the tokens of two lines. A described token holds a slash and a kind name, so this
// bare mark can't be mistaken for one.
const QString LineBreak = QStringLiteral("¶");
// Used as the last entry of an expected list: tokens() compares exactly what comes before it and,
// after it, asks only that tokens follow and that none is of a PHP kind. It lets a row stop where
// the host language takes over.
const QString RestNotPhp = QStringLiteral("…");

// The test is a range check, so it holds only while the PHP kinds stay contiguous in the enum,
// with stkPhpWhitespace first and stkPhpError last.
bool isPhpKind(int kind)
{
    return kind >= stkPhpWhitespace && kind <= stkPhpError;
}

// "text/Kind" with the keyword or function id or the symbol code after "#".
QString describe(const TWebBase &h)
{
    // Kind names are shortened for the tables: "stkPhpKey" becomes "Key", while "stkMLTag" keeps
    // its language prefix and becomes "MLTag". PHP symbols and markup symbols therefore stay apart
    // as "Symbol" and "MLSymbol".
    QString kind = WebTokenKindName(h.GetTokenKind());
    kind.remove(0, 3); // "stk"
    if (kind.startsWith(QLatin1String("Php")))
        kind.remove(0, 3);
    // The slash is a separator even when the token itself holds one. In the tables "</MLTag" is
    // the token "<" of kind MLTag, and "<//MLTag" is the token "</".
    QString s = h.GetToken() + QLatin1Char('/') + kind;
    switch (h.GetTokenKind()) {
    // Marker tokens are of the keyword kind too, with negative ids. The rows below expect -2 for a
    // dollar sign, -3 for "@", -4 for the "php" of an open tag, -5 for the echo mark, and -6 and
    // -7 for the heredoc name at its start and its end.
    case stkPhpKey:
        s += QLatin1Char('#') + QString::number(h.GetPhpKeywordId());
        break;
    case stkPhpFunction:
        s += QLatin1Char('#') + QString::number(h.GetPhpFunctionId());
        break;
    case stkPhpSymbol:
        s += QLatin1Char('#') + QString::number(h.GetPhpSymbolId());
        break;
    default:
        break;
    }
    return s;
}

struct Scan
{
    // Runs in parallel with kinds: both lists get an entry for each line break, so one index
    // serves both.
    QStringList tokens;  // described tokens, LineBreak between lines
    QList<int> kinds;    // kind of each token (LineBreak: -1)
    // Holds one word per scanned line and no entry for line breaks, so it is indexed by line and
    // not by token.
    QList<quint32> ends; // range word at the end of each line
};

// Scans the lines as one text. ResetRange() comes first, so a highlighter can be used for several
// scans without state from the last one leaking in. Callers that read ends.last() must pass at
// least one line.
Scan scanLines(TWebBase &h, const QStringList &lines)
{
    Scan r;
    h.ResetRange();
    quint32 range = h.GetRange();
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            r.tokens << LineBreak;
            r.kinds << -1;
        }
        // The saved word has to be set before SetLine(), since it tells the scanner which state
        // the line starts in, such as inside a string or a heredoc.
        h.SetRange(range);
        h.SetLine(lines.at(i), i);
        // A token is read before Next() is called, because SetLine() already leaves the
        // highlighter on the first token. An empty line is at its end at once and adds no token,
        // only its range word.
        while (!h.GetEol()) {
            r.tokens << describe(h);
            r.kinds << h.GetTokenKind();
            h.Next();
        }
        // Taken only once the line is used up: the word then describes the state after the last
        // token, which is what the next line must start from.
        range = h.GetRange();
        r.ends << range;
    }
    return r;
}

quint32 field(quint32 range, WebRange::Field f)
{
    return WebRange::get(range, f);
}

// An open heredoc has a flag of its own in the word, so the PhpRange field can't be read as a
// state while that flag is set. The function returns 7 in that case, which lets callers compare
// with sprHeredoc as with the other states.
int phpRangeOf(quint32 range)
{
    return field(range, WebRange::PhpHeredoc) ? 7 : int(field(range, WebRange::PhpRange));
}

} // namespace

// Qt Test calls the private slots in order, and a slot with a matching "_data" slot runs once for
// each of its rows. The tests build their highlighters locally with make(), all bound to the one
// engine member, and most go through scanLines(); the fuzz and fixture tests go through
// checkCoverageAndIncremental() instead.
class TestWebPhpScanner : public QObject
{
    Q_OBJECT

    TWebEngine engine;

    // hl: plain, file, html, xhtml, smarty. opts: space-separated short=0|1, asp=1, php4,
    // delims=2 (Smarty delimiters "{{" and "}}").
    std::unique_ptr<TWebBase> make(const QString &hl, const QString &opts = QString())
    {
        // Stays null for a host name not in the list below. tokens() checks the result before use;
        // the other callers pass fixed, known names.
        std::unique_ptr<TWebBase> h;
        if (hl == QLatin1String("plain")) {
            h = std::make_unique<TWebPhpPlainSyn>();
        } else if (hl == QLatin1String("file")) {
            h = std::make_unique<TWebPhpCliSyn>();
        } else if (hl == QLatin1String("html") || hl == QLatin1String("xhtml")) {
            // Kept under its own type at first because the HTML version is set through this
            // class's options. The version matters to PHP as well: it decides whether "</SCRIPT>"
            // in capitals ends a script block.
            auto html = std::make_unique<TWebHtmlSyn>();
            html->Options()->SetHtmlVersion(hl == QLatin1String("html") ? shvHtml401Transitional
                                                                        : shvXHtml10Transitional);
            h = std::move(html);
        } else if (hl == QLatin1String("smarty")) {
            h = std::make_unique<TWebSmartySyn>();
        }
        // Returns the null pointer before the lines below would use it.
        if (!h)
            return h;
        // The engine is not handed over. It is a member of the test object and so outlives the
        // highlighters, which are local to the test methods.
        h->SetEngine(&engine);
        TWebOptionsBase &o = *h->BaseOptions();
        // An empty option string gives no words and leaves the defaults. A word that is not known
        // ends the run through qFatal, so a mistyped option can't quietly test the default
        // settings.
        for (const QString &opt : opts.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (opt == QLatin1String("short=0"))
                o.SetPhpShortOpenTag(false);
            else if (opt == QLatin1String("short=1"))
                o.SetPhpShortOpenTag(true);
            else if (opt == QLatin1String("asp=1"))
                o.SetPhpAspTags(true);
            else if (opt == QLatin1String("php4"))
                o.SetPhpVersion(spvPhp4);
            else if (opt == QLatin1String("delims=2")) {
                // The cast is not checked at run time, so "delims=2" may only be given together
                // with the "smarty" host.
                TWebSmartyOptions *smarty = static_cast<TWebSmartySyn &>(*h).Options();
                smarty->SetSmartyLDelim("{{");
                smarty->SetSmartyRDelim("}}");
            } else
                qFatal("unknown option %s", qPrintable(opt));
        }
        return h;
    }

    // Streams the values in the order of the columns that tokens_data() declares: hl, opts, lines,
    // expected. Qt Test matches them by position and type, so a change to one side needs the same
    // change on the other.
    void addTokenRow(const char *name, const QString &hl, const QString &opts,
                     const QStringList &lines, const QStringList &expected)
    {
        QTest::newRow(name) << hl << opts << lines << expected;
    }

private slots:
    // ---- tokens -------------------------------------------------------------------------------

    void tokens_data()
    {
        // The column names and types must match the QFETCH calls in tokens().
        QTest::addColumn<QString>("hl");
        QTest::addColumn<QString>("opts");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        const QString P = "plain", F = "file";

        // Variables, markers and member access.
        addTokenRow("method call", P, "", {"$obj->run()"},
                    {"$/Key#-2", "obj/Variable", "->/Symbol#26", "run/Method", "(/Symbol#43",
                     ")/Symbol#44"});
        // A run of dollar signs is one marker token with the same id as a single sign, not one
        // token per sign.
        addTokenRow("variable variable", P, "", {"$$a"}, {"$$/Key#-2", "a/Variable"});
        // Outside a string the brace after the dollar is an ordinary symbol and its content is
        // scanned as code. Inside double quotes the whole expression is one token, as the string
        // rows show.
        addTokenRow("dollar brace", P, "", {"${'a'}"},
                    {"$/Key#-2", "{/Symbol#47", "'a'/String", "}/Symbol#48"});
        // The dollar sign is a marker only when a name, a brace or another dollar follows. Here a
        // blank follows, so it is an error, and the "a" behind it is a plain name, not a variable.
        addTokenRow("dollar alone", P, "", {"$ a"}, {"$/Error", " /Whitespace", "a/Identifier"});
        addTokenRow("silence", P, "", {"@@f()"},
                    {"@@/Key#-3", "f/Identifier", "(/Symbol#43", ")/Symbol#44"});
        // "count" would be looked up as a function on its own. After "::" the lookup is skipped,
        // as it is after "->".
        addTokenRow("static member", P, "", {"Foo::count"},
                    {"Foo/Identifier", "::/Symbol#42", "count/Method"});
        addTokenRow("member not looked up", P, "", {"$x->count()"},
                    {"$/Key#-2", "x/Variable", "->/Symbol#26", "count/Method", "(/Symbol#43",
                     ")/Symbol#44"});
        addTokenRow("backslash is an error in PHP 4", P, "php4", {"\\a"},
                    {"\\/Error", "a/Identifier"});

        // Names of namespaces: the separator is a symbol, the segments are names whatever they
        // spell, and the words later PHP versions made keywords are keywords.
        addTokenRow("qualified name", P, "", {"\\App\\Enum\\Match"},
                    {"\\/Symbol#52", "App/Identifier", "\\/Symbol#52", "Enum/Identifier",
                     "\\/Symbol#52", "Match/Identifier"});
        // A segment without lower-case letters still counts as a constant: "PHP" and "X" here,
        // against "App" in the row above, which is an identifier.
        addTokenRow("upper-case segment", P, "", {"PHP\\X"},
                    {"PHP/Const", "\\/Symbol#52", "X/Const"});
        // A single leading separator keeps the function lookup: "strlen" gets 3937, the id it has
        // without the separator.
        addTokenRow(
            "leading separator before a function", P, "", {"\\strlen('a')"},
            {"\\/Symbol#52", "strlen/Function#3937", "(/Symbol#43", "'a'/String", ")/Symbol#44"});
        // Without the separator "echo" would be keyword 24. A segment of a qualified name must not
        // turn into a keyword.
        addTokenRow("leading separator before a keyword word", P, "", {"\\echo"},
                    {"\\/Symbol#52", "echo/Identifier"});
        addTokenRow(
            "namespace-relative name", P, "", {"namespace\\f()"},
            {"namespace/Key#4405", "\\/Symbol#52", "f/Identifier", "(/Symbol#43", ")/Symbol#44"});
        // The effect of "new" lasts over the separators. "A" alone would be a constant and
        // "strlen" a function, yet both are identifiers as parts of a class name.
        addTokenRow("new with a qualified name", P, "", {"new \\A\\strlen"},
                    {"new/Key#55", " /Whitespace", "\\/Symbol#52", "A/Identifier", "\\/Symbol#52",
                     "strlen/Identifier"});
        // Carries the state after a separator over a line end. The brace that starts the next line
        // is an ordinary symbol, and "B" in it is still read by the upper-case rule.
        addTokenRow("separator before a line break", P, "", {"use A\\", "{B};"},
                    {"use/Key#76", " /Whitespace", "A/Const", "\\/Symbol#52", LineBreak,
                     "{/Symbol#47", "B/Const", "}/Symbol#48", ";/Symbol#51"});
        // The text ends right after the separator, so nothing is there to be read as the next
        // segment.
        addTokenRow("separator at the end", P, "", {"A\\"}, {"A/Const", "\\/Symbol#52"});
        // The ids run on alphabetically from 4398, with the double-underscore words last. 4399 and
        // 4407 are missing here because they belong to "enum" and "trait", which affect or depend
        // on the next word and have rows of their own.
        addTokenRow("later keywords", P, "",
                    {"callable finally fn goto insteadof match namespace readonly yield",
                     "__DIR__ __NAMESPACE__ __TRAIT__"},
                    {"callable/Key#4398",  " /Whitespace",      "finally/Key#4400",
                     " /Whitespace",       "fn/Key#4401",       " /Whitespace",
                     "goto/Key#4402",      " /Whitespace",      "insteadof/Key#4403",
                     " /Whitespace",       "match/Key#4404",    " /Whitespace",
                     "namespace/Key#4405", " /Whitespace",      "readonly/Key#4406",
                     " /Whitespace",       "yield/Key#4408",    LineBreak,
                     "__DIR__/Key#4409",   " /Whitespace",      "__NAMESPACE__/Key#4410",
                     " /Whitespace",       "__TRAIT__/Key#4411"});
        addTokenRow("later keywords are names in PHP 4", P, "php4", {"yield Trait"},
                    {"yield/Identifier", " /Whitespace", "Trait/Identifier"});
        // "trait" makes the next word a declared name, so even "echo" is an identifier and not
        // keyword 24.
        addTokenRow("trait declares its name", P, "", {"trait echo"},
                    {"trait/Key#4407", " /Whitespace", "echo/Identifier"});
        addTokenRow("enum declares", P, "", {"enum Suit"},
                    {"enum/Key#4399", " /Whitespace", "Suit/Identifier"});
        // The word is a keyword only when it declares something. Followed by "extends" or "::", or
        // placed after "new", it is a name, in any case of letters.
        addTokenRow("enum as a class name", P, "", {"enum extends B; new Enum(); enum::x"},
                    {"enum/Identifier", " /Whitespace", "extends/Key#37", " /Whitespace",
                     "B/Identifier", ";/Symbol#51", " /Whitespace", "new/Key#55", " /Whitespace",
                     "Enum/Identifier", "(/Symbol#43", ")/Symbol#44", ";/Symbol#51", " /Whitespace",
                     "enum/Identifier", "::/Symbol#42", "x/Method"});
        addTokenRow("member named like a keyword", P, "", {"$a->match"},
                    {"$/Key#-2", "a/Variable", "->/Symbol#26", "match/Method"});
        addTokenRow("numbers of later versions", P, "", {"0b101 0o17 0X1F 1_000 1.5e1_0 1."},
                    {"0b101/Number", " /Whitespace", "0o17/Number", " /Whitespace", "0X1F/Number",
                     " /Whitespace", "1_000/Number", " /Whitespace", "1.5e1_0/Number",
                     " /Whitespace", "1./Number"});
        // A number stops at the first underscore that has no digit on both sides. What is left,
        // "__0" and "_", is scanned as a name, and without a lower-case letter it is a constant.
        addTokenRow("underscore only between digits", P, "", {"1__0 1_"},
                    {"1/Number", "__0/Const", " /Whitespace", "1/Number", "_/Const"});
        // PHP 4 has neither form, so the number ends after its first digit. "b1" has a lower-case
        // letter and is an identifier; "_0" has none and is a constant.
        addTokenRow("numbers in PHP 4", P, "php4", {"0b1 1_0"},
                    {"0/Number", "b1/Identifier", " /Whitespace", "1/Number", "_0/Const"});

        // Names: keywords and functions by version, constants, declared names.
        addTokenRow("true any case", P, "", {"TRUE True true"},
                    {"TRUE/Key#73", " /Whitespace", "True/Key#73", " /Whitespace", "true/Key#73"});
        // Keywords are looked up without regard to case before the upper-case rule is tried; in
        // the other order "ECHO" would be a constant.
        addTokenRow("keyword before upper case rule", P, "", {"ECHO"}, {"ECHO/Key#24"});
        // The lone underscore shows the exact rule: a constant is a name without lower-case
        // letters, and it needs no upper-case letter either.
        addTokenRow("constants", P, "", {"E_ALL MY_CONST _ X1"},
                    {"E_ALL/Const", " /Whitespace", "MY_CONST/Const", " /Whitespace", "_/Const",
                     " /Whitespace", "X1/Const"});
        addTokenRow("identifiers", P, "", {"Foo foo_BAR"},
                    {"Foo/Identifier", " /Whitespace", "foo_BAR/Identifier"});
        addTokenRow("function", P, "", {"strlen("}, {"strlen/Function#3937", "(/Symbol#43"});
        // After "function" the name is not looked up, so a method or function may share its name
        // with a built-in one and still be an identifier.
        addTokenRow("declared function name", P, "", {"function strlen("},
                    {"function/Key#43", " /Whitespace", "strlen/Identifier", "(/Symbol#43"});
        // A declared name skips the upper-case rule too; otherwise "FOO" would be a constant.
        addTokenRow("declared constant-like name", P, "", {"class FOO"},
                    {"class/Key#15", " /Whitespace", "FOO/Identifier"});
        addTokenRow("new", P, "", {"new Exception"},
                    {"new/Key#55", " /Whitespace", "Exception/Identifier"});
        // The comma keeps the list of names going: "D" follows a comma after "implements" and is
        // an identifier, where the upper-case rule alone would make it a constant.
        addTokenRow("php5 class list", P, "", {"class A extends B implements C, D {"},
                    {"class/Key#15", " /Whitespace", "A/Identifier", " /Whitespace",
                     "extends/Key#37", " /Whitespace", "B/Identifier", " /Whitespace",
                     "implements/Key#46", " /Whitespace", "C/Identifier", ",/Symbol#50",
                     " /Whitespace", "D/Identifier", " /Whitespace", "{/Symbol#47"});
        // In PHP 4 "implements" is a plain name and starts no list, so "C" falls to the upper-case
        // rule. The list that "extends" opened is still running, though, and the comma makes "D" a
        // class name again.
        addTokenRow("php4 class list", P, "php4", {"class A extends B implements C, D {"},
                    {"class/Key#15", " /Whitespace", "A/Identifier", " /Whitespace",
                     "extends/Key#37", " /Whitespace", "B/Identifier", " /Whitespace",
                     "implements/Identifier", " /Whitespace", "C/Const", ",/Symbol#50",
                     " /Whitespace", "D/Identifier", " /Whitespace", "{/Symbol#47"});
        // The semicolon ends the list opened by "extends". The later comma doesn't bring it back,
        // so both "B" and "C" are constants.
        addTokenRow("semicolon ends a name list", P, "", {"extends A; B, C"},
                    {"extends/Key#37", " /Whitespace", "A/Identifier", ";/Symbol#51",
                     " /Whitespace", "B/Const", ",/Symbol#50", " /Whitespace", "C/Const"});
        addTokenRow("try php5", P, "", {"try"}, {"try/Key#74"});
        addTokenRow("try php4", P, "php4", {"try"}, {"try/Identifier"});
        // The function tables depend on the version in both directions. "aggregate" is known only
        // under PHP 4 and "array_combine" only under the default version; where a name is not
        // known it is an identifier.
        addTokenRow("aggregate php4", P, "php4", {"aggregate"}, {"aggregate/Function#86"});
        addTokenRow("aggregate php5", P, "", {"aggregate"}, {"aggregate/Identifier"});
        addTokenRow("array_combine php4", P, "php4", {"array_combine"},
                    {"array_combine/Identifier"});
        addTokenRow("array_combine php5", P, "", {"array_combine"}, {"array_combine/Function#129"});
        // That a name is being declared has to be part of the range word, or "strlen" on the
        // second line would be looked up as a function.
        addTokenRow("flags survive a line break", P, "", {"function", "strlen"},
                    {"function/Key#43", LineBreak, "strlen/Identifier"});

        // Numbers.
        addTokenRow("malformed fraction in PHP 4", P, "php4", {"1.e5"},
                    {"1./Error", "e5/Identifier"});
        // Under the default version a dot without digits may still be followed by an exponent. In
        // the PHP 4 row above, the error covers "1." and "e5" becomes a name.
        addTokenRow("fraction without digits", P, "", {"1.e5"}, {"1.e5/Number"});
        addTokenRow("hex without digits", P, "", {"0x"}, {"0x/Error"});
        // Only the lower-case "0x" prefix is known in PHP 4, so the number is "0" and the rest is
        // a name without lower-case letters.
        addTokenRow("upper case X in PHP 4", P, "php4", {"0X1F"}, {"0/Number", "X1F/Const"});
        addTokenRow("leading dot", P, "", {".5"}, {".5/Number"});
        addTokenRow("numbers", P, "", {"0x1fA 12 1.5 1e10 2.5E-3 .5e2"},
                    {"0x1fA/Number", " /Whitespace", "12/Number", " /Whitespace", "1.5/Number",
                     " /Whitespace", "1e10/Number", " /Whitespace", "2.5E-3/Number", " /Whitespace",
                     ".5e2/Number"});
        // The error token takes in the sign and stops there, and scanning goes on with the name
        // "x".
        addTokenRow("exponent without digits", P, "", {"1e+x"}, {"1e+/Error", "x/Identifier"});
        // A number holds at most one dot. The second one starts a new number, since a digit
        // follows it.
        addTokenRow("second dot ends a number", P, "", {".5.3"}, {".5/Number", ".3/Number"});

        // Open and close tags.
        addTokenRow("long open tag at line end", F, "", {"<?php"}, {"<?/MLTag", "php/Key#-4"});
        // The word after "<?" is compared without regard to case, and the token keeps the spelling
        // of the text.
        addTokenRow("long open tag any case", F, "", {"<?PHP echo"},
                    {"<?/MLTag", "PHP/Key#-4", " /Whitespace", "echo/Key#24"});
        // The long tag needs the word "php" to end there. "phpinfo" goes on, so "<?" counts as a
        // short tag and the whole word is looked up as a function.
        addTokenRow("phpinfo is a short tag", F, "", {"<?phpinfo()"},
                    {"<?/MLTag", "phpinfo/Function#3250", "(/Symbol#43", ")/Symbol#44"});
        // With short tags off nothing opens PHP here, and the line stays one piece of inline text.
        // The echo tag in the next row depends on the same option.
        addTokenRow("phpinfo without short tags", F, "short=0", {"<?phpinfo()"},
                    {"<?phpinfo()/InlineText"});
        addTokenRow("echo tag, short tags off", F, "short=0", {"<?= $a ?>"},
                    {"<?= $a ?>/InlineText"});
        addTokenRow("echo tag", F, "", {"<?= $a ?>"},
                    {"<?/MLTag", "=/Key#-5", " /Whitespace", "$/Key#-2", "a/Variable",
                     " /Whitespace", "?>/MLTag"});
        // ASP tags don't depend on the short tag option. Their "=" is the plain assignment symbol,
        // code 7, not the -5 marker that "<?=" gets.
        addTokenRow("asp echo with short tags off", F, "asp=1 short=0", {"<%= $a %>"},
                    {"<%/MLTag", "=/Symbol#7", " /Whitespace", "$/Key#-2", "a/Variable",
                     " /Whitespace", "%>/MLTag"});
        addTokenRow("asp tags off", F, "", {"<% $a %>"}, {"<% $a %>/InlineText"});
        // With ASP tags off, "%>" is one error token and leaves the scanner in PHP, so the "?>"
        // after it is the tag that closes the block.
        addTokenRow(
            "asp close while asp tags are off", F, "", {"<?php %> ?>"},
            {"<?/MLTag", "php/Key#-4", " /Whitespace", "%>/Error", " /Whitespace", "?>/MLTag"});
        addTokenRow("xml declaration opens a short tag", F, "", {"<?xml version"},
                    {"<?/MLTag", "xml/Identifier", " /Whitespace", "version/Identifier"});
        addTokenRow("inline text around a block", F, "", {"a <b> <?php $x ?> c"},
                    {"a <b> /InlineText", "<?/MLTag", "php/Key#-4", " /Whitespace", "$/Key#-2",
                     "x/Variable", " /Whitespace", "?>/MLTag", " c/InlineText"});
        // The state after the close tag must reach the next line as inline text; only then is the
        // second "<?php" read as an open tag.
        addTokenRow("close tag at line end", F, "", {"<?php $a ?>", "<?php"},
                    {"<?/MLTag", "php/Key#-4", " /Whitespace", "$/Key#-2", "a/Variable",
                     " /Whitespace", "?>/MLTag", LineBreak, "<?/MLTag", "php/Key#-4"});
        // A line comment gives way to the close tag, which ends the block. The two rows below show
        // the contrast: a block comment and a string swallow the tag.
        addTokenRow("close tag in a line comment", F, "", {"<?php // comment ?> text"},
                    {"<?/MLTag", "php/Key#-4", " /Whitespace", "// comment /Comment", "?>/MLTag",
                     " text/InlineText"});
        addTokenRow("close tag in a block comment", F, "", {"<?php /* ?> */"},
                    {"<?/MLTag", "php/Key#-4", " /Whitespace", "/* ?> *//Comment"});
        addTokenRow("close tag in a string", F, "", {"<?php '?>'"},
                    {"<?/MLTag", "php/Key#-4", " /Whitespace", "'?>'/String"});
        addTokenRow("plain php has no close tag", P, "", {"?>"}, {"?/Symbol#0", ">/Symbol#11"});
        // Plain PHP knows no tags at all, so the pair splits into a percent sign, code 31, and a
        // greater-than sign, code 11. In a PHP file the same text is a single error.
        addTokenRow("percent in plain php", P, "", {"%>"}, {"%/Symbol#31", ">/Symbol#11"});
        addTokenRow("script end in html 4.01", "html", "", {"<?php $a </SCRIPT>"},
                    {"<?/MLTag", "php/Key#-4", " /Whitespace", "$/Key#-2", "a/Variable",
                     " /Whitespace", RestNotPhp});
        // XHTML compares the tag name by case, so PHP goes on here and reads the text as a
        // less-than sign, a slash, a constant and a greater-than sign.
        addTokenRow("script end in xhtml needs lower case", "xhtml", "", {"<?php $a </SCRIPT>"},
                    {"<?/MLTag", "php/Key#-4", " /Whitespace", "$/Key#-2", "a/Variable",
                     " /Whitespace", "</Symbol#15", "//Symbol#29", "SCRIPT/Const", ">/Symbol#11"});
        addTokenRow("script end in xhtml", "xhtml", "", {"<?php $a </script>"},
                    {"<?/MLTag", "php/Key#-4", " /Whitespace", "$/Key#-2", "a/Variable",
                     " /Whitespace", RestNotPhp});
        // The script element itself opens PHP, with no "<?" anywhere. The mode lasts over the line
        // end, and the end tag on the next line goes back to the markup kinds.
        addTokenRow(
            "script language php", "html", "", {"<script language=\"php\">$a;", "</script>"},
            {"</MLTag", "script/MLTagName", " /MLWhitespace", "language/MLTagKey", "=/MLSymbol",
             "\"php\"/MLTagKeyValueQuoted", ">/MLTag", "$/Key#-2", "a/Variable", ";/Symbol#51",
             LineBreak, "<//MLTag", "script/MLTagName", ">/MLTag"});
        // The word must end after "script". With a longer word the text stays PHP code.
        addTokenRow("scripts is not a script end", "html", "", {"<?php </scripts"},
                    {"<?/MLTag", "php/Key#-4", " /Whitespace", "</Symbol#15", "//Symbol#29",
                     "scripts/Identifier"});

        // Comments.
        addTokenRow("line comments", P, "", {"# hash", "// slashes"},
                    {"# hash/Comment", LineBreak, "// slashes/Comment"});
        // "#[" opens an attribute, read as code; "#" before anything else, or under PHP 4, is a
        // comment still. An attribute left open goes on as code on the next line.
        addTokenRow("attribute", P, "", {"#[\\Attribute(\\Attribute::TARGET_CLASS)]"},
                    {"#/Symbol#53", "[/Symbol#45", "\\/Symbol#52", "Attribute/Identifier",
                     "(/Symbol#43", "\\/Symbol#52", "Attribute/Identifier", "::/Symbol#42",
                     "TARGET_CLASS/Method", ")/Symbol#44", "]/Symbol#46"});
        addTokenRow("attribute before a declaration", P, "", {"#[A] function f() {}"},
                    {"#/Symbol#53", "[/Symbol#45", "A/Const", "]/Symbol#46", " /Whitespace",
                     "function/Key#43", " /Whitespace", "f/Identifier", "(/Symbol#43",
                     ")/Symbol#44", " /Whitespace", "{/Symbol#47", "}/Symbol#48"});
        // The bracket has to follow the hash directly; with a blank between them the rest of the
        // line is a comment.
        addTokenRow("hash before a blank and a bracket", P, "", {"# [A]"}, {"# [A]/Comment"});
        addTokenRow("hash at the end", P, "", {"$a; #"},
                    {"$/Key#-2", "a/Variable", ";/Symbol#51", " /Whitespace", "#/Comment"});
        addTokenRow("attribute is a comment in PHP 4", P, "php4", {"#[A]"}, {"#[A]/Comment"});
        // Nothing tells the second line that an attribute is open: it is scanned as ordinary code
        // and the closing brackets are ordinary symbols.
        addTokenRow("attribute left open", P, "", {"#[A(1,", "2)] $b"},
                    {"#/Symbol#53", "[/Symbol#45", "A/Const", "(/Symbol#43", "1/Number",
                     ",/Symbol#50", LineBreak, "2/Number", ")/Symbol#44", "]/Symbol#46",
                     " /Whitespace", "$/Key#-2", "b/Variable"});
        // The line ends right behind the bracket, so the check for the second character must not
        // depend on more text following.
        addTokenRow("attribute open at the end of the text", P, "", {"#["},
                    {"#/Symbol#53", "[/Symbol#45"});
        addTokenRow("attribute in a PHP block", F, "", {"<?php #[A] ?>x"},
                    {"<?/MLTag", "php/Key#-4", " /Whitespace", "#/Symbol#53", "[/Symbol#45",
                     "A/Const", "]/Symbol#46", " /Whitespace", "?>/MLTag", "x/InlineText"});
        addTokenRow(
            "block comment over lines", P, "", {"/* a", "b */ $c"},
            {"/* a/Comment", LineBreak, "b *//Comment", " /Whitespace", "$/Key#-2", "c/Variable"});
        // The four characters start like a doc comment but are already complete, so the second
        // star belongs to the end mark.
        addTokenRow("empty block comment", P, "", {"/**/"}, {"/**//Comment"});
        // A doc comment needs a blank or the end of the line after its second star. An "x" there
        // makes it a normal block comment.
        addTokenRow("stars without a blank", P, "", {"/**x */"}, {"/**x *//Comment"});
        addTokenRow("doc comment", P, "", {"/** x */"}, {"/** x *//DocComment"});
        // The opening without text after it counts as a doc comment too. On the next line the tag
        // is highlighted because only blanks and the star stand before it.
        addTokenRow("doc comment at line end", P, "", {"/**", " * @param int $x", " */"},
                    {"/**/DocComment", LineBreak, " * /DocComment", "@param/DocCommentTag",
                     " int $x/DocComment", LineBreak, " *//DocComment"});
        // A tag behind other text is not highlighted, but the "@" still splits the text into two
        // tokens of the same kind.
        addTokenRow("tag not first", P, "", {"/**", " * see @param"},
                    {"/**/DocComment", LineBreak, " * see /DocComment", "@param/DocComment"});
        addTokenRow("no tag on the opening line", P, "", {"/** @param x */"},
                    {"/** /DocComment", "@param x *//DocComment"});
        // The open inline tag is remembered over the line end. The next line's indent and star
        // then belong to the tag token, up to the closing brace.
        addTokenRow("inline tag over two lines", P, "", {"/**", " * {@link Foo", " * bar} text */"},
                    {"/**/DocComment", LineBreak, " * /DocComment", "{@link Foo/DocCommentTag",
                     LineBreak, " * bar}/DocCommentTag", " text *//DocComment"});
        addTokenRow("inline tag later on the line", P, "", {"/**", " * see {@link Foo} too"},
                    {"/**/DocComment", LineBreak, " * see /DocComment", "{@link Foo}/DocCommentTag",
                     " too/DocComment"});
        // The end of the comment wins over an open inline tag, so a forgotten brace can't carry
        // the tag state into the code that follows.
        addTokenRow("inline tag closed by the comment end", P, "", {"/**", " * {@link a", "*/"},
                    {"/**/DocComment", LineBreak, " * /DocComment", "{@link a/DocCommentTag",
                     LineBreak, "*//DocComment"});

        // Strings.
        addTokenRow("plain double-quoted", P, "", {"\"abc\";"}, {"\"abc\"/String", ";/Symbol#51"});
        addTokenRow("empty double-quoted", P, "", {"\"\""}, {"\"\"/String"});
        // Backquotes give two tokens where the empty double-quoted string above gives one.
        addTokenRow("empty backquoted", P, "", {"``"}, {"`/String", "`/String"});
        addTokenRow("variable in text", P, "", {"\"a $b c\""},
                    {"\"a /String", "$b/StringSpecial", " c\"/String"});
        // Without braces only one step of access belongs to the variable: "->p" is taken, and the
        // "[1]" after it is text again.
        addTokenRow("property then text", P, "", {"\"$o->p[1]\""},
                    {"\"/String", "$o->p/StringSpecial", "[1]\"/String"});
        addTokenRow("index", P, "", {"\"$a[1]\""},
                    {"\"/String", "$a[1]/StringSpecial", "\"/String"});
        addTokenRow("name and variable index", P, "", {"\"$a[k]$a[$i]\""},
                    {"\"/String", "$a[k]/StringSpecial", "$a[$i]/StringSpecial", "\"/String"});
        // A bare variable accepts a name, a number or a variable as its index, not a quoted key.
        // The error stops behind the bracket, and the string goes on as text from the quote.
        addTokenRow("quoted index is an error", P, "", {"\"$a['k']\""},
                    {"\"/String", "$a[/Error", "'k']\"/String"});
        addTokenRow("arrow without a name", P, "", {"\"$a-> x\""},
                    {"\"/String", "$a->/Error", " x\"/String"});
        // Braces allow a whole chain of properties and indexes, quoted keys included, and the
        // chain is one token up to the closing brace.
        addTokenRow("brace expression", P, "", {"\"{$a->b['c'][0]}\""},
                    {"\"/String", "{$a->b['c'][0]}/StringSpecial", "\"/String"});
        // The double quotes around the key belong to the expression and don't end the outer
        // string, even with another variable inside them.
        addTokenRow("brace expression with quoted key", P, "", {"\"{$a[\"k$v\"]->p}\""},
                    {"\"/String", "{$a[\"k$v\"]->p}/StringSpecial", "\"/String"});
        addTokenRow("dollar brace expression", P, "", {"\"${a}\""},
                    {"\"/String", "${a}/StringSpecial", "\"/String"});
        // The bracket inside the quoted argument must not end the argument list. The second
        // expression shows a property name given by a nested pair of braces.
        addTokenRow("method calls in a brace expression", P, "",
                    {"\"{$a->b(1, ')')?->c()} {$r->{$f}}\""},
                    {"\"/String", "{$a->b(1, ')')?->c()}/StringSpecial", " /String",
                     "{$r->{$f}}/StringSpecial", "\"/String"});
        // Calls inside braces are not known in PHP 4. The error covers what was read up to the
        // opening bracket, and the rest returns to string text.
        addTokenRow("method call in a brace expression in PHP 4", P, "php4", {"\"{$a->b()}\""},
                    {"\"/String", "{$a->b/Error", "()}\"/String"});
        // The error ends before the quote, so the quote can still close the string and the code
        // after it is not drawn in.
        addTokenRow("unclosed brace expression", P, "", {"\"{$a\""},
                    {"\"/String", "{$a/Error", "\"/String"});
        // A brace opens an expression only when the dollar sign follows at once. Here it is text,
        // the variable is read in its simple form, and the closing brace is text as well.
        addTokenRow("brace and blank", P, "", {"\"{ $a}\""},
                    {"\"/String", "{ /String", "$a/StringSpecial", "}\"/String"});
        // A dollar sign without a name after it stays text, yet it still starts a new token, which
        // is why the text comes in two parts.
        addTokenRow("lone dollar", P, "", {"\"$ $1\""}, {"\"/String", "$ /String", "$1\"/String"});
        // Hexadecimal, octal and letter escapes are special. The unknown "\q" is text and joins
        // the characters after it.
        addTokenRow("escapes", P, "", {"\"\\x41\\101\\n\\q\""},
                    {"\"/String", "\\x41/StringSpecial", "\\101/StringSpecial", "\\n/StringSpecial",
                     "\\q\"/String"});
        // One hexadecimal digit is enough: "\x4" ends before the "g". With no digit at all "\xg"
        // is text, and "\0" is an octal escape of one digit.
        addTokenRow("short escapes", P, "", {"\"\\x4g\\xg\\0\""},
                    {"\"/String", "\\x4/StringSpecial", "g/String", "\\xg/String",
                     "\\0/StringSpecial", "\"/String"});
        addTokenRow("escaped quote", P, "", {"\"a\\\"b\""},
                    {"\"a/String", "\\\"/StringSpecial", "b\"/String"});
        // The backslash doesn't protect a backquote here, so the string ends there and "b" is
        // already code.
        addTokenRow("backquote is not escaped", P, "", {"`a\\`b"},
                    {"`a/String", "\\`/String", "b/Identifier"});
        addTokenRow("double quote in backquotes", P, "", {"`a\"b`"}, {"`a\"b`/String"});
        addTokenRow("single-quoted escapes", P, "", {"'it\\'s'"},
                    {"'it/String", "\\'/StringSpecial", "s'/String"});
        // In single quotes only the escaped quote and the escaped backslash are special; "\n"
        // stays text but starts a token of its own.
        addTokenRow("single-quoted backslashes", P, "", {"'a\\n\\\\b'"},
                    {"'a/String", "\\n/String", "\\\\/StringSpecial", "b'/String"});
        addTokenRow("empty single-quoted", P, "", {"''"}, {"''/String"});
        // The open string is carried from line to line in the range word, and variables are
        // recognised on the later lines too.
        addTokenRow("string over lines", P, "", {"\"abc", "d $e", "f\" g"},
                    {"\"abc/String", LineBreak, "d /String", "$e/StringSpecial", LineBreak,
                     "f\"/String", " /Whitespace", "g/Identifier"});
        addTokenRow("single-quoted over lines", P, "", {"'a", "b'"},
                    {"'a/String", LineBreak, "b'/String"});

        // Heredoc.
        addTokenRow("heredoc", P, "", {"<<<EOT", "text $v \"q\"", "EOT;"},
                    {"<<</Symbol#19", "EOT/Key#-6", LineBreak, "text /String", "$v/StringSpecial",
                     " \"q\"/String", LineBreak, "EOT/Key#-7", ";/Symbol#51"});
        // "eot" differs from the listed name only in case and must not close the heredoc, so it
        // stays string text.
        addTokenRow(
            "heredoc terminator needs its case", P, "", {"<<<EOT", "eot", "EOT"},
            {"<<</Symbol#19", "EOT/Key#-6", LineBreak, "eot/String", LineBreak, "EOT/Key#-7"});
        addTokenRow("heredoc with blanks before the name", P, "", {"<<< MyText", "MyText"},
                    {"<<</Symbol#19", " /Whitespace", "MyText/Key#-6", LineBreak, "MyText/Key#-7"});
        // Text after the name on the same line means no heredoc is opened: the name is an error
        // and the next line is scanned as code.
        addTokenRow(
            "heredoc name followed by text", P, "", {"<<<EOT;", "$a"},
            {"<<</Symbol#19", "EOT/Error", ";/Symbol#51", LineBreak, "$/Key#-2", "a/Variable"});
        // With no name to open anything the operator itself is the error token. symbolCodes_data()
        // leaves out "<<<" for this reason.
        addTokenRow("heredoc without a name", P, "", {"<<< 1"},
                    {"<<</Error", " /Whitespace", "1/Number"});
        // Text after a single-quoted name is not searched for variables, so the first body line is
        // one token despite its "$v" and the unclosed brace. The indent of the closer is part of
        // the closer's token.
        addTokenRow("nowdoc with an indented closer", P, "",
                    {"<<<'EOT'", "  a $v {$w", "  EOT;", "$b"},
                    {"<<</Symbol#19", "'EOT'/Key#-6", LineBreak, "  a $v {$w/String", LineBreak,
                     "  EOT/Key#-7", ";/Symbol#51", LineBreak, "$/Key#-2", "b/Variable"});
        // The quoted name still opens the heredoc under PHP 4, but its body is read like a normal
        // one and "$v" is highlighted.
        addTokenRow("nowdoc in PHP 4", P, "php4", {"<<<'EOT'", "  a $v", "  EOT;", "$b"},
                    {"<<</Symbol#19", "'EOT'/Key#-6", LineBreak, "  a /String", "$v/StringSpecial",
                     LineBreak, "  EOT/Key#-7", ";/Symbol#51", LineBreak, "$/Key#-2",
                     "b/Variable"});
        addTokenRow(
            "quoted heredoc identifier", P, "", {"<<<\"MyText\"", "\tMyText)"},
            {"<<</Symbol#19", "\"MyText\"/Key#-6", LineBreak, "\tMyText/Key#-7", ")/Symbol#44"});
        // The name takes the rest of the line as an error, and no state is kept, so the next line
        // is code.
        addTokenRow("nowdoc quote not closed", P, "", {"<<<'EOT", "$a"},
                    {"<<</Symbol#19", "'EOT/Error", LineBreak, "$/Key#-2", "a/Variable"});
        // The closer is also recognised in mid-line, directly after an expression that ends there.
        addTokenRow("heredoc terminator after an expression", P, "", {"<<<EOT", "{$a}EOT", "$b"},
                    {"<<</Symbol#19", "EOT/Key#-6", LineBreak, "{$a}/StringSpecial", "EOT/Key#-7",
                     LineBreak, "$/Key#-2", "b/Variable"});
        // At a line's start the closer may be indented and followed by anything that cannot
        // continue the name; a name kept by its CRC-8 needs punctuation or the line's end after it.
        addTokenRow("indented closer in an expression", P, "", {"<<<EOT", "  EOTX,", "\tEOT, $b);"},
                    {"<<</Symbol#19", "EOT/Key#-6", LineBreak, "  EOTX,/String", LineBreak,
                     "\tEOT/Key#-7", ",/Symbol#50", " /Whitespace", "$/Key#-2", "b/Variable",
                     ")/Symbol#44", ";/Symbol#51"});
        // The second line starts with the right name, but a letter follows after the blank, so it
        // is text. On the third line a dot follows, which is punctuation, and the name closes the
        // heredoc.
        addTokenRow("crc closer needs punctuation", P, "", {"<<<abc", "  abc def", "abc . $x"},
                    {"<<</Symbol#19", "abc/Key#-6", LineBreak, "  abc def/String", LineBreak,
                     "abc/Key#-7", " /Whitespace", "./Symbol#39", " /Whitespace", "$/Key#-2",
                     "x/Variable"});
        // "abd" ends its line just as "abc" does and has the same length, so only the different
        // checksum keeps it from closing the heredoc.
        addTokenRow(
            "other crc identifier", P, "", {"<<<abc", "abd", "abc"},
            {"<<</Symbol#19", "abc/Key#-6", LineBreak, "abd/String", LineBreak, "abc/Key#-7"});
        addTokenRow("heredoc text is not scanned for tags", F, "",
                    {"<?php <<<EOT", "?> <?php", "EOT"},
                    {"<?/MLTag", "php/Key#-4", " /Whitespace", "<<</Symbol#19", "EOT/Key#-6",
                     LineBreak, "?> <?php/String", LineBreak, "EOT/Key#-7"});

        // Smarty templates.
        addTokenRow("smarty comment", "smarty", "", {"{* note *}"},
                    {"{*/Comment", " note *}/Comment"});
        // The extra star before the end mark belongs to the comment, and the "x" behind it is back
        // in the template's own text.
        addTokenRow("smarty comment with stars", "smarty", "", {"{* a **}x"},
                    {"{*/Comment", " a **}/Comment", RestNotPhp});
        // A star as the last character of a line doesn't end the comment, even with a brace
        // further on in the text.
        addTokenRow("smarty comment over lines", "smarty", "", {"{* a *", "b *}"},
                    {"{*/Comment", " a */Comment", LineBreak, "b *}/Comment"});
        // The hash marks have no operator code of their own in a template and report -1, unlike
        // the 53 of a PHP attribute.
        addTokenRow("smarty config variable", "smarty", "", {"{#title#}"},
                    {"{/MLTag", "#/Symbol#-1", "title/Identifier", "#/Symbol#-1", "}/MLTag"});
        // Template tags have no line comments, so the two slashes are two division operators, code
        // 29 each, and the tag still finds its end.
        addTokenRow("smarty slash is an operator", "smarty", "", {"{$a//2}"},
                    {"{/MLTag", "$/Key#-2", "a/Variable", "//Symbol#29", "//Symbol#29", "2/Number",
                     "}/MLTag"});
        // With doubled delimiters set, the single braces around "b" are no tag and the host reads
        // them.
        addTokenRow("smarty custom delimiters", "smarty", "delims=2", {"{{$a}}{b}"},
                    {"{{/MLTag", "$/Key#-2", "a/Variable", "}}/MLTag", RestNotPhp});
        addTokenRow("smarty ignores php tags", "smarty", "", {"<?php x ?>"}, {RestNotPhp});
    }
    void tokens()
    {
        QFETCH(QString, hl);
        QFETCH(QString, opts);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        auto h = make(hl, opts);
        // Catches a misspelt host name in a row, for which make() returns null.
        QVERIFY(h);
        const Scan got = scanLines(*h, lines);
        // Gives -1 when the row lists its tokens to the end, and the whole scan is then compared.
        const qsizetype rest = expected.indexOf(RestNotPhp);
        if (rest < 0) {
            QCOMPARE(got.tokens, expected);
            return;
        }
        QCOMPARE(got.tokens.mid(0, rest), expected.mid(0, rest));
        // Without this check a scanner that stopped early would pass, since the loop below would
        // have nothing to look at.
        QVERIFY2(got.tokens.size() > rest, "the host scans the rest");
        // Starts at the index of the mark, where the first token after the compared part stands.
        // Line breaks have kind -1 and are skipped.
        for (qsizetype i = rest; i < got.kinds.size(); ++i)
            QVERIFY2(got.kinds[i] < 0 || !isPhpKind(got.kinds[i]), qPrintable(got.tokens[i]));
    }

    // Every operator and its symbol code, alone on a line of plain PHP.
    void symbolCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        // The position in the array is the expected code: "=" is at index 7 and "->" at 26, the
        // numbers the token rows use. An operator added in the middle would shift those after it.
        const char *codes[] = {
            "?",   "&", "&=", "&&", "|",   "|=",  "||", "=",  "==", "===", "=>",  ">",  ">=", ">>",
            ">>=", "<", "<=", "<<", "<<=", "<<<", "+",  "+=", "++", "-",   "-=",  "--", "->", "*",
            "*=",  "/", "/=", "%",  "%=",  "^",   "^=", "!",  "!=", "<>",  "!==", ".",  ".=", ":",
            "::",  "(", ")",  "[",  "]",   "{",   "}",  "~",  ",",  ";",   "\\"};
        // Ties the table to the enum: it must reach up to the backslash, code 52. The attribute
        // hash, code 53, is left out because a lone hash is a comment.
        static_assert(std::size(codes) == spsBackslash + 1);
        for (int i = 0; i <= spsBackslash; ++i) {
            if (i == spsHeredoc)
                continue; // needs an identifier: a table row of its own
            // The operator text doubles as the row name, so a failure names the operator.
            QTest::newRow(codes[i]) << QString::fromLatin1(codes[i]) << i;
        }
    }
    void symbolCodes()
    {
        QFETCH(QString, text);
        QFETCH(int, code);
        auto h = make("plain");
        const Scan got = scanLines(*h, {text});
        // The whole operator must be one token. A scanner that split ">>=" into shorter operators
        // would give more than one entry and fail.
        QCOMPARE(got.tokens, QStringList{text + "/Symbol#" + QString::number(code)});
    }

    // ---- range words --------------------------------------------------------------------------

    void rangeWords()
    {
        // Plain PHP starts in code; a PHP file in its inline text.
        auto plain = make("plain");
        plain->ResetRange();
        // Bits 0 to 16 are zero, so no host state is set. Bit 23 lies in the PHP part, and bits 29
        // and 30 lie above it.
        QCOMPARE(plain->GetRange(), 0x60800000u);
        auto file = make("file");

        struct Row
        {
            const char *name;
            // Not owned. The highlighters are held by the two locals above, which live longer than
            // the table.
            TWebBase *h;
            QStringList lines;
            int language;
            // Read only when language is a PHP one. The rows that end in markup put 0 here, and
            // their check is that no PHP bit is left.
            int phpRange;
        };
        const Row rows[] = {
            {"unterminated double", plain.get(), {"\"abc"}, slPhpML, sprStringDouble},
            {"unterminated single", plain.get(), {"'abc"}, slPhpML, sprStringSingle},
            {"unterminated backquote", plain.get(), {"`abc"}, slPhpML, sprStringShell},
            {"unterminated comment", plain.get(), {"/* abc"}, slPhpML, sprComment},
            {"unterminated doc comment", plain.get(), {"/**"}, slPhpML, sprDocComment},
            {"heredoc", plain.get(), {"<<<EOT"}, slPhpML, sprHeredoc},
            {"heredoc ended", plain.get(), {"<<<EOT", "EOT"}, slPhpML, sprCode},
            {"open tag at line end", file.get(), {"<?"}, slPhpML, sprBegin},
            {"code", file.get(), {"<?php $a"}, slPhpML, sprCode},
            {"closed at line end", file.get(), {"<?php $a ?>"}, slML, 0},
            {"closed within the line", file.get(), {"<?php $a ?> text"}, slML, 0},
        };
        // Rows share their highlighter, which works because scanLines() resets the state before
        // each scan.
        for (const Row &row : rows) {
            const quint32 end = scanLines(*row.h, row.lines).ends.last();
            QVERIFY2(int(field(end, WebRange::Language)) == row.language, row.name);
            if (IsPhpLanguage(quint8(row.language)))
                QVERIFY2(phpRangeOf(end) == row.phpRange, row.name);
            else
                QVERIFY2((end & WebRange::PhpMask) == 0, row.name);
        }

        // After "<?" alone the long-tag flag is off and the next line sees "=" as the echo mark.
        const Scan echo = scanLines(*file, {"<?", "=$a"});
        QCOMPARE(echo.tokens,
                 QStringList({"<?/MLTag", LineBreak, "=/Key#-5", "$/Key#-2", "a/Variable"}));
        // "<?php" at a line end: the next line starts with "php"'s flag cleared, in code.
        const Scan longTag = scanLines(*file, {"<?php", "=$a"});
        // Only the first four tokens count here: "=" must be the assignment symbol, code 7, and
        // not the -5 marker of the scan above.
        QCOMPARE(longTag.tokens.mid(0, 4),
                 QStringList({"<?/MLTag", "php/Key#-4", LineBreak, "=/Symbol#7"}));
    }

    // PHP inside CSS and JavaScript inside markup: the line that ends inside PHP stores the PHP
    // language of its host, the host's own state untouched in bits 0-16 and the PHP state in
    // bits 17-28; after the close tag the host goes on in that state.
    void phpInStyleAndScript_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("phpLanguage");
        QTest::addColumn<int>("hostFirstKind");
        QTest::addColumn<int>("hostLastKind");
        QTest::newRow("css") << QStringList{"<style>", "a { color: "} << "<?php echo"
                             << int(slPhpCss) << int(stkCssWhitespace) << int(stkCssError);
        QTest::newRow("javascript") << QStringList{"<script>", "var x = "} << "<?php echo"
                                    << int(slPhpEs) << int(stkEsWhitespace) << int(stkEsError);
    }
    void phpInStyleAndScript()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, host);
        QFETCH(int, phpLanguage);
        QFETCH(int, hostFirstKind);
        QFETCH(int, hostLastKind);
        auto h = make("html");
        // The lines before the PHP tag are scanned alone, so the last word shows the host's state
        // at the very point where the tag will be added.
        const quint32 hostState = scanLines(*h, before).ends.last();

        QStringList lines = before;
        // Appended to the last line and not added as a line, so that PHP opens in the middle of a
        // style declaration or a script statement.
        lines.last() += host;
        lines << "$c ?> x";
        const Scan s = scanLines(*h, lines);
        // The last line but one is the line that ends inside PHP. With the two lines before it and
        // the one added, that is index 1 of 3.
        const quint32 inPhp = s.ends.at(lines.size() - 2);
        QCOMPARE(int(field(inPhp, WebRange::Language)), phpLanguage);
        QCOMPARE(inPhp & WebRange::HostMask, hostState & WebRange::HostMask);
        QCOMPARE(phpRangeOf(inPhp), int(sprCode));

        // The next line goes on in PHP, closes it, and the host scans the rest.
        const qsizetype lastLine = s.tokens.lastIndexOf(LineBreak) + 1;
        QCOMPARE(s.tokens.mid(lastLine, 4),
                 QStringList({"$/Key#-2", "c/Variable", " /Whitespace", "?>/MLTag"}));
        // Skips the four PHP tokens checked above. What follows must lie in the host's own range
        // of kinds, which shows that the return is to CSS or JavaScript and not to markup.
        for (qsizetype i = lastLine + 4; i < s.kinds.size(); ++i)
            QVERIFY2(s.kinds[i] >= hostFirstKind && s.kinds[i] <= hostLastKind,
                     qPrintable(s.tokens[i]));
        // Each PHP language used here is numbered 3 above its host, so subtracting 3 gives the
        // host's language.
        QCOMPARE(int(field(s.ends.last(), WebRange::Language)), phpLanguage - 3);
        QCOMPARE(s.ends.last() & WebRange::PhpMask, 0u);
    }

    void heredocIdentifiers()
    {
        auto h = make("plain");
        // Taken from the engine the highlighter was given, so the index in the range word and the
        // index in this list refer to the same list.
        const QStringList &list = engine.PhpHereDocList();
        // Listed identifiers are stored by index with bit 25 set.
        quint32 end = scanLines(*h, {"<<<EOT"}).ends.last();
        QVERIFY(WebRange::bit(end, 25));
        // The field starts at bit 17 and is 8 bits wide, so the index sits in bits 17 to 24, just
        // below the flag in bit 25.
        QCOMPARE(qsizetype(WebRange::get(end, WebRange::Field{17, 8})), list.indexOf("EOT"));
        end = scanLines(*h, {"<<<html"}).ends.last();
        QCOMPARE(qsizetype(WebRange::get(end, WebRange::Field{17, 8})), list.indexOf("html"));
        // Other identifiers by their CRC-8 (polynomial 0x07, started with the length).
        end = scanLines(*h, {"<<<MyText"}).ends.last();
        // The same 8 bits hold a checksum when bit 25 is clear. The bit must be read first, as 71
        // could otherwise be taken for a list index.
        QVERIFY(!WebRange::bit(end, 25));
        QCOMPARE(WebRange::get(end, WebRange::Field{17, 8}), 71u);
        // The function called directly must give the value the scanner stored. As the result has 8
        // bits, different names can share a value, which is why such a closer must also meet the
        // punctuation rule.
        QCOMPARE(TWebPhpScanner::HereDocCrc8("MyText"), quint8(71));
        QCOMPARE(TWebPhpScanner::HereDocCrc8("abc"), quint8(226));
        QCOMPARE(TWebPhpScanner::HereDocCrc8("123456789"), quint8(76));
        // A name of 256 characters starts from 0, so it gives the plain CRC of its bytes.
        QCOMPARE(TWebPhpScanner::HereDocCrc8(QByteArray(256, '\0')), quint8(0));
    }

    // ---- bad input ----------------------------------------------------------------------------

    void badInput()
    {
        auto plain = make("plain");
        auto file = make("file");
        auto html = make("html");

        // Unterminated constructs at the end of the text keep their state in the range word.
        for (const char *text : {"\"abc", "'abc", "`abc", "/* abc", "/** abc", "<<<EOT", "\"{$a[\"",
                                 "\"{$a[$b[", "/**\n * {@link a"}) {
            // Most samples are a single line. The last one is split in two, as an inline tag is
            // not recognised on the opening line of a doc comment.
            const Scan s = scanLines(*plain, QString::fromLatin1(text).split('\n'));
            QVERIFY2(IsPhpLanguage(quint8(field(s.ends.last(), WebRange::Language))), text);
            QVERIFY2(phpRangeOf(s.ends.last()) != sprCode, text);
        }

        // A heredoc label of 10,000 characters opens, holds and ends its heredoc.
        const QString label(10000, QLatin1Char('L'));
        // Far more characters than the range word could hold, so the closer can be matched only
        // through the short form kept there. The semicolon after the label must be a token of its
        // own.
        Scan s = scanLines(*plain, {"<<<" + label, "text", label + ";"});
        QCOMPARE(s.tokens.last(), QStringLiteral(";/Symbol#51"));
        QCOMPARE(s.tokens.at(s.tokens.size() - 2), label + "/Key#-7");
        // Index 1 is the body line, where the heredoc must still be open; index 2 is the closer's
        // line, where the state must be back in code.
        QCOMPARE(phpRangeOf(s.ends.at(1)), int(sprHeredoc));
        QCOMPARE(phpRangeOf(s.ends.at(2)), int(sprCode));

        // "<?php" inside a markup attribute value still opens PHP, and the value goes on after.
        s = scanLines(*html, {"<a title=\"<?php echo $t ?>\">x</a>"});
        QVERIFY(s.tokens.contains("php/Key#-4"));
        QVERIFY(s.tokens.contains("?>/MLTag"));
        QCOMPARE(field(s.ends.last(), WebRange::Language), quint32(slML));

        // Embedded expressions nested beyond any real use are an error token, not a deep
        // recursion.
        QString nested = "\"{$a";
        // Each round opens one more index inside the last, and none is closed, which gives 100,000
        // levels.
        for (int i = 0; i < 100000; ++i)
            nested += "[$a";
        s = scanLines(*plain, {nested});
        // Token 0 is the opening quote, so the error has to be the very next one.
        QVERIFY(s.tokens.at(1).endsWith("/Error"));
        // Shows that the error covers only a limited part and the rest of the line is still
        // scanned into tokens.
        QVERIFY(s.tokens.size() > 1000);

        // Lines of megabytes: a long string, a long comment, long inline text, many doc tags
        // behind a long indent.
        const QString mega(1 << 20, QLatin1Char('x'));
        // One run of 1,048,576 characters is tried in a string, a comment, a heredoc name, a
        // closed single-quoted string and a plain name. Only finishing with at least one token is
        // asked for.
        for (const QString &line :
             {"\"" + mega, "/*" + mega, "<<<" + mega, "'" + mega + "'", mega + " $a"}) {
            s = scanLines(*plain, {line});
            QVERIFY(!s.tokens.isEmpty());
        }
        s = scanLines(*file, {mega + "<?php " + mega});
        // The five are the inline text, "<?", "php", the blank and the long name.
        QCOMPARE(s.tokens.size(), 5);
        s = scanLines(*file, {QString(1 << 20, QLatin1Char('<'))});
        // Each "<" could start a tag and none does, so the line must come out as a single inline
        // text token.
        QCOMPARE(s.tokens.size(), 1);
        s = scanLines(*file, {QString("<?=1?>x").repeated(100000)});
        // Each copy gives five tokens: "<?", "=", "1", "?>" and the inline "x".
        QCOMPARE(s.tokens.size(), 5 * 100000);
        s = scanLines(*plain,
                      {"/**", QString(1 << 20, ' ') + "*" + QString("{@a}").repeated(100000)});
        // The three are the opening mark, the line break entry and the long indent with its star;
        // each "{@a}" then adds one token.
        QCOMPARE(s.tokens.size(), 3 + 100000);
        QCOMPARE(s.tokens.last(), QStringLiteral("{@a}/DocCommentTag"));
    }

    // Random lines built from PHP fragments, in every host: every character of a line is in
    // exactly one token, no token but the line end is empty, and scanning from any stored range
    // word gives the same tokens as the whole scan.
    void fuzz()
    {
        // Any warning printed while scanning fails the test, even if the tokens come out right.
        QTest::failOnWarning(QRegularExpression(".*"));
        // Chosen to open and close states at odd places. The newline is listed three times to be
        // drawn more often, and the lone byte "\xe9" is not valid UTF-8 and decodes to a
        // replacement character.
        const char *pieces[] = {"<?php ",  "<?",  "?>",   "<%",        "%>",
                                "<?=",     "\"",  "'",    "`",         "$",
                                "$$",      "{",   "}",    "{$",        "${",
                                "[",       "]",   "->",   "::",        "/*",
                                "*/",      "/**", "//",   "#",         "@param",
                                "{@link ", "<<<", "EOT",  "EOT;",      "\\",
                                "\\x4",    "0x",  "1.e",  ".5",        " ",
                                "\t",      "a",   "echo", "function",  "class",
                                "extends", ",",   ";",    "</script>", "<script language=\"php\">",
                                "<style>", "{*",  "*}",   "\xe9",      "\u20ac",
                                "\n",      "\n",  "\n"};
        // The fixed seed gives the same texts on each run, so a failure can be repeated. The hosts
        // draw from one generator one after another, so changing the list of hosts or the round
        // count changes the later texts.
        QRandomGenerator rng(20260412);
        for (const char *hl : {"plain", "file", "html", "smarty"}) {
            auto h = make(hl, "asp=1");
            for (int round = 0; round < 150; ++round) {
                QString text;
                // Ranges from 0 to 59. With 0 the text is empty, and split() still gives one empty
                // line.
                const int n = int(rng.bounded(60));
                for (int i = 0; i < n; ++i)
                    text += QString::fromUtf8(pieces[rng.bounded(int(std::size(pieces)))]);
                checkCoverageAndIncremental(*h, text.split('\n'));
                // A failed check inside the helper returns only from the helper. The caller has to
                // ask for the result, or the loop would go on and the failing text would not be
                // printed.
                if (QTest::currentTestFailed()) {
                    qDebug() << hl << text;
                    return;
                }
            }
        }
    }

    // Incremental consistency over the PHP fixtures (heredocs, multi-line comments and strings).
    void incrementalFixtures()
    {
        const QDir dir(QStringLiteral(TARVELO_TEST_DATA "/php"));
        const QStringList files = dir.entryList({"*.php"}, QDir::Files);
        // Without this check a wrong data path would give an empty list and the test would pass
        // without scanning anything.
        QVERIFY(!files.isEmpty());
        for (const QString &name : files) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            // The same text is put through three hosts; for "plain" even the open tags are code,
            // which leads to other states than in the file.
            for (const char *hl : {"file", "plain", "html"}) {
                auto h = make(hl);
                checkCoverageAndIncremental(*h, TWebLineList::SplitLines(text));
                if (QTest::currentTestFailed()) {
                    qDebug() << name << hl;
                    return;
                }
            }
        }
    }

private:
    // Works in two passes. The first scans each line from its stored start word and checks that
    // the tokens cover it; the second starts again at several lines and must get the same result.
    // With a single line only the first pass does anything.
    void checkCoverageAndIncremental(TWebBase &h, const QStringList &lines)
    {
        TWebLineList all(lines);
        // Fills in the range word at the end of each line; both passes take their start words from
        // here.
        all.Rescan(h);
        QList<QList<TWebToken>> tokens;
        for (int i = 0; i < lines.size(); ++i) {
            QList<TWebToken> t;
            const quint32 end = WebScanLine(h, all.StartRange(h, i), lines[i], i, &t);
            // Scanning one line on its own must end in the word the whole scan stored for it.
            QCOMPARE(end, all.LineRange(i));
            int pos = 0;
            for (const TWebToken &tok : t) {
                // Each token must begin where the last one ended, which rules out gaps and
                // overlaps. Together with the length check after the loop, each character is in
                // exactly one token.
                QCOMPARE(tok.pos, pos);
                // An empty token would not disturb the positions, so it needs a check of its own.
                QVERIFY2(tok.len > 0, qPrintable(lines[i]));
                pos += tok.len;
            }
            QCOMPARE(pos, int(lines[i].size()));
            tokens << t;
        }
        // From each line's stored start word to the end: the same tokens and end words.
        for (int from = 1; from < lines.size(); from += 1 + lines.size() / 12) {
            // The step is 1 plus a twelfth of the line count, so a long file is not rescanned from
            // every line. With 60 lines the step is 6 and the starts are 1, 7, 13 and so on; there
            // are never more than 12.
            quint32 range = all.LineRange(from - 1);
            for (int i = from; i < lines.size(); ++i) {
                QList<TWebToken> t;
                // The word returned for one line starts the next, so this pass depends on the
                // stored words only for its first line.
                range = WebScanLine(h, range, lines[i], i, &t);
                QCOMPARE(t, tokens[i]);
                QCOMPARE(range, all.LineRange(i));
            }
        }
    }
};

// Creates the main function with an application object but no GUI, so the tests need no display.
// The include after it brings in the meta-object code for the class, which is declared in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TestWebPhpScanner)
#include "test_webphpscanner.moc"
