// The document window's writing: Save and Save As, the document's bytes with its line endings,
// encoding and byte-order mark, the upload of a remote document, and the check for changes that
// another program made to the file.
#include "app/document/MainCldSave.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "codeintel/WebCodeManager.h"
#include "shell/dlgConstants.h"
#include "shell/document/uDocumentText.h"
#include "shell/document/uDocumentWriter.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uOpenDocument.h"
#include "shell/uGeneral.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uFtpService.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/uCommandNames.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMessageBox>
#include <QScopedValueRollback>

namespace {

// Ties a highlighter item to the filter and extension that actSaveAs preselects. A document whose
// item has no row keeps that method's fallback: the PHP filter and the suffix the main window
// remembers.
struct TSaveAsRow
{
    // Compared with the window's FSyntaxItem, or with the HTML item when the window was opened as
    // a new html file.
    const char *item;
    const char *language; // the name the dialog's filter starts with
    // Written without a dot, ready for QFileDialog::setDefaultSuffix.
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

// An empty reason gives the bare sentence, so a caller can add a paragraph of its own, as actSave
// does for a read-only file.
QString saveError(const QString &fileName, const QString &reason)
{
    QString text = TfrmConstants::Text(TMsg::lblFileSaveError1) + QLatin1Char(' ') + fileName +
                   QLatin1Char(' ') + TfrmConstants::Text(TMsg::lblFileSaveError2);
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    return text;
}

} // namespace

// The window is the QObject parent, so this object goes with it and FWindow stays valid for as
// long as the object is used.
TMainCldSave::TMainCldSave(TMainChildForm *window, TMainForm *mainForm)
    : QObject(window), FWindow(window), FMainForm(mainForm)
{}

// --- Writing ------------------------------------------------------------------------------------

TWriteOptions TMainCldSave::WriteOptions() const
{
    const TSettingsStore &s = FMainForm->Settings();
    auto on = [&s](const char *name) { return s.Checked(QLatin1String(name)); };
    TWriteOptions options;
    // The line ending comes from the editor, while the encoding and the mark come from the
    // document's record; a command that changes one of them has to change it there to reach the
    // file.
    options.LineEnding = FWindow->EditMemo()->LineEnding();
    options.Encoding = FWindow->File().FEncoding;
    options.WithBom = FWindow->File().FWithBom;
    options.UseEncoding = on("chk_fileencoding.Checked");
    options.UpdateTimestamp = on("btnTimestampOn.Checked");
    // The clock is read once a write, so every timestamp updated by the same save gets the same
    // text. Now stays unset when the setting is off.
    if (options.UpdateTimestamp) {
        const QLocale locale = QLocale::system();
        const QDateTime now = QDateTime::currentDateTime();
        options.Now = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                      locale.toString(now.time(), QLocale::LongFormat);
    }
    // With trimming off, Trim keeps the default of TWriteOptions. With it on, neither "left" nor
    // "right" being checked means both sides.
    if (on("chk_trim_save.Checked"))
        options.Trim = on("rb_trim_left.Checked")    ? tmLeft
                       : on("rb_trim_right.Checked") ? tmRight
                                                     : tmBoth;
    return options;
}

// Builds the bytes and, as a side effect, brings the editor in line with them: lines changed by
// timestamps or trimming are replaced in the editor too. The caller gets the number of characters
// the encoding cannot hold through unmappable, which may be null.
QByteArray TMainCldSave::WriteDocumentToStream(qsizetype *unmappable)
{
    const TWrittenDocument written = WriteDocument(FWindow->EditMemo()->text(), WriteOptions());
    if (!written.ChangedLines.isEmpty()) {
        // The editor shows the lines as they were written.
        int line = 0, index = 0;
        // Caret and modified flag are taken before the replacements, since both are put back
        // afterwards.
        FWindow->EditMemo()->getCursorPosition(&line, &index);
        const bool modified = FWindow->EditMemo()->Modified();
        // One undo action around the loop lets a single Undo take back what the save changed in
        // the text.
        FWindow->EditMemo()->beginUndoAction();
        for (auto it = written.ChangedLines.cbegin(); it != written.ChangedLines.cend(); ++it) {
            // The positions are asked for anew for every line, because a replacement of another
            // length shifts the lines below it.
            const long start =
                FWindow->EditMemo()->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, it.key());
            // The line end position lies before the line break characters, so the replacement
            // leaves the break alone.
            const long end =
                FWindow->EditMemo()->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, it.key());
            // Scintilla counts in bytes: the length handed over must be that of the UTF-8 text,
            // not of the QString.
            const QByteArray utf8 = it.value().toUtf8();
            FWindow->EditMemo()->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, start);
            FWindow->EditMemo()->SendScintilla(QsciScintilla::SCI_SETTARGETEND, end);
            FWindow->EditMemo()->SendScintilla(QsciScintilla::SCI_REPLACETARGET, utf8.size(),
                                               utf8.constData());
        }
        FWindow->EditMemo()->endUndoAction();
        // Trimming can shorten the caret's line, so the old column is capped by lineLength before
        // it is used.
        FWindow->EditMemo()->setCursorPosition(line,
                                               qMin(index, FWindow->EditMemo()->lineLength(line)));
        // The replacements would mark the document as changed. The flag goes back to what it was,
        // because producing bytes, for a preview copy say, is neither an edit nor a save.
        FWindow->EditMemo()->SetModified(modified);
    }
    if (unmappable)
        *unmappable = written.Unmappable;
    return written.Bytes;
}

