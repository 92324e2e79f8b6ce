/*
 * Drives a web scanning engine over text line by line and offers the current token's position,
 * kind, language and attribute to an editor. TWebBase holds the scan state in FInstance and lends
 * it to an engine that other highlighters may share, so it hands the instance over again before
 * scanning. A read goes from the range through DoSetLine to repeated Next calls until the kind is
 * stkNull, and the range left then starts the next line. On long lines Next also stores copies of
 * the state, which SetLineBefore can resume from. The derived classes differ in starting range,
 * active languages, options and sample text.
 */
#include "syntax/WebHighlighter.h"

#include "syntax/WebEngine.h"
#include "syntax/WebPhpScanner.h"
#include "syntax/tables/WebKeywords.h"

#include <QDebug>

#include <algorithm>

namespace {

// A scanner step that consumes nothing and is not the end of the line is a fault; after this many
// in a row the rest of the line becomes one token, so no input can hang the editor.
constexpr int kMaxStalledSteps = 8;

// Lines from this length on keep states along them as they are read, one every kKeptStep
// characters: a look at a point of such a line reads at most about kKeptStep characters.
constexpr int kKeptLineLength = 16 * 1024;
constexpr int kKeptStep = 4096;

// Ends each line with CR LF, the last one too, so results can be joined with += as the PHP sample
// does.
QString crlf(std::initializer_list<const char *> lines)
{
    QString s;
    for (const char *l : lines) {
        s += QString::fromUtf8(l);
        s += QStringLiteral("\r\n");
    }
    return s;
}

} // namespace

// ---- TWebBase -----------------------------------------------------------------------------------

TWebBase::TWebBase(quint8 baseLanguage, QObject *parent) : QObject(parent)
{
    FInstance.BaseLanguage = baseLanguage;
    FInstance.Highlighter = this;
    // Only a starting value: the options do not exist yet, and Construct picks the table again
    // through ReloadOptions.
    FInstance.CompareTable = WebKeywords::FoldTable.data();
}

// Must run in the body of a derived constructor, because it calls the virtual ResetRange, which in
// the base constructor would not reach the derived class. The change callback is installed before
// any setting is made, so FOptions has it from the start.
void TWebBase::Construct(std::unique_ptr<TWebOptionsBase> options, bool phpEmbeded, bool cssEmbeded,
                         bool esEmbeded)
{
    FOptions = std::move(options);
    FOptions->SetChangeEvent([this] { optionsChanged(); });
    FActiveHighlighterSwitch = false;
    FActiveLanguages = WebAllLanguages;
    ResetRange();
    ReloadOptions();
    FOptions->SetPhpEmbeded(phpEmbeded);
    FOptions->SetCssEmbeded(cssEmbeded);
    FOptions->SetEsEmbeded(esEmbeded);
}

TWebBase::~TWebBase()
{
    // Unregisters from the engine, which would otherwise still list a destroyed highlighter.
    // FOptions is a member and so still exists while the destructor body runs, as SetEngine needs.
    SetEngine(nullptr);
}

// Passing nullptr detaches only. The old engine is left before the new one is entered, and the
// options are pointed at the new engine's record last, or at none.
void TWebBase::SetEngine(TWebEngine *engine)
{
    // Kept states point at the old engine's attributes.
    FKept.clear();
    FKeptText.clear();
    FKeptLineNumber = -1;
    // Stops the read under way from storing states that would mix two engines; the next long line
    // sets a column again.
    FKeepAt = INT_MAX;
    if (FEngine)
        FEngine->UnregisterHighlighter(this);
    FEngine = engine;
    if (FEngine)
        FEngine->RegisterHighlighter(this);
    if (FOptions)
        FOptions->SetEngineOptions(FEngine ? &FEngine->OptionsRecord() : nullptr);
}

// Turning the switch on narrows the active set to what the concrete class resets it to; turning it
// off makes all languages active, discarding a set made with SetActiveLanguages.
void TWebBase::SetActiveHighlighterSwitch(bool on)
{
    FActiveHighlighterSwitch = on;
    if (on)
        ResetActiveLanguages();
    else
        FActiveLanguages = WebAllLanguages;
    emit HighlightChanged();
}

