// The beautifier's run, its scanner steps and its output writer: spacing, indentation, blank
// lines, word wrap and the block-state step of every token. The rules for the tokens inside a
// PHP block are in uWebCodeFormatRules.cpp.
#include "codeintel/uWebCodeFormat.h"

#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebTypes.h"

#include <QElapsedTimer>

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

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.unicode() >= 0x80;
}

} // namespace

TWebCodeFormat::TWebCodeFormat() : TickCount(monotonicMilliseconds) {}

TWebCodeFormat::~TWebCodeFormat() = default;

// ---- the run ------------------------------------------------------------------------------------

void TWebCodeFormat::FormatLines(const QStringList &lines, bool &success, QString &result)
{
    success = true;
    result.clear();
    if (lines.isEmpty())
        return;
    if (OnProgress) {
        FProgressDue = TickCount() + ProgressUpdateTime;
        FProgressPosition = 0;
        FProgressShown = false;
        // Each line change counts 2, as the position does.
        FProgressMax = 2 * (lines.size() - 1);
        // Lines of 3 and 4 characters give 2 * 1 + 3 + 4 = 9.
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
        // The text held nothing but PHP and ended inside its block, where the closing tag may be
        // left out: what has been written stands as the result.
        end = Partial;
    } catch (...) {
        // An open block at the end of mixed markup lands here; the half-written output is dropped
        // for the input.
        end = Failed;
    }
    if (OnProgress && FProgressShown)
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

// Formats source into target and puts the caret back on its token: FormatLines follows it through
// FCaretLine and FCaretChar and leaves its place in FMarkOffset. On failure target keeps its text.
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
    // The text is built with the target's line break so that the search for breaks below finds
    // them.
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
    // Counts the line breaks that end at or before the mark. For "a\nbc" and offset 3 the break at
    // 1 ends at 2, so line and lineStart are 2 and the caret column is 3 - 2 + 1 = 2.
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
    OnProgress(type, progress, int(FProgressMax));
}

// ---- scanning -----------------------------------------------------------------------------------

bool TWebCodeFormat::AtLineEnd() const
{
    return FH->GetEol();
}

