#pragma once

#include <QObject>

#include <functional>

class QDropEvent;
class QWidget;
class QsciScintilla;

// Snippets dragged from the snippets panel onto a document's editor: while such a drag moves over
// the editor the caret follows the mouse, and dropping inserts the snippet there. Other drags
// (text moved inside the editor, files) are left to the editor.
class TEditorSnippetDrop : public QObject
{
    Q_OBJECT

public:
    explicit TEditorSnippetDrop(QsciScintilla *editor, QObject *parent = nullptr);

    // True when the drag comes from the snippet list while the snippets panel is visible.
    std::function<bool(const QDropEvent *event)> IsSnippetDrag;
    // Inserts the selected snippet at the caret (the snippets panel's insert command).
    std::function<void()> InsertSnippet;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveCaretTo(const QPoint &viewportPos);

    QsciScintilla *FEditor;
    // The editor's viewport as it was when watching began: the filter compares the object it
    // is handed with it instead of asking the editor, which may be half destroyed by then.
    QWidget *FViewport;
};
