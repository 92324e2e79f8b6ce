#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QTimer>

// Runs console programs one after the other, as commands typed into one console would: a command
// given while another runs waits behind it. What a program prints (standard output and error
// together) is reported in chunks as it arrives, decoded from UTF-8 with LF line breaks. A run
// that outlasts RunLimitMs is ended; a program still running when the object goes is ended.
class TConsoleRedirector : public QObject
{
    Q_OBJECT

public:
    explicit TConsoleRedirector(QObject *parent = nullptr);
    ~TConsoleRedirector() override;

    // Runs the program with its arguments (one word each) in the folder, after the commands
    // queued before it.
    void Run(const QString &program, const QStringList &arguments, const QString &workingFolder);
    // A command runs or waits.
    bool Busy() const { return FProcess || !FQueue.isEmpty(); }
    // The program and its words as the console shows the command: a word with blanks or quotes
    // is put in double quotes.
    static QString CommandLine(const QString &program, const QStringList &arguments);

    int RunLimitMs = 60 * 60 * 1000;

signals:
    // A command begins (its command line), and its output arrives.
    void Started(const QString &commandLine);
    void Input(const QString &text);
    void Finished(int exitCode);

private:
    struct TCommand
    {
        QString Program;
        QStringList Arguments;
        QString WorkingFolder;
    };

    void startNext();
    void readOutput();
    void deliver(const QByteArray &bytes, bool last);
    void processFinished(int exitCode);

    QList<TCommand> FQueue;
    QPointer<QProcess> FProcess;
    QStringDecoder FDecoder;
    QTimer FLimit;
    // A CR at the end of a chunk, held until the next shows whether an LF follows it.
    bool FPendingCR = false;
};
