/*
 * Scans CSS one token per Next step: the range stored in the instance's range word picks a range
 * procedure, which may hand the character at Run on to a character procedure from a second table.
 * Everything that must outlast a token, such as the range, prelude steps, flags A to C, the
 * property and the comment bit, is packed into that range word, so a line can resume from the word
 * alone. Range procedures reuse the same flag bits with different meanings, so a change of range
 * has to leave them as the next one expects. Closing style tags and PHP starts are tested
 * throughout, because either can hand the line to another language in the middle of a construct.
 */
#include "syntax/WebCssScanner.h"

#include "syntax/WebCssChars.h"
#include "syntax/WebEngine.h"
#include "syntax/WebInstance.h"
#include "syntax/tables/WebCssData.h"
#include "syntax/tables/WebMLTables.h"

using namespace WebCssChars;
namespace R = WebRange;

TWebCssScanner::TWebCssScanner(TWebEngine &engine) : E(engine)
{
    // The fill must come first: it gives each character an error procedure, and the lines below
    // overwrite those that can start something. Characters left out, such as "(", ")", "]", "%"
    // and "_", are errors when they reach CharProc, so the range procedures that accept them test
    // for them first.
    FCharProcs.fill(&TWebCssScanner::ChError);
    FCharProcs[0] = &TWebCssScanner::ChNull;
    for (int c = 1; c <= 32; ++c)
        FCharProcs[c] = &TWebCssScanner::ChSpace;
    FCharProcs['@'] = &TWebCssScanner::ChAt;
    FCharProcs['/'] = &TWebCssScanner::ChSlash;
    FCharProcs['<'] = &TWebCssScanner::ChLess;
    FCharProcs['{'] = &TWebCssScanner::ChLBrace;
    FCharProcs['}'] = &TWebCssScanner::ChRBrace;
    FCharProcs['*'] = &TWebCssScanner::ChStarGreater;
    FCharProcs['>'] = &TWebCssScanner::ChStarGreater;
    FCharProcs['['] = &TWebCssScanner::ChLBracket;
    FCharProcs['#'] = &TWebCssScanner::ChHash;
    FCharProcs['.'] = &TWebCssScanner::ChDot;
    FCharProcs[','] = &TWebCssScanner::ChComma;
    FCharProcs[':'] = &TWebCssScanner::ChColon;
    FCharProcs[';'] = &TWebCssScanner::ChSemicolon;
    FCharProcs['!'] = &TWebCssScanner::ChBang;
    FCharProcs['"'] = &TWebCssScanner::ChQuote;
    FCharProcs['\''] = &TWebCssScanner::ChQuote;
    FCharProcs['+'] = &TWebCssScanner::ChPlus;
    FCharProcs['-'] = &TWebCssScanner::ChMinus;
    for (int c = '0'; c <= '9'; ++c)
        FCharProcs[c] = &TWebCssScanner::ChDigit;
    // The capital is 32 below the small letter in ASCII, so one loop fills both cases.
    for (int c = 'a'; c <= 'z'; ++c) {
        FCharProcs[c] = &TWebCssScanner::ChIdent;
        FCharProcs[c - 32] = &TWebCssScanner::ChIdent;
    }
    FCharProcs['\\'] = &TWebCssScanner::ChIdent;

    // Next indexes this table with the range number, so the order must match the numeric values of
    // the srsCss constants, from the selector range at 0 to the comment range at 13. A new range
    // needs its entry at the matching place.
    FRangeProcs = {&TWebCssScanner::RangeSelector,
                   &TWebCssScanner::RangeAttrib,
                   &TWebCssScanner::RangePseudo,
                   &TWebCssScanner::RangeAtKeyword,
                   &TWebCssScanner::RangeProp,
                   &TWebCssScanner::RangePropVal,
                   &TWebCssScanner::RangePropValStr,
                   &TWebCssScanner::RangePropValRgb,
                   &TWebCssScanner::RangePropValFunc,
                   &TWebCssScanner::RangePropValSpecial,
                   &TWebCssScanner::RangePropValImportant,
                   &TWebCssScanner::RangePropValUrl,
                   &TWebCssScanner::RangePropValRect,
                   &TWebCssScanner::RangeComment};
}

// ---- state -------------------------------------------------------------------------------------

// The character k places after Run, or 0 when the line ends before it.
uchar TWebCssScanner::Peek(int k) const
{
    // Each character before the k-th is tested for NUL, so a long look-ahead near the line end
    // gives 0 and does not read beyond the terminator. With "<!" left on the line, Peek(3) stops
    // at the NUL in place 2.
    const uchar *p = S().Line + S().Run;
    for (int i = 0; i < k; ++i)
        if (p[i] == 0)
            return 0;
    return p[k];
}

// True once an acting test has handed the line to another language.
bool TWebCssScanner::Left() const
{
    return S().Language != slCss;
}

int TWebCssScanner::RangeOf(quint32 range)
{
    // The comment bit lies over the stored range and does not replace it. A comment inside a value
    // reports the comment range while the value range stays stored, so clearing the bit is enough
    // to resume the value.
    return R::get(range, R::CssComment) ? srsCssComment : int(R::get(range, R::CssRange));
}

int TWebCssScanner::StoredRange() const
{
    // Ignores the comment bit, unlike Range(). SetRange and ApplyWhitespace use it because a
    // comment does not change whether the scanner is in a ruleset.
    return int(R::get(S().Range, R::CssRange));
}

int TWebCssScanner::Range() const
{
    return RangeOf(S().Range);
}

void TWebCssScanner::SetRange(int range)
{
    // Going to the selector range also clears bits 0 to 10, which wipes flags A to C and the low
    // step bits. Other targets keep those bits, so callers that go elsewhere must clear the flags
    // themselves when the next range would misread them.
    TWebInstance &s = S();
    if (range == srsCssComment) {
        s.Range = R::set(s.Range, R::CssComment, 1);
        return;
    }
    const int old = StoredRange();
    s.Range = R::set(s.Range, R::CssRange, quint32(range));
    if (range == srsCssSelector)
        s.Range &= ~R::bitsMask(0, 10);
    const bool inRuleset = range >= srsCssProp && range <= srsCssPropValRect;
    const bool wasInRuleset = old >= srsCssProp && old <= srsCssPropValRect;
    // On leaving a ruleset the whitespace attribute is not switched at once: the instance is
    // remembered and Next switches it at the start of the following token. In the other cases the
    // switch is made here, and a pending one is dropped because it would be out of date.
    if (!inRuleset && wasInRuleset) {
        FPendingWhitespace = &s;
    } else {
        FPendingWhitespace = nullptr;
        ApplyWhitespace();
    }
}

bool TWebCssScanner::Flag(int n) const
{
    return R::bit(S().Range, unsigned(n));
}

void TWebCssScanner::SetFlag(int n, bool on)
{
    S().Range = R::setBit(S().Range, unsigned(n), on);
}

void TWebCssScanner::ClearFlags()
{
    // Clears flags A, B and C together; the stored range and the property number stay as they are.
    S().Range &= ~R::bitsMask(8, 10);
}

int TWebCssScanner::PropId() const
{
    // The property is stored as its table index plus one, so that 0 can mean "no known property".
    // Index 0 is stored as 1 and comes back as 0, while a stored 0 comes back as -1.
    return int(R::get(S().Range, R::CssProperty)) - 1;
}

quint32 TWebCssScanner::PropMask() const
{
    return CssPropMask(PropId());
}

