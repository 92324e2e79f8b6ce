/*
 * Finds the tag, bracket or keyword pair at the caret, marks it with Scintilla indicators, and
 * moves the caret or selects by the same search. Caret and selection signals lead to UpdateDisplay
 * directly, while a text change only raises FRevision and leaves the work to the editor's next
 * update or to the first paint. UpdateDisplay clears the old marks, notes what the new ones are
 * worked out from, searches, and then calls setupIndicators before markToken, because markToken
 * fills whichever indicator is current. The engine counts lines and characters from 1 and the
 * editor from 0, so coordinates are shifted by one at each crossing.
 */
#include "syntax/ui/editor/uEditorMatching.h"

#include "shell/settings/uSettingsStore.h"
#include "shell/ui/editor/uEditorPositions.h"
#include "shell/ui/uColors.h"
#include "syntax/WebHighlighterMisc.h"
#include "syntax/ui/editor/uEditorLineSource.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QEvent>

namespace {

// JumpTokenPairs cuts this table by row count, so try/catch has to stay the last of the 17 rows.
const TSynTokenMatch kHighlightPairs[] = {
    {"(", ")", stkCssSymbol}, {"{", "}", stkCssSymbol},       {"[", "]", stkCssSymbol},
    {"(", ")", stkEsSymbol},  {"{", "}", stkEsSymbol},        {"[", "]", stkEsSymbol},
    {"(", ")", stkPhpSymbol}, {"[", "]", stkPhpSymbol},       {"{", "}", stkPhpSymbol},
    {"<", ">", stkMLTag},     {"<", "/>", stkMLTag},          {"</", ">", stkMLTag},
    {"<!", ">", stkMLTag},    {"<![cdata[", "]]>", stkMLTag}, {"<?", "?>", stkMLTag},
    {"<%", "%>", stkMLTag},   {"try", "catch", stkPhpKey},
};

// KeywordPairs skips the first two rows by count, so both "if" rows have to stay at the top.
const TSynTokenMatch kIfElsePairs[] = {
    {"if", "else", stkPhpKey},
    {"if", "endif", stkPhpKey},
    {"for", "endfor", stkPhpKey},
    {"foreach", "endforeach", stkPhpKey},
    {"while", "endwhile", stkPhpKey},
    {"switch", "endswitch", stkPhpKey},
    {"declare", "enddeclare", stkPhpKey},
};

} // namespace

std::span<const TSynTokenMatch> HighlightTokenPairs()
{
    return kHighlightPairs;
}

std::span<const TSynTokenMatch> JumpTokenPairs()
{
    // 16 is the number of bracket and markup rows in front of try/catch; a row added to the table
    // has to be counted here too.
    return std::span<const TSynTokenMatch>(kHighlightPairs).first(16);
}

std::span<const TSynTokenMatch> IfElseKeywordPairs()
{
    return kIfElsePairs;
}

std::span<const TSynTokenMatch> KeywordPairs()
{
    // Leaves out the two "if" rows and keeps the five from "for" to "declare", for when if/else
    // matching is switched off.
    return std::span<const TSynTokenMatch>(kIfElsePairs).subspan(2);
}

namespace {

// How far the display that follows the caret looks for a counterpart (the jump commands look
// through the whole document): an opener without counterpart at the top of a long file would
// otherwise be scanned to the end on every caret move.
constexpr int kDisplayMatchLines = 5000;

} // namespace

