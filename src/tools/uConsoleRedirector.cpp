/*
 * Runs queued commands one at a time and passes on their output as text. Run appends a command,
 * startNext launches the first one when FProcess is null, and processFinished reports the end and
 * calls startNext again, so the chain moves on through the event loop. The decoder state and the
 * held CR belong to the current process and are reset for each start.
 */
#include "tools/uConsoleRedirector.h"

#include <QFileInfo>
#include <QRegularExpression>

TConsoleRedirector::TConsoleRedirector(QObject *parent)
    : QObject(parent), FDecoder(QStringDecoder::Utf8)
{
    FLimit.setSingleShot(true);
    // The kill only triggers the finished signal; the cleanup and the next start happen in
    // processFinished.
    connect(&FLimit, &QTimer::timeout, this, [this] {
        if (FProcess)
            FProcess->kill();
    });
}

TConsoleRedirector::~TConsoleRedirector()
{
    FQueue.clear();
    if (FProcess) {
        // Without this the finished signal during the wait would reach processFinished on an
        // object being destroyed.
        FProcess->disconnect(this);
        FProcess->kill();
        FProcess->waitForFinished(2000);
        delete FProcess;
    }
}

QString TConsoleRedirector::CommandLine(const QString &program, const QStringList &arguments)
{
    static const QRegularExpression needsQuotes(QStringLiteral("[\\s\"']"));
    QStringList words;
    for (const QString &word : QStringList(program) + arguments) {
        // An empty word is shown as "" so that it stays visible; a"b is shown as "a\"b".
        if (word.isEmpty() || word.contains(needsQuotes))
            words.append(QLatin1Char('"') + QString(word).replace(QLatin1Char('"'), "\\\"") +
                         QLatin1Char('"'));
        else
            words.append(word);
    }
    return words.join(QLatin1Char(' '));
}

void TConsoleRedirector::Run(const QString &program, const QStringList &arguments,
                             const QString &workingFolder)
{
    FQueue.append({program, arguments, workingFolder});
    if (!FProcess)
        startNext();
}

void TConsoleRedirector::startNext()
{
    while (!FProcess && !FQueue.isEmpty()) {
        const TCommand command = FQueue.takeFirst();
        emit Started(CommandLine(command.Program, command.Arguments));
        auto *process = new QProcess(this);
        process->setProgram(command.Program);
        process->setArguments(command.Arguments);
        // A missing or empty folder is passed over, and the program then starts in this process's
        // current folder.
        if (QFileInfo(command.WorkingFolder).isDir())
            process->setWorkingDirectory(command.WorkingFolder);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardInputFile(QProcess::nullDevice());
        connect(process, &QProcess::readyReadStandardOutput, this, &TConsoleRedirector::readOutput);
        connect(process, &QProcess::finished, this,
                [this](int exitCode) { processFinished(exitCode); });
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
            // QProcess sends no finished signal after a failed start, so the run is closed here
            // with -1. Other errors are left to the finished signal.
            if (e != QProcess::FailedToStart || process != FProcess)
                return;
            emit Input(tr("The program could not be started: %1").arg(process->errorString()) +
                       QLatin1Char('\n'));
            processFinished(-1);
        });
        FProcess = process;
        FDecoder.resetState();
        FPendingCR = false;
        process->start();
        // A start can fail inside start() itself, and by now FProcess may be null or the next
        // command's process, whose limit must not be touched.
        if (FProcess == process && RunLimitMs >= 0)
            FLimit.start(RunLimitMs);
    }
}

void TConsoleRedirector::readOutput()
{
    if (FProcess)
        deliver(FProcess->readAllStandardOutput(), false);
}

void TConsoleRedirector::deliver(const QByteArray &bytes, bool last)
{
    QString text = FDecoder.decode(bytes);
    if (FPendingCR)
        text.prepend(QLatin1Char('\r'));
    // "ab\r" followed by "\ncd" gives "ab" and then "\ncd"; without holding the CR, the one line
    // break would arrive as two. The last chunk holds nothing back.
    FPendingCR = !last && text.endsWith(QLatin1Char('\r'));
    if (FPendingCR)
        text.chop(1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!text.isEmpty())
        emit Input(text);
}

void TConsoleRedirector::processFinished(int exitCode)
{
    if (!FProcess)
        return;
    QProcess *process = FProcess;
    FLimit.stop();
    // Reads what is left while FProcess is still set, so the final Input comes before Finished and
    // a Run called from its slot only queues.
    deliver(process->readAllStandardOutput(), true);
    FProcess = nullptr;
    process->disconnect(this);
    process->deleteLater();
    emit Finished(exitCode);
    startNext();
}