bool TWebCssScanner::Css21() const
{
    // Each version setting other than CSS 1 counts as CSS 2.1 here.
    return S().Options.CssVersion != scvCss1;
}

// Whitespace inside a ruleset (ranges 4-12) has an attribute of its own.
void TWebCssScanner::ApplyWhitespace()
{
    // Reads the stored range, so whitespace around a comment in a ruleset keeps the ruleset
    // attribute. The attribute goes both to the instance and to the engine's table of kinds, and
    // the two must agree.
    const int range = StoredRange();
    const bool inRuleset = range >= srsCssProp && range <= srsCssPropValRect;
    TWebAttribute *ws =
        E.Attri(inRuleset ? TWebAttri::CssRulesetWhitespace : TWebAttri::CssWhitespace);
    S().WhitespaceAttri = ws;
    E.SetKindAttribute(stkCssWhitespace, ws);
}

void TWebCssScanner::Install()
{
    // Drops a switch still waiting from earlier scanning and derives the attribute afresh from the
    // current instance's range.
    FPendingWhitespace = nullptr;
    ApplyWhitespace();
}

void TWebCssScanner::Next()
{
    // A pending whitespace switch is made before the token is scanned, and just for the instance
    // that asked for it. TokenPos must be set before the dispatch, since NumberScan and the rect()
    // scan measure the token from it.
    TWebInstance &s = S();
    if (FPendingWhitespace == &s) {
        FPendingWhitespace = nullptr;
        ApplyWhitespace();
    }
    s.TokenPos = s.Run;
    int range = Range();
    if (range >= int(FRangeProcs.size())) { // not a word this scanner wrote: start afresh
        SetRange(srsCssSelector);
        range = srsCssSelector;
    }
    (this->*FRangeProcs[size_t(range)])();
}

// ---- tokens ------------------------------------------------------------------------------------

// A token of length characters; it never takes the NUL that ends the line.
void TWebCssScanner::Token(quint8 kind, int length)
{
    // Asked for a token at the line end, it makes the null token and ignores the kind. Otherwise
    // it takes up to length characters and stops early at the NUL, so a caller may ask for more
    // than the line holds.
    TWebInstance &s = S();
    if (length > 0 && s.Line[s.Run] == 0) {
        E.SetNullToken();
        return;
    }
    for (int i = 0; i < length && s.Line[s.Run] != 0; ++i)
        ++s.Run;
    s.TokenKind = kind;
}

void TWebCssScanner::Symbol(int length)
{
    Token(stkCssSymbol, length);
}

void TWebCssScanner::Error(int length)
{
    Token(stkCssError, length);
}

// ---- shared tests and scans
// ----------------------------------------------------------------------

// True at the line end (with act: the end-of-line token) and at a closing style tag (with act:
// markup takes over and scans the tag in this same step).
bool TWebCssScanner::StyleEnd(bool act)
{
    if (E.CheckEol(act))
        return true;
    if (!ClosingTagAt(S(), S().Run, "style"))
        return false;
    // The pending switch is dropped first, so that it cannot linger after markup has taken over.
    // E.Next then makes the token, so after a true result the caller must return without touching
    // TokenKind; Left() tells this case from a plain line end.
    if (act) {
        FPendingWhitespace = nullptr;
        E.SetLanguage(slML, true, false, false);
        E.Next();
    }
    return true;
}

bool TWebCssScanner::PhpBegin(bool act)
{
    return E.PhpCheckBegin(act);
}

// The closing style tag and a PHP start (both acting), then whitespace, the line end, a comment
// or "/": true when one of them made the token.
bool TWebCssScanner::SkipTest()
{
    // The acting tests come first because "<" may begin a closing tag or PHP and the line end
    // needs its own token. Callers with an open string or an unquoted URL must deal with it before
    // calling this, or its spaces and slashes would be taken for whitespace and comments.
    if (StyleEnd(true) || PhpBegin(true))
        return true;
    const uchar c = Cur();
    if (c <= 32 || c == '/') {
        CharProc();
        return true;
    }
    return false;
}

// Back to the top level after a malformed construct: the character at hand is scanned as there,
// and the token counts as an error.
void TWebCssScanner::Recover()
{
    // The range is reset before the dispatch so that the character procedure acts as at the top
    // level and may start a new construct. In "@page @media" the second "@" is coloured as an
    // error, yet it still opens the at-keyword range and "media" is read as a keyword. The kind is
    // left alone when another language made the token or it is the null token.
    SetRange(srsCssSelector);
    CharProc();
    if (!Left() && S().TokenKind != stkNull)
        S().TokenKind = stkCssError;
}

void TWebCssScanner::CharProc()
{
    (this->*FCharProcs[Cur()])();
}

bool TWebCssScanner::NameStart(int pos) const
{
    // A backslash starts a name just when an ordinary character follows; before the NUL or another
    // control character it does not. A digit cannot start a name, though it may continue one.
    const uchar *p = S().Line + pos;
    if (p[0] == '\\')
        return p[1] >= 32;
    return cssIs(p[0], cLetter) || p[0] == '_' || p[0] == '-';
}

// An identifier at pos: its end and the number of escapes ("\" plus a character of 32 or above)
// in it. A "\" before a control character ends the identifier.
bool TWebCssScanner::IdentAt(int pos, int &end, int &escapes) const
{
    if (!NameStart(pos))
        return false;
    // The first character is known to be a name start, so the loop consumes before it tests. For
    // "a\:b" it takes "a", then the escape as two characters, then "b", giving an end 4 past pos
    // and one escape. Skipping two is within the line because the escaped character has been seen
    // to be 32 or above.
    const uchar *line = S().Line;
    int p = pos;
    escapes = 0;
    for (;;) {
        if (line[p] == '\\') {
            if (line[p + 1] < 32)
                break;
            p += 2;
            ++escapes;
        } else {
            ++p;
        }
        if (!cssIs(line[p], cNameChar))
            break;
    }
    end = p;
    return true;
}

// An identifier at Run, which it then follows; the word is what the lookups read.
bool TWebCssScanner::Ident()
{
    // On failure neither Run nor the word fields change, so the caller can try something else at
    // the same character. On success the kind is still the caller's to set. TokenLength counts raw
    // characters and CssLength counts each escape as one: "a\:b" gives 4 and 3.
    TWebInstance &s = S();
    int end = 0, escapes = 0;
    if (!IdentAt(s.Run, end, escapes))
        return false;
    s.TokenStart = s.Line + s.Run;
    s.TokenLength = end - s.Run;
    s.CssLength = s.TokenLength - escapes;
    s.Run = end;
    return true;
}

int TWebCssScanner::SpecialAt(int start, int end) const
{
    // Leaves the id in TokenID as well as returning it; a negative id means the word is not in the
    // table. Run is not moved, so it can look up a unit that is to stay for the next token.
    const int id = CssSpecialFind(reinterpret_cast<const char *>(S().Line + start), end - start);
    S().TokenID = id;
    return id;
}