void TWebBase::SetEnabled(bool on)
{
    if (FEnabled == on)
        return;
    FEnabled = on;
    emit HighlightChanged();
}

int TWebBase::GetAttribCount() const
{
    return FEngine ? FEngine->AttributeCount() : 0;
}

TWebAttribute *TWebBase::GetAttribute(int index) const
{
    return FEngine ? FEngine->AttributeAt(index) : nullptr;
}

TWebAttribute *TWebBase::GetDefaultAttribute(int index) const
{
    if (!FEngine)
        return nullptr;
    switch (index) {
    case 0:
        return FInstance.CommentAttri;
    case 3:
        return FInstance.StringAttri;
    case 4:
        // While enabled, the whitespace attribute comes from the scan state and so can change
        // along the document. While disabled, it depends only on the base language, which stays
        // fixed.
        if (FEnabled)
            return FInstance.WhitespaceAttri;
        switch (FInstance.BaseLanguage) {
        case slCss:
            return FEngine->Attri(TWebAttri::CssWhitespace);
        case slEs:
            return FEngine->Attri(TWebAttri::EsWhitespace);
        // The base language TWebPhpCliSyn passes to its constructor.
        case 3:
            return FEngine->Attri(TWebAttri::PhpCliInlineText);
        default:
            return FEngine->Attri(TWebAttri::MLWhitespace);
        }
    default:
        return nullptr;
    }
}

void TWebBase::SetLine(const QString &line, int lineNumber)
{
    DoSetLine(line, lineNumber);
    Next();
}

void TWebBase::SetLineBefore(const QString &line, int lineNumber, int column)
{
    DoSetLine(line, lineNumber);
    // FKeepAt differs from INT_MAX only if startKeeping has just matched the kept states with this
    // line; otherwise they may belong to another line. The test on the first state guarantees that
    // a state before the column exists, so stepping back from the partition point stays inside the
    // list. With states at 4100, 8200 and 12300 and column 9000, the point is at 12300 and the
    // read resumes at 8200.
    if (FKeepAt != INT_MAX && !FKept.empty() && FKept.front().State.TokenPos < column) {
        // The last kept state whose token starts before the column.
        const auto after =
            std::partition_point(FKept.begin(), FKept.end(), [column](const TKeptState &k) {
                return k.State.TokenPos < column;
            });
        resume(*(after - 1));
        // No Next here: the resumed state already holds a scanned token, and another step would
        // skip it.
        return;
    }
    Next();
}

void TWebBase::DoSetLine(const QString &line, int lineNumber)
{
    // Taken before the engine receives the line, so that kept states are compared with the range
    // the caller set.
    const quint32 range = FInstance.Range;
    FLineText = line;
    FStalledSteps = 0;
    FKeepAt = INT_MAX;
    // Without an engine only the text is stored; Next then reports the end of the line at once.
    if (!FEngine)
        return;
    FEngine->SetInstance(&FInstance);
    FEngine->SetLine(line.constData(), line.size(), lineNumber);
    startKeeping(range, lineNumber);
}

void TWebBase::DropLine()
{
    // The kept range and options need no reset: an empty kept text cannot equal a line long enough
    // to be kept.
    FLineText = QString();
    FKept.clear();
    FKeptText = QString();
    FKeptLineNumber = -1;
    FKeepAt = INT_MAX;
}

