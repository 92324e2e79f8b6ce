#pragma once

#include <QString>

class TCodeEditor;

// Text put into an editor by a command, a dialog, a code library or a snippet: each is one undo
// step, and line breaks in the texts become the document's own.

// The line break the document inserts.
QString EditorLineBreak(const TCodeEditor *editor);
// The opening text before and the closing text after the selection (which then covers the text
// between them); without a selection both at the caret, the caret between them.
void EditorWrapSelection(TCodeEditor *editor, const QString &opening, const QString &closing);
// Both texts at the caret (replacing a selection), the caret between them.
void EditorInsertTextPair(TCodeEditor *editor, const QString &opening, const QString &closing);
// The text replaces the selection (or goes in at the caret), the caret after it; the focus does
// not move.
void EditorReplaceSelection(TCodeEditor *editor, const QString &text);
