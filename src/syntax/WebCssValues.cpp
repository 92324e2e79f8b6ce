// The values of CSS declarations (CSS ranges 5-12): value words checked against the property and
// the CSS version, numbers classed by sign, fraction and unit, colours, strings, the functions
// rgb(), attr(), counter(), url() and rect(), and "!important".

#include "syntax/WebCssScanner.h"

#include "syntax/WebCssChars.h"
#include "syntax/WebCssData.h"
#include "syntax/WebEngine.h"

using namespace WebCssChars;
namespace R = WebRange;

// ---- declaration values
// --------------------------------------------------------------------------

void TWebCssScanner::ValueLookup()
{
    // The table index goes into TokenID even when the word is refused, because RangePropVal reads
    // it afterwards to see whether the word names a function. A word missing from the table gives
    // a negative index and can still pass as a symbol if the property takes free words.
    TWebInstance &s = S();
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
    // Only string tokens are demoted here, so an error kind set by the string scan stays as it is.
    if (S().TokenKind == stkCssValString && !(PropMask() & CssPropString))
        S().TokenKind = stkCssValUndef;
}

// A number from Run (after its sign), classified by sign, fraction and unit. The unit or "%"
// stays for the next token (range 9).
void TWebCssScanner::NumberScan(quint32 startMask)
{
    // The mask starts as the classes the caller allows and is narrowed with each feature found.
    // The number is valid if at least one remaining class is also in the property's mask. Run must
    // already be past any sign.
    TWebInstance &s = S();
    quint32 &mask = s.CssNumberMask;
    mask = startMask;
    const uchar *line = s.Line;
    while (is(line[s.Run], cDigit))
        ++s.Run;
    if (line[s.Run] == '.') {
        mask &= MaskNoInteger;
        ++s.Run;
        // A dot needs a digit after it: "1." becomes an error token including the dot, while ".5"
        // passes because the integer loop may match nothing.
        if (!is(line[s.Run], cDigit)) {
            s.TokenKind = stkCssError;
            return;
        }
        while (is(line[s.Run], cDigit))
            ++s.Run;
    }
    bool unitless = true;
    if (line[s.Run] == '%') {
        mask &= MaskPercent;
        // The percent sign is not consumed. The range change makes the next call go to
        // RangePropValSpecial, so "50%" yields "50" and then "%".
        SetRange(srsCssPropValSpecial);
        unitless = false;
    } else {
        int end = 0, escapes = 0;
        if (IdentAt(s.Run, end, escapes)) {
            const int id = SpecialAt(s.Run, end);
            if (id >= 0) {
                mask &= CssSpecialMask(id);
                SetRange(srsCssPropValSpecial);
                // Notes a slash directly behind the unit, as in "12px/1.5". A slash that opens a
                // comment does not count.
                if (line[end] == '/' && line[end + 1] != '*')
                    SetFlag(FlagA, true);
                unitless = false;
            } else if (Css21()) {
                // In CSS 2.1 an unknown unit joins the number in one error token, so "12foo" is a
                // single token. In other versions the number ends before the word, is classed as
                // unitless, and the word is scanned next as a value.
                s.Run = end;
                s.TokenKind = stkCssError;
                return;
            }
        }
    }
    if (unitless) {
        const int pos = s.TokenPos;
        // Only the single character "0" gets the zero class. "00" and "0.0" are longer than one
        // character and count as plain numbers.
        if (s.Run - pos == 1 && line[pos] == '0')
            mask &= MaskDigitStart;
        else
            mask &= MaskPlain;
        // This adds a class instead of narrowing, so a number right after a slash, like the 1.5 in
        // "12px/1.5", can match a property that refuses plain numbers. The test for "*" keeps the
        // end of a comment from counting as that slash, and pos >= 2 keeps both lookups inside the
        // line.
        if (pos >= 2 && line[pos - 1] == '/' && line[pos - 2] != '*')
            mask |= MaskAfterSlash;
    }
    s.TokenKind = PropId() >= 0 && (PropMask() & mask) ? stkCssValNumber : stkCssValUndef;
}

void TWebCssScanner::RangePropVal()
{
    TWebInstance &s = S();
    if (is(Cur(), cValueDispatch)) {
        CharProc();
        return;
    }
    if (!Ident()) {
        Error();
        return;
    }
    ValueLookup();
    const int id = s.TokenID;
    // The version matters: a word that is a function only in another CSS version stays an ordinary
    // value. A function name that ValueLookup refused still goes on, so its arguments are scanned
    // by the function's own rules.
    if (id < 0 || !CssValIsFunction(id, s.Options.CssVersion))
        return;
    // The parenthesis must touch the name. In "rgb (1,2,3)" the name is undefined and the range
    // remains the plain value range.
    if (Cur() != '(') {
        s.TokenKind = stkCssValUndef;
        return;
    }
    // The function ranges give the flags new meanings and rely on FlagC being clear until "(" has
    // been taken, so nothing may carry over from the value.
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
    // FlagA holds the quote that opened the string: set for single, clear for double. While the
    // string stays open, the range and flags are kept so that the next call continues it.
    const TStr r = StringScan(Flag(FlagA) ? '\'' : '"', false);
    if (r == TStr::Left)
        return;
    if (r == TStr::Closed) {
        SetRange(srsCssPropVal);
        SetFlag(FlagA, false);
        SetFlag(FlagB, false);
    }
    StringBitRule();
}

