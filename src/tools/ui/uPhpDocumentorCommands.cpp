/*
 * Keeps one console for the phpDocumentor runs: Generate hands a command to the redirector, whose
 * Started and Input signals come back here as text. Both end in append, which records the text in
 * ConsoleText and copies it to the view if there is one. The view is made late, so createConsole
 * first replays the record. CreateCommands has to be called before the menu command reaches
 * btnPhpdocClick, which lets the wizard open only when both programs are set.
 */
#include "tools/ui/uPhpDocumentorCommands.h"

#include "shell/settings/uSettingsStore.h"
#include "shell/uPhpRun.h"
#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "tools/uConsoleRedirector.h"
#include "tools/ui/dlgPhpdoc.h"
#include "tools/ui/uMainFormToolCommands.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

TPhpDocumentorCommands::TPhpDocumentorCommands(THost &host)
    : QObject(host.Workbench.Window()), FHost(host), FSettings(host.Workbench.Settings())
{
    // The panel, for its dock window to adopt: one read-only view of the console, made when the
    // window is first seen or Console is called.
    PanelContainerDebugPHPdoc =
        new TDeferredPanel(FHost.Workbench.Window(), QLatin1String(wnd::PanelContainerDebugPHPdoc),
                           [this](QWidget *panel) { createConsole(panel); });

    VirtualCommandLineRedirector1 = new TConsoleRedirector(this);
    connect(VirtualCommandLineRedirector1, &TConsoleRedirector::Started, this,
            [this](const QString &commandLine) {
                // The command as a console shows it, and its output below.
                if (!ConsoleText.isEmpty() && !ConsoleText.endsWith(QLatin1Char('\n')))
                    append(QStringLiteral("\n"));
                append(commandLine + QLatin1Char('\n'));
                // Set anew for each command, so only the first output after a command line loses
                // its leading line breaks.
                SkipLeadingLineBreaks = true;
            });
    connect(VirtualCommandLineRedirector1, &TConsoleRedirector::Input, this,
            &TPhpDocumentorCommands::VirtualCommandLineRedirector1Input);
}

// Until this has run RichEdit1 is null and output goes to ConsoleText alone. The text replayed at
// the end brings the new view level with the record, and from then on append feeds both.
void TPhpDocumentorCommands::createConsole(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    RichEdit1 = new QPlainTextEdit(panel);
    RichEdit1->setObjectName(wnd::RichEdit1);
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The console's monospace font is set when the view is first shown: loading it costs an idle
    // program memory for a panel most sessions never open.
    RichEdit1->installEventFilter(this);
    // Black on white is set explicitly, so the console looks the same under a dark desktop theme.
    QPalette palette = RichEdit1->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    RichEdit1->setPalette(palette);
    layout->addWidget(RichEdit1);
    // What the runs printed before the view was made.
    if (!ConsoleText.isEmpty())
        showAtEnd(ConsoleText);
}

// Ensure comes first because RichEdit1 is null until the panel's content has been made.
QPlainTextEdit *TPhpDocumentorCommands::Console()
{
    PanelContainerDebugPHPdoc->Ensure();
    return RichEdit1;
}

bool TPhpDocumentorCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (RichEdit1 && watched == RichEdit1 && event->type() == QEvent::Show) {
        // The filter removes itself at the first Show, so the font is loaded and set only once,
        // however often the panel is hidden and shown again.
        RichEdit1->removeEventFilter(this);
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(13);
        RichEdit1->setFont(font);
    }
    // The event is passed on rather than swallowed, so the view still handles its own Show.
    return QObject::eventFilter(watched, event);
}

void TPhpDocumentorCommands::CreateCommands()
{
    FHost.Commands.Binder()->On(cmd::btnPhpdoc, this, &TPhpDocumentorCommands::btnPhpdocClick);
}

QString TPhpDocumentorCommands::InterpreterMissingText()
{
    // The address goes in through %1 and stays out of the translated text; arg applies to this
    // first sentence only.
    return tr("The phpDocumentor Wizard requires the PHP Interpreter from the \"PHP\" package "
              "available for free at %1.")
               .arg(QStringLiteral("https://www.php.net/")) +
           QStringLiteral("\n\n") +
           tr("You must download and install this package in order to use the phpDocumentor "
              "Wizard.") +
           QStringLiteral("\n\n") +
           tr("In the Preferences -> Debug & Preview, enter the path where the PHP Interpreter "
              "from the \"PHP\" package is located.");
}

