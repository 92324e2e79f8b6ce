/*
 * Splits a line of JavaScript into tokens, one per call, working directly on the engine's current
 * instance. Each step marks the token start, then picks a routine by the range kept in the range
 * word: an open comment or string resumes its body routine, while the default range dispatches on
 * the current byte through a 256-entry table. Comment and string routines set that range on
 * opening and reset it on closing, so a token can stop at an embedded PHP block and the next step
 * goes on in the same context. A closing script tag hands the scan to markup.
 */
#include "syntax/WebEsScanner.h"

#include "syntax/WebEngine.h"
#include "syntax/WebInstance.h"
#include "syntax/tables/WebEsData.h"

namespace {

namespace R = WebRange;

// Bit flags, so one table lookup can test a byte for several classes at once.
enum : quint8
{
    esIdentStart = 1,
    esIdent = 2,
    esDigit = 4,
    esHex = 8
};

constexpr std::array<quint8, 256> makeEsClasses()
{
    std::array<quint8, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c) {
        t[c] |= esIdentStart | esIdent;
        // Upper case lies 32 below lower case in ASCII: 'a' is 97, 'A' is 65.
        t[c - 32] |= esIdentStart | esIdent;
    }
    t['$'] |= esIdentStart | esIdent;
    t['_'] |= esIdentStart | esIdent;
    // Digits get esIdent but not esIdentStart, so they can continue an identifier while a leading
    // digit goes to the number routine.
    for (int c = '0'; c <= '9'; ++c)
        t[c] |= esIdent | esDigit | esHex;
    for (int c = 'a'; c <= 'f'; ++c) {
        t[c] |= esHex;
        t[c - 32] |= esHex;
    }
    return t;
}
constexpr std::array<quint8, 256> EsClasses = makeEsClasses();

inline bool esIs(uchar c, quint8 cls)
{
    return EsClasses[c] & cls;
}

} // namespace

TWebEsScanner::TWebEsScanner(TWebEngine &engine) : E(engine)
{
    // Order matters, as later entries overwrite earlier ones. Bytes that no later step claims,
    // such as '#', '@', the backtick and everything from 127 up, stay errors of one byte each.
    FCharProcs.fill(&TWebEsScanner::ChError);
    FCharProcs[0] = &TWebEsScanner::ChNull;
    for (int c = 1; c <= 32; ++c)
        FCharProcs[c] = &TWebEsScanner::ChSpace;
    for (int c = 0; c < 256; ++c) {
        if (esIs(uchar(c), esIdentStart))
            FCharProcs[c] = &TWebEsScanner::ChIdent;
        else if (esIs(uchar(c), esDigit))
            FCharProcs[c] = &TWebEsScanner::ChDigit;
    }
    FCharProcs['"'] = &TWebEsScanner::ChQuote;
    FCharProcs['\''] = &TWebEsScanner::ChQuote;
    FCharProcs['/'] = &TWebEsScanner::ChSlash;
    FCharProcs['<'] = &TWebEsScanner::ChLess;
    FCharProcs['>'] = &TWebEsScanner::ChGreater;
    FCharProcs['!'] = &TWebEsScanner::ChBangEq;
    FCharProcs['='] = &TWebEsScanner::ChBangEq;
    FCharProcs['&'] = &TWebEsScanner::ChAmp;
    FCharProcs['|'] = &TWebEsScanner::ChBar;
    FCharProcs['+'] = &TWebEsScanner::ChPlus;
    FCharProcs['-'] = &TWebEsScanner::ChMinus;
    FCharProcs['%'] = &TWebEsScanner::ChOpAssign;
    FCharProcs['*'] = &TWebEsScanner::ChOpAssign;
    FCharProcs['^'] = &TWebEsScanner::ChOpAssign;
    FCharProcs['{'] = &TWebEsScanner::ChLBrace;
    for (char c : {'(', ')', ',', '.', ':', ';', '?', '[', '\\', ']', '}', '~'})
        FCharProcs[uchar(c)] = &TWebEsScanner::ChSymbol;
}

