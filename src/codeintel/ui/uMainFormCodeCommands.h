#pragma once

#include "codeintel/CodeSearchRec.h"
#include "codeintel/uCodeFormatOptions.h"
#include "codeintel/uWebCodeFormat.h"

#include <QObject>

#include <memory>

class TMainChildForm;
class TMainForm;
class TSettingsStore;

// The main window's commands and start-up and closing steps that belong to the code intelligence
// subsystem. The main window creates one and calls these at their moments.
class TMainFormCodeCommands : public QObject
{
    Q_OBJECT

public:
    explicit TMainFormCodeCommands(TMainForm *mainForm);
    ~TMainFormCodeCommands() override;

    // Makes the commands' actions once the main window's menus exist.
    void CreateCommands();

    // Loads the beautifier profiles file of the user data folder, or makes a new document with the
    // "Default" profile, and loads the last used profile's options into the beautifier.
    void LoadCodeFormatProfiles();
    // Saves the beautifier profiles to their file.
    void SaveCodeFormatProfiles();
    IXMLCodeFormatType *CodeFormat() const { return FCodeFormat.get(); }
    // The beautifier, scanning with the main window's HTML highlighter.
    TWebCodeFormat *WebCodeFormat() const { return FWebCodeFormat.get(); }
    // The completion, code explorer and completion timer settings into the code manager.
    void ApplyCompletionSettings(const TSettingsStore &settings);
    // The delay lists of the completion settings: "250", "500", then "1000" to "10000" in steps
    // of 500 ("5500" twice). -1 for an index outside the list.
    static int DelayListValue(int index);
    // Gives the code manager the syntax-check settings.
    void ApplySyntaxCheckSettings();
    // Releases the declaration search results.
    void FreeSearchResults();
    // Jumps to the declaration of the name, letting the user pick among several.
    void GotoDeclaration(const QString &name);
    // With intelligent highlighting on, the active document takes the mixed-language
    // highlighter; otherwise nothing happens.
    void actSetIntelligentHighlighterExecute();

private:
    void DocumentOpened(TMainChildForm *window);

    TMainForm *FMainForm;
    std::unique_ptr<IXMLCodeFormatType> FCodeFormat;
    std::unique_ptr<TWebCodeFormat> FWebCodeFormat;
    TCodeSearchRecArray FSearchResults;
};
