/*
 * Carries out small tasks for one document window by reaching into the main window's menus, child
 * objects and services. No document state is kept here: each call reads the editor, file name or
 * shortcut afresh. Objects in the main window are looked up by object name, so those names must
 * match.
 */
#include "app/document/MainCldKeys.h"

#include "app/docking/uToolbarCustomizer.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/uMainMenus.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uSearchService.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QLineEdit>
#include <QShowEvent>

// The window is also the QObject parent and so deletes this object; both pointers are borrowed.
TMainCldKeys::TMainCldKeys(TMainChildForm *window, TMainForm *mainForm)
    : QObject(window), FWindow(window), FMainForm(mainForm)
{}

void TMainCldKeys::SetCompletionShortcut()
{
    // Clearing must come first, or it would remove the key added next.
    FWindow->EditMemo()->ClearCompletionKeys();
    FWindow->EditMemo()->AddCompletionKey(FMainForm->Menus()->CompletionShortcut());
}

void TMainCldKeys::PrintFileName()
{
    // The field is created once, owned by the main window, and reused by later calls.
    auto *edit = FMainForm->findChild<QLineEdit *>(wnd::PathNameEdit);
    if (!edit) {
        edit = new QLineEdit(FMainForm);
        edit->setObjectName(wnd::PathNameEdit);
        edit->hide();
    }
    edit->setText(FWindow->File().FFileName);
}

void TMainCldKeys::EditorToolbarDockChanged()
{
    if (TToolbarCustomizer *customizer = FMainForm->Customizer())
        customizer->Save();
}

TMainChildForm::TReplaceAction TMainCldKeys::EditMemoReplaceText(const QString &search,
                                                                 const QString &replace, int line,
                                                                 int column)
{
    // The comparison is case-sensitive, so replacing "foo" with "Foo" still asks.
    if (search == replace)
        return TMainChildForm::raSkip;
    switch (FMainForm->Host().Search->ConfirmReplace(FWindow, search, line, column)) {
    case ISearchService::raYes:
        return TMainChildForm::raReplace;
    case ISearchService::raNo:
        return TMainChildForm::raSkip;
    case ISearchService::raYesToAll:
        return TMainChildForm::raReplaceAll;
    case ISearchService::raCancel:
        break;
    }
    // Cancel, and any answer not listed above, ends here.
    return TMainChildForm::raCancel;
}

void TMainCldKeys::FollowFindWindow()
{
    // The Find and Replace window, while it is open, follows the active document.
    const ISearchService *search = FMainForm->Host().Search;
    if (!search || !search->HasSearchWindow())
        return;
    if (QAction *find = FMainForm->findChild<QAction *>(cmd::acSearchReplace))
        find->trigger();
}
