/*
 * Watches an editor's viewport for drags that the host recognises as snippets. While one enters or
 * moves, the caret is set under the mouse; the drop sets it once more and has the host insert
 * there. Other events go on to the base class's filter.
 */
#include "shell/ui/editor/uEditorSnippetDrop.h"

#include "shell/ui/editor/uEditorHost.h"

#include <Qsci/qsciscintilla.h>

#include <QDropEvent>

TEditorSnippetDrop::TEditorSnippetDrop(QsciScintilla *editor, IEditorHost &host, QObject *parent)
    : QObject(parent), FEditor(editor), FHost(host), FViewport(editor->viewport())
{
    setObjectName(QStringLiteral("SnippetDrop"));
    FViewport->installEventFilter(this);
}

void TEditorSnippetDrop::moveCaretTo(const QPoint &viewportPos)
{
    // Scintilla answers with a byte offset, while setCursorPosition takes a line and a character
    // index, hence the conversion in between.
    const long position = FEditor->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINT,
                                                 static_cast<unsigned long>(viewportPos.x()),
                                                 static_cast<long>(viewportPos.y()));
    if (position < 0)
        return;
    int line = 0, index = 0;
    FEditor->lineIndexFromPosition(int(position), &line, &index);
    FEditor->setCursorPosition(line, index);
}

bool TEditorSnippetDrop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FViewport)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!FHost.IsSnippetDrag(drag))
            break;
        moveCaretTo(drag->position().toPoint());
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!FHost.IsSnippetDrag(drop))
            break;
        // The host inserts at the caret, so the caret has to move before InsertSnippet is called.
        moveCaretTo(drop->position().toPoint());
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        FHost.InsertSnippet();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