// Looked up on each call rather than stored, because the engine is pointed at another instance
// between steps. An instance must be set before any scanning.
TWebInstance &TWebEsScanner::S() const
{
    return *E.I;
}

uchar TWebEsScanner::Cur() const
{
    return S().Line[S().Run];
}

// The character offset places after Run, or 0 when the line ends before it.
uchar TWebEsScanner::At(int offset) const
{
    // Stops at the terminating NUL so that nothing beyond it is read; with offset 1 on the last
    // character the result is the NUL itself.
    const uchar *p = S().Line + S().Run;
    for (int i = 0; i < offset; ++i)
        if (p[i] == 0)
            return 0;
    return p[offset];
}

int TWebEsScanner::EsRange() const
{
    return int(R::get(S().Range, R::EsRange));
}

void TWebEsScanner::SetEsRange(int range)
{
    S().Range = R::set(S().Range, R::EsRange, quint32(range) & 0x7F);
}

// Callers must know that length characters remain before the NUL, since Run is advanced unchecked.
void TWebEsScanner::Token(quint8 kind, int length)
{
    S().Run += length;
    S().TokenKind = kind;
}

void TWebEsScanner::Next()
{
    TWebInstance &s = S();
    s.TokenPos = s.Run;
    switch (EsRange()) {
    case srsEsComment:
        LineComment();
        return;
    case srsEsCommentMulti:
        BlockComment();
        return;
    case srsEsStringDouble:
    case srsEsStringSingle:
        StringBody();
        return;
    default:
        (this->*FCharProcs[Cur()])();
        return;
    }
}

// With act false this only looks, leaving token and language alone. The end of the line counts as
// an end too, so callers that need to tell the two apart test for the NUL themselves. With act
// true it yields the null token or, at the closing tag, switches to markup and lets that scanner
// produce the token.
bool TWebEsScanner::CheckScriptEnd(bool act)
{
    if (E.CheckEol(act))
        return true;
    if (!ClosingTagAt(S(), S().Run, "script"))
        return false;
    if (act) {
        E.SetLanguage(slML, true, false, false);
        E.Next();
    }
    return true;
}

bool TWebEsScanner::PhpBegin(bool act)
{
    return E.PhpCheckBegin(act);
}

// ---- range 0 ------------------------------------------------------------------------------------

void TWebEsScanner::ChNull()
{
    E.SetNullToken();
}

void TWebEsScanner::ChSpace()
{
    TWebInstance &s = S();
    while (s.Line[s.Run] >= 1 && s.Line[s.Run] <= 32)
        ++s.Run;
    s.TokenKind = stkEsWhitespace;
}

void TWebEsScanner::ChIdent()
{
    TWebInstance &s = S();
    while (esIs(s.Line[s.Run], esIdent))
        ++s.Run;
    s.TokenStart = s.Line + s.TokenPos;
    s.TokenLength = s.Run - s.TokenPos;
    // A negative result means the word is not in the keyword table.
    s.TokenID = EsKeyFind(reinterpret_cast<const char *>(s.TokenStart), s.TokenLength);
    s.TokenKind = s.TokenID >= 0 ? stkEsKey : stkEsIdentifier;
}

