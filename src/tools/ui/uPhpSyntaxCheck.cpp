/*
 * Checks the active document's PHP syntax by running the interpreter on a copy of its text.
 * CheckPhpSyntax plans the run, writes the copy and starts it, then returns at once; checkDone
 * takes over when the run ends, reads the output file and has the tool service turn its lines into
 * messages. One TPhpRun and one FWindow serve every check, so a second cannot start while one is
 * running.
 */
#include "tools/ui/uPhpSyntaxCheck.h"

#include "shell/document/uDocumentFile.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/uGeneral.h"
#include "shell/uPhpRun.h"
#include "shell/uPreviewCopies.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/host/uWorkbench.h"
#include "tools/ui/uPhpMessageModel.h"

#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

TPhpSyntaxCheck::TPhpSyntaxCheck(THost &host)
    : QObject(host.Workbench.Window()), FHost(host), FRun(new TPhpRun(this))
{
    FRun->MergeErrors = true;
}

bool TPhpSyntaxCheck::IsRunning() const
{
    return FRun->IsRunning();
}

void TPhpSyntaxCheck::CheckPhpSyntax()
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window || FRun->IsRunning())
        return;
    // A run of the document writes the same copy and output: the check waits its turn.
    if (window->DocumentPreview() && window->DocumentPreview()->IsRunning()) {
        QMessageBox::information(FHost.Workbench.Window(), FHost.Workbench.Title(),
                                 tr("The document is still running. Check its syntax once the "
                                    "run has ended or been stopped."));
        return;
    }
    const TSettingsStore &settings = FHost.Workbench.Settings();
    // A remote document counts as unsaved, and its name is not looked up on the local disk.
    const bool saved = !window->File().FIsRemote && QFileInfo(window->File().FFileName).isFile();
    const TPhpRunPlan plan = TPhpRun::Plan(
        TPhpRun::SyntaxCheck, settings.Text(QStringLiteral("editDebugPathPHPInterpreter.Text")),
        settings.Text(QStringLiteral("editDebugPathIni.Text")),
        settings.Checked(QStringLiteral("chkDebugUsePHP.Checked")), window->File().FFileName, saved,
        GetTempFolder(), FHost.Workbench.UserDataFolder());
    // Without an interpreter the check ends here, without a word.
    if (plan.Program.isEmpty())
        return;
    // A failed save with no error text ends the check silently; only one with a text is reported.
    QString error;
    if (!window->SaveDocumentCopy(plan.ScriptCopy, &error)) {
        if (!error.isEmpty())
            QMessageBox::critical(
                window, FHost.Workbench.Title(),
                tr("The copy %1 could not be written: %2").arg(plan.ScriptCopy, error));
        return;
    }
    NotePreviewCopy(plan.ScriptCopy);
    FWindow = window;
    // The name is captured by value because plan is gone by the time the run ends.
    const QString copy = plan.ScriptCopy;
    // Connected before Start, so that an early end is not missed. The connection serves one run
    // only; a lasting one would pile up with each check and call checkDone again with older
    // copies.
    connect(
        FRun, &TPhpRun::finished, this,
        [this, copy](const TPhpRunResult &result) { checkDone(result, copy); },
        Qt::SingleShotConnection);
    FRun->Start(plan.Program, plan.Arguments, plan.WorkingFolder, plan.OutputFile);
}

// Each path through here emits checkFinished once, and where a message box is shown, only after it
// is closed. The early returns of CheckPhpSyntax emit nothing.
void TPhpSyntaxCheck::checkDone(const TPhpRunResult &result, const QString &copy)
{
    // The field is cleared before the message box below, whose event loop could let another check
    // start and set it anew.
    TDocumentWindow *window = FWindow;
    FWindow = nullptr;
    const QStringList files{result.OutputFile, copy};
    // The interpreter did not run, or the document window went meanwhile: nothing to list, and
    // nothing of the check is left in the document's folder.
    const bool started = result.Status != TPhpRunResult::FailedToStart &&
                         result.Status != TPhpRunResult::OutputFailed &&
                         result.Status != TPhpRunResult::InputFailed;
    if (!started || !window) {
        for (const QString &file : files)
            RemovePreviewCopy(file);
        emit checkFinished();
        return;
    }
    // Repeated checks can use the same file names, so a name is listed among the temporary files
    // only once.
    for (const QString &file : files) {
        if (!FHost.Workbench.TemporaryFiles().contains(file))
            FHost.Workbench.TemporaryFiles().append(file);
        window->AddTempFile(file);
    }

    QStringList lines;
    QFile output(result.OutputFile);
    if (output.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(output.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    TPhpMessageModel *messages = FHost.Tools->PhpMessages();
    if (!lines.isEmpty()) {
        // Cleared before parsing, because parsing adds to the messages already there.
        messages->Clear();
        FHost.Tools->ParsePhpOutput(lines, GetFileName(copy), window);
    }
    // The verdict rests on the messages, not on the raw output: lines in which the parser finds no
    // message count as no error.
    if (messages->Messages().isEmpty()) {
        FHost.Tools->ShowPhpMessages(false);
        QMessageBox::information(FHost.Workbench.Window(), FHost.Workbench.Title(),
                                 tr("No syntax error found!"));
        emit checkFinished();
        return;
    }
    FHost.Tools->ShowPhpMessages(true);
    emit checkFinished();
}
