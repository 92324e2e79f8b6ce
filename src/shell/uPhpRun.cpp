/*
 * Runs the PHP interpreter as a child process and turns its streams into a page file and a list of
 * message lines, without blocking the caller. Start() prepares the files and launches it; output
 * is then collected as it arrives. Time-out, stop request, output limit and failures go through
 * end(), which records the reason and kills an interpreter that still runs; processFinished()
 * builds the result and queues the report. FRunning spans a run from Start() to that report,
 * FEnding holds the reason (Finished while there is none), and FReporting turns away further
 * outcomes while the report is queued.
 */
#include "shell/uPhpRun.h"

#include "shell/uEndWithProgram.h"
#include "shell/uShellWords.h"

#include "shell/document/uFileNames.h"
#include "shell/uGeneral.h"
#include "shell/uPreviewCopies.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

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
    // Disconnected first, so that the kill cannot call back into an object being destroyed. The
    // wait is bounded to two seconds. The process has no parent, so it must be deleted here.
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
    // A relative path is taken from the program's current folder. Only being a file is checked, so
    // one without execute permission shows up later, as FailedToStart.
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

QStringList TPhpRun::SyntaxCheckArguments(const QString &script, const QString &iniFile)
{
    // Shown, not logged, and as plain text, whatever the php.ini says: a php.ini that logs to a
    // file would otherwise leave a broken script reported as clean.
    QStringList args = Arguments(script, iniFile);
    // Positions 1 to 3 lie between the xdebug setting and "-c" or "-f", so no option is parted
    // from its value. With a php.ini the words end up as -l, -dxdebug.mode=off, these three
    // settings, -c, the ini, -f, the script.
    args.insert(1, QStringLiteral("-ddisplay_errors=1"));
    args.insert(2, QStringLiteral("-dlog_errors=0"));
    args.insert(3, QStringLiteral("-dhtml_errors=0"));
    args.prepend(QStringLiteral("-l"));
    return args;
}

TPhpRunPlan TPhpRun::Plan(TPurpose purpose, const QString &interpreterSetting,
                          const QString &iniFile, bool useIni, const QString &documentPath,
                          bool saved, const QString &tempFolder, const QString &userDataFolder)
{
    TPhpRunPlan plan;
    plan.Program = ResolveInterpreter(interpreterSetting);
    if (saved) {
        const QString name = GetFileName(documentPath);
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // The last dot counts, so "page.inc.php" gives ".php"; a name with no dot, or with only a
        // leading one such as ".profile", has no extension.
        const QString extension = dot <= 0 ? QString() : name.mid(dot);
        // Cutting off just the name keeps the trailing "/" that the file names below are appended
        // to: "/srv/www/a.php" gives "/srv/www/".
        plan.WorkingFolder = documentPath.left(documentPath.size() - name.size());
        plan.ScriptCopy = plan.WorkingFolder + QStringLiteral("Tarvelo_output_tmp") + extension;
    } else {
        plan.WorkingFolder = purpose == SyntaxCheck ? userDataFolder : tempFolder;
        plan.ScriptCopy = plan.WorkingFolder + QStringLiteral("Tarvelo_output_tmp.php");
    }
    plan.OutputFile = plan.WorkingFolder + QStringLiteral("Tarvelo_output_tmp.htm");
    const QString ini = useIni && QFileInfo(iniFile).isFile() ? iniFile : QString();
    plan.Arguments = purpose == SyntaxCheck ? SyntaxCheckArguments(plan.ScriptCopy, ini)
                                            : Arguments(plan.ScriptCopy, ini);
    return plan;
}

QStringList TPhpRun::ScriptArguments(const QString &text, QString *error)
{
    const TShellWords split = SplitShellWords(text);
    if (error)
        *error = split.Error;
    if (split.Words.isEmpty())
        return {};
    return QStringList{QStringLiteral("--")} + split.Words;
}

