#pragma once

#include <Qsci/qsciscintilla.h>

#include <QKeySequence>
#include <QList>

// The code editor of a document window: QScintilla set up as the document windows want it, with
// the document's modified flag and line-ending code, and 1-based caret positions.
class TCodeEditor : public QsciScintilla
{
    Q_OBJECT

public:
    explicit TCodeEditor(QWidget *parent = nullptr);

    // Modified: the text differs from what was last loaded or saved, or the document was marked
    // modified (a changed line ending or encoding must be saved too).
    bool Modified() const;
    void SetModified(bool modified);

    // Line-ending code: 0 CR LF, 1 LF, 2 CR.
    int LineEnding() const { return FLineEnding; }
    void SetLineEnding(int lineEnding);

    // Replaces the whole text as one load: no undo step, not modified, caret at the start.
    void LoadText(const QString &text);
    // The same for a text given as UTF-8, the editor's own form: it goes in as it is.
    void LoadUtf8(QByteArrayView utf8);

    // Wrapping keeps the laid-out lines of the shown page only, as without wrapping: a layout
    // kept for every line of the document costs more memory than the text itself.
    void setWrapMode(WrapMode mode) override;

    // The whole text, and one line's text with its line break, read by length: a NUL in the
    // document is a character like any other (QsciScintilla's own readers stop at it).
    using QsciScintilla::text;
    QString text() const;
    QString text(int line) const;
    // The whole text of an editor as UTF-8 bytes, read on both sides of the buffer's gap so that
    // the gap is not moved. When `bytes` holds the text already it is left as it is, shared with
    // whoever else holds it, instead of being copied again.
    static void ReadBytes(const QsciScintilla *editor, QByteArray &bytes);
    // Replaces the whole text, NUL characters included; the undo history is emptied.
    void setText(const QString &text);

    // Sizes the line-number margin to hold `digits` in the margin's font. Measuring lays out the
    // editor's styles again: the same digits in the same font at the width they gave are not
    // measured again.
    void SetLineNumberWidth(const QString &digits);
    // The digits the line-number margin holds for the current line count.
    QString LineNumberDigits() const;

    // Caret line and column, counted from 1.
    int CaretLine() const;
    int CaretColumn() const;
    void SetCaret(int line, int column);
    // Scrolls the line into view when it is out of it or within `ShowLineMargin` lines of an
    // edge, to that distance from the nearer edge. Unlike ensureLineVisible it does not first
    // wrap every line of the text still to be wrapped (after a large edit, all of them): the
    // line's place counts the lines before it as wrapped so far, and stays at the top's line
    // when the rest are wrapped.
    static constexpr int ShowLineMargin = 4;
    void ShowLine(int line);
    // Caret at the start of the text, nothing selected, the view at its top left. Unlike
    // SetCaret(1, 1) it lays out no line to see whether the caret is in view: it is, there.
    void CaretToStart();

    // The keys of the completion command: pressing one asks for the completion list
    // (completionRequested) instead of typing or running another editor command.
    const QList<QKeySequence> &CompletionKeys() const { return FCompletionKeys; }
    void ClearCompletionKeys() { FCompletionKeys.clear(); }
    void AddCompletionKey(const QKeySequence &key);

    // Smart End: End goes to the end of the line's text before its trailing blanks first, and
    // to the line's end when the caret stands there already (Shift extends the selection).
    bool SmartEnd() const { return FSmartEnd; }
    void SetSmartEnd(bool on) { FSmartEnd = on; }

    // A run of many edits made at once (a replace of every match, or undoing or redoing one).
    // The editor control's notice of each insertion or removal costs time in proportion to where
    // in the text it falls, so thousands of them cost the square of the text: during a run they
    // are held back, the places edited are gathered from the cheap notices sent before each edit,
    // and at its end the listeners hear of the run as one insertion spanning the text it changed
    // (SCN_MODIFIED, then textChanged, and linesChanged when the line count changed). Runs nest.
    // A run that edits line after line over much of the text (`lineByLine`) holds wrapping too:
    // the editor lays out each line it edits to wrap it, which costs more than wrapping the text
    // afresh once the run is over (what is shown at once, the rest in idle steps).
    // A run whose every edit is made through ReplaceRange (`editsTold`) is told the places edited
    // by it, and the editor control sends no notice at all until the run ends.
    void BeginEditRun(bool lineByLine = false, bool editsTold = false);
    void EndEditRun();
    // Replaces the bytes from `from` to `to` with the UTF-8 text.
    void ReplaceRange(long from, long to, QByteArrayView utf8);

    // Undo and redo take a step back or forward as one run of edits.
    void undo() override;
    void redo() override;

signals:
    void modifiedChanged(bool modified);
    void completionRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void emitModifiedChange();
    // Replaces the whole text with UTF-8 bytes and empties the undo history.
    void replaceText(QByteArrayView utf8);
    void smartEnd(bool extend);
    // Gathers the span of an edit about to be made during a run.
    void editAhead(int position, int type, int length);

    int FLineEnding = 0;
    bool FMarkedModified = false;
    bool FLastModified = false;
    bool FHoldModifiedChange = false;
    bool FSmartEnd = false;
    QList<QKeySequence> FCompletionKeys;
    // The column last counted: its position (-1 none), line and index. A change of the text
    // after that position leaves it standing, so the next count starts from there.
    mutable long FColumnPos = -1;
    mutable long FColumnLine = -1;
    mutable int FColumnIndex = 0;
    // What the line-number margin was last measured for: digits, margin font, and the width.
    QString FNumberDigits;
    QByteArray FNumberFont;
    int FNumberWidth = -1;
    // The run of edits under way: its depth, the notices held back, the span edited so far
    // (-1 none: positions as they are now) and the line count before it.
    int FRunDepth = 0;
    long FRunMask = 0;
    long FRunFrom = -1;
    long FRunTo = -1;
    int FRunLines = 0;
    // The run is told its edits (ReplaceRange), and the length they leave the text at.
    bool FRunEditsTold = false;
    long FRunLength = 0;
    // The wrapping held by the run, WrapNone when none is.
    WrapMode FRunWrap = WrapNone;
};
