#pragma once

#include <QObject>

class TMainForm;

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
    // Opens the database pages in the database panel's browser.
    void actLoadDBExecute();
    // The preferences dialog, modal, on the page named ("editor" when empty).
    void ShowPreferences(const QString &page);
    // Help > About.
    void ShowAbout();

private:
    TMainForm *FMainForm;
};