// The editor and the line source are used without a null check and have to outlive this object;
// the settings may be null, which counts as every option being off.
TEditorMatching::TEditorMatching(QsciScintilla *editor, TEditorLineSource *lines,
                                 const TSettingsStore *settings, QObject *parent)
    : QObject(parent), FEditor(editor), FViewport(editor->viewport()), FLines(lines),
      FSettings(settings)
{
    FEditor->markerDefine(QsciScintilla::Background, MarkerHighlightedLine);
    FEditor->setMarkerBackgroundColor(WinColorToQColor(0xF0CAA6), MarkerHighlightedLine);
    // A caret move also takes away the line highlighted after a jump. The display is worked out
    // here even before the first paint, which clears FDisplayPending, so that paint does not do it
    // again.
    connect(FEditor, &QsciScintilla::cursorPositionChanged, this, [this] {
        ClearHighlightedLine();
        UpdateDisplay();
    });
    connect(FEditor, &QsciScintilla::selectionChanged, this, [this] {
        // FShownSelection holds only whether something is selected, not what, because a selection
        // of any size hides the display. FShownPos starts at -1, so the first selection change
        // never counts as the same caret.
        const bool sameCaret =
            FShownHighlighter == FLines->Highlighter() &&
            FShownSelection == FEditor->hasSelectedText() &&
            FShownPos == FEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        // With the caret unchanged there is nothing to do if the text is unchanged too. If the
        // text did change but was never painted, leftToFirstPaint leaves the work to the paint and
        // this handler stops as well.
        if (sameCaret && (FShownRevision == FRevision || leftToFirstPaint()))
            return;
        UpdateDisplay();
    });
    // A keystroke changes the text and then moves the caret: the display is worked out once,
    // when the editor has done both and tells its view to update, not for the text alone first.
    connect(FEditor, &QsciScintilla::textChanged, this, [this] {
        // Raised before leftToFirstPaint is asked, since that compares it with FShownRevision to
        // see whether the display is out of date.
        ++FRevision;
        if (!leftToFirstPaint())
            FDisplayPending = true;
    });
    // When the caret signal has redrawn already, FDisplayPending is false and nothing is done
    // twice. An edit that leaves the caret where it is, such as the Delete key, gets its new
    // display here.
    connect(FEditor, &QsciScintillaBase::SCN_UPDATEUI, this, [this] {
        if (FDisplayPending && FPainted && FShownRevision != FRevision)
            UpdateDisplay();
    });
    FViewport->installEventFilter(this);
}

// True tells the caller to do nothing now; the display is then marked as pending, so the call has
// a side effect and is not a plain query.
bool TEditorMatching::leftToFirstPaint()
{
    // A text not shown yet (a document being opened, or opened behind others) is matched when
    // it is first painted; once shown, when the caret or the selection moves, or when asked for
    // directly, the display follows at once.
    if (FPainted || FShownRevision == FRevision)
        return false;
    FDisplayPending = true;
    return true;
}

bool TEditorMatching::eventFilter(QObject *watched, QEvent *event)
{
    // The first paint: the display the text's changes left is worked out before it is drawn.
    if (event->type() == QEvent::Paint && watched == FViewport) {
        FPainted = true;
        // One paint is all the filter waits for. Qt lets a filter be removed from inside its own
        // call, and the event still goes on to the viewport below, so this same paint draws the
        // new marks.
        FViewport->removeEventFilter(this);
        if (FDisplayPending)
            UpdateDisplay();
    }
    return QObject::eventFilter(watched, event);
}

// Tries tags, then brackets and try/catch, then keywords, and each stage runs only when the one
// before found nothing. Without a highlighter the answer is smrNone.
int TEditorMatching::FindMatchAtCaret(TSynTokenMatched &matched, bool *keywordStage) const
{
    if (keywordStage)
        *keywordStage = false;
    TWebBase *h = FLines->Highlighter();
    if (!h)
        return smrNone;
    int line = 0, index = 0;
    EditorCaret(FEditor, &line, &index);
    const TBufferCoord caret{index + 1, line + 1};
    int result = FindMatchingTagAtOrBefore(*h, *FLines, caret, matched);
    if (result == smrNone)
        result = FindMatchingTokenAtOrBefore(*h, *FLines, caret, HighlightTokenPairs(), matched,
                                             kDisplayMatchLines);
    if (result == smrNone) {
        // Set before the search, so it is also true when the keywords give no match either; the
        // result has to be looked at first.
        if (keywordStage)
            *keywordStage = true;
        const bool ifElse =
            FSettings && FSettings->Checked(QStringLiteral("chkMatchingIfElse.Checked"));
        result = FindMatchingTokenAtOrBefore(*h, *FLines, caret,
                                             ifElse ? IfElseKeywordPairs() : KeywordPairs(),
                                             matched, kDisplayMatchLines);
    }
    return result;
}

