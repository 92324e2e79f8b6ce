/*
 * Runs a task's program as a child process on the worker's own thread. The output is polled in
 * short steps, so that an abort, the time-out and the size limit are checked between reads. Lines
 * and exit code are stored when the program ended by itself.
 */
#include "codeintel/uConOutputCatcher.h"

#include "shell/uEndWithProgram.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

TConOutputCatcher::TConOutputCatcher(const QString &name) : TThreadWorker(true, false, name) {}

TConOutputCatcher::~TConOutputCatcher()
{
    // The limits that ExecuteTask reads are still alive here; in the base destructor they would be
    // gone.
    Shutdown();
}

void TConOutputCatcher::ExecuteTask(TThreadTask *Task)
{
    auto *task = dynamic_cast<TConOutputCatcherTask *>(Task);
    if (!task)
        return;
    task->Prepare();
    if (task->Program.isEmpty())
        return;
    QProcess process;
    process.setProgram(task->Program);
    process.setArguments(task->Arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // This thread waits for it, so the interpreter goes with the thread or the program.
    EndWithProgram(process);
    process.start();
    if (!process.waitForStarted(qMax(TimeoutMs.load(), 1000)))
        throw std::runtime_error(process.errorString().toStdString());

    const QDeadlineTimer deadline(TimeoutMs.load());
    const qint64 limit = OutputLimit.load();
    QByteArray output;
    while (process.state() != QProcess::NotRunning) {
        if (task->Aborted || deadline.hasExpired() || output.size() > limit) {
            task->Killed = true;
            process.kill();
            process.waitForFinished(5000);
            break;
        }
        // Short waits, so an abort or the time-out is seen soon.
        process.waitForReadyRead(50);
        output += process.readAllStandardOutput();
    }
    if (task->Killed) {
        // Cut short: what it printed so far is no answer.
        task->ExitCode = -1;
        return;
    }
    // Output that arrived between the last read and the exit is still buffered.
    output += process.readAllStandardOutput();
    task->ExitCode = process.exitCode();
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    task->Output = QString::fromUtf8(output).split(lineBreak);
    // A final line break is no extra line: "a\nb\n" splits into "a", "b" and "", and the last
    // goes.
    if (!task->Output.isEmpty() && task->Output.last().isEmpty())
        task->Output.removeLast();
}
