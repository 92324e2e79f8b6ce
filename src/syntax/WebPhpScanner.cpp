#include "syntax/WebPhpScanner.h"

#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebPhpChars.h"
#include "syntax/WebPhpNames.h"
#include <QLatin1StringView>
#include <QString>

using namespace WebPhpChars;

TWebPhpScanner::TWebPhpScanner(TWebEngine &engine) : E(engine)
{
    FRangeTable = {&TWebPhpScanner::rangeBegin,        &TWebPhpScanner::rangeCode,
                   &TWebPhpScanner::rangeComment,      &TWebPhpScanner::rangeDocComment,
                   &TWebPhpScanner::rangeStringDouble, &TWebPhpScanner::rangeStringSingle,
                   &TWebPhpScanner::rangeStringShell,  &TWebPhpScanner::rangeHeredoc};

    for (int c = 0; c < 256; ++c) {
        const auto u = uchar(c);
        if (phpIs(u, ccNameStart))
            FCodeTable[size_t(c)] = &TWebPhpScanner::codeName;
        else if (phpIs(u, ccBlank))
            FCodeTable[size_t(c)] = &TWebPhpScanner::codeBlank;
        else if (phpIs(u, ccDigit))
            FCodeTable[size_t(c)] = &TWebPhpScanner::codeNumber;
        else
            FCodeTable[size_t(c)] = &TWebPhpScanner::codeError;
    }
    const std::pair<char, Proc> handlers[] = {
        {'!', &TWebPhpScanner::codeBang},         {'"', &TWebPhpScanner::codeDoubleQuote},
        {'#', &TWebPhpScanner::codeHash},         {'$', &TWebPhpScanner::codeDollar},
        {'%', &TWebPhpScanner::codePercent},      {'&', &TWebPhpScanner::codeAmp},
        {'\'', &TWebPhpScanner::codeSingleQuote}, {'(', &TWebPhpScanner::codeParenOpen},
        {')', &TWebPhpScanner::codeParenClose},   {'*', &TWebPhpScanner::codeStar},
        {'+', &TWebPhpScanner::codePlus},         {',', &TWebPhpScanner::codeComma},
        {'-', &TWebPhpScanner::codeMinus},        {'.', &TWebPhpScanner::codeDot},
        {'/', &TWebPhpScanner::codeSlash},        {':', &TWebPhpScanner::codeColon},
        {';', &TWebPhpScanner::codeSemicolon},    {'<', &TWebPhpScanner::codeLess},
        {'=', &TWebPhpScanner::codeEqual},        {'>', &TWebPhpScanner::codeGreater},
        {'?', &TWebPhpScanner::codeQuestion},     {'@', &TWebPhpScanner::codeAt},
        {'[', &TWebPhpScanner::codeBracketOpen},  {']', &TWebPhpScanner::codeBracketClose},
        {'\\', &TWebPhpScanner::codeBackslash},   {'^', &TWebPhpScanner::codeCaret},
        {'`', &TWebPhpScanner::codeBackquote},    {'{', &TWebPhpScanner::codeBraceOpen},
        {'|', &TWebPhpScanner::codeBar},          {'}', &TWebPhpScanner::codeBraceClose},
        {'~', &TWebPhpScanner::codeTilde},
    };
    for (const auto &[c, proc] : handlers)
        FCodeTable[uchar(c)] = proc;
    FCodeTable[0] = &TWebPhpScanner::codeNull;
}

bool TWebPhpScanner::isSmarty() const
{
    // Templates are the one highlighter class whose "{" opens a block; an exact class test is a
    // pointer compare, cheap enough for the characters that ask.
    const TWebBase *h = S().Highlighter;
    return h && h->metaObject() == &TWebSmartySyn::staticMetaObject;
}

// True when the line holds text at pos (an empty text never matches; the line's NUL ends it).
bool TWebPhpScanner::textAt(int pos, QByteArrayView text) const
{
    if (text.isEmpty())
        return false;
    const uchar *p = S().Line + pos;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (p[i] == 0 || p[i] != uchar(text[i]))
            return false;
    }
    return true;
}

// Moves Run forward by count characters, never past the line's NUL.
void TWebPhpScanner::advanceUpTo(int count)
{
    TWebInstance &s = S();
    while (count-- > 0 && s.Line[s.Run] != 0)
        ++s.Run;
}

void TWebPhpScanner::setSymbol(int code)
{
    S().TokenKind = stkPhpSymbol;
    S().PhpSymbol = code;
}

int TWebPhpScanner::GetRange() const
{
    const quint32 r = S().Range;
    return WebRange::bit(r, BitHeredoc) ? int(sprHeredoc)
                                        : int(WebRange::get(r, WebRange::PhpRange));
}

void TWebPhpScanner::SetRange(int range)
{
    quint32 &r = S().Range;
    if (range == sprHeredoc) {
        r = WebRange::setBit(r, BitHeredoc, true);
        return;
    }
    r = WebRange::setBit(r, BitHeredoc, false) & ~Flags17to19;
    r = WebRange::set(r, WebRange::PhpRange, quint32(range));
}

// ---- block start and end ----------------------------------------------------------------------

bool TWebPhpScanner::CheckBegin(bool act)
{
    TWebInstance &s = S();
    const uchar *p = s.Line + s.Run;
    int mode;
    if (p[0] == '<') {
        if (!s.Options.PhpEmbeded)
            return false;
        if (p[1] == '%') {
            if (!s.Options.PhpAspTags)
                return false;
            mode = 3;
        } else if (p[1] == '?') {
            // "<?php" and a blank or the line's end; each test stops at the first mismatch.
            if ((p[2] | 0x20) == 'p' && (p[3] | 0x20) == 'h' && (p[4] | 0x20) == 'p' && p[5] <= 32)
                mode = 0;
            else if (s.Options.PhpShortOpenTag)
                mode = 1;
            else
                return false;
        } else {
            return false;
        }
    } else if (p[0] == '{') {
        if (!isSmarty() || !textAt(s.Run, s.Options.SmartyLDelim))
            return false;
        mode = 1;
    } else {
        return false;
    }
    if (act)
        Begin(mode);
    return true;
}