// The search behind the jump and select commands: no keyword stage and no line limit passed.
// tagStage tells the caller that the matched tokens are bare tag names rather than delimiters.
int TEditorMatching::findJumpMatch(TSynTokenMatched &matched, bool *tagStage) const
{
    *tagStage = false;
    TWebBase *h = FLines->Highlighter();
    if (!h)
        return smrNone;
    int line = 0, index = 0;
    EditorCaret(FEditor, &line, &index);
    const TBufferCoord caret{index + 1, line + 1};
    int result = FindMatchingTagAtOrBefore(*h, *FLines, caret, matched);
    if (result != smrNone) {
        *tagStage = true;
        return result;
    }
    return FindMatchingTokenAtOrBefore(*h, *FLines, caret, JumpTokenPairs(), matched);
}

bool TEditorMatching::JumpToMatchingBrace()
{
    TSynTokenMatched m;
    bool tags = false;
    const int result = findJumpMatch(m, &tags);
    // An unmatched token has no counterpart to go to, so only the two matched results go on.
    if (result != smrOpenMatched && result != smrCloseMatched)
        return false;
    const TBufferCoord to = result == smrOpenMatched ? m.CloseTokenPos : m.OpenTokenPos;
    FEditor->setCursorPosition(to.Line - 1, to.Char - 1);
    FEditor->ensureCursorVisible();
    return true;
}

bool TEditorMatching::SelectToMatchingBrace()
{
    TSynTokenMatched m;
    bool tags = false;
    const int result = findJumpMatch(m, &tags);
    if (result != smrOpenMatched && result != smrCloseMatched)
        return false;
    TBufferCoord open = m.OpenTokenPos;
    TBufferCoord close = m.CloseTokenPos;
    // In "<b>x</b>" the names stand at characters 2 and 7. The shifts make that 1 and 8, the
    // length of the closing name makes the end 9, and the selection runs from index 0 to 8, the
    // whole text.
    if (tags) {
        // Tag matches are the tag names: take in the "<" and the ">" of a closing tag.
        open.Char -= 1;
        close.Char += 1;
    }
    close.Char += int(m.CloseToken.size());
    FEditor->setSelection(open.Line - 1, open.Char - 1, close.Line - 1, close.Char - 1);
    return true;
}

void TEditorMatching::clearDisplay()
{
    // Saves three clears over the whole document on each caret move that had nothing drawn.
    if (!FDrawn)
        return;
    const long length = FEditor->length();
    for (int indicator : {IndicatorFill, IndicatorText, IndicatorUnderline}) {
        FEditor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, indicator);
        FEditor->SendScintilla(QsciScintilla::SCI_INDICATORCLEARRANGE, 0L, length);
    }
    FDrawn = false;
}

// The style argument is the number of the indicator to fill next, not a drawing style.
// FIndicatorColour is invalid at first, so the first call with a valid colour also sets the
// styles.
void TEditorMatching::setupIndicators(const QColor &colour, int style)
{
    using S = QsciScintilla;
    // Each of these calls makes the editor lay out every line again: on a caret move they are
    // made only when the colour changes.
    if (colour != FIndicatorColour) {
        FIndicatorColour = colour;
        FEditor->SendScintilla(S::SCI_INDICSETSTYLE, IndicatorFill, long(S::INDIC_STRAIGHTBOX));
        // The box is fully opaque, so it has to be drawn under the text or it would cover the
        // token.
        FEditor->SendScintilla(S::SCI_INDICSETUNDER, IndicatorFill, 1L);
        FEditor->SendScintilla(S::SCI_INDICSETALPHA, IndicatorFill, 255L);
        FEditor->SendScintilla(S::SCI_INDICSETOUTLINEALPHA, IndicatorFill, 255L);
        FEditor->SendScintilla(S::SCI_INDICSETSTYLE, IndicatorText, long(S::INDIC_TEXTFORE));
        FEditor->SendScintilla(S::SCI_INDICSETSTYLE, IndicatorUnderline, long(S::INDIC_PLAIN));
        for (int indicator : {IndicatorFill, IndicatorText, IndicatorUnderline})
            FEditor->SendScintilla(S::SCI_INDICSETFORE, indicator, colour);
    }
    // Sent on every call, even with the colour unchanged, because clearDisplay leaves the
    // underline indicator as the current one.
    FEditor->SendScintilla(S::SCI_SETINDICATORCURRENT, style);
}