// A number; the token stays an error until it is complete ("0x", "1." and "2e" are errors).
void TWebEsScanner::ChDigit()
{
    TWebInstance &s = S();
    const uchar *line = s.Line;
    s.TokenKind = stkEsError;
    auto digits = [&](quint8 cls) {
        if (!esIs(line[s.Run], cls))
            return false;
        while (esIs(line[s.Run], cls))
            ++s.Run;
        return true;
    };
    // Reading one byte ahead is within the line: the current byte is '0', so the next is at worst
    // the NUL.
    if (line[s.Run] == '0' && (line[s.Run + 1] == 'x' || line[s.Run + 1] == 'X')) {
        s.Run += 2;
        if (digits(esHex))
            s.TokenKind = stkEsNumber;
        return;
    }
    digits(esDigit);
    // "1.5e-3" passes all three parts and becomes a number. "1." returns early with the dot
    // consumed, keeping the error kind set at the top.
    if (line[s.Run] == '.') {
        ++s.Run;
        if (!digits(esDigit))
            return;
    }
    if (line[s.Run] == 'e' || line[s.Run] == 'E') {
        ++s.Run;
        if (line[s.Run] == '+' || line[s.Run] == '-')
            ++s.Run;
        if (!digits(esDigit))
            return;
    }
    s.TokenKind = stkEsNumber;
}

void TWebEsScanner::ChQuote()
{
    TWebInstance &s = S();
    const uchar quote = Cur();
    ++s.Run;
    // A quote with nothing after it on the line, or directly before the closing tag, is an error
    // by itself; the range is still default, so no string is left open.
    if (CheckScriptEnd(false)) {
        s.TokenKind = stkEsError;
        return;
    }
    SetEsRange(quote == '"' ? srsEsStringDouble : srsEsStringSingle);
    // The opening quote becomes its own token here. The string range is already set, so the next
    // step enters StringBody, which starts the PHP block.
    if (PhpBegin(false)) {
        s.TokenKind = stkEsString;
        return;
    }
    StringBody();
}

void TWebEsScanner::ChSlash()
{
    TWebInstance &s = S();
    const uchar next = At(1);
    if (next == '*' || next == '/') {
        s.Run += 2;
        // Set before the checks below, so a comment opener at the end of the line leaves its range
        // behind: a block comment carries on, and a line comment is reset by the next step.
        SetEsRange(next == '*' ? srsEsCommentMulti : srsEsComment);
        if (CheckScriptEnd(false) || PhpBegin(false)) {
            s.TokenKind = stkEsComment;
            return;
        }
        if (next == '*')
            BlockComment();
        else
            LineComment();
        return;
    }
    Token(stkEsSymbol, next == '=' ? 2 : 1);
}

void TWebEsScanner::ChLess()
{
    TWebInstance &s = S();
    if (CheckScriptEnd(true) || PhpBegin(true))
        return;
    ++s.Run;
    if (Cur() == '<') {
        // If PHP opens at the second '<', only the first one is taken as a symbol, leaving the
        // block's opening intact for the next step.
        if (!PhpBegin(false)) {
            ++s.Run;
            if (Cur() == '=')
                ++s.Run;
        }
    } else if (Cur() == '=') {
        ++s.Run;
    }
    s.TokenKind = stkEsSymbol;
}

void TWebEsScanner::ChGreater()
{
    TWebInstance &s = S();
    ++s.Run;
    // Takes up to two more '>' and then an optional '=', so ">>>=" is one token of four
    // characters.
    for (int i = 0; i < 2 && Cur() == '>'; ++i)
        ++s.Run;
    if (Cur() == '=')
        ++s.Run;
    s.TokenKind = stkEsSymbol;
}

// "!", "!=", "!==", "=", "==", "==="
void TWebEsScanner::ChBangEq()
{
    TWebInstance &s = S();
    ++s.Run;
    for (int i = 0; i < 2 && Cur() == '='; ++i)
        ++s.Run;
    s.TokenKind = stkEsSymbol;
}

void TWebEsScanner::ChAmp()
{
    const uchar next = At(1);
    Token(stkEsSymbol, next == '&' || next == '=' ? 2 : 1);
}

void TWebEsScanner::ChBar()
{
    const uchar next = At(1);
    Token(stkEsSymbol, next == '|' || next == '=' ? 2 : 1);
}

