#pragma once

// A program a test starts, killed (and woken first, should the test have stopped it) when the
// test leaves it running.
#include <QProcess>

#include <csignal>
#include <memory>

inline void endProgram(QProcess *program)
{
    if (program->state() != QProcess::NotRunning) {
        ::kill(pid_t(program->processId()), SIGCONT);
        program->kill();
        program->waitForFinished(5000);
    }
    delete program;
}

using TProgram = std::unique_ptr<QProcess, void (*)(QProcess *)>;
