#pragma once

#include "codeintel/ProjectFilter.h"
#include "workspace/ftp/ui/uFtpProgress.h"

#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TFtpConnection;

// The progress window of a folder upload: besides the current item, the totals line, a bar over
// all bytes and a log of every step ("failed" in red, quoted names in bold).
class TfrmFtpProgressDir : public TfrmProgress
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TfrmFtpProgressDir(QWidget *parent = nullptr);

    QLabel *lTotals;
    QLabel *lblTotalProgress;
    QProgressBar *pbItemsProgress;
    QPlainTextEdit *mLog;
};

// Uploads a local folder tree, filtered by the project filter for the project list, into a
// remote folder: the folders are made (or found) before their contents, every file is sent, and
// each step is logged with its outcome. A step that fails is logged and the upload goes on;
// Abort stops the transfer under way and starts no further entry.
class TFtpUploadDirTask : public TFtpProgressTask
{
public:
    TFtpUploadDirTask(std::shared_ptr<TFtpConnection> client, const QString &remoteFolder,
                      const QString &localFolder, const TProjectFilterClass *filter);

    const QMetaObject *GetFormClass() const override;
    // Between files too: the whole run can be aborted.
    bool CanAbortNow() const override { return true; }
    void Run() override;

    // Totals and counts of the run, in bytes and items.
    qint64 TotalBytes = 0;
    qint64 BytesDone = 0;
    int FilesTotal = 0;
    int DirectoriesTotal = 0;
    int FilesDone = 0;
    int DirectoriesDone = 0;
    // Each file or folder that failed, with its reason (FtpTransferFailure); the caller keeps a
    // copy of the pointer, since the task is gone when the dialog returns.
    std::shared_ptr<QStringList> Failures = std::make_shared<QStringList>();

private:
    struct TEntry
    {
        QString Path; // a folder's ends with "/"
        qint64 Size = 0;
        // Why the entry cannot be sent, found by the walk.
        QString Fault;
    };
    void Collect(const QString &folder, QList<TEntry> &entries, QSet<QString> &visited);
    void AddLog(const QString &line);
    void AddResult(const QString &text);
    void RefreshWindow();

    std::shared_ptr<TFtpConnection> FConnection;
    QString FRemoteFolder;
    QString FLocalFolder;
    TProjectFilterClass FFilter;
    QStringList FPendingLog;
};
