/*
 * Gives the subsystems' windows access to the main window's panels, settings, session data and
 * closing state by forwarding each IWorkbench call. Several getters return references to the
 * window's own objects, so writing through them changes the state the window later saves or cleans
 * up.
 */
#include "app/host/uMainWorkbench.h"

#include "app/docking/uDockLayouts.h"
#include "app/mainform/Main.h"
#include "app/mainform/uMainPreview.h"
#include "app/mainform/uMainThemes.h"

TMainWorkbench::TMainWorkbench(TMainForm *window) : FWindow(window) {}

QMainWindow *TMainWorkbench::Window() const
{
    return FWindow;
}

QString TMainWorkbench::Title() const
{
    return FWindow->windowTitle();
}

TMainStatusBar *TMainWorkbench::StatusBar() const
{
    return FWindow->MainStatusBar();
}

QDockWidget *TMainWorkbench::DockableWindow(const QString &name) const
{
    return FWindow->Layouts()->DockableWindow(name);
}

QList<QDockWidget *> TMainWorkbench::DockableWindows() const
{
    return FWindow->Layouts()->DockableWindows();
}

void TMainWorkbench::AddThemedPanel(QWidget *panel)
{
    // The main window makes its themes object partway through its constructor. A panel handed over
    // before that is not remembered here and has to be added again later.
    if (TMainThemes *themes = FWindow->Themes())
        themes->AddThemedPanel(panel);
}

QWidget *TMainWorkbench::StartPage() const
{
    return FWindow->StartPage();
}

TSettingsStore &TMainWorkbench::Settings()
{
    // This is the live store: a value set through it is part of what the window writes to the
    // settings file at closing.
    return FWindow->Settings();
}

QString TMainWorkbench::SettingsFileName() const
{
    return TMainForm::SettingsFileName();
}

bool TMainWorkbench::SettingsApplied() const
{
    return FWindow->SettingsApplied();
}

TUserSessionFiles &TMainWorkbench::SessionFiles()
{
    return FWindow->SessionFiles();
}

QString TMainWorkbench::UserDataFolder() const
{
    return TMainForm::UserDataFolder();
}

QString TMainWorkbench::ProgramFolder() const
{
    return TMainForm::ProgramFolder();
}

QStringList &TMainWorkbench::TemporaryFiles()
{
    // A path appended here goes into the window's own list of temporary files, not into a copy.
    return FWindow->TempFiles();
}

QString &TMainWorkbench::TemplatePHP()
{
    return FWindow->TemplatePHP();
}

TMainHighlighters *TMainWorkbench::Highlighters() const
{
    // The first call may be slow, because the window applies highlighter settings still pending
    // before it answers.
    return FWindow->Highlighters();
}

void TMainWorkbench::ShowPreferencesPage(const QString &page)
{
    FWindow->Preview()->ShowPreferencesPage(page);
}

void TMainWorkbench::actTabLayout()
{
    FWindow->actTabLayout();
}

void TMainWorkbench::actSetChangesExecute()
{
    // Besides the shared highlighters, this makes each open document window update itself.
    FWindow->actSetChanges();
}

void TMainWorkbench::actSetCodeManagerCompletionOptionsExecute()
{
    FWindow->actSetCodeManagerCompletionOptionsExecute();
}

void TMainWorkbench::WriteAutoCompleteCopy()
{
    // Nothing is returned on failure, because the window shows the error itself.
    FWindow->WriteAutoCompleteCopy();
}

bool TMainWorkbench::IsClosing() const
{
    return FWindow->IsClosing();
}

bool TMainWorkbench::EndRequested() const
{
    // Turns true when a close was put off for running transfers, so it can be set while IsClosing
    // is still false.
    return FWindow->EndRequested();
}

bool TMainWorkbench::EndedBySignal() const
{
    return FWindow->EndedBySignal();
}
