#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QDockWidget;
class QMainWindow;
class QWidget;
class TMainHighlighters;
class TMainStatusBar;
class TSettingsStore;
struct TUserSessionFiles;

// The main window as a place the subsystems' windows live in: the parent of their dialogs and
// the title of their messages, the status bar, the dock panels, the settings and the files of the
// user data folder. The program implements it and hands it to every subsystem's commands and
// windows when it assembles the main window.
class IWorkbench
{
public:
    virtual ~IWorkbench() = default;

    // The main window: the parent of dialogs and messages, and the dock panels' window.
    virtual QMainWindow *Window() const = 0;
    // The main window's title, which messages carry as theirs.
    virtual QString Title() const = 0;
    virtual TMainStatusBar *StatusBar() const = 0;
    // A dock panel by its name; null when there is none.
    virtual QDockWidget *DockableWindow(const QString &name) const = 0;
    virtual QList<QDockWidget *> DockableWindows() const = 0;
    // A panel whose colours follow the theme.
    virtual void AddThemedPanel(QWidget *panel) = 0;
    // The page shown while no document is open.
    virtual QWidget *StartPage() const = 0;

    // The settings store; the preferences dialog edits a copy and assigns it back.
    virtual TSettingsStore &Settings() = 0;
    // The file the settings are kept in.
    virtual QString SettingsFileName() const = 0;
    // The stored settings have been applied (start-up has passed its first showing).
    virtual bool SettingsApplied() const = 0;
    // The session files of the user data folder, read while the settings are applied and written
    // at closing.
    virtual TUserSessionFiles &SessionFiles() = 0;
    // The user data folder and the program's folder, each with a trailing "/".
    virtual QString UserDataFolder() const = 0;
    virtual QString ProgramFolder() const = 0;
    // Temporary files made during this run; deleted at closing.
    virtual QStringList &TemporaryFiles() = 0;
    // The new-PHP-document template.
    virtual QString &TemplatePHP() = 0;
    // The highlighters every document window shares.
    virtual TMainHighlighters *Highlighters() const = 0;
    // Opens the preferences at a page.
    virtual void ShowPreferencesPage(const QString &page) = 0;
    // The preferences were accepted: the documents' tab layout, the open documents and the code
    // completion take the settings as they are now.
    virtual void actTabLayout() = 0;
    virtual void actSetChangesExecute() = 0;
    virtual void actSetCodeManagerCompletionOptionsExecute() = 0;
    // Copies the program's auto-complete list into the user data folder when it has none there.
    virtual void WriteAutoCompleteCopy() = 0;
    // The program is closing; it was asked to end while transfers ran under their progress
    // windows.
    virtual bool IsClosing() const = 0;
    virtual bool EndRequested() const = 0;
    // The program ends for a termination signal.
    virtual bool EndedBySignal() const = 0;
};
