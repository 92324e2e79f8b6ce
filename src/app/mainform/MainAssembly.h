#pragma once

#include "app/mainform/Main.h"

#include <utility>

// The main window put together from its parts and the other subsystems' commands: the program's
// start runs its steps through here, and a test builds the window the same way. What is made of
// the window's parts (the services, the subsystems' command owners, the menus, the documents) is
// reached through here too; the window itself offers only the operations the other windows use.
class TMainAssembly
{
public:
    // The windows that live as long as the program, in their fixed order (after the main window
    // is made, before it is shown).
    static void CreateProgramForms(TMainForm &form) { form.CreateProgramForms(); }
    static void CloseOnSignal(TMainForm &form) { form.CloseOnSignal(); }
    // The settings file as the program read it before the window was made.
    static void UseReadSettings(TMainForm &form, TSettingsStore settings,
                                const TSettingsLoadResult &result)
    {
        form.UseReadSettings(std::move(settings), result);
    }
    // The user data folder, with a trailing "/" (made when missing), and the settings file in it.
    static QString UserDataFolder() { return TMainForm::UserDataFolder(); }
    static QString SettingsFileName() { return TMainForm::SettingsFileName(); }

    // The parts the window is made of, and the services and subsystems' command owners the
    // assembly made for it.
    static THost &Host(const TMainForm &form) { return form.Host(); }
    static TMainFormCodeCommands *CodeCommands(const TMainForm &form)
    {
        return form.CodeCommands();
    }
    static TMainFormWorkspaceCommands *WorkspaceCommands(const TMainForm &form)
    {
        return form.WorkspaceCommands();
    }
    static TMainFormFtpCommands *FtpCommands(const TMainForm &form) { return form.FtpCommands(); }
    static TMainFormSearchCommands *SearchCommands(const TMainForm &form)
    {
        return form.SearchCommands();
    }
    static TMainFormProjectCommands *ProjectCommands(const TMainForm &form)
    {
        return form.ProjectCommands();
    }
    static TMainFormDebugCommands *DebugCommands(const TMainForm &form)
    {
        return form.DebugCommands();
    }
    static TMainFormAuthoringCommands *AuthoringCommands(const TMainForm &form)
    {
        return form.AuthoringCommands();
    }
    static TMainFormToolCommands *ToolCommands(const TMainForm &form)
    {
        return form.ToolCommands();
    }
    static TCommandBinder *Binder(const TMainForm &form) { return form.Binder(); }
    static TMainMenus *Menus(const TMainForm &form) { return form.Menus(); }
    static TMainActions *MainActions(const TMainForm &form) { return form.MainActions(); }
    static TShortcutRouter *ShortcutRouter(const TMainForm &form) { return form.ShortcutRouter(); }
    static TToolbarCustomizer *Customizer(const TMainForm &form) { return form.Customizer(); }
    static TThemeSwitcher *ThemeSwitcher(const TMainForm &form) { return form.ThemeSwitcher(); }
    static TMainThemes *Themes(const TMainForm &form) { return form.Themes(); }
    static TDockLayouts *Layouts(const TMainForm &form) { return form.Layouts(); }
    static QComboBox *LayoutBox(const TMainForm &form) { return form.LayoutBox(); }
    static QList<QToolBar *> UserToolbars(const TMainForm &form) { return form.UserToolbars(); }
    static TMainRecentFiles *Recent(const TMainForm &form) { return form.Recent(); }
    static TMainNewDocuments *NewDocuments(const TMainForm &form) { return form.NewDocuments(); }
    static TMainFileCommands *FileCommands(const TMainForm &form) { return form.FileCommands(); }
    static TMainHelpCommands *HelpCommands(const TMainForm &form) { return form.HelpCommands(); }
    static TMainPrintCommands *PrintCommands(const TMainForm &form) { return form.PrintCommands(); }
    static TMainPreview *Preview(const TMainForm &form) { return form.Preview(); }
    static TDocumentArea *DocumentArea(const TMainForm &form) { return form.DocumentArea(); }
    static QMdiArea *MDIArea(const TMainForm &form) { return form.MDIArea(); }
    static QWidget *StartPage(const TMainForm &form) { return form.StartPage(); }

    // The window's own documents, state and steps that no service offers.
    static TMainChildForm *ActiveDocument(const TMainForm &form) { return form.ActiveDocument(); }
    static bool CloseCancelled(const TMainForm &form) { return form.CloseCancelled(); }
    static QList<TMainChildForm *> Documents(const TMainForm &form) { return form.Documents(); }
    static bool HandOverGateOpen(const TMainForm &form) { return form.HandOverGateOpen(); }
    static IWebJumpHistory *JumpHistory(const TMainForm &form) { return form.JumpHistory(); }
    static void MenuItemFileOpenClick(TMainForm &form) { form.MenuItemFileOpenClick(); }
    static bool OpeningFiles(const TMainForm &form) { return form.OpeningFiles(); }
    static int PanelHideDelay(const TMainForm &form) { return form.PanelHideDelay(); }
    static const QStringList &PendingFiles(const TMainForm &form) { return form.PendingFiles(); }
    static int &PreviewCounter(TMainForm &form) { return form.PreviewCounter(); }
    static void SetCloseCancelled(TMainForm &form, bool cancelled)
    {
        form.SetCloseCancelled(cancelled);
    }
    static void actSetUpstartExecute(TMainForm &form) { form.actSetUpstartExecute(); }
};
