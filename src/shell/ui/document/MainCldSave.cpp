// The document window's writing: Save and Save As, the document's bytes with its line endings,
// encoding and byte-order mark, the upload of a remote document, and the check for changes that
// another program made to the file.
#include "codeintel/WebCodeManager.h"
#include "shell/dlgConstants.h"
#include "shell/uDocumentText.h"
#include "shell/uDocumentWriter.h"
#include "shell/uGeneral.h"
#include "shell/uOpenDocument.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/uCommandNames.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMessageBox>

namespace {

QString msg(TMsg key)
{
    return TfrmConstants::Text(key);
}

// One language choice for the Save As dialog. The language must equal the filter's text up to "
// (", and the extension has no dot because it becomes the dialog's default suffix.
struct TSaveAsRow
{
    const char *item;
    const char *language; // the name the dialog's filter starts with
    const char *extension;
};

// The Save As dialog's filter and default extension by the checked highlighter item.
const TSaveAsRow kSaveAsRows[] = {
    {cmd::SyntaxItemHTML, "HTML", "html"},    {cmd::SyntaxItemCSharp, "C#", "cs"},
    {cmd::SyntaxItemCSS, "CSS", "css"},       {cmd::SyntaxItemJS, "JavaScript", "js"},
    {cmd::SyntaxItemPHP, "PHP", "php"},       {cmd::SyntaxItemMulti, "PHP", "php"},
    {cmd::SyntaxItemMulti2, "PHP", "php"},    {cmd::SyntaxItemPython, "Python", "py"},
    {cmd::SyntaxItemRuby, "Ruby", "rb"},      {cmd::SyntaxItemSQL, "SQL", "sql"},
    {cmd::SyntaxItemXML, "XML", "xml"},       {cmd::SyntaxItemJava, "Java", "java"},
    {cmd::SyntaxItemVB, "VBScript", "vbs"},   {cmd::SyntaxItemPerl, "Perl", "pl"},
    {cmd::SyntaxItemSmarty, "Smarty", "tpl"},
};

// Without a reason the text is a single sentence, to which callers may append their own paragraph.
QString saveError(const QString &fileName, const QString &reason)
{
    QString text = msg(TMsg::lblFileSaveError1) + QLatin1Char(' ') + fileName + QLatin1Char(' ') +
                   msg(TMsg::lblFileSaveError2);
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    return text;
}

} // namespace

// --- Writing ------------------------------------------------------------------------------------

TWriteOptions TMainChildForm::WriteOptions() const
{
    const TSettingsStore &s = FMainForm->Settings();
    // The options are read from the settings afresh for each write, so a changed preference takes
    // effect at the next save.
    auto on = [&s](const char *name) { return s.Checked(QLatin1String(name)); };
    TWriteOptions options;
    options.LineEnding = EditMemo->LineEnding();
    options.Encoding = FEncoding;
    options.WithBom = FWithBom;
    options.UseEncoding = on("chk_fileencoding.Checked");
    options.UpdateTimestamp = on("btnTimestampOn.Checked");
    // The time text is built only when the stamp is wanted: the short date and long time of the
    // system's locale, joined by a space.
    if (options.UpdateTimestamp) {
        const QLocale locale = QLocale::system();
        const QDateTime now = QDateTime::currentDateTime();
        options.Now = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                      locale.toString(now.time(), QLocale::LongFormat);
    }
    // Left is tested first, then right, and with neither chosen both sides are trimmed. With the
    // main option off, Trim keeps its initial value.
    if (on("chk_trim_save.Checked"))
        options.Trim = on("rb_trim_left.Checked")    ? tmLeft
                       : on("rb_trim_right.Checked") ? tmRight
                                                     : tmBoth;
    return options;
}

