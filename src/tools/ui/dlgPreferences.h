#pragma once

#include "shell/uSettingsStore.h"

#include <QDialog>

class QListWidget;
class QStackedWidget;
class TMainForm;

// The preferences dialog: edits a copy of the main window's settings on its pages; OK gives the
// copy back and re-applies the settings to the open windows.
class Tdlg_preferences : public QDialog
{
    Q_OBJECT

public:
    // The pages a caller can ask the next dialog to open on.
    enum TOpenAtFlag
    {
        oafNone = 0,
        oafEditor = 1,
        oafOnStartup = 2,
        oafPhpManual = 4,
        oafSyntaxHighlighters = 8,
        oafBrowsers = 16,
        oafDebugger = 32,
        oafWebSearch = 64,
    };
    Q_DECLARE_FLAGS(TOpenAtFlags, TOpenAtFlag)

    // Set by a caller right before showing the dialog; the next dialog takes it and clears it.
    static TOpenAtFlags OpenAtFlags;
    // The flag of a page name ("editor", "on startup", "php manual"/"phpmanual", "syntax
    // highlighters", "browsers", "debugger", "web search"); none for anything else.
    static TOpenAtFlag FlagOfPage(const QString &page);

    explicit Tdlg_preferences(TMainForm *mainForm, QWidget *parent = nullptr);

    // The page shown (the page names above; "editor" without a flag).
    QString CurrentPage() const;
    // The settings as edited so far.
    TSettingsStore &EditedSettings() { return FSettings; }

    void accept() override;

private:
    TMainForm *FMainForm;
    TSettingsStore FSettings;
    QListWidget *FPages;
    QStackedWidget *FStack;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Tdlg_preferences::TOpenAtFlags)
