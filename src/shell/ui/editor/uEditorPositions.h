#pragma once

class QsciScintilla;

// Positions (byte offsets) and line/index pairs (0-based line, characters from the line's start)
// of an editor, as QsciScintilla's lineIndexFromPosition and positionFromLineIndex give them.
// Those step one character at a time through the editor's message interface: at the end of a
// line of a million characters each call takes tens of milliseconds, and every keystroke asks
// several times. These let the editor control count in one call.
void EditorLineIndex(const QsciScintilla *editor, long position, int *line, int *index);
long EditorPosition(const QsciScintilla *editor, int line, int index);
// The caret's line and index.
void EditorCaret(const QsciScintilla *editor, int *line, int *index);
// The caret's line alone: no counting at all.
int EditorCaretLine(const QsciScintilla *editor);
