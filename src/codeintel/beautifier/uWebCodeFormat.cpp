// The beautifier's run, its scanner steps and its output writer: spacing, indentation, blank
// lines, word wrap and the block-state step of every token; then the rules for the tokens inside
// a PHP block.
#include "codeintel/beautifier/uWebCodeFormat.h"

#include "codeintel/CodeWordChar.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebTypes.h"

#include "syntax/WebPhpNames.h"
#include "syntax/WebPhpScanner.h"
#include <QElapsedTimer>
#include <QHash>
#include <QMetaMethod>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

// Deeper nesting than this indents no further, so that pathological input cannot make the
// output grow with the square of its size.
constexpr int kMaxIndentLevels = 100;

quint64 monotonicMilliseconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return quint64(clock.elapsed());
}

bool isOperatorChar(QChar c)
{
    return QStringView(u"+-*/%=<>!&|^.?:~").contains(c);
}

// The characters PHP skips between tokens.
bool isLineBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

} // namespace

QString CodeFormatTokenChanges(const TCodeFormatOptions &o)
{
    QString flags;
    if (o.LowerCaseKeywords())
        flags += u'k';
    if (o.RemoveComments())
        flags += u'c';
    if (o.RemoveDocComments())
        flags += u'p';
    if (o.AddStarInMultiLineComment())
        flags += u's';
    if (o.AddStarInMultiLineDocComment())
        flags += u't';
    return flags;
}

TWebCodeFormat::TWebCodeFormat(TTickCount tickCount, QObject *parent)
    : QObject(parent), FTickCount(tickCount ? std::move(tickCount) : monotonicMilliseconds)
{}

TWebCodeFormat::~TWebCodeFormat() = default;

// ---- the run ------------------------------------------------------------------------------------

void TWebCodeFormat::FormatLines(const QStringList &lines, bool &success, QString &result)
{
    success = true;
    result.clear();
    if (lines.isEmpty())
        return;
    FProgressWanted = isSignalConnected(QMetaMethod::fromSignal(&TWebCodeFormat::OnProgress));
    if (FProgressWanted) {
        FProgressDue = FTickCount() + ProgressUpdateTime;
        FProgressPosition = 0;
        FProgressShown = false;
        // Each line change counts 2, as the position does.
        FProgressMax = 2 * (lines.size() - 1);
        for (const QString &line : lines)
            FProgressMax += line.size();
    }
    if (FWeb) {
        FH = FWeb;
    } else {
        if (!FOwnWeb) {
            FOwnEngine = std::make_unique<TWebEngine>();
            auto web = std::make_unique<TWebHtmlSyn>();
            web->SetEngine(FOwnEngine.get());
            web->BaseOptions()->SetUseEngineOptions(true);
            FOwnWeb = std::move(web);
        }
        FH = FOwnWeb.get();
    }

    FLines = &lines;
    FLineIndex = 0;
    FNothingWritten = true;
    FDepth = 0;
    FBracesInExpression = 0;
    FExtraIndent = 0;
    FParenDepth = 0;
    FBracketDepth = 0;
    FMatchPending = 0;
    FMatchBodies.clear();
    FClosureHeader = false;
    FClosurePrepared = {};
    FClosures.clear();
    FInPhp = false;
    FLastRemoved = {};
    FStack = QVector<TCodeFormatBlock>(32);
    FOut.clear();
    FOut.reserve(16384);
    FAtLineStart = false;
    FAfterLineComment = false;
    FWrittenLine = -1;

    FH->ResetRange();
    FH->SetLine(lines.at(0), 0);
    FH->ReadAttributeAsComment();
    UpdateCaretMark();
    FOnlyPhp = true;

    enum
    {
        Done,
        Partial,
        Failed
    } end = Done;
    try {
        while (FindPhpStart())
            FormatPhpBlock();
    } catch (const EWebCodeFormat &) {
        end = Partial;
    } catch (...) {
        end = Failed;
    }
    if (FProgressWanted && FProgressShown)
        SendProgress(cfctHide, int(FProgressMax));
    if (end == Failed) {
        success = false;
        // The input as it came: no line break is added after the last line.
        result = lines.join(FLineBreak);
    } else {
        result = FOut;
    }
    FOut = QString();
    FStack.clear();
    FLines = nullptr;
}

bool TWebCodeFormat::FormatEditor(ICodeFormatEditor &source, ICodeFormatEditor &target,
                                  bool replaceAsEdit)
{
    const QStringList lines = source.Lines();
    FCaretLine = source.CaretLine();
    FCaretChar = source.CaretChar();
    if (FCaretLine >= 1 && FCaretLine <= lines.size() && FCaretChar > lines[FCaretLine - 1].size())
        FCaretChar = int(lines[FCaretLine - 1].size());
    FMarkOffset = 0;
    FMarkPending = false;
    const int distance = source.CaretLine() - source.TopLine();

    const QString savedLineBreak = FLineBreak;
    FLineBreak = target.LineBreak();
    bool success = false;
    QString result;
    FormatLines(lines, success, result);
    FLineBreak = savedLineBreak;
    FCaretLine = -1;
    if (!success)
        return false;

    target.ReplaceText(result, replaceAsEdit);
    const int offset = qBound(0, FMarkOffset, int(result.size()));
    const QString lineBreak = target.LineBreak();
    int line = 1;
    int lineStart = 0;
    for (qsizetype at = result.indexOf(lineBreak); at >= 0 && at + lineBreak.size() <= offset;
         at = result.indexOf(lineBreak, lineStart)) {
        ++line;
        lineStart = int(at + lineBreak.size());
    }
    target.SetTopLine(qMax(1, line - distance));
    target.SetCaret(line, offset - lineStart + 1);
    return true;
}

void TWebCodeFormat::SendProgress(TCodeFormatCallbackType type, int progress)
{
    emit OnProgress(type, progress, int(FProgressMax));
}

// ---- scanning -----------------------------------------------------------------------------------

bool TWebCodeFormat::AtLineEnd() const
{
    return FH->GetEol();
}

bool TWebCodeFormat::FindPhpStart()
{
    while (FLineIndex < FLines->size()) {
        if (IsPhpLanguage(FH->GetLanguage()) && !AtLineEnd()) {
            // PHP itself opens a block only at "<?php" and "<?=". With its default settings the
            // short "<?" (also the "<?xml" of a declaration), "<%" and a script element are text
            // it prints: such a block is copied as it stands.
            bool opens = false;
            if (FH->GetTokenKind() == stkMLTag && FH->GetToken() == u"<?") {
                CopyToken();
                NextToken();
                if (!AtLineEnd() && FH->GetTokenKind() == stkPhpKey &&
                    (FH->GetPhpKeywordId() == sptLongOpenTag ||
                     FH->GetPhpKeywordId() == sptEchoOpenTag)) {
                    CopyToken();
                    NextToken();
                    opens = true;
                }
            }
            if (!opens) {
                CopyBlockAsText();
                continue;
            }
            FInPhp = true;
            return true;
        }
        FOnlyPhp = false;
        CopyToken();
        NextToken();
    }
    return false;
}