void TWebEsScanner::ChPlus()
{
    const uchar next = At(1);
    Token(stkEsSymbol, next == '+' || next == '=' ? 2 : 1);
}

void TWebEsScanner::ChMinus()
{
    const uchar next = At(1);
    Token(stkEsSymbol, next == '-' || next == '=' ? 2 : 1);
}

void TWebEsScanner::ChOpAssign()
{
    Token(stkEsSymbol, At(1) == '=' ? 2 : 1);
}

void TWebEsScanner::ChLBrace()
{
    // A brace can open a PHP block as well, which is why the comment and string loops also stop at
    // '{'.
    if (PhpBegin(true))
        return;
    Token(stkEsSymbol, 1);
}

void TWebEsScanner::ChSymbol()
{
    Token(stkEsSymbol, 1);
}

void TWebEsScanner::ChError()
{
    Token(stkEsError, 1);
}

// ---- comments and strings
// ------------------------------------------------------------------------

void TWebEsScanner::LineComment()
{
    TWebInstance &s = S();
    if (Cur() == 0 || ClosingTagAt(s, s.Run, "script")) {
        SetEsRange(srsEsDefault); // before markup takes over the range word
        CheckScriptEnd(true);
        return;
    }
    if (PhpBegin(true))
        return;
    for (;;) {
        uchar c = Cur();
        while (c != 0 && c != '<' && c != '{')
            c = s.Line[++s.Run];
        if (c == 0) {
            SetEsRange(srsEsDefault);
            break;
        }
        // Stops in front of the block and keeps the comment range; the next step comes back here
        // and the acting call above starts the block.
        if (PhpBegin(false))
            break;
        if (ClosingTagAt(s, s.Run, "script")) {
            SetEsRange(srsEsDefault);
            break;
        }
        ++s.Run;
    }
    s.TokenKind = stkEsComment;
}

void TWebEsScanner::BlockComment()
{
    TWebInstance &s = S();
    if (CheckScriptEnd(true) || PhpBegin(true))
        return;
    for (;;) {
        uchar c = Cur();
        while (c != 0 && c != '*' && c != '<' && c != '{')
            c = s.Line[++s.Run];
        // The range stays set at the end of the line, which is what carries the comment over to
        // the next one.
        if (c == 0)
            break;
        if (c == '*') {
            ++s.Run;
            if (Cur() == '/') {
                ++s.Run;
                SetEsRange(srsEsDefault);
                break;
            }
            continue;
        }
        if (ClosingTagAt(s, s.Run, "script") || PhpBegin(false))
            break;
        ++s.Run;
    }
    s.TokenKind = stkEsComment;
}

void TWebEsScanner::StringBody()
{
    TWebInstance &s = S();
    // Reached when a string resumes with nothing left on the line, for instance after a PHP block
    // that ended there. Resetting the range keeps the string from running into the next line.
    if (Cur() == 0) {
        E.SetNullToken();
        SetEsRange(srsEsDefault);
        return;
    }
    if (PhpBegin(true))
        return;
    // Taken from the range, because a string resumed after a PHP block no longer has its opening
    // quote in the current token.
    const uchar quote = EsRange() == srsEsStringDouble ? '"' : '\'';
    for (;;) {
        uchar c = Cur();
        while (c != quote && c != '\\' && c != '<' && c != '{' && c != 0)
            c = s.Line[++s.Run];
        if (c == quote) {
            Token(stkEsString, 1);
            SetEsRange(srsEsDefault);
            return;
        }
        if (c == '\\') {
            ++s.Run;
            if (Cur() == quote)
                ++s.Run;
            continue;
        }
        if (c == 0) {
            // A string still open at the end of the line becomes an error token, and the next line
            // starts in the default range.
            s.TokenKind = stkEsError;
            SetEsRange(srsEsDefault);
            return;
        }
        if (PhpBegin(false)) {
            s.TokenKind = stkEsString;
            return;
        }
        ++s.Run;
    }
}
