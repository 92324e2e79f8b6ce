#pragma once

#include <QObject>

class TMainForm;

// The main window's commands and start-up and closing steps that belong to the tools and
// preferences subsystem. The main window creates one and calls these at their moments; until the
// subsystem is built they do nothing.
class TMainFormToolCommands : public QObject
{
    Q_OBJECT

public:
    explicit TMainFormToolCommands(TMainForm *mainForm);

    // Fills empty program-path settings with the programs found on this machine.
    void actDetectProgramsExecute();
    // Opens the database pages in the database panel's browser.
    void actLoadDBExecute();

private:
    TMainForm *FMainForm;
};