void TWebPhpScanner::Begin(int mode)
{
    TWebInstance &s = S();
    if (IsPhpLanguage(s.Language))
        return;
    FLeadInstance = nullptr; // PHP starts inside this line
    E.SetLanguage(quint8(s.Language + WebPhpLanguageOffset), false, mode == 2, true);
    s.Range &= ~WebRange::PhpMask;
    if (mode == 2) {
        SetRange(sprCode);
        return;
    }
    if (mode == 0)
        s.Range = WebRange::setBit(s.Range, Bit19, true);
    E.Next();
}

void TWebPhpScanner::End(bool immediate)
{
    TWebInstance &s = S();
    s.Range &= ~WebRange::PhpMask;
    const auto host = quint8(s.Language - WebPhpLanguageOffset);
    if (s.Line[s.Run] == 0) {
        s.Range = WebRange::set(s.Range, WebRange::Language, host);
        return;
    }
    E.SetLanguage(host, immediate, !immediate, !immediate);
    if (immediate)
        E.Next();
}

void TWebPhpScanner::CliInlineText()
{
    TWebInstance &s = S();
    s.TokenPos = s.Run;
    s.TokenKind = stkPhpInlineText;
    if (E.CheckEol(true))
        return;
    if (CheckBegin(true))
        return;
    // Up to the line's end or a "<" that opens a block; scanned once, whatever the line holds.
    const uchar *p = s.Line + s.Run + 1;
    for (;;) {
        while (*p != 0 && *p != '<')
            ++p;
        s.Run = int(p - s.Line);
        if (*p == 0 || CheckBegin(false))
            return;
        ++p;
    }
}

// ---- the token step ---------------------------------------------------------------------------

void TWebPhpScanner::Next()
{
    TWebInstance &s = S();
    if (s.Run == 0)
        FLeadInstance = nullptr; // a new line
    s.TokenPos = s.Run;
    if (E.CheckEol(true))
        return;
    // Blanks in code, a third of the tokens of a PHP file, are taken here: what the range and
    // code tables would lead to (rangeCode, then codeBlank) without the two calls through them.
    const quint32 r = s.Range;
    if (!WebRange::bit(r, BitHeredoc) && WebRange::get(r, WebRange::PhpRange) == sprCode &&
        phpIs(s.Line[s.Run], ccBlank)) {
        codeBlank();
        return;
    }
    (this->*FRangeTable[size_t(GetRange())])();
    // Every token but the line end takes at least one character, whatever state the range word
    // came with; otherwise the editor would ask for the same empty token forever.
    if (E.I == &s && s.Run == s.TokenPos && s.Line[s.Run] != 0) {
        ++s.Run;
        s.TokenKind = stkPhpError;
    }
}

void TWebPhpScanner::rangeBegin()
{
    TWebInstance &s = S();
    switch (WebRange::get(s.Range, WebRange::PhpSubState)) {
    case 0: // at the open tag
        if (isSmarty() && textAt(s.Run, s.Options.SmartyLDelim)) {
            s.Run += int(s.Options.SmartyLDelim.size());
            if (s.Line[s.Run] == '*') {
                ++s.Run;
                s.TokenKind = stkPhpComment;
                SetRange(sprComment);
            } else {
                s.TokenKind = stkMLTag;
                SetRange(sprCode);
            }
            return;
        }
        advanceUpTo(2);
        s.Range = WebRange::set(s.Range, WebRange::PhpSubState, 1);
        s.TokenKind = stkMLTag;
        return;
    case 1: { // after the open tag
        const bool longTag = WebRange::bit(s.Range, Bit19);
        s.Range = WebRange::set(s.Range, WebRange::PhpSubState, 0);
        SetRange(sprCode);
        if (longTag) {
            advanceUpTo(3);
            s.TokenKind = stkPhpKey;
            s.TokenID = sptLongOpenTag;
        } else if (s.Line[s.Run] == '=' && s.Options.PhpShortOpenTag) {
            ++s.Run;
            s.TokenKind = stkPhpKey;
            s.TokenID = sptEchoOpenTag;
        } else {
            rangeCode();
        }
        return;
    }
    case 2:
        heredocIdentifier();
        return;
    default: // not a state the scanner writes: go on as code
        s.Range = WebRange::set(s.Range, WebRange::PhpSubState, 0);
        SetRange(sprCode);
        rangeCode();
        return;
    }
}

void TWebPhpScanner::rangeCode()
{
    (this->*FCodeTable[S().Line[S().Run]])();
}

// ---- code handlers ----------------------------------------------------------------------------

void TWebPhpScanner::codeNull()
{
    E.SetNullToken();
}

void TWebPhpScanner::codeBlank()
{
    TWebInstance &s = S();
    while (phpIs(s.Line[s.Run], ccBlank))
        ++s.Run;
    s.TokenKind = stkPhpWhitespace;
}

void TWebPhpScanner::codeBang()
{
    TWebInstance &s = S();
    const uchar *p = s.Line + s.Run;
    if (p[1] == '=' && p[2] == '=') {
        s.Run += 3;
        setSymbol(spsNotIdentical);
    } else if (p[1] == '=') {
        s.Run += 2;
        setSymbol(spsNotEqual);
    } else {
        s.Run += 1;
        setSymbol(spsNot);
    }
}

void TWebPhpScanner::codeDoubleQuote()
{
    TWebInstance &s = S();
    ++s.Run;
    SetRange(sprStringDouble);
    const uchar c = s.Line[s.Run];
    if (c == 0 || c == '$' || c == '\\' || c == '{') {
        s.TokenKind = stkPhpString;
        return;
    }
    rangeStringDouble();
}

void TWebPhpScanner::codeHash()
{
    TWebInstance &s = S();
    if (isSmarty()) {
        ++s.Run;
        s.TokenKind = stkPhpSymbol; // PhpSymbol is left as it was
        return;
    }
    // Later PHP reads "#[" as the start of an attribute: code, its "[" a bracket of its own.
    if (s.Options.PhpVersion != spvPhp4 && s.Line[s.Run + 1] == '[') {
        ++s.Run;
        setSymbol(spsAttribute);
        return;
    }
    lineComment();
}

