#include "syntax/WebCommentExtent.h"

#include "syntax/WebHighlighter.h"
#include "syntax/WebRangeWord.h"

namespace {

bool isCommentKind(int kind)
{
    return kind == stkMLComment || kind == stkCssComment || kind == stkEsComment ||
           kind == stkPhpComment || kind == stkPhpDocComment || kind == stkPhpDocCommentTag;
}

bool sameCommentKind(int a, int b)
{
    const auto doc = [](int k) { return k == stkPhpDocComment || k == stkPhpDocCommentTag; };
    return a == b || (doc(a) && doc(b));
}

// Sets the scan state for line n: the range stored for the line above (the reset range on the
// first line), then the line's text; returns the range the line starts in.
quint32 startLine(TWebBase &h, const IWebLineSource &lines, int n)
{
    if (n > 0)
        h.SetRange(lines.LineRange(n - 1));
    else
        h.ResetRange();
    const quint32 range = h.GetRange();
    h.SetLine(lines.Line(n), n);
    return range;
}

// The comment kind that a line end inside a comment belongs to, or -1.
int kindAtLineEnd(quint32 range)
{
    using namespace WebRange;
    switch (get(range, Language)) {
    case slML: {
        const quint32 r = get(range, MLRange);
        return r == srsMLComment || r == srsMLCommentClose ? stkMLComment : -1;
    }
    case slCss:
        return get(range, CssComment) ? stkCssComment : -1;
    case slEs: {
        const quint32 r = get(range, EsRange);
        return r == 1 || r == 2 ? stkEsComment : -1;
    }
    default: {
        if (get(range, PhpHeredoc))
            return -1;
        const quint32 r = get(range, PhpRange);
        return r == 2 ? stkPhpComment : r == 3 ? stkPhpDocComment : -1;
    }
    }
}

} // namespace

bool WebRangeIsComment(quint32 range)
{
    return kindAtLineEnd(range) >= 0;
}

bool FindCommentExtent(TWebBase *h, const IWebLineSource &lines, TBufferCoord caret,
                       TBufferCoord &start, TBufferCoord &end)
{
    const int line = caret.Line - 1;
    const int col = caret.Char - 1;
    if (!h || !h->Engine() || line < 0 || line >= lines.LineCount() || col < 0)
        return false;

    // The caret line: walk to the token under the caret (or ending right at it), noting whether
    // a comment the line began in has ended before it.
    bool beganInside = WebRangeIsComment(startLine(*h, lines, line));
    while (!h->GetEol() && h->GetTokenPos() + h->GetTokenLen() < col) {
        if (beganInside && !WebRangeIsComment(h->GetRange()))
            beganInside = false;
        h->Next();
    }
    int kind;
    if (h->GetEol())
        kind = kindAtLineEnd(h->GetRange());
    else
        kind = isCommentKind(h->GetTokenKindOrdinal()) ? h->GetTokenKindOrdinal() : -1;
    if (kind < 0)
        return false;
    TBufferCoord s{h->GetTokenPos(), line};
    TBufferCoord e{h->GetTokenPos(), line};

    // Forwards: the comment runs on past a line whose tokens from here on are all of its kind
    // and leave the comment open.
    int y = line;
    for (;;) {
        bool runsOn = WebRangeIsComment(h->GetRange());
        if (runsOn && !h->GetEol()) {
            h->Next();
            while (!h->GetEol()) {
                if (!sameCommentKind(h->GetTokenKindOrdinal(), kind) ||
                    !WebRangeIsComment(h->GetRange())) {
                    runsOn = false;
                    break;
                }
                h->Next();
            }
        }
        if (!runsOn) {
            e = {h->GetTokenPos() + h->GetTokenLen(), y};
            break;
        }
        if (y + 1 >= lines.LineCount()) {
            e = {int(lines.Line(y).size()), y};
            break;
        }
        ++y;
        startLine(*h, lines, y);
    }

    // Backwards, when the caret line began inside this comment: up to the line where it opened.
    for (int up = line - 1; beganInside && up >= 0; --up) {
        if (!WebRangeIsComment(startLine(*h, lines, up))) {
            beganInside = false;
            s = {h->GetEol() || sameCommentKind(h->GetTokenKindOrdinal(), kind)
                     ? h->GetTokenPos()
                     : h->GetTokenPos() + h->GetTokenLen(),
                 up};
        }
        for (; !h->GetEol(); h->Next()) {
            if (!WebRangeIsComment(h->GetRange())) {
                beganInside = false;
                s = {h->GetTokenPos() + h->GetTokenLen(), up};
            }
        }
    }

    start = {s.Char + 1, s.Line + 1};
    end = {e.Char + 1, e.Line + 1};
    return true;
}

int FindPhpCommentStart(TWebBase &h, const IWebLineSource &lines, int line, int column)
{
    if (!h.Engine() || line < 0 || line >= lines.LineCount() || column < 1)
        return 0;
    const bool beganInside = WebRangeIsComment(startLine(h, lines, line));
    // The PHP comment token holding character `at` (0-based), if any.
    const auto commentAt = [&](int at, int &tokenStart) {
        startLine(h, lines, line);
        while (!h.GetEol() && h.GetTokenPos() + h.GetTokenLen() <= at)
            h.Next();
        if (h.GetEol() || h.GetTokenPos() > at || h.GetTokenKindOrdinal() != stkPhpComment)
            return false;
        tokenStart = h.GetTokenPos();
        return true;
    };
    int tokenStart = 0;
    if (!commentAt(column - 1, tokenStart) && !(column > 1 && commentAt(column - 2, tokenStart)))
        return 0;
    // Comments may be split into several tokens: walk left over adjoining comment tokens.
    while (tokenStart > 0 && commentAt(tokenStart - 1, tokenStart)) {
    }
    if (tokenStart == 0 && beganInside)
        return 0;
    return tokenStart + 1;
}