// Produces the bytes to write and also brings the editor in line with them, so it is not a pure
// read. This happens before the caller asks about lossy characters or writes anything. The count
// of unmappable characters is handed out only when a pointer is given.
QByteArray TMainChildForm::WriteDocumentToStream(qsizetype *unmappable)
{
    const TWrittenDocument written = WriteDocument(EditMemo->text(), WriteOptions());
    if (!written.ChangedLines.isEmpty()) {
        // The editor shows the lines as they were written.
        int line = 0, index = 0;
        EditMemo->getCursorPosition(&line, &index);
        // Replacing text marks the document as modified, so the earlier state is put back below.
        // Clearing the mark is left to the callers, once the write has succeeded.
        const bool modified = EditMemo->Modified();
        EditMemo->beginUndoAction();
        for (auto it = written.ChangedLines.cbegin(); it != written.ChangedLines.cend(); ++it) {
            // Positions are looked up anew for each line, because replacing an earlier line with a
            // shorter or longer one moves all that follow. The line breaks stay outside the
            // replaced range, so line numbers hold.
            const long start =
                EditMemo->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, it.key());
            const long end =
                EditMemo->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, it.key());
            const QByteArray utf8 = it.value().toUtf8();
            EditMemo->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, start);
            EditMemo->SendScintilla(QsciScintilla::SCI_SETTARGETEND, end);
            EditMemo->SendScintilla(QsciScintilla::SCI_REPLACETARGET, utf8.size(),
                                    utf8.constData());
        }
        EditMemo->endUndoAction();
        // The caret's line may have become shorter, for example by trimming, so its column is
        // capped.
        EditMemo->setCursorPosition(line, qMin(index, EditMemo->lineLength(line)));
        EditMemo->SetModified(modified);
    }
    if (unmappable)
        *unmappable = written.Unmappable;
    return written.Bytes;
}

// Returns false with an empty error when the user declines a lossy save, and with a text when the
// write fails. Callers rely on this to stay silent in the first case. The error pointer must not
// be null.
bool TMainChildForm::SaveDocumentToFile(const QString &fileName, QString *error)
{
    qsizetype unmappable = 0;
    const QByteArray bytes = WriteDocumentToStream(&unmappable);
    // Asked before the file is touched, so a refusal leaves the one on disk unchanged.
    if (!confirmLossySave(unmappable)) {
        *error = QString();
        return false;
    }
    if (!WriteFileSafely(fileName, bytes, error))
        return false;
    // Cleared only after the bytes are on disk; a declined or failed write keeps the mark.
    FFile.FLoadedLossy = false;
    return true;
}

bool TMainChildForm::SaveDocumentToFtp()
{
    if (!FIsRemote)
        return false;
    qsizetype unmappable = 0;
    const QByteArray bytes = WriteDocumentToStream(&unmappable);
    if (!confirmLossySave(unmappable))
        return false;
    // The FTP side sends the bytes to FFileName on the document's server under the progress
    // dialog and reports its own failures; until it is there, nothing can be sent.
    if (FMainForm->RemoteDocumentUploader)
        return FMainForm->RemoteDocumentUploader(this, bytes);
    QMessageBox::critical(this, TfrmConstants::ProgramTitle(),
                          msg(TMsg::lblSaveToFTPError) + QStringLiteral(": ") + FFtpHost);
    return false;
}

// --- Save and Save As ---------------------------------------------------------------------------

bool TMainChildForm::actSave()
{
    // The order of the tests matters: a remote name is no local path, so it is dealt with before
    // any file check. Declining at the external change question ends in no branch and returns
    // false.
    bool saved = false;
    if (FIsRemote) {
        if (!SaveDocumentToFtp())
            return false;
        EditMemo->SetModified(false);
        UpdateDocumentState();
        saved = true;
    } else if (!QFileInfo(FFileName).isAbsolute() || !QFileInfo::exists(FFileName)) {
        // Never saved (or the file is gone): a name is asked for.
        return actSaveAs();
    } else if (IsFileReadOnly(FFileName)) {
        // The user is told why before the Save As dialog opens, as it would otherwise look like an
        // answer to a plain save.
        QMessageBox::critical(this, TfrmConstants::ProgramTitle(),
                              saveError(FFileName, QString()) + QStringLiteral("\n\n") +
                                  msg(TMsg::lblFileSaveError3));
        return actSaveAs();
    } else if (confirmOverwriteExternalChange()) {
        QString error;
        if (SaveDocumentToFile(FFileName, &error)) {
            EditMemo->SetModified(false);
            FMainForm->AddRecentFile(FFileName);
            UpdateDocumentState();
            // The stamp is taken after the write, or the window's own save would look like a
            // change by another program.
            FFile.FFileAge = FileStamp(FFileName);
            // An empty error means the user declined the lossy save and needs no message.
            saved = true;
        } else if (!error.isEmpty()) {
            // The file on disk is as it was and the document keeps its changes.
            QMessageBox::critical(this, TfrmConstants::ProgramTitle(), saveError(FFileName, error));
        }
    }
    actCheckChanges();
    return saved;
}

