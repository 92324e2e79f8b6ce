#include "shell/ui/editor/uEditorInsertion.h"

#include "shell/uTextCommands.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uDocumentWindow.h"

#include <QPointer>
#include <QTimer>

namespace {

// The text replaces the selection (or goes in at the caret); the caret ends after it.
void replaceEmptySelection(QsciScintilla *editor, const QString &text)
{
    const long start = editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    editor->replaceSelectedText(text);
    editor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, start + long(text.toUtf8().size()));
}

// Both texts at the caret as one text (replacing a selection), the caret between them.
void insertPair(QsciScintilla *editor, const QString &before, const QString &after)
{
    replaceEmptySelection(editor, before + after);
    const long end = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    editor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, end - long(after.toUtf8().size()));
}

// Closes the insertion's undo step (typing that follows starts a step of its own) and gives the
// document the keyboard focus, again once the command's menu or dialog has closed.
void endInsertion(TCodeEditor *editor)
{
    editor->endUndoAction();
    editor->setFocus();
    QPointer<TCodeEditor> guarded(editor);
    QTimer::singleShot(0, editor, [guarded] {
        if (!guarded)
            return;
        for (QWidget *w = guarded->parentWidget(); w; w = w->parentWidget()) {
            if (auto *window = qobject_cast<TDocumentWindow *>(w)) {
                window->InitializeEditorCaret();
                break;
            }
        }
        guarded->setFocus();
    });
}

} // namespace

QString EditorLineBreak(const TCodeEditor *editor)
{
    switch (editor->LineEnding()) {
    case 0:
        return QStringLiteral("\r\n");
    case 2:
        return QStringLiteral("\r");
    default:
        return QStringLiteral("\n");
    }
}

void EditorWrapSelection(TCodeEditor *editor, const QString &opening, const QString &closing)
{
    const QString eol = EditorLineBreak(editor);
    const QString before = WithLineBreak(opening, eol);
    const QString after = WithLineBreak(closing, eol);
    editor->beginUndoAction();
    if (editor->hasSelectedText()) {
        int l1, i1, l2, i2;
        editor->getSelection(&l1, &i1, &l2, &i2);
        const long start = editor->positionFromLineIndex(l1, i1);
        long end = editor->positionFromLineIndex(l2, i2);
        editor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, start);
        replaceEmptySelection(editor, before);
        end += long(before.toUtf8().size());
        editor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, end);
        replaceEmptySelection(editor, after);
        // The wrapped text selected again, the caret at its start.
        editor->SendScintilla(QsciScintilla::SCI_SETSEL, end, start + long(before.toUtf8().size()));
    } else {
        insertPair(editor, before, after);
    }
    endInsertion(editor);
}

void EditorInsertTextPair(TCodeEditor *editor, const QString &opening, const QString &closing)
{
    const QString eol = EditorLineBreak(editor);
    editor->beginUndoAction();
    insertPair(editor, WithLineBreak(opening, eol), WithLineBreak(closing, eol));
    endInsertion(editor);
}

void EditorReplaceSelection(TCodeEditor *editor, const QString &text)
{
    editor->beginUndoAction();
    replaceEmptySelection(editor, WithLineBreak(text, EditorLineBreak(editor)));
    editor->endUndoAction();
}