// Copies the rest of a block the tokenizer reads as PHP up to and with its closing tag.
void TWebCodeFormat::CopyBlockAsText()
{
    FOnlyPhp = false;
    while (FLineIndex < FLines->size()) {
        if (!AtLineEnd() && !IsPhpLanguage(FH->GetLanguage()))
            return;
        const bool closing = !AtLineEnd() && FH->GetTokenKind() == stkMLTag;
        CopyToken();
        NextToken();
        if (closing)
            return;
    }
}

void TWebCodeFormat::NextToken()
{
    if (FProgressWanted) {
        const quint64 now = FTickCount();
        if (now > FProgressDue) {
            SendProgress(FProgressShown ? cfctProgress : cfctShow, int(FProgressPosition));
            FProgressShown = true;
            FProgressDue = now + ProgressUpdateTime;
        }
    }
    if (!AtLineEnd()) {
        FProgressPosition += FH->GetTokenLen();
        FH->Next();
        // An attribute is kept as written, as a line comment is.
        FH->ReadAttributeAsComment();
        UpdateCaretMark();
        return;
    }
    ++FLineIndex;
    if (FLineIndex >= FLines->size()) {
        if (FInPhp) {
            if (FOnlyPhp)
                throw EWebCodeFormat("Unexcepted end of file!");
            throw std::runtime_error("Unexcepted end of file!");
        }
        return;
    }
    FH->SetLine(FLines->at(FLineIndex), FLineIndex);
    FH->ReadAttributeAsComment();
    FProgressPosition += 2;
    FNothingWritten = true;
    FSkipIndent = false;
    UpdateCaretMark();
}

void TWebCodeFormat::Advance()
{
    const int kind = FH->GetTokenKind();
    if (kind != stkPhpWhitespace && !AtLineEnd()) {
        FBeforePrevKind = FPrevKind;
        FBeforePrevKeywordId = FPrevKeywordId;
        FBeforePrevText = FPrevText;
        FPrevKind = kind;
        FPrevKeywordId = FH->GetPhpKeywordId();
        FPrevText = FH->GetToken();
        FPrevWord = FWord;
        FWord = false;
    }
    NextToken();
}

void TWebCodeFormat::UpdateCaretMark()
{
    if (FCaretLine == -1) {
        FMarkPending = false;
        return;
    }
    if (FCaretLine - 1 > FLineIndex ||
        (FCaretLine - 1 == FLineIndex && FH->GetTokenPos() + 1 <= FCaretChar)) {
        FMarkPending = FH->GetTokenKind() != stkPhpWhitespace && !AtLineEnd();
    } else {
        FCaretLine = -1;
        FMarkPending = false;
    }
}

// ---- output -------------------------------------------------------------------------------------

void TWebCodeFormat::AppendOutput(const QString &text, bool caretNeutral)
{
    if (text.isEmpty())
        return;
    if (!caretNeutral && FMarkPending) {
        FMarkOffset = int(FOut.size());
        FMarkPending = false;
    }
    FOut += text;
}

void TWebCodeFormat::WriteRaw(const QString &text, bool caretNeutral)
{
    FAtLineStart = false;
    FAfterLineComment = false;
    FNothingWritten = false;
    FColumn += int(text.size());
    AppendOutput(text, caretNeutral);
}

void TWebCodeFormat::CopyToken()
{
    if (AtLineEnd()) {
        if (FLineIndex < FLines->size() - 1)
            AppendOutput(FLineBreak, true);
        return;
    }
    AppendOutput(FH->GetToken(), false);
}

void TWebCodeFormat::NewLine(bool reset)
{
    WriteRaw(FLineBreak, true);
    FAtLineStart = true;
    if (reset)
        FContinuation = false;
    FColumn = 0;
    FTokensOnLine = 0;
    FPendingBlankLines = 0;
    FFirstLine = false;
    FSkipIndent = false;
}

bool TWebCodeFormat::RemoveLastLineBreak()
{
    if (!FAtLineStart || FAfterLineComment || !FOut.endsWith(FLineBreak))
        return false;
    FOut.chop(FLineBreak.size());
    FMarkOffset = qMin(FMarkOffset, int(FOut.size()));
    FAtLineStart = false;
    return true;
}

void TWebCodeFormat::WriteIndent()
{
    if (!FIndentEnabled)
        return;
    if (FSkipIndent) {
        ++FTokensOnLine;
        return;
    }
    const int column = FColumn;
    const int kind = FH->GetTokenKind();
    const bool comment =
        kind == stkPhpComment || kind == stkPhpDocComment || kind == stkPhpDocCommentTag;
    if (!(comment && !FOptions.InitialIndentComments() && FDepth + FExtraIndent <= 0)) {
        const QChar unit = FOptions.InitialIndentAsTabs() ? u'\t' : u' ';
        if (FOptions.InitialIndent() > 0)
            WriteRaw(QString(qMin(FOptions.InitialIndent(), 1000), unit), true);
    }
    const int levels = qMin(FDepth + (FContinuation ? 1 : 0) + FExtraIndent, kMaxIndentLevels);
    const int units = levels * qBound(0, FOptions.IndentLen(), 100);
    if (units > 0)
        WriteRaw(QString(units, FOptions.IndentAsTabs() ? u'\t' : u' '), true);
    if (!FOptions.WordwrapIndentCount())
        FColumn = column;
    FContinuation = true;
    ++FTokensOnLine;
}

// Whether the current token begins where the last written one ended in the input.
bool TWebCodeFormat::TouchesPrevious() const
{
    return FWrittenLine == FLineIndex && FWrittenEnd == FH->GetTokenPos();
}

// Operators that the tokenizer reads as several symbols, and names qualified with "\": their
// parts stay together when they touch in the input.
bool TWebCodeFormat::GluedToPrevious(const QString &text) const
{
    if (FWrittenLine < 0 || !TouchesPrevious() || FWrittenRun.isEmpty() || text.isEmpty())
        return false;
    if (text.startsWith(u'\\') || FWrittenRun.endsWith(u'\\') || FWrittenRun == u"<<<")
        return true;
    static const QStringList compounds = {QStringLiteral("?\?="), QStringLiteral("**="),
                                          QStringLiteral("..."), QStringLiteral("<=>"),
                                          QStringLiteral("?->")};
    const QString joined = FWrittenRun + text;
    if (joined == u"??" || joined == u"**")
        return true;
    for (const QString &c : compounds) {
        if (joined == c || (joined.size() < c.size() && c.startsWith(joined) && joined != u"?-"))
            return true;
    }
    return false;
}

// Whether writing the text directly after the output would make one token of two.
bool TWebCodeFormat::WouldFuse(const QString &text) const
{
    if (FOut.isEmpty() || text.isEmpty() || TouchesPrevious())
        return false;
    const QChar last = FOut.back();
    const QChar first = text.front();
    if (last == u'$')
        return false;
    if (IsCodeWordChar(last) && IsCodeWordChar(first))
        return true;
    if ((last.isDigit() && first == u'.') || (last == u'.' && first.isDigit()))
        return true;
    if (last == u'/' && (first == u'/' || first == u'*'))
        return true;
    if (last == u'?' && first == u'>')
        return true;
    return isOperatorChar(last) && isOperatorChar(first);
}

