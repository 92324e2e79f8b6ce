#pragma once

#include <QObject>

class TMainForm;

// The main window's commands and start-up and closing steps that belong to the code intelligence
// subsystem. The main window creates one and calls these at their moments; until the subsystem
// is built they do nothing.
class TMainFormCodeCommands : public QObject
{
    Q_OBJECT

public:
    explicit TMainFormCodeCommands(TMainForm *mainForm);

    // Loads the beautifier profiles file of the user data folder, or makes a new document with the
    // "Default" profile, and loads the last used profile's options into the beautifier.
    void LoadCodeFormatProfiles();
    // Saves the beautifier profiles to their file.
    void SaveCodeFormatProfiles();
    // Gives the code manager the syntax-check settings.
    void ApplySyntaxCheckSettings();
    // Releases the declaration search results.
    void FreeSearchResults();
    // Jumps to the declaration of the name, letting the user pick among several.
    void GotoDeclaration(const QString &name);

private:
    TMainForm *FMainForm;
};
