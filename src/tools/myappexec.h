#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

class QTimer;

#include <stdexcept>

// The failures of TAppMyExec::Execute.
class EAppExec : public std::runtime_error
{
public:
    explicit EAppExec(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message)
    {}
    QString Message;
};
// The folder to start in could not be entered.
class EAppExecChDir : public EAppExec
{
    using EAppExec::EAppExec;
};
// The program could not be started.
class EAppExecWinExec : public EAppExec
{
    using EAppExec::EAppExec;
};

// Starts a console program by name with a list of parameters, optionally in its own folder and
// optionally waiting for it to end. A program still running when the object goes is ended.
class TAppMyExec : public QObject
{
    Q_OBJECT

public:
    enum TWindowState
    {
        wsNormal,
        wsMinimized,
        wsMaximized,
    };

    explicit TAppMyExec(QObject *parent = nullptr);
    ~TAppMyExec() override;

    // The program: a bare name is looked up on the PATH, a path with "/" is taken from the
    // folder the program starts in.
    QString ExeName;
    // The program's arguments, one word each.
    QStringList ExeParams;
    // Start the program in ExePath (when set).
    bool ChangeDir = true;
    // Follow the program until it ends (at most WaitLimitMs, after which it is ended; a negative
    // limit follows it as long as it runs): Finished is emitted then. Execute returns once the
    // program has started; the program does not hold the window.
    bool Wait = false;
    int WaitLimitMs = 120000;
    // Kept for the callers that set it; a console program has no window to show here.
    TWindowState WindowState = wsNormal;

    QString ExePath() const { return FExePath; }
    // One trailing "/" is removed, except from "/" itself.
    void SetExePath(const QString &path);

    // -1 before any start; after a failed start 2 (no such program), 5 (not executable) or
    // 11 (no valid program); 0 once a followed run has ended.
    int ErrNo() const { return FErrNo; }
    // The message for ErrNo.
    QString ErrorText() const;
    static QString ErrorText(int errNo);

    // ExeName and each parameter after one blank, as the run is shown to a person.
    QString CommandLine() const;

    // Starts the program as configured; throws EAppExecChDir or EAppExecWinExec, and
    // EAppExecWinExec while a followed run still goes on. A program that ends with an error code
    // is no failure.
    void Execute();
    // A followed run (Wait) goes on.
    bool Running() const { return FFollowed != nullptr; }

signals:
    // The followed run has ended (or was ended at its limit).
    void Finished();

private:
    void followedEnded();

    QString FExePath;
    int FErrNo = -1;
    QList<QPointer<QProcess>> FRunning;
    QProcess *FFollowed = nullptr;
    QTimer *FLimit = nullptr;
};
