/*
 * Puts text into the active document by three roads: wrapping the selection, replacing it, or
 * assigning text to a buffer whose change signal does the replacing. Each road asks for the active
 * editor at the moment of the call and inserts nothing without one, so callers need no check of
 * their own. The indent and the ending of empty elements are also worked out anew at each call.
 */
#include "authoring/ui/uInsertionChannel.h"

#include "authoring/uPhpInsertTexts.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorInsertion.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

void TInsertBuffer::SetText(const QString &text)
{
    // Only a real change signals. The handler empties the buffer, so a repeat of the last text
    // differs from the stored one and inserts again.
    if (text == FText)
        return;
    FText = text;
    emit changed();
}

TInsertionChannel::TInsertionChannel(THost &host) : QObject(host.Workbench.Window()), FHost(host)
{
    setObjectName(QStringLiteral("InsertionChannel"));
    MemoInsert = new TInsertBuffer(this);
    MemoInsert->setObjectName(QStringLiteral("MemoInsert"));
    connect(MemoInsert, &TInsertBuffer::changed, this, &TInsertionChannel::MemoInsertChange);
}

TDocumentWindow *TInsertionChannel::ActiveDocument() const
{
    return FHost.Documents.ActiveDocument();
}

TCodeEditor *TInsertionChannel::ActiveEditor() const
{
    TDocumentWindow *window = ActiveDocument();
    return window ? window->EditMemo() : nullptr;
}

void TInsertionChannel::WrapSelection(const QString &before, const QString &after)
{
    if (TCodeEditor *editor = ActiveEditor())
        EditorWrapSelection(editor, before, after);
}

void TInsertionChannel::InsertTextPair(const QString &before, const QString &after)
{
    if (TCodeEditor *editor = ActiveEditor())
        EditorInsertTextPair(editor, before, after);
}

void TInsertionChannel::InsertDirect(const QString &text)
{
    if (TCodeEditor *editor = ActiveEditor())
        EditorReplaceSelection(editor, text);
}

void TInsertionChannel::FocusDocument()
{
    TDocumentWindow *window = ActiveDocument();
    if (!window)
        return;
    window->EditMemo()->setFocus();
    // Once the menu or list that ran the command has closed.
    QPointer<TDocumentWindow> guarded(window);
    // The zero timer fires on return to the event loop. The window may be gone by then: as the
    // timer's context it cancels the call, and the guard covers the pointer the lambda holds.
    QTimer::singleShot(0, window, [guarded] {
        if (!guarded)
            return;
        guarded->InitializeEditorCaret();
        guarded->EditMemo()->setFocus();
    });
}

void TInsertionChannel::MemoInsertChange()
{
    // The text is copied before the buffer is emptied. Clear() emits nothing, so this handler is
    // not entered a second time.
    const QString text = MemoInsert->Text();
    // The buffer is emptied even without a document, so that the same text inserts next time.
    MemoInsert->Clear();
    if (TCodeEditor *editor = ActiveEditor(); editor && !text.isEmpty())
        EditorReplaceSelection(editor, text);
}

QStringList TInsertionChannel::MemoConvertLines() const
{
    return SplitMemoLines(MemoConvert);
}

QString TInsertionChannel::IndentText() const
{
    return IndentTextFromLines(SplitMemoLines(FHost.Workbench.SessionFiles().IndentText));
}

QString TInsertionChannel::EmptyElementEnding() const
{
    // The leading :: picks the free function, which this method's own name would hide.
    return ::EmptyElementEnding(
        FHost.Workbench.Settings().Int(QStringLiteral("cbVersionHTML.ItemIndex")));
}
