#pragma once

#include "app/mainform/Main.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uProjectService.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QUrl;
class QWidget;
class TMainChildForm;
class TPhpRun;
class TPreviewRuler;
struct TPhpRunResult;

// The local web server a document is previewed through: document root, server address, port.
struct TServerMapping
{
    QString Root;
    QString Server;
    QString Port;
    bool FromProject = false;
};

// The document window's two views (the editor and the preview panel with its embedded browser),
// the view buttons with their browser menus, the interpreter run shown in the preview, and the
// temporary copies the previews write.
class TDocumentPreview : public QObject, public IDocumentPreview
{
    Q_OBJECT

public:
    using TPreviewTarget = TMainForm::TPreviewTarget;

    // The view buttons are put on the window's toolbar when the window makes its buttons.
    TDocumentPreview(TMainChildForm *window, TMainForm *mainForm);
    ~TDocumentPreview() override;

    // The editor's page of the views.
    QWidget *panel_edit = nullptr;
    // The view buttons at the head of the window's toolbar and their browser menus; asking for
    // one makes the window's toolbar buttons if they were not.
    QToolButton *btn_edit() override { return viewButtons().Edit; }
    QToolButton *btn_debug() override { return viewButtons().Debug; }
    QToolButton *btn_preview() override { return viewButtons().Preview; }
    QToolButton *btn_internalpreview() override { return viewButtons().InternalPreview; }
    QToolButton *btn_localhost() override { return viewButtons().Localhost; }
    QMenu *PopupEditorRun() { return viewButtons().RunMenu; }
    QMenu *PopupEditorPreview() { return viewButtons().PreviewMenu; }
    QMenu *PopupEditorLocalhost() { return viewButtons().LocalhostMenu; }
    // Puts the view buttons at the head of the window's toolbar (once; the window calls it when
    // it makes its toolbar buttons).
    void MakeViewButtons(QToolBar *toolbar);
    // Whether the editor's view is shown (the buttons need not be made to tell).
    bool EditShown() const override;
    // Whether the document's language has a run and a local server page: enables the buttons
    // (now, or when they are made); without a run the editor is shown.
    void SetLanguageViews(bool preview, bool localhost);
    // The preview's parts below are made when it is first shown (or a run or the browser asks
    // for them): most documents are never previewed.
    QWidget *panel_preview = nullptr;
    QToolBar *TBXToolbar1 = nullptr;
    QLineEdit *edURL = nullptr;
    QLineEdit *edSearch = nullptr;
    QLabel *lbl_statusbar = nullptr;
    // The browser's place and the rulers along its top and left edges.
    QWidget *panel_browser = nullptr;
    TPreviewRuler *mbTBXHorizontalRuler1 = nullptr;
    TPreviewRuler *mbTBXVerticalRuler1 = nullptr;
    // The running interpreter: what runs, and the button that stops it; afterwards the outcome
    // when the run did not end by itself.
    QWidget *panel_run = nullptr;
    QLabel *lbl_run = nullptr;
    QPushButton *btnStopRun = nullptr;

    // An item of the browser menus by name (btn_externalpreview_firefox, btn_localhost_root,
    // ...); the menus' items are made if they were not.
    QAction *BrowserItem(const QString &name);
    // Whether the run menu's browser items can be chosen (the document's language has a run).
    void SetRunItemsEnabled(bool enabled);

    // The embedded browser (made on first use).
    QWidget *BrowserPreview();
    bool PreviewShown() const override;
    bool IsRunning() const override;
    TPhpRun *Run() const { return FRun; }

    // --- The view buttons and their menus ---
    void btn_editClick() override;
    void btn_previewClick();
    void RunInBrowserClick(TPreviewTarget target);
    void btn_internalpreviewClick();
    void PreviewInBrowserClick(TPreviewTarget target);
    void btn_localhostClick();
    void LocalhostInBrowserClick(TPreviewTarget target);
    void btn_localhost_rootClick();
    // Deletes the document folder's "Tarvelo_tmp.htm" and "Tarvelo_tmp.xml" (done when the
    // preview goes with its window).
    void aDeleteTempFilePreview();

    // --- What the main window's services do in this window ---
    // With askArguments the arguments dialog comes first; its text (after Ok) is handed to the
    // script, and the run happens whichever way the dialog closed.
    void RunPhpScript(TPreviewTarget target, bool askArguments = false);
    void PreviewInBrowser(TPreviewTarget target);
    void btnBrowserGoClick();
    void btnBrowserSearchClick();
    // Shows a debugged script's output page in the debug view; a page too large to be handed to
    // the browser directly goes through a temporary file of the window.
    void ShowDebugOutput(const QString &html) override;

    // The server mapping in force for this document.
    TServerMapping ServerMapping() const;

signals:
    // A run ended and its outcome was shown.
    void runFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TViewButtons
    {
        QToolButton *Edit = nullptr;
        QToolButton *Debug = nullptr;
        QToolButton *Preview = nullptr;
        QToolButton *InternalPreview = nullptr;
        QToolButton *Localhost = nullptr;
        QMenu *RunMenu = nullptr;
        QMenu *PreviewMenu = nullptr;
        QMenu *LocalhostMenu = nullptr;
    };
    // The view buttons, made with the window's toolbar buttons if they were not.
    const TViewButtons &viewButtons();

    void makePreviewPanel();
    // Puts a page into the browser (made on first use).
    void showPage(std::function<void(QWidget *browser)> load);
    void showUrl(const QUrl &url);
    void makeBrowserItems();
    void ShowPreview(QToolButton *button);
    void SetBoldButton(QToolButton *button);
    void runDone(const TPhpRunResult &result, TPreviewTarget target, const QString &script,
                 bool askArguments);
    // The run's page shown where it goes, once its messages are listed.
    void runShown(const TPhpRunResult &result, TPreviewTarget target);
    void localhost(TPreviewTarget target);
    bool writeCopy(const QString &path);
    QString documentFolder() const;
    QString documentExtension() const;
    bool documentSaved() const;
    void PopupMenuPopup(QMenu *menu);
    // Adds one item a browser; returns them in the order of the browser table.
    QList<QAction *> addBrowserItems(QMenu *menu, const char *prefix,
                                     const std::function<void(TPreviewTarget)> &handler);

    TMainChildForm *FWindow;
    TMainForm *FMainForm;
    QStackedWidget *FStack = nullptr;
    QWidget *FBrowser = nullptr;
    TPhpRun *FRun = nullptr;
    // The ended run's output being read and parsed; the run counts as going on meanwhile.
    QObject *FReading = nullptr;
    bool FBrowserItemsMade = false;
    TViewButtons FButtons;
    bool FRunItemsEnabled = true;
    // The language's views while the buttons are not made.
    bool FPreviewEnabled = true;
    bool FLocalhostEnabled = true;
    // The Run menu's items the document's language enables (all but Safari's), once made.
    QList<QAction *> FRunItems;
    // The folder of the document's file, taken each time the window changes its name: the
    // preview's temporary files there are deleted when the preview goes with the window.
    QString FDocumentFolder;
};