void TEditorMatching::markToken(const QString &text, TBufferCoord pos)
{
    const int start = FLines->PositionOf(pos);
    // Scintilla ranges are in bytes while text.size() counts UTF-16 units, so the end is converted
    // as a coordinate of its own instead of being added to the start.
    const int end = FLines->PositionOf({pos.Char + int(text.size()), pos.Line});
    if (end <= start)
        return;
    const long current = FEditor->SendScintilla(QsciScintilla::SCI_GETINDICATORCURRENT);
    FEditor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, long(start), long(end - start));
    if (current == IndicatorText && FSettings &&
        (FSettings->Checked(QStringLiteral("rb_bracket_style_underline.Checked")) ||
         FSettings->Checked(QStringLiteral("rb_bracket_style_bold_underline.Checked")))) {
        FEditor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, IndicatorUnderline);
        FEditor->SendScintilla(QsciScintilla::SCI_INDICATORFILLRANGE, long(start),
                               long(end - start));
        // UpdateDisplay may call this twice in a row; without going back to the text indicator,
        // the second token would only be underlined and not coloured.
        FEditor->SendScintilla(QsciScintilla::SCI_SETINDICATORCURRENT, IndicatorText);
    }
    FDrawn = true;
}

void TEditorMatching::UpdateDisplay()
{
    // Drops a call that comes back in while clearDisplay is changing the indicators.
    if (FMatchPainting)
        return;
    FDisplayPending = false;
    // Noted before the early returns, so a caret without a match is not searched again for the
    // same state. The options are not part of that state: after changing them, call UpdateDisplay
    // directly.
    FShownPos = FEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    FShownSelection = FEditor->hasSelectedText();
    FShownHighlighter = FLines->Highlighter();
    FShownRevision = FRevision;
    FMatchPainting = true;
    clearDisplay();
    FMatchPainting = false;
    if (!FSettings || !FSettings->Checked(QStringLiteral("chkEditorBracket.Checked")) ||
        FEditor->hasSelectedText())
        return;
    auto on = [this](const char *name) { return FSettings->Checked(QLatin1String(name)); };
    // Stays -1 when no bracket style is chosen, and then nothing is drawn. The normal style wins
    // if several are checked.
    int indicator = -1;
    if (on("rb_bracket_style_normal.Checked"))
        indicator = IndicatorFill;
    else if (on("rb_bracket_style_bold.Checked") || on("rb_bracket_style_underline.Checked") ||
             on("rb_bracket_style_bold_underline.Checked"))
        indicator = IndicatorText;
    if (indicator < 0)
        return;
    TSynTokenMatched m;
    bool keywordStage = false;
    const int result = FindMatchAtCaret(m, &keywordStage);
    if (result == smrNone)
        return;
    const bool matched = result == smrOpenMatched || result == smrCloseMatched;
    // An "if" without "else" is ordinary code, so a lone keyword gets no unmatched colour; a lone
    // bracket does.
    if (!matched && keywordStage)
        return;
    const QColor colour = WinColorToQColor(
        matched ? FSettings->Color(QStringLiteral("colEditorBracketColor.SelectedColor"))
                : FSettings->Color(QStringLiteral("colEditorBracketColorUnmatchedPanel.Color")));
    setupIndicators(colour, indicator);
    // An unmatched result has only the token at the caret, so the other side is skipped; a matched
    // one marks both.
    if (result != smrCloseUnmatched)
        markToken(m.OpenToken, m.OpenTokenPos);
    if (result != smrOpenUnmatched)
        markToken(m.CloseToken, m.CloseTokenPos);
}

void TEditorMatching::SetHighlightedLine(int line)
{
    // The old line goes first, so a line number out of range leaves no line highlighted at all.
    ClearHighlightedLine();
    if (line < 1 || line > FEditor->lines())
        return;
    FHighlightedLine = line;
    FEditor->markerAdd(line - 1, MarkerHighlightedLine);
}

void TEditorMatching::ClearHighlightedLine()
{
    if (FHighlightedLine < 0)
        return;
    FEditor->markerDeleteAll(MarkerHighlightedLine);
    FHighlightedLine = -1;
}