void TWebCodeFormat::WriteToken(const QString &text, int before, bool wrap, int after)
{
    // The block-state step on the top entry.
    int adjustment = 0;
    const int kind = FH->GetTokenKind();
    const bool comment =
        kind == stkPhpComment || kind == stkPhpDocComment || kind == stkPhpDocCommentTag;
    const int state = TopState();
    if (state == 2 || state == 6) {
        if (comment) {
            adjustment = -1;
        } else if (kind == stkPhpSymbol && text == u";" && FParenDepth <= 0) {
            // An empty body ("declare(...);", "while (...);") ends on its header's line.
            SetTopState(state == 2 ? 3 : 7);
        } else if (FAtLineStart && FAfterLineComment) {
            // The header ended in a line comment: the statement begins the line after it.
            SetTopState(state == 2 ? 3 : 7);
            FContinuation = false;
        } else {
            SetTopState(state == 2 ? 3 : 7);
            RemoveLastLineBreak();
            static const QStringList ownLine = {QStringLiteral("case"), QStringLiteral("do"),
                                                QStringLiteral("for"),  QStringLiteral("foreach"),
                                                QStringLiteral("if"),   QStringLiteral("switch"),
                                                QStringLiteral("try"),  QStringLiteral("while")};
            const bool keepable =
                !(kind == stkPhpKey && ownLine.contains(text, Qt::CaseInsensitive));
            if (FOptions.KeepSingleIfInstrInSingleLine() && keepable)
                WriteRaw(QStringLiteral(" "), true);
            else
                NewLine(true);
        }
    } else if ((state == 5 || state == 9) && FTokensOnLine == 0) {
        if (comment) {
            for (int offset = 0;; ++offset) {
                const int s = Entry(offset).State;
                if (s != 3 && s != 5 && s != 7 && s != 9)
                    break;
                --adjustment;
            }
        } else {
            RemoveTop();
            RemoveFinished(true);
        }
    }
    FExtraIndent += adjustment;

    const bool glued = GluedToPrevious(text);
    if (FTokensOnLine == 0) {
        int blank = FPendingBlankLines;
        if (FOptions.MaxEmpytLines() != -1 && blank > FOptions.MaxEmpytLines())
            blank = FOptions.MaxEmpytLines();
        for (int i = 0; i < blank; ++i)
            NewLine(true);
        FPendingBlankLines = 0;
        WriteIndent();
    } else if (wrap && !glued && !FNoWrapNext && FColumn >= FOptions.WordwrapStart() &&
               FColumn + text.size() >= FOptions.WordwrapAfter()) {
        WriteRaw(FLineBreak, true);
        FAtLineStart = true;
        FColumn = 0;
        FSkipIndent = false;
        WriteIndent();
    } else if (!glued &&
               (FLastAfterWeight + before > 0 || (FPrevWord && FWord) || WouldFuse(text))) {
        WriteRaw(QStringLiteral(" "), true);
    }
    FLastAfterWeight = after;
    WriteRaw(FLowerCaseNext ? text.toLower() : text, false);
    FWrittenLine = FLineIndex;
    FWrittenEnd = FH->GetTokenPos() + FH->GetTokenLen();
    FWrittenRun = (glued ? FWrittenRun + text : text).right(3);

    FLowerCaseNext = false;
    FNoWrapNext = false;
    ++FTokensOnLine;
    FIndentEnabled = true;
    FExtraIndent -= adjustment;
}

void TWebCodeFormat::WriteCurrentToken(int before, int after, bool wrap)
{
    WriteToken(FH->GetToken(), before, wrap, after);
}

void TWebCodeFormat::WriteOut(int before, int after, bool wrap)
{
    --FExtraIndent;
    WriteCurrentToken(before, after, wrap);
    ++FExtraIndent;
}

// ---- the block stack ----------------------------------------------------------------------------

TCodeFormatBlock &TWebCodeFormat::Entry(int offset)
{
    const int index = FDepth - 1 - offset;
    if (index < 0 || index >= FStack.size()) {
        FScratch = {};
        return FScratch;
    }
    return FStack[index];
}

TCodeFormatBlock &TWebCodeFormat::Prepared()
{
    if (FDepth < 0 || FDepth >= FStack.size()) {
        FScratch = {};
        return FScratch;
    }
    return FStack[FDepth];
}

void TWebCodeFormat::SetTopState(int state)
{
    TCodeFormatBlock &top = Entry(0);
    if (top.State == 4 || top.State == 8)
        top.Braced = true;
    top.State = quint8(state);
}

void TWebCodeFormat::Push(int keyword, int state)
{
    FLastRemoved = {};
    if (FDepth < 0)
        return;
    while (FDepth >= FStack.size())
        FStack.resize(FStack.size() + 32);
    FStack[FDepth] = {keyword + 1, quint8(state), false};
}

void TWebCodeFormat::RemoveTop()
{
    --FDepth;
    if (FDepth >= 0 && FDepth < FStack.size()) {
        TCodeFormatBlock &e = FStack[FDepth];
        FLastRemoved = {e.Keyword, e.State, false};
        e.Keyword = 0;
        e.State = 0;
    } else {
        FLastRemoved = {};
    }
}

// Removes top entries whose body has ended (states 3, 7 and 9, and 5 when asked).
void TWebCodeFormat::RemoveFinished(bool withFive)
{
    for (;;) {
        const int s = TopState();
        if (s == 3 || s == 7 || s == 9 || (withFive && s == 5))
            RemoveTop();
        else
            return;
    }
}

// The beautifier's rules inside one PHP block: the block loop from the opening to the closing
// tag, the keyword, else, symbol, colon and brace rules, comments, strings and heredocs.

