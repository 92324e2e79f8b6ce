#pragma once

#include "shell/document/uDocumentFile.h"
#include "shell/document/uFileStamp.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/uCommandNames.h"

#include <QDateTime>
#include <QStringList>

#include <memory>

class QStackedWidget;
class QTabBar;
class QToolBar;
class QsciLexer;
class TCodeEditor;
class TDocumentContextMenu;
class TDocumentEditorHost;
class TDocumentHighlighterMenu;
class TDocumentOptions;
class TDocumentPreview;
class TDocumentToolbar;
class TEditorAutoCorrect;
class TEditorGutter;
class TEditorLineSource;
class TEditorMatching;
class TEditorSnippetDrop;
class TEditorTypingAids;
class TItemIndex;
class TWebBase;
class TMainCldKeys;
class TMainCldSave;
class TMainForm;
struct TDecodedDocument;
struct TDocumentSource;

// The document window: one child window of the main window's document area per open document,
// local or remote. It holds the editor and the data of the document, and keeps the main window's
// status bar, Save and Undo items and the code manager informed about it.
class TMainChildForm : public TDocumentWindow
{
    Q_OBJECT

public:
    explicit TMainChildForm(TMainForm *mainForm);
    ~TMainChildForm() override;

    // The document's editor.
    TCodeEditor *EditMemo() const override { return FEditMemo; }

    // --- Services other parts call ---
    // Sets FFileName, the tab's caption and hint, and the window caption.
    void SetDocumentFileName(const QString &fileName);
    void SetCodeManagerLinked(bool linked) override { FLinkedToCodeManager = linked; }
    bool CodeManagerLinked() const { return FLinkedToCodeManager; }
    // Deletes this document's temporary files; those that cannot be deleted stay listed.
    void DeleteDocumentTempFiles();
    // "ftp://[account]/remote/path".
    QString GetFtpDocumentUrl() const override;
    // The name that identifies the document among the open ones (the remote name if remote).
    QString DocumentName() const override;
    QString GetDocumentDisplayName() const override;
    // The document's keys and the main window's commands it follows.
    TMainCldKeys *Keys() const { return FKeys; }
    void SetCompletionShortcut();
    void PrintFileName();
    void EditorToolbarDockChanged();
    void FollowFindWindow();

    TReplaceAction EditMemoReplaceText(const QString &search, const QString &replace, int line,
                                       int column) override;
    void WrapSelection(const QString &opening, const QString &closing) override;

    // --- State display ---
    // Shows the window as the active one (status bar, commands, code manager) when its
    // activation was held for the end of a slice of opened documents; else nothing.
    void CompleteActivation();
    void UpdateDocumentState() override;
    void UpdateDocumentCaption();
    void UpdateSelectionCommands();
    void InitializeEditorCaret() override;
    void actCheckChanges();
    // Shows the last PHP syntax error's line (1-based) in the gutter; 0 or less clears it.
    void ShowPhpErrorMark(int line, const QString &message) override;

    // --- File format ---
    // Line ending, encoding and byte-order mark from the preferences.
    void ApplyDefaultFileFormat();
    // Line ending and encoding into the main window's status bar and menus.
    void ShowFileFormat();
    // Puts a read document into the editor: text, encoding, mark and line ending.
    void LoadDocument(const TDecodedDocument &document);
    // Sets the new window up from what was read, before it is shown: its remote account, name,
    // highlighter and text (in the preferences' format until the bytes tell their own), and the
    // stamp of the file as read.
    void SetUpDocument(const TDocumentSource &source);
    // Takes the text read again, under the name given.
    void ReloadDocument(const QByteArray &bytes, const QString &name);

    // --- Saving ---
    TMainCldSave *Saving() const { return FSave; }
    bool actSave() override;
    bool PrintDocument(TDocumentPrinter *printer, int selectedOnly = -1) override;
    bool actSaveAs();
    bool SaveDocumentToFile(const QString &fileName, QString *error) override;
    bool SaveDocumentCopy(const QString &fileName, QString *error) override;
    bool SaveDocumentAs(const QString &path);
    QByteArray WriteDocumentToStream(qsizetype *unmappable = nullptr) override;
    void actGetFileFormat();
    void CheckExternalChange(bool force, bool rewritten = false);
    // The close question alone (Yes saves): false when the user cancelled.
    bool CloseQuery() { return FormCloseQuery(); }
    // The program ends while the document's save to its server runs: the save is being
    // aborted. Ended by a signal, the document is closed without asking (its text is kept for
    // the next start); else it stays modified and is asked about as any other.
    void EndRemoteSave();

