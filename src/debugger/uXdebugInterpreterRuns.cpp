/*
 * Runs interpreters in the background and keeps a list of those not yet ended. Start lists a
 * process before launching it, its finished or error signal takes it out again, and EndAll, which
 * the destructor also calls, kills the rest.
 */
#include "debugger/uXdebugInterpreterRuns.h"

#include "shell/uEndWithProgram.h"

#include <QProcess>

#include <utility>

TXdebugInterpreterRuns::TXdebugInterpreterRuns(QObject *parent) : QObject(parent) {}

TXdebugInterpreterRuns::~TXdebugInterpreterRuns()
{
    EndAll();
}

void TXdebugInterpreterRuns::Start(const QString &program, const QStringList &arguments,
                                   const QString &workingFolder, const QStringList &environment)
{
    auto *process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(arguments);
    // Setting an environment replaces the inherited one, so the variables are added to a copy of
    // the system's.
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &variable : environment) {
            // Only the first equals sign splits: "QUERY_STRING=a=1&b=2" gives the value "a=1&b=2".
            const qsizetype equals = variable.indexOf(QLatin1Char('='));
            env.insert(variable.left(equals), variable.mid(equals + 1));
        }
        process->setProcessEnvironment(env);
    }
    if (!workingFolder.isEmpty())
        process->setWorkingDirectory(workingFolder);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // A script at a break or in a loop would run on without its debugger.
    EndWithProgram(*process);
    FRuns.append(process);
    // A crash can raise both signals for one process; removeOne succeeds once, so the deletion is
    // scheduled once.
    const auto done = [this, process] {
        if (FRuns.removeOne(process))
            process->deleteLater();
    };
    connect(process, &QProcess::finished, this, done);
    connect(process, &QProcess::errorOccurred, this, [process, done](QProcess::ProcessError e) {
        // A process that failed to start never emits finished, so it has to leave the list here.
        if (e == QProcess::FailedToStart || process->state() == QProcess::NotRunning)
            done();
    });
    // Comes last because a failure may be signalled during the call.
    process->start();
}

void TXdebugInterpreterRuns::EndAll()
{
    // The list is emptied first and the signals are cut below, so no handler touches a process
    // being deleted here.
    const QList<QProcess *> runs = std::exchange(FRuns, {});
    for (QProcess *process : runs) {
        process->disconnect(this);
        // Killed, not asked: a script in a loop may never read a polite request, and the
        // program is going. Reaping a killed process takes no time.
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(1000);
        }
        delete process;
    }
}

int TXdebugInterpreterRuns::Running() const
{
    return int(FRuns.size());
}
