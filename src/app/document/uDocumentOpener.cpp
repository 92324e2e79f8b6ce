/*
 * Opens documents from local files or downloaded bytes, reloads the active one, and deals with the
 * copies a stopped save has left behind. Open first looks for a window that already shows the
 * document, otherwise gets a new one through CreateFromFile or the FTP service, then records,
 * updates and shows it. New windows are made in create from a TDocumentSource that the callers
 * fill. Read errors go through ShowOpenError, which shows them at once or gathers them until the
 * outermost batch ends. For a local document Open finishes with offerKeptCopies, which may call
 * Open again for the copies themselves.
 */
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
    // The setting is read on each call, so a change counts from the next document opened and
    // leaves existing windows alone.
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
    // Within a batch the message is only collected, so opening many files does not stop at a box
    // for each failure. The log line above is written either way.
    if (FBatch > 0)
        FBatchErrors.append(text);
    else
        QMessageBox::warning(FForm, TfrmConstants::ProgramTitle(), text);
}

void TDocumentOpener::BeginErrorBatch()
{
    // Batches may nest, and each call needs its own EndErrorBatch; messages stay hidden until the
    // count is back at 0.
    ++FBatch;
}

void TDocumentOpener::EndErrorBatch()
{
    // The order of the tests matters: with no batch open the count is not lowered, so it cannot go
    // below 0. After two begins, the first end takes it from 2 to 1 and returns, and the second
    // reaches 0 and shows what was gathered.
    if (FBatch == 0 || --FBatch > 0 || FBatchErrors.isEmpty())
        return;
    // The list is emptied before any box opens, because a box runs the event loop and new errors
    // may be added meanwhile; those belong to the next report.
    const QStringList errors = std::exchange(FBatchErrors, {});
    if (errors.size() == 1) {
        QMessageBox::warning(FForm, TfrmConstants::ProgramTitle(), errors.first());
        return;
    }
    // A few in the box, all of them under its details.
    constexpr int kShown = 5;
    QString text = QObject::tr("%1 of the files given cannot be opened.").arg(errors.size()) +
                   QStringLiteral("\n\n") + errors.mid(0, kShown).join(QStringLiteral("\n\n"));
    // With 8 errors the box names 5 and adds "... and 3 more".
    if (errors.size() > kShown)
        text += QStringLiteral("\n\n") +
                QObject::tr("... and %1 more (Show Details).").arg(errors.size() - kShown);
    QMessageBox box(QMessageBox::Warning, TfrmConstants::ProgramTitle(), text, QMessageBox::Ok,
                    FForm);
    box.setDetailedText(errors.join(QStringLiteral("\n\n")));
    box.exec();
}

