#pragma once

#include "shell/document/uDocumentWriter.h"

#include <QByteArray>
#include <QString>
#include <QTest>

#include <csignal>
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
