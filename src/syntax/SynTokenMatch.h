#pragma once

// Token pair matching: for the token under a point, its counterpart (the closing token of an
// opening one, searching forwards, or the opening token of a closing one, searching backwards),
// with nesting. The pairs come from the caller (brackets, markup delimiters, keywords). The
// functions read the document through a line source (each line's text and its stored end range
// word), so the editor and the tests call the same code; a backward search starts every line it
// re-scans from the stored range word of the line before, never from line 1.

#include "syntax/WebLineSource.h"

#include <QString>

#include <functional>
#include <span>
#include <vector>

class TWebAttribute;
class TWebBase;

// A place in the document: 1-based character (UTF-16 code unit) and 1-based line.
struct TBufferCoord
{
    int Char = 0;
    int Line = 0;

    friend bool operator==(const TBufferCoord &a, const TBufferCoord &b) = default;
};

// One pair: open and close texts (lower case) and the token kind both must have.
struct TSynTokenMatch
{
    QString OpenToken;
    QString CloseToken;
    int TokenKind = 0;
};

// What a search found. Only the fields that belong to the result code are written.
struct TSynTokenMatched
{
    QString OpenToken;
    QString CloseToken;
    TBufferCoord OpenTokenPos;
    TBufferCoord CloseTokenPos;
    int TokenKind = 0;
    TWebAttribute *TokenAttri = nullptr;
};

// Result codes.
enum : int
{
    smrNone = 0,          // no pair token under the point
    smrOpenUnmatched = 1, // an opening token without counterpart
    smrOpenMatched = 2,
    smrCloseUnmatched = -1,
    smrCloseMatched = -2,
};

// The token under the point and its counterpart. With maxLines of 0 or more the counterpart is
// looked for at most that many lines away; beyond them the answer is smrNone (not known), so a
// display that follows the caret never scans a whole long document.
int FindMatchingToken(TWebBase &h, const IWebLineSource &lines, TBufferCoord point,
                      std::span<const TSynTokenMatch> pairs, TSynTokenMatched &matched,
                      int maxLines = -1);
// The same; when nothing is under the point and the character is 2 or more, once more one
// character to the left (a bracket just left of the caret).
int FindMatchingTokenAtOrBefore(TWebBase &h, const IWebLineSource &lines, TBufferCoord point,
                                std::span<const TSynTokenMatch> pairs, TSynTokenMatched &matched,
                                int maxLines = -1);

// ---- shared with tag matching ------------------------------------------------------------------

// Walks the highlighter through the document's tokens.
class TWebTokenCursor
{
public:
    TWebTokenCursor(TWebBase &h, const IWebLineSource &lines) : FH(h), FLines(lines) {}

    // Scans line y (0-based) from the stored range of the line before it (the reset range on the
    // first line); its first token is current. With `before`, a token of the line that starts
    // before that column may be current instead, on a long line read already (SetLineBefore).
    void StartLine(int y, int before = 0);
    // The next token, going on to the following lines with the running state; false at the end
    // of the document.
    bool Advance();
    // Positions on the token under column x (0-based) of line y; false at the line end or outside
    // the document.
    bool TokenAt(int y, int x);
    int LineIndex() const { return FLine; }

private:
    TWebBase &FH;
    const IWebLineSource &FLines;
    int FLine = 0;
};

// The token's text with ASCII letters lower-cased.
QString WebAsciiLower(const QString &text);

// The backward search's stack of candidate openers: cleared per line and never shrunk, so
// repeated searches do not allocate. One per thread.
struct TSynTokenBuf
{
    TBufferCoord Pos;
    QString Token;
};
std::vector<TSynTokenBuf> &WebMatchStack();
void WebMatchPush(std::vector<TSynTokenBuf> &stack, TSynTokenBuf entry);

// What the depth walk makes of the highlighter's current token: +1 an opener, -1 a closer, 0
// neither. Going backwards a judge may have to read on past the token (Moved): it leaves the
// highlighter on the first token it did not judge.
struct TMatchRole
{
    int Role = 0;
    bool Moved = false;
};

// The depth walk from the pair token the cursor found at `here` (`result` says which end) to its
// counterpart: forwards from an opener, backwards (line by line, each from its stored starting
// range) from a closer. Fills the counterpart into `matched` and returns the matched code;
// `result` when there is none; smrNone when it lies more than maxLines lines away (negative: no
// limit).
int WalkToMatchingToken(TWebBase &h, TWebTokenCursor &cursor, int result, TBufferCoord here,
                        int maxLines, TSynTokenMatched &matched,
                        const std::function<TMatchRole(bool backwards)> &judge);