// There are three ways in: a local path, a remote name whose window the FTP side has already made
// (remote false), and a remote name still to be found or downloaded (remote true). The first two
// meet at the common steps at the end; the third gets there by calling Open again.
bool TDocumentOpener::Open(const QString &path, const QString &extension, bool remote)
{
    // Only a null extension is worked out from the path; an empty one that is not null is used as
    // given.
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
            // A document already open is just brought forward: the steps at the end of Open, the
            // kept copies among them, are not run for it.
            return FForm->ActivateOpenDocument(name);
        }
        // The window keeps the stamp of the read itself.
        window = CreateFromFile(name, nullptr, item);
        // CreateFromFile has already reported a file that could not be read; a missing one gives
        // false without a message.
        if (!window)
            return false;
        qCInfo(lcStartup).noquote() << "open document:" << ShownFileName(path);
    } else if (!remote) {
        // The FTP side has just made the active window from the downloaded bytes.
        window = FForm->ActiveDocument();
        // The active window may be some other document, so it is accepted only if it is remote and
        // its URL matches the requested name. Without this test the wrong window would be added to
        // the recent files.
        if (!window || !window->File().FIsRemote ||
            !SameFileName(window->GetFtpDocumentUrl(), path))
            return false;
        // Made without the extension the caller knows.
        if (!item.isEmpty() && window->CheckedHighlighterItem() != item)
            window->SelectHighlighterItem(item);
    } else {
        // Both result pointers are null: the call serves only to refuse a name that cannot be
        // parsed.
        if (!ParseRemoteDocumentName(path, nullptr, nullptr))
            return false;
        // A remote document is found by its full remote name; one that is not open is
        // downloaded with its account's connection and then set up like a local one.
        if (FForm->ActivateOpenDocument(path))
            return true;
        // Without an FTP service, or when the download fails, there is no window to go on with.
        if (!FForm->Host().Ftp || !FForm->Host().Ftp->OpenFtpUrl(path))
            return false;
        // With remote false the second call takes the branch above, which picks up the window just
        // made; it cannot come back here.
        return Open(path, extension, false);
    }

    FForm->AddRecentFile(window->DocumentName());
    // Without the stamp of a read: the one on disk now (none for a remote document).
    if (!window->File().FFileAge.IsValid())
        window->MarkFileSaved();
    // The editor options go on once the window is shown.
    window->actUpdate();
    FForm->ShowOpenedDocument(window);
    // Asked last, when the document is already on screen behind the question. The answer does not
    // change the result of Open.
    if (!IsRemoteDocumentName(path))
        offerKeptCopies(window);
    return true;
}