// Leaves a function's argument list: back to the value, flags cleared.
static void leaveFunction(quint32 &range)
{
    // The range itself is untouched, so every caller follows with SetRange.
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
    // No token has been produced yet, so the value scan runs within the same call.
    leaveFunction(S().Range);
    SetRange(srsCssPropVal);
    RangePropVal();
}

void TWebCssScanner::RangePropValRgb()
{
    TWebInstance &s = S();
    // FlagC means "(" has been taken; FlagA means a component has been seen since the last comma.
    // In "rgb(10,20)" the 10 sets FlagA, the comma clears it and the 20 sets it again, so ")" is
    // accepted. "rgb(10,)" fails at ")" and "rgb(10 20)" at the 20.
    if (!Flag(FlagC)) {
        OpenParen();
        return;
    }
    if (SkipTest())
        return;
    const uchar c = Cur();
    const uchar *line = s.Line;
    if (c == '%') {
        // NumberScan is not used here, so the percent sign is checked by looking back: it must
        // directly follow a digit.
        if (s.Run > 0 && is(line[s.Run - 1], cDigit))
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
    } else if (c == '+' || c == '.' || is(c, cDigit)) {
        // The old flag must be read before it is set, since it tells whether this number is a
        // second one in the same component.
        const bool second = Flag(FlagA);
        SetFlag(FlagA, true);
        if (c == '+') {
            const uchar next = Peek(1);
            if (next != '.' && !is(next, cDigit)) {
                Error();
                return;
            }
            ++s.Run;
        }
        bool bad = false;
        while (is(line[s.Run], cDigit))
            ++s.Run;
        if (line[s.Run] == '.') {
            ++s.Run;
            if (!is(line[s.Run], cDigit))
                bad = true;
            while (is(line[s.Run], cDigit))
                ++s.Run;
            // Fractions are accepted only as percentages: "12.5%" passes, "12.5" is an error.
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
        SetRange(srsCssSelector);
    } else {
        // Anything else ends the function. The character is rescanned as a plain value to find the
        // token's extent, then that token is marked as an error; later tokens are judged normally.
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
    // The step is 0 between arguments, 1 inside a single-quoted string and 2 inside a
    // double-quoted one. An open string is continued before SkipTest, so its text is not treated
    // as ordinary input.
    const quint32 step = R::get(s.Range, R::CssFuncStep);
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
        // Arguments are checked loosely: names are accepted without a table lookup, and the order
        // of names and commas is not tested.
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
    } else if (s.Run > 0 && line[s.Run - 1] == '#' && is(Cur(), cHex)) {
        // The "#" procedure has seen three hex digits; three more make a six-digit colour.
        for (int i = 0; i < 3 && is(Cur(), cHex); ++i)
            ++s.Run;
        // The second group is taken whole or not at all: "#a1b2c3" is one colour, while "#a1b2"
        // stops after "#a1b" and leaves the "2" for the next token.
        if (is(Cur(), cHex) && is(Peek(1), cHex) && is(Peek(2), cHex))
            s.Run += 3;
        s.TokenKind = PropMask() & CssPropColour ? stkCssValNumber : stkCssValUndef;
    } else if (Ident()) {
        s.TokenKind = stkCssSymbol;
    } else {
        Error();
    }
    // This range lasts for one token, whatever was found.
    SetRange(srsCssPropVal);
}

void TWebCssScanner::RangePropValImportant()
{
    TWebInstance &s = S();
    if (SkipTest())
        return;
    const uchar c = Cur();
    if (c == ';' || c == '}') {
        // FlagA means a word has followed the "!". Ending the declaration without one is an error,
        // and so is a second word.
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
            // Ident has moved Run past the word, so its start is recovered from TokenStart.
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
    // Step 0 waits for the address, 1 and 2 are inside a single- or double-quoted string, and 3
    // means the address is complete and only ")" may follow.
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
        // Extra text after the address, such as the "b" in "url(a b)", closes the function and is
        // marked as an error.
        leaveFunction(s.Range);
        SetRange(srsCssPropVal);
        RangePropVal();
        if (!Left() && s.TokenKind != stkNull)
            s.TokenKind = stkCssError;
        return;
    }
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
    // FlagB means a number has just been read and its unit is due; FlagA means the current
    // argument already has a value. In "rect(1px,auto)" the "1" sets FlagB, "px" clears it and
    // sets FlagA, and the comma clears FlagA for "auto".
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
    } else if (c == '.' || is(c, cDigit)) {
        while (is(line[s.Run], cDigit))
            ++s.Run;
        if (line[s.Run] == '.') {
            ++s.Run;
            if (!is(line[s.Run], cDigit)) {
                s.TokenKind = stkCssError;
                SetFlag(FlagA, true);
                return;
            }
            while (is(line[s.Run], cDigit))
                ++s.Run;
        }
        int end = 0, escapes = 0;
        if (IdentAt(s.Run, end, escapes)) {
            const int id = SpecialAt(s.Run, end);
            if (id >= 0) {
                // FlagA is left alone until the unit is read, so that the unit of a surplus second
                // value is marked as an error too.
                SetFlag(FlagB, true);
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
