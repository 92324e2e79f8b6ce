#pragma once

#include "shell/ui/docking/uDeferredPanel.h"

#include <QUrl>

#include <memory>

class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QVBoxLayout;
class TChmFile;
class TMainForm;

// Serves the pages of a PHP manual in CHM form to the embedded browsers under
// "chm://manual/<path inside the file>".
class TChmSchemeHandler : public QObject
{
    Q_OBJECT

public:
    explicit TChmSchemeHandler(QObject *parent = nullptr);
    ~TChmSchemeHandler() override;

    // Gives the scheme to the web engine; must run before the first browser view is made.
    static void RegisterScheme();
    // The handler of the default profile (made on first use).
    static TChmSchemeHandler *Instance();
    static QUrl PageUrl(const QString &pathInFile);

    // The CHM file the pages come from; false when it cannot be opened.
    bool SetFile(const QString &fileName);
    QString FileName() const;
    bool Contains(const QString &pathInFile) const;

    // The bytes and MIME type of a page; false when the file has no such page.
    bool Serve(const QUrl &url, QByteArray *bytes, QByteArray *type) const;

private:
    std::unique_ptr<TChmFile> FFile;
};

// The PHP manual panel: the embedded browser with its back, next and navigation buttons, and the
// "Function not found!" line under it. The buttons and the line are made when the panel's dock
// window is first seen or when a command needs them; the browser when a page is first shown.
class THelpPanel : public TDeferredPanel
{
    Q_OBJECT

public:
    explicit THelpPanel(TMainForm *mainForm);

    // The browser (made on first use: the web engine starts only when the manual is used).
    QWidget *BrowserHelpPHP();
    bool HasBrowser() const { return FBrowser != nullptr; }
    // The controls, made by the first call.
    QLabel *PanelError();
    QMenu *PopupMenuPanelManual();
    QTimer *TimerHelp = nullptr;

    // How the configured manual is read.
    enum TManualKind
    {
        mkNone,     // nothing configured: the online manual
        mkFolder,   // a folder of HTML pages
        mkChm,      // a compiled help file
        mkMissing,  // configured but not there (or not readable)
        mkUnusable, // the extended edition that hangs: treated as not configured
    };
    TManualKind ManualKind() const;
    // The address of a manual page ("function.str-replace"); empty when the page is known to be
    // missing from the manual.
    QUrl PageAddress(const QString &page) const;
    // Navigates to the page, or to "about:blank" when the manual lacks it.
    void Navigate(const QString &page);
    // Shows the panel's dock window and brings it forward.
    void ShowPanel();
    // The notice of a missing manual, then the preferences on their manual page.
    void ShowManualNotice();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    // The panel returns to the last page; the first time it opens the function reference when
    // a manual is at hand.
    void showLastPage();
    void BrowserHelpPHPNavigateComplete2(bool ok);
    void BrowserHelpPHPCommandStateChange();
    void TimerHelpTimer();

    TMainForm *FMainForm;
    QVBoxLayout *FLayout = nullptr;
    QWidget *FBrowser = nullptr;
    QLabel *FPanelError = nullptr;
    QMenu *FPopupMenu = nullptr;
    QToolButton *btn_browser_back = nullptr;
    QToolButton *btn_browser_forward = nullptr;
};
