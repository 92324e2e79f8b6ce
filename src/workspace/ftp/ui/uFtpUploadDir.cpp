#include "workspace/ftp/ui/uFtpUploadDir.h"

#include "shell/uPreviewPaths.h"
#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/FtpInterfaces.h"
#include "workspace/ftp/FtpTranslate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QSyntaxHighlighter>

#include <stdexcept>

namespace {

QString trUploadTask(const char *text)
{
    return QCoreApplication::translate("TFtpUploadDirTask", text);
}

// The log's look: the word "failed" in red, text between double quotes in bold.
class TUploadLogHighlighter : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override
    {
        static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
        static const QRegularExpression failed(QStringLiteral("\\bfailed\\b"));
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        for (auto it = quoted.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), bold);
        }
        QTextCharFormat red;
        red.setForeground(Qt::red);
        for (auto it = failed.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            setFormat(int(m.capturedStart()), int(m.capturedLength()), red);
        }
    }
};

} // namespace

TfrmFtpProgressDir::TfrmFtpProgressDir(QWidget *parent) : TfrmProgress(parent)
{
    setObjectName(QStringLiteral("frmFtpProgressDir"));
    setFixedSize(521, 330);
    lTotals = new QLabel(this);
    lTotals->setObjectName(QStringLiteral("lTotals"));
    lTotals->setGeometry(8, 80, 505, 17);
    lblTotalProgress = new QLabel(trUploadTask("Total progress:"), this);
    lblTotalProgress->setObjectName(QStringLiteral("lblTotalProgress"));
    lblTotalProgress->setGeometry(8, 100, 120, 17);
    pbItemsProgress = new QProgressBar(this);
    pbItemsProgress->setObjectName(QStringLiteral("pbItemsProgress"));
    pbItemsProgress->setGeometry(8, 120, 505, 16);
    pbItemsProgress->setTextVisible(false);
    mLog = new QPlainTextEdit(this);
    mLog->setObjectName(QStringLiteral("mLog"));
    mLog->setReadOnly(true);
    mLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mLog->setGeometry(8, 144, 505, 178);
    new TUploadLogHighlighter(mLog->document());
}

TFtpUploadDirTask::TFtpUploadDirTask(std::shared_ptr<TFtpConnection> client,
                                     const QString &remoteFolder, const QString &localFolder,
                                     const TProjectFilterClass *filter)
    : TFtpProgressTask(client), FConnection(client), FRemoteFolder(remoteFolder),
      FLocalFolder(localFolder)
{
    if (filter)
        FFilter = *filter;
    SetText(trUploadTask("Uploading file: ") + localFolder);
}

const QMetaObject *TFtpUploadDirTask::GetFormClass() const
{
    return &TfrmFtpProgressDir::staticMetaObject;
}

void TFtpUploadDirTask::Collect(const QString &folder, QList<TEntry> &entries,
                                QSet<QString> &visited)
{
    // A linked folder is walked once, so a link back up ends the walk there.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);
    const QFileInfoList items = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &item : items) {
        if (item.isDir()) {
            if (!FFilter.AcceptFolder(item.fileName(), pftProjectList))
                continue;
            ++DirectoriesTotal;
            entries.append({item.absoluteFilePath() + u'/', 0, QString()});
            Collect(item.absoluteFilePath(), entries, visited);
        } else if (FFilter.AcceptFile(item.fileName(), pftProjectList) &&
                   !IsPreviewCopyName(item.fileName())) {
            // The copies Run and the previews leave beside a document stay here.
            ++FilesTotal;
            // A pipe, a device or a dangling link has no content to send: it is named.
            if (!item.isFile()) {
                const QString fault =
                    !item.exists() ? FtpText(QT_TRANSLATE_NOOP("visualftp", "No such file"))
                                   : FtpText(QT_TRANSLATE_NOOP("visualftp", "Not a regular file"));
                entries.append({item.absoluteFilePath(), 0, fault});
                continue;
            }
            TotalBytes += item.size();
            entries.append({item.absoluteFilePath(), item.size(), QString()});
        }
    }
}

void TFtpUploadDirTask::AddLog(const QString &line)
{
    FPendingLog.append(line);
}

void TFtpUploadDirTask::AddResult(const QString &text)
{
    if (FPendingLog.isEmpty())
        FPendingLog.append(text);
    else
        FPendingLog.last() += text;
}