namespace {

int keywordId(const char *name)
{
    return TWebPhpNames::find(reinterpret_cast<const uint8_t *>(name), int(qstrlen(name)), 1);
}

// The keywords the block stack and the rules refer to.
struct TKeywords
{
    int Case = keywordId("case");
    int Class = keywordId("class");
    int Declare = keywordId("declare");
    int Do = keywordId("do");
    int Else = keywordId("else");
    int ElseIf = keywordId("elseif");
    int EndSwitch = keywordId("endswitch");
    int EndIf = keywordId("endif");
    int For = keywordId("for");
    int Foreach = keywordId("foreach");
    int Function = keywordId("function");
    int If = keywordId("if");
    int Interface = keywordId("interface");
    int Switch = keywordId("switch");
    int While = keywordId("while");
    int Const = keywordId("const");
    int Enum = keywordId("enum");
    int Match = keywordId("match");
};

const TKeywords &kw()
{
    static const TKeywords k;
    return k;
}

// Whether PHP reads the keyword's spelling as a keyword, or as the constant true, false or null,
// whose case means nothing. The tokenizer also knows type and class names that are plain names
// to PHP (an autoloader finds their files by their spelling).
bool keywordCaseMayChange(int id)
{
    const char *name = id >= 0 ? TWebPhpNames::name(id) : nullptr;
    if (!name)
        return false;
    static constexpr std::string_view names[] = {
        "bool",    "boolean", "cfunction",    "double",          "exception", "float", "int",
        "integer", "object",  "old_function", "php_user_filter", "real",      "string"};
    return std::find(std::begin(names), std::end(names), std::string_view(name)) == std::end(names);
}

enum TKeywordRule
{
    krPlain,      // (0, 0, wrap)
    krSpaceAfter, // (0, 1, wrap)
    krTight,      // (0, 0, no wrap)
    krAround,     // (1, 1, no wrap)
    krCase,       // (0, 1, wrap) one level out
    krDefault,    // (0, 0, wrap) one level out
    krClass,      // (0, 1, wrap), push state 0
    krDeclare,    // (0, 1, wrap), push state 1
    krHeader,     // (0, option, wrap), push state 1
    krWhile,      // as a header, or the while of a do block
    krDo,         // (0, option, wrap), push state 0
    krElse,       // the else rules
    krElseIf,     // the elseif rules
    krEnd,        // the end-keyword rules
    krOther,      // (0, 1, wrap)
    krMatch,      // (0, 0, wrap); its "{" opens a body of arms
};

TKeywordRule keywordRule(const QString &lower)
{
    static const QHash<QString, TKeywordRule> rules = [] {
        QHash<QString, TKeywordRule> r;
        for (const char *k : {"__class__", "__file__", "__line__", "__method__", "continue", "die",
                              "empty", "eval", "exit", "isset", "list", "object", "unset"})
            r.insert(QLatin1String(k), krPlain);
        // Keywords of later PHP versions keep the spacing they have, as names do.
        for (const char *k : {"__dir__", "__namespace__", "__trait__", "callable", "finally", "fn",
                              "goto", "insteadof", "namespace", "readonly", "trait", "yield"})
            r.insert(QLatin1String(k), krPlain);
        for (const char *k : {"array", "break"})
            r.insert(QLatin1String(k), krSpaceAfter);
        for (const char *k : {"bool", "boolean", "double", "false", "float", "int", "integer",
                              "null", "real", "true"})
            r.insert(QLatin1String(k), krTight);
        for (const char *k :
             {"and", "as", "catch", "extends", "implements", "instanceof", "or", "xor"})
            r.insert(QLatin1String(k), krAround);
        // The tokenizer reads "enum" as a keyword only where it declares an enumeration.
        for (const char *k : {"class", "enum", "function", "interface"})
            r.insert(QLatin1String(k), krClass);
        r.insert(QStringLiteral("match"), krMatch);
        for (const char *k : {"if", "for", "foreach", "switch"})
            r.insert(QLatin1String(k), krHeader);
        for (const char *k :
             {"endif", "endwhile", "endfor", "endforeach", "endswitch", "enddeclare"})
            r.insert(QLatin1String(k), krEnd);
        r.insert(QStringLiteral("case"), krCase);
        r.insert(QStringLiteral("default"), krDefault);
        r.insert(QStringLiteral("declare"), krDeclare);
        r.insert(QStringLiteral("while"), krWhile);
        r.insert(QStringLiteral("do"), krDo);
        r.insert(QStringLiteral("else"), krElse);
        r.insert(QStringLiteral("elseif"), krElseIf);
        return r;
    }();
    return rules.value(lower, krOther);
}

} // namespace

bool TWebCodeFormat::TopIsCase()
{
    const TCodeFormatBlock &top = Entry(0);
    return top.Keyword == kw().Case + 1 && top.State == 4;
}

// Whether a "case" stands among an enumeration's members rather than in a switch: the nearest
// enumeration or switch case on the block stack decides.
bool TWebCodeFormat::InEnumBody()
{
    for (int offset = 0; offset < FDepth; ++offset) {
        const TCodeFormatBlock &e = Entry(offset);
        if (e.Keyword == kw().Case + 1 && e.State == 4)
            return false;
        if (e.Keyword == kw().Enum + 1)
            return true;
    }
    return false;
}

// Whether the scanner stands in the innermost match body itself, outside any bracket in it.
bool TWebCodeFormat::AtMatchArmLevel()
{
    return TopIs(kw().Match) && !FMatchBodies.isEmpty() &&
           FMatchBodies.back().ParenDepth == FParenDepth &&
           FMatchBodies.back().BracketDepth == FBracketDepth && FBracesInExpression == 0;
}

bool TWebCodeFormat::PrevIsSymbol(const QString &text) const
{
    return FPrevKind == stkPhpSymbol && FPrevText == text;
}

// Up to `count` characters of the input from the first one after the current token that is not
// blank, looking a few lines ahead at most; empty at the end of the input.
QString TWebCodeFormat::TextAfterToken(int count) const
{
    int line = FLineIndex;
    qsizetype at = FH->GetTokenPos() + FH->GetTokenLen();
    for (int lines = 0; lines < 4 && line < FLines->size(); ++lines, ++line, at = 0) {
        const QString &text = FLines->at(line);
        while (at < text.size() && isLineBlank(text.at(at)))
            ++at;
        if (at < text.size())
            return text.mid(at, count);
    }
    return {};
}

// Whether the current "?" marks a nullable type: a name touches it, and it follows what can
// only precede a type (a ternary "?" follows a value).
bool TWebCodeFormat::NullableTypeMark() const
{
    const QString next = TextAfterToken(1);
    if (next.isEmpty() || !(next.at(0).isLetter() || next.at(0) == u'_' || next.at(0) == u'\\') ||
        !FollowedBy(next))
        return false;
    if (FPrevKind == stkPhpSymbol)
        return FPrevText == u"(" || FPrevText == u"," || FPrevText == u":";
    if (FPrevKind != stkPhpKey)
        return false;
    static const QStringList modifiers = {QStringLiteral("public"),   QStringLiteral("protected"),
                                          QStringLiteral("private"),  QStringLiteral("static"),
                                          QStringLiteral("readonly"), QStringLiteral("var")};
    return modifiers.contains(FPrevText, Qt::CaseInsensitive);
}

// Whether the input goes on with the text right after the current token, on the same line.
bool TWebCodeFormat::FollowedBy(const QString &text) const
{
    const QString &line = FLines->at(FLineIndex);
    return QStringView(line).mid(FH->GetTokenPos() + FH->GetTokenLen()).startsWith(text);
}

// Whether the current token touches a "\": it is a segment of a qualified name.
bool TWebCodeFormat::TouchesBackslash() const
{
    const QString &text = FLines->at(FLineIndex);
    const qsizetype start = FH->GetTokenPos();
    const qsizetype end = start + FH->GetTokenLen();
    return (start > 0 && start <= text.size() && text.at(start - 1) == u'\\') ||
           (end < text.size() && text.at(end) == u'\\');
}

// Whether the current ":" ends a named argument's label ("f(name: 1)").
bool TWebCodeFormat::AtNamedArgumentColon() const
{
    const bool word = FPrevKind == stkPhpIdentifier || FPrevKind == stkPhpFunction ||
                      FPrevKind == stkPhpConst || FPrevKind == stkPhpKey;
    return FParenDepth > 0 && word && FBeforePrevKind == stkPhpSymbol &&
           (FBeforePrevText == u"(" || FBeforePrevText == u",");
}

