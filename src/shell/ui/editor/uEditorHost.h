#pragma once

#include <QPoint>
#include <QString>

class QDropEvent;

// The document window as the aids of its editor (typing aids, gutter, error hint, snippet drop)
// see it: what they ask of the window they serve, and what they ask it to do. The window hands
// it to each aid when it makes them.
class IEditorHost
{
public:
    virtual ~IEditorHost() = default;

    // The checked highlighter item of the window ("SyntaxItemMulti2", "SyntaxItemPHP", ...).
    virtual QString SyntaxItem() const = 0;
    // The folder of the document's file, with a trailing "/"; empty for a new document.
    virtual QString DocumentFolder() const = 0;
    virtual bool OpenDocument(const QString &path) = 0;
    // Shows the open dialog with a proposed file name.
    virtual void ShowOpenDialog(const QString &fileName) = 0;
    virtual void GotoDeclaration(const QString &name) = 0;
    // Re-shows the code manager's parameter hint (Ctrl pressed, keys released, mouse released).
    virtual void ShowParamHint() = 0;
    // Whether the completion list is showing.
    virtual bool CompletionVisible() const = 0;

    // Hover evaluation while debugging: the number of debugging sessions, the expression the
    // hover window shows, and the hover window's evaluate and hide.
    virtual int SessionCount() const = 0;
    virtual QString EvaluatedExpression() const = 0;
    virtual void EvaluateAt(const QString &expression, const QPoint &globalPos) = 0;
    virtual void HideEvaluateTip() = 0;

    // The breakpoint list's toggle and the context menu in its gutter form, for a 0-based line.
    virtual void ToggleBreakpoint(int line) = 0;
    virtual void ShowBookmarkMenu(int line, const QPoint &globalPos) = 0;
    // The PHP error mark's 0-based line (-1: none).
    virtual int PhpErrorLine() const = 0;

    // True when the drag comes from the snippet list while the snippets panel is visible.
    virtual bool IsSnippetDrag(const QDropEvent *event) const = 0;
    // Inserts the selected snippet at the caret (the snippets panel's insert command).
    virtual void InsertSnippet() = 0;
};