// A string from Run (after its opening quote in start mode, at a token start in continuation
// mode). Open: the string goes on after a PHP block or, in CSS 2.1, after an escaped line end.
TWebCssScanner::TStr TWebCssScanner::StringScan(uchar quote, bool start)
{
    // In start mode the opening quote already belongs to the token, so the tests may only look;
    // acting would let another language take over in mid-token. In continuation mode nothing has
    // been consumed yet, so they act and make the token themselves.
    TWebInstance &s = S();
    if (StyleEnd(!start)) {
        if (Left())
            return TStr::Left;
        // Reached at the NUL when a continued string ended its last piece with an escaped line
        // end: the null token is made, but the string stays open for the next line. An empty
        // continuation line has Run at 0 and closes the string.
        if (Css21() && Cur() == 0 && s.Run > 0 && s.Line[s.Run - 1] == '\\')
            return TStr::Open;
        if (start)
            s.TokenKind = stkCssError;
        return TStr::Closed;
    }
    // PHP directly after the opening quote leaves the quote alone as a string token and the string
    // open, to be resumed after the block.
    if (PhpBegin(!start)) {
        if (start)
            s.TokenKind = stkCssValString;
        return TStr::Open;
    }
    for (;;) {
        uchar c = Cur();
        while (c != quote && c != '\\' && c != '<' && c != '{' && c != 0)
            c = s.Line[++s.Run];
        if (c == quote) {
            Token(stkCssValString, 1);
            return TStr::Closed;
        }
        if (c == '\\') {
            ++s.Run;
            if (Cur() == 0) {
                if (Css21()) {
                    s.TokenKind = stkCssValString;
                    return TStr::Open;
                }
                s.TokenKind = stkCssError;
                return TStr::Closed;
            }
            // The escaped character is skipped so that an escaped quote or backslash does not end
            // the string. A closing style tag or PHP start after the backslash is not skipped, so
            // the loop still meets it and stops there.
            if (!ClosingTagAt(s, s.Run, "style") && !PhpBegin(false))
                ++s.Run;
            continue;
        }
        if (StyleEnd(false)) { // also at the line end: an unescaped line end spoils the string
            s.TokenKind = stkCssError;
            return TStr::Closed;
        }
        if (PhpBegin(false)) {
            s.TokenKind = stkCssValString;
            return TStr::Open;
        }
        ++s.Run;
    }
}

// The body of a comment, up to "*/", the line end, or a closing style tag or PHP start.
void TWebCssScanner::CommentBody()
{
    TWebInstance &s = S();
    for (;;) {
        uchar c = Cur();
        while (c != 0 && c != '*' && c != '<' && c != '{')
            c = s.Line[++s.Run];
        if (c == 0)
            break;
        if (c == '*') {
            ++s.Run;
            if (Cur() == '/') {
                ++s.Run;
                s.Range = R::set(s.Range, R::CssComment, 0);
                break;
            }
            continue;
        }
        if (ClosingTagAt(s, s.Run, "style") || PhpBegin(false))
            break;
        ++s.Run;
    }
    s.TokenKind = stkCssComment;
}

// A URL without quotes, one string token. Returns false when it could not start (the error
// recovery has then made the token).
bool TWebCssScanner::UnquotedUrl()
{
    TWebInstance &s = S();
    // A character of the stop class cannot begin a URL, so the construct is abandoned and scanning
    // returns to the top level. Callers must move to their next step just on a true result; after
    // false the range has already changed.
    if (cssIs(Cur(), cUrlStop)) {
        Recover();
        return false;
    }
    for (;;) {
        uchar c = Cur();
        while (!cssIs(c, cUrlStop))
            c = s.Line[++s.Run];
        // "<" and "{" are stop characters merely so that a closing tag or PHP start can be
        // noticed; otherwise they belong to the URL. A backslash takes the next character with it,
        // so an escaped ")" does not end the URL. Whitespace, brackets, a comma and the line end
        // stop it.
        if (c == '<' || c == '{') {
            if (ClosingTagAt(s, s.Run, "style") || PhpBegin(false))
                break;
            ++s.Run;
            continue;
        }
        if (c == '\\') {
            ++s.Run;
            if (Cur() == 0)
                break;
            ++s.Run;
            continue;
        }
        break;
    }
    s.TokenKind = stkCssValString;
    return true;
}

void TWebCssScanner::Whitespace()
{
    TWebInstance &s = S();
    while (s.Line[s.Run] >= 1 && s.Line[s.Run] <= 32)
        ++s.Run;
    s.TokenKind = stkCssWhitespace;
}

// ---- character procedures ----------------------------------------------------------------------

void TWebCssScanner::ChNull()
{
    E.SetNullToken();
}

void TWebCssScanner::ChSpace()
{
    Whitespace();
}

void TWebCssScanner::ChAt()
{
    // "@" is a token of its own and the keyword is the next one. The letter is checked ahead, so a
    // lone "@" does not change the range.
    if (cssIs(Peek(1), cLetter)) {
        Symbol();
        SetRange(srsCssAtKeyword);
    } else {
        Error();
    }
}

void TWebCssScanner::ChSlash()
{
    TWebInstance &s = S();
    if (Peek(1) == '*') {
        s.Run += 2;
        s.Range = R::set(s.Range, R::CssComment, 1);
        if (StyleEnd(false) || PhpBegin(false))
            s.TokenKind = stkCssComment;
        else
            CommentBody();
        return;
    }
    // Flag A in the value range permits one slash. NumberScan sets it on seeing a known unit
    // followed by "/", as in "12px/14px"; the unit token comes between, and the slash uses the
    // permission up here.
    if (Range() == srsCssPropVal && Flag(FlagA)) {
        SetFlag(FlagA, false);
        Symbol();
    } else {
        Error();
    }
}

void TWebCssScanner::ChLess()
{
    if (StyleEnd(true) || PhpBegin(true))
        return;
    if (Peek(1) == '!' && Peek(2) == '-' && Peek(3) == '-')
        Token(stkMLComment, 4);
    else
        Error();
}

void TWebCssScanner::ChLBrace()
{
    // The PHP test must precede the symbol, since a PHP start may begin with this character as
    // well.
    if (PhpBegin(true))
        return;
    Symbol();
    SetRange(srsCssProp);
}

void TWebCssScanner::ChRBrace()
{
    // A brace in a value closes the ruleset and leaves the media bit alone; one met later at the
    // top level closes the media block. In "@media print { a { color: red } }" the first "}" takes
    // the first branch and the second one clears the bit. RangeProp handles a brace that comes
    // where a property name could.
    if (Range() == srsCssPropVal) {
        Symbol();
        SetRange(srsCssSelector);
    } else if (R::get(S().Range, R::CssMedia)) {
        S().Range = R::set(S().Range, R::CssMedia, 0);
        Symbol();
    } else {
        Error();
    }
}

void TWebCssScanner::ChStarGreater()
{
    if (Css21())
        Symbol();
    else
        Error();
}

void TWebCssScanner::ChLBracket()
{
    if (!Css21()) {
        Error();
        return;
    }
    Symbol();
    SetRange(srsCssAttrib);
    S().Range = R::set(S().Range, R::CssAttribStep, 0);
}

void TWebCssScanner::ChHash()
{
    // In a value "#" must be followed by three hex digits, which RangePropValSpecial takes as the
    // next token. In a selector, flag A tells RangeSelector that the coming name is an id;
    // checking the name first means the flag is not set without one.
    if (Range() == srsCssPropVal) {
        if (cssIs(Peek(1), cHex) && cssIs(Peek(2), cHex) && cssIs(Peek(3), cHex)) {
            Symbol();
            SetRange(srsCssPropValSpecial);
        } else {
            Error();
        }
        return;
    }
    if (NameStart(S().Run + 1)) {
        Symbol();
        SetFlag(FlagA, true);
    } else {
        Error();
    }
}

