#pragma once

#include "codeintel/CodeSearchRec.h"
#include "codeintel/beautifier/uCodeFormatOptions.h"
#include "codeintel/beautifier/uWebCodeFormat.h"
#include "codeintel/insight/uCodeInsight.h"
#include "shell/ui/host/uCodeService.h"

#include <QObject>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QModelIndex;
class QStringListModel;
class QTimer;
class QWidget;
class TDocumentWindow;
class TCodeCompletionHooks;
class TGlobalCodeFilterForm;
class TMainFormSyntaxCheck;
class TSettingsStore;
class TWebCodeExplorer;
class TWebCodeManager;
class ICodeNavigatorEditor;
class TWebJumpHistoryManager;
class TWebJumpHistoryButtons;
class TfrmWebSyntaxCheck;
struct THost;

// The main window's commands and start-up and closing steps that belong to the code intelligence
// subsystem. The main window creates one and calls these at their moments; the other subsystems
// reach it through its door.
class TMainFormCodeCommands : public QObject, public ICodeService
{
    Q_OBJECT

public:
    TMainFormCodeCommands(THost &host, QObject *parent);
    ~TMainFormCodeCommands() override;

    // The code manager the main window makes with its document services; the commands use it
    // from their creation on.
    void SetCodeManager(TWebCodeManager *manager) { FCodeManager = manager; }
    TWebCodeManager *CodeManager() const override { return FCodeManager; }

    // Makes the commands' actions once the main window's menus exist.
    void CreateCommands();

    // Loads the beautifier profiles file of the user data folder, or makes a new document with the
    // "Default" profile, and loads the last used profile's options into the beautifier.
    void LoadCodeFormatProfiles();
    // Saves the beautifier profiles to their file; false with the system's reason in *error when
    // it could not be written.
    bool SaveCodeFormatProfiles(QString *error = nullptr);
    IXMLCodeFormatType *CodeFormat() const override { return FCodeFormat.get(); }
    // The beautifier, scanning with the main window's HTML highlighter.
    TWebCodeFormat *WebCodeFormat() const override { return FWebCodeFormat.get(); }
    // The completion, code explorer and completion timer settings into the code manager.
    void ApplyCompletionSettings(const TSettingsStore &settings) override;
    void ApplyCodeManagerSettings(const TSettingsStore &settings) override;
    // The delay lists of the completion settings: "250", "500", then "1000" to "10000" in steps
    // of 500 ("5500" twice). -1 for an index outside the list.
    static int DelayListValue(int index);
    // Gives the code manager the syntax-check settings.
    void ApplySyntaxCheckSettings();
    // Releases the declaration search results.
    void FreeSearchResults();

    // ---- declarations
    // Jumps to the declaration of the name: a single match at once, several through "Jump to
    // Declaration", none not at all.
    void GotoDeclaration(const QString &name) override;
    // "Jump to Declaration" over all parsed files with the kinds (1 functions, 2 classes and
    // interfaces, 4 constants, 8 variables) and the file (empty: every file) preset.
    void ShowDeclarations(quint8 kindFlags, const QString &fileName);
    // Jumps to a declaration record, recorded in the navigation history: its file's document is
    // activated or opened, the line centred, the name selected and the editor focused. False
    // when the file cannot be opened (nothing moves then).
    bool GotoSearchRec(const TCodeSearchRec &rec);
    // The class and function boxes of the Declarations toolbar follow the file the code explorer
    // shows; choosing an entry selects its name in the editor. Made when the toolbar first shows
    // (null until then).
    QComboBox *ClassList() const { return FClassList; }
    QComboBox *FunctionList() const { return FFunctionList; }
    void ClearDeclarationLists() override;
    const TCodeSearchRecArray &ClassResults() const { return FClassResults; }
    const TCodeSearchRecArray &FunctionResults() const { return FFunctionResults; }
    void CodeExplorerUpdateTree(const QString &fileName);
    void FillClassList(const QString &fileName);
    void FillFunctionList(const QString &fileName);
    void ClassListItemClick(int index);
    void FunctionListItemClick(int index);

    // ---- phpDoc comments
    enum TPhpDocOperation
    {
        pdFunction,
        pdSimpleFunction,
        pdClass,
        pdAllFunctions,
        pdAllSimpleFunctions,
        pdAllClasses
    };
    // Writes the comment blocks into the active document, or into every open document.
    void PhpDocExtract(TPhpDocOperation operation, bool allDocuments);
    // Whether the operation would find something in the active document.
    bool PhpDocAvailable(TPhpDocOperation operation);
    // The phpDoc items' states, as their menu opens.
    void btnDocumentationPopup();
    // Puts the documentation items of the main menu into the PHP toolbar's phpDocumentor
    // drop-down, below its wizard and tag items; called once that toolbar is made.
    void AttachPhpDocToolbarMenu();

