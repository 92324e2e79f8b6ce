#include "app/document/MainCldKeys.h"

#include "app/docking/uToolbarCustomizer.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/search/ui/uConfirmReplaceDialog.h"
#include "workspace/search/ui/uMainFormSearchCommands.h"

#include <QAction>
#include <QLineEdit>
#include <QShowEvent>

TMainCldKeys::TMainCldKeys(TMainChildForm *window, TMainForm *mainForm)
    : QObject(window), FWindow(window), FMainForm(mainForm)
{}

void TMainCldKeys::SetCompletionShortcut()
{
    FWindow->EditMemo()->ClearCompletionKeys();
    FWindow->EditMemo()->AddCompletionKey(FMainForm->CompletionShortcut());
}

void TMainCldKeys::PrintFileName()
{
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
    if (search == replace)
        return TMainChildForm::raSkip;
    TConfirmReplaceDialog dialog(FWindow);
    dialog.SetMatchText(search, column, line);
    switch (dialog.exec()) {
    case TConfirmReplaceDialog::mrYes:
        return TMainChildForm::raReplace;
    case TConfirmReplaceDialog::mrNo:
        return TMainChildForm::raSkip;
    case TConfirmReplaceDialog::mrYesToAll:
        return TMainChildForm::raReplaceAll;
    default:
        return TMainChildForm::raCancel;
    }
}

void TMainCldKeys::FollowFindWindow()
{
    // The Find and Replace window, while it is open, follows the active document.
    TMainFormSearchCommands *search = FMainForm->SearchCommands();
    if (!search || !search->SearchWindow())
        return;
    if (QAction *find = FMainForm->findChild<QAction *>(cmd::acSearchReplace))
        find->trigger();
}
