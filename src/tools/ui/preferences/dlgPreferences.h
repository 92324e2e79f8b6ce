#pragma once

#include "shell/settings/uSettingsStore.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QStringList>

class QPushButton;
class QStackedWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TPreferenceAutoLists;
class TPreferenceColorPage;
class TPreferenceHandlers;
class TPreferencePages;
class TXPSectionLabel;
struct THost;

// The preferences dialog: every user setting on one of its pages, in a control named like the
// setting. Creating it copies the main window's settings in; OK copies them back and has the main
// window apply them again in a fixed order; Cancel copies nothing. A caller may ask for a page by
// setting open-at flags before showing it.
class Tdlg_preferences : public QDialog
{
    Q_OBJECT

public:
    // One-shot page requests, in the order the dialog honours them.
    enum TOpenAtFlag
    {
        OpenAtNone = 0,
        OpenAtEditor = 1 << 0,
        OpenAtPhpManual = 1 << 1,
        OpenAtOtherManuals = 1 << 2,
        OpenAtSyntaxHighlighters = 1 << 3,
        OpenAtBrowsers = 1 << 4,
        OpenAtDebugger = 1 << 5,
        OpenAtRun = 1 << 6,
        OpenAtPrint = 1 << 7,
        OpenAtIntegration = 1 << 8,
        OpenAtOnStartup = 1 << 9,
        OpenAtWebSearch = 1 << 10,
        OpenAtSearch = 1 << 11,
        OpenAtCodeExplorer = 1 << 12,
        OpenAtExpandAll = 1 << 13,
    };
    Q_DECLARE_FLAGS(TOpenAtFlags, TOpenAtFlag)

    // Set by a caller right before showing the dialog; its first activation uses them up.
    static TOpenAtFlags OpenAtFlags;
    // The flag of a page name the callers use ("editor", "php manual" or "phpmanual", "other
    // manuals", "syntax highlighters", "browsers", "debugger", "run", "print", "integration",
    // "on startup", "web search", "search", "code explorer"); none for anything else.
    static TOpenAtFlag FlagOfPage(const QString &page);

    // The page indexes of the 30 navigation nodes, in tree order.
    static int PageOfNode(int node);

    explicit Tdlg_preferences(THost &host, QWidget *parent = nullptr);
    ~Tdlg_preferences() override;

    // Set by the print preview before showing: OK then leaves the open documents alone.
    bool OpenedFromPrintPreview = false;
    // The Syntax Highlighters, Auto Completions and Auto Corrections pages were opened.
    bool ColourPageOpened = false;
    bool AutoCompletePageOpened = false;
    bool AutoCorrectPageOpened = false;
    // The user data folder, with its trailing "/", taken at creation.
    QString UserDataPath;
    QStringList HighlighterList;

    TPreferencePages *Pages() const { return FPages; }
    TPreferenceHandlers *Handlers() const { return FHandlers; }
    TPreferenceColorPage *ColorPage() const { return FColorPage; }
    TPreferenceAutoLists *AutoLists() const { return FAutoLists; }
    QTreeWidget *Tree() const { return TreeViewPreferenceSelect; }
    QStackedWidget *TabControl() const { return FTabControl; }
    THost &Host() const { return FHost; }
    // The page shown.
    int CurrentPage() const;
    // The node of each tree position's page label text ("lblNavigationGeneral" ...).
    static QString NavigationLabelName(int node);
    // The navigation tree's node images by their index in the program's file images: 70 for a
    // group, 69 for a page. Drawn by the program, so they look the same under every style.
    static QIcon NavigationImage(int index);

    // The colour holders: the colour values the pages edit, by holder name.
    qint32 HolderColor(const QString &holder) const { return FHolders.value(holder); }
    void SetHolderColor(const QString &holder, qint32 color);
    // The editor and gutter fonts the font buttons edit.
    TFontSetting EditorFont;
    QStringList EditorFontOptions;
    TFontSetting GutterFont;

    // The re-apply steps OK and closing ran, by name, in order.
    const QStringList &StepsRun() const { return FStepsRun; }

    // The navigation: the node's texts from the navigation labels.
    void actTranslateNavigationExecute();
    // Expands the tree and shows the page of each open-at flag, in their order; clears them.
    void FormActivate();
    // Copy out and re-apply (the OK button).
    void ButtonOKClick();
    // Resets the pages to the program's defaults after asking (the Default... button).
    void ButtonDefaultClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void buildNavigation();
    void copyIn();
    void copyOut();
    void TreeViewPreferenceSelectChange(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void step(const char *name);

    THost &FHost;
    TPreferencePages *FPages = nullptr;
    TPreferenceHandlers *FHandlers = nullptr;
    TPreferenceColorPage *FColorPage = nullptr;
    TPreferenceAutoLists *FAutoLists = nullptr;
    QTreeWidget *TreeViewPreferenceSelect = nullptr;
    QStackedWidget *FTabControl = nullptr;
    QWidget *PanelContainer = nullptr;
    QWidget *Panel1 = nullptr;
    TXPSectionLabel *XPSectionLabel1 = nullptr;
    QPushButton *ButtonOK = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *ButtonDefault = nullptr;
    QTimer *EnableTimer = nullptr;
    QHash<QString, qint32> FHolders;
    QStringList FStepsRun;
    bool FActivated = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Tdlg_preferences::TOpenAtFlags)
