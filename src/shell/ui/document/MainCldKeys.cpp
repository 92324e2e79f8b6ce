/*
 * Ties a document window to things its main form owns: the completion shortcut, a hidden field
 * holding the file name, the toolbar layout, and the search window. Helper widgets and actions are
 * looked up by object name at each call, so a missing one is created or the step is skipped. The
 * replace prompt stands apart and turns a dialog result into an action for the replace loop.
 */
#include "shell/ui/docking/uToolbarCustomizer.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/ui/uConfirmReplaceDialog.h"

#include <QAction>
#include <QLineEdit>
#include <QShowEvent>

void TMainChildForm::SetCompletionShortcut()
{
    EditMemo->ClearCompletionKeys();
    EditMemo->AddCompletionKey(FMainForm->CompletionShortcut());
}

void TMainChildForm::PrintFileName()
{
    auto *edit = FMainForm->findChild<QLineEdit *>(wnd::PathNameEdit);
    if (!edit) {
        edit = new QLineEdit(FMainForm);
        edit->setObjectName(wnd::PathNameEdit);
        edit->hide();
    }
    edit->setText(FFileName);
}

void TMainChildForm::EditorToolbarDockChanged()
{
    if (TToolbarCustomizer *customizer = FMainForm->Customizer())
        customizer->Save();
}

TMainChildForm::TReplaceAction TMainChildForm::EditMemoReplaceText(const QString &search,
                                                                   const QString &replace, int line,
                                                                   int column)
{
    // An identical replacement is skipped without a prompt; the comparison is case-sensitive, so
    // "Foo" to "foo" still asks.
    if (search == replace)
        return raSkip;
    TConfirmReplaceDialog dialog(this);
    dialog.SetMatchText(search, column, line);
    switch (dialog.exec()) {
    case TConfirmReplaceDialog::mrYes:
        return raReplace;
    case TConfirmReplaceDialog::mrNo:
        return raSkip;
    case TConfirmReplaceDialog::mrYesToAll:
        return raReplaceAll;
    default:
        return raCancel;
    }
}

void TMainChildForm::FollowFindWindow()
{
    if (!FMainForm->findChild<QWidget *>(wnd::frmSearchReplace))
        return;
    if (QAction *find = FMainForm->findChild<QAction *>(cmd::acSearchReplace))
        find->trigger();
}

void TMainChildForm::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window, and must not trigger the search action.
    if (!FShown && !event->spontaneous()) {
        FShown = true;
        FollowFindWindow();
    }
}
