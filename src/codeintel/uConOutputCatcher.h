#pragma once

#include "shell/uThreadManager.h"

#include <QString>
#include <QStringList>

#include <atomic>

// A task that runs one program and keeps what it printed on its standard output.
class TConOutputCatcherTask : public TThreadTask
{
public:
    TConOutputCatcherTask() : TThreadTask(true) {}

    // Called on the worker's thread before the run: a task that has files to write for the
    // program does it here, off the thread that queued it, and sets Program then.
    virtual void Prepare() {}

    // Nothing runs when Program is empty.
    QString Program;
    QStringList Arguments;
    // Standard output, split into lines (line breaks of any kind).
    QStringList Output;
    int ExitCode = 0;
    // The run was ended by us: it ran too long, printed too much or the task was aborted.
    bool Killed = false;
};

// A worker that runs the program of each TConOutputCatcherTask with no input, standard error
// discarded, and captures its standard output. Reading ends when the program ends, when the task
// is aborted, when the run exceeds TimeoutMs or when the output exceeds OutputLimit; in the last
// three cases the program is killed (no run outlives its task) and the output is dropped. A
// program that cannot be started fails the task with the system's reason.
class TConOutputCatcher : public TThreadWorker
{
public:
    explicit TConOutputCatcher(const QString &name);
    ~TConOutputCatcher() override;

    std::atomic<int> TimeoutMs{10000};
    std::atomic<qint64> OutputLimit{qint64(1) << 20};

protected:
    void ExecuteTask(TThreadTask *Task) override;
};
