#pragma once

#include <QString>

#include <functional>

class TSearchEngineObject;

// A place in an editor's text: 0-based line and UTF-16 column.
struct TSearchPos
{
    int Line = 0;
    int Column = 0;
    friend bool operator==(const TSearchPos &, const TSearchPos &) = default;
    friend auto operator<=>(const TSearchPos &, const TSearchPos &) = default;
};

// What search and replace needs of a document's editor; the document windows adapt their editor
// to it, tests use plain lines.
class ISearchEditor
{
public:
    // The answers to a replace with prompt.
    enum TReplaceAnswer
    {
        raCancel,
        raSkip,
        raReplace,
        raReplaceAll,
    };

    virtual ~ISearchEditor() = default;

    virtual int LineCount() const = 0;
    // A line's text without its line break.
    virtual QString LineText(int line) const = 0;
    virtual TSearchPos CaretPos() const = 0;
    // The selection, start before end; both at the caret when nothing is selected.
    virtual TSearchPos SelStart() const = 0;
    virtual TSearchPos SelEnd() const = 0;
    // Selects from anchor to caret (the caret at `caret`) and brings the caret into view.
    virtual void SetSelection(const TSearchPos &anchor, const TSearchPos &caret) = 0;
    // Replaces the text between two places of one line.
    virtual void ReplaceText(const TSearchPos &start, const TSearchPos &end,
                             const QString &text) = 0;
    // Everything between the two calls is one undo step.
    virtual void BeginUndoBlock() = 0;
    virtual void EndUndoBlock() = 0;
    // The edits between the two calls follow one another without a question between them, over
    // `lines` lines: the editor may hold back its work for each edit until the run ends.
    virtual void BeginEditRun(int /*lines*/) {}
    virtual void EndEditRun() {}
    // Asks whether to replace the found text (selected at the time) by the replacement.
    virtual TReplaceAnswer AskReplace(const QString &search, const QString &replace,
                                      const TSearchPos &at) = 0;
    // The result marks: every mark of an image index removed; one placed on a line.
    virtual void ClearMarks(int imageIndex) = 0;
    virtual void AddMark(int line, int imageIndex) = 0;
};

// The options of the editor's search and replace command.
struct TEditorSearchOptions
{
    bool MatchCase = false;
    bool WholeWord = false;
    bool Backwards = false;
    // Search the whole scope instead of going on from the caret.
    bool EntireScope = false;
    // Only within the selection (the whole document when nothing is selected).
    bool SelectedOnly = false;
    bool Replace = false;
    bool ReplaceAll = false;
    // Ask before each replacement.
    bool Prompt = false;
};

// The editor's search and replace: without Replace it selects the next occurrence in the
// direction; with Replace it replaces the next one, or with ReplaceAll every one in the scope,
// asking first under Prompt. The engine object must be configured with the pattern and its
// options. All replacements are one undo step. Replacing without asking takes the occurrences
// a line holds in one replacement of the line's text, so the editor lays out each line once.
// Returns the number of occurrences found (the skipped ones included).
// Replace all without asking tells `progress` how far it is, in lines of its scope, before it
// starts (0), after each line and at its end (done == total); false stops it there, what is
// replaced staying replaced.
int EditorSearchReplace(ISearchEditor &editor, const TSearchEngineObject &engine,
                        const QString &search, const QString &replace,
                        const TEditorSearchOptions &options,
                        const std::function<bool(int done, int total)> &progress = {});
