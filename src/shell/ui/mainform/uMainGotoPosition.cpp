/*
 * Moves the caret to a file position and feeds the jump history around the move. GotoFilePosition
 * stores the place being left through BeginJump, opens the file and places the caret; its guard's
 * destructor calls EndJump on the way out, so the two stay paired on early returns too. A replay
 * from the history enters through WebJumpHistoryManagerExecute, which records nothing itself.
 */
#include "codeintel/WebJumpHistory.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/mainform/Main.h"

namespace {

// The column comes first here, whereas SetCaret takes the line first.
TBufferCoord caretOf(const TMainChildForm *window)
{
    return {window->EditMemo->CaretColumn(), window->EditMemo->CaretLine()};
}

} // namespace

void TMainForm::BeginJump()
{
    if (!WebJumpHistoryManager)
        return;
    if (const TMainChildForm *window = ActiveDocument())
        WebJumpHistoryManager->SetJumpOrigin(window->FFileName, caretOf(window));
    else
        WebJumpHistoryManager->ClearJumpOrigin();
}

void TMainForm::EndJump()
{
    if (!WebJumpHistoryManager)
        return;
    if (const TMainChildForm *window = ActiveDocument())
        WebJumpHistoryManager->AddJump(window->FFileName, caretOf(window));
}

bool TMainForm::GotoFilePosition(const QString &file, int line, bool isExecutionPoint)
{
    // The execution point is not a jump of the user's.
    const bool record = !isExecutionPoint;
    if (record)
        BeginJump();
    // The place reached is recorded however the move ends.
    struct TEndJump
    {
        TMainForm *Form;
        bool Record;
        ~TEndJump()
        {
            if (Record)
                Form->EndJump();
        }
    } endJump{this, record};

    if (!OpenDocument(file))
        return false;
    TMainChildForm *window = ActiveDocument();
    if (!window)
        return false;
    if (line > 0) {
        const int target = qMin(line, qMax(1, window->EditMemo->lines()));
        window->EditMemo->SetCaret(target, 1);
        window->EditMemo->ensureLineVisible(target - 1);
        if (!isExecutionPoint)
            window->SetHighlightedLine(target);
    }
    window->EditMemo->setFocus();
    return true;
}

void TMainForm::WebJumpHistoryManagerExecute(QObject *, const QString &fileName, TBufferCoord caret)
{
    if (!ActivateOpenDocument(fileName) && !OpenDocument(fileName))
        return;
    TMainChildForm *window = ActiveDocument();
    if (!window)
        return;
    window->EditMemo->SetCaret(qMax(1, caret.Line), qMax(1, caret.Char));
    window->EditMemo->ensureCursorVisible();
    window->EditMemo->setFocus();
}
