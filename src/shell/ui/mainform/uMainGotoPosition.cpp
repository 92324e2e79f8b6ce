#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/mainform/Main.h"

bool TMainForm::GotoFilePosition(const QString &file, int line, bool isExecutionPoint)
{
    if (!OpenDocument(file))
        return false;
    TMainChildForm *window = ActiveDocument();
    if (!window)
        return false;
    const int last = qMax(1, window->EditMemo->lines());
    const int target = qBound(1, line, last);
    window->EditMemo->SetCaret(target, 1);
    window->EditMemo->ensureLineVisible(target - 1);
    if (!isExecutionPoint)
        window->SetHighlightedLine(target);
    window->EditMemo->setFocus();
    return true;
}