void TWebPhpScanner::codeDollar()
{
    TWebInstance &s = S();
    ++s.Run;
    if (s.Line[s.Run] == '$')
        ++s.Run;
    s.Range &= ~Flags17to19;
    const uchar c = s.Line[s.Run];
    if (phpIs(c, ccNameStart) || c == '{') {
        s.TokenKind = stkPhpKey;
        s.TokenID = sptVariableStart;
    } else {
        s.TokenKind = stkPhpError;
    }
}

void TWebPhpScanner::codePercent()
{
    TWebInstance &s = S();
    const uchar *p = s.Line + s.Run;
    if (p[1] == '>' && s.Options.PhpEmbeded) {
        s.Run += 2;
        if (s.Options.PhpAspTags) {
            s.TokenKind = stkMLTag;
            End(false);
        } else {
            s.TokenKind = stkPhpError;
        }
    } else if (p[1] == '=') {
        s.Run += 2;
        setSymbol(spsPercentAssign);
    } else {
        s.Run += 1;
        setSymbol(spsPercent);
    }
}

void TWebPhpScanner::codeAmp()
{
    TWebInstance &s = S();
    const uchar n = s.Line[s.Run + 1];
    if (n == '&') {
        s.Run += 2;
        setSymbol(spsAnd);
    } else if (n == '=') {
        s.Run += 2;
        setSymbol(spsAmpAssign);
    } else {
        s.Run += 1;
        setSymbol(spsAmp);
    }
}

void TWebPhpScanner::codeSingleQuote()
{
    TWebInstance &s = S();
    ++s.Run;
    SetRange(sprStringSingle);
    const uchar c = s.Line[s.Run];
    if (c == 0 || c == '\\') {
        s.TokenKind = stkPhpString;
        return;
    }
    rangeStringSingle();
}

void TWebPhpScanner::codeParenOpen()
{
    ++S().Run;
    setSymbol(spsParenOpen);
}

void TWebPhpScanner::codeParenClose()
{
    ++S().Run;
    setSymbol(spsParenClose);
}

void TWebPhpScanner::codeStar()
{
    TWebInstance &s = S();
    if (s.Line[s.Run + 1] == '=') {
        s.Run += 2;
        setSymbol(spsStarAssign);
    } else {
        s.Run += 1;
        setSymbol(spsStar);
    }
}

void TWebPhpScanner::codePlus()
{
    TWebInstance &s = S();
    const uchar n = s.Line[s.Run + 1];
    if (n == '+') {
        s.Run += 2;
        setSymbol(spsIncrement);
    } else if (n == '=') {
        s.Run += 2;
        setSymbol(spsPlusAssign);
    } else {
        s.Run += 1;
        setSymbol(spsPlus);
    }
}

void TWebPhpScanner::codeComma()
{
    TWebInstance &s = S();
    ++s.Run;
    setSymbol(spsComma);
    if (WebRange::bit(s.Range, Bit19))
        s.Range = WebRange::setBit(s.Range, BitDeclared, true);
}

void TWebPhpScanner::codeMinus()
{
    TWebInstance &s = S();
    const uchar n = s.Line[s.Run + 1];
    if (n == '-') {
        s.Run += 2;
        setSymbol(spsDecrement);
    } else if (n == '=') {
        s.Run += 2;
        setSymbol(spsMinusAssign);
    } else if (n == '>') {
        s.Run += 2;
        setSymbol(spsArrow);
        s.Range = WebRange::setBit(s.Range, BitMember, true);
    } else {
        s.Run += 1;
        setSymbol(spsMinus);
    }
}

void TWebPhpScanner::codeDot()
{
    TWebInstance &s = S();
    const uchar n = s.Line[s.Run + 1];
    if (n == '=') {
        s.Run += 2;
        setSymbol(spsDotAssign);
    } else if (phpIs(n, ccDigit)) {
        codeNumber();
    } else {
        s.Run += 1;
        setSymbol(spsDot);
    }
}

void TWebPhpScanner::codeSlash()
{
    TWebInstance &s = S();
    const uchar n = s.Line[s.Run + 1];
    if (!isSmarty()) {
        if (n == '*') {
            s.Run += 2;
            if (s.Line[s.Run] == '*' && s.Line[s.Run + 1] <= 32) {
                ++s.Run;
                SetRange(sprDocComment);
                if (s.Line[s.Run] == 0)
                    s.TokenKind = stkPhpDocComment;
                else
                    rangeDocComment();
            } else {
                SetRange(sprComment);
                if (s.Line[s.Run] == 0)
                    s.TokenKind = stkPhpComment;
                else
                    rangeComment();
            }
            return;
        }
        if (n == '/') {
            lineComment();
            return;
        }
    }
    if (n == '=') {
        s.Run += 2;
        setSymbol(spsSlashAssign);
    } else {
        s.Run += 1;
        setSymbol(spsSlash);
    }
}

void TWebPhpScanner::codeNumber()
{
    S().TokenKind = numberScan() ? stkPhpNumber : stkPhpError;
}

void TWebPhpScanner::codeColon()
{
    TWebInstance &s = S();
    if (s.Line[s.Run + 1] == ':') {
        s.Run += 2;
        setSymbol(spsDoubleColon);
        s.Range = WebRange::setBit(s.Range, BitMember, true);
    } else {
        s.Run += 1;
        setSymbol(spsColon);
    }
}

void TWebPhpScanner::codeSemicolon()
{
    TWebInstance &s = S();
    ++s.Run;
    setSymbol(spsSemicolon);
    s.Range &= ~Flags17to19;
}

