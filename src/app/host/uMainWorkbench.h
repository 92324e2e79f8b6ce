/*
 * Declares the adapter that shows the main window to the subsystems as an IWorkbench: the place
 * their panels live in and the holder of shared settings and files.
 */
#pragma once

#include "shell/ui/host/uWorkbench.h"

class TMainForm;

// The main window as the place the subsystems' windows live in.
class TMainWorkbench : public IWorkbench
{
public:
    explicit TMainWorkbench(TMainForm *window);

    QMainWindow *Window() const override;
    QString Title() const override;
    TMainStatusBar *StatusBar() const override;
    QDockWidget *DockableWindow(const QString &name) const override;
    QList<QDockWidget *> DockableWindows() const override;
    void AddThemedPanel(QWidget *panel) override;
    QWidget *StartPage() const override;
    // Not const, like the other getters that hand out a modifiable reference: callers can change
    // the window's own object through it.
    TSettingsStore &Settings() override;
    QString SettingsFileName() const override;
    bool SettingsApplied() const override;
    TUserSessionFiles &SessionFiles() override;
    QString UserDataFolder() const override;
    QString ProgramFolder() const override;
    QStringList &TemporaryFiles() override;
    QString &TemplatePHP() override;
    TMainHighlighters *Highlighters() const override;
    void ShowPreferencesPage(const QString &page) override;
    void actTabLayout() override;
    void actSetChangesExecute() override;
    void actSetCodeManagerCompletionOptionsExecute() override;
    void WriteAutoCompleteCopy() override;
    bool IsClosing() const override;
    bool EndRequested() const override;
    bool EndedBySignal() const override;

private:
    // The adapter has no state besides this pointer, and the window behind it must outlive the
    // adapter.
    TMainForm *FWindow;
};
