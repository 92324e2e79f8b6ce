/*
 * Finds the counterpart of a pair token by running the highlighter over the document and counting
 * nesting depth. FindMatchingToken places the cursor on the token, decides which end of which pair
 * it is, and hands WalkToMatchingToken a judge that rates each token. The walk goes straight ahead
 * from an opener; from a closer it goes up line by line, reading each line left to right and
 * stacking its open openers. Cursor, judge and walk share one highlighter, so its current token
 * changes throughout and is not put back.
 */
#include "syntax/SynTokenMatch.h"

#include "syntax/WebHighlighter.h"

#include <vector>

void TWebTokenCursor::StartLine(int y, int before)
{
    if (y > 0)
        FH.SetRange(FLines.LineRange(y - 1));
    else
        FH.ResetRange();
    FLine = y;
    FH.SetLineBefore(FLines.Line(y), y, before);
}

bool TWebTokenCursor::Advance()
{
    FH.Next();
    // A loop, not a single step, because a newly set line can be empty and at its end at once.
    while (FH.GetEol()) {
        if (FLine + 1 >= FLines.LineCount())
            return false;
        ++FLine;
        FH.SetLine(FLines.Line(FLine), FLine);
    }
    return true;
}

bool TWebTokenCursor::TokenAt(int y, int x)
{
    if (y < 0 || y >= FLines.LineCount() || x < 0)
        return false;
    // Passing x + 1 allows a start at any token beginning at or before column x. A token at
    // position 4 with length 3 covers columns 4 to 6: for x = 6 the loop stops on it, for x = 7 it
    // moves on.
    StartLine(y, x + 1);
    while (!FH.GetEol() && FH.GetTokenPos() + FH.GetTokenLen() <= x)
        FH.Next();
    return !FH.GetEol();
}

QString WebAsciiLower(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return lower;
}

std::vector<TSynTokenBuf> &WebMatchStack()
{
    // Every call on a thread returns the same vector, emptied but with its capacity kept, so a
    // second call wipes what an earlier caller still holds.
    thread_local std::vector<TSynTokenBuf> stack;
    stack.clear();
    return stack;
}

// Grows geometrically: growing by a fixed step would copy the stack over and over on a line of
// many thousand nested brackets.
void WebMatchPush(std::vector<TSynTokenBuf> &stack, TSynTokenBuf entry)
{
    if (stack.capacity() < 32)
        stack.reserve(32);
    stack.push_back(std::move(entry));
}

namespace {

bool contains(const std::vector<QString> &list, const QString &text)
{
    for (const QString &s : list)
        if (s == text)
            return true;
    return false;
}

} // namespace

int FindMatchingToken(TWebBase &h, const IWebLineSource &lines, TBufferCoord point,
                      std::span<const TSynTokenMatch> pairs, TSynTokenMatched &matched,
                      int maxLines)
{
    const int y = point.Line - 1;
    TWebTokenCursor cursor(h, lines);
    if (!cursor.TokenAt(y, point.Char - 1))
        return smrNone;

    // Which pair, and which end of it, the token is.
    const int kind = h.GetTokenKindOrdinal();
    const QString text = h.GetToken();
    const QString lower = WebAsciiLower(text);
    int result = smrNone;
    const TSynTokenMatch *found = nullptr;
    // The first row with the right kind and text decides, and within a row the open text is tested
    // before the close text.
    for (const TSynTokenMatch &p : pairs) {
        if (p.TokenKind != kind)
            continue;
        if (lower == WebAsciiLower(p.OpenToken))
            result = smrOpenUnmatched;
        else if (lower == WebAsciiLower(p.CloseToken))
            result = smrCloseUnmatched;
        else
            continue;
        found = &p;
        break;
    }
    if (!found)
        return smrNone;
    // The position is the token's start, not the point asked about; the highlighter counts from 0,
    // coordinates from 1.
    const TBufferCoord here{h.GetTokenPos() + 1, y + 1};
    if (result == smrOpenUnmatched) {
        matched.OpenToken = text;
        matched.OpenTokenPos = here;
    } else {
        matched.CloseToken = text;
        matched.CloseTokenPos = here;
    }
    matched.TokenKind = kind;
    matched.TokenAttri = h.GetTokenAttribute();

    // The closers of the found opener and the openers of the found closer, among pairs of the
    // same kind ("if" is closed by "else" and by "endif" when both rows are given).
    std::vector<QString> closers, openers;
    const QString foundOpen = WebAsciiLower(found->OpenToken);
    const QString foundClose = WebAsciiLower(found->CloseToken);
    for (const TSynTokenMatch &p : pairs) {
        if (p.TokenKind != kind)
            continue;
        if (WebAsciiLower(p.OpenToken) == foundOpen)
            closers.push_back(WebAsciiLower(p.CloseToken));
        if (WebAsciiLower(p.CloseToken) == foundClose)
            openers.push_back(WebAsciiLower(p.OpenToken));
    }
    // +1 opener, -1 closer, 0 neither.
    auto role = [&](bool) {
        if (h.GetTokenKindOrdinal() != kind)
            return TMatchRole{};
        const QString t = WebAsciiLower(h.GetToken());
        // Closers are tested first, so a text that is in both lists counts as a closer.
        if (contains(closers, t))
            return TMatchRole{-1};
        return TMatchRole{contains(openers, t) ? 1 : 0};
    };
    return WalkToMatchingToken(h, cursor, result, here, maxLines, matched, role);
}

