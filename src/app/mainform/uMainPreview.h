#pragma once

#include "app/mainform/Main.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

class THelpPanel;

// The main window's side of the previews: running and previewing the active document, the
// external browsers, and the panel of the help.
class TMainPreview : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(TMainForm)

public:
    explicit TMainPreview(TMainForm *form);

    // The help panel, the help, print and run commands.
    void CreatePreviewCommands();
    // Runs the active document through the PHP interpreter and shows the output page; the run
    // goes on in the background and can be stopped from the document window.
    void RunPhpScript(TMainForm::TPreviewTarget target);
    // Shows a copy of the active document without the interpreter.
    void PreviewInBrowser(TMainForm::TPreviewTarget target);
    // Marks every occurrence of the text in the browser's page.
    void HighlightInBrowser(QWidget *browser, const QString &text);
    // The executable setting of an external browser; the file when it exists, else empty.
    QString BrowserExecutable(TMainForm::TPreviewTarget target) const;
    // Starts the external browser with the arguments; false (after the message and the
    // preferences) when its program is missing.
    bool StartBrowser(TMainForm::TPreviewTarget target, const QStringList &arguments);
    // The preferences dialog on one of its pages ("debugger", "browsers", "phpmanual").
    void ShowPreferencesPage(const QString &page);
    // The PHP manual panel.
    THelpPanel *HelpPanel() const { return FHelpPanel; }

private:
    TMainForm *FForm;
    THelpPanel *FHelpPanel = nullptr;
};