void TWebPhpScanner::codeLess()
{
    TWebInstance &s = S();
    const uchar *p = s.Line + s.Run;
    // "</script" and a blank, the line's end or ">" ends the block, whatever opened it; the
    // letters compare through the markup version's compare table.
    if (p[1] == '/') {
        static constexpr char script[] = "script";
        const uchar *t = s.CompareTable;
        int i = 0;
        while (i < 6 && p[2 + i] != 0 && t[p[2 + i]] == t[uchar(script[i])])
            ++i;
        if (i == 6 && (p[8] <= 32 || p[8] == '>')) {
            End(true);
            return;
        }
    }
    if (p[1] == '<' && p[2] == '<') {
        s.Run += 3;
        int q = s.Run;
        while (phpIs(s.Line[q], ccBlank))
            ++q;
        if (s.Line[q] == '\'' || s.Line[q] == '"')
            ++q; // a nowdoc or a quoted heredoc identifier
        if (phpIs(s.Line[q], ccNameStart)) {
            SetRange(sprBegin);
            s.Range = WebRange::set(s.Range, WebRange::PhpSubState, 2);
            setSymbol(spsHeredoc);
        } else {
            s.TokenKind = stkPhpError;
        }
        return;
    }
    if (p[1] == '<' && p[2] == '=') {
        s.Run += 3;
        setSymbol(spsShiftLeftAssign);
    } else if (p[1] == '<') {
        s.Run += 2;
        setSymbol(spsShiftLeft);
    } else if (p[1] == '=') {
        s.Run += 2;
        setSymbol(spsLessEqual);
    } else if (p[1] == '>') {
        s.Run += 2;
        setSymbol(spsNotEqualAlt);
    } else {
        s.Run += 1;
        setSymbol(spsLess);
    }
}

void TWebPhpScanner::codeEqual()
{
    TWebInstance &s = S();
    const uchar *p = s.Line + s.Run;
    if (p[1] == '=' && p[2] == '=') {
        s.Run += 3;
        setSymbol(spsIdentical);
    } else if (p[1] == '=') {
        s.Run += 2;
        setSymbol(spsEqual);
    } else if (p[1] == '>') {
        s.Run += 2;
        setSymbol(spsDoubleArrow);
    } else {
        s.Run += 1;
        setSymbol(spsAssign);
    }
}

void TWebPhpScanner::codeGreater()
{
    TWebInstance &s = S();
    const uchar *p = s.Line + s.Run;
    if (p[1] == '>' && p[2] == '=') {
        s.Run += 3;
        setSymbol(spsShiftRightAssign);
    } else if (p[1] == '>') {
        s.Run += 2;
        setSymbol(spsShiftRight);
    } else if (p[1] == '=') {
        s.Run += 2;
        setSymbol(spsGreaterEqual);
    } else {
        s.Run += 1;
        setSymbol(spsGreater);
    }
}

void TWebPhpScanner::codeQuestion()
{
    TWebInstance &s = S();
    if (s.Line[s.Run + 1] == '>' && s.Options.PhpEmbeded) {
        s.Run += 2;
        s.TokenKind = stkMLTag;
        End(false);
        return;
    }
    ++s.Run;
    setSymbol(spsQuestion);
}

void TWebPhpScanner::codeAt()
{
    TWebInstance &s = S();
    ++s.Run;
    if (s.Line[s.Run] == '@')
        ++s.Run;
    s.TokenKind = stkPhpKey;
    s.TokenID = sptSilence;
}

void TWebPhpScanner::codeName()
{
    TWebInstance &s = S();
    while (phpIs(s.Line[s.Run], ccName))
        ++s.Run;
    if (s.TokenPos > 0 && s.Line[s.TokenPos - 1] == '$')
        s.TokenKind = stkPhpVariable;
    else
        s.TokenKind = identCheck();
}

void TWebPhpScanner::codeBracketOpen()
{
    ++S().Run;
    setSymbol(spsBracketOpen);
}

void TWebPhpScanner::codeBracketClose()
{
    ++S().Run;
    setSymbol(spsBracketClose);
}

// Any character no other handler takes: one character, an error.
void TWebPhpScanner::codeError()
{
    ++S().Run;
    S().TokenKind = stkPhpError;
}

// The namespace separator, a symbol of its own; PHP 4 has no namespaces, so there it is an error.
// The flags that steer the next name stay as they are: "new \A\B" declares the whole name.
void TWebPhpScanner::codeBackslash()
{
    TWebInstance &s = S();
    if (s.Options.PhpVersion == spvPhp4) {
        codeError();
        return;
    }
    ++s.Run;
    setSymbol(spsBackslash);
}

void TWebPhpScanner::codeCaret()
{
    TWebInstance &s = S();
    if (s.Line[s.Run + 1] == '=') {
        s.Run += 2;
        setSymbol(spsCaretAssign);
    } else {
        s.Run += 1;
        setSymbol(spsCaret);
    }
}

void TWebPhpScanner::codeBackquote()
{
    TWebInstance &s = S();
    ++s.Run;
    SetRange(sprStringShell);
    const uchar c = s.Line[s.Run];
    if (c == 0 || c == '`') {
        s.TokenKind = stkPhpString;
        return;
    }
    rangeStringShell();
}

void TWebPhpScanner::codeBraceOpen()
{
    TWebInstance &s = S();
    ++s.Run;
    setSymbol(spsBraceOpen);
    s.Range &= ~Flags17to19;
}

void TWebPhpScanner::codeBar()
{
    TWebInstance &s = S();
    const uchar n = s.Line[s.Run + 1];
    if (n == '|') {
        s.Run += 2;
        setSymbol(spsOr);
    } else if (n == '=') {
        s.Run += 2;
        setSymbol(spsBarAssign);
    } else {
        s.Run += 1;
        setSymbol(spsBar);
    }
}

void TWebPhpScanner::codeBraceClose()
{
    TWebInstance &s = S();
    if (isSmarty() && textAt(s.Run, s.Options.SmartyRDelim)) {
        s.Run += int(s.Options.SmartyRDelim.size());
        s.TokenKind = stkMLTag;
        End(false);
        return;
    }
    ++s.Run;
    setSymbol(spsBraceClose);
}

void TWebPhpScanner::codeTilde()
{
    ++S().Run;
    setSymbol(spsTilde);
}

void TWebPhpScanner::LineCommentFromToken()
{
    S().Run = S().TokenPos;
    lineComment();
}

