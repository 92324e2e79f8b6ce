#pragma once

// The CSS scanner: the scan procedure of slCss, plugged into TWebEngine::CssNext and
// TWebEngine::CssInstall. It recognises the lexical shape of CSS 1 and CSS 2.1 (selectors,
// at-rules, rulesets, declarations and their values) and checks every word against the CSS
// tables for the CSS version in force. All it carries from one token to the next is the range
// word (WebRangeWord.h, CSS part): the CSS range, three flags whose meaning depends on the range,
// the property of the open declaration, the @media block bit and the comment bit.

#include <QtGlobal>

#include <array>

class TWebEngine;
struct TWebInstance;

// CSS range (range word bits 13-16); 13 is read while the comment bit is set.
enum TWebCssRange : quint8
{
    srsCssSelector = 0,
    srsCssAttrib = 1,
    srsCssPseudo = 2,
    srsCssAtKeyword = 3,
    srsCssProp = 4,
    srsCssPropVal = 5,
    srsCssPropValStr = 6,
    srsCssPropValRgb = 7,
    srsCssPropValFunc = 8,
    srsCssPropValSpecial = 9,
    srsCssPropValImportant = 10,
    srsCssPropValUrl = 11,
    srsCssPropValRect = 12,
    srsCssComment = 13,
};

class TWebCssScanner
{
public:
    explicit TWebCssScanner(TWebEngine &engine);

    // Scans one CSS token of the engine's current instance.
    void Next();
    // Installs CSS as the current language: whitespace attribute and kind-table entry 13.
    void Install();
    // Whether the instance's whitespace attribute is still to change at its next token.
    bool WhitespacePending(const TWebInstance *instance) const
    {
        return FPendingWhitespace == instance;
    }

    // The effective CSS range of a range word (13 while the comment bit is set).
    static int RangeOf(quint32 range);

private:
    enum class TStr
    {
        Open,
        Closed,
        Left
    };
    using Proc = void (TWebCssScanner::*)();

    TWebInstance &S() const;
    uchar Cur() const;
    uchar Peek(int k) const;
    bool Left() const;

    // range word fields
    int StoredRange() const;
    int Range() const;
    void SetRange(int range);
    bool Flag(int n) const;
    void SetFlag(int n, bool on);
    void ClearFlags();
    int PropId() const;
    quint32 PropMask() const;
    bool Css21() const;
    void ApplyWhitespace();

    // tokens
    void Token(quint8 kind, int length = 0);
    void Symbol(int length = 1);
    void Error(int length = 1);

    // shared tests and scans
    bool StyleEnd(bool act);
    bool PhpBegin(bool act);
    bool SkipTest();
    void Recover();
    void CharProc();
    bool NameStart(int pos) const;
    bool IdentAt(int pos, int &end, int &escapes) const;
    bool Ident();
    TStr StringScan(uchar quote, bool start);
    void CommentBody();
    bool UnquotedUrl();
    void Whitespace();
    int SpecialAt(int start, int end) const;

    // character procedures
    void ChNull();
    void ChSpace();
    void ChAt();
    void ChSlash();
    void ChLess();
    void ChLBrace();
    void ChRBrace();
    void ChStarGreater();
    void ChLBracket();
    void ChHash();
    void ChDot();
    void ChComma();
    void ChColon();
    void ChSemicolon();
    void ChBang();
    void ChQuote();
    void ChPlus();
    void ChMinus();
    void ChDigit();
    void ChIdent();
    void ChError();

    // range procedures
    void RangeSelector();
    void RangeAttrib();
    void RangePseudo();
    void RangeAtKeyword();
    void AtImport();
    void AtMedia();
    void AtPage();
    void AtCharset();
    void RangeProp();
    void RangeComment();
    // declaration values
    void RangePropVal();
    void RangePropValStr();
    void RangePropValRgb();
    void RangePropValFunc();
    void RangePropValSpecial();
    void RangePropValImportant();
    void RangePropValUrl();
    void RangePropValRect();
    void OpenParen();
    void NumberScan(quint32 startMask);
    void ValueLookup();
    void StringBitRule();

    TWebEngine &E;
    // The highlighter whose whitespace attribute changes at its next token (the switch out of a
    // ruleset takes effect after the "}" token).
    TWebInstance *FPendingWhitespace = nullptr;
    std::array<Proc, 256> FCharProcs{};
    std::array<Proc, 14> FRangeProcs{};
};