// An empty result tells actSaveAs to use the main form's folder instead. The file browser setting
// wins, then the project setting, then the document's own folder.
QString TMainChildForm::SaveDialogFolder() const
{
    const TSettingsStore &s = FMainForm->Settings();
    const bool exists = !FIsRemote && QFileInfo(FFileName).isFile();
    // A file deleted behind the editor's back (or its folder): the nearest folder that is left.
    const QString own = exists ? QFileInfo(FFileName).absolutePath()
                        : !FIsRemote && QFileInfo(FFileName).isAbsolute()
                            ? NearestExistingFolder(FFileName)
                            : QString();
    if (s.Checked(QStringLiteral("rb_filedialog_filebrowser.Checked")))
        return s.Text(QStringLiteral("edt_filebrowser_lastdir.Text"));
    if (s.Checked(QStringLiteral("rb_filedialog_project.Checked"))) {
        const QString root = FMainForm->ActiveProjectFolders().value(0);
        // With no active project the document's own folder is used, as if the project setting were
        // off.
        if (root.isEmpty())
            return own;
        // In project mode the root is offered for a document without a file on disk; one that has
        // a file gets the main form's folder.
        return exists ? QString() : root;
    }
    return own;
}

bool TMainChildForm::actSaveAs()
{
    // The file's present state becomes the reference, so changes made before this point no longer
    // count as new in a later stamp comparison.
    if (!FIsRemote)
        FFile.FFileAge = FileStamp(FFileName);

    QFileDialog dialog(this, tr("Save As"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString folder = SaveDialogFolder();
    dialog.setDirectory(folder.isEmpty() ? FMainForm->SaveDialogFolder() : folder);
    const QStringList filters = DocumentDialogFilters(FMainForm->Settings());
    dialog.setNameFilters(filters);
    // A document created as HTML is offered as HTML whichever item is checked.
    const QString item = FNewFileKind == QLatin1String("html") ? cmd::SyntaxItemHTML : FSyntaxItem;
    // These stand when no row matches, as for the plain text item: the PHP filter with the suffix
    // kept by the main form.
    QString language = QStringLiteral("PHP");
    QString suffix = FMainForm->SaveDialogSuffix();
    for (const TSaveAsRow &row : kSaveAsRows) {
        if (item == QLatin1String(row.item)) {
            language = QLatin1String(row.language);
            suffix = QLatin1String(row.extension);
        }
    }
    for (const QString &filter : filters) {
        // The " (" ends the name, so "Java" does not pick a filter that starts with "JavaScript
        // (".
        if (filter.startsWith(language + QStringLiteral(" ("))) {
            dialog.selectNameFilter(filter);
            break;
        }
    }
    dialog.setDefaultSuffix(suffix);
    // For a remote path the part after the last slash is proposed: "/www/a.php" gives "a.php".
    // Without a slash the search yields -1, and adding 1 keeps the whole name.
    dialog.selectFile(FIsRemote ? FFileName.mid(FFileName.lastIndexOf(QLatin1Char('/')) + 1)
                                : GetFileName(FFileName));

    bool saved = false;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        UpdateDocumentCaption();
    } else {
        // Folder and suffix are remembered once a name is accepted, even if the save then fails.
        FMainForm->SetSaveDialogState(dialog.directory().absolutePath(), dialog.defaultSuffix());
        saved = SaveDocumentAs(NormalizeLocalPath(dialog.selectedFiles().first()));
    }
    actCheckChanges();
    UpdateDocumentState();
    return saved;
}

bool TMainChildForm::SaveDocumentAs(const QString &path)
{
    // Kept because SetDocumentFileName replaces FFileName, while the rename signal needs both
    // names.
    const QString oldName = FFileName;
    // A path that is already open is refused, since two windows would then write to the same file.
    if (FMainForm->IsDocumentOpen(path)) {
        QMessageBox::critical(this, TfrmConstants::ProgramTitle(),
                              saveError(oldName, QString()) + QStringLiteral("\n\n") +
                                  msg(TMsg::lblFileSaveError1) + QLatin1Char(' ') + path +
                                  QLatin1Char(' ') + msg(TMsg::lblFileSaveError4));
        return false;
    }
    if (IsFileReadOnly(path)) {
        QMessageBox::critical(this, TfrmConstants::ProgramTitle(), msg(TMsg::lblFileReadOnly));
        return false;
    }
    // Written first: a name that cannot be written leaves the document as it was.
    QString error;
    if (!SaveDocumentToFile(path, &error)) {
        if (!error.isEmpty())
            QMessageBox::critical(this, TfrmConstants::ProgramTitle(), saveError(path, error));
        return false;
    }
    // From here on the file exists under its new name. A remote document becomes a local one, so
    // its next Save goes to disk and not to the server.
    FFile.FIsRemote = false;
    SetDocumentFileName(path);
    if (FMainForm->CodeManager())
        FMainForm->CodeManager()->RenameEditorFile(path, EditMemo);
    emit FMainForm->documentRenamed(oldName, path);
    EditMemo->SetModified(false);
    FMainForm->AddRecentFile(path);
    UpdateDocumentState();
    FFile.FFileAge = FileStamp(path);
    return true;
}

// --- File format --------------------------------------------------------------------------------

void TMainChildForm::actGetFileFormat()
{
    // A format change alters the bytes of the next save but not the text, so the editor would not
    // notice it; the mark is set by hand.
    EditMemo->SetModified(true);
    UpdateDocumentState();
    InitializeEditorCaret();
}

// --- Changes on disk ----------------------------------------------------------------------------

bool TMainChildForm::reloadFromDisk()
{
    // The main form reloads its active document, so callers must activate this window first, as
    // both do. On failure nothing else is touched and the modified mark stays.
    if (!FMainForm->ReloadActiveDocument(FFileName))
        return false;
    // The code manager is told only after the new text is in the editor.
    if (FLinkedToCodeManager && FMainForm->CodeManager())
        FMainForm->CodeManager()->EditorChanged(EditMemo);
    EditMemo->SetModified(false);
    FMainForm->ActivateDocument(this);
    UpdateDocumentState();
    return true;
}

// Force bypasses only the setting; remote documents, missing files and a check already in progress
// are still passed over.
void TMainChildForm::CheckExternalChange(bool force)
{
    if (!force && !FMainForm->Settings().Checked(
                      QStringLiteral("chk_automatic_detect_document_changes.Checked")))
        return;
    if (FIsRemote || FCheckingChange || !QFileInfo(FFileName).isFile())
        return;
    // The message box runs its own event loop, in which another check could start. The flag stops
    // a second question from opening on top of the first.
    FCheckingChange = true;
    const TFileStamp stamp = FileStamp(FFileName);
    if (stamp != FFileAge) {
        // Asked once per change: the stamp is taken whatever the answer.
        FFile.FFileAge = stamp;
        FMainForm->ActivateDocument(this);
        const auto answer =
            QMessageBox::question(this, TfrmConstants::ProgramTitle(),
                                  msg(TMsg::lblCheckAge1) + QLatin1Char(' ') + FFileName +
                                      QLatin1Char('\n') + msg(TMsg::lblCheckAge2),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            reloadFromDisk();
        // Taken again because the file may have changed while the question was open.
        FFile.FFileAge = FileStamp(FFileName);
    }
    FCheckingChange = false;
}

// True means the write may go ahead. Unlike CheckExternalChange it ignores the automatic detection
// setting, because here another program's changes would be overwritten.
bool TMainChildForm::confirmOverwriteExternalChange()
{
    const TFileStamp stamp = FileStamp(FFileName);
    // No stamp to compare, or no plain file left to compare with (the write reports that).
    if (!FFileAge.IsValid() || !stamp.IsValid() || stamp == FFileAge)
        return true;
    FMainForm->ActivateDocument(this);
    QMessageBox box(QMessageBox::Warning, TfrmConstants::ProgramTitle(),
                    msg(TMsg::lblCheckAge1) + QLatin1Char(' ') + FFileName + QLatin1Char('\n') +
                        msg(TMsg::lblCheckAge2),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    // The buttons are only relabelled, so in the switch below Yes stands for reload and No for
    // overwrite.
    box.button(QMessageBox::Yes)->setText(tr("&Reload"));
    box.button(QMessageBox::No)->setText(tr("&Overwrite"));
    box.setDefaultButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        reloadFromDisk();
        FFile.FFileAge = FileStamp(FFileName);
        // After choosing reload there is nothing left to save, so the write is called off even if
        // the reload failed.
        return false;
    case QMessageBox::No:
        // The new stamp is not taken here; actSave takes it after its write.
        return true;
    default:
        return false;
    }
}