void TWebBase::startKeeping(quint32 range, int lineNumber)
{
    // A short line leaves FKeepAt at INT_MAX and does not touch the stored states, so they still
    // serve when the long line is read again after short ones.
    if (FLineText.size() < kKeptLineLength)
        return;
    // The states kept hold for this read when everything it starts from is the same.
    if (FKeptRange != range || FKeptLineNumber != lineNumber ||
        !(FKeptOptions == FInstance.Options) || FKeptText != FLineText) {
        FKept.clear();
        // A copy of the characters, not of the string: a caller's line may borrow them from a
        // text that goes before the next read (the parser's lines point into the file's text).
        FKeptText = QString(FLineText.constData(), FLineText.size());
        FKeptRange = range;
        FKeptLineNumber = lineNumber;
        FKeptOptions = FInstance.Options;
    }
    // Continues behind the last stored state, so a repeated read adds no duplicates and the list
    // stays sorted by position. A new line stores its first state from column 4096; with the last
    // one at 8200, the next comes from 12296.
    FKeepAt = FKept.empty() ? kKeptStep : FKept.back().State.TokenPos + kKeptStep;
}

void TWebBase::keepState()
{
    // A step a scanner owes the next token lies outside the record: the next token is kept.
    if (FEngine->HoldsPendingStep(&FInstance))
        return;
    TKeptState kept{FInstance};
    // Each stored state would otherwise hold on to the line's bytes. The pointers into them are
    // cleared as well, and the token start is turned into an offset that resume can apply to a new
    // copy of the line.
    kept.State.LineStr = QByteArray();
    kept.State.Line = nullptr;
    if (FInstance.TokenStart)
        kept.TokenStart = FInstance.TokenStart - FInstance.Line;
    kept.State.TokenStart = nullptr;
    // This attribute is held by the engine and not by the instance, so it is stored separately and
    // given back through ResumeInstance.
    kept.CssWhitespace = FEngine->KindAttribute(stkCssWhitespace);
    FKept.push_back(std::move(kept));
    FKeepAt = FInstance.TokenPos + kKeptStep;
}

// Replaces the whole scan state except the line itself. The line's bytes and pointer are saved
// first because the assignment overwrites them with the empty ones of the kept state.
void TWebBase::resume(const TKeptState &kept)
{
    // The line's copy the engine has just made stays: the kept state read the same text.
    QByteArray lineStr = std::move(FInstance.LineStr);
    const uchar *line = FInstance.Line;
    FInstance = kept.State;
    FInstance.LineStr = std::move(lineStr);
    FInstance.Line = line;
    // An offset of -1 stands for a null token start; any other is added to the current line's
    // address.
    FInstance.TokenStart = kept.TokenStart < 0 ? nullptr : line + kept.TokenStart;
    FStalledSteps = 0;
    FEngine->SetInstance(&FInstance);
    FEngine->ResumeInstance(&FInstance, kept.CssWhitespace);
    // Counts from the last stored state, not the resumed one. With states at 4100, 8200 and 12300,
    // resuming at 4100 stores nothing new before 16396, which keeps the order that SetLineBefore's
    // search relies on.
    FKeepAt = FKept.back().State.TokenPos + kKeptStep;
}

void TWebBase::Next()
{
    if (!FEngine) {
        // An empty end token, so a loop that runs until GetEol stops even without an engine.
        FInstance.TokenKind = stkNull;
        FInstance.TokenPos = FInstance.Run;
        return;
    }
    // Repeated on every step, since another highlighter on the same engine may have put its own
    // instance there in between.
    FEngine->SetInstance(&FInstance);
    if (FInstance.ScanProc == &TWebEngine::PhpNext) {
        // Inside PHP (most tokens of a PHP file) the scanner is called without the engine's
        // step through its scan procedure, which would only call it.
        FInstance.Switched = 0;
        FEngine->Php().Next();
    } else {
        FEngine->Next();
    }
    // A step counts as progress if the token has a length or the line has ended; either clears the
    // stall count.
    if (FInstance.Run > FInstance.TokenPos || FInstance.TokenKind == stkNull) {
        FStalledSteps = 0;
        if (FInstance.TokenPos >= FKeepAt && FInstance.TokenKind != stkNull)
            keepState();
        return;
    }
    // Up to seven empty steps in a row are handed out as empty tokens; the eighth goes on to
    // swallow the rest of the line.
    if (++FStalledSteps < kMaxStalledSteps)
        return;
    qWarning("web syntax: scanner stalled at line %d, column %d (kind %d, language %d)",
             FInstance.LineNumber, FInstance.Run, FInstance.TokenKind, FInstance.Language);
    // Extends the current token, with its kind unchanged, up to the zero byte that ends the scan.
    while (FInstance.Line[FInstance.Run] != 0)
        ++FInstance.Run;
    FStalledSteps = 0;
}

