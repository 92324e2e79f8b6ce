/*
 * Forwards the ICommands calls to the main window and passes two of the window's signals on as the
 * interface's own. Nothing is cached, so an answer shows the window's state at the moment of the
 * call.
 */
#include "app/host/uMainCommands.h"

#include "app/mainform/Main.h"
#include "app/mainform/uMainMenus.h"
#include "shell/ui/host/uMainItems.h"

#include <QMdiArea>
#include <QMenuBar>

TMainCommands::TMainCommands(TMainForm *window) : ICommands(window), FWindow(window)
{
    connect(window, &TMainForm::commandStateUpdated, this, &ICommands::commandStateUpdated);
    connect(window, &TMainForm::completionShortcutChanged, this,
            &ICommands::completionShortcutChanged);
}

TCommandBinder *TMainCommands::Binder() const
{
    return FWindow->Binder();
}

QList<QAction *> TMainCommands::Items(const QString &name) const
{
    // Looks through the main window only, whereas the SetItem calls below also reach the items of
    // the active document window.
    return FindItems(FWindow, FWindow->MDIArea(), name);
}

QMenuBar *TMainCommands::MenuBar() const
{
    return FWindow->menuBar();
}

void TMainCommands::SetItemEnabled(const char *name, bool enabled)
{
    FWindow->SetItemEnabled(name, enabled);
}

void TMainCommands::SetItemChecked(const char *name, bool checked)
{
    FWindow->SetItemChecked(name, checked);
}

void TMainCommands::SetItemVisible(const char *name, bool visible)
{
    FWindow->SetItemVisible(name, visible);
}

void TMainCommands::AddWindowAction(QAction *action)
{
    FWindow->addAction(action);
}

void TMainCommands::UpdateCommandState(int count)
{
    FWindow->UpdateCommandState(count);
}

QKeySequence TMainCommands::CompletionShortcut() const
{
    // The menu object is used without a check, so this must not be asked before the window's
    // constructor has made it.
    return FWindow->Menus()->CompletionShortcut();
}
