/*
 * Replaces words in an editor by a list of corrections, either over the whole text on request or
 * one word at a time as the user types. The event filter watches keys on the editor and mouse
 * presses on its viewport, corrects the word before the caret, and then lets the event go on. The
 * correction thus comes first, while the caret still stands right after the word.
 */
#include "shell/ui/editor/uEditorAutoCorrect.h"
#include "shell/ui/editor/uEditorPositions.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The line's text without its line break.
QString lineWithoutBreaks(QsciScintilla *editor, int line)
{
    QString text = editor->text(line);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

} // namespace

TEditorAutoCorrect::TEditorAutoCorrect(QsciScintilla *editor, QObject *parent)
    : QObject(parent), FEditor(editor), FViewport(editor->viewport())
{
    setObjectName(QStringLiteral("acrAutoCorrect"));
    FEditor->installEventFilter(this);
    FViewport->installEventFilter(this);
}

bool TEditorAutoCorrect::LoadFromFile(const QString &fileName)
{
    return LoadAutoCorrectFile(fileName, &Items);
}

bool TEditorAutoCorrect::AutoCorrectAll()
{
    const QString text = FEditor->text();
    const QString corrected = AutoCorrectText(text, Items, Options);
    // Unchanged text returns early, so it gains no undo step and the caret and view are left
    // alone.
    if (corrected == text)
        return false;
    int line = 0, index = 0;
    EditorCaret(FEditor, &line, &index);
    const int firstVisible = FEditor->firstVisibleLine();
    FEditor->beginUndoAction();
    FEditor->selectAll();
    FEditor->replaceSelectedText(corrected);
    FEditor->endUndoAction();
    // The caret stays where it was, as far as its line now reaches.
    line = qMin(line, qMax(FEditor->lines() - 1, 0));
    // A caret at index 8 on a line that now has 5 characters goes to index 5.
    index = qMin(index, int(lineWithoutBreaks(FEditor, line).size()));
    FEditor->setCursorPosition(line, index);
    FEditor->setFirstVisibleLine(firstVisible);
    return true;
}

bool TEditorAutoCorrect::CorrectWordBeforeCaret()
{
    // With a selection, the key about to arrive acts on the selected text, so no word is
    // corrected.
    if (FEditor->isReadOnly() || FEditor->hasSelectedText())
        return false;
    int line = 0, index = 0;
    EditorCaret(FEditor, &line, &index);
    const QString before = lineWithoutBreaks(FEditor, line).left(index);
    qsizetype start = 0;
    QString replacement;
    if (!AutoCorrectWordBefore(before, Items, Options, &start, &replacement))
        return false;
    if (before.mid(start) == replacement)
        return false;
    FEditor->beginUndoAction();
    FEditor->setSelection(line, int(start), line, index);
    FEditor->replaceSelectedText(replacement);
    FEditor->endUndoAction();
    // The caret goes after the new word, where the typed character will land: a start of 4 and a
    // replacement of 3 characters put it at 7.
    FEditor->setCursorPosition(line, int(start + replacement.size()));
    return true;
}

bool TEditorAutoCorrect::eventFilter(QObject *watched, QEvent *event)
{
    if (!Enabled || Items.isEmpty())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && watched == FEditor) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl and Alt combinations count as commands, not as typing that ends a word.
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        const QString typed = key->text();
        // A character that ends a word: the word before it is corrected before it is inserted.
        const bool breaks = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                            key->key() == Qt::Key_Tab;
        // Enter and Tab are matched by key code because their text is a control character, which
        // isPrint() rejects.
        if (!command && (breaks || (typed.size() == 1 && typed[0].isPrint() &&
                                    !IsAutoCorrectWordChar(typed[0]))))
            CorrectWordBeforeCaret();
    } else if (event->type() == QEvent::MouseButtonPress && watched == FViewport &&
               CorrectOnMouseDown) {
        // The press has not moved the caret yet, so this corrects the word being left, not the one
        // clicked.
        CorrectWordBeforeCaret();
    }
    return QObject::eventFilter(watched, event);
}