void TWebBase::RescanFrom(int column)
{
    // The column must lie after the token's start and not beyond its end. For a token from 10 to
    // 40, columns 11 to 40 are accepted, and 40 acts like a plain Next; anything else leaves the
    // token as it is.
    if (FInstance.TokenKind == stkNull || column <= FInstance.TokenPos || column > FInstance.Run)
        return;
    FKeepAt = INT_MAX; // the read leaves the line's plain scan
    FInstance.Run = column;
    Next();
}

void TWebBase::ReadAttributeAsComment()
{
    if (!FEngine || FInstance.TokenKind != stkPhpSymbol || FInstance.PhpSymbol != spsAttribute)
        return;
    FKeepAt = INT_MAX; // the read leaves the line's plain scan
    FEngine->SetInstance(&FInstance);
    FEngine->Php().LineCommentFromToken();
}

TWebAttribute *TWebBase::GetTokenAttribute() const
{
    if (!FEngine || FInstance.TokenKind == stkNull)
        return nullptr;
    // The active set has one bit per language number. Tokens of a language whose bit is clear all
    // share the engine's inactive attribute, whatever their kind.
    if (FActiveLanguages & (1u << FInstance.Language))
        return FEngine->KindAttribute(FInstance.TokenKind);
    return FEngine->InactiveAttri();
}

QString TWebBase::GetToken() const
{
    // Scanner positions count characters of the original string too, so they index it directly.
    return FLineText.mid(FInstance.TokenPos, GetTokenLen());
}

int TWebBase::GetPhpKeywordId() const
{
    // TokenID is read only after the kind is checked, because keywords and functions share that
    // field.
    return FInstance.TokenKind == stkPhpKey ? FInstance.TokenID : -1;
}

int TWebBase::GetPhpFunctionId() const
{
    return FInstance.TokenKind == stkPhpFunction ? FInstance.TokenID : -1;
}

int TWebBase::GetPhpSymbolId() const
{
    return FInstance.TokenKind == stkPhpSymbol ? FInstance.PhpSymbol : -1;
}

int TWebBase::GetMLRange() const
{
    return FEngine ? int(WebRange::get(FInstance.Range, WebRange::MLRange)) : 0;
}

int TWebBase::GetCssRange() const
{
    if (!FEngine)
        return 0;
    // The comment flag is tested first: while it is set, a fixed value is reported in place of the
    // CssRange field.
    if (WebRange::get(FInstance.Range, WebRange::CssComment))
        return int(WebRange::CssCommentRange);
    return int(WebRange::get(FInstance.Range, WebRange::CssRange));
}

int TWebBase::GetEsRange() const
{
    return FEngine ? int(WebRange::get(FInstance.Range, WebRange::EsRange)) : 0;
}

int TWebBase::GetPhpRange() const
{
    if (!FEngine)
        return 1;
    // As with CSS comments, the heredoc flag takes precedence over the PhpRange field.
    if (WebRange::get(FInstance.Range, WebRange::PhpHeredoc))
        return int(WebRange::PhpHeredocRange);
    return int(WebRange::get(FInstance.Range, WebRange::PhpRange));
}

int TWebBase::GetCssPropertyId() const
{
    if (!FEngine || FInstance.Language != slCss)
        return -1;
    const int r = GetCssRange();
    if (r < 5 || r > 12)
        return -1;
    // The range holds the id plus one, so a stored 0 gives -1 for no property and a stored 7 gives
    // 6.
    return int(WebRange::get(FInstance.Range, WebRange::CssProperty)) - 1;
}

