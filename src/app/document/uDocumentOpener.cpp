#include "app/document/uDocumentOpener.h"

#include "app/document/MainCld.h"
#include "app/document/uDocumentSource.h"
#include "app/mainform/Main.h"
#include "shell/dlgConstants.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uOpenDocument.h"
#include "shell/document/uSaveFiles.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "workspace/ftp/ui/uFtpHelper.h"
#include "workspace/ftp/ui/uMainFormFtpCommands.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QMessageBox>

#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

TDocumentOpener::TDocumentOpener(TMainForm *form) : FForm(form) {}

QString TDocumentOpener::syntaxItemFor(const QString &extension) const
{
    return SyntaxItemForHighlighterIndex(
        FForm->HighlighterIndexForExtension(extension),
        FForm->Settings().Checked(QStringLiteral("cb_intelligent_highlighter.Checked")));
}

void TDocumentOpener::ShowOpenError(const QString &path, const QString &reason)
{
    qCInfo(lcStartup).noquote() << "could not open:" << path;
    const QString text = ShownFileName(path) + QStringLiteral(" ") +
                         TfrmConstants::Text(TMsg::lblFileCannotOpen) + QStringLiteral("\n\n") +
                         reason;
    if (FBatch > 0)
        FBatchErrors.append(text);
    else
        QMessageBox::warning(FForm, TfrmConstants::ProgramTitle(), text);
}

void TDocumentOpener::BeginErrorBatch()
{
    ++FBatch;
}

void TDocumentOpener::EndErrorBatch()
{
    if (FBatch == 0 || --FBatch > 0 || FBatchErrors.isEmpty())
        return;
    const QStringList errors = std::exchange(FBatchErrors, {});
    if (errors.size() == 1) {
        QMessageBox::warning(FForm, TfrmConstants::ProgramTitle(), errors.first());
        return;
    }
    // A few in the box, all of them under its details.
    constexpr int kShown = 5;
    QString text = QObject::tr("%1 of the files given cannot be opened.").arg(errors.size()) +
                   QStringLiteral("\n\n") + errors.mid(0, kShown).join(QStringLiteral("\n\n"));
    if (errors.size() > kShown)
        text += QStringLiteral("\n\n") +
                QObject::tr("... and %1 more (Show Details).").arg(errors.size() - kShown);
    QMessageBox box(QMessageBox::Warning, TfrmConstants::ProgramTitle(), text, QMessageBox::Ok,
                    FForm);
    box.setDetailedText(errors.join(QStringLiteral("\n\n")));
    box.exec();
}

bool TDocumentOpener::Open(const QString &path, const QString &extension, bool remote)
{
    const QString item = syntaxItemFor(extension.isNull() ? FileExtension(path) : extension);
    TMainChildForm *window = nullptr;

    if (!IsRemoteDocumentName(path)) {
        const QString name = NormalizeLocalPath(path);
        if (name.isEmpty())
            return false;
        // A file not there is not opened, nor its open document activated. The read tells for
        // a new document, without a look of its own.
        if (FForm->IsDocumentOpen(name)) {
            if (!IsRegularFileName(name) && !QFileInfo::exists(name))
                return false;
            qCInfo(lcStartup).noquote() << "open document:" << ShownFileName(path);
            return FForm->ActivateOpenDocument(name);
        }
        // The window keeps the stamp of the read itself.
        window = CreateFromFile(name, nullptr, item);
        if (!window)
            return false;
        qCInfo(lcStartup).noquote() << "open document:" << ShownFileName(path);
    } else if (!remote) {
        // The FTP side has just made the active window from the downloaded bytes.
        window = FForm->ActiveDocument();
        if (!window || !window->File().FIsRemote ||
            !SameFileName(window->GetFtpDocumentUrl(), path))
            return false;
        // Made without the extension the caller knows.
        if (!item.isEmpty() && window->CheckedHighlighterItem() != item)
            window->SelectHighlighterItem(item);
    } else {
        if (!ParseRemoteDocumentName(path, nullptr, nullptr))
            return false;
        // A remote document is found by its full remote name; one that is not open is
        // downloaded with its account's connection and then set up like a local one.
        if (FForm->ActivateOpenDocument(path))
            return true;
        QString remoteName = path;
        if (!FForm->FtpCommands() || !FForm->FtpCommands()->RemoteDocuments ||
            !FForm->FtpCommands()->RemoteDocuments->OpenFtpUrl(remoteName))
            return false;
        return Open(path, extension, false);
    }

    FForm->AddRecentFile(window->DocumentName());
    // Without the stamp of a read: the one on disk now (none for a remote document).
    if (!window->File().FFileAge.IsValid())
        window->MarkFileSaved();
    // The editor options go on once the window is shown.
    window->actUpdate();
    FForm->ShowOpenedDocument(window);
    if (!IsRemoteDocumentName(path))
        offerKeptCopies(window->DocumentName());
    return true;
}

