/*
 * Finds the partner of the tag name under a point, and works out which web languages are in force
 * at the caret. Tag matching puts the highlighter on the token at the point, records that tag as
 * unmatched, and passes a judging lambda to the walk shared with other token pairs, which searches
 * on from there. The language queries start from the range word stored for the line above and ask
 * the highlighter about the column. Tag matching leaves the highlighter at another scan position,
 * so a scan under way must be set up again afterwards.
 */
#include "syntax/WebHighlighterMisc.h"

#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/tables/WebMLTables.h"

namespace {

using WebMLTables::TagScript;
using WebMLTables::TagStyle;

// Indexes the mask table with no check of its own, so the id must not be negative; FindMatchingTag
// tests that earlier in the same condition.
bool IsEmptyElement(int tagId)
{
    return WebMLTables::MLTagMasks[tagId] & WebMLTables::TagEmpty;
}

// Whether the tag whose name is the current token ends with "/>". Moves the highlighter on, to
// later lines if need be; false at the end of the document.
bool IsTagSelfClosed(TWebMLSyn &h, TWebTokenCursor &cursor)
{
    while (cursor.Advance()) {
        const int kind = h.GetTokenKindOrdinal();
        const QString text = h.GetToken();
        // The slash of "/>" arrives as an error token of its own, so the tag counts as self-closed
        // only when the very next token is a tag ">".
        if (kind == stkMLError && text == QLatin1String("/")) {
            if (!cursor.Advance())
                return false;
            if (h.GetTokenKindOrdinal() == stkMLTag && h.GetToken() == QLatin1String(">"))
                return true;
            continue;
        }
        if ((kind == stkMLTag || kind == stkMLError) && text == QLatin1String(">")) {
            if (!cursor.Advance() || h.GetTagId() < 0)
                return false;
        }
    }
    return false;
}

} // namespace

int FindMatchingTag(TWebBase &base, const IWebLineSource &lines, TBufferCoord point,
                    TSynTokenMatched &matched)
{
    auto *ml = qobject_cast<TWebMLSyn *>(&base);
    if (!ml || !ml->Engine())
        return smrNone;
    TWebMLSyn &h = *ml;
    const int y = point.Line - 1;
    TWebTokenCursor cursor(h, lines);
    if (!cursor.TokenAt(y, point.Char - 1))
        return smrNone;
    const int tagId = h.GetTagId();
    // Void elements have no closing tag, so there is nothing to look for.
    if (tagId < 0 || h.GetTokenKindOrdinal() != stkMLTagName || IsEmptyElement(tagId))
        return smrNone;

    // The text, position and attribute are taken now, because every later step moves the
    // highlighter. Positions turn from 0-based to 1-based: a name at index 4 of line index 2 is
    // stored as {5, 3}.
    const QString text = h.GetToken();
    const TBufferCoord here{h.GetTokenPos() + 1, y + 1};
    int result;
    if (h.GetTagDirection() < 0) {
        result = smrCloseUnmatched;
        matched.CloseToken = text;
        matched.CloseTokenPos = here;
    } else {
        result = smrOpenUnmatched;
        matched.OpenToken = text;
        matched.OpenTokenPos = here;
    }
    matched.TokenKind = h.GetTokenKindOrdinal();
    matched.TokenAttri = h.GetTokenAttribute();
    const bool scriptOrStyle = tagId == TagScript || tagId == TagStyle;

    // A self-closed script or style has no partner. The test may read on into later lines, so the
    // line is started again and stepped through until the highlighter is back on the tag name.
    if (result == smrOpenUnmatched && scriptOrStyle) {
        if (IsTagSelfClosed(h, cursor))
            return smrNone;
        cursor.StartLine(y, here.Char - 1); // back to the tag for the search
        while (h.GetTokenPos() < here.Char - 1)
            h.Next();
    }
    // Gives the walk the role of each token: an empty role for anything but a tag name with the
    // same id, else the direction, so that nested elements of the same name are counted.
    auto judge = [&](bool backwards) {
        if (h.GetTokenKindOrdinal() != stkMLTagName || h.GetTagId() != tagId)
            return TMatchRole{};
        const int direction = h.GetTagDirection();
        if (!backwards || direction < 0)
            return TMatchRole{direction};
        if (!scriptOrStyle)
            return TMatchRole{1};
        // Going backwards a self-closed script or style element counts for nothing; the test
        // reads on past the tag name.
        return TMatchRole{IsTagSelfClosed(h, cursor) ? 0 : 1, true};
    };
    return WalkToMatchingToken(h, cursor, result, here, -1, matched, judge);
}

int FindMatchingTagAtOrBefore(TWebBase &h, const IWebLineSource &lines, TBufferCoord point,
                              TSynTokenMatched &matched)
{
    const int result = FindMatchingTag(h, lines, point, matched);
    // In "<b>" with the caret at Char 3, the first try meets ">" and finds nothing; the second, at
    // Char 2, meets the name.
    if (result != smrNone || point.Char < 2)
        return result;
    return FindMatchingTag(h, lines, {point.Char - 1, point.Line}, matched);
}

TWebLanguages GetActiveLanguagesAtPoint(TWebBase &h, const IWebLineSource &lines,
                                        TBufferCoord point)
{
    const int count = lines.LineCount();
    const int y = qBound(0, point.Line - 1, qMax(0, count - 1));
    quint32 range;
    if (y > 0) {
        range = lines.LineRange(y - 1);
    } else {
        h.ResetRange();
        range = h.GetRange();
    }
    const QString text = count > 0 ? lines.Line(y) : QString();
    return h.GetActiveLanguagesAt(range, text, y, point.Char);
}

TWebLanguages GetActiveLanguagesAtCaret(TWebBase &h, const IWebLineSource &lines,
                                        TBufferCoord caret)
{
    return GetActiveLanguagesAtPoint(h, lines, caret);
}

TWebLanguages UpdateActiveHighlighter(TWebBase &h, const IWebLineSource &lines, TBufferCoord caret)
{
    const TWebLanguages languages = GetActiveLanguagesAtCaret(h, lines, caret);
    if (h.ActiveHighlighterSwitch() && languages != h.ActiveLanguages()) {
        // The new set is stored before the signal, so slots that run at once already see it.
        h.SetActiveLanguages(languages);
        emit h.HighlightChanged();
    }
    return languages;
}