TWebLanguages TWebBase::GetActiveLanguagesAt(quint32 range, const QString &line, int lineNumber,
                                             int column)
{
    const int p = column - 1;
    SetRange(range);
    quint8 lang = quint8(WebRange::get(range, WebRange::Language));
    // Only the last token before the column counts: a kept state before it is as good a start.
    SetLineBefore(line, lineNumber, p);
    int prevPos = GetTokenPos();
    int prevLen = GetTokenLen();
    // Stops at the first token that starts at or after the column, or at the line end, remembering
    // the token before it. For column 1 the loop does not run, and the language comes from the
    // range.
    while (GetTokenPos() < p && !GetEol()) {
        lang = FInstance.Language;
        prevPos = GetTokenPos();
        prevLen = GetTokenLen();
        Next();
    }
    quint8 answer = lang;
    // Matters only when the column is at or past the end of the remembered token. With a token
    // from 6 to 10, column 11 (p is 10) is on the border, and the following token's flags decide;
    // column 9 (p is 8) is inside, and the token's own language stands.
    if (FInstance.StartsAfterToken && p >= prevPos + prevLen)
        answer = FInstance.Language;
    else if (FInstance.Switched && p >= prevPos + prevLen)
        answer = FInstance.PrevLanguage;
    if (IsPhpLanguage(answer))
        return WebPhpLanguages;
    return TWebLanguages(1u << answer);
}

void TWebBase::ReloadOptions()
{
    if (FOptions)
        FOptions->UpdateFromEngineOptions();
    updateCompareTable();
    emit HighlightChanged();
}

// Called through the callback installed in Construct. Kept states need no clearing, because
// startKeeping compares the options they were read with.
void TWebBase::optionsChanged()
{
    updateCompareTable();
    emit HighlightChanged();
}

void TWebBase::updateCompareTable()
{
    // The instance stores a pointer to the chosen table, so this has to run again after each
    // change of the options. Up to MLVersion 2 names compare through the folding table, above that
    // as they stand.
    FInstance.CompareTable = FInstance.Options.MLVersion <= 2 ? WebKeywords::FoldTable.data()
                                                              : WebKeywords::IdentityTable.data();
}

// ---- markup highlighters
// ------------------------------------------------------------------------------

void TWebMLSyn::ResetRange()
{
    FInstance.Range = 0;
}

void TWebMLSyn::ResetActiveLanguages()
{
    SetActiveLanguages(WebLanguageSet(slML));
}

int TWebMLSyn::GetTagId() const
{
    if (!Engine() || FInstance.Language != slML)
        return -1;
    const int r = GetMLRange();
    if (r == srsMLTag || r == srsMLTagClose || (r >= srsMLTagKey && r <= srsMLTagKeyValueQuoted2))
        return int(WebRange::get(FInstance.Range, WebRange::MLTagId)) - 1;
    // Outside those ranges the tag field is not consulted. Inside them it holds the id plus one,
    // so a stored 0 also gives -1.
    return -1;
}

int TWebMLSyn::GetTagDirection() const
{
    if (!Engine() || FInstance.Language != slML)
        return 0;
    return GetMLRange() == srsMLTagClose ? -1 : 1;
}

TWebHtmlSyn::TWebHtmlSyn(QObject *parent) : TWebMLSyn(slML, parent)
{
    // The flags stand for PHP, CSS and JavaScript, in that order. The options object works on the
    // instance's own record; FInstance is declared before FOptions and therefore outlives it.
    Construct(std::make_unique<TWebHtmlOptions>(&FInstance.Options), true, true, true);
}

QString TWebHtmlSyn::GetSampleSourceText() const
{
    return crlf({"<!-- Syntax highlighting -->", "", "<html>", "<body bgcolor=\"red\">",
                 "  <form name=\"frmLogin\" action=\"doSomething.asp\">",
                 "    <input name=\"name\" value=\"value\" />", "  </form>",
                 "  <invalid>Sample HTML code &copy; 2007</invalid>", "</body>", "</html>"});
}

TWebSmartySyn::TWebSmartySyn(QObject *parent) : TWebMLSyn(slML, parent)
{
    Construct(std::make_unique<TWebSmartyOptions>(&FInstance.Options), false, true, true);
}