void TWebCssScanner::ChDot()
{
    // Run stays on the dot here, so NumberScan finds no leading digits and goes straight to the
    // fraction. Outside values, flag B marks the coming name as a class.
    if (Range() == srsCssPropVal) {
        if (cssIs(Peek(1), cDigit))
            NumberScan(MaskDotStart);
        else
            Error();
        return;
    }
    if (NameStart(S().Run + 1)) {
        Symbol();
        SetFlag(FlagB, true);
    } else {
        Error();
    }
}

void TWebCssScanner::ChComma()
{
    // Inside a value a comma is accepted just for properties whose mask allows lists; in selectors
    // it is a plain separator.
    if (Range() == srsCssPropVal && !(PropMask() & CssPropComma))
        Error();
    else
        Symbol();
}

void TWebCssScanner::ChColon()
{
    if (cssIs(Peek(1), cLetter)) {
        Symbol();
        SetRange(srsCssPseudo);
    } else {
        Error();
    }
}

void TWebCssScanner::ChSemicolon()
{
    if (Range() == srsCssPropVal) {
        Symbol();
        SetRange(srsCssProp);
    } else {
        Error();
    }
}

void TWebCssScanner::ChBang()
{
    if (Range() == srsCssPropVal) {
        Symbol();
        SetRange(srsCssPropValImportant);
        // In the range for "!important" flag A means that the word has been seen, so a slash
        // permission left from the value must not carry over.
        SetFlag(FlagA, false);
    } else {
        Error();
    }
}

void TWebCssScanner::ChQuote()
{
    if (Range() != srsCssPropVal) {
        Error();
        return;
    }
    const uchar quote = Cur();
    ++S().Run;
    // Run is already past the quote. If the string stays open, flags A and B record which quote
    // will end it, for RangePropValStr to read. A closed string leaves the value range in place,
    // and the property check below applies in both cases.
    const TStr r = StringScan(quote, true);
    if (r == TStr::Left)
        return;
    if (r == TStr::Open) {
        SetRange(srsCssPropValStr);
        SetFlag(FlagA, quote == '\'');
        SetFlag(FlagB, quote == '"');
    }
    StringBitRule();
}

void TWebCssScanner::ChPlus()
{
    // The sign is consumed here but TokenPos stays on it, so sign and digits form one token while
    // NumberScan starts at the first digit or dot. Outside a value, "+" is a combinator like "*"
    // and ">".
    if (Range() == srsCssPropVal) {
        const uchar next = Peek(1);
        if (cssIs(next, cDigit) || next == '.') {
            ++S().Run;
            NumberScan(MaskDigitStart);
        } else {
            Error();
        }
        return;
    }
    ChStarGreater();
}

void TWebCssScanner::ChMinus()
{
    // A negative number starts from a mask of its own, so a property can refuse negative values.
    // In the selector range "-->" is taken whole as a markup comment token.
    if (Range() == srsCssPropVal) {
        const uchar next = Peek(1);
        if (cssIs(next, cDigit) || next == '.') {
            ++S().Run;
            NumberScan(MaskMinusStart);
        } else {
            Error();
        }
        return;
    }
    if (Range() == srsCssSelector && Peek(1) == '-' && Peek(2) == '>')
        Token(stkMLComment, 3);
    else
        Error();
}

void TWebCssScanner::ChDigit()
{
    if (Range() == srsCssPropVal)
        NumberScan(MaskDigitStart);
    else
        Error();
}

// A type selector: a tag of the markup version that may be styled.
void TWebCssScanner::ChIdent()
{
    if (!Ident()) {
        Error();
        return;
    }
    // The lookup reads the word that Ident has just stored and sets TokenID. The check for a
    // negative id must stand before the mask table is indexed.
    const bool known = E.MLTagLookup() == stkMLTagName;
    const int id = S().TokenID;
    S().TokenKind =
        known && id >= 0 && !(WebMLTables::MLTagMasks[id] & WebMLTables::TagNoCssSelector)
            ? stkCssSelector
            : stkCssSelectorUndef;
}

void TWebCssScanner::ChError()
{
    Error();
}

// ---- selectors, at-rules, rulesets, comments
// -------------------------------------------------------

void TWebCssScanner::RangeSelector()
{
    // The flag set by "#" or "." is dropped before the name is read, so it applies to a single
    // token even when no name follows.
    for (int flag : {FlagA, FlagB}) {
        if (!Flag(flag))
            continue;
        SetFlag(flag, false);
        if (Ident())
            S().TokenKind = flag == FlagA ? stkCssSelectorId : stkCssSelectorClass;
        else
            CharProc();
        return;
    }
    CharProc();
}

void TWebCssScanner::RangeAttrib()
{
    TWebInstance &s = S();
    // The steps are 0 name, 1 operator or "]", 2 value, 3 and 4 an open string in single or double
    // quotes, and 5 "]". For [type="text"] they run 0, 1, 2, 5, and "]" then returns to the
    // selector range. Open strings are handled before SkipTest so that their spaces stay in the
    // string.
    const quint32 step = R::get(s.Range, R::CssAttribStep);
    auto setStep = [&](quint32 v) { s.Range = R::set(s.Range, R::CssAttribStep, v); };
    if (step == 3 || step == 4) {
        const TStr r = StringScan(step == 3 ? '\'' : '"', false);
        if (r == TStr::Closed)
            setStep(5);
        return;
    }
    if (SkipTest())
        return;
    const uchar c = Cur();
    switch (step) {
    case 0:
        if (Ident()) {
            s.TokenKind = stkCssVal;
            setStep(1);
        } else {
            Recover();
        }
        return;
    case 1:
        if (c == '=') {
            Symbol();
            setStep(2);
        } else if (c == ']') {
            Symbol();
            SetRange(srsCssSelector);
        } else if (c == '|' || c == '~') {
            // The step moves to the value even when "=" is missing after "|" or "~", so just that
            // one character is an error and the value is still read.
            setStep(2);
            if (Peek(1) == '=')
                Symbol(2);
            else
                Error();
        } else {
            Recover();
        }
        return;
    case 2:
        if (c == '"' || c == '\'') {
            ++s.Run;
            const TStr r = StringScan(c, true);
            if (r == TStr::Open)
                setStep(c == '"' ? 4 : 3);
            else if (r == TStr::Closed)
                setStep(5);
        } else if (Ident()) {
            s.TokenKind = stkCssValString;
            setStep(5);
        } else {
            Recover();
        }
        return;
    default:
        if (c == ']') {
            Symbol();
            SetRange(srsCssSelector);
        } else {
            Recover();
        }
        return;
    }
}

void TWebCssScanner::RangePseudo()
{
    TWebInstance &s = S();
    // Flag C means that "lang" has been read, B that its bracket is open, and A that an argument
    // has been seen and a comma or ")" is due. For ":lang(en, fr)" the flags go C, B, A; the comma
    // drops A and "fr" sets it again, so ")" is accepted. An empty ":lang()" makes ")" an error.
    // Returning to the selector range clears all three.
    if (!Flag(FlagC)) {
        if (!cssIs(Cur(), cLetter)) {
            Recover();
            return;
        }
        const int start = s.Run;
        while (cssIs(Cur(), cPseudoChar))
            ++s.Run;
        const int id = SpecialAt(start, s.Run);
        const quint32 bit = Css21() ? CssSpecialPseudo21 : CssSpecialPseudo1;
        const bool valid = id >= 0 && (CssSpecialMask(id) & bit);
        if (valid && id == cssSpecialLang) {
            if (Cur() == '(') {
                s.TokenKind = stkCssSpecial;
                SetFlag(FlagC, true);
                return;
            }
            s.TokenKind = stkCssError;
        } else {
            s.TokenKind = valid ? stkCssSpecial : stkCssError;
        }
        SetRange(srsCssSelector);
        return;
    }
    if (!Flag(FlagB)) {
        if (Cur() == '(') {
            Symbol();
            SetFlag(FlagB, true);
        } else {
            Recover();
        }
        return;
    }
    if (SkipTest())
        return;
    const uchar c = Cur();
    if (c == ')') {
        if (Flag(FlagA))
            Symbol();
        else
            Error();
        SetRange(srsCssSelector);
    } else if (c == ',') {
        if (Flag(FlagA)) {
            SetFlag(FlagA, false);
            Symbol();
        } else {
            Error();
        }
    } else if (Ident()) {
        if (Flag(FlagA)) {
            s.TokenKind = stkCssError;
        } else {
            s.TokenKind = stkCssVal;
            SetFlag(FlagA, true);
        }
    } else {
        Recover();
    }
}

