#pragma once

#include "codeintel/beautifier/uWebCodeFormat.h"
#include "codeintel/beautifier/ui/uCFProgressForm.h"
#include "shell/ui/host/uToolService.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QAction;
class TDocumentWindow;
struct THost;
class TAppMyExec;
class TPhpMessageList;
class TPhpMessageModel;
class TDeferredPanel;
class TPhpSyntaxCheck;
class TSettingsStore;
class TExternalToolCommands;
class TWebSearchCommands;
class TDatabasePanelCommands;
class TTidyCommands;
class TSvnCommands;
class TPhpDocumentorCommands;
class QTreeWidget;

// The main window's commands and start-up and closing steps that belong to the tools and
// preferences subsystem, and the tools' door for the other subsystems. The main window creates
// one and calls these at their moments.
class TMainFormToolCommands : public QObject, public IToolService
{
    Q_OBJECT

public:
    TMainFormToolCommands(THost &host, QObject *parent);

    // Connects the commands once the main window's menus exist.
    void CreateCommands();

    // Fills empty program-path settings with the programs found on this machine.
    void actDetectProgramsExecute();
    // The settings actDetectProgramsExecute fills: each empty program path takes the first of
    // its programs found on the search path (the system PATH when empty), the web root its
    // folder when it exists, each manual its file in the help folder (none when empty); the
    // PHP manual's language becomes "en" when its path is filled. A setting with any text stays.
    // Returns the names of the settings filled.
    static QStringList DetectPrograms(TSettingsStore &settings, const QStringList &searchPath = {},
                                      const QString &webRoot = QStringLiteral("/var/www/html/"),
                                      const QString &helpFolder = QString());
    // Opens the database pages in the database panel's browser; without an address, says so
    // and opens the preferences.
    void actLoadDBExecute() override;
    void ShowLastDatabasePage(QWidget *panel) override;
    void PrintPreview(TDocumentWindow *window, const QPageLayout &layout) override;
    bool ShowPhpManualNotice(QWidget *parent) override;
    // The database panel's list of connections (name; server, user name, password, database,
    // port), made in the panel on first use.
    QTreeWidget *ListViewDB();
    // Fills ListViewDB from the connections read from "database.xml".
    void FillDatabaseList();
    // The preferences dialog, modal, on the page named ("editor" when empty).
    void ShowPreferences(const QString &page) override;
    // Help > About.
    void ShowAbout();

    // The PHP code beautifier: one document window formatted as one undoable edit; on failure
    // the window comes to the front and "Formatting failed!" is shown.
    void BeautifyDocument(TDocumentWindow *window);
    void btn_cb_currentClick();
    void btn_cb_allClick();
    void btn_cb_allxClick();
    // The profiles dialog, then the options of the profile it showed last, then the active
    // document (1) or every document (2) formatted.
    void btn_cb_configureClick();
    void WebCodeFormatProgress(TCodeFormatCallbackType type, int progress, int maximum);
    TCFProgressForm *BeautifierProgressForm() const { return FBeautifierProgressForm; }
    TWebSearchCommands *WebSearch() const { return FWebSearch; }
    TExternalToolCommands *ExternalTools() const { return FExternalTools; }
    TDatabasePanelCommands *DatabasePanel() const { return FDatabasePanel; }
    // Tools > File Associations...: the file associations dialog, modal.
    void btnToolsFileAsscClick();

    // --- The PHP messages and the syntax check ---
    // The interpreter's messages of the last run or check, kept whether or not their panel was
    // ever seen.
    TPhpMessageModel *PhpMessages() const override { return FPhpMessages; }
    void ClearPhpMessages() override;
    bool HasPhpMessages() const override;
    // The list of the messages in the "Messages :: PHP" panel, made on first use.
    TPhpMessageList *CompilerOutput() override;
    // Lists the messages of a run's or check's output lines for the document window that ran,
    // whose script copy was named copyName; the lines are rewritten in place. True when one was
    // added.
    void AppendPhpMessages(const QList<TPhpMessage> &messages) override;
    bool ParsePhpOutput(QStringList &lines, const QString &copyName,
                        TDocumentWindow *window) override;
    // The messages' dock window shown (and brought up, its list made) or hidden.
    void ShowPhpMessages(bool show) override;
    TPhpSyntaxCheck *SyntaxCheck() const { return FSyntaxCheck; }
    // The starter of HTML Tidy: its program, its words and a waited run; the folder is set
    // before each use.
    TAppMyExec *TidyExe = nullptr;
    // The HTML Tidy commands and their messages panel.
    TTidyCommands *Tidy() const { return FTidy; }
    // The SVN menu.
    TSvnCommands *Svn() const { return FSvn; }
    // The phpDocumentor Wizard and its console panel.
    TPhpDocumentorCommands *PhpDocumentor() const { return FPhpDocumentor; }
    void CheckPhpSyntax();
    void btn_SyntaxCheckClick();
    // The Debug menu opens: the syntax check needs a document.
    void btnxDebugPopup();
    // The Page View menu opens: its check marks follow the active document's view buttons.
    void btnPageViewPopup();

private:
    void beautifyAll();
    void createPhpCommands();

    THost &FHost;
    TWebSearchCommands *FWebSearch;
    TExternalToolCommands *FExternalTools;
    TDatabasePanelCommands *FDatabasePanel;
    TTidyCommands *FTidy = nullptr;
    TSvnCommands *FSvn = nullptr;
    TPhpDocumentorCommands *FPhpDocumentor = nullptr;
    QPointer<TCFProgressForm> FBeautifierProgressForm;
    TPhpMessageModel *FPhpMessages;
    TDeferredPanel *FPhpMessagesPanel;
    TPhpMessageList *FCompilerOutput = nullptr;
    TPhpSyntaxCheck *FSyntaxCheck = nullptr;
    QList<QAction *> FSyntaxCheckItems;
    // Edit, HTML, PHP, Localhost, Debug.
    QList<QAction *> FPageViewItems;
};