void TDocumentOpener::offerKeptCopies(const QString &name)
{
    for (const TKeptCopy &copy : FindKeptCopies(name)) {
        QMessageBox box(
            QMessageBox::Question, TfrmConstants::ProgramTitle(),
            QObject::tr("A save of %1 was stopped before it ended. The text the file held "
                        "before that save is kept in %2 (%3 bytes, %4).\n\nOpen the kept copy "
                        "beside the document, or delete it?")
                .arg(name, copy.Copy, QString::number(copy.Size),
                     QLocale::system().toString(copy.Taken, QLocale::ShortFormat)),
            QMessageBox::Open | QMessageBox::Discard | QMessageBox::Ignore, FForm);
        box.button(QMessageBox::Discard)->setText(QObject::tr("&Delete"));
        box.button(QMessageBox::Ignore)->setText(QObject::tr("&Keep for later"));
        box.setDefaultButton(QMessageBox::Open);
        switch (box.exec()) {
        case QMessageBox::Open:
            Open(copy.Copy, FileExtension(name), false);
            break;
        case QMessageBox::Discard: {
            QString error;
            if (!DiscardKeptCopy(copy, &error))
                QMessageBox::warning(FForm, TfrmConstants::ProgramTitle(),
                                     copy.Copy + QStringLiteral("\n\n") + error);
            break;
        }
        default:
            break;
        }
    }
}

TMainChildForm *TDocumentOpener::CreateFromFile(const QString &path, TFileStamp *stamp,
                                                const QString &syntaxItem)
{
    TDocumentSource source;
    source.Name = path;
    source.SyntaxItem = syntaxItem;
    QString error;
    switch (ReadDocumentFile(path, &source.Bytes, &error, &source.Stamp)) {
    case TReadResult::Ok:
        break;
    case TReadResult::Missing:
        return nullptr;
    case TReadResult::Refused:
        // An empty document under the name of a file that could not be read would overwrite
        // the file with nothing at the next save.
        ShowOpenError(path, error);
        return nullptr;
    }
    if (stamp)
        *stamp = source.Stamp;
    return create(source);
}

TMainChildForm *TDocumentOpener::CreateFromStream(const QByteArray &bytes, const QString &name,
                                                  const QString &syntaxItem)
{
    TDocumentSource source;
    source.Bytes = bytes;
    source.Name = name;
    source.SyntaxItem = syntaxItem;
    return create(source);
}

TMainChildForm *TDocumentOpener::create(const TDocumentSource &source)
{
    TMainChildForm *window = FForm->NewDocumentWindow();
    window->SetUpDocument(source);
    FForm->ShowNewDocument(window);
    return window;
}

TMainChildForm *TDocumentOpener::OpenRemote(const QByteArray &bytes, const TRemoteAccount &account,
                                            const QString &remotePath, TMainChildForm *window)
{
    if (!window) {
        TDocumentSource source;
        source.Bytes = bytes;
        source.Name = remotePath;
        source.SyntaxItem = syntaxItemFor(FileExtension(remotePath));
        source.Remote = true;
        source.Account = account;
        return create(source);
    }
    // An upload under a new name: the window keeps its text and takes the remote name.
    window->SetDocumentFileName(remotePath);
    window->SetRemoteAccount(account.Site, account.Host, account.Port, account.User,
                             account.Password, account.Passive);
    window->UpdateDocumentCaption();
    FForm->AddRecentFile(window->GetFtpDocumentUrl());
    return window;
}

TMainChildForm *TDocumentOpener::ReloadActive(const QString &path)
{
    QByteArray bytes;
    QString error;
    switch (ReadDocumentFile(path, &bytes, &error)) {
    case TReadResult::Ok:
        return ReloadActiveFromStream(bytes, path);
    case TReadResult::Missing:
        error = TfrmConstants::Text(TMsg::lblFileDoNotExits);
        break;
    case TReadResult::Refused:
        break;
    }
    // Reloading nothing would replace the document's text with an empty one.
    ShowOpenError(path, error);
    return nullptr;
}

TMainChildForm *TDocumentOpener::ReloadActiveFromStream(const QByteArray &bytes,
                                                        const QString &name)
{
    TMainChildForm *window = FForm->ActiveDocument();
    if (!window)
        return nullptr;
    FForm->ActivateDocument(window);
    window->ReloadDocument(bytes, name);
    FForm->ShowDocumentArea();
    return window;
}