void TWebCssScanner::RangeAtKeyword()
{
    TWebInstance &s = S();
    // Flag C separates the two phases: clear, the keyword itself is due; set, the prelude
    // procedure chosen by the stored rule kind continues.
    if (Flag(FlagC)) {
        switch (R::get(s.Range, R::CssAtRuleKind)) {
        case 0:
            AtImport();
            return;
        case 1:
            AtMedia();
            return;
        case 2:
            AtPage();
            return;
        default:
            AtCharset();
            return;
        }
    }
    if (!cssIs(Cur(), cLetter)) {
        Recover();
        return;
    }
    // The keyword; the prelude steps start from zero.
    s.Range &= ~R::bitsMask(0, 10);
    SetFlag(FlagC, true);
    const int start = s.Run;
    while (cssIs(Cur(), cLetter))
        ++s.Run;
    // While a media block is open, any at-keyword is an error and scanning returns to selectors;
    // the media bit stays set, so the block can still be closed.
    if (R::get(s.Range, R::CssMedia)) {
        s.TokenKind = stkCssError;
        SetRange(srsCssSelector);
        return;
    }
    const int id = SpecialAt(start, s.Run);
    int kind = -1;
    // Import is the one rule accepted in CSS 1; the other three need CSS 2.1. The numbers given
    // here are those that the switch at the top of this method dispatches on.
    if (id == cssSpecialImport)
        kind = 0;
    else if (Css21() && id == cssSpecialMedia)
        kind = 1;
    else if (Css21() && id == cssSpecialPage)
        kind = 2;
    else if (Css21() && id == cssSpecialCharset)
        kind = 3;
    if (kind < 0) {
        s.TokenKind = stkCssError;
        SetRange(srsCssSelector);
        return;
    }
    s.TokenKind = stkCssSpecial;
    s.Range = R::set(s.Range, R::CssAtRuleKind, quint32(kind));
}

void TWebCssScanner::AtImport()
{
    TWebInstance &s = S();
    // Steps: 0 string or url, 1 and 2 open string, 3 "(", 4 URL, 5 and 6 open quoted URL, 7 ")", 8
    // medium or ";", 9 "," or ";", 10 medium after a comma. "@import url(a.css) screen, print;"
    // runs through 0, 3, 4, 7, 8, 9, 10, 9 and ends in the selector range.
    const quint32 step = R::get(s.Range, R::CssImportStep);
    auto setStep = [&](quint32 v) { s.Range = R::set(s.Range, R::CssImportStep, v); };
    auto mediaWord = [&] {
        if (Ident()) {
            const int id =
                CssSpecialFind(reinterpret_cast<const char *>(s.TokenStart), s.TokenLength);
            s.TokenKind =
                id >= 0 && (CssSpecialMask(id) & CssSpecialMedia) ? stkCssVal : stkCssValUndef;
            setStep(9);
        } else {
            Recover();
        }
    };
    // A string after its opening quote: open, it continues in stepOpen (single) or stepOpen + 1
    // (double); closed, the prelude goes on with stepClosed.
    auto quoted = [&](uchar quote, quint32 stepOpen, quint32 stepClosed) {
        ++s.Run;
        const TStr r = StringScan(quote, true);
        if (r == TStr::Open)
            setStep(quote == '"' ? stepOpen + 1 : stepOpen);
        else if (r == TStr::Closed)
            setStep(stepClosed);
    };
    auto continued = [&](uchar quote, quint32 stepClosed) {
        if (StringScan(quote, false) == TStr::Closed)
            setStep(stepClosed);
    };
    switch (step) {
    case 1:
    case 2:
        continued(step == 1 ? '\'' : '"', 8);
        return;
    case 3:
        if (Cur() == '(' && Peek(1) != 0) {
            Symbol();
            setStep(4);
        } else {
            Recover();
        }
        return;
    case 4: {
        const uchar c = Cur();
        if (c >= 1 && c <= 32)
            Whitespace();
        else if (c == '"' || c == '\'')
            quoted(c, 5, 7);
        else if (c == '/' && Peek(1) == '*')
            ChSlash();
        else if (StyleEnd(true) || PhpBegin(true))
            return;
        else if (UnquotedUrl())
            setStep(7);
        return;
    }
    case 5:
    case 6:
        continued(step == 5 ? '\'' : '"', 7);
        return;
    default:
        break;
    }
    if (SkipTest())
        return;
    const uchar c = Cur();
    switch (step) {
    case 0:
        if (c == '"' || c == '\'') {
            quoted(c, 1, 8);
        } else if (Ident()) {
            const bool url = CssSpecialFind(reinterpret_cast<const char *>(s.TokenStart),
                                            s.TokenLength) == cssSpecialUrl &&
                             Cur() == '(';
            s.TokenKind = url ? stkCssVal : stkCssValUndef;
            setStep(url ? 3 : 8);
        } else {
            Recover();
        }
        return;
    case 7:
        if (c == ')') {
            Symbol();
            setStep(8);
        } else {
            Recover();
        }
        return;
    case 8:
        if (c == ';') {
            Symbol();
            SetRange(srsCssSelector);
        } else {
            mediaWord();
        }
        return;
    case 9:
        if (c == ',') {
            Symbol();
            setStep(10);
        } else if (c == ';') {
            Symbol();
            SetRange(srsCssSelector);
        } else {
            Recover();
        }
        return;
    default:
        mediaWord();
        return;
    }
}

void TWebCssScanner::AtMedia()
{
    TWebInstance &s = S();
    if (SkipTest())
        return;
    // The step alternates between 0, a medium is due, and 1, a comma or "{" is due. An unknown
    // medium still moves the step on, so the rest of the prelude is read normally.
    if (!R::get(s.Range, R::CssMediaStep)) {
        if (Ident()) {
            const int id =
                CssSpecialFind(reinterpret_cast<const char *>(s.TokenStart), s.TokenLength);
            s.TokenKind =
                id >= 0 && (CssSpecialMask(id) & CssSpecialMedia) ? stkCssVal : stkCssValUndef;
            s.Range = R::set(s.Range, R::CssMediaStep, 1);
        } else {
            Recover();
        }
        return;
    }
    s.Range = R::set(s.Range, R::CssMediaStep, 0);
    const uchar c = Cur();
    if (c == ',') {
        Symbol();
    } else if (c == '{') {
        Symbol();
        // The media bit records the open block for the selectors that follow; ChRBrace clears it,
        // and RangeAtKeyword refuses nested at-rules while it is set.
        s.Range = R::set(s.Range, R::CssMedia, 1);
        SetRange(srsCssSelector);
    } else {
        Recover();
    }
}