QString TWebSmartySyn::GetSampleSourceText() const
{
    return crlf({"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                 "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
                 "<html xmlns=\"http://www.w3.org/1999/xhtml\">", "<head>",
                 "  <title>{$title}</title>", "</head>", "<body>", "  {* My location here *}",
                 "  <a href=\"{$location}\">My location</a>", "</body>", "</html>"});
}

TWebWmlSyn::TWebWmlSyn(QObject *parent) : TWebMLSyn(slML, parent)
{
    Construct(std::make_unique<TWebWmlOptions>(&FInstance.Options), true, false, false);
}

QString TWebWmlSyn::GetSampleSourceText() const
{
    return crlf({"<?xml version=\"1.0\"?>",
                 "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.3//EN\" "
                 "\"http://www.wapforum.org/DTD/wml13.dtd\">",
                 "<wml>", "  <card id=\"page1\" title=\"Page 1\">", "    <p align=\"center\">",
                 "      Hello world from WML!", "      <a href=\"#page2\">Page 2</a><br/>",
                 "    </p>", "  </card>", "  <card id=\"page2\" title=\"Page 2\">",
                 "    <p align=\"center\">", "      Hello world from <?php echo 'PHP'; ?>!",
                 "      <a href=\"#page1\">Page 1</a><br/>", "    </p>", "  </card>", "</wml>"});
}

TWebXmlSyn::TWebXmlSyn(QObject *parent) : TWebMLSyn(slML, parent)
{
    Construct(std::make_unique<TWebXmlOptions>(&FInstance.Options), true, false, false);
    // Needs the options object, so it follows Construct. With short tags on, the "<?" of an XML
    // declaration could be taken for the start of PHP.
    FOptions->SetPhpShortOpenTag(false);
    FOptions->SetUseEngineOptions(false);
}

QString TWebXmlSyn::GetSampleSourceText() const
{
    return QString();
}

// ---- CSS, JavaScript and PHP highlighters
// ------------------------------------------------------------

TWebCssSyn::TWebCssSyn(QObject *parent) : TWebBase(slCss, parent)
{
    Construct(std::make_unique<TWebCssOptions>(&FInstance.Options), false, false, false);
}

void TWebCssSyn::ResetRange()
{
    // Only the language field is set, so the first line starts directly in CSS with the other
    // fields at zero.
    FInstance.Range = WebRange::set(0, WebRange::Language, slCss);
}

void TWebCssSyn::ResetActiveLanguages()
{
    SetActiveLanguages(WebLanguageSet(slCss));
}

QString TWebCssSyn::GetSampleSourceText() const
{
    return crlf({"@import url(style.css);", "", "@media all, invalid {",
                 "  #header:first-child, .menu:second-child /* invalid pseudo-class */,",
                 "  div:hover /* hover */, #main[title~=\"main\"] {", "    color: red;",
                 "    width: -10px; /* negative value not allowed */", "    margin: -5px -1em;",
                 "    font-weight: bold ! important;", "    background: url(back.png) no-repeat;",
                 "    color: 12px solid #12345 important;", "    something: url('some.png');",
                 "  }", "}"});
}

TWebEsSyn::TWebEsSyn(QObject *parent) : TWebBase(slEs, parent)
{
    Construct(std::make_unique<TWebEsOptions>(&FInstance.Options), false, false, false);
}

void TWebEsSyn::ResetRange()
{
    FInstance.Range = WebRange::set(0, WebRange::Language, slEs);
}

void TWebEsSyn::ResetActiveLanguages()
{
    SetActiveLanguages(WebLanguageSet(slEs));
}

QString TWebEsSyn::GetSampleSourceText() const
{
    return crlf({"// Syntax highlighting", "function printNumber()", "{", "  var number = 1234;",
                 "  var x;", "  document.write(\"The number is \" + number);",
                 "  for (var i = 0; i <= number; i++)", "  {", "    x++;", "    x--;",
                 "    x += 1.0;", "  }", "  i += @; // illegal character", "}",
                 "body.onLoad = printNumber;"});
}