// "#" or "//" up to the line's end, or up to a close tag that ends the block.
void TWebPhpScanner::lineComment()
{
    TWebInstance &s = S();
    s.TokenKind = stkPhpComment;
    const bool embedded = s.Options.PhpEmbeded;
    const bool asp = embedded && s.Options.PhpAspTags;
    for (;;) {
        const uchar c = s.Line[s.Run];
        if (c == 0)
            return;
        if (embedded && s.Line[s.Run + 1] == '>' && (c == '?' || (c == '%' && asp)))
            return;
        ++s.Run;
    }
}

// A number at Run (a digit, or "." and a digit); false when it is malformed, with Run where the
// scan stopped.
bool TWebPhpScanner::numberScan()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    // The PHP 5 setting reads numbers as later versions write them too: "0X1F", "0b101",
    // "0o17", "1_000" (one "_" between two digits) and "1." for a float.
    const bool later = s.Options.PhpVersion != spvPhp4;
    auto digitsOf = [&](auto isDigit) {
        while (isDigit(L[s.Run]) || (later && L[s.Run] == '_' && s.Run > s.TokenPos &&
                                     isDigit(L[s.Run - 1]) && isDigit(L[s.Run + 1])))
            ++s.Run;
    };
    auto digits = [&] { digitsOf([](uchar c) { return phpIs(c, ccDigit); }); };
    if (L[s.Run] == '.') {
        // ".5": the fraction, then an exponent.
        ++s.Run;
        digits();
    } else if (L[s.Run] == '0' &&
               (L[s.Run + 1] == 'x' || (later && (L[s.Run + 1] | 0x20) == 'x'))) {
        s.Run += 2;
        if (!phpIs(L[s.Run], ccHex))
            return false;
        digitsOf([](uchar c) { return phpIs(c, ccHex); });
        return true;
    } else if (later && L[s.Run] == '0' &&
               ((L[s.Run + 1] | 0x20) == 'b' || (L[s.Run + 1] | 0x20) == 'o')) {
        const uchar top = (L[s.Run + 1] | 0x20) == 'b' ? '1' : '7';
        s.Run += 2;
        auto inBase = [top](uchar c) { return c >= '0' && c <= top; };
        if (!inBase(L[s.Run]))
            return false;
        digitsOf(inBase);
        return true;
    } else {
        digits();
        if (L[s.Run] == '.') {
            ++s.Run;
            if (phpIs(L[s.Run], ccDigit))
                digits();
            else if (!later)
                return false;
        }
    }
    if (L[s.Run] == 'e' || L[s.Run] == 'E') {
        ++s.Run;
        if (L[s.Run] == '+' || L[s.Run] == '-')
            ++s.Run;
        if (!phpIs(L[s.Run], ccDigit))
            return false;
        digits();
    }
    return true;
}

// Classifies the name from TokenPos to Run.
quint8 TWebPhpScanner::identCheck()
{
    TWebInstance &s = S();
    s.TokenID = -1;
    if (WebRange::bit(s.Range, BitDeclared)) {
        s.Range = WebRange::setBit(s.Range, BitDeclared, false);
        return stkPhpIdentifier;
    }
    if (WebRange::bit(s.Range, BitMember)) {
        s.Range = WebRange::setBit(s.Range, BitMember, false);
        return stkPhpMethod;
    }
    s.TokenStart = s.Line + s.TokenPos;
    s.TokenLength = s.Run - s.TokenPos;
    // A segment of a qualified name ("A\B", "\A\B") is a name whatever it spells; only a name
    // right after a leading separator ("\strlen") can be a built-in function, and "namespace"
    // before a separator is the keyword ("namespace\f").
    bool functionOnly = false;
    if (s.Options.PhpVersion != spvPhp4) {
        const uchar *L = s.Line;
        const int before = s.TokenPos - 1;
        if (before >= 0 && L[before] == '\\') {
            if (before > 0 && phpIs(L[before - 1], ccName))
                return plainNameKind();
            functionOnly = true;
        }
        if (L[s.Run] == '\\' &&
            !TWebPhpNames::nameEquals(TWebPhpNames::kwNamespace, s.TokenStart, s.TokenLength))
            return plainNameKind();
    }
    const int id = TWebPhpNames::find(s.TokenStart, s.TokenLength, s.Options.PhpVersion);
    if (id >= 0 && TWebPhpNames::kind(id) == TWebPhpNames::KindKeyword && !functionOnly &&
        (id != TWebPhpNames::kwEnum || enumDeclares())) {
        s.TokenID = id;
        s.Range = WebRange::set(s.Range, WebRange::PhpKeywordSubKind, TWebPhpNames::subKind(id));
        return stkPhpKey;
    }
    if (id >= 0 && TWebPhpNames::kind(id) == TWebPhpNames::KindFunction) {
        s.TokenID = id;
        return stkPhpFunction;
    }
    return plainNameKind();
}

// A name that is neither a keyword nor a built-in function: an identifier when it holds a lower
// case letter, else a constant.
quint8 TWebPhpScanner::plainNameKind() const
{
    const TWebInstance &s = S();
    for (int i = s.TokenPos; i < s.Run; ++i) {
        const uchar c = s.Line[i];
        if (c >= 'a' && c <= 'z')
            return stkPhpIdentifier;
    }
    return stkPhpConst;
}

// "enum" is a keyword only where it declares an enumeration: blanks and a name follow, and the
// name is not "extends" or "implements" (there "enum" is the name of a class).
bool TWebPhpScanner::enumDeclares() const
{
    const TWebInstance &s = S();
    const uchar *L = s.Line;
    int p = s.Run;
    if (!phpIs(L[p], ccBlank))
        return false;
    while (phpIs(L[p], ccBlank))
        ++p;
    if (!phpIs(L[p], ccNameStart))
        return false;
    int end = p;
    while (phpIs(L[end], ccName))
        ++end;
    const QByteArrayView next(L + p, end - p);
    return next.compare("extends", Qt::CaseInsensitive) != 0 &&
           next.compare("implements", Qt::CaseInsensitive) != 0;
}

// The PHP constructs that may span lines: block and template comments, doc comments with their
// tags, the three quoted strings with escapes and embedded variables, and heredoc text.

using namespace WebPhpChars;

