#pragma once

#include <QObject>
#include <QString>

struct THost;
class TSettingsStore;

// The Tools menu's external programs: the Application Manager, the FTP client, the text
// differencing tool, opening php.ini, and the captions the Tools menu takes when it opens.
class TExternalToolCommands : public QObject
{
    Q_OBJECT

public:
    explicit TExternalToolCommands(THost &host);

    void CreateCommands();

    void btn_application_managerClick();
    void btn_ftpClick();
    void btn_phpiniClick();
    // Tools > FileDiff...: the configured text differencing tool, started without parameters.
    void btn_textdiffClick();
    void Menu_ToolsPopup();

    // The program a path setting names: a bare name is looked up on the PATH, a path must be a
    // file. Empty when there is none.
    static QString ProgramPath(const QString &setting);

private:
    // Starts the program the setting names, without parameters; without one, says `missing` and
    // opens the preferences on the Integrations page.
    void startConfiguredProgram(const char *setting, const QString &missing);

    THost &FHost;
    // The main window's settings store, which lives as long as the window.
    TSettingsStore &FSettings;
};
