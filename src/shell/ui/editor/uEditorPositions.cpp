#include "shell/ui/editor/uEditorPositions.h"

#include "shell/ui/editor/uCodeEditor.h"

#include <Qsci/qsciscintilla.h>

void EditorLineIndex(const QsciScintilla *editor, long position, int *line, int *index)
{
    using S = QsciScintilla;
    const long l = editor->SendScintilla(S::SCI_LINEFROMPOSITION, position);
    const long start = editor->SendScintilla(S::SCI_POSITIONFROMLINE, l);
    *line = int(l);
    *index =
        position > start ? int(editor->SendScintilla(S::SCI_COUNTCHARACTERS, start, position)) : 0;
}

long EditorPosition(const QsciScintilla *editor, int line, int index)
{
    using S = QsciScintilla;
    const long start = editor->SendScintilla(S::SCI_POSITIONFROMLINE, line);
    if (index <= 0 || start < 0)
        return start;
    // Within the line the control's own step is the same; an index past the line's end is
    // left to QsciScintilla, which goes on into the lines below.
    const long position = editor->SendScintilla(S::SCI_POSITIONRELATIVE, start, long(index));
    if (position > start && position <= editor->SendScintilla(S::SCI_GETLINEENDPOSITION, line))
        return position;
    return editor->positionFromLineIndex(line, index);
}

void EditorCaret(const QsciScintilla *editor, int *line, int *index)
{
    // A code editor keeps the caret's column from one count to the next.
    if (const auto *code = qobject_cast<const TCodeEditor *>(editor)) {
        *line = code->CaretLine() - 1;
        *index = code->CaretColumn() - 1;
        return;
    }
    EditorLineIndex(editor, editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS), line, index);
}

int EditorCaretLine(const QsciScintilla *editor)
{
    using S = QsciScintilla;
    return int(editor->SendScintilla(S::SCI_LINEFROMPOSITION,
                                     editor->SendScintilla(S::SCI_GETCURRENTPOS)));
}
