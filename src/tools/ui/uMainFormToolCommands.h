#pragma once

#include <QObject>
#include <QStringList>

class TMainForm;
class TSettingsStore;
class QTreeWidget;

// The main window's commands and start-up and closing steps that belong to the tools and
// preferences subsystem. The main window creates one and calls these at their moments.
class TMainFormToolCommands : public QObject
{
    Q_OBJECT

public:
    explicit TMainFormToolCommands(TMainForm *mainForm);

    // Connects the commands once the main window's menus exist.
    void CreateCommands();

    // Fills empty program-path settings with the programs found on this machine.
    void actDetectProgramsExecute();
    // The settings actDetectProgramsExecute fills: each empty program path takes the program
    // found on the search path (the system PATH when empty), the web root its folder when it
    // exists. Returns the names of the settings filled.
    static QStringList DetectPrograms(TSettingsStore &settings, const QStringList &searchPath = {},
                                      const QString &webRoot = QStringLiteral("/var/www/html/"));
    // Opens the database pages in the database panel's browser; without an address, says so
    // and opens the preferences.
    void actLoadDBExecute();
    // The database panel's list of connections (name; server, user name, password, database,
    // port), made in the panel on first use.
    QTreeWidget *ListViewDB();
    // Fills ListViewDB from the connections read from "database.xml".
    void FillDatabaseList();
    // The preferences dialog, modal, on the page named ("editor" when empty).
    void ShowPreferences(const QString &page);
    // Help > About.
    void ShowAbout();

private:
    TMainForm *FMainForm;
};