// Whether the current "function" begins a closure: a parameter list follows it, not a name.
bool TWebCodeFormat::AtClosureHeader() const
{
    const QString next = TextAfterToken(64);
    qsizetype at = 0;
    if (next.startsWith(u'&')) {
        at = 1;
        while (at < next.size() && isLineBlank(next.at(at)))
            ++at;
    }
    return at < next.size() && next.at(at) == u'(';
}

// Whether the current token is the "use" of a closure's header (which the tokenizer reads as a
// keyword or a name): it stands between blanks.
bool TWebCodeFormat::AtClosureUse() const
{
    return FClosureHeader && PrevIsSymbol(QStringLiteral(")")) &&
           FH->GetToken().compare(u"use", Qt::CaseInsensitive) == 0;
}

// Whether the keyword at the scanner stands where PHP reads a name, which keeps its spelling: a
// member after "->" or "::", a function, constant or enum case being declared, a named argument's
// label, a segment of a qualified name.
bool TWebCodeFormat::KeywordIsName() const
{
    if (FH->GetPhpKeywordId() < 0)
        return false;
    if (FPrevKind == stkPhpSymbol &&
        (FPrevText == u"->" || FPrevText == u"?->" || FPrevText == u"::"))
        return true;
    const auto declares = [](int id) {
        return id == kw().Function || id == kw().Const || id == kw().Case;
    };
    if (FPrevKind == stkPhpKey && declares(FPrevKeywordId))
        return true;
    if (PrevIsSymbol(QStringLiteral("&")) && FBeforePrevKind == stkPhpKey &&
        FBeforePrevKeywordId == kw().Function)
        return true;
    if (TouchesBackslash())
        return true;
    const QString next = TextAfterToken(2);
    // "const string NAME = ...", "case NAME = ..." of a backed enum.
    if (next.startsWith(u'=') && next != u"==" && next != u"=>")
        return true;
    return next.startsWith(u':') && next != u"::" && FPrevKind == stkPhpSymbol &&
           (FPrevText == u"(" || FPrevText == u",");
}

// ---- one PHP block
// -------------------------------------------------------------------------------

void TWebCodeFormat::FormatPhpBlock()
{
    FPendingBlankLines = 0;
    FTokensOnLine = 0;
    FIndentEnabled = true;
    FLowerCaseNext = false;
    FSkipIndent = true;
    // The column where the output stands: earlier blocks on the input line may have changed
    // its length.
    const qsizetype lineStart = FOut.lastIndexOf(FLineBreak);
    FColumn = int(lineStart < 0 ? FOut.size() : FOut.size() - lineStart - FLineBreak.size());
    FNoWrapNext = false;
    FPrevKind = stkNull;
    FPrevKeywordId = -1;
    FPrevText.clear();
    FBeforePrevKind = stkNull;
    FBeforePrevKeywordId = -1;
    FBeforePrevText.clear();
    FWord = false;
    FPrevWord = false;

    // The line ends after the opening tag (the last line has none).
    int count = 0;
    const auto writeCount = [this, &count] {
        if (FOptions.NewLineAfterPhpStart() >= 0)
            count = FOptions.NewLineAfterPhpStart();
        if (count == 0)
            WriteRaw(QStringLiteral(" "), true);
        for (int i = 0; i < count; ++i)
            NewLine(true);
        FPendingBlankLines = 0;
    };
    // Comments the options remove count as blanks here, so that the opening tag is never left
    // with a blank after it on its line, nor run into the code that follows it. The line breaks
    // inside a removed comment do not count.
    const auto removedComment = [this] {
        switch (FH->GetTokenKind()) {
        case stkPhpComment:
            return FOptions.RemoveComments() && !FH->GetToken().startsWith(u"#[");
        case stkPhpDocComment:
        case stkPhpDocCommentTag:
            return FOptions.RemoveDocComments();
        default:
            return false;
        }
    };
    try {
        while (FH->GetTokenKind() == stkPhpWhitespace || AtLineEnd() || removedComment()) {
            if (AtLineEnd() && FLineIndex < FLines->size() - 1 && FH->GetPhpRange() != sprComment &&
                FH->GetPhpRange() != sprDocComment)
                ++count;
            NextToken();
        }
    } catch (const EWebCodeFormat &) {
        // A file that ends right after its opening tag keeps its line breaks.
        writeCount();
        throw;
    }
    writeCount();

    if (FH->GetTokenKind() != stkMLTag) {
        FFirstLine = true;
        for (;;) {
            bool advance = true;
            if (AtLineEnd()) {
                if (FNothingWritten)
                    ++FPendingBlankLines;
                NextToken();
                continue;
            }
            const int kind = FH->GetTokenKind();
            if (kind == stkMLTag)
                break;
            switch (kind) {
            case stkPhpWhitespace:
                break;
            case stkPhpIdentifier:
            case stkPhpFunction:
            case stkPhpConst:
                FWord = true;
                if (AtClosureUse())
                    WriteCurrentToken(1, 1, true);
                else
                    WriteCurrentToken(0, 0, true);
                break;
            case stkPhpMethod:
                FWord = true;
                WriteCurrentToken(0, 0, FOptions.WordwrapObjectMethods());
                break;
            case stkPhpKey:
                FWord = true;
                if (KeywordIsName()) {
                    WriteCurrentToken(0, 0, true);
                    break;
                }
                if (FOptions.LowerCaseKeywords() && keywordCaseMayChange(FH->GetPhpKeywordId()))
                    FLowerCaseNext = true;
                advance = KeywordRules();
                break;
            case stkPhpString:
            case stkPhpStringSpecial:
                WriteStringToken(true);
                break;
            case stkPhpComment:
                WriteComment(FOptions.RemoveComments(), FOptions.AddStarInMultiLineComment());
                advance = false;
                break;
            case stkPhpDocComment:
                WriteComment(FOptions.RemoveDocComments(), FOptions.AddStarInMultiLineDocComment());
                advance = false;
                break;
            case stkPhpSymbol:
                advance = SymbolRules();
                break;
            default:
                WriteCurrentToken(0, 0, true);
                break;
            }
            if (advance)
                Advance();
        }

        // The closing tag: at the start of a line or after one space, never indented.
        const bool hadLineBreak = FAtLineStart && FAfterLineComment;
        RemoveLastLineBreak();
        count = FOptions.NewLineBeforePhpEnd();
        if (count < 0)
            count = FPendingBlankLines + (FNothingWritten ? 1 : 0);
        // A line comment's line break cannot be taken back: it counts as the first.
        if (hadLineBreak && count > 0)
            --count;
        FPendingBlankLines = count;
        if (count == 0 && !hadLineBreak && !FOut.endsWith(u' '))
            WriteRaw(QStringLiteral(" "), true);
        for (int i = 0; i < count; ++i)
            NewLine(true);
    }

    CopyToken();
    NextToken();
    FInPhp = false;
    if (AtLineEnd()) {
        CopyToken();
        NextToken();
    }
}

