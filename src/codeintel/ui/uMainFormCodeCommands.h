#pragma once

#include "codeintel/CodeSearchRec.h"
#include "codeintel/uCodeFormatOptions.h"
#include "codeintel/uWebCodeFormat.h"

#include <QObject>

#include <memory>

class QLineEdit;
class QModelIndex;
class QWidget;
class TMainChildForm;
class TMainForm;
class TCodeCompletionHooks;
class TSettingsStore;
class TWebCodeExplorer;
class TWebJumpHistoryManager;
class TWebJumpHistoryButtons;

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
    // Jumps to a declaration record: its file's document is activated or opened, the line centred,
    // the name selected and the editor focused. False when the file cannot be opened.
    bool GotoSearchRec(const TCodeSearchRec &rec);

    // The code explorer of the current file, in the dock panel "PanelContainerDocBrowser" below
    // its filter box.
    TWebCodeExplorer *CodeExplorer() const { return FCodeExplorer; }
    QLineEdit *CodeExplorerFilter() const { return FCodeExplorerFilter; }
    // The documents' completion popup, parameter hint and their key hooks (made with the first
    // document).
    TCodeCompletionHooks *CompletionHooks() const { return FCompletionHooks; }
    // The explorer's events: a double click (or Enter) acts on the node and gives the document the
    // focus, an include of a plain name opening that file from the document's folder; choosing a
    // node with the keys or the mouse moves the document's caret to it; the filter box filters
    // after a pause; references handed over lead to their declaration.
    void CodeExplorerDblClick(const QModelIndex &index);
    void CodeExplorerFocusChanged(const QModelIndex &index);
    void CodeExplorerFilterChange();
    void CodeExplorerGotoFile(const TCodeSearchRecArray &list);

    // The navigation history the main window's jumps are recorded in, stepped by the Back and
    // Forward buttons of the "Jump History" toolbar.
    TWebJumpHistoryManager *WebJumpHistoryManager() const { return FWebJumpHistoryManager; }

    // With intelligent highlighting on, the active document takes the mixed-language
    // highlighter; otherwise nothing happens.
    void actSetIntelligentHighlighterExecute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DocumentOpened(TMainChildForm *window);
    void CreateCodeExplorer();
    void CreateJumpHistory();
    // Acts on the node in the active document's editor; false without a document.
    bool GotoNode(const QModelIndex &index);
    void focusDocument();

    TMainForm *FMainForm;
    std::unique_ptr<IXMLCodeFormatType> FCodeFormat;
    std::unique_ptr<TWebCodeFormat> FWebCodeFormat;
    TCodeSearchRecArray FSearchResults;
    QWidget *FCodeExplorerPanel = nullptr;
    QLineEdit *FCodeExplorerFilter = nullptr;
    TWebCodeExplorer *FCodeExplorer = nullptr;
    TCodeCompletionHooks *FCompletionHooks = nullptr;
    TWebJumpHistoryManager *FWebJumpHistoryManager = nullptr;
    TWebJumpHistoryButtons *FJumpHistoryButtons = nullptr;
};
