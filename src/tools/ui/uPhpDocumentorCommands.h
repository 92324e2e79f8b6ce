#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class TDeferredPanel;
class QWidget;
class TConsoleRedirector;
struct THost;
class TSettingsStore;

// The PHP menu's phpDocumentor Wizard and the "Messages :: phpDocumentor" panel: each Generate
// runs the PHP interpreter with phpDocumentor's script through one console, where a run waits
// for the one before it, and what the runs print is collected in the panel for as long as the
// program runs.
class TPhpDocumentorCommands : public QObject
{
    Q_OBJECT

public:
    explicit TPhpDocumentorCommands(THost &host);

    void CreateCommands();

    // Checks the interpreter and phpDocumentor's script (each missing one is reported, with the
    // preferences opened where it is set), then shows the wizard.
    void btnPhpdocClick();
    // Runs the interpreter with phpDocumentor's words, after the runs before it.
    void Generate(const QStringList &arguments);
    // Output arrived: appended to ConsoleText and the view; right after a command its leading
    // line breaks are dropped.
    void VirtualCommandLineRedirector1Input(const QString &newInput);

    // The two messages for a missing interpreter and a missing script.
    static QString InterpreterMissingText();
    static QString ScriptMissingText();

    TDeferredPanel *PanelContainerDebugPHPdoc;
    // The panel's view of the console, made on first use.
    QPlainTextEdit *Console();
    TConsoleRedirector *VirtualCommandLineRedirector1;
    // Everything the console showed so far.
    QString ConsoleText;
    bool SkipLeadingLineBreaks = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createConsole(QWidget *panel);
    void append(const QString &text);
    // Adds text at the view's end and scrolls there.
    void showAtEnd(const QString &text);

    THost &FHost;
    // The main window's settings store, which lives as long as the window.
    TSettingsStore &FSettings;
    QPlainTextEdit *RichEdit1 = nullptr;
};
