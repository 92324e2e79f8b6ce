#include "tools/ui/uPhpSyntaxCheck.h"

#include "app/document/MainCld.h"
#include "app/document/MainCldPreview.h"
#include "app/mainform/Main.h"
#include "shell/uGeneral.h"
#include "shell/uPhpRun.h"
#include "shell/uPreviewCopies.h"
#include "tools/ui/uPhpMessageModel.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

TPhpSyntaxCheck::TPhpSyntaxCheck(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm), FRun(new TPhpRun(this))
{
    FRun->MergeErrors = true;
}

bool TPhpSyntaxCheck::IsRunning() const
{
    return FRun->IsRunning();
}

void TPhpSyntaxCheck::CheckPhpSyntax()
{
    TMainChildForm *window = FMainForm->ActiveDocument();
    if (!window || FRun->IsRunning())
        return;
    // A run of the document writes the same copy and output: the check waits its turn.
    if (window->Preview() && window->Preview()->IsRunning()) {
        QMessageBox::information(FMainForm, FMainForm->windowTitle(),
                                 tr("The document is still running. Check its syntax once the "
                                    "run has ended or been stopped."));
        return;
    }
    const TSettingsStore &settings = FMainForm->Settings();
    const bool saved = !window->File().FIsRemote && QFileInfo(window->File().FFileName).isFile();
    const TPhpRunPlan plan = TPhpRun::Plan(
        TPhpRun::SyntaxCheck, settings.Text(QStringLiteral("editDebugPathPHPInterpreter.Text")),
        settings.Text(QStringLiteral("editDebugPathIni.Text")),
        settings.Checked(QStringLiteral("chkDebugUsePHP.Checked")), window->File().FFileName, saved,
        GetTempFolder(), FMainForm->UserDataFolder());
    // Without an interpreter the check ends here, without a word.
    if (plan.Program.isEmpty())
        return;
    QString error;
    if (!window->SaveDocumentCopy(plan.ScriptCopy, &error)) {
        if (!error.isEmpty())
            QMessageBox::critical(
                window, FMainForm->windowTitle(),
                tr("The copy %1 could not be written: %2").arg(plan.ScriptCopy, error));
        return;
    }
    NotePreviewCopy(plan.ScriptCopy);
    FWindow = window;
    const QString copy = plan.ScriptCopy;
    connect(
        FRun, &TPhpRun::finished, this,
        [this, copy](const TPhpRunResult &result) { checkDone(result, copy); },
        Qt::SingleShotConnection);
    FRun->Start(plan.Program, plan.Arguments, plan.WorkingFolder, plan.OutputFile);
}

void TPhpSyntaxCheck::checkDone(const TPhpRunResult &result, const QString &copy)
{
    TMainChildForm *window = FWindow;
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
    for (const QString &file : files) {
        if (!FMainForm->TemporaryFiles().contains(file))
            FMainForm->TemporaryFiles().append(file);
        window->AddTempFile(file);
    }

    QStringList lines;
    QFile output(result.OutputFile);
    if (output.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(output.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    TPhpMessageModel *messages = FMainForm->PhpMessages();
    if (!lines.isEmpty()) {
        messages->Clear();
        FMainForm->ParsePhpOutput(lines, GetFileName(copy), window);
    }
    if (messages->Messages().isEmpty()) {
        FMainForm->ShowPhpMessages(false);
        QMessageBox::information(FMainForm, FMainForm->windowTitle(), tr("No syntax error found!"));
        emit checkFinished();
        return;
    }
    FMainForm->ShowPhpMessages(true);
    emit checkFinished();
}
