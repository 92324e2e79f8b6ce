#pragma once

#include "shell/document/uDocumentWriter.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Saves 64 KB over `path` in a child process that a 4 KB file-size limit kills part-way, as a
// save cut short by the system would be. The caller returns on QTest::currentTestFailed().
inline void saveKilledPartWay(const QString &path)
{
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        rlimit none = {0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        rlimit small = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        QString error;
        WriteFileSafely(path, QByteArray(64 * 1024, 'n'), &error);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
}

// Runs `work` in a child process, stops it at random moments and kills it at the first one
// where `reached` holds (what the disk shows of a stopped process is what a kill leaves), again
// and again (each time after `prepare`): how a test finds a moment a save cannot be stopped at on
// purpose. A round ends when the child ends by itself or after `probes` stops. False when
// `rounds` rounds did not reach it.
inline bool killUntil(const std::function<void()> &prepare, const std::function<void()> &work,
                      const std::function<bool()> &reached, int rounds, int maxDelayMicroseconds,
                      int probes = 200)
{
    for (int round = 0; round < rounds; ++round) {
        prepare();
        if (QTest::currentTestFailed())
            return false;
        int ends[2];
        if (::pipe(ends) != 0)
            return false;
        const pid_t child = ::fork();
        if (child < 0)
            return false;
        if (child == 0) {
            rlimit none = {0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
            ::close(ends[0]);
            ::alarm(20);
            if (::write(ends[1], "s", 1) != 1)
                ::_exit(2);
            work();
            ::_exit(0);
        }
        ::close(ends[1]);
        char mark = 0;
        const bool started = ::read(ends[0], &mark, 1) == 1;
        ::close(ends[0]);
        bool ended = !started;
        for (int probe = 0; probe < probes && !ended; ++probe) {
            // Delays from the whole span down to a few microseconds by turns, so that a work
            // that takes microseconds on one disk and milliseconds on another is cut everywhere.
            const int span = qMax(2, maxDelayMicroseconds >> ((round + probe) % 12));
            ::usleep(useconds_t(QRandomGenerator::global()->bounded(span)));
            ::kill(child, SIGSTOP);
            int status = 0;
            if (::waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) {
                ended = true;
                break;
            }
            if (reached()) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
                return true;
            }
            ::kill(child, SIGCONT);
        }
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        if (!started)
            return false;
        if (reached())
            return true;
    }
    return false;
}