    // --- Highlighter choice ---
    // Chooses the highlighter item by name ("SyntaxItemPHP", "SyntaxItemMulti2", "SyntaxItemNone"):
    // checks it, attaches its highlighter to the editor and loads its colour scheme.
    void SelectHighlighterItem(const QString &itemName) override;
    // Sets the shared SQL dialect (0 Standard .. 7 Sybase) and chooses the SQL item.
    void SelectSqlDialect(int dialect);
    // Loads the checked item's colour scheme file into the main window's highlighter.
    void LoadHighlighterColors();
    // Attaches the checked item's highlighter afresh (plain text without one).
    void AttachHighlighter();
    // The web highlighter attached to the editor, or null.
    QsciLexer *EditorLexer() const { return FLexer; }
    QString CheckedHighlighterItem() const override { return FSyntaxItem; }
    // The highlighter button and its menu on the window's toolbar (made if they were not).
    TDocumentHighlighterMenu *HighlighterMenu()
    {
        MakeToolbar();
        return FHighlighterMenu;
    }
    // Makes the toolbar's buttons and menus if they were not: when the window is first seen
    // (active, or shown beside others) or when a caller asks for them. A window opened in the
    // background of a list never pays for them.
    void MakeToolbar();
    // The window's frame, made with it: the toolbar's two docks, the toolbar and the views.
    QWidget *DockTop() const { return FDockTop; }
    QWidget *DockBottom() const { return FDockBottom; }
    QToolBar *EditorToolbar() const { return FEditorToolbar; }
    QStackedWidget *Views() const { return FViews; }
    void actSetHighlighterPHP() { SelectHighlighterItem(cmd::SyntaxItemPHP); }
    void actSetHighlighterMulti() { SelectHighlighterItem(cmd::SyntaxItemMulti2); }

    // --- Small commands ---
    void LineJump();
    void actRemoveEmptyLines();
    void itemWordwrapClick();
    // --- Editor options ---
    TDocumentOptions *Options() const { return FOptions; }
    void actFirstTimeSettings();
    void actUpdate();
    void ApplyEditorOptionSet();
    void EditorCommandHook(int character);

    // --- Matching, typing aids and gutter ---
    bool JumpToMatchingBrace();
    bool SelectToMatchingBrace();
    // Highlights a line (1-based) reached by a jump until the caret next moves.
    void SetHighlightedLine(int line);
    void ClearHighlightedLine();
    void actOpenInclude();
    TEditorLineSource *LineSource() const override { return FLineSource.get(); }
    TEditorMatching *Matching() const { return FMatching; }
    TEditorTypingAids *TypingAids() const override { return FTypingAids; }
    TEditorGutter *Gutter() const override { return FGutter; }
    // The view buttons and the preview beside the editor.
    TDocumentPreview *Preview() const { return FPreview; }
    IDocumentPreview *DocumentPreview() const override;
    TDocumentContextMenu *ContextMenu() const { return FContextMenu; }
    void InsertInlineItem(int kind) override;
    void ClearMarks() override;
    void WebSearch(int engine) override;

    // --- Auto-correction, toolbar and snippets ---
    // The auto-correction list and its options (the list kept while its file is missing).
    void LoadAutoCorrect();
    // Corrects the whole text; the caret stays.
    void actAutoCorrectAll();
    // With the intelligent highlighter: the highlighter's active language follows the caret.
    void UpdateActiveLanguages();
    TEditorAutoCorrect *AutoCorrect() const { return FAutoCorrect; }
    TDocumentToolbar *Toolbar()
    {
        MakeToolbar();
        return FToolbar;
    }
    TEditorSnippetDrop *SnippetDrop() const { return FSnippetDrop; }
    // False only when the document's file exists and lies below the (non-empty) folder.
    bool IsOutsideFolder(const QString &folder) const;

    // Tells the window that its tab exists now (the main window adds it after creating the window).
    void AttachTab();
    QTabBar *TabItem() const { return FTabItem; }

