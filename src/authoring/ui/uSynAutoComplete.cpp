/*
 * Replaces the word before the caret with the text stored for it. An editor's completionRequested
 * signal leads to Execute, which finds the token, and on to ExecuteCompletion, which looks it up,
 * swaps in the body and places the caret. The entries come either as raw lines, parsed on first
 * use, or ready-made; FListsParsed tells which state FEntries is in. FServed holds one record per
 * attached editor with its two connections.
 */
#include "authoring/ui/uSynAutoComplete.h"

#include "shell/uTextCommands.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorInsertion.h"
#include "shell/ui/uCommandNames.h"

TCustomSynAutoComplete::TCustomSynAutoComplete(QObject *owner) : QObject(owner)
{
    setObjectName(wnd::FAutoComplete);
}

TCustomSynAutoComplete::~TCustomSynAutoComplete()
{
    // QObject would drop the connections only in its own destructor, after FServed is gone, so
    // they are cut here while the members still exist.
    FEditor = nullptr;
    while (!FServed.isEmpty()) {
        const TServed served = FServed.takeLast();
        disconnect(served.Command);
        disconnect(served.Destroyed);
    }
}

void TCustomSynAutoComplete::SetAutoCompleteList(const QStringList &lines)
{
    FAutoCompleteList = lines;
    // Parsing waits until the entries are next needed; until then FEntries still holds the
    // previous ones.
    FListsParsed = false;
}

void TCustomSynAutoComplete::SetEntries(const TAutoCompleteEntries &entries)
{
    FAutoCompleteList.clear();
    FEntries = entries;
    // Must be true, or the next access would parse the list just emptied and overwrite these
    // entries.
    FListsParsed = true;
}

const QStringList &TCustomSynAutoComplete::Names()
{
    if (!FListsParsed)
        ParseCompletionList();
    return FEntries.Names;
}

const QStringList &TCustomSynAutoComplete::Descriptions()
{
    if (!FListsParsed)
        ParseCompletionList();
    return FEntries.Descriptions;
}

const QStringList &TCustomSynAutoComplete::Bodies()
{
    if (!FListsParsed)
        ParseCompletionList();
    return FEntries.Bodies;
}

void TCustomSynAutoComplete::ParseCompletionList()
{
    // The "::" reaches the free function, which the method of the same name would otherwise hide.
    FEntries = ::ParseCompletionList(FAutoCompleteList);
    FListsParsed = true;
}

bool TCustomSynAutoComplete::AddEditor(TCodeEditor *editor)
{
    if (!editor)
        return false;
    for (const TServed &served : std::as_const(FServed)) {
        // An editor already served counts as success but is not connected again, since a second
        // connection would run the completion twice per request.
        if (served.Object == editor)
            return true;
    }
    TServed served;
    served.Object = editor;
    served.Editor = editor;
    served.Command = connect(editor, &TCodeEditor::completionRequested, this,
                             [this, editor] { Execute(editor); });
    served.Destroyed = connect(editor, &QObject::destroyed, this, &TCustomSynAutoComplete::forget);
    FServed.append(served);
    return true;
}

void TCustomSynAutoComplete::RemoveEditor(TCodeEditor *editor)
{
    if (FEditor == editor)
        FEditor = nullptr;
    forget(editor);
}

// Also runs from the destroyed signal, when only the QObject part of the editor is left, so the
// pointer is compared and never used as an editor.
void TCustomSynAutoComplete::forget(const QObject *editor)
{
    for (qsizetype i = 0; i < FServed.size(); ++i) {
        if (FServed.at(i).Object != editor)
            continue;
        disconnect(FServed.at(i).Command);
        disconnect(FServed.at(i).Destroyed);
        FServed.removeAt(i);
        // AddEditor keeps one record per editor, so the search can end here, before the removal
        // shifts the indexes.
        return;
    }
}

QList<TCodeEditor *> TCustomSynAutoComplete::ServedEditors() const
{
    QList<TCodeEditor *> editors;
    for (const TServed &served : FServed) {
        if (served.Editor)
            editors.append(served.Editor);
    }
    return editors;
}

void TCustomSynAutoComplete::Execute(TCodeEditor *editor)
{
    if (!editor)
        return;
    // The caret's line and column in characters.
    const long caret = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const long line = editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, caret);
    const long lineStart = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    QString text = editor->text(int(line));
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    const QByteArray bytes = text.toUtf8();
    // Scintilla counts bytes, the token search characters from 1. In "é if" with the caret at the
    // end, the offset is 5 bytes, which is 4 characters and so column 5.
    const int column = int(QString::fromUtf8(bytes.left(caret - lineStart)).size()) + 1;
    const QString token = CompletionToken(text, column, EndOfTokenChr);
    if (token.isNull())
        return;
    ExecuteCompletion(token, editor);
}

void TCustomSynAutoComplete::ExecuteCompletion(const QString &token, TCodeEditor *editor)
{
    if (!FListsParsed)
        ParseCompletionList();
    if (token.isEmpty() || !editor || editor->isReadOnly() || FEntries.Names.isEmpty())
        return;
    const int index = FindCompletion(FEntries.Names, token, CaseSensitive);
    if (index < 0)
        return;
    const long caret = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const long line = editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, caret);
    const long lineStart = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line);
    // The token must end at the caret. With "é if" and the token "if", the start is byte 5 - 2 = 3
    // of the line, and startColumn becomes 3.
    const long tokenStart = caret - long(token.toUtf8().size());
    QString text = editor->text(int(line));
    const int startColumn =
        int(QString::fromUtf8(text.toUtf8().left(tokenStart - lineStart)).size()) + 1;
    // The index found in Names is used on Bodies, so the two lists must run in parallel.
    const TCompletionExpansion expansion = ExpandCompletion(FEntries.Bodies.at(index), startColumn);
    const QString eol = EditorLineBreak(editor);
    const QString inserted = WithLineBreak(expansion.Text, eol);

    editor->setUpdatesEnabled(false);
    editor->SendScintilla(QsciScintilla::SCI_SETSEL, tokenStart, caret);
    // Grouped so that one undo brings the typed token back.
    editor->beginUndoAction();
    editor->replaceSelectedText(inserted);
    editor->endUndoAction();
    // Without a caret marker the caret goes behind the inserted text.
    long target = tokenStart + long(inserted.toUtf8().size());
    if (expansion.HasCaret) {
        // The marker's line and column, counted on the lines as inserted.
        const QStringList lines = WithLineBreak(expansion.Text, QStringLiteral("\n")).split('\n');
        const long targetLine = line + expansion.CaretLine;
        // Asked after the replacement, so the editor's own line breaks are already counted.
        const long targetLineStart =
            editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, targetLine);
        // The first line still has the text ahead of the token, taken from the copy read before
        // the replacement; later lines consist of inserted text from their start. For "é " plus
        // "if ()" and caret column 7, the six characters before it make 7 bytes.
        const QString lineText = expansion.CaretLine == 0
                                     ? text.left(startColumn - 1) + lines.value(0)
                                     : lines.value(expansion.CaretLine);
        target = targetLineStart + long(lineText.left(expansion.CaretColumn - 1).toUtf8().size());
    }
    editor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION, target);
    editor->setUpdatesEnabled(true);
}

void TSynAutoComplete::SetEditor(TCodeEditor *editor)
{
    if (editor == FEditor)
        return;
    // RemoveEditor clears FEditor, so the new editor is stored only afterwards. Null just detaches
    // the old one.
    if (FEditor)
        RemoveEditor(FEditor);
    FEditor = editor;
    if (editor)
        AddEditor(editor);
}
