// The beautifier's rules inside one PHP block: the block loop from the opening to the closing
// tag, the keyword, else, symbol, colon and brace rules, comments, strings and heredocs.
#include "codeintel/uWebCodeFormat.h"

#include "syntax/WebHighlighter.h"
#include "syntax/WebPhpNames.h"
#include "syntax/WebPhpScanner.h"
#include "syntax/WebTypes.h"

#include <QHash>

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
};

const TKeywords &kw()
{
    static const TKeywords k;
    return k;
}

// The values in parentheses are the before, after and wrap of WriteCurrentToken; "one level out"
// means WriteOut, and a pushed state is what Push stores.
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
};

TKeywordRule keywordRule(const QString &lower)
{
    static const QHash<QString, TKeywordRule> rules = [] {
        QHash<QString, TKeywordRule> r;
        for (const char *k : {"__class__", "__file__", "__line__", "__method__", "continue", "die",
                              "empty", "eval", "exit", "isset", "list", "object", "unset"})
            r.insert(QLatin1String(k), krPlain);
        for (const char *k : {"array", "break"})
            r.insert(QLatin1String(k), krSpaceAfter);
        for (const char *k : {"bool", "boolean", "double", "false", "float", "int", "integer",
                              "null", "real", "true"})
            r.insert(QLatin1String(k), krTight);
        for (const char *k :
             {"and", "as", "catch", "extends", "implements", "instanceof", "or", "xor"})
            r.insert(QLatin1String(k), krAround);
        for (const char *k : {"class", "function", "interface"})
            r.insert(QLatin1String(k), krClass);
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

// Inside a switch block an extra entry for its cases lies on top, so that labels stand one level
// and statements two levels in from the switch.
bool TWebCodeFormat::TopIsCase()
{
    const TCodeFormatBlock &top = Entry(0);
    return top.Keyword == kw().Case + 1 && top.State == 4;
}

bool TWebCodeFormat::PrevIsSymbol(const QString &text) const
{
    return FPrevKind == stkPhpSymbol && FPrevText == text;
}

// ---- one PHP block
// -------------------------------------------------------------------------------

void TWebCodeFormat::FormatPhpBlock()
{
    // What belongs to one line or token starts afresh. FDepth and the stack do not, so an if
    // opened in one PHP block can be closed in a later one.
    FPendingBlankLines = 0;
    FTokensOnLine = 0;
    FIndentEnabled = true;
    FLowerCaseNext = false;
    FSkipIndent = true;
    // The column where the output stands: earlier blocks on the input line may have changed
    // its length.
    const qsizetype lineStart = FOut.lastIndexOf(FLineBreak);
    FColumn = int(lineStart < 0 ? FOut.size() : FOut.size() - lineStart - FLineBreak.size());
    FAfterOpenBracket = false;
    FPrevKind = stkNull;
    FPrevKeywordId = -1;
    FPrevText.clear();
    FWord = false;
    FPrevWord = false;

    // The line ends after the opening tag (the last line has none).
    int count = 0;
    // Separates the opening tag from the first code: as many line breaks as the option says, or as
    // the input had when the option is negative, and one space for none.
    const auto writeCount = [this, &count] {
        if (FOptions.NewLineAfterPhpStart() >= 0)
            count = FOptions.NewLineAfterPhpStart();
        if (count == 0)
            WriteRaw(QStringLiteral(" "), true);
        for (int i = 0; i < count; ++i)
            NewLine(true);
        FPendingBlankLines = 0;
    };
    try {
        while (FH->GetTokenKind() == stkPhpWhitespace || AtLineEnd()) {
            if (AtLineEnd() && FLineIndex < FLines->size() - 1)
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
            // A rule that has moved past its token itself returns false, and the loop then leaves
            // the position alone.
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
                WriteCurrentToken(0, 0, true);
                break;
            case stkPhpMethod:
                FWord = true;
                WriteCurrentToken(0, 0, FOptions.WordwrapObjectMethods());
                break;
            case stkPhpKey:
                FWord = true;
                // A name without a keyword id keeps its case. WriteToken applies the flag to the
                // next text written and clears it.
                if (FH->GetPhpKeywordId() != -1 && FOptions.LowerCaseKeywords())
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
        // A negative option keeps the input's breaks: two blank lines and a tag that comes first
        // on its own line give 2 + 1 = 3.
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
    // Cleared before the line's end is passed, since at the end of the text NextToken would throw
    // while this is set.
    FInPhp = false;
    // The line end after the tag is passed here and not in FindPhpStart, which would clear
    // FOnlyPhp and make the text count as mixed.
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
        // The sign and its name are two tokens written without a space. FWord becomes true with
        // the name, so that a word after the variable is kept apart. Before a "{" the sign is left
        // as the previous token, which OpeningBraceRules looks for.
        FWord = false;
        WriteCurrentToken(0, -1, true);
        Advance();
        if (FH->GetTokenKind() == stkPhpVariable && !AtLineEnd()) {
            WriteCurrentToken(-1, 0, false);
            FWord = true;
            Advance();
        }
        return false;
    case sptHeredocStart:
        // The label must keep its case, or it would no longer match the closing one.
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
        WriteOut(0, 1, true);
        break;
    case krDefault:
        WriteOut(0, 0, true);
        break;
    case krClass:
        WriteCurrentToken(0, 1, true);
        // State 0 asks for no parentheses: the entry waits for "{", and a ";" before that clears
        // it.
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
        // State 1 waits for the ")" that ends the condition; SymbolRules then turns it into 2 and
        // raises the depth.
        Push(id, 1);
        break;
    }
    case krWhile:
        // After the "}" of a do block the do is still in FLastRemoved. This while ends the
        // statement, so no header is pushed, and it may not wrap to a line of its own.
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

// Turns the entry of the if into that of its else branch. In "if (a) {} else {}" the if waits in
// state 5, is written out as state 0 and becomes an else in state 6. An elseif replaces it with a
// new header in state 1.
void TWebCodeFormat::ElseRules(bool elseIf)
{
    const bool newLine =
        elseIf ? FOptions.AddNewLineBeforeElseIf() : FOptions.AddNewLineBeforeElse();
    const int space = (elseIf ? FOptions.SpaceAfterElseIf() : FOptions.SpaceAfterElse()) ? 1 : 0;
    // States 7 and 9 are else branches of inner ifs that have ended; below them lies the if this
    // else belongs to.
    while (TopState() == 7 || TopState() == 9)
        RemoveTop();
    const bool braced = Entry(0).Braced;
    if (elseIf)
        SetTopState(0);
    if (!newLine && (elseIf || braced) && PrevIsSymbol(QStringLiteral("}"))) {
        if (RemoveLastLineBreak()) {
            // The "}" left an after weight of -1, which cancels the 1 passed below, so this stays
            // the single space. Counting a token keeps WriteToken from indenting in mid-line.
            WriteRaw(QStringLiteral(" "), false);
            ++FTokensOnLine;
        }
    }
    if (elseIf) {
        WriteOut(1, space, false);
        RemoveTop();
        Push(kw().ElseIf, 1);
    } else {
        // In state 0 the entry is not taken for an ended one, which WriteToken would remove.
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
    // Bodies without braces that ended before the keyword come off, then the case entry of a
    // switch, which leaves the block to be closed on top.
    RemoveFinished(true);
    if (TopIsCase())
        RemoveTop();
    const int state = TopState();
    if (state == 4) {
        WriteOut(0, -1, false);
        // After endif no else can follow, so the entry goes to 9, which ElseRules drops; the
        // others get 5.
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
            const int q = o.SpaceAroundQuestionMark() ? 1 : 0;
            WriteCurrentToken(q, q, false);
            return true;
        }
        case '&':
            // In "function &f()" the sign gets a space before it from the keyword's weight of 1
            // and none after it.
            if (FPrevKind == stkPhpKey && FPrevText.toUpper() == u"FUNCTION") {
                WriteCurrentToken(0, 0, true);
                return true;
            }
            [[fallthrough]];
        case '-':
            // After a symbol other than ")" or "]" the sign belongs to its operand: "= -1" has its
            // space from the 1 after "=" and none after the minus.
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
            const int p = o.SpaceAroundPeriod() ? 1 : 0;
            WriteCurrentToken(p, p, false);
            return true;
        }
        case ':':
            ColonRules();
            return true;
        case '(': {
            ++FParenDepth;
            // The -1 cancels the 1 that the keyword array left, giving "array(".
            const int before = FPrevKind == stkPhpKey && FPrevText.toUpper() == u"ARRAY" ? -1 : 0;
            if (FParenDepth == 1)
                WriteCurrentToken(before, o.SpaceAfterOpenParentheses() ? 5 : 0, false);
            else
                WriteCurrentToken(before, 0, true);
            // Set after the write, as WriteToken clears it; it stops a wrap right after the
            // bracket.
            FAfterOpenBracket = true;
            return true;
        }
        case ')':
            FParenDepth = qMax(0, FParenDepth - 1);
            if (FParenDepth > 0) {
                WriteCurrentToken(0, 0, false);
                return true;
            }
            // The outermost "(" left 5 when its option is on; -5 brings an empty pair to 0, so it
            // stays "()".
            WriteCurrentToken(
                PrevIsSymbol(QStringLiteral("(")) ? -5 : (o.SpaceBeforeCloseParentheses() ? 5 : 0),
                0, false);
            if (FLastRemoved.Keyword == kw().Do + 1) {
                FLastRemoved = {};
            } else if (Prepared().State == 1 && FDepth >= 0) {
                // The condition is complete: the prepared header becomes the top entry and waits
                // for its body, so what comes next is one level deeper.
                Prepared().State = 2;
                ++FDepth;
            }
            return true;
        case '[':
            WriteCurrentToken(0, 0, false);
            FAfterOpenBracket = true;
            return true;
        case ']':
            WriteCurrentToken(0, 0, false);
            return true;
        case '{':
            OpeningBraceRules();
            return true;
        case '}':
            ClosingBraceRules();
            return true;
        case ',':
            // The 2 leaves a space even before a token that asks for -1: 2 - 1 = 1.
            WriteCurrentToken(-1, o.SpaceAfterComma() ? 2 : 0, false);
            return true;
        case ';':
            if (FParenDepth > 0) {
                WriteCurrentToken(-1, 1, false);
                return true;
            }
            WriteCurrentToken(o.SpaceBeforeSemiColon() ? 1 : -1, 0, false);
            NewLine(true);
            // A header that never opened its body ("function f();") prepares nothing further.
            if (Prepared().State <= 1)
                Prepared() = {};
            // A body without braces ends here. The entry stays as 5 or 9 until the next token
            // shows whether an else, a comment or a new statement follows.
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
        if (text == u"++" || text == u"--" || text == u"->" || text == u"::")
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

// Tells the uses of a colon apart in this order: an operator within parentheses, the end of a case
// label, the start of a block that an end keyword closes, and otherwise an operator.
void TWebCodeFormat::ColonRules()
{
    const int c = FOptions.SpaceAroundColon() ? 1 : -1;
    if (FParenDepth > 0) {
        WriteCurrentToken(c, c, false);
    } else if (TopIsCase()) {
        WriteCurrentToken(-1, 0, false);
        NewLine(true);
    } else if (TopState() == 2) {
        // Set before the colon is written, or WriteToken would take the colon for the first token
        // of a body without braces and break the line.
        SetTopState(4);
        WriteCurrentToken(-1, -1, false);
        NewLine(true);
        if (TopIs(kw().Switch)) {
            // A switch gets its case entry at once. No header or brace will raise the depth for
            // it, so that is done here.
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
    // Braces as in "$a->{$b}" belong to an expression and open no block. While one is open,
    // further braces are counted too, so that ClosingBraceRules can pair them.
    if (FBracesInExpression > 0 || FPrevKind == stkPhpVariable || PrevIsSymbol("->") ||
        (FPrevKind == stkPhpKey && FPrevKeywordId == sptVariableStart)) {
        ++FBracesInExpression;
        WriteCurrentToken(0, 0, false);
        return;
    }
    if (!TopIsCase()) {
        // The break is taken back first, so the brace joins its header's line unless an option
        // puts it on the next one.
        RemoveLastLineBreak();
        const int prepared = Prepared().Keyword - 1;
        if (FOptions.AddNewLineBeforeBrace() ||
            (FOptions.OneTrueBrace() &&
             (prepared == kw().Class || prepared == kw().Function || prepared == kw().Interface)))
            NewLine(true);
    }
    const int state = TopState();
    if (state == 2) {
        SetTopState(4);
        // The header already raised the depth at its ")", so the brace goes one level out to align
        // with it.
        WriteOut(1, -1, false);
        if (TopIs(kw().Switch)) {
            Push(kw().Case, 4);
            ++FDepth;
        }
    } else if (state == 6) {
        SetTopState(8);
        WriteOut(1, -1, false);
    } else {
        // Functions, classes, do and bare blocks have not raised the depth yet: the brace is
        // written at the current level and the depth rises after it.
        WriteCurrentToken(1, -1, false);
        if (FDepth >= 0 && FDepth >= FStack.size())
            FStack.resize(FStack.size() + 32);
        ++FDepth;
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
    const int state = TopState();
    if (state == 4) {
        if (TopIsCase())
            RemoveTop();
        WriteOut(0, -1, false);
        // Set after the write, because WriteToken removes an entry in state 5 at the start of a
        // line.
        SetTopState(5);
        NewLine(true);
        // An if or elseif stays, as an else may follow. Another block ends its statement and with
        // it a body without braces around it: in "if (a) while (b) {}" the if goes from 3 to 5.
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
        // Removing the entry first lowers the depth, so the brace needs no WriteOut.
        RemoveTop();
        if (FLastRemoved.Keyword == kw().Do + 1) {
            // The while belongs on this line, so no break is written and the 1 asks for a space
            // before it.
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
    // The comment follows a statement on the same input line, but the output has already broken
    // the line, as after ";".
    const bool trailing =
        !remove && !FNothingWritten && !FFirstLine && FAtLineStart && !FAfterLineComment;
    const bool startsLine = !trailing && FTokensOnLine == 0;
    const bool breakAfter = startsLine || trailing;
    const QString text = FH->GetToken();
    const bool lineComment = text.startsWith(u'#') || text.startsWith(u"//");
    // In "$a = 1; // x" the break after ";" is taken back for a space. Indentation is off for this
    // one write, because FTokensOnLine is still 0 although the line has begun.
    if (trailing && lineComment && FOut.endsWith(FLineBreak)) {
        FOut.chop(FLineBreak.size());
        FAtLineStart = false;
        FIndentEnabled = false;
    }
    if (!remove) {
        // A block comment after a statement begins the next line: no space before it there.
        if (trailing && lineComment && FTokensOnLine == 0)
            WriteRaw(QStringLiteral(" "), true);
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).unicode() < 33)
            --end;
        WriteToken(text.left(end), 1, true, 1);
    }
    const int range = FH->GetPhpRange();
    // Not Advance: a comment is not recorded as the previous token, so the symbol and else rules
    // look past it.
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
            // Set after NewLine, which clears it through WriteRaw. From here RemoveLastLineBreak
            // keeps this break.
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
            if (!remove)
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
            // Passing the line's end here keeps the last line of a removed comment, on which
            // nothing was written, from counting as blank.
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
    while (start < text.size() && text.at(start).unicode() < 33)
        ++start;
    text = text.mid(start);
    if (addStar && !text.startsWith(u'*'))
        text.prepend(QStringLiteral("* "));
    if (doc)
        text.prepend(u' ');
    WriteToken(text, 0, false, 0);
}

// Writes a string or heredoc through to its last token, which stays current for the caller to
// pass. The range tells whether the string is still open, which relies on the string ranges lying
// together.
void TWebCodeFormat::WriteStringToken(bool wrap)
{
    WriteCurrentToken(0, 0, wrap);
    for (;;) {
        const int range = FH->GetPhpRange();
        if (range < sprStringDouble || range > sprHeredoc)
            return;
        Advance();
        if (AtLineEnd()) {
            NewLine(false);
        } else {
            // Set again for each token, because WriteToken turns indentation back on; spaces added
            // here would change the string's contents.
            FIndentEnabled = false;
            WriteCurrentToken(0, 0, false);
        }
    }
}
