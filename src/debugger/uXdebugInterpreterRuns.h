#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

// The interpreters the debugger started for its sessions. Each runs hidden, its output discarded,
// for as long as its script lasts; the program never waits for one. EndAll (the program is
// closing) ends those still running, so none outlives the program.
class TXdebugInterpreterRuns : public QObject
{
    Q_OBJECT

public:
    explicit TXdebugInterpreterRuns(QObject *parent = nullptr);
    ~TXdebugInterpreterRuns() override;

    // Program, arguments, working folder (empty: none) and the variables added to its
    // environment ("NAME=value"). A program that cannot be started is not reported: no session
    // arrives.
    void Start(const QString &program, const QStringList &arguments, const QString &workingFolder,
               const QStringList &environment);
    void EndAll();
    int Running() const;

private:
    QList<QProcess *> FRuns;
};