bool TMainCldSave::SaveDocumentToFile(const QString &fileName, QString *error)
{
    return writeDocument(fileName, error, false);
}

bool TMainCldSave::SaveDocumentCopy(const QString &fileName, QString *error)
{
    return writeDocument(fileName, error, true);
}

// Shared by the real save and the copy, which differ in the writer used and in whether LoadedLossy
// is cleared. False has two meanings, told apart by *error: empty when the user declined,
// otherwise the writer's reason. error is written through on a refusal, so it must not be null.
bool TMainCldSave::writeDocument(const QString &fileName, QString *error, bool copy)
{
    qsizetype unmappable = 0;
    // The bytes are made before the question, because the count of unmappable characters comes out
    // of making them. Nothing is on disk yet when the user declines.
    const QByteArray bytes = WriteDocumentToStream(&unmappable);
    if (!FWindow->confirmLossySave(unmappable)) {
        *error = QString();
        return false;
    }
    if (!(copy ? WriteFileCopy(fileName, bytes, error) : WriteFileSafely(fileName, bytes, error)))
        return false;
    // A copy (a preview's, a run's) leaves the document's own file as it was read: saving it
    // still asks.
    if (!copy)
        FWindow->FFile.LoadedLossy = false;
    return true;
}

bool TMainCldSave::SaveDocumentToFtp()
{
    // A local document is refused without a message; actSave checks the same flag before it comes
    // here.
    if (!FWindow->File().FIsRemote)
        return false;
    qsizetype unmappable = 0;
    const QByteArray bytes = WriteDocumentToStream(&unmappable);
    if (!FWindow->confirmLossySave(unmappable))
        return false;
    // FTP sends the bytes to FWindow->File().FFileName on the server of the document's account
    // under the progress dialog and reports its own failures; without it nothing can be sent.
    IFtpService *ftp = FMainForm->Host().Ftp;
    if (!ftp) {
        QMessageBox::critical(FWindow, TfrmConstants::ProgramTitle(),
                              TfrmConstants::Text(TMsg::lblSaveToFTPError) + QStringLiteral(": ") +
                                  FWindow->File().FFtpHost);
        return false;
    }
    // The flag is set only while the upload runs and falls back to its former value on leaving,
    // whatever the result.
    const QScopedValueRollback<bool> saving(FWindow->FSavingToFtp, true);
    // An upload with any result other than Saved counts as not saved, so the caller leaves the
    // modified flag set.
    return ftp->SaveRemoteDocument(FWindow, bytes) == IFtpService::TRemoteSave::Saved;
}

// --- Save and Save As ---------------------------------------------------------------------------