namespace {

constexpr std::array<quint8, 256> makeCrc8Table()
{
    std::array<quint8, 256> t{};
    for (int i = 0; i < 256; ++i) {
        quint8 crc = quint8(i);
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
        t[size_t(i)] = crc;
    }
    return t;
}

constexpr std::array<quint8, 256> Crc8Table = makeCrc8Table();

} // namespace

quint8 TWebPhpScanner::HereDocCrc8(QByteArrayView name)
{
    auto crc = quint8(name.size() & 0xFF);
    for (char c : name)
        crc = Crc8Table[quint8(crc ^ uchar(c))];
    return crc;
}

// ---- comments ---------------------------------------------------------------------------------

void TWebPhpScanner::rangeComment()
{
    TWebInstance &s = S();
    s.TokenKind = stkPhpComment;
    const uchar *L = s.Line;
    if (!isSmarty()) {
        for (;;) {
            const uchar c = L[s.Run];
            if (c == 0)
                return;
            if (c == '*' && L[s.Run + 1] == '/') {
                s.Run += 2;
                SetRange(sprCode);
                return;
            }
            ++s.Run;
        }
    }
    // A template comment ends at "*" and the right delimiter.
    for (;;) {
        const uchar c = L[s.Run];
        if (c == 0)
            return;
        ++s.Run;
        if (c == '*' && textAt(s.Run, s.Options.SmartyRDelim)) {
            s.Run += int(s.Options.SmartyRDelim.size());
            End(false);
            return;
        }
    }
}

// Where a doc tag at TokenPos stands on its line: first after the leading "*", later on such a
// line, or on a line without a leading "*". Only tabs and spaces count as blanks here. The
// column after the leading "*" is found once per line and instance (a line of many tags with a
// long indent stays linear); the cache is dropped whenever a line's PHP scanning starts.
int TWebPhpScanner::docLeadingTag()
{
    const TWebInstance &s = S();
    if (FLeadInstance != &s) {
        FLeadInstance = &s;
        int p = 0;
        while (s.Line[p] == ' ' || s.Line[p] == '\t')
            ++p;
        if (s.Line[p] == '*') {
            ++p;
            while (s.Line[p] == ' ' || s.Line[p] == '\t')
                ++p;
            FLeadColumn = p;
        } else {
            FLeadColumn = -1;
        }
    }
    if (FLeadColumn < 0)
        return ltNone;
    return FLeadColumn == s.TokenPos ? ltFirst : ltLater;
}

void TWebPhpScanner::rangeDocComment()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    auto atClose = [&] { return L[s.Run] == '*' && L[s.Run + 1] == '/'; };
    // Up to the end of an inline tag: the line's end, "}" or "*/".
    auto toTagEnd = [&] {
        while (L[s.Run] != 0 && L[s.Run] != '}' && !atClose())
            ++s.Run;
    };

    if (WebRange::bit(s.Range, Bit19)) {
        // An inline tag goes on from the previous line.
        if (atClose()) {
            s.Run += 2;
            SetRange(sprCode);
            s.TokenKind = stkPhpDocComment;
            return;
        }
        toTagEnd();
        s.TokenKind = stkPhpDocCommentTag;
        if (L[s.Run] == '}') {
            ++s.Run;
            s.Range = WebRange::setBit(s.Range, Bit19, false);
        } else if (L[s.Run] != 0) {
            s.Range = WebRange::setBit(s.Range, Bit19, false);
        }
        return;
    }

    const uchar c = L[s.Run];
    if (c == '@' && phpIs(L[s.Run + 1], ccLetter)) {
        s.Run += 2;
        while (phpIs(L[s.Run], ccLetter))
            ++s.Run;
        if (docLeadingTag() == ltFirst) {
            s.TokenKind = stkPhpDocCommentTag;
            return;
        }
        --s.Run;
    } else if (c == '{' && L[s.Run + 1] == '@' && phpIs(L[s.Run + 2], ccLetter)) {
        s.Run += 3;
        toTagEnd();
        if (L[s.Run] == 0)
            s.Range = WebRange::setBit(s.Range, Bit19, true);
        else if (L[s.Run] == '}')
            ++s.Run;
        if (docLeadingTag() != ltNone) {
            s.TokenKind = stkPhpDocCommentTag;
            return;
        }
        s.Range = WebRange::setBit(s.Range, Bit19, false);
        --s.Run;
    }

    // Text, up to "*/" (taken) or before the next tag, or to the line's end. Only "*", "@", "{"
    // and the end can stop it, so every other character is passed over at once.
    s.TokenKind = stkPhpDocComment;
    int r = s.Run;
    for (;; ++r) {
        const uchar d = L[r];
        if (d != '*' && d != '@' && d != '{' && d != 0)
            continue;
        if (d == '*' && L[r + 1] == '/') {
            s.Run = r + 2;
            SetRange(sprCode);
            return;
        }
        if (d == 0 ||
            (r != s.TokenPos && ((d == '@' && phpIs(L[r + 1], ccLetter)) ||
                                 (d == '{' && L[r + 1] == '@' && phpIs(L[r + 2], ccLetter))))) {
            s.Run = r;
            return;
        }
    }
}

// ---- strings ----------------------------------------------------------------------------------

void TWebPhpScanner::rangeStringDouble()
{
    TWebInstance &s = S();
    quint8 kind;
    if (stringPart(false, true, kind)) {
        ++s.Run;
        SetRange(sprCode);
    }
    s.TokenKind = kind;
}

void TWebPhpScanner::rangeStringShell()
{
    rangeStringDouble();
}

void TWebPhpScanner::rangeStringSingle()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    if (L[s.Run] == '\\' && (L[s.Run + 1] == '\'' || L[s.Run + 1] == '\\')) {
        s.Run += 2;
        s.TokenKind = stkPhpStringSpecial;
        return;
    }
    s.TokenKind = stkPhpString;
    if (L[s.Run] == '\\')
        ++s.Run;
    for (;;) {
        const uchar c = L[s.Run];
        if (c == 0 || c == '\\')
            return;
        ++s.Run;
        if (c == '\'') {
            SetRange(sprCode);
            return;
        }
    }
}

bool TWebPhpScanner::stringPart(bool heredoc, bool backquote, quint8 &kind)
{
    const uchar quote = (backquote && GetRange() != sprStringDouble) ? '`' : '"';
    return stringPartQ(quote, heredoc, kind, 0);
}