// Copies what lies outside PHP unchanged and stops on the first token after the opening tag, which
// is copied too. Returns false when the lines run out.
bool TWebCodeFormat::FindPhpStart()
{
    while (FLineIndex < FLines->size()) {
        if (IsPhpLanguage(FH->GetLanguage()) && !AtLineEnd()) {
            if (FH->GetTokenKind() == stkMLTag) {
                const QString tag = FH->GetToken().toLower();
                if (tag == u"<?" || tag == u"<%") {
                    CopyToken();
                    NextToken();
                }
            }
            if (FH->GetTokenKind() == stkPhpKey && !AtLineEnd()) {
                const QString key = FH->GetToken().toLower();
                if (key == u"php" || key == u"=") {
                    CopyToken();
                    NextToken();
                }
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

// Moves to the next token, or from a line's end to the next line, so a line's end is a step of its
// own. Past the last line it throws inside a PHP block; outside, FLineIndex ends the loop in
// FindPhpStart.
void TWebCodeFormat::NextToken()
{
    if (OnProgress) {
        const quint64 now = TickCount();
        if (now > FProgressDue) {
            SendProgress(FProgressShown ? cfctProgress : cfctShow, int(FProgressPosition));
            FProgressShown = true;
            FProgressDue = now + ProgressUpdateTime;
        }
    }
    if (!AtLineEnd()) {
        FProgressPosition += FH->GetTokenLen();
        FH->Next();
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
    FProgressPosition += 2;
    // Still true at the line's end, it tells the block loop that the input line was blank.
    FNothingWritten = true;
    FSkipIndent = false;
    UpdateCaretMark();
}

// Leaves the current token behind as the previous one for the spacing and symbol rules. Whitespace
// and line ends are not recorded, so the rules look back across them.
void TWebCodeFormat::Advance()
{
    const int kind = FH->GetTokenKind();
    if (kind != stkPhpWhitespace && !AtLineEnd()) {
        FPrevKind = kind;
        FPrevKeywordId = FH->GetPhpKeywordId();
        FPrevText = FH->GetToken();
        FPrevWord = FWord;
        FWord = false;
    }
    NextToken();
}

// Marks the last token that begins at or before the caret. Token positions count from 0 and the
// caret from 1: with the caret at 5, a token at 4 still qualifies (4 + 1 <= 5). The first token
// beyond it sets FCaretLine to -1 and ends the tracking.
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

// Copies the token as it is. FColumn stays untouched, which is why FormatPhpBlock works out its
// column afresh.
void TWebCodeFormat::CopyToken()
{
    if (AtLineEnd()) {
        if (FLineIndex < FLines->size() - 1)
            AppendOutput(FLineBreak, true);
        return;
    }
    AppendOutput(FH->GetToken(), false);
}

// With reset the statement is over and the next line loses the continuation level; without it the
// next line still belongs to the statement. FAtLineStart is set after WriteRaw, which clears it.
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

// Takes back a line break just written so that the next token joins the line. After a line comment
// it refuses, because the token would become part of the comment.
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
    // A depth of 2 in a continued statement, written one level out, gives 2 + 1 - 1 = 2 levels, or
    // 8 units with an indent length of 4. A negative sum writes nothing.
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
    // A part joins when it begins a compound: "." and "." give "..", the start of "...". "?-" is
    // left out, since "$a ?-1 : 1" has it without a "?->".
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
    if (isWordChar(last) && isWordChar(first))
        return true;
    if ((last.isDigit() && first == u'.') || (last == u'.' && first.isDigit()))
        return true;
    if (last == u'/' && (first == u'/' || first == u'*'))
        return true;
    if (last == u'?' && first == u'>')
        return true;
    return isOperatorChar(last) && isOperatorChar(first);
}

// Writes a token in three steps: the state of the top block is moved on, a line start, word wrap
// or space is chosen, then the text goes out. before is added to the after of the previous token,
// and a sum above 0 gives a space: 1 after "=" and 0 before a name make 1.
void TWebCodeFormat::WriteToken(const QString &text, int before, bool wrap, int after)
{
    // The block-state step on the top entry.
    int adjustment = 0;
    const int kind = FH->GetTokenKind();
    const bool comment =
        kind == stkPhpComment || kind == stkPhpDocComment || kind == stkPhpDocCommentTag;
    const int state = TopState();
    // A header waits for its body. The brace or colon that opens a block does not arrive in these
    // states, because its rule sets 4 or 8 before writing.
    if (state == 2 || state == 6) {
        if (comment) {
            adjustment = -1;
        } else if (kind == stkPhpSymbol && text == u";" && FParenDepth <= 0) {
            // An empty body ("declare(...);", "while (...);") ends on its header's line.
            SetTopState(state == 2 ? 3 : 7);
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
        // The top entry has ended. A comment leaves it there, since an else may still follow, and
        // moves out one level per ended entry: two of them give -2. Any other token removes them.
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
        // NewLine clears FPendingBlankLines, so the loop runs on the copy.
        for (int i = 0; i < blank; ++i)
            NewLine(true);
        FPendingBlankLines = 0;
        WriteIndent();
    } else if (wrap && !glued && !FAfterOpenBracket && FColumn >= FOptions.WordwrapStart() &&
               FColumn + text.size() >= FOptions.WordwrapAfter()) {
        // Not NewLine: FTokensOnLine stays above 0, so the wrapped line is not taken for the start
        // of a statement.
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
    FAfterOpenBracket = false;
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
    // Offset 0 is the innermost open entry, at FDepth - 1. Outside the stack a cleared scratch
    // entry is returned, so callers may read or set it without a check. The reference must not be
    // kept across Push, which may move the stack.
    const int index = FDepth - 1 - offset;
    if (index < 0 || index >= FStack.size()) {
        FScratch = {};
        return FScratch;
    }
    return FStack[index];
}

// The slot just above the top: a header that Push stored there does not count as a level until its
// ")" or "{" raises FDepth.
TCodeFormatBlock &TWebCodeFormat::Prepared()
{
    if (FDepth < 0 || FDepth >= FStack.size()) {
        FScratch = {};
        return FScratch;
    }
    return FStack[FDepth];
}

// Leaving state 4 or 8 means that a block in braces or with a colon has closed; ElseRules asks for
// this in Braced.
void TWebCodeFormat::SetTopState(int state)
{
    TCodeFormatBlock &top = Entry(0);
    if (top.State == 4 || top.State == 8)
        top.Braced = true;
    top.State = quint8(state);
}

// Stores the entry at FDepth without raising it, so a second Push replaces one not yet entered.
// The id is kept plus 1, which leaves 0 to mean no keyword.
void TWebCodeFormat::Push(int keyword, int state)
{
    FLastRemoved = {};
    if (FDepth < 0)
        return;
    while (FDepth >= FStack.size())
        FStack.resize(FStack.size() + 32);
    FStack[FDepth] = {keyword + 1, quint8(state), false};
}

// FDepth may fall below 0 when the input closes more than it opened; the range checks here and in
// Entry and Prepared allow for that. FLastRemoved lets the while of a do block be recognised.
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
    // In "if (a) while (b) x;" the semicolon takes the while from 3 to 5 and leaves the if at 3.
    // The next token removes the while, and this loop the if.
    for (;;) {
        const int s = TopState();
        if (s == 3 || s == 7 || s == 9 || (withFive && s == 5))
            RemoveTop();
        else
            return;
    }
}
