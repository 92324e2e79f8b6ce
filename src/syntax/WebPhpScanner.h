#pragma once

// The PHP scanner: the scan procedure of the PHP languages, the inline text of a PHP file, and
// the start and end of PHP blocks inside markup, CSS and JavaScript. Plugged into
// TWebEngine::PhpNext, PhpCliInlineText, PhpCheckBegin, PhpBegin and PhpEnd.
//
// Code is dispatched on its first character through a 256-entry table; constructs that may span
// lines (comments, doc comments, the three quoted strings, heredoc text) each have a range
// procedure, chosen by the PHP range in the range word. The scanner keeps no state between tokens
// other than the current instance and its range word.

#include <QByteArrayView>
#include <QtGlobal>

#include <array>

class TWebEngine;
struct TWebInstance;

// The PHP range (range word bits 23-25, or 7 while the heredoc bit 26 is set).
enum TWebPhpRange : quint8
{
    sprBegin = 0,        // open tag being scanned, or heredoc identifier expected
    sprCode = 1,         // PHP code
    sprComment = 2,      // inside "/* */" (Smarty: inside a template comment)
    sprDocComment = 3,   // inside "/** */"
    sprStringDouble = 4, // inside a double-quoted string
    sprStringSingle = 5, // inside a single-quoted string
    sprStringShell = 6,  // inside a backquoted string
    sprHeredoc = 7,      // inside heredoc text
};

// TokenID markers of stkPhpKey tokens that are not keywords. Code intelligence reads them.
enum TWebPhpTokenMarker : qint32
{
    sptVariableStart = -2, // "$" or "$$"
    sptSilence = -3,       // "@" or "@@"
    sptLongOpenTag = -4,   // "php" of "<?php"
    sptEchoOpenTag = -5,   // "=" directly after a short or ASP open tag
    sptHeredocStart = -6,  // the heredoc identifier after "<<<"
    sptHeredocEnd = -7,    // the heredoc terminator
};

// Symbol codes of stkPhpSymbol tokens (PhpSymbol).
enum TWebPhpSymbolCode : qint32
{
    spsQuestion = 0,
    spsAmp,
    spsAmpAssign,
    spsAnd,
    spsBar,
    spsBarAssign,
    spsOr,
    spsAssign,
    spsEqual,
    spsIdentical,
    spsDoubleArrow,
    spsGreater,
    spsGreaterEqual,
    spsShiftRight,
    spsShiftRightAssign,
    spsLess,
    spsLessEqual,
    spsShiftLeft,
    spsShiftLeftAssign,
    spsHeredoc,
    spsPlus,
    spsPlusAssign,
    spsIncrement,
    spsMinus,
    spsMinusAssign,
    spsDecrement,
    spsArrow,
    spsStar,
    spsStarAssign,
    spsSlash,
    spsSlashAssign,
    spsPercent,
    spsPercentAssign,
    spsCaret,
    spsCaretAssign,
    spsNot,
    spsNotEqual,
    spsNotEqualAlt,
    spsNotIdentical,
    spsDot,
    spsDotAssign,
    spsColon,
    spsDoubleColon,
    spsParenOpen,
    spsParenClose,
    spsBracketOpen,
    spsBracketClose,
    spsBraceOpen,
    spsBraceClose,
    spsTilde,
    spsComma,
    spsSemicolon,
    spsBackslash, // the namespace separator (PHP 5 setting)
    spsAttribute, // the "#" of "#[" that opens an attribute (PHP 5 setting)
};

class TWebPhpScanner
{
public:
    explicit TWebPhpScanner(TWebEngine &engine);

    // Scans one PHP token of the engine's current instance.
    void Next();
    // Drops what is kept about the line the instance reads (it goes on along another text).
    void ForgetLine(const TWebInstance *instance)
    {
        if (FLeadInstance == instance)
            FLeadInstance = nullptr;
    }
    // Scans the current token again as a line comment from its start.
    void LineCommentFromToken();
    // Scans one token of the text outside PHP blocks of a PHP file.
    void CliInlineText();
    // Does a PHP block start at Run? With act it also enters PHP and scans the open tag.
    bool CheckBegin(bool act);
    // Enters PHP: mode 0 long open tag, 1 short tag or Smarty delimiter, 2 from a
    // <script language="php"> tag, 3 ASP tag.
    void Begin(int mode);
    // Leaves PHP, at once (the host scans the current token) or from the next token on.
    void End(bool immediate);

    // The PHP range of the current instance (0-7) and its setter: 7 sets the heredoc bit only;
    // 0-6 clear the heredoc bit and bits 17-19 and keep the range-0 sub-state.
    int GetRange() const;
    void SetRange(int range);

    // The 8-bit code of a heredoc identifier that is not in the engine's PhpHereDocList: CRC-8 of
    // polynomial 0x07 started with the length of the name.
    static quint8 HereDocCrc8(QByteArrayView name);

private:
    using Proc = void (TWebPhpScanner::*)();

    TWebInstance &S() const;
    bool isSmarty() const;
    bool textAt(int pos, QByteArrayView text) const;
    void advanceUpTo(int count);
    void setSymbol(int code);
    quint8 identCheck();
    quint8 plainNameKind() const;
    bool enumDeclares() const;

    // range procedures
    void rangeBegin();
    void rangeCode();
    void rangeComment();
    void rangeDocComment();
    void rangeStringDouble();
    void rangeStringSingle();
    void rangeStringShell();
    void rangeHeredoc();
    void heredocIdentifier();

    // code handlers, one per first character
    void codeNull();
    void codeBlank();
    void codeBang();
    void codeDoubleQuote();
    void codeHash();
    void codeDollar();
    void codePercent();
    void codeAmp();
    void codeSingleQuote();
    void codeParenOpen();
    void codeParenClose();
    void codeStar();
    void codePlus();
    void codeComma();
    void codeMinus();
    void codeDot();
    void codeSlash();
    void codeNumber();
    void codeColon();
    void codeSemicolon();
    void codeLess();
    void codeEqual();
    void codeGreater();
    void codeQuestion();
    void codeAt();
    void codeName();
    void codeBracketOpen();
    void codeBracketClose();
    void codeError();
    void codeBackslash();
    void codeCaret();
    void codeBackquote();
    void codeBraceOpen();
    void codeBar();
    void codeBraceClose();
    void codeTilde();

    void lineComment();
    bool numberScan();
    bool stringPart(bool heredoc, bool backquote, quint8 &kind);
    bool stringPartQ(uchar quote, bool heredoc, quint8 &kind, int depth);
    bool stringText(uchar quote, bool heredoc);
    void takeName();
    void skipBlanks();
    bool variableInString();
    bool braceExpression(int depth);
    bool balancedExpression();
    bool expressionTail(int depth);
    bool indexKey(int depth);
    bool quotedKey(int depth);
    bool singleQuotedKey();
    int docLeadingTag();
    bool heredocTerminatorMatches(QByteArrayView name) const;
    bool heredocCloserFollows(int end) const;

    TWebEngine &E;
    std::array<Proc, 256> FCodeTable{};
    std::array<Proc, 8> FRangeTable{};
    // The column after the leading "*" of the line being scanned (-1: none), for FLeadInstance.
    const TWebInstance *FLeadInstance = nullptr;
    int FLeadColumn = -1;
};