bool TPhpRun::Start(const QString &interpreter, const QStringList &arguments,
                    const QString &workingFolder, const QString &outputFile)
{
    if (FRunning)
        return false;
    // Set before the first check, because end() ignores a failure that arrives while no run is
    // going.
    FRunning = true;
    FResult = TPhpRunResult();
    FResult.OutputFile = outputFile;
    FErrors.clear();
    FEnding = TPhpRunResult::Finished;
    FEndingText.clear();
    FEndingWhy.clear();

    const QString head = QStringLiteral("[function: CreateDOSProcessRedirected]\n\n");
    if (!InputFile.isEmpty()) {
        if (!QFileInfo::exists(InputFile)) {
            fail(TPhpRunResult::InputFailed,
                 head + tr("Input file * %1 *\ndoes not exist\n\n").arg(InputFile),
                 tr("No such file"));
            return true;
        }
        // Opened only to find an unreadable file early and report it as InputFailed; the process
        // opens the file again for itself.
        QFile input(InputFile);
        if (!input.open(QIODevice::ReadOnly)) {
            fail(TPhpRunResult::InputFailed,
                 head + tr("WinApi function CreateFile returned an invalid handle value\nfor the "
                           "input file * %1 *\n\n")
                            .arg(InputFile),
                 input.errorString());
            return true;
        }
    }
    // A new file each run, whatever stood under its name (a link the user made to an earlier
    // output, or from it, is never written through).
    const QByteArray outputName = FileNameBytes(outputFile);
    int outputFd = -1;
    // Removes the old name and creates it anew. O_EXCL refuses a name that has come back in
    // between, and that case is tried again, three attempts in all; other errors end the loop at
    // once.
    for (int attempt = 0; attempt < 3 && outputFd < 0; ++attempt) {
        if (::unlink(outputName.constData()) != 0 && errno != ENOENT)
            break;
        outputFd = ::open(outputName.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (outputFd < 0 && errno != EEXIST)
            break;
    }
    // Taken before further calls can overwrite errno; it has a meaning only when no descriptor was
    // obtained.
    const QString outputError = QString::fromLocal8Bit(std::strerror(errno));
    if (outputFd < 0 ||
        !FOutput.open(outputFd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (outputFd >= 0)
            ::close(outputFd);
        fail(TPhpRunResult::OutputFailed,
             head + tr("WinApi function CreateFile returned an invalid handle value\nfor the "
                       "output file * %1 *\n\n")
                        .arg(outputFile),
             outputFd < 0 ? outputError : FOutput.errorString());
        return true;
    }

    FProcess = new QProcess;
    FProcess->setProgram(interpreter);
    FProcess->setArguments(arguments);
    if (!workingFolder.isEmpty())
        FProcess->setWorkingDirectory(workingFolder);
    // Without an input file, a script that reads standard input gets end of file at once instead
    // of waiting.
    FProcess->setStandardInputFile(InputFile.isEmpty() ? QProcess::nullDevice() : InputFile);
    // Merged, both streams share one pipe: the file gets them in the order they were written.
    FProcess->setProcessChannelMode(MergeErrors ? QProcess::MergedChannels
                                                : QProcess::SeparateChannels);
    connect(FProcess, &QProcess::readyReadStandardOutput, this, &TPhpRun::readOutput);
    connect(FProcess, &QProcess::readyReadStandardError, this, &TPhpRun::readErrors);
    connect(FProcess, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus) { processFinished(exitCode); });
    connect(FProcess, &QProcess::errorOccurred, this, [this, head](QProcess::ProcessError error) {
        // QProcess emits no finished() for a program that did not start, so that case is reported
        // from here; a crash or a kill does reach processFinished().
        if (error != QProcess::FailedToStart)
            return;
        fail(TPhpRunResult::FailedToStart, head + tr("Function failure\n\n"),
             FProcess->errorString());
    });
    EndWithProgram(*FProcess);
    // TimeoutMs is read here, so changing it during a run has no effect on that run, whereas
    // OutputLimit is read again for each chunk.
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
    // With the default limit of 16777216 bytes and 16777000 already written, a chunk of 4096 has
    // room for 216: those are kept and the run ends as OutputTooLarge. Output that exactly fills
    // the limit is still accepted.
    const qint64 room = OutputLimit - FResult.OutputBytes;
    const QByteArray kept = bytes.size() > room ? bytes.left(room) : bytes;
    // Flushed at once: the page of a stopped script shows all it printed so far.
    if (FOutput.write(kept) != kept.size() || !FOutput.flush()) {
        end(TPhpRunResult::OutputFailed, FOutput.errorString() + ErrorSuffix,
            FOutput.errorString());
        return;
    }
    FResult.OutputBytes += kept.size();
    if (kept.size() < bytes.size())
        end(TPhpRunResult::OutputTooLarge);
}

void TPhpRun::readErrors()
{
    if (!FProcess || FProcess->processChannelMode() == QProcess::MergedChannels)
        return;
    // Read even when the limit is reached, so that the rest does not pile up in the buffer of
    // QProcess.
    const QByteArray bytes = FProcess->readAllStandardError();
    const qsizetype room = kErrorLimit - FErrors.size();
    if (room > 0)
        FErrors += bytes.left(room);
}

// A failure before or at the start: reported from the event loop, as every outcome is.
void TPhpRun::fail(TPhpRunResult::TStatus status, const QString &text, const QString &why)
{
    // The suffix is added now, so changing ErrorSuffix before the queued call runs does not alter
    // this text.
    const QString full = text + ErrorSuffix;
    QMetaObject::invokeMethod(
        this, [this, status, full, why] { end(status, full, why); }, Qt::QueuedConnection);
}

// Ends the interpreter for a reason of our own; the report follows when the process is gone.
void TPhpRun::end(TPhpRunResult::TStatus status, const QString &errorText, const QString &why)
{
    if (!FRunning || FReporting)
        return;
    // The first reason stays: Stop() called while a timed-out interpreter is being killed still
    // gives TimedOut.
    if (FEnding == TPhpRunResult::Finished) {
        FEnding = status;
        FEndingText = errorText;
        FEndingWhy = why;
    }
    FTimeout.stop();
    if (FProcess && FProcess->state() != QProcess::NotRunning) {
        FProcess->kill(); // finished() follows and reports
        return;
    }
    // A process that was never created or did not start sends no finished(), so the result is made
    // directly; the exit code is -1 when there is no process.
    processFinished(FProcess ? FProcess->exitCode() : -1);
}

void TPhpRun::processFinished(int exitCode)
{
    if (!FRunning || FReporting)
        return;
    if (FProcess && FEnding == TPhpRunResult::Finished) {
        readOutput();
        readErrors();
    }
    FTimeout.stop();
    FOutput.close();
    // Comes after the close, because NotePreviewCopy() records the file's size and times as they
    // are at that moment, and a later write would make the record stale.
    NotePreviewCopy(FResult.OutputFile);
    if (FProcess) {
        // This may be running inside a signal of the process itself, so the process is deleted
        // later rather than at once. The null pointer makes late calls of the read functions
        // return.
        FProcess->disconnect(this);
        FProcess->deleteLater();
        FProcess = nullptr;
    }
    FResult.Status = FEnding;
    FResult.ErrorText = FEndingText;
    FResult.SystemError = FEndingWhy;
    FResult.ExitCode = exitCode;
    // Decoded as a whole, since a character of several bytes may have been split between two
    // reads.
    const QString errors = QString::fromUtf8(FErrors);
    for (const QString &line : errors.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            FResult.Messages << trimmed;
    }
    // Reported from the event loop, never from inside the process's own handler: a receiver may
    // open a dialog. Until then the run still counts as running, so that no new start takes
    // this report for its own.
    FReporting = true;
    QMetaObject::invokeMethod(
        this,
        [this, result = FResult] {
            // Both flags are cleared before the signal, so that a receiver may call Start() at
            // once; the captured copy of the result is untouched when that call resets FResult.
            FReporting = false;
            FRunning = false;
            emit finished(result);
        },
        Qt::QueuedConnection);
}