bool TMainCldSave::actSave()
{
    // The cases are tried in order: remote upload, no usable file name, read-only file, then the
    // ordinary write. The two that end in actSaveAs return its result directly, and it does its
    // own check for changes.
    bool saved = false;
    if (FWindow->File().FIsRemote) {
        if (!SaveDocumentToFtp())
            return false;
        // Cleared only after the upload succeeded and before the state is updated, so the window
        // shows the document as saved.
        FWindow->EditMemo()->SetModified(false);
        FWindow->UpdateDocumentState();
        saved = true;
    } else if (!QFileInfo(FWindow->File().FFileName).isAbsolute() ||
               !FileNameExists(FWindow->File().FFileName)) {
        // Never saved (or the file is gone): a name is asked for.
        return actSaveAs();
    } else if (IsFileReadOnly(FWindow->File().FFileName)) {
        // The user is told why the file cannot be written, and then gets the chance to choose
        // another name.
        QMessageBox::critical(FWindow, TfrmConstants::ProgramTitle(),
                              saveError(FWindow->File().FFileName, QString()) +
                                  QStringLiteral("\n\n") +
                                  TfrmConstants::Text(TMsg::lblFileSaveError3));
        return actSaveAs();
    } else if (confirmOverwriteExternalChange()) {
        QString error;
        if (SaveDocumentToFile(FWindow->File().FFileName, &error)) {
            FWindow->EditMemo()->SetModified(false);
            FMainForm->AddRecentFile(FWindow->File().FFileName);
            FWindow->UpdateDocumentState();
            // The stamp is taken after the write. With the older one, the next CheckExternalChange
            // would take this save for a change by another program.
            FWindow->FFile.FFileAge = FileStamp(FWindow->File().FFileName);
            saved = true;
        } else if (!error.isEmpty()) {
            // The file on disk is as it was and the document keeps its changes.
            QMessageBox::critical(FWindow, TfrmConstants::ProgramTitle(),
                                  saveError(FWindow->File().FFileName, error));
        }
    }
    // Reached after a refused or failed local write too, not just after a success.
    FWindow->actCheckChanges();
    return saved;
}

// Gives the folder the settings ask for. An empty result means no preference, and actSaveAs then
// goes through its own fallbacks. The file browser's folder comes before the project's, and the
// document's own folder is used when neither setting is on.
QString TMainCldSave::SaveDialogFolder() const
{
    const TSettingsStore &s = FMainForm->Settings();
    const bool exists = !FWindow->File().FIsRemote && QFileInfo(FWindow->File().FFileName).isFile();
    // A file deleted behind the editor's back (or its folder): the nearest folder that is left.
    const QString own =
        exists ? QFileInfo(FWindow->File().FFileName).absolutePath()
        : !FWindow->File().FIsRemote && QFileInfo(FWindow->File().FFileName).isAbsolute()
            ? NearestExistingFolder(FWindow->File().FFileName)
            : QString();
    if (s.Checked(QStringLiteral("rb_filedialog_filebrowser.Checked")))
        return s.Text(QStringLiteral("edt_filebrowser_lastdir.Text"));
    if (s.Checked(QStringLiteral("rb_filedialog_project.Checked"))) {
        // value(0) gives an empty string when no project folder is there, which sends the document
        // to its own folder.
        const QString root = FMainForm->ActiveProjectFolders().value(0);
        if (root.isEmpty())
            return own;
        return exists ? QString() : root;
    }
    return own;
}

