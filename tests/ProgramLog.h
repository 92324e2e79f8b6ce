#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

// Collects a started program's output into `log` until `line` comes, the program ends or
// `limitMs` passes; true when the line came.
inline bool waitForLine(QProcess &program, QString &log, const QString &line, int limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!log.contains(line) && timer.elapsed() < limitMs &&
           program.state() != QProcess::NotRunning) {
        program.waitForReadyRead(100);
        log += QString::fromUtf8(program.readAll());
    }
    log += QString::fromUtf8(program.readAll());
    return log.contains(line);
}
