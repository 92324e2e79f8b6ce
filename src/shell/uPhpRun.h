#pragma once

#include <QFile>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

// One run of the PHP interpreter over a script copy: its standard output becomes the output
// page, its standard error the message lines (or, merged, part of the page in the order
// written). The run never blocks the caller: it reports through finished(). It ends the
// interpreter when it runs too long, when its output grows too large, or when asked to stop; the
// interpreter never outlives the run object. finished() comes from the event loop, after the
// process's own handlers have returned.
struct TPhpRunResult
{
    enum TStatus
    {
        Finished,       // the interpreter ended by itself (any exit code)
        FailedToStart,  // it could not be started
        TimedOut,       // ended after the time-out
        Stopped,        // ended on request
        OutputTooLarge, // ended when the output page reached the limit
        OutputFailed,   // the output page could not be created or written
        InputFailed,    // the input file is missing or cannot be read; nothing was started
    };
    TStatus Status = Finished;
    int ExitCode = 0;
    // The failure as the runner words it (with the run's error suffix), and the system's reason.
    QString ErrorText;
    QString SystemError;
    QStringList Messages; // lines of standard error (none when merged)
    QString OutputFile;
    qint64 OutputBytes = 0;
};

// What a run or a syntax check of a document needs: the interpreter, its words, where it runs,
// and the two files it writes.
struct TPhpRunPlan
{
    QString Program; // empty when the interpreter setting names no program
    QStringList Arguments;
    QString WorkingFolder;
    QString ScriptCopy;
    QString OutputFile;
};

class TPhpRun : public QObject
{
    Q_OBJECT

public:
    enum TPurpose
    {
        Run,
        SyntaxCheck,
    };

    explicit TPhpRun(QObject *parent = nullptr);
    ~TPhpRun() override;

    // The interpreter setting as a runnable file: a bare name is looked up on the PATH. Empty
    // when there is no such file.
    static QString ResolveInterpreter(const QString &setting);
    // -dxdebug.mode=off, then "-c" and the php.ini when one is given, then "-f" and the script.
    static QStringList Arguments(const QString &script, const QString &iniFile = QString());
    // "-l" first, then the run's words, with the errors printed where the check reads them.
    static QStringList SyntaxCheckArguments(const QString &script,
                                            const QString &iniFile = QString());
    // The arguments the user typed for a run, to follow Arguments(): "--" (so that words
    // beginning with "-" reach the script instead of the interpreter), then the text split into
    // words as a shell splits them, nothing expanded (SplitShellWords). Nothing for a blank text;
    // nothing, and why in *error, for a text that does not split (a quote never closed).
    static QStringList ScriptArguments(const QString &text, QString *error = nullptr);
    // The files and words of a run or a syntax check of a document. A saved document's copy and
    // output lie beside it ("Tarvelo_output_tmp" + its extension, "Tarvelo_output_tmp.htm") and
    // it runs in its folder; a document without a file uses the temporary folder for a run and
    // the user data folder for a check (both with a trailing "/"). The php.ini is passed only
    // when useIni is on and the file exists.
    static TPhpRunPlan Plan(TPurpose purpose, const QString &interpreterSetting,
                            const QString &iniFile, bool useIni, const QString &documentPath,
                            bool saved, const QString &tempFolder, const QString &userDataFolder);

    // Starts the interpreter; false when a run is already going. Failures (a missing input
    // file, an output file that cannot be created, a program that cannot be started) are
    // reported through finished() like every other outcome.
    bool Start(const QString &interpreter, const QStringList &arguments,
               const QString &workingFolder, const QString &outputFile);
    // Ends the running interpreter; finished() reports Stopped.
    void Stop();
    bool IsRunning() const { return FRunning; }

    int TimeoutMs = 50000;
    qint64 OutputLimit = qint64(16) * 1024 * 1024;
    // Standard input read from this file (none when empty); a missing file fails the run.
    QString InputFile;
    // Standard error written into the output file along with standard output, in write order.
    bool MergeErrors = false;
    // Appended to every failure text.
    QString ErrorSuffix;

signals:
    void finished(const TPhpRunResult &result);

private:
    void readOutput();
    void readErrors();
    void fail(TPhpRunResult::TStatus status, const QString &text, const QString &why);
    void end(TPhpRunResult::TStatus status, const QString &errorText = QString(),
             const QString &why = QString());
    void processFinished(int exitCode);

    QProcess *FProcess = nullptr;
    QTimer FTimeout;
    QFile FOutput;
    QByteArray FErrors;
    bool FRunning = false;
    // The run has ended and its report is on its way.
    bool FReporting = false;
    TPhpRunResult FResult;
    TPhpRunResult::TStatus FEnding = TPhpRunResult::Finished;
    QString FEndingText;
    QString FEndingWhy;
};