// One token of double-quoted, backquoted or heredoc text; true when it stopped at the closing
// quote, which it leaves for the caller.
bool TWebPhpScanner::stringPartQ(uchar quote, bool heredoc, quint8 &kind, int depth)
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    kind = stkPhpStringSpecial;
    switch (L[s.Run]) {
    case '$':
        ++s.Run;
        if (phpIs(L[s.Run], ccNameStart)) {
            if (!variableInString())
                kind = stkPhpError;
            return false;
        }
        if (L[s.Run] == '{') {
            ++s.Run;
            if (!braceExpression(depth))
                kind = stkPhpError;
            return false;
        }
        break; // a lone "$" is text
    case '\\': {
        ++s.Run;
        const uchar e = L[s.Run];
        if (!phpIs(e, ccEscape))
            break; // not an escape: the backslash is text
        ++s.Run;
        if (phpIs(e, ccOctal)) {
            for (int i = 0; i < 2 && phpIs(L[s.Run], ccOctal); ++i)
                ++s.Run;
            return false;
        }
        if (e == 'x') {
            if (!phpIs(L[s.Run], ccHex))
                break; // "\x" without a hex digit is text
            ++s.Run;
            if (phpIs(L[s.Run], ccHex))
                ++s.Run;
        }
        return false;
    }
    case '{':
        ++s.Run;
        if (L[s.Run] == '$') {
            ++s.Run;
            const int start = s.Run;
            if (!braceExpression(depth)) {
                const int failed = s.Run;
                s.Run = start;
                if (s.Options.PhpVersion == spvPhp4 || !balancedExpression()) {
                    s.Run = failed;
                    kind = stkPhpError;
                }
            }
            return false;
        }
        break; // "{" without "$" is text
    default:
        break;
    }
    kind = stkPhpString;
    return stringText(quote, heredoc);
}

bool TWebPhpScanner::stringText(uchar quote, bool heredoc)
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    for (;;) {
        const uchar c = L[s.Run];
        if (c == 0 || c == '$' || c == '\\' || c == '{')
            return false;
        if (c == quote && !heredoc)
            return true;
        ++s.Run;
    }
}

void TWebPhpScanner::takeName()
{
    TWebInstance &s = S();
    while (phpIs(s.Line[s.Run], ccName))
        ++s.Run;
}

void TWebPhpScanner::skipBlanks()
{
    TWebInstance &s = S();
    while (phpIs(s.Line[s.Run], ccBlank))
        ++s.Run;
}

// "$name", "$name->name" or "$name[key]" in text, with Run on the name.
bool TWebPhpScanner::variableInString()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    takeName();
    if (L[s.Run] == '-' && L[s.Run + 1] == '>') {
        s.Run += 2;
        if (!phpIs(L[s.Run], ccNameStart))
            return false;
        takeName();
        return true;
    }
    if (L[s.Run] != '[')
        return true;
    ++s.Run;
    const uchar c = L[s.Run];
    if (c == '$' && phpIs(L[s.Run + 1], ccNameStart)) {
        ++s.Run;
        takeName();
    } else if (phpIs(c, ccDigit) || (c == '.' && phpIs(L[s.Run + 1], ccDigit))) {
        if (!numberScan())
            return false;
    } else if (phpIs(c, ccNameStart)) {
        takeName();
    } else {
        return false;
    }
    if (L[s.Run] != ']')
        return false;
    ++s.Run;
    return true;
}

// "{$name...}" or "${name...}" after the opening pair: a name, its tail, and "}".
bool TWebPhpScanner::braceExpression(int depth)
{
    TWebInstance &s = S();
    if (!phpIs(s.Line[s.Run], ccNameStart))
        return false;
    takeName();
    if (!expressionTail(depth))
        return false;
    if (s.Line[s.Run] != '}')
        return false;
    ++s.Run;
    return true;
}

// The PHP 5 setting reads "{$" as PHP 5 and later do, before any expression that starts with a
// variable (method calls, "?->", "{$a->{$b}}"): up to the "}" that closes it on this line, the
// brackets inside balanced and quoted strings skipped. False, with Run kept, when no such "}"
// follows.
bool TWebPhpScanner::balancedExpression()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    int depth = 0;
    for (int p = s.Run; L[p] != 0; ++p) {
        const uchar c = L[p];
        if (c == '\'' || c == '"') {
            for (++p; L[p] != 0 && L[p] != c; ++p) {
                if (L[p] == '\\' && L[p + 1] != 0)
                    ++p;
            }
            if (L[p] == 0)
                return false;
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if (c == ')' || c == ']') {
            if (--depth < 0)
                return false;
        } else if (c == '}') {
            if (depth == 0) {
                s.Run = p + 1;
                return true;
            }
            --depth;
        }
    }
    return false;
}

// "->name" and "[key]" parts after a variable name in an embedded expression.
bool TWebPhpScanner::expressionTail(int depth)
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    if (depth > MaxExpressionDepth)
        return false;
    auto more = [&] { return (L[s.Run] == '-' && L[s.Run + 1] == '>') || L[s.Run] == '['; };
    for (;;) {
        skipBlanks();
        if (L[s.Run] == '-' && L[s.Run + 1] == '>') {
            s.Run += 2;
            skipBlanks();
            if (!phpIs(L[s.Run], ccNameStart))
                return false;
            takeName();
            skipBlanks();
            if (more())
                continue;
            return true;
        }
        if (L[s.Run] == '[') {
            ++s.Run;
            skipBlanks();
            if (!indexKey(depth))
                return false;
            skipBlanks();
            if (L[s.Run] != ']')
                return false;
            ++s.Run;
            skipBlanks();
            if (more())
                continue;
            return true;
        }
        return true;
    }
}

bool TWebPhpScanner::indexKey(int depth)
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    const uchar c = L[s.Run];
    if (c == '"')
        return quotedKey(depth);
    if (c == '\'')
        return singleQuotedKey();
    if (c == '$') {
        ++s.Run;
        if (!phpIs(L[s.Run], ccNameStart))
            return false;
        takeName();
        return expressionTail(depth + 1);
    }
    if (phpIs(c, ccDigit) || (c == '.' && phpIs(L[s.Run + 1], ccDigit)))
        return numberScan();
    if (phpIs(c, ccNameStart)) {
        takeName();
        return true;
    }
    return false;
}