    // ---- images, status and timers
    // The image of a code explorer node (indexes of VSTImage).
    static int CodeExplorerGetImageIndex(int nodeKind, int includeKind, bool expanded);
    // The image of a completion list entry, -1 for none.
    static int WebCodeManagerCompletionImageIndex(TCodeCompletionImage kind);
    // The status bar's parse status: "Parsing..." while the parser works, from
    // ParseStatusDelayMs after it starts.
    void WebCodeManagerThreadStatus(bool working);
    static constexpr int ParseStatusDelayMs = 500;
    QLabel *ParseStatus() const { return FParseStatus; }
    // 250 ms after it starts, the parameter hint of the call at the caret shows (with the
    // ToolTip setting on); the code library starts it after inserting a function.
    QTimer *TimerCodeHint() const { return FTimerCodeHint; }
    void StartCodeHint() override;
    // Shows the code manager's parameter hint again (the editors' hint keys and clicks).
    void ShowParamHint() override;
    void TimerCodeHintTimer();
    void TimerSynTimer();
    // "Configure..." of the code explorer: the preferences at the code explorer's page.
    void btn_ce_configureClick();
    void lbl_codemanagerClick() {}

    // The code explorer of the current file, in the dock panel "PanelContainerDocBrowser" below
    // its filter box.
    TWebCodeExplorer *CodeExplorer() const { return FCodeExplorer; }
    QLineEdit *CodeExplorerFilter() const { return FCodeExplorerFilter; }
    // The documents' completion popup, parameter hint and their key hooks (made with the first
    // document).
    TCodeCompletionHooks *CompletionHooks() const { return FCompletionHooks; }
    // The live syntax check's results in the main window.
    TMainFormSyntaxCheck *SyntaxCheck() const { return FSyntaxCheck; }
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
    // The live syntax check's dock window (made once; null before).
    void CreateSyntaxCheckWindow();
    TfrmWebSyntaxCheck *frmWebSyntaxCheck() const { return FSyntaxCheckWindow; }
    // Empties the syntax check's list (another document became the checked one).
    void ClearSyntaxCheckList() override;

    // With intelligent highlighting on, the active document takes the mixed-language
    // highlighter; otherwise nothing happens.
    void actSetIntelligentHighlighterExecute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DocumentOpened(TDocumentWindow *window);
    void CreateCodeExplorer();
    void CreateJumpHistory();
    void CreateDeclarationCommands();
    void CreatePhpDocCommands();
    void CreateStatus();
    // The declaration lists' jump, shared by the commands.
    // The declaration search over every parsed file, a choice in "Jump to Declaration", then the
    // jump to the chosen declaration.
    void
    chooseDeclaration(const std::function<bool(TGlobalCodeFilterForm &, const TCodeSearchRecArray &,
                                               TCodeSearchRec &)> &choose);
    void gotoChosen(const TCodeSearchRec &rec);
    // Next (previous) declaration in the active document; the document keeps the focus.
    // Runs the command on the window's document once its text is parsed (see
    // TWebCodeManager::WhenParsed); dropped when the document closes first.
    void whenParsed(TDocumentWindow *window, bool anyParse,
                    std::function<void(TDocumentWindow *)> command);
    void gotoAdjacentDeclaration(bool backward);
    void selectInEditor(const TCodeSearchRec &rec);
    void fillList(QComboBox *list, QStringListModel *model, TCodeSearchRecArray &results,
                  quint32 kinds, const QString &fileName);
    bool runPhpDoc(TPhpDocOperation operation, ICodeNavigatorEditor &editor, bool checkOnly,
                   const QString &year, const QString &package);
    // Acts on the node in the active document's editor; false without a document.
    bool GotoNode(const QModelIndex &index);
    void focusDocument();

    THost &FHost;
    TWebCodeManager *FCodeManager = nullptr;
    // The main window's settings store, which lives as long as the window.
    TSettingsStore &FSettings;
    TfrmWebSyntaxCheck *FSyntaxCheckWindow = nullptr;
    std::unique_ptr<IXMLCodeFormatType> FCodeFormat;
    std::unique_ptr<TWebCodeFormat> FWebCodeFormat;
    TCodeSearchRecArray FSearchResults;
    QWidget *FCodeExplorerPanel = nullptr;
    QLineEdit *FCodeExplorerFilter = nullptr;
    TWebCodeExplorer *FCodeExplorer = nullptr;
    // Made with the code manager as their parent; deleted by this object (made before the
    // manager, it goes before it) while the manager is whole.
    TCodeCompletionHooks *FCompletionHooks = nullptr;
    TWebJumpHistoryManager *FWebJumpHistoryManager = nullptr;
    TWebJumpHistoryButtons *FJumpHistoryButtons = nullptr;
    QComboBox *FClassList = nullptr; // made when the Declarations toolbar first shows
    QComboBox *FFunctionList = nullptr;
    QStringListModel *FClassNames = nullptr;
    QStringListModel *FFunctionNames = nullptr;
    TCodeSearchRecArray FClassResults;
    TCodeSearchRecArray FFunctionResults;
    QLabel *FParseStatus = nullptr;
    QTimer *FParseStatusDelay = nullptr;
    QTimer *FTimerCodeHint = nullptr;
    QTimer *FTimerSyn = nullptr;
    TMainFormSyntaxCheck *FSyntaxCheck = nullptr;
};