void TWebCssScanner::AtPage()
{
    TWebInstance &s = S();
    const quint32 step = R::get(s.Range, R::CssPageStep);
    auto blockStart = [&] {
        // The prelude's step and flags must not leak into the declarations, where RangeProp reads
        // flag A as "name seen"; SetRange does not clear them for this target.
        s.Range &= ~R::bitsMask(0, 10);
        Symbol();
        SetRange(srsCssProp);
    };
    // Step 1 follows the ":" and takes the page name without SkipTest, so no space may come
    // between them. "@page :first {" goes from step 0 to 1 to 2, and "{" is accepted at step 0 or
    // 2.
    if (step == 1) {
        if (Ident()) {
            const int id =
                CssSpecialFind(reinterpret_cast<const char *>(s.TokenStart), s.TokenLength);
            s.TokenKind = id >= 0 && (CssSpecialMask(id) & CssSpecialPagePseudo) ? stkCssSpecial
                                                                                 : stkCssError;
            s.Range = R::set(s.Range, R::CssPageStep, 2);
        } else {
            Recover();
        }
        return;
    }
    if (SkipTest())
        return;
    const uchar c = Cur();
    if (step == 0 && c == ':' && NameStart(s.Run + 1)) {
        Symbol();
        s.Range = R::set(s.Range, R::CssPageStep, 1);
    } else if (c == '{') {
        blockStart();
    } else {
        Recover();
    }
}

void TWebCssScanner::AtCharset()
{
    TWebInstance &s = S();
    // Borrows the page step field, which is free because one at-rule is scanned at a time: 0
    // expects the string, 1 and 2 continue one in single or double quotes, and 3 expects ";".
    const quint32 step = R::get(s.Range, R::CssPageStep);
    auto setStep = [&](quint32 v) { s.Range = R::set(s.Range, R::CssPageStep, v); };
    if (step == 1 || step == 2) {
        if (StringScan(step == 1 ? '\'' : '"', false) == TStr::Closed)
            setStep(3);
        return;
    }
    if (SkipTest())
        return;
    const uchar c = Cur();
    if (step == 0 && (c == '"' || c == '\'')) {
        ++s.Run;
        const TStr r = StringScan(c, true);
        if (r == TStr::Open)
            setStep(c == '"' ? 2 : 1);
        else if (r == TStr::Closed)
            setStep(3);
    } else if (step == 3 && c == ';') {
        Symbol();
        SetRange(srsCssSelector);
    } else {
        Recover();
    }
}

void TWebCssScanner::RangeProp()
{
    TWebInstance &s = S();
    if (SkipTest())
        return;
    const uchar c = Cur();
    // Flag A clear means a property name is due, set means its colon is due. In "color:red" the
    // name sets the flag and the colon clears it again, since in the value range the same bit
    // would permit a slash.
    if (!Flag(FlagA)) {
        if (Ident()) {
            const int id = CssPropFind(reinterpret_cast<const char *>(s.TokenStart), s.TokenLength);
            s.TokenID = id;
            s.TokenKind = id >= 0 && CssPropInVersion(id, s.Options.CssVersion) ? stkCssProp
                                                                                : stkCssPropUndef;
            // An unknown name has id -1 and is stored as 0, so PropId() later reports -1 and the
            // value is checked against no property.
            s.Range = R::set(s.Range, R::CssProperty, quint32(id + 1));
            SetFlag(FlagA, true);
            return;
        }
        s.Range = R::set(s.Range, R::CssProperty, 0);
        // A colon without a name is an error but still opens the value, so the text after it is
        // not read as property names. Likewise, a "}" after a name without a colon is an error
        // below but still ends the ruleset.
        if (c == ':') {
            Error();
            SetRange(srsCssPropVal);
        } else if (c == '}') {
            Symbol();
            SetRange(srsCssSelector);
        } else {
            Error();
        }
        return;
    }
    if (c == ':') {
        Symbol();
        SetRange(srsCssPropVal);
        SetFlag(FlagA, false);
    } else if (c == '}') {
        Error();
        SetRange(srsCssSelector);
    } else {
        Error();
    }
}

void TWebCssScanner::RangeComment()
{
    // The token has not begun, so the tests may act here. The comment bit stays set when they do,
    // and the comment goes on when CSS resumes with the same range word.
    if (StyleEnd(true) || PhpBegin(true))
        return;
    CommentBody();
}

// The values of CSS declarations (CSS ranges 5-12): value words checked against the property and
// the CSS version, numbers classed by sign, fraction and unit, colours, strings, the functions
// rgb(), attr(), counter(), url() and rect(), and "!important".

using namespace WebCssChars;
namespace R = WebRange;

// ---- declaration values
// --------------------------------------------------------------------------

void TWebCssScanner::ValueLookup()
{
    TWebInstance &s = S();
    // The id stays in TokenID even when the value is not allowed for this property, because
    // RangePropVal reads it to recognise functions. A word that fails the check is still accepted
    // as a symbol where the property takes free words.
    const int id = CssValFind(reinterpret_cast<const char *>(s.TokenStart), s.TokenLength);
    s.TokenID = id;
    if (id >= 0 && CssValAllowed(id, PropId(), s.Options.CssVersion))
        s.TokenKind = stkCssVal;
    else if (PropMask() & CssPropFreeWord)
        s.TokenKind = stkCssSymbol;
    else
        s.TokenKind = stkCssValUndef;
}

void TWebCssScanner::StringBitRule()
{
    // Just a well-formed string token is downgraded; an error token or one made by another
    // language keeps its kind.
    if (S().TokenKind == stkCssValString && !(PropMask() & CssPropString))
        S().TokenKind = stkCssValUndef;
}

// A number from Run (after its sign), classified by sign, fraction and unit. The unit or "%"
// stays for the next token (range 9).
void TWebCssScanner::NumberScan(quint32 startMask)
{
    TWebInstance &s = S();
    // Each finding narrows the set of number classes by AND, and the number is accepted if a bit
    // is left that the property's mask also has. For "-1.5", 0x8AA00000 becomes 0x8A800000 at the
    // dot and 0x00800000 as a plain number.
    quint32 &mask = s.CssNumberMask;
    mask = startMask;
    const uchar *line = s.Line;
    while (cssIs(line[s.Run], cDigit))
        ++s.Run;
    if (line[s.Run] == '.') {
        mask &= MaskNoInteger;
        ++s.Run;
        if (!cssIs(line[s.Run], cDigit)) {
            s.TokenKind = stkCssError;
            return;
        }
        while (cssIs(line[s.Run], cDigit))
            ++s.Run;
    }
    bool unitless = true;
    if (line[s.Run] == '%') {
        mask &= MaskPercent;
        SetRange(srsCssPropValSpecial);
        unitless = false;
    } else {
        int end = 0, escapes = 0;
        if (IdentAt(s.Run, end, escapes)) {
            const int id = SpecialAt(s.Run, end);
            // A known unit is looked up but not consumed, and the range change makes it the next
            // token. An unknown one is swallowed with the number as an error in CSS 2.1; in CSS 1
            // the number counts as unitless and the word is left for the next step.
            if (id >= 0) {
                mask &= CssSpecialMask(id);
                SetRange(srsCssPropValSpecial);
                if (line[end] == '/' && line[end + 1] != '*')
                    SetFlag(FlagA, true);
                unitless = false;
            } else if (Css21()) {
                s.Run = end;
                s.TokenKind = stkCssError;
                return;
            }
        }
    }
    if (unitless) {
        const int pos = s.TokenPos;
        // A lone "0" keeps the classes that a number with a unit could have, so it passes where a
        // length is wanted. The length is measured from TokenPos, so "+0" and "-0" have two
        // characters and count as plain numbers.
        if (s.Run - pos == 1 && line[pos] == '0')
            mask &= MaskDigitStart;
        else
            mask &= MaskPlain;
        // The slash classes are added, not intersected. In "12px/14" the "14" narrows to
        // 0x01400000 and becomes 0x19400000. The test for "*" keeps the end of a comment from
        // looking like a slash.
        if (pos >= 2 && line[pos - 1] == '/' && line[pos - 2] != '*')
            mask |= MaskAfterSlash;
    }
    s.TokenKind = PropId() >= 0 && (PropMask() & mask) ? stkCssValNumber : stkCssValUndef;
}