// A double-quoted key: string parts up to the closing quote, which is required.
bool TWebPhpScanner::quotedKey(int depth)
{
    TWebInstance &s = S();
    ++s.Run;
    for (;;) {
        if (s.Line[s.Run] == 0)
            return false;
        quint8 kind;
        const bool closed = stringPartQ('"', false, kind, depth + 1);
        if (kind == stkPhpError)
            return false;
        if (closed)
            break;
    }
    if (s.Line[s.Run] != '"')
        return false;
    ++s.Run;
    return true;
}

bool TWebPhpScanner::singleQuotedKey()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    ++s.Run;
    for (;;) {
        const uchar c = L[s.Run];
        if (c == 0)
            return false;
        if (c == '\\' && (L[s.Run + 1] == '\'' || L[s.Run + 1] == '\\')) {
            s.Run += 2;
            continue;
        }
        ++s.Run;
        if (c == '\'')
            return true;
    }
}

// ---- heredoc ----------------------------------------------------------------------------------

void TWebPhpScanner::heredocIdentifier()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    if (phpIs(L[s.Run], ccBlank)) {
        skipBlanks();
        s.TokenKind = stkPhpWhitespace;
        return;
    }
    // The identifier may stand in quotes: «'EOT'» opens a nowdoc, «"EOT"» a heredoc. Both are
    // kept the same way, but for the PHP 5 setting's nowdoc mark; the quotes are no part of the
    // name the closer must repeat.
    const uchar quote = L[s.Run] == '\'' || L[s.Run] == '"' ? L[s.Run] : 0;
    if (quote)
        ++s.Run;
    const int nameStart = s.Run;
    if (phpIs(L[s.Run], ccNameStart)) {
        ++s.Run;
        takeName();
    }
    const int nameEnd = s.Run;
    if (quote && nameEnd > nameStart && L[s.Run] == quote)
        ++s.Run;
    if (L[s.Run] != 0 || nameEnd == nameStart || (quote && L[s.Run - 1] != quote)) {
        // Text after the identifier: not a heredoc; the following lines are code.
        s.Run = qMax(s.Run, s.TokenPos + 1);
        s.TokenKind = stkPhpError;
        SetRange(sprCode);
        return;
    }
    s.TokenKind = stkPhpKey;
    s.TokenID = sptHeredocStart;
    const QByteArrayView name(L + nameStart, nameEnd - nameStart);
    const qsizetype index = E.PhpHereDocList().indexOf(QString::fromLatin1(name));
    SetRange(sprHeredoc);
    s.Range =
        WebRange::setBit(s.Range, BitNowdoc, quote == '\'' && s.Options.PhpVersion != spvPhp4);
    if (index >= 0 && index <= 255) {
        s.Range = WebRange::set(s.Range, HeredocCode, quint32(index));
        s.Range = WebRange::setBit(s.Range, BitHeredocListed, true);
    } else {
        s.Range = WebRange::set(s.Range, HeredocCode, HereDocCrc8(name));
        s.Range = WebRange::setBit(s.Range, BitHeredocListed, false);
    }
}

bool TWebPhpScanner::heredocTerminatorMatches(QByteArrayView name) const
{
    const quint32 range = S().Range;
    const quint32 code = WebRange::get(range, HeredocCode);
    if (WebRange::bit(range, BitHeredocListed)) {
        const QStringList &list = E.PhpHereDocList();
        return code < quint32(list.size()) && list.at(qsizetype(code)) == QLatin1StringView(name);
    }
    return HereDocCrc8(name) == code;
}

// A closer at the start of a line may be indented and be followed by anything that cannot
// continue the name ("  EOT);"). Nothing about it needs to be kept in the range word: whether a
// token starts a line is seen on the line itself. An identifier kept by its CRC-8 is compared
// less surely than one kept by its list index, so a text line such as «  Total 5» could match;
// for those the closer must be followed by the line's end or by punctuation that can follow an
// expression («;», «,», «)», «]», «.»), blanks allowed before it.
bool TWebPhpScanner::heredocCloserFollows(int end) const
{
    const uchar *L = S().Line;
    if (phpIs(L[end], ccName))
        return false;
    if (WebRange::bit(S().Range, BitHeredocListed))
        return true;
    while (phpIs(L[end], ccBlank))
        ++end;
    const uchar c = L[end];
    return c == 0 || c == ';' || c == ',' || c == ')' || c == ']' || c == '.';
}

void TWebPhpScanner::rangeHeredoc()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    const bool lineStart = s.TokenPos == 0;
    int p = s.Run;
    if (lineStart) {
        while (phpIs(L[p], ccBlank))
            ++p;
    }
    if (phpIs(L[p], ccNameStart)) {
        s.Run = p;
        takeName();
        const int end = s.Run;
        // Away from the line's start the closer must end the line, with or without a ";".
        const bool closes = lineStart ? heredocCloserFollows(end)
                                      : L[end] == 0 || (L[end] == ';' && L[end + 1] == 0);
        if (closes && heredocTerminatorMatches(QByteArrayView(L + p, end - p))) {
            s.TokenKind = stkPhpKey;
            s.TokenID = sptHeredocEnd;
            SetRange(sprCode);
            s.Range = WebRange::setBit(s.Range, BitNowdoc, false);
            // The identifier's code overlapped the range-0 sub-state: leave none of it behind.
            s.Range = WebRange::set(s.Range, WebRange::PhpSubState, 0);
            return;
        }
        s.Run = s.TokenPos;
    }
    if (WebRange::bit(s.Range, BitNowdoc)) {
        // Nowdoc text is plain to the line's end; its closer stands at the start of a line.
        while (L[s.Run] != 0)
            ++s.Run;
        s.TokenKind = stkPhpString;
        return;
    }
    quint8 kind;
    stringPart(true, true, kind);
    s.TokenKind = kind;
}
