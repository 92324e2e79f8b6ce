#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class TDocumentWindow;
struct THost;
class TPhpRun;
struct TPhpRunResult;

// The PHP syntax check of the active document: the interpreter checks a copy of the document's
// text ("-l"), its errors are listed, or "No syntax error found!" is said. The check runs in the
// background; one at a time.
class TPhpSyntaxCheck : public QObject
{
    Q_OBJECT

public:
    explicit TPhpSyntaxCheck(THost &host);

    void CheckPhpSyntax();
    bool IsRunning() const;
    TPhpRun *Run() const { return FRun; }

signals:
    // A check ended: listed, reported, or given up.
    void checkFinished();

private:
    void checkDone(const TPhpRunResult &result, const QString &copy);

    THost &FHost;
    TPhpRun *FRun;
    QPointer<TDocumentWindow> FWindow;
};