TWebPhpCliSyn::TWebPhpCliSyn(QObject *parent) : TWebBase(3, parent)
{
    Construct(std::make_unique<TWebPhpCliOptions>(&FInstance.Options), true, false, false);
}

void TWebPhpCliSyn::ResetRange()
{
    // The same zero range as in the markup highlighters; the base language given to the
    // constructor sets this class apart.
    FInstance.Range = 0;
}

void TWebPhpCliSyn::ResetActiveLanguages()
{
    // Only markup starts out active, so with the switch on, PHP tokens get the inactive attribute
    // until the active set is changed.
    SetActiveLanguages(WebLanguageSet(slML));
}

namespace {

// Shared by both PHP samples: one wraps it in open and close tags, the other uses it bare. The
// list has static storage, so its strings stay valid for later calls.
const std::initializer_list<const char *> kPhpSampleBody = {
    "// Syntax highlighting",
    "# Hash comment",
    "/* Block comment ?> */",
    "/** Documentation comment ?> @param int $x */",
    "function printNumber()",
    "{",
    "  $number = 1234;",
    "  print \"The number is $number\\n<?xml version=\\\"1.0\\\"?>\";",
    "  for ($i = 0; $i <= $number; $i++) {",
    "    $x++;",
    "    $x = 2.; // error",
    "  }",
    "  echo PRINT_SUMMARY_CONSTANT;",
    "  $x = 'x';",
    "  echo <<< custom_HEREDOC",
    "<b>Heredoc text with \\$x and $x</b>",
    "custom_HEREDOC;",
    "}",
};

} // namespace

QString TWebPhpCliSyn::GetSampleSourceText() const
{
    QString s = crlf({"<?php"});
    s += crlf(kPhpSampleBody);
    s += crlf({"?>"});
    return s;
}

TWebPhpPlainSyn::TWebPhpPlainSyn(QObject *parent) : TWebBase(slML, parent)
{
    Construct(std::make_unique<TWebPhpPlainOptions>(&FInstance.Options), false, false, false);
}

void TWebPhpPlainSyn::ResetRange()
{
    // The language and the PHP range must be set together to start inside code, as no open tag
    // will do it. The base language remains markup.
    FInstance.Range =
        WebRange::set(WebRange::set(0, WebRange::Language, slPhpML), WebRange::PhpRange, 1);
}

void TWebPhpPlainSyn::ResetActiveLanguages()
{
    SetActiveLanguages(WebLanguageSet(slPhpML));
}

QString TWebPhpPlainSyn::GetSampleSourceText() const
{
    return crlf(kPhpSampleBody);
}

// The list is built on the first call and lives until the program ends, so the reference may be
// kept. Each create function returns a new object owned by the given parent, or by the caller if
// the parent is null.
const QList<TWebHighlighterClass> &WebHighlighterClasses()
{
    static const QList<TWebHighlighterClass> classes = {
        {TWebHtmlSyn::LanguageName(), [](QObject *p) -> TWebBase * { return new TWebHtmlSyn(p); }},
        {TWebCssSyn::LanguageName(), [](QObject *p) -> TWebBase * { return new TWebCssSyn(p); }},
        {TWebEsSyn::LanguageName(), [](QObject *p) -> TWebBase * { return new TWebEsSyn(p); }},
        {TWebWmlSyn::LanguageName(), [](QObject *p) -> TWebBase * { return new TWebWmlSyn(p); }},
        {TWebXmlSyn::LanguageName(), [](QObject *p) -> TWebBase * { return new TWebXmlSyn(p); }},
        {TWebPhpCliSyn::LanguageName(),
         [](QObject *p) -> TWebBase * { return new TWebPhpCliSyn(p); }},
        {TWebPhpPlainSyn::LanguageName(),
         [](QObject *p) -> TWebBase * { return new TWebPhpPlainSyn(p); }},
    };
    return classes;
}
