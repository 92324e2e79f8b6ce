#pragma once

#include "syntax/SynTokenMatch.h"

#include <QColor>
#include <QObject>

#include <span>

class QWidget;
class QsciScintilla;
class TEditorLineSource;
class TSettingsStore;

// The pair tables of the document windows. Row order matters: the matcher takes the first row
// whose kind fits and whose open (or else close) text is under the point.
std::span<const TSynTokenMatch> HighlightTokenPairs(); // brackets, markup delimiters, try/catch
std::span<const TSynTokenMatch> JumpTokenPairs();      // the same without try/catch
std::span<const TSynTokenMatch> IfElseKeywordPairs();  // "Simple if/else matching"
std::span<const TSynTokenMatch> KeywordPairs();

// The matching display of a document's editor: the bracket, tag or keyword at the caret and its
// counterpart are marked with an indicator in the matched colour, or in the unmatched colour when
// the counterpart is missing, each time the caret moves or the text changes. Scintilla cannot draw
// a token in bold: the bold styles colour the token's text instead, underline adds an underline.
// Also the jump and select commands, and the line highlighted after a jump.
class TEditorMatching : public QObject
{
    Q_OBJECT

public:
    // Indicators and the marker of the highlighted line (the highest line colour: it wins over
    // every other).
    static constexpr int IndicatorFill = 8;
    static constexpr int IndicatorText = 9;
    static constexpr int IndicatorUnderline = 10;
    static constexpr int MarkerHighlightedLine = 31;

    TEditorMatching(QsciScintilla *editor, TEditorLineSource *lines, const TSettingsStore *settings,
                    QObject *parent = nullptr);

    // The match at the caret: result code (smr*), the matched tokens, and whether the result came
    // from the keyword stage.
    int FindMatchAtCaret(TSynTokenMatched &matched, bool *keywordStage = nullptr) const;
    // Caret to the counterpart of the tag or bracket at the caret; false when there is none.
    bool JumpToMatchingBrace();
    // Selects from the start of the opening token to the end of the closing one.
    bool SelectToMatchingBrace();

    // Recomputes and redraws the matching display (the editor's changes call it).
    void UpdateDisplay();

    void SetHighlightedLine(int line); // 1-based
    void ClearHighlightedLine();
    int HighlightedLine() const { return FHighlightedLine; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool leftToFirstPaint();
    int findJumpMatch(TSynTokenMatched &matched, bool *tagStage) const;
    void clearDisplay();
    void markToken(const QString &text, TBufferCoord pos);
    void setupIndicators(const QColor &colour, int style);

    QsciScintilla *FEditor;
    // The editor's viewport as it was when watching began: the filter compares the object it
    // is handed with it instead of asking the editor, which may be half destroyed by then.
    QWidget *FViewport;
    TEditorLineSource *FLines;
    const TSettingsStore *FSettings;
    int FHighlightedLine = -1;
    bool FMatchPainting = false;
    bool FDrawn = false;
    // The colour the indicators were last given (invalid before the first).
    QColor FIndicatorColour;
    // What the display was last worked out from: caret, selection, highlighter and the text's
    // revision (counted by its changes). A selection change that leaves them all as they were
    // (the caret set again where it stands) has nothing to redo.
    long FShownPos = -1;
    bool FShownSelection = false;
    const void *FShownHighlighter = nullptr;
    quint64 FShownRevision = 0;
    quint64 FRevision = 0;
    // Until the editor first paints, a change of its text leaves the display to that paint: a
    // document opened behind others is never matched until it is seen.
    bool FPainted = false;
    bool FDisplayPending = false;
};