int WalkToMatchingToken(TWebBase &h, TWebTokenCursor &cursor, int result, TBufferCoord here,
                        int maxLines, TSynTokenMatched &matched,
                        const std::function<TMatchRole(bool backwards)> &judge)
{
    const int y = here.Line - 1;
    if (result == smrOpenUnmatched) {
        // The opener itself counts as 1. From the first bracket of "(())" the depth runs 2, 1, 0,
        // and the token that brings it to 0 is the counterpart.
        int depth = 1;
        while (cursor.Advance()) {
            if (maxLines >= 0 && cursor.LineIndex() - y > maxLines)
                return smrNone;
            depth += judge(false).Role;
            if (depth == 0) {
                matched.CloseToken = h.GetToken();
                matched.CloseTokenPos = {h.GetTokenPos() + 1, cursor.LineIndex() + 1};
                return smrOpenMatched;
            }
        }
        return result;
    }

    // Backwards: first the closing token's own line up to the token, then the lines above.
    std::vector<TSynTokenBuf> &stack = WebMatchStack();
    // Openers minus closers read so far, starting at -1 for the closer itself. It carries over
    // from line to line, while the stack holds only the scanned line's openers that are not closed
    // on that line.
    int depth = -1;
    auto scanLine = [&](int line, int stopPos) {
        stack.clear();
        cursor.StartLine(line);
        while (!h.GetEol() && (stopPos < 0 || h.GetTokenPos() < stopPos)) {
            // Copied before judging, because the judge may move the highlighter past this token.
            const TSynTokenBuf entry{{h.GetTokenPos() + 1, line + 1}, h.GetToken()};
            const TMatchRole r = judge(true);
            depth += r.Role;
            if (r.Role > 0)
                WebMatchPush(stack, entry);
            else if (r.Role < 0 && !stack.empty())
                stack.pop_back();
            // A judge that moved already stands on an unjudged token; another Next would skip it.
            if (!r.Moved)
                h.Next();
            else if (cursor.LineIndex() != line || h.GetEol())
                break; // the judge read on into later lines: this line's scan ends
        }
    };
    auto take = [&](const TSynTokenBuf &entry) {
        matched.OpenToken = entry.Token;
        matched.OpenTokenPos = entry.Pos;
        return smrCloseMatched;
    };
    // The stop position is the closer's own 0-based start, so it is not counted twice. The last
    // opener left on the stack is the nearest unclosed one.
    scanLine(y, here.Char - 1);
    if (!stack.empty())
        return take(stack.back());
    for (int line = y - 1; line >= 0; --line) {
        if (maxLines >= 0 && y - line > maxLines)
            return smrNone;
        // Must be computed before scanLine changes depth. After one more closer on the lower line
        // depth is -2, so k is 1; if this line then leaves three openers, the last serves that
        // closer and index 3 - 1 - 1 = 1, the second, is the answer.
        const int k = -depth - 1; // closers below this line still waiting for an opener
        scanLine(line, -1);
        if (int(stack.size()) > k)
            return take(stack[stack.size() - 1 - size_t(k)]);
    }
    return result;
}

int FindMatchingTokenAtOrBefore(TWebBase &h, const IWebLineSource &lines, TBufferCoord point,
                                std::span<const TSynTokenMatch> pairs, TSynTokenMatched &matched,
                                int maxLines)
{
    const int result = FindMatchingToken(h, lines, point, pairs, matched, maxLines);
    // An unmatched token under the point is a result too and stops the second try. Character 1 has
    // no left neighbour.
    if (result != smrNone || point.Char < 2)
        return result;
    return FindMatchingToken(h, lines, {point.Char - 1, point.Line}, pairs, matched, maxLines);
}
