#include "app/document/uDocumentOpener.h"

#include "app/document/MainCld.h"
#include "app/document/uDocumentSource.h"
#include "app/mainform/Main.h"
#include "shell/dlgConstants.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uOpenDocument.h"
#include "shell/document/uSaveFiles.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uFtpService.h"
#include "shell/ui/host/uHost.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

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
        if (!FForm->Host().Ftp || !FForm->Host().Ftp->OpenFtpUrl(path))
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
        offerKeptCopies(window);
    return true;
}

namespace {

// What the file is to the copy, in a sentence.
QString comparisonText(const TKeptCopyComparison &comparison)
{
    QString text;
    switch (comparison.Match) {
    case TKeptCopyMatch::Same:
        return QObject::tr("The file holds the same bytes as the copy: deleting the copy loses "
                           "nothing.");
    case TKeptCopyMatch::FileShorter:
        text = QObject::tr("The file differs from the copy: it is shorter (%1 bytes, the copy "
                           "%2).")
                   .arg(comparison.FileSize)
                   .arg(comparison.CopySize);
        break;
    case TKeptCopyMatch::FileLonger:
        text = QObject::tr("The file differs from the copy: it is longer (%1 bytes, the copy %2).")
                   .arg(comparison.FileSize)
                   .arg(comparison.CopySize);
        break;
    case TKeptCopyMatch::BytesDiffer:
        text = QObject::tr("The file differs from the copy: both hold %1 bytes, but not the same "
                           "ones.")
                   .arg(comparison.FileSize);
        break;
    case TKeptCopyMatch::FileUnreadable:
        return QObject::tr("The file cannot be read, so it cannot be compared with the copy: %1")
            .arg(comparison.Reason);
    case TKeptCopyMatch::CopyUnreadable:
        return QObject::tr("The copy cannot be read: %1").arg(comparison.Reason);
    }
    if (comparison.FirstDifference >= 0)
        text += QStringLiteral(" ") +
                QObject::tr("They part at byte %1.").arg(comparison.FirstDifference);
    return text;
}

} // namespace

void TDocumentOpener::offerKeptCopies(TMainChildForm *document)
{
    const QPointer<TMainChildForm> window = document;
    const QString name = document->DocumentName();
    for (const TKeptCopy &copy : FindKeptCopies(name)) {
        for (;;) {
            const TKeptCopyComparison comparison = CompareKeptCopy(copy);
            const bool same = comparison.Match == TKeptCopyMatch::Same;
            const bool restorable = copy.Known && copy.Own && !same &&
                                    comparison.Match != TKeptCopyMatch::CopyUnreadable;
            const QString taken = QLocale::system().toString(copy.Taken, QLocale::ShortFormat);
            QString text =
                copy.Known
                    ? QObject::tr("A save of %1 was stopped before it ended. The text the file "
                                  "held before that save is kept in %2 (%3 bytes, %4).")
                          .arg(name, copy.Copy, QString::number(copy.Size), taken)
                    : QObject::tr("A kept copy of an unknown file lies where copies of %1 are "
                                  "kept: %2 (%3 bytes, %4). Its note is damaged or names another "
                                  "file, so it may hold another file's text.")
                          .arg(name, copy.Copy, QString::number(copy.Size), taken);
            if (!copy.Own)
                text += QStringLiteral(" ") + QObject::tr("Another user made it.");
            if (copy.Replaced)
                text += QStringLiteral(" ") + QObject::tr("The file now under that name is not "
                                                          "the one the copy was taken from.");
            text += QStringLiteral("\n\n") + comparisonText(comparison) + QStringLiteral("\n\n");
            text += restorable ? QObject::tr("Restore the file from the copy, open the copy "
                                             "beside the document, or delete it?")
                               : QObject::tr("Open the kept copy beside the document, or delete "
                                             "it?");
            QMessageBox box(QMessageBox::Question, TfrmConstants::ProgramTitle(), text,
                            QMessageBox::Open | QMessageBox::Discard | QMessageBox::Ignore, FForm);
            if (restorable)
                box.addButton(QMessageBox::Apply)->setText(QObject::tr("&Restore"));
            box.button(QMessageBox::Open)->setText(QObject::tr("Open &beside"));
            box.button(QMessageBox::Discard)->setText(QObject::tr("&Delete"));
            box.button(QMessageBox::Ignore)->setText(QObject::tr("&Keep for later"));
            // While the file differs from the copy, the copy may be the only whole text.
            box.setDefaultButton(same         ? QMessageBox::Discard
                                 : restorable ? QMessageBox::Apply
                                              : QMessageBox::Open);
            const int answer = box.exec();
            if (answer == QMessageBox::Apply) {
                QString error;
                if (!RestoreKeptCopy(copy, &error)) {
                    QMessageBox::warning(FForm, TfrmConstants::ProgramTitle(),
                                         name + QStringLiteral("\n\n") + error);
                    continue;
                }
                // The document shows what the file holds now.
                if (window) {
                    FForm->ActivateDocument(window);
                    if (ReloadActive(name) == window) {
                        window->EditMemo()->SetModified(false);
                        window->UpdateDocumentState();
                        window->MarkFileSaved();
                    }
                }
            } else if (answer == QMessageBox::Open) {
                Open(copy.Copy, FileExtension(name), false);
            } else if (answer == QMessageBox::Discard) {
                if (!same) {
                    const QString lost =
                        copy.Known ? QObject::tr("the only whole text %1 held before the stopped "
                                                 "save")
                                         .arg(name)
                                   : QObject::tr("the only whole text of a file it does not "
                                                 "name");
                    QMessageBox confirm(
                        QMessageBox::Warning, TfrmConstants::ProgramTitle(),
                        QObject::tr("Delete the kept copy %1?\n\nThe file differs from it, and "
                                    "the copy may hold %2 (%3 bytes): deleting it loses that text "
                                    "for good.")
                            .arg(copy.Copy, lost, QString::number(copy.Size)),
                        QMessageBox::Discard | QMessageBox::Cancel, FForm);
                    confirm.button(QMessageBox::Discard)->setText(QObject::tr("&Delete"));
                    confirm.setDefaultButton(QMessageBox::Cancel);
                    if (confirm.exec() != QMessageBox::Discard)
                        continue;
                }
                QString error;
                if (!DiscardKeptCopy(copy, &error))
                    QMessageBox::warning(FForm, TfrmConstants::ProgramTitle(),
                                         copy.Copy + QStringLiteral("\n\n") + error);
            }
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