namespace {

// What the file is to the copy, in a sentence.
QString comparisonText(const TKeptCopyComparison &comparison)
{
    QString text;
    // The equal and the unreadable cases return their sentence at once; the three differing ones
    // go on to the end, where the place of the first difference is added.
    switch (comparison.Match) {
    case TKeptCopyMatch::Same:
        return QObject::tr("The file holds the same bytes as the copy: deleting the copy loses "
                           "nothing.");
    case TKeptCopyMatch::FileShorter:
        // A file of 100 bytes beside a copy of 250 reads "it is shorter (100 bytes, the copy
        // 250)".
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
    // A negative value means the place is not known, and the sentence is left out.
    if (comparison.FirstDifference >= 0)
        text += QStringLiteral(" ") +
                QObject::tr("They part at byte %1.").arg(comparison.FirstDifference);
    return text;
}

} // namespace

namespace {

// What one copy holds, in a sentence or two.
QString copyText(const TKeptCopyReview::TItem &item, const QString &name)
{
    const TKeptCopy &copy = item.Copy;
    const QString taken = QLocale::system().toString(copy.Taken, QLocale::ShortFormat);
    // The three values go into one arg call, so a "%2" within the file name is not taken for a
    // placeholder, as it would be with chained calls. That form takes strings, hence
    // QString::number.
    QString text = QObject::tr("Kept copy %1 (%2 bytes, %3): ")
                       .arg(copy.Copy, QString::number(copy.Size), taken);
    switch (item.Text) {
    case TKeptCopyText::Whole:
        text += QObject::tr("the whole text the file held before that save.");
        break;
    case TKeptCopyText::SameAsFile:
        text += QObject::tr("the bytes the file holds.");
        break;
    case TKeptCopyText::Torn:
        text += QObject::tr("a torn text: the file was already torn by an earlier stopped save "
                            "when this copy was taken.");
        break;
    case TKeptCopyText::NotAsNoted:
        text += QObject::tr("not the text its note names: it was changed or cut short since it "
                            "was taken.");
        break;
    case TKeptCopyText::Unverified:
        text += QObject::tr("the text the file held before that save, by a note of an earlier "
                            "version that cannot tell whether it is whole.");
        break;
    case TKeptCopyText::Unreadable:
        // Nothing is said of the text itself; the comparison sentence is still added at the end.
        break;
    case TKeptCopyText::UnknownFile:
        text += QObject::tr("a kept copy of an unknown file, lying where copies of %1 are kept. "
                            "Its note is damaged or names another file, so it may hold another "
                            "file's text.")
                    .arg(name);
        break;
    }
    if (!copy.Own)
        text += QStringLiteral(" ") + QObject::tr("Another user made it.");
    if (copy.Replaced)
        text += QStringLiteral(" ") + QObject::tr("The file now under that name is not the one "
                                                  "the copy was taken from.");
    return text + QStringLiteral(" ") + comparisonText(item.Comparison);
}

// What the file holds, in a sentence.
QString stateText(const TKeptCopyReview &review, const QString &name, bool restored)
{
    bool known = false;
    // One copy known to belong to this file is enough to speak of a stopped save; otherwise the
    // text speaks only of copies of an unknown file.
    for (const TKeptCopyReview::TItem &item : review.Items)
        known = known || item.Copy.Known;
    QString text = known ? QObject::tr("A save of %1 was stopped before it ended.").arg(name)
                         : QObject::tr("Kept copies of an unknown file lie where copies of %1 "
                                       "are kept.")
                               .arg(name);
    // After a restore the state sentences below would describe an earlier save, so the restore is
    // named instead. If the file cannot be read, nothing is claimed about its content.
    if (restored && review.State != TKeptFileState::Unreadable)
        return text + QStringLiteral(" ") +
               QObject::tr("The file holds the text just restored from a kept copy.");
    switch (review.State) {
    case TKeptFileState::Finished:
        return text + QStringLiteral(" ") +
               QObject::tr("The file holds the whole text of a later save, which ended.");
    case TKeptFileState::WholeOld:
        return text + QStringLiteral(" ") +
               QObject::tr("The file holds the whole text it had before that save: the save "
                           "wrote none of its own.");
    case TKeptFileState::Torn:
        return text + QStringLiteral(" ") +
               QObject::tr("The file is torn: it holds neither the text it had before that save "
                           "nor the whole text the save was writing.");
    case TKeptFileState::Unknown:
    // In these two states only the opening sentence is shown.
    case TKeptFileState::Unreadable:
        break;
    }
    return text;
}

} // namespace

void TDocumentOpener::offerKeptCopies(TMainChildForm *document)
{
    // The boxes below run the event loop, so the window may be closed while one is open. The
    // guarded pointer then turns null, and the name is copied now so that it outlasts the window.
    const QPointer<TMainChildForm> window = document;
    const QString name = document->DocumentName();
    bool restored = false;
    // Each turn either ends the question or changes the copies (a restore, a refusal told).
    for (int turn = 0; turn < 64; ++turn) {
        // The review is made anew each turn, since a restore or a deletion changes what lies on
        // disk. The limit of 64 turns keeps the question from coming back for ever.
        const TKeptCopyReview review = ReviewKeptCopies(name);
        // A save that ended before its copy went: the file keeps its text, the copy goes.
        for (const TKeptCopy &copy : review.Finished) {
            qCInfo(lcStartup).noquote() << "a save that ended left its kept copy:" << copy.Copy;
            DiscardKeptCopy(copy);
        }
        // A working copy that may shrink below, while review.Items and the index review.Candidate
        // stay as they were.
        QList<TKeptCopyReview::TItem> items = review.Items;
        if (restored) {
            // After a restore, a copy of the bytes the file now holds loses nothing.
            for (qsizetype i = items.size() - 1; i >= 0; --i) {
                // Going from the end, a removal does not shift the entries still to be looked at.
                // Another user's copy, or one that could not be deleted, stays in the list and is
                // shown.
                if (items[i].Text == TKeptCopyText::SameAsFile && items[i].Copy.Own &&
                    DiscardKeptCopy(items[i].Copy))
                    items.removeAt(i);
            }
        }
        // The usual way out: a file without kept copies is opened with no question at all.
        if (items.isEmpty())
            return;
        // review.Candidate counts in review.Items, so the copy is looked up again by name in the
        // shortened list. If A, B and C were found with candidate 2 and A has been removed, C is
        // now at 1. If the candidate itself was removed, -1 stays and Restore is not offered.
        int candidate = -1;
        for (int i = 0; review.Candidate >= 0 && i < items.size(); ++i) {
            if (items[i].Copy.Copy == review.Items[review.Candidate].Copy.Copy)
                candidate = i;
        }
        const bool restorable = candidate >= 0;
        QString text = stateText(review, name, restored);
        for (const TKeptCopyReview::TItem &item : std::as_const(items))
            text += QStringLiteral("\n\n") + copyText(item, name);
        text += QStringLiteral("\n\n");
        text += restorable ? QObject::tr("Restore the file from %1, open the copies beside the "
                                         "document, or delete them?")
                                 .arg(items[candidate].Copy.Copy)
                           : QObject::tr("Open the kept copies beside the document, or delete "
                                         "them?");
        QMessageBox box(QMessageBox::Question, TfrmConstants::ProgramTitle(), text,
                        QMessageBox::Open | QMessageBox::Discard | QMessageBox::Ignore, FForm);
        // The button exists only when there is a copy to restore from, and the default button
        // below relies on the same condition.
        if (restorable)
            box.addButton(QMessageBox::Apply)->setText(QObject::tr("&Restore"));
        box.button(QMessageBox::Open)->setText(QObject::tr("Open &beside"));
        box.button(QMessageBox::Discard)->setText(QObject::tr("&Delete"));
        box.button(QMessageBox::Ignore)->setText(QObject::tr("&Keep for later"));
        // Restore only where the file is torn and the copy proven whole; Delete only where it
        // loses nothing; else the copies are shown, and nothing changes.
        const bool allSame = review.AllSameAsFile && items.size() == review.Items.size();
        // allSame also requires that no copy was dropped from the list in this turn: with one of
        // three gone, 2 is not 3, and Open becomes the default instead of Delete.
        box.setDefaultButton(restorable && review.RestoreByDefault ? QMessageBox::Apply
                             : allSame                             ? QMessageBox::Discard
                                                                   : QMessageBox::Open);
        const int answer = box.exec();
        if (answer == QMessageBox::Apply && restorable) {
            QString error;
            // In these two states the file holds a whole text that the restore will replace, and
            // RestoreKeptCopy is told so.
            const bool overWhole = review.State == TKeptFileState::Finished ||
                                   review.State == TKeptFileState::WholeOld;
            if (!RestoreKeptCopy(items[candidate].Copy, &error, overWhole)) {
                QMessageBox::warning(FForm, TfrmConstants::ProgramTitle(),
                                     name + QStringLiteral("\n\n") + error);
                // After a failed restore the copies are reviewed and the question is put again, so
                // another answer can be given.
                continue;
            }
            // From the next turn on, the text names the restore, and own copies equal to the file
            // are removed unasked.
            restored = true;
            // The document shows what the file holds now.
            if (window) {
                // ReloadActive works on whichever document is active, so this one is activated
                // first; comparing the result makes sure that only this window is marked as saved.
                FForm->ActivateDocument(window);
                if (ReloadActive(name) == window) {
                    // The text now comes straight from the file, so it counts as unmodified; the
                    // state is refreshed after that flag is cleared, and the file's stamp is taken
                    // last.
                    window->EditMemo()->SetModified(false);
                    window->UpdateDocumentState();
                    window->MarkFileSaved();
                }
            }
            continue;
        }
        if (answer == QMessageBox::Open) {
            for (const TKeptCopyReview::TItem &item : std::as_const(items)) {
                // The document's extension is passed on so that the copy gets the same
                // highlighter. Open in turn looks for kept copies of the copy, and a copy that
                // cannot be read is left out.
                if (item.Text != TKeptCopyText::Unreadable)
                    Open(item.Copy.Copy, FileExtension(name), false);
            }
        } else if (answer == QMessageBox::Discard) {
            QStringList lost;
            for (const TKeptCopyReview::TItem &item : std::as_const(items)) {
                // Only copies that differ from the file are listed; if there are none, deleting
                // loses no text and the second question is skipped.
                if (item.Text != TKeptCopyText::SameAsFile)
                    lost.append(QObject::tr("%1 (%2 bytes)")
                                    .arg(item.Copy.Copy, QString::number(item.Copy.Size)));
            }
            if (!lost.isEmpty()) {
                QMessageBox confirm(
                    QMessageBox::Warning, TfrmConstants::ProgramTitle(),
                    QObject::tr("Delete the kept copies of %1?\n\nThe file differs from %2, "
                                "which may hold the only whole text %1 held before a stopped "
                                "save: deleting loses that text for good.")
                        .arg(name, lost.join(QStringLiteral(", "))),
                    QMessageBox::Discard | QMessageBox::Cancel, FForm);
                confirm.button(QMessageBox::Discard)->setText(QObject::tr("&Delete"));
                // Enter keeps the copies; deleting needs a deliberate choice.
                confirm.setDefaultButton(QMessageBox::Cancel);
                // Anything but Delete goes back to the first question with nothing deleted.
                if (confirm.exec() != QMessageBox::Discard)
                    continue;
            }
            for (const TKeptCopyReview::TItem &item : std::as_const(items)) {
                QString error;
                // A copy that cannot be deleted is reported, and the loop goes on with the others.
                if (!DiscardKeptCopy(item.Copy, &error))
                    QMessageBox::warning(FForm, TfrmConstants::ProgramTitle(),
                                         item.Copy.Copy + QStringLiteral("\n\n") + error);
            }
        }
        // Reached after opening or deleting, and also when the copies are kept for later; in that
        // last case they stay on disk and the question returns when the file is next opened.
        return;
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
    // No message here, unlike in ReloadActive: the null result is all the caller gets for a
    // missing file.
    case TReadResult::Missing:
        return nullptr;
    case TReadResult::Refused:
        // An empty document under the name of a file that could not be read would overwrite
        // the file with nothing at the next save.
        ShowOpenError(path, error);
        return nullptr;
    }
    // The caller's stamp is written only after a successful read; on failure it keeps its old
    // value.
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
    // The stamp is left at its default, since these bytes come from no file read here.
    return create(source);
}

TMainChildForm *TDocumentOpener::create(const TDocumentSource &source)
{
    TMainChildForm *window = FForm->NewDocumentWindow();
    // The window gets its content before it is shown, so it never appears as an empty document
    // first.
    window->SetUpDocument(source);
    FForm->ShowNewDocument(window);
    return window;
}

TMainChildForm *TDocumentOpener::OpenRemote(const QByteArray &bytes, const TRemoteAccount &account,
                                            const QString &remotePath, TMainChildForm *window)
{
    // Without a window the bytes become a new document; with one they are not used at all.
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
    window->SetRemoteAccount(account.Site, account.Host, account.Port, account.User);
    window->UpdateDocumentCaption();
    // The URL is asked for only after the new name and account are set, so that the recent entry
    // is the new place. A new window gets no entry here.
    FForm->AddRecentFile(window->GetFtpDocumentUrl());
    return window;
}

// The path says which file to read, not which window to fill: the text goes to the active
// document, so the caller must activate the right one first.
TMainChildForm *TDocumentOpener::ReloadActive(const QString &path)
{
    QByteArray bytes;
    QString error;
    switch (ReadDocumentFile(path, &bytes, &error)) {
    case TReadResult::Ok:
        return ReloadActiveFromStream(bytes, path);
    case TReadResult::Missing:
        // The reason for a missing file is set here; for a refused read the message from
        // ReadDocumentFile is kept.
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
    // With no document open there is nothing to reload into, and null tells the caller so.
    if (!window)
        return nullptr;
    FForm->ActivateDocument(window);
    window->ReloadDocument(bytes, name);
    FForm->ShowDocumentArea();
    return window;
}