QString TPhpDocumentorCommands::ScriptMissingText()
{
    return tr("The phpDocumentor Wizard requires the file \"phpdoc\" form the "
              "\"phpDocumentor\" package available for free at %1.")
               .arg(QStringLiteral("https://www.phpdoc.org/")) +
           QStringLiteral("\n\n") +
           tr("You must download and unzip this package in order to use the phpDocumentor "
              "Wizard.") +
           QStringLiteral("\n\n") +
           tr("In the Preferences -> Integrations, enter the path where the file \"phpdoc\" "
              "from the \"phpDocumentor\" package is located.");
}

// One missing program is reported at a time, the interpreter first. After either message the click
// ends, and the wizard has to be started again once the preferences are filled in.
void TPhpDocumentorCommands::btnPhpdocClick()
{
    const TSettingsStore &settings = FSettings;
    if (TPhpRun::ResolveInterpreter(
            settings.Text(QStringLiteral("editDebugPathPHPInterpreter.Text")))
            .isEmpty()) {
        QMessageBox::critical(FHost.Workbench.Window(), FHost.Workbench.Title(),
                              InterpreterMissingText(), QMessageBox::Ok);
        FHost.Tools->ShowPreferences(QStringLiteral("run"));
        return;
    }
    // isFile is false for an empty setting and for a folder as well as for a missing file, so all
    // three lead to the same message.
    if (!QFileInfo(settings.Text(QStringLiteral("edt_documentation.Text"))).isFile()) {
        QMessageBox::critical(FHost.Workbench.Window(), FHost.Workbench.Title(),
                              ScriptMissingText(), QMessageBox::Ok);
        FHost.Tools->ShowPreferences(QStringLiteral("integration"));
        return;
    }
    Tdlg_phpdoc dialog(FHost, this);
    dialog.exec();
}

// The interpreter is resolved from the settings at each call, so a path changed in the preferences
// counts from the next run; with none resolved the bare name "php" is used. The -d option has to
// stand before the caller's arguments, since PHP hands whatever follows the script's name to the
// script.
void TPhpDocumentorCommands::Generate(const QStringList &arguments)
{
    const QString interpreter = TPhpRun::ResolveInterpreter(
        FSettings.Text(QStringLiteral("editDebugPathPHPInterpreter.Text")));
    ShowPanelDock(PanelContainerDebugPHPdoc);
    // Xdebug, when installed, stays out of this run.
    VirtualCommandLineRedirector1->Run(interpreter.isEmpty() ? QStringLiteral("php") : interpreter,
                                       QStringList(QStringLiteral("-dxdebug.mode=off")) + arguments,
                                       QDir::homePath());
}

void TPhpDocumentorCommands::VirtualCommandLineRedirector1Input(const QString &newInput)
{
    // An empty piece adds nothing but still ends the skipping, so line breaks in the piece after
    // it are kept.
    if (newInput.isEmpty()) {
        SkipLeadingLineBreaks = false;
        return;
    }
    QString text = newInput;
    if (SkipLeadingLineBreaks) {
        qsizetype n = 0;
        // Stopping at size - 1 keeps the last character whatever it is: "\r\n\r\nDone" becomes
        // "Done", while "\n\n" becomes "\n" rather than nothing.
        while (n < text.size() - 1 &&
               (text.at(n) == QLatin1Char('\n') || text.at(n) == QLatin1Char('\r')))
            ++n;
        text.remove(0, n);
    }
    append(text);
    SkipLeadingLineBreaks = false;
}

// All console text passes through here, so the record and the view stay the same. The record is
// written even while there is no view.
void TPhpDocumentorCommands::append(const QString &text)
{
    ConsoleText += text;
    if (RichEdit1)
        showAtEnd(text);
}

// Needs RichEdit1 set, which both callers see to. Inserting through a cursor of its own leaves the
// user's caret and selection out of the edit, and works although the view is read-only to the
// user.
void TPhpDocumentorCommands::showAtEnd(const QString &text)
{
    // The view follows the console's end.
    QTextCursor cursor(RichEdit1->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    RichEdit1->moveCursor(QTextCursor::End);
    RichEdit1->verticalScrollBar()->setValue(RichEdit1->verticalScrollBar()->maximum());
}
