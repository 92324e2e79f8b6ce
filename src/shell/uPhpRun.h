#pragma once

#include <QFile>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

// One run of the PHP interpreter over a script copy: its standard output becomes the output
// page, its standard error the message lines. The run never blocks the caller: it reports through
// finished(). It ends the interpreter when it runs too long, when its output grows too large, or
// when asked to stop; the interpreter never outlives the run object.
struct TPhpRunResult
{
    enum TStatus
    {
        Finished,       // the interpreter ended by itself (any exit code)
        FailedToStart,  // it could not be started (ErrorText says why)
        TimedOut,       // ended after the time-out
        Stopped,        // ended on request
        OutputTooLarge, // ended when the output page reached the limit
        OutputFailed,   // the output page could not be written
    };
    TStatus Status = Finished;
    int ExitCode = 0;
    QString ErrorText;
    QStringList Messages; // lines of standard error
    QString OutputFile;
    qint64 OutputBytes = 0;
};

class TPhpRun : public QObject
{
    Q_OBJECT

public:
    explicit TPhpRun(QObject *parent = nullptr);
    ~TPhpRun() override;

    // The interpreter setting as a runnable file: a bare name is looked up on the PATH. Empty
    // when there is no such file.
    static QString ResolveInterpreter(const QString &setting);
    // -dxdebug.mode=off, then "-c" and the php.ini when one is given, then "-f" and the script.
    static QStringList Arguments(const QString &script, const QString &iniFile = QString());
    // The arguments the user typed for a run, to follow Arguments(): "--" (so that words
    // beginning with "-" reach the script instead of the interpreter), then the text split at
    // blanks, double quotes keeping blanks inside a word. Nothing for a blank text.
    static QStringList ScriptArguments(const QString &text);

    // Starts the interpreter; false when a run is already going. Failures to start are reported
    // through finished() like every other outcome.
    bool Start(const QString &interpreter, const QStringList &arguments,
               const QString &workingFolder, const QString &outputFile);
    // Ends the running interpreter; finished() reports Stopped.
    void Stop();
    bool IsRunning() const { return FRunning; }

    int TimeoutMs = 50000;
    qint64 OutputLimit = qint64(16) * 1024 * 1024;

signals:
    void finished(const TPhpRunResult &result);

private:
    void readOutput();
    void readErrors();
    void end(TPhpRunResult::TStatus status, const QString &errorText = QString());
    void processFinished(int exitCode);

    QProcess *FProcess = nullptr;
    QTimer FTimeout;
    QFile FOutput;
    QByteArray FErrors;
    bool FRunning = false;
    TPhpRunResult FResult;
    TPhpRunResult::TStatus FEnding = TPhpRunResult::Finished;
    QString FEndingText;
};
