#pragma once

// The JavaScript scanner: the scan procedure of slEs, plugged into TWebEngine::EsNext. A plain
// lexer (names and keywords, numbers, strings, comments, operators); it knows no regular
// expression literals, so "/" is an operator unless it starts a comment. It leaves at "</script"
// (markup-based highlighters only) and at the start of a PHP block, after which it resumes in the
// same state. Its state is the JavaScript range in range word bits 14-16.

#include <QtGlobal>

#include <array>

class TWebEngine;
struct TWebInstance;

enum TWebEsRange : quint8
{
    srsEsDefault = 0,
    srsEsComment = 1,      // a "//" comment interrupted by a PHP block
    srsEsCommentMulti = 2, // inside "/* */", also across lines
    srsEsStringDouble = 3, // a string in quotation marks interrupted by a PHP block
    srsEsStringSingle = 4, // the same in apostrophes
};

class TWebEsScanner
{
public:
    explicit TWebEsScanner(TWebEngine &engine);

    // Scans one JavaScript token of the engine's current instance.
    void Next();

    // True at the line end (with act: the end-of-line token) and at a closing script tag (with
    // act: markup takes over and scans the tag in this same step).
    bool CheckScriptEnd(bool act);

private:
    using Proc = void (TWebEsScanner::*)();

    TWebInstance &S() const;
    uchar Cur() const;
    uchar At(int offset) const;
    int EsRange() const;
    void SetEsRange(int range);
    bool PhpBegin(bool act);
    void Token(quint8 kind, int length);

    void ChNull();
    void ChSpace();
    void ChIdent();
    void ChDigit();
    void ChQuote();
    void ChSlash();
    void ChLess();
    void ChGreater();
    void ChBangEq();
    void ChAmp();
    void ChBar();
    void ChPlus();
    void ChMinus();
    void ChOpAssign();
    void ChLBrace();
    void ChSymbol();
    void ChError();

    void LineComment();
    void BlockComment();
    void StringBody();

    TWebEngine &E;
    std::array<Proc, 256> FCharProcs{};
};
