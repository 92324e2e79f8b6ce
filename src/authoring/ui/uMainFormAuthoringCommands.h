#pragma once

#include <QObject>

class TMainForm;

// The main window's commands and start-up and closing steps that belong to the authoring aids
// subsystem. The main window creates one and calls these at their moments; until the subsystem
// is built they do nothing.
class TMainFormAuthoringCommands : public QObject
{
    Q_OBJECT

public:
    explicit TMainFormAuthoringCommands(TMainForm *mainForm);

    // Loads the code library chosen in the library selector.
    void cb_lib_selectorChange();
    // Frees the code library tree's records and clears it.
    void FreeCodeLibrary();

private:
    TMainForm *FMainForm;
};