// ---- keywords -----------------------------------------------------------------------------------

bool TWebCodeFormat::KeywordRules()
{
    const TCodeFormatOptions &o = FOptions;
    const int id = FH->GetPhpKeywordId();
    switch (id) {
    case sptSilence:
        FWord = false;
        WriteCurrentToken(0, -1, true);
        return true;
    case sptVariableStart:
        FWord = false;
        // After a word (a type: "int $x", "Foo $x") a blank separates the two.
        WriteCurrentToken(FPrevWord ? 1 : 0, -1, true);
        Advance();
        if (FH->GetTokenKind() == stkPhpVariable && !AtLineEnd()) {
            WriteCurrentToken(-1, 0, false);
            FWord = true;
            Advance();
        }
        return false;
    case sptHeredocStart:
        FLowerCaseNext = false;
        WriteStringToken(false);
        if (!AtLineEnd())
            Advance();
        while (FH->GetTokenKind() == stkPhpWhitespace && !AtLineEnd())
            Advance();
        // A symbol after the closing identifier keeps its own rule, so that a ")" closes its
        // parenthesis and a ";" ends its statement.
        if (!AtLineEnd() && FH->GetTokenKind() == stkPhpSymbol)
            return SymbolRules();
        if (!AtLineEnd())
            WriteCurrentToken(0, 0, false);
        NewLine(true);
        return true;
    case -1:
    case sptLongOpenTag:
    case sptEchoOpenTag:
        WriteCurrentToken(0, 1, true);
        return true;
    default:
        break;
    }
    if (id < 0) {
        WriteCurrentToken(0, 1, true);
        return true;
    }

    if (AtClosureUse()) {
        WriteCurrentToken(1, 1, true);
        return true;
    }
    const QString lower = FH->GetToken().toLower();
    const TKeywordRule rule = keywordRule(lower);
    switch (rule) {
    case krPlain:
        WriteCurrentToken(0, 0, true);
        break;
    case krSpaceAfter:
    case krOther:
        WriteCurrentToken(0, 1, true);
        break;
    case krTight:
        WriteCurrentToken(0, 0, false);
        break;
    case krAround:
        WriteCurrentToken(1, 1, false);
        break;
    case krCase:
        // An enumeration's case is a member: it stands where the other members do.
        if (InEnumBody())
            WriteCurrentToken(0, 1, true);
        else
            WriteOut(0, 1, true);
        break;
    case krDefault:
        if (TopIs(kw().Match))
            WriteCurrentToken(0, 0, true);
        else
            WriteOut(0, 0, true);
        break;
    case krMatch:
        // Spaced as the switch it resembles.
        WriteCurrentToken(0, o.SpaceAfterSwitch() ? 1 : 0, true);
        FMatchPending = FParenDepth + 1;
        break;
    case krClass:
        if (id == kw().Function && AtClosureHeader()) {
            FClosureHeader = true;
            FClosurePrepared = Prepared();
        }
        WriteCurrentToken(0, 1, true);
        Push(id, 0);
        break;
    case krDeclare:
        WriteCurrentToken(0, 1, true);
        Push(id, 1);
        break;
    case krHeader: {
        bool space = o.SpaceAfterIf();
        if (id == kw().For)
            space = o.SpaceAfterFor();
        else if (id == kw().Foreach)
            space = o.SpaceAfterForeach();
        else if (id == kw().Switch)
            space = o.SpaceAfterSwitch();
        WriteCurrentToken(0, space ? 1 : 0, true);
        Push(id, 1);
        break;
    }
    case krWhile:
        if (FLastRemoved.Keyword == kw().Do + 1) {
            WriteCurrentToken(0, o.SpaceAfterWhile() ? 1 : 0, false);
        } else {
            WriteCurrentToken(0, o.SpaceAfterWhile() ? 1 : 0, true);
            Push(id, 1);
        }
        break;
    case krDo:
        WriteCurrentToken(0, o.SpaceAfterDo() ? 1 : 0, true);
        Push(id, 0);
        break;
    case krElse:
        ElseRules(false);
        break;
    case krElseIf:
        ElseRules(true);
        break;
    case krEnd:
        EndKeywordRules(id);
        break;
    }
    return true;
}

void TWebCodeFormat::ElseRules(bool elseIf)
{
    const bool newLine =
        elseIf ? FOptions.AddNewLineBeforeElseIf() : FOptions.AddNewLineBeforeElse();
    const int space = (elseIf ? FOptions.SpaceAfterElseIf() : FOptions.SpaceAfterElse()) ? 1 : 0;
    while (TopState() == 7 || TopState() == 9)
        RemoveTop();
    const bool braced = Entry(0).Braced;
    if (elseIf)
        SetTopState(0);
    if (!newLine && (elseIf || braced) && PrevIsSymbol(QStringLiteral("}"))) {
        if (RemoveLastLineBreak()) {
            WriteRaw(QStringLiteral(" "), false);
            ++FTokensOnLine;
        }
    }
    if (elseIf) {
        WriteOut(1, space, false);
        RemoveTop();
        Push(kw().ElseIf, 1);
    } else {
        SetTopState(0);
        WriteOut(1, space, false);
        TCodeFormatBlock &top = Entry(0);
        if (&top != &FScratch) {
            top.Keyword = kw().Else + 1;
            top.State = 6;
        }
    }
}

void TWebCodeFormat::EndKeywordRules(int keyword)
{
    RemoveFinished(true);
    if (TopIsCase())
        RemoveTop();
    const int state = TopState();
    if (state == 4) {
        WriteOut(0, -1, false);
        SetTopState(keyword == kw().EndIf ? 9 : 5);
    } else if (state == 8) {
        WriteOut(0, -1, false);
        SetTopState(9);
    } else {
        RemoveTop();
        if (keyword == kw().EndSwitch)
            RemoveTop();
        WriteCurrentToken(0, 1, false);
    }
}

// ---- symbols ------------------------------------------------------------------------------------

