#pragma once

// TWebInstance: the whole scan state of one highlighter. Every highlighter embeds one; the engine
// keeps none of its own and is pointed at a highlighter's record before each step.

#include "syntax/WebTypes.h"

#include <QByteArray>
#include <QtGlobal>

class TWebAttribute;
class TWebBase;
class TWebEngine;

using TWebScanProc = void (TWebEngine::*)();

struct TWebInstance
{
    qint32 Run = 0;              // scan position: 0-based index into the 8-bit line
    quint32 Range = 0;           // the range word (WebRangeWord.h)
    const uchar *Line = nullptr; // the 8-bit line; a NUL follows its last character
    QByteArray LineStr;          // owner of that copy
    qint32 LineNumber = 0;       // the editor's line number, as handed in with the line
    qint32 TokenID = -1;         // id found by the last keyword lookup, -1 when none
    qint32 TokenPos = 0;         // where the current token starts
    quint8 TokenKind = stkNull;
    qint32 TokenLength = 0;              // length of the word being looked up
    qint32 CssLength = 0;                // length of a CSS word without its escape backslashes
    qint32 PhpSymbol = -1;               // symbol code of the current stkPhpSymbol token
    const uchar *TokenStart = nullptr;   // first character of the word being looked up
    const uchar *CompareTable = nullptr; // FoldTable (markup versions 0-2) or IdentityTable
    quint8 PendingClear = 0;
    quint8 PendingStartsAfter = 0;
    quint8 StartsAfterToken = 0; // the language set by the last switch begins after its token
    quint8 Language = slML;
    quint8 PrevLanguage = slML;
    quint8 PendingLanguage = slML;
    quint8 Switched = 0;     // the language changed while the current token was scanned
    quint8 BaseLanguage = 0; // 0 markup (also plain PHP), 1 CSS, 2 JavaScript, 3 PHP file
    quint32 CssNumberMask = 0;
    TWebScanProc ScanProc = nullptr;
    TWebAttribute *CommentAttri = nullptr;
    TWebAttribute *StringAttri = nullptr;
    TWebAttribute *WhitespaceAttri = nullptr;
    TWebOptions Options;
    TWebBase *Highlighter = nullptr; // the owning highlighter
};

// True when the line holds the closing tag "</name" at `pos`, followed by ">", a character 1-32 or
// the line end, compared through the compare table. Only markup-based highlighters leave an
// embedded language there: for the others it is never true.
bool ClosingTagAt(const TWebInstance &s, int pos, const char *name);
