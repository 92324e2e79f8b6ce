#include "authoring/ui/uInsertionChannel.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/commands/uMainEditCommands.h"
#include "authoring/uPhpInsertTexts.h"
#include "shell/ui/editor/uCodeEditor.h"

#include <QPointer>
#include <QTimer>

void TInsertBuffer::SetText(const QString &text)
{
    if (text == FText)
        return;
    FText = text;
    emit changed();
}

TInsertionChannel::TInsertionChannel(TMainForm *mainForm) : QObject(mainForm), FMainForm(mainForm)
{
    setObjectName(QStringLiteral("InsertionChannel"));
    MemoInsert = new TInsertBuffer(this);
    MemoInsert->setObjectName(QStringLiteral("MemoInsert"));
    connect(MemoInsert, &TInsertBuffer::changed, this, &TInsertionChannel::MemoInsertChange);
}

TMainChildForm *TInsertionChannel::ActiveDocument() const
{
    return FMainForm->ActiveDocument();
}

TCodeEditor *TInsertionChannel::ActiveEditor() const
{
    TMainChildForm *window = ActiveDocument();
    return window ? window->EditMemo() : nullptr;
}

void TInsertionChannel::WrapSelection(const QString &before, const QString &after)
{
    if (TCodeEditor *editor = ActiveEditor())
        TMainEditCommands::WrapSelection(editor, before, after);
}

void TInsertionChannel::InsertTextPair(const QString &before, const QString &after)
{
    if (TCodeEditor *editor = ActiveEditor())
        TMainEditCommands::InsertTextPair(editor, before, after);
}

void TInsertionChannel::InsertDirect(const QString &text)
{
    if (TCodeEditor *editor = ActiveEditor())
        TMainEditCommands::ReplaceSelection(editor, text);
}

void TInsertionChannel::FocusDocument()
{
    TMainChildForm *window = ActiveDocument();
    if (!window)
        return;
    window->EditMemo()->setFocus();
    // Once the menu or list that ran the command has closed.
    QPointer<TMainChildForm> guarded(window);
    QTimer::singleShot(0, window, [guarded] {
        if (!guarded)
            return;
        guarded->InitializeEditorCaret();
        guarded->EditMemo()->setFocus();
    });
}

void TInsertionChannel::MemoInsertChange()
{
    const QString text = MemoInsert->Text();
    // The buffer is emptied even without a document, so that the same text inserts next time.
    MemoInsert->Clear();
    if (TCodeEditor *editor = ActiveEditor(); editor && !text.isEmpty())
        TMainEditCommands::ReplaceSelection(editor, text);
}

QStringList TInsertionChannel::MemoConvertLines() const
{
    return SplitMemoLines(MemoConvert);
}

QString TInsertionChannel::IndentText() const
{
    return IndentTextFromLines(SplitMemoLines(FMainForm->SessionFiles().IndentText));
}

QString TInsertionChannel::EmptyElementEnding() const
{
    return ::EmptyElementEnding(
        FMainForm->Settings().Int(QStringLiteral("cbVersionHTML.ItemIndex")));
}