    // --- The document's file ---
    const TDocumentFile &File() const override { return FFile; }
    // The file was just read or written: changes are checked against its stamp from now.
    void MarkFileSaved() { FFile.MarkSaved(); }
    void MarkFileSaved(const TFileStamp &stamp) { FFile.MarkSaved(stamp); }
    // Makes the document a remote one, from the account it came from.
    void SetRemoteAccount(const QString &site, const QString &host, int port, const QString &user);
    // The encoding or the byte-order mark chosen by command.
    void SetEncoding(int encoding);
    void SetWithBom(bool withBom);

    // The kind a new document was made as ("html" for a new HTML page), empty otherwise.
    const QString &NewFileKind() const { return FNewFileKind; }
    void SetNewFileKind(const QString &kind) { FNewFileKind = kind; }
    // Temporary files made for this document (previews, checks); deleted when it closes.
    const QStringList &TempFiles() const { return FTempFiles; }
    // Lists a temporary file once.
    void AddTempFile(const QString &path) override;
    // The line highlighted by the last jump (1-based), -1 for none.
    int HighlightedLine() const { return FHighlightedLine; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class TMainCldSave;
    friend class TDocumentEditorHost;

    void FormCreate();
    void CreateEditorAids();
    void CreateHighlighterMenu();
    void CreateDocumentAids();
    // Makes the toolbar's buttons once the window turns out to be seen beside others.
    void makeToolbarIfSeen();
    void FormActivate();
    void showActivation();
    void FormDeactivate();
    // Active, and shown so on the main window (not held for the end of a slice).
    bool showsActive() const { return FActive && !FActivationHeld; }
    bool FormCloseQuery();
    bool FormClose();
    void EditMemoChange();
    void updateTab();
    int tabIndex() const;
    bool confirmLossySave(qsizetype unmappable);
    // The bytes as the editor's text, decoded from the preferences' default format.
    void readDocument(const QByteArray &bytes);
    // The folder of the document's file with a trailing "/"; empty for a new or remote document.
    QString documentFolder() const;

    TMainForm *FMainForm;
    TCodeEditor *FEditMemo = nullptr;
    TDocumentFile FFile;
    QString FNewFileKind;
    bool FCheckingChange = false;
    QStringList FTempFiles;
    QWidget *FDockTop = nullptr;
    QWidget *FDockBottom = nullptr;
    QToolBar *FEditorToolbar = nullptr;
    QStackedWidget *FViews = nullptr;
    int FHighlightedLine = -1;
    QTabBar *FTabItem = nullptr;
    bool FLinkedToCodeManager = false;
    bool FActive = false;
    bool FActivationHeld = false;
    bool FClosed = false;
    // A save to the document's server runs: the window is not closed under it.
    bool FSavingToFtp = false;
    // Its save was aborted as the program ends.
    bool FSaveEndedByExit = false;
    bool FShown = false;
    int FPhpErrorMark = -1;
    QString FSyntaxItem;
    QsciLexer *FLexer = nullptr;
    TDocumentOptions *FOptions = nullptr;
    TMainCldSave *FSave = nullptr;
    TMainCldKeys *FKeys = nullptr;
    QMetaObject::Connection FStockConnection;
    TWebBase *FWebHighlighter = nullptr;
    std::unique_ptr<TEditorLineSource> FLineSource;
    // What the editor's aids ask of the window.
    std::unique_ptr<TDocumentEditorHost> FEditorHost;
    // The window's own items by name (its popup menus).
    std::unique_ptr<TItemIndex> FItemIndex;
    TEditorMatching *FMatching = nullptr;
    TEditorTypingAids *FTypingAids = nullptr;
    TEditorGutter *FGutter = nullptr;
    TDocumentContextMenu *FContextMenu = nullptr;
    TDocumentHighlighterMenu *FHighlighterMenu = nullptr;
    bool FToolbarMade = false;
    bool FToolbarCheckPosted = false;
    // The SQL dialect chosen in this window, for its highlighter menu when made; -1 none.
    int FSqlDialect = -1;
    TEditorAutoCorrect *FAutoCorrect = nullptr;
    TDocumentToolbar *FToolbar = nullptr;
    TDocumentPreview *FPreview = nullptr;
    TEditorSnippetDrop *FSnippetDrop = nullptr;
};
