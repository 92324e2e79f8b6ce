#include "shell/uPhpRun.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Standard error kept for the message list; a script that floods it is cut here.
constexpr qsizetype kErrorLimit = 1024 * 1024;

} // namespace

TPhpRun::TPhpRun(QObject *parent) : QObject(parent)
{
    FTimeout.setSingleShot(true);
    connect(&FTimeout, &QTimer::timeout, this, [this] { end(TPhpRunResult::TimedOut); });
}

TPhpRun::~TPhpRun()
{
    if (FProcess) {
        FProcess->disconnect(this);
        FProcess->kill();
        FProcess->waitForFinished(2000);
        delete FProcess;
    }
}

QString TPhpRun::ResolveInterpreter(const QString &setting)
{
    const QString path = setting.trimmed();
    if (path.isEmpty())
        return {};
    if (!path.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(path);
    const QFileInfo info(path);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

QStringList TPhpRun::Arguments(const QString &script, const QString &iniFile)
{
    QStringList args{QStringLiteral("-dxdebug.mode=off")};
    if (!iniFile.isEmpty())
        args << QStringLiteral("-c") << iniFile;
    args << QStringLiteral("-f") << script;
    return args;
}

QStringList TPhpRun::ScriptArguments(const QString &text)
{
    const QStringList words = QProcess::splitCommand(text);
    if (words.isEmpty())
        return {};
    return QStringList{QStringLiteral("--")} + words;
}

bool TPhpRun::Start(const QString &interpreter, const QStringList &arguments,
                    const QString &workingFolder, const QString &outputFile)
{
    if (FRunning)
        return false;
    FRunning = true;
    FResult = TPhpRunResult();
    FResult.OutputFile = outputFile;
    FErrors.clear();
    FEnding = TPhpRunResult::Finished;
    FEndingText.clear();

    FOutput.setFileName(outputFile);
    if (!FOutput.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString why = FOutput.errorString();
        QMetaObject::invokeMethod(
            this, [this, why] { end(TPhpRunResult::OutputFailed, why); }, Qt::QueuedConnection);
        return true;
    }

    FProcess = new QProcess;
    FProcess->setProgram(interpreter);
    FProcess->setArguments(arguments);
    if (!workingFolder.isEmpty())
        FProcess->setWorkingDirectory(workingFolder);
    FProcess->setStandardInputFile(QProcess::nullDevice());
    connect(FProcess, &QProcess::readyReadStandardOutput, this, &TPhpRun::readOutput);
    connect(FProcess, &QProcess::readyReadStandardError, this, &TPhpRun::readErrors);
    connect(FProcess, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus) { processFinished(exitCode); });
    connect(FProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        const QString why = FProcess->errorString();
        QMetaObject::invokeMethod(
            this, [this, why] { end(TPhpRunResult::FailedToStart, why); }, Qt::QueuedConnection);
    });
    FTimeout.start(TimeoutMs);
    FProcess->start();
    return true;
}

void TPhpRun::Stop()
{
    if (FRunning)
        end(TPhpRunResult::Stopped);
}

void TPhpRun::readOutput()
{
    if (!FProcess)
        return;
    const QByteArray bytes = FProcess->readAllStandardOutput();
    if (FEnding != TPhpRunResult::Finished)
        return; // being ended: what comes now is dropped
    const qint64 room = OutputLimit - FResult.OutputBytes;
    const QByteArray kept = bytes.size() > room ? bytes.left(room) : bytes;
    // Flushed at once: the page of a stopped script shows all it printed so far.
    if (FOutput.write(kept) != kept.size() || !FOutput.flush()) {
        end(TPhpRunResult::OutputFailed, FOutput.errorString());
        return;
    }
    FResult.OutputBytes += kept.size();
    if (kept.size() < bytes.size())
        end(TPhpRunResult::OutputTooLarge);
}

void TPhpRun::readErrors()
{
    if (!FProcess)
        return;
    const QByteArray bytes = FProcess->readAllStandardError();
    const qsizetype room = kErrorLimit - FErrors.size();
    if (room > 0)
        FErrors += bytes.left(room);
}

// Ends the interpreter for a reason of our own; the report follows when the process is gone.
void TPhpRun::end(TPhpRunResult::TStatus status, const QString &errorText)
{
    if (!FRunning)
        return;
    if (FEnding == TPhpRunResult::Finished) {
        FEnding = status;
        FEndingText = errorText;
    }
    FTimeout.stop();
    if (FProcess && FProcess->state() != QProcess::NotRunning) {
        FProcess->kill(); // finished() follows and reports
        return;
    }
    processFinished(FProcess ? FProcess->exitCode() : -1);
}

void TPhpRun::processFinished(int exitCode)
{
    if (!FRunning)
        return;
    if (FProcess && FEnding == TPhpRunResult::Finished) {
        readOutput();
        readErrors();
    }
    FTimeout.stop();
    FRunning = false;
    FOutput.close();
    if (FProcess) {
        FProcess->disconnect(this);
        FProcess->deleteLater();
        FProcess = nullptr;
    }
    FResult.Status = FEnding;
    FResult.ErrorText = FEndingText;
    FResult.ExitCode = exitCode;
    const QString errors = QString::fromUtf8(FErrors);
    for (const QString &line : errors.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            FResult.Messages << trimmed;
    }
    emit finished(FResult);
}