void TWebCssScanner::RangePropVal()
{
    TWebInstance &s = S();
    // Digits, signs, quotes and separators go to the character procedures; what is left must be a
    // name. As "-" is among those dispatched, a word beginning with it is not read as a name here.
    if (cssIs(Cur(), cValueDispatch)) {
        CharProc();
        return;
    }
    if (!Ident()) {
        Error();
        return;
    }
    ValueLookup();
    const int id = s.TokenID;
    if (id < 0 || !CssValIsFunction(id, s.Options.CssVersion))
        return;
    if (Cur() != '(') {
        s.TokenKind = stkCssValUndef;
        return;
    }
    // The function ranges use the three flags for their own state, and flag C must start clear
    // because it means that the "(" has been consumed. The bracket itself is left for the next
    // token.
    ClearFlags();
    switch (id) {
    case cssValRect:
        SetRange(srsCssPropValRect);
        break;
    case cssValRgb:
        SetRange(srsCssPropValRgb);
        break;
    case cssValUrl:
        SetRange(srsCssPropValUrl);
        break;
    default:
        SetRange(srsCssPropValFunc);
        break;
    }
}

void TWebCssScanner::RangePropValStr()
{
    const TStr r = StringScan(Flag(FlagA) ? '\'' : '"', false);
    if (r == TStr::Left)
        return;
    if (r == TStr::Closed) {
        // Flags A and B held the quote type. They must be cleared by hand on the way back, as flag
        // A would otherwise permit a slash in the value.
        SetRange(srsCssPropVal);
        SetFlag(FlagA, false);
        SetFlag(FlagB, false);
    }
    StringBitRule();
}

// Leaves a function's argument list: back to the value, flags cleared.
static void leaveFunction(quint32 &range)
{
    range &= ~WebRange::bitsMask(8, 10);
}

// The "(" right after a function name. (Only a damaged line state can put anything else here:
// the value then goes on as a plain value.)
void TWebCssScanner::OpenParen()
{
    if (Cur() == '(') {
        Symbol();
        SetFlag(FlagC, true);
        return;
    }
    // With no bracket there is nothing to consume, so the value procedure is run in the same step
    // to make sure that a token is made.
    leaveFunction(S().Range);
    SetRange(srsCssPropVal);
    RangePropVal();
}

void TWebCssScanner::RangePropValRgb()
{
    TWebInstance &s = S();
    if (!Flag(FlagC)) {
        OpenParen();
        return;
    }
    if (SkipTest())
        return;
    const uchar c = Cur();
    const uchar *line = s.Line;
    if (c == '%') {
        // The percent sign must touch the number: the character just before it has to be a digit,
        // so "10 %" makes the sign an error.
        if (s.Run > 0 && cssIs(line[s.Run - 1], cDigit))
            Symbol();
        else
            Error();
    } else if (c == ')') {
        if (Flag(FlagA))
            Symbol();
        else
            Error();
        leaveFunction(s.Range);
        SetRange(srsCssPropVal);
    } else if (c == '+' || c == '.' || cssIs(c, cDigit)) {
        // Flag A means that a component has been read and a comma or ")" is due. A second number
        // without a comma between is scanned whole but marked as an error. In "rgb(10, 20" the
        // comma clears the flag, so "20" is accepted.
        const bool second = Flag(FlagA);
        SetFlag(FlagA, true);
        if (c == '+') {
            const uchar next = Peek(1);
            if (next != '.' && !cssIs(next, cDigit)) {
                Error();
                return;
            }
            ++s.Run;
        }
        bool bad = false;
        while (cssIs(line[s.Run], cDigit))
            ++s.Run;
        if (line[s.Run] == '.') {
            ++s.Run;
            if (!cssIs(line[s.Run], cDigit))
                bad = true;
            while (cssIs(line[s.Run], cDigit))
                ++s.Run;
            // A fraction is allowed just in a percentage: "1.5%" gives a number and then "%",
            // while "1.5" alone is an error.
            if (line[s.Run] != '%')
                bad = true;
        }
        s.TokenKind = bad || second ? stkCssError : stkCssValNumber;
    } else if (c == ',') {
        if (Flag(FlagA)) {
            SetFlag(FlagA, false);
            Symbol();
        } else {
            Error();
        }
    } else if (c == ';') {
        Error();
        leaveFunction(s.Range);
        SetRange(srsCssProp);
    } else if (c == '}') {
        Error();
        // No separate clearing of flags is needed here, unlike for ";", because the selector range
        // clears them itself.
        SetRange(srsCssSelector);
    } else {
        // Anything else abandons the function: the text is scanned as an ordinary value, and the
        // token made is then marked as an error. The kind is spared when another language took
        // over or the line ended.
        leaveFunction(s.Range);
        SetRange(srsCssPropVal);
        RangePropVal();
        if (!Left() && s.TokenKind != stkNull)
            s.TokenKind = stkCssError;
    }
}

void TWebCssScanner::RangePropValFunc()
{
    TWebInstance &s = S();
    if (!Flag(FlagC)) {
        OpenParen();
        return;
    }
    const quint32 step = R::get(s.Range, R::CssFuncStep);
    // An open string resumes before SkipTest, so that its spaces and slashes stay part of it. Step
    // 1 stands for a single quote and 2 for a double one; closing returns to 0, where more
    // arguments may follow.
    if (step == 1 || step == 2) {
        if (StringScan(step == 1 ? '\'' : '"', false) == TStr::Closed)
            s.Range = R::set(s.Range, R::CssFuncStep, 0);
        return;
    }
    if (SkipTest())
        return;
    const uchar c = Cur();
    if (c == '"' || c == '\'') {
        ++s.Run;
        if (StringScan(c, true) == TStr::Open)
            s.Range = R::set(s.Range, R::CssFuncStep, c == '"' ? 2 : 1);
    } else if (c == ')') {
        Symbol();
        leaveFunction(s.Range);
        SetRange(srsCssPropVal);
    } else if (c == ',') {
        Symbol();
    } else if (c == ';') {
        Error();
        leaveFunction(s.Range);
        SetRange(srsCssProp);
    } else if (c == '}') {
        Error();
        SetRange(srsCssSelector);
    } else if (Ident()) {
        // Arguments are names chosen by the page's author, so they are accepted without a table
        // lookup.
        s.TokenKind = stkCssVal;
    } else {
        Error();
    }
}

