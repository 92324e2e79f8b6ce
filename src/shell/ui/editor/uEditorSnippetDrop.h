#pragma once

#include <QObject>

class IEditorHost;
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
    // The window the editor belongs to tells which drags are snippets and inserts them.
    TEditorSnippetDrop(QsciScintilla *editor, IEditorHost &host, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveCaretTo(const QPoint &viewportPos);

    QsciScintilla *FEditor;
    IEditorHost &FHost;
    // The editor's viewport as it was when watching began: the filter compares the object it
    // is handed with it instead of asking the editor, which may be half destroyed by then.
    QWidget *FViewport;
};
