#pragma once

#include "app/document/MainCld.h"

#include <QObject>

// The document window's keys and the main window's commands it follows: the completion key, the
// replace prompt, the find window, the print name and the toolbar positions.
class TMainCldKeys : public QObject
{
public:
    TMainCldKeys(TMainChildForm *window, TMainForm *mainForm);

    // The completion command of the editor takes the main window's completion key alone.
    void SetCompletionShortcut();
    // The document's name into the main window's hidden PathNameEdit (printing reads it there).
    void PrintFileName();
    // The window's toolbar moved: the toolbar positions are saved.
    void EditorToolbarDockChanged();
    // Asks whether to replace this match of the search text ("Confirm replace"); a match whose
    // replacement is the same text is skipped without a question. Line and column are 1-based.
    TMainChildForm::TReplaceAction
    EditMemoReplaceText(const QString &search, const QString &replace, int line, int column);
    // When the find and replace window exists, it is made to follow the documents (the main
    // window's Find command runs); at the first showing and after closing.
    void FollowFindWindow();

private:
    TMainChildForm *FWindow;
    TMainForm *FMainForm;
};