void TWebCssScanner::RangePropValSpecial()
{
    TWebInstance &s = S();
    const uchar *line = s.Line;
    if (Cur() == '%') {
        Symbol();
    } else if (s.Run > 0 && line[s.Run - 1] == '#' && cssIs(Cur(), cHex)) {
        // The "#" procedure has seen three hex digits; three more make a six-digit colour.
        for (int i = 0; i < 3 && cssIs(Cur(), cHex); ++i)
            ++s.Run;
        // The second three digits are taken together or not at all. "#ff8800" gives "ff8" and then
        // "800" as one token, while for "#ff88" the token is "ff8" and the last "8" is scanned
        // afterwards as a number.
        if (cssIs(Cur(), cHex) && cssIs(Peek(1), cHex) && cssIs(Peek(2), cHex))
            s.Run += 3;
        s.TokenKind = PropMask() & CssPropColour ? stkCssValNumber : stkCssValUndef;
    } else if (Ident()) {
        s.TokenKind = stkCssSymbol;
    } else {
        Error();
    }
    // This range lasts for a single token, the "%", unit or colour after a number or "#", and
    // returns to the value whatever was found.
    SetRange(srsCssPropVal);
}

void TWebCssScanner::RangePropValImportant()
{
    TWebInstance &s = S();
    if (SkipTest())
        return;
    const uchar c = Cur();
    if (c == ';' || c == '}') {
        // Flag A tells whether the word after "!" has been seen. A ";" or "}" without it is an
        // error but still ends the declaration. The flag is cleared because RangeProp would read
        // it as a property name already present.
        if (Flag(FlagA)) {
            SetFlag(FlagA, false);
            Symbol();
        } else {
            Error();
        }
        SetRange(c == ';' ? srsCssProp : srsCssSelector);
    } else if (Ident()) {
        if (Flag(FlagA)) {
            s.TokenKind = stkCssError;
        } else {
            // Ident has already moved Run past the word, so the start is recovered from TokenStart
            // as an offset into the line.
            const int id = SpecialAt(int(s.TokenStart - s.Line), s.Run);
            s.TokenKind = id == cssSpecialImportant ? stkCssSpecial : stkCssError;
            SetFlag(FlagA, true);
        }
    } else {
        Error();
    }
}

void TWebCssScanner::RangePropValUrl()
{
    TWebInstance &s = S();
    if (!Flag(FlagC)) {
        OpenParen();
        return;
    }
    // Steps: 0 the URL is due, 1 and 2 a quoted URL is open in single or double quotes, 3 the ")"
    // is due. Once the bracket is open, "url(a.png)" goes from 0 to 3 and then back to the value
    // range.
    const quint32 step = R::get(s.Range, R::CssFuncStep);
    auto setStep = [&](quint32 v) { s.Range = R::set(s.Range, R::CssFuncStep, v); };
    if (step == 1 || step == 2) {
        if (StringScan(step == 1 ? '\'' : '"', false) == TStr::Closed)
            setStep(3);
        return;
    }
    if (step == 3) {
        if (Cur() == ')') {
            Symbol();
            leaveFunction(s.Range);
            SetRange(srsCssPropVal);
            return;
        }
        if (SkipTest())
            return;
        // Something other than ")" after the URL ends the function: it is scanned as an ordinary
        // value and the token is marked as an error.
        leaveFunction(s.Range);
        SetRange(srsCssPropVal);
        RangePropVal();
        if (!Left() && s.TokenKind != stkNull)
            s.TokenKind = stkCssError;
        return;
    }
    // SkipTest is not used at this step because a URL may begin with "/"; whitespace, comments,
    // the line end and PHP are tested one by one instead. An empty "url()" is an error but still
    // closes the function.
    const uchar c = Cur();
    if (c >= 1 && c <= 32) {
        Whitespace();
    } else if (c == '"' || c == '\'') {
        ++s.Run;
        const TStr r = StringScan(c, true);
        if (r == TStr::Open)
            setStep(c == '"' ? 2 : 1);
        else if (r == TStr::Closed)
            setStep(3);
    } else if (c == ')') {
        Error();
        leaveFunction(s.Range);
        SetRange(srsCssPropVal);
    } else if (c == ';') {
        Error();
        leaveFunction(s.Range);
        SetRange(srsCssProp);
    } else if (c == '}') {
        Error();
        SetRange(srsCssSelector);
    } else if (c == '/' && Peek(1) == '*') {
        ChSlash();
    } else if (StyleEnd(true) || PhpBegin(true)) {
        return;
    } else if (UnquotedUrl()) {
        setStep(3);
    }
}

void TWebCssScanner::RangePropValRect()
{
    TWebInstance &s = S();
    if (!Flag(FlagC)) {
        OpenParen();
        return;
    }
    // Flag B means that a number with a known unit was just read and the unit is this token; flag
    // A means that an argument is complete. For "1px, auto" the number sets B, the unit swaps B
    // for A, the comma clears A and "auto" sets it again.
    if (Flag(FlagB)) {
        if (Ident())
            s.TokenKind = Flag(FlagA) ? stkCssError : stkCssSymbol;
        else
            Error(); // never the line end: Token() stops there
        SetFlag(FlagB, false);
        SetFlag(FlagA, true);
        return;
    }
    if (SkipTest())
        return;
    const uchar c = Cur();
    const uchar *line = s.Line;
    if (c == ')') {
        if (Flag(FlagA))
            Symbol();
        else
            Error();
        leaveFunction(s.Range);
        SetRange(srsCssPropVal);
    } else if (c == ',') {
        if (Flag(FlagA)) {
            SetFlag(FlagA, false);
            Symbol();
        } else {
            Error();
        }
    } else if (c == '.' || cssIs(c, cDigit)) {
        while (cssIs(line[s.Run], cDigit))
            ++s.Run;
        if (line[s.Run] == '.') {
            ++s.Run;
            if (!cssIs(line[s.Run], cDigit)) {
                s.TokenKind = stkCssError;
                SetFlag(FlagA, true);
                return;
            }
            while (cssIs(line[s.Run], cDigit))
                ++s.Run;
        }
        int end = 0, escapes = 0;
        if (IdentAt(s.Run, end, escapes)) {
            const int id = SpecialAt(s.Run, end);
            if (id >= 0) {
                SetFlag(FlagB, true);
                // Flag A is left unset here on purpose of order: the unit token that follows reads
                // it to tell whether this argument came without a comma, and sets it afterwards.
                s.TokenKind = (CssSpecialMask(id) & CssNumLength) && !Flag(FlagA) ? stkCssValNumber
                                                                                  : stkCssError;
                return;
            }
            if (Css21()) {
                s.Run = end;
                s.TokenKind = stkCssError;
                SetFlag(FlagA, true);
                return;
            }
        }
        if (Flag(FlagA))
            s.TokenKind = stkCssError;
        else if (s.Run - s.TokenPos == 1 && line[s.TokenPos] == '0')
            s.TokenKind = stkCssValNumber;
        else
            s.TokenKind = stkCssValUndef;
        SetFlag(FlagA, true);
    } else if (c == ';') {
        Error();
        leaveFunction(s.Range);
        SetRange(srsCssProp);
    } else if (c == '}') {
        Error();
        SetRange(srsCssSelector);
    } else if (Ident()) {
        if (Flag(FlagA)) {
            s.TokenKind = stkCssError;
        } else {
            const int id = SpecialAt(int(s.TokenStart - s.Line), s.Run);
            s.TokenKind = id == cssSpecialAuto ? stkCssVal : stkCssValUndef;
        }
        SetFlag(FlagA, true);
    } else {
        Error();
    }
}