bool TMainCldSave::actSaveAs()
{
    // The state of the file at this moment becomes the known one, so a change made before the
    // dialog opened is not reported by CheckExternalChange afterwards.
    if (!FWindow->File().FIsRemote)
        FWindow->FFile.FFileAge = FileStamp(FWindow->File().FFileName);

    QFileDialog dialog(FWindow, tr("Save As"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A new document starts in the active project's folder, else where the last file was saved,
    // else in the home folder.
    QString folder = SaveDialogFolder();
    if (folder.isEmpty() && !QFileInfo(FWindow->File().FFileName).isAbsolute())
        folder = FMainForm->ActiveProjectFolders().value(0);
    if (folder.isEmpty())
        folder = FMainForm->SaveDialogFolder();
    // The folder may come from a setting or a former save and be gone by now, so it is checked
    // before the dialog gets it.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    dialog.setDirectory(folder);
    const QStringList filters = DocumentDialogFilters(FMainForm->Settings());
    dialog.setNameFilters(filters);
    const QString item = FWindow->NewFileKind() == QLatin1String("html") ? cmd::SyntaxItemHTML
                                                                         : FWindow->FSyntaxItem;
    // These values stand when no row matches the item.
    QString language = QStringLiteral("PHP");
    QString suffix = FMainForm->SaveDialogSuffix();
    for (const TSaveAsRow &row : kSaveAsRows) {
        if (item == QLatin1String(row.item)) {
            language = QLatin1String(row.language);
            suffix = QLatin1String(row.extension);
        }
    }
    // The language is compared together with the " (" that follows it, so "Java" finds "Java ("
    // and not "JavaScript (".
    for (const QString &filter : filters) {
        if (filter.startsWith(language + QStringLiteral(" ("))) {
            dialog.selectNameFilter(filter);
            break;
        }
    }
    dialog.setDefaultSuffix(suffix);
    // A remote name is cut after its last slash: in "/www/inc/a.php" that slash is at 8, and
    // mid(9) gives "a.php". Without a slash, lastIndexOf gives -1 and the whole name is kept.
    dialog.selectFile(FWindow->File().FIsRemote
                          ? FWindow->File().FFileName.mid(
                                FWindow->File().FFileName.lastIndexOf(QLatin1Char('/')) + 1)
                          : GetFileName(FWindow->File().FFileName));

    bool saved = false;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        FWindow->UpdateDocumentCaption();
    } else {
        // Remembered before the write, so the next dialog opens in this folder even if the save is
        // refused or fails.
        FMainForm->SetSaveDialogState(dialog.directory().absolutePath(), dialog.defaultSuffix());
        saved = SaveDocumentAs(NormalizeLocalPath(dialog.selectedFiles().first()));
    }
    FWindow->actCheckChanges();
    FWindow->UpdateDocumentState();
    return saved;
}

bool TMainCldSave::SaveDocumentAs(const QString &path)
{
    // Kept because SetDocumentFileName replaces the name, and the error text and documentRenamed
    // need the old one.
    const QString oldName = FWindow->File().FFileName;
    // Two windows on one file would overwrite each other's text, so the path of an open document
    // is refused before anything is written.
    if (FMainForm->IsDocumentOpen(path)) {
        QMessageBox::critical(FWindow, TfrmConstants::ProgramTitle(),
                              saveError(oldName, QString()) + QStringLiteral("\n\n") +
                                  TfrmConstants::Text(TMsg::lblFileSaveError1) + QLatin1Char(' ') +
                                  path + QLatin1Char(' ') +
                                  TfrmConstants::Text(TMsg::lblFileSaveError4));
        return false;
    }
    if (IsFileReadOnly(path)) {
        QMessageBox::critical(FWindow, TfrmConstants::ProgramTitle(),
                              TfrmConstants::Text(TMsg::lblFileReadOnly));
        return false;
    }
    // Written first: a name that cannot be written leaves the document as it was.
    QString error;
    if (!SaveDocumentToFile(path, &error)) {
        if (!error.isEmpty())
            QMessageBox::critical(FWindow, TfrmConstants::ProgramTitle(), saveError(path, error));
        return false;
    }
    // From here on the document is a local file, even if it came from a server: the next Save
    // writes to path instead of uploading.
    FWindow->FFile.FIsRemote = false;
    FWindow->SetDocumentFileName(path);
    // The code manager may be absent; when there is one, it must follow the rename to keep the
    // editor under the right file.
    if (FMainForm->CodeManager())
        FMainForm->CodeManager()->RenameEditorFile(path, FWindow->EditMemo());
    emit FMainForm->documentRenamed(oldName, path);
    FWindow->EditMemo()->SetModified(false);
    FMainForm->AddRecentFile(path);
    FWindow->UpdateDocumentState();
    FWindow->FFile.FFileAge = FileStamp(path);
    return true;
}

// --- File format --------------------------------------------------------------------------------

void TMainCldSave::actGetFileFormat()
{
    // The text itself is the same, so the modified flag has to be set by hand for the new line
    // ending to be saved.
    FWindow->EditMemo()->SetModified(true);
    FWindow->UpdateDocumentState();
    FWindow->InitializeEditorCaret();
}

// --- Changes on disk ----------------------------------------------------------------------------

bool TMainCldSave::reloadFromDisk()
{
    // The main window reloads its active document, so this window must be the active one: both
    // callers activate it first.
    if (!FMainForm->ReloadActiveDocument(FWindow->File().FFileName))
        return false;
    if (FWindow->FLinkedToCodeManager && FMainForm->CodeManager())
        FMainForm->CodeManager()->EditorChanged(FWindow->EditMemo());
    // Cleared last, since loading the text can mark the document as changed although it now equals
    // the file.
    FWindow->EditMemo()->SetModified(false);
    FMainForm->ActivateDocument(FWindow);
    FWindow->UpdateDocumentState();
    return true;
}

void TMainCldSave::CheckExternalChange(bool force, bool rewritten)
{
    if (!force && !FMainForm->Settings().Checked(
                      QStringLiteral("chk_automatic_detect_document_changes.Checked")))
        return;
    if (FWindow->File().FIsRemote || FWindow->FCheckingChange ||
        !IsRegularFileName(FWindow->File().FFileName))
        return;
    // The question runs its own event loop, in which another check could start and ask a second
    // time; the flag turns that one away. It has to be reset on the way out, or this window would
    // never check again.
    FWindow->FCheckingChange = true;
    const TFileStamp stamp = FileStamp(FWindow->File().FFileName);
    if (rewritten || stamp != FWindow->File().FFileAge) {
        // Asked once per change: the stamp is taken whatever the answer.
        FWindow->FFile.FFileAge = stamp;
        FMainForm->ActivateDocument(FWindow);
        const auto answer = QMessageBox::question(
            FWindow, TfrmConstants::ProgramTitle(),
            TfrmConstants::Text(TMsg::lblCheckAge1) + QLatin1Char(' ') + FWindow->File().FFileName +
                QLatin1Char('\n') + TfrmConstants::Text(TMsg::lblCheckAge2),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            reloadFromDisk();
        // The file may have changed again while the question was open, and a reload reads the
        // newest content, so the stamp is renewed.
        FWindow->FFile.FFileAge = FileStamp(FWindow->File().FFileName);
    }
    FWindow->FCheckingChange = false;
}

// Compares the file's stamp with the one kept since the last read or save. Only "Overwrite" or an
// unchanged or incomparable file returns true. After Cancel the old stamp stays, so the next Save
// asks again.
bool TMainCldSave::confirmOverwriteExternalChange()
{
    const TFileStamp stamp = FileStamp(FWindow->File().FFileName);
    // No stamp to compare, or no plain file left to compare with (the write reports that).
    if (!FWindow->File().FFileAge.IsValid() || !stamp.IsValid() ||
        stamp == FWindow->File().FFileAge)
        return true;
    FMainForm->ActivateDocument(FWindow);
    QMessageBox box(QMessageBox::Warning, TfrmConstants::ProgramTitle(),
                    TfrmConstants::Text(TMsg::lblCheckAge1) + QLatin1Char(' ') +
                        FWindow->File().FFileName + QLatin1Char('\n') +
                        TfrmConstants::Text(TMsg::lblCheckAge2),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, FWindow);
    box.button(QMessageBox::Yes)->setText(tr("&Reload"));
    box.button(QMessageBox::No)->setText(tr("&Overwrite"));
    // Enter pressed by habit must lose neither version, so Cancel is the default.
    box.setDefaultButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        reloadFromDisk();
        FWindow->FFile.FFileAge = FileStamp(FWindow->File().FFileName);
        // The document now comes from the disk, so there is nothing left for Save to write.
        return false;
    case QMessageBox::No:
        return true;
    // Cancel, Escape and closing the box end here.
    default:
        return false;
    }
}
