#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPoint>

class IEditorHost;
class QKeyEvent;
class QTimer;
class QWidget;
class QsciScintilla;
class TEditorLineSource;
class TSettingsStore;

// Takes the keys out of the editor's own key map so the program's actions holding them fire
// instead: each command bound to one of the keys (as main or alternate key) loses that binding.
// The plain editing keys (select all, copy, cut, paste, undo, redo) stay with the editor.
void ReleaseEditorKeys(QsciScintilla *editor, const QList<QKeySequence> &keys);
// The document windows' key table: the bookmark keys and the keys of the document commands
// (comment, uncomment, lower case, jump to declaration...) belong to actions; redo is Ctrl+Y and
// delete line Shift+Alt+Backspace.
void ApplyDocumentKeyTable(QsciScintilla *editor);

// The run of file-name characters around a 1-based column of a line; empty when no file-name
// character lies at or after the column.
QString FileNameAroundColumn(const QString &line, int column);

// What the editor does with typed characters in a document window: closes brackets and quotes
// outside strings and comments, steps over a typed closing bracket and over the closing quote it
// inserted itself, closes markup tags on ">",
// continues phpDoc comments on Enter; and the Ctrl+click and Open File at Cursor commands.
class TEditorTypingAids : public QObject
{
    Q_OBJECT

public:
    // The window the editor belongs to answers what the aids ask (its highlighter item, its
    // folder) and opens, jumps, hints and evaluates for them.
    TEditorTypingAids(QsciScintilla *editor, TEditorLineSource *lines,
                      const TSettingsStore *settings, IEditorHost &host, QObject *parent = nullptr);

    // What hovering at a point of the editor's viewport evaluates: the selected text when the
    // point lies in the selection, else the variable there ("$" and name); empty for anything
    // else. `anchor` gets the bottom-left of its start in global coordinates.
    QString HoverExpression(const QPoint &pos, QPoint *anchor) const;
    // The hover timer fired (500 ms after the mouse last moved while debugging).
    void tEvaluateTimer();

    // Open File at Cursor: the selection, or the file name around the caret.
    void actOpenInclude();
    // Double click with "Select comment": the whole comment at the caret becomes the selection.
    bool SelectCommentAtCaret();
    // The word at the caret (editor's word characters).
    QString WordAtCaret() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool on(const char *setting) const;
    bool itemIs(std::initializer_list<const char *> items) const;
    // Scans the caret line up to the caret; the PHP range reached and the last token's kind and
    // text. False without a web highlighter.
    bool caretTest(int *phpRange, int *kind, QString *text) const;
    bool quoteAllowed() const;
    bool inMarkup() const;
    bool keyPress(QKeyEvent *event);
    void afterEnter();
    void closeTag();
    void passKey(QKeyEvent *event);
    // The closing quote auto-closing inserted after the caret: marked, and stepped over when
    // that quote is typed with the caret before it.
    void markClosingQuote();
    bool stepOverClosingQuote(QChar quote);

    // Indicator marking the inserted closing quote (the matching display uses 8 to 10).
    static constexpr int IndicatorClosingQuote = 11;

    QsciScintilla *FEditor;
    IEditorHost &FHost;
    // The editor's viewport as it was when watching began: the filter compares the object it
    // is handed with it instead of asking the editor, which may be half destroyed by then.
    QWidget *FViewport;
    TEditorLineSource *FLines;
    const TSettingsStore *FSettings;
    bool FPassing = false;
    QTimer *tEvaluate;
    QPoint FHoverPos;
};
