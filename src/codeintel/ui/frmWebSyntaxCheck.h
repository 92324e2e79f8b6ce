#pragma once

#include "codeintel/uWebSyntaxCheck.h"
#include "shell/ui/docking/uDockableForm.h"

class QTreeWidget;
struct THost;

// The "Syntax Check" window: created once at start-up, dockable, kept for the program's life.
// Its list shows the errors the live syntax check found in the current file; a document window
// that becomes the current file clears it.
class TfrmWebSyntaxCheck : public TDockableForm
{
    Q_OBJECT

public:
    // A double click jumps in the host's active document.
    explicit TfrmWebSyntaxCheck(THost &host);

    // At most this many errors are listed.
    static constexpr int MaxRows = 100;
    // Empties the list and lists the first MaxRows errors: kind, "Ln 12 : Col 5", message.
    void ShowErrors(const TCodeSyntaxErrorItems &errors);
    void Clear();
    // The selected row's line and column (0 when none is selected).
    int SelectedLine() const;
    int SelectedColumn() const;
    // Puts the active document's caret on the selected row's error, selects the token its
    // message quotes, and gives the document the focus; nothing without a selected row.
    void WebSyntaxCheckListDblClick();

    // The list, made when first needed.
    QTreeWidget *WebSyntaxCheckList();

protected:
    void CreateContent() override;

private:
    // Shows the kept errors in the list.
    void fillList();

    THost &FHost;
    TCodeSyntaxErrorItems FErrors;
    QTreeWidget *FList = nullptr;
};