bool TWebCodeFormat::SymbolRules()
{
    const TCodeFormatOptions &o = FOptions;
    const QString text = FH->GetToken();
    if (text.size() == 1) {
        switch (text.at(0).unicode()) {
        case '?': {
            // The nullsafe "?->" stays one operator, written as "->" is.
            if (FollowedBy(QStringLiteral("->"))) {
                WriteCurrentToken(-1, 0, false);
                return true;
            }
            // A nullable type ("?int") after "(", ",", ":" or a modifier keeps to its type.
            // After a modifier ("readonly ?int") a blank separates the two.
            if (NullableTypeMark()) {
                WriteCurrentToken(FPrevKind == stkPhpKey ? 1 : 0, -1, false);
                FNoWrapNext = true;
                return true;
            }
            const int q = o.SpaceAroundQuestionMark() ? 1 : 0;
            WriteCurrentToken(q, q, false);
            return true;
        }
        case '&':
            if (FPrevKind == stkPhpKey && FPrevText.toUpper() == u"FUNCTION") {
                WriteCurrentToken(0, 0, true);
                return true;
            }
            [[fallthrough]];
        case '-':
            if (FPrevKind == stkPhpSymbol && !FPrevText.startsWith(u')') &&
                !FPrevText.startsWith(u']'))
                WriteCurrentToken(0, 0, true);
            else
                WriteCurrentToken(1, 1, false);
            return true;
        case '!':
            WriteCurrentToken(0, o.SpaceAfterExclamation() ? 1 : 0, true);
            return true;
        case '.': {
            // The "..." of a spread, a variadic parameter or a callable keeps to what follows.
            if (FollowedBy(QStringLiteral(".."))) {
                WriteCurrentToken(FPrevKind == stkPhpSymbol ? 0 : 1, -1, false);
                return true;
            }
            if (FWrittenRun.endsWith(u'.') && GluedToPrevious(text)) {
                WriteCurrentToken(0, -1, false);
                FNoWrapNext = true;
                return true;
            }
            const int p = o.SpaceAroundPeriod() ? 1 : 0;
            WriteCurrentToken(p, p, false);
            return true;
        }
        case ':':
            ColonRules();
            return true;
        case '\\':
            // The namespace separator: the parts of a qualified name stay as they touch.
            WriteCurrentToken(0, 0, true);
            return true;
        case '(': {
            ++FParenDepth;
            const int before = FPrevKind == stkPhpKey && FPrevText.toUpper() == u"ARRAY" ? -1 : 0;
            if (FParenDepth == 1)
                WriteCurrentToken(before, o.SpaceAfterOpenParentheses() ? 5 : 0, false);
            else
                WriteCurrentToken(before, 0, true);
            FNoWrapNext = true;
            return true;
        }
        case ')':
            FParenDepth = qMax(0, FParenDepth - 1);
            if (FParenDepth > 0) {
                WriteCurrentToken(0, 0, false);
                return true;
            }
            WriteCurrentToken(
                PrevIsSymbol(QStringLiteral("(")) ? -5 : (o.SpaceBeforeCloseParentheses() ? 5 : 0),
                0, false);
            if (FLastRemoved.Keyword == kw().Do + 1) {
                FLastRemoved = {};
            } else if (Prepared().State == 1 && FDepth >= 0) {
                Prepared().State = 2;
                ++FDepth;
            }
            return true;
        case '[':
            ++FBracketDepth;
            WriteCurrentToken(0, 0, false);
            FNoWrapNext = true;
            return true;
        case ']':
            FBracketDepth = qMax(0, FBracketDepth - 1);
            WriteCurrentToken(0, 0, false);
            return true;
        case '{':
            OpeningBraceRules();
            return true;
        case '}':
            ClosingBraceRules();
            return true;
        case ',':
            // A "," after an arm's "=>" ends the arm; one before it separates its conditions.
            if (AtMatchArmLevel() && FMatchBodies.back().InResult) {
                FMatchBodies.back().InResult = false;
                WriteCurrentToken(-1, 0, false);
                NewLine(true);
                return true;
            }
            WriteCurrentToken(-1, o.SpaceAfterComma() ? 2 : 0, false);
            return true;
        case ';':
            FMatchPending = 0;
            FClosureHeader = false;
            if (FParenDepth > 0) {
                WriteCurrentToken(-1, 1, false);
                return true;
            }
            WriteCurrentToken(o.SpaceBeforeSemiColon() ? 1 : -1, 0, false);
            NewLine(true);
            // A header that never opened its body ("function f();") prepares nothing further.
            if (Prepared().State <= 1)
                Prepared() = {};
            if (TopState() == 3)
                SetTopState(5);
            else if (TopState() == 7)
                SetTopState(9);
            return true;
        default:
            WriteCurrentToken(1, 1, false);
            return true;
        }
    }
    if (text.size() == 2) {
        if (text == u"=>" && AtMatchArmLevel())
            FMatchBodies.back().InResult = true;
        if (text == u"->" || text == u"::")
            WriteCurrentToken(-1, 0, false); // "static::", like "self::"
        else if (text == u"++" || text == u"--")
            WriteCurrentToken(0, 0, false);
        else
            WriteCurrentToken(1, 1, false);
        return true;
    }
    WriteCurrentToken(1, 1, true);
    if (text == u"<<<") {
        Advance();
        if (FH->GetTokenKind() == stkPhpWhitespace && !AtLineEnd())
            Advance();
        return false;
    }
    return true;
}

void TWebCodeFormat::ColonRules()
{
    const int c = FOptions.SpaceAroundColon() ? 1 : -1;
    if (AtNamedArgumentColon()) {
        WriteCurrentToken(-1, 1, false);
    } else if (FParenDepth > 0) {
        WriteCurrentToken(c, c, false);
    } else if (TopIsCase()) {
        WriteCurrentToken(-1, 0, false);
        NewLine(true);
    } else if (TopState() == 2) {
        SetTopState(4);
        WriteCurrentToken(-1, -1, false);
        NewLine(true);
        if (TopIs(kw().Switch)) {
            Push(kw().Case, 4);
            ++FDepth;
        }
    } else if (TopState() == 6) {
        SetTopState(8);
        WriteCurrentToken(-1, -1, false);
        NewLine(true);
    } else {
        WriteCurrentToken(c, c, false);
    }
}

void TWebCodeFormat::OpeningBraceRules()
{
    if (FMatchPending == FParenDepth + 1 && FBracesInExpression == 0 &&
        PrevIsSymbol(QStringLiteral(")"))) {
        // A match body: an expression, so its brace stays on the line; one arm a line, one
        // level in.
        FMatchPending = 0;
        WriteCurrentToken(1, -1, false);
        if (FDepth >= 0) {
            while (FDepth >= FStack.size())
                FStack.resize(FStack.size() + 32);
            FStack[FDepth] = {kw().Match + 1, 0, false};
        }
        ++FDepth;
        FMatchBodies.append({FParenDepth, FBracketDepth});
        NewLine(true);
        return;
    }
    if (FBracesInExpression > 0 || FPrevKind == stkPhpVariable || PrevIsSymbol("->") ||
        (FPrevKind == stkPhpKey && FPrevKeywordId == sptVariableStart)) {
        ++FBracesInExpression;
        WriteCurrentToken(0, 0, false);
        return;
    }
    // A bare block is a statement of its own: where the last one ended, it begins its line after
    // the blank lines before it, whatever the options say of a header's brace.
    const bool bare =
        TopState() != 2 && TopState() != 6 && Prepared().Keyword == 0 && FTokensOnLine == 0;
    if (!TopIsCase() && !bare) {
        // After a line comment its line break stays: the brace begins the next line already.
        const bool lineBegun = !RemoveLastLineBreak() && FAtLineStart && FAfterLineComment;
        if (lineBegun)
            FContinuation = false;
        const int prepared = Prepared().Keyword - 1;
        if (!lineBegun &&
            (FOptions.AddNewLineBeforeBrace() ||
             (FOptions.OneTrueBrace() && (prepared == kw().Class || prepared == kw().Function ||
                                          prepared == kw().Interface || prepared == kw().Enum))))
            NewLine(true);
    }
    const int state = TopState();
    if (state == 2) {
        SetTopState(4);
        WriteOut(1, -1, false);
        if (TopIs(kw().Switch)) {
            Push(kw().Case, 4);
            ++FDepth;
        }
    } else if (state == 6) {
        SetTopState(8);
        WriteOut(1, -1, false);
    } else {
        WriteCurrentToken(1, -1, false);
        if (FDepth >= 0 && FDepth >= FStack.size())
            FStack.resize(FStack.size() + 32);
        ++FDepth;
        if (std::exchange(FClosureHeader, false)) {
            // A closure's body: its statements are written as a block's, outside the
            // parentheses and brackets around the closure, which go on after its end.
            FClosures.append({FDepth, FParenDepth, FBracketDepth, FMatchPending, FClosurePrepared});
            FParenDepth = 0;
            FBracketDepth = 0;
            FMatchPending = 0;
        }
    }
    NewLine(true);
}