void TFtpUploadDirTask::RefreshWindow()
{
    auto apply = [this] {
        auto *form = qobject_cast<TfrmFtpProgressDir *>(Form);
        if (!form)
            return;
        // The bar counts in KB once the total outgrows its range.
        int shift = 0;
        while ((TotalBytes >> shift) > INT_MAX)
            ++shift;
        form->pbItemsProgress->setRange(0, int(qMax<qint64>(1, TotalBytes >> shift)));
        form->pbItemsProgress->setValue(int(BytesDone >> shift));
        for (const QString &line : std::as_const(FPendingLog))
            form->mLog->appendPlainText(line);
        FPendingLog.clear();
        form->mLog->verticalScrollBar()->setValue(form->mLog->verticalScrollBar()->maximum());
        form->lTotals->setText(QString::asprintf("files %d/%d, directories %d/%d", FilesDone,
                                                 FilesTotal, DirectoriesDone, DirectoriesTotal));
    };
    if (TThreadWorker::IsMainThread())
        apply();
    else
        TThreadWorker::CallSynchronized(this, apply);
}

void TFtpUploadDirTask::Run()
{
    // The panel's session is the upload's until it ends: no keep-alive, reconnect or other
    // command of the panel runs between its steps.
    if (!EnsureClient()) {
        Failures->append(FtpTransferFailure(FRemoteFolder, *Reason));
        throw std::runtime_error(Reason->toStdString());
    }
    const auto release = qScopeGuard([this] { EndClient(); });
    QString remote = FRemoteFolder;
    if (!remote.startsWith(u'/'))
        remote.prepend(u'/');
    if (!remote.endsWith(u'/'))
        remote.append(u'/');
    QString local = QDir::cleanPath(FLocalFolder);
    if (!local.endsWith(u'/'))
        local.append(u'/');

    QList<TEntry> entries;
    QSet<QString> visited;
    Collect(local, entries, visited);
    RefreshWindow();

    // A session the server closed between two steps (or that a failed file took with it) is
    // connected again for the next one; when that fails, the upload ends there.
    const auto fail = [this](const QString &remotePath, const QString &error) {
        AddResult(QStringLiteral("failed! Error: ") + error);
        Failures->append(FtpTransferFailure(remotePath, error));
    };

    for (const TEntry &entry : std::as_const(entries)) {
        if (AbortRequested)
            break;
        SetPosition(0);
        const QString remotePath = remote + entry.Path.mid(local.size());
        if (!entry.Path.endsWith(u'/')) {
            const QString text = QStringLiteral("Uploading file \"%1\"... ").arg(remotePath);
            SetText(text);
            AddLog(text);
            if (!entry.Fault.isEmpty()) {
                fail(remotePath, entry.Fault);
            } else {
                // A file sent into a session that turns out closed is sent once more. A refusal,
                // a file that could not be read (the session removed what the server began to
                // store) or an abort: the file is done with. A file the server holds is
                // replaced as a saved document is, whole or not at all.
                QString error;
                QStringList notes;
                const bool ok = FConnection->RunStep([this, &entry, &remotePath, &error, &notes] {
                    QFile file(entry.Path);
                    if (!file.open(QIODevice::ReadOnly)) {
                        error =
                            FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Cannot read %s: %s")),
                                      {entry.Path, file.errorString()});
                        return false;
                    }
                    notes.clear();
                    return FConnection->Replace(&file, remotePath, &error, &notes);
                });
                if (ok)
                    AddResult(notes.isEmpty()
                                  ? QStringLiteral("done!")
                                  : QStringLiteral("done! (") + notes.join(u' ') + u')');
                else
                    fail(remotePath, error.isEmpty() ? FConnection->LastError() : error);
            }
            BytesDone += entry.Size;
            ++FilesDone;
        } else {
            SetMax(1);
            const QString text =
                QStringLiteral("Creating remote directory \"%1\"... ").arg(remotePath);
            SetText(text);
            AddLog(text);
            QString dir = remotePath;
            dir.chop(1);
            bool existed = false;
            // Tried once more in a session connected again, as a file is.
            const bool ok = FConnection->RunStep([this, &dir, &existed] {
                existed = FConnection->SendChangeDir(dir);
                return existed || FConnection->Quote(QStringLiteral("MKD ") + dir);
            });
            if (ok)
                AddResult(existed ? QStringLiteral("already exists!") : QStringLiteral("done!"));
            else
                fail(remotePath, FConnection->LastError());
            SetPosition(1);
            ++DirectoriesDone;
        }
        RefreshWindow();
    }
}