void TWebCodeFormat::ClosingBraceRules()
{
    if (FBracesInExpression > 0) {
        --FBracesInExpression;
        WriteCurrentToken(0, 0, true);
        return;
    }
    RemoveFinished(true);
    if (TopIs(kw().Match) && !FMatchBodies.isEmpty()) {
        // The end of a match body: on a line of its own at the statement's level, followed at
        // once by what ends the expression ("};", "},", "})").
        FMatchBodies.removeLast();
        if (!FAtLineStart)
            NewLine(true);
        RemoveTop();
        WriteCurrentToken(0, 0, false);
        return;
    }
    if (!FClosures.isEmpty() && FClosures.back().Depth == FDepth) {
        // The end of a closure's body: on a line of its own, followed at once by the rest of
        // the expression it stands in ("}, $b);", "};").
        const TClosureBody closure = FClosures.takeLast();
        if (!FAtLineStart)
            NewLine(true);
        RemoveTop();
        WriteCurrentToken(0, 0, false);
        FParenDepth = closure.ParenDepth;
        FBracketDepth = closure.BracketDepth;
        FMatchPending = closure.MatchPending;
        Prepared() = closure.Prepared;
        return;
    }
    const int state = TopState();
    if (state == 4) {
        if (TopIsCase())
            RemoveTop();
        WriteOut(0, -1, false);
        SetTopState(5);
        NewLine(true);
        if (!TopIs(kw().If) && !TopIs(kw().ElseIf)) {
            RemoveTop();
            if (TopState() == 3)
                SetTopState(5);
            else if (TopState() == 7)
                SetTopState(9);
        }
    } else if (state == 8) {
        WriteOut(0, -1, false);
        SetTopState(9);
        NewLine(true);
        RemoveTop();
    } else {
        if (Entry(1).Keyword == kw().Switch + 1)
            RemoveTop();
        if ((TopState() == 3 || TopState() == 7) && !TopIs(kw().If) && !TopIs(kw().ElseIf))
            RemoveTop();
        RemoveTop();
        if (FLastRemoved.Keyword == kw().Do + 1) {
            WriteCurrentToken(0, 1, false);
        } else {
            WriteCurrentToken(0, -1, false);
            NewLine(true);
        }
    }
}

// ---- comments, strings and heredocs -------------------------------------------------------------

void TWebCodeFormat::WriteComment(bool remove, bool addStar)
{
    const bool doc = FH->GetTokenKind() == stkPhpDocComment;
    // "#[" begins an attribute, which the tokenizer reads as a comment: it is code to keep.
    if (FH->GetToken().startsWith(u"#["))
        remove = false;
    const bool trailing =
        !remove && !FNothingWritten && !FFirstLine && FAtLineStart && !FAfterLineComment;
    const bool startsLine = !trailing && FTokensOnLine == 0;
    const bool breakAfter = startsLine || trailing;
    const QString text = FH->GetToken();
    const bool lineComment = text.startsWith(u'#') || text.startsWith(u"//");
    if (trailing && lineComment && FOut.endsWith(FLineBreak)) {
        FOut.chop(FLineBreak.size());
        FAtLineStart = false;
        FIndentEnabled = false;
    }
    if (!remove) {
        // A block comment after a statement begins the next line: no space before it there.
        if (trailing && lineComment && FTokensOnLine == 0)
            WriteRaw(QStringLiteral(" "), true);
        // Only blanks end: any other character, a control character too, belongs to the comment.
        qsizetype end = text.size();
        while (end > 0 && isLineBlank(text.at(end - 1)))
            --end;
        WriteToken(text.left(end), 1, true, 1);
    }
    const int range = FH->GetPhpRange();
    NextToken();

    if (lineComment) {
        // A removed comment leaves its line end to the block loop, which keeps a line that held
        // nothing else as a blank line: formatting the result again then changes nothing.
        if (remove) {
            // Nor does it leave the space that was to stand before it.
            if (FTokensOnLine == 0 && FOut.endsWith(u' ')) {
                FOut.chop(1);
                FMarkOffset = qMin(FMarkOffset, int(FOut.size()));
            }
            return;
        }
        if (AtLineEnd() && FLineIndex < FLines->size()) {
            NewLine(breakAfter);
            FAfterLineComment = true;
            NextToken();
        }
        return;
    }
    if (range != sprComment && range != sprDocComment) {
        if (breakAfter && !remove)
            NewLine(true);
        return;
    }
    // A comment over several lines: each further line is re-indented to the current level.
    bool lineFirst = false;
    for (;;) {
        if (AtLineEnd()) {
            // A comment the input ends in gets no line break after its last line.
            if (!remove && FLineIndex < FLines->size() - 1)
                NewLine(breakAfter);
            lineFirst = true;
            NextToken();
            continue;
        }
        const int after = FH->GetPhpRange();
        const bool ends = after != sprComment && after != sprDocComment;
        if (lineFirst)
            WriteCommentLine(remove, addStar, doc);
        else if (!remove)
            WriteCurrentToken(0, 0, false);
        lineFirst = false;
        if (ends) {
            if (breakAfter && !remove)
                NewLine(true);
            NextToken();
            if (AtLineEnd())
                NextToken();
            return;
        }
        NextToken();
    }
}

void TWebCodeFormat::WriteCommentLine(bool remove, bool addStar, bool doc)
{
    if (remove)
        return;
    QString text = FH->GetToken();
    qsizetype start = 0;
    while (start < text.size() && isLineBlank(text.at(start)))
        ++start;
    text = text.mid(start);
    if (addStar && !text.startsWith(u'*'))
        text.prepend(QStringLiteral("* "));
    if (doc)
        text.prepend(u' ');
    WriteToken(text, 0, false, 0);
}

void TWebCodeFormat::WriteStringToken(bool wrap)
{
    WriteCurrentToken(0, 0, wrap);
    for (;;) {
        const int range = FH->GetPhpRange();
        if (range < sprStringDouble || range > sprHeredoc)
            return;
        Advance();
        if (AtLineEnd()) {
            // A string still open where the text ends takes in every character after it, so no
            // line break is added there: a second pass would find it inside the string.
            if (FLineIndex + 1 < FLines->size())
                NewLine(false);
        } else {
            FIndentEnabled = false;
            WriteCurrentToken(0, 0, false);
        }
    }
}
