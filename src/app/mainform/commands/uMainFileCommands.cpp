// The main window's File commands on the active document or on all of them: save, save as, save
// all, close, close all, close other, revert, rename, and the File Format and File Encoding
// submenus; and the check for files changed on disk when the program becomes active.
#include "app/mainform/commands/uMainFileCommands.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "shell/dlgConstants.h"
#include "shell/document/uDocumentText.h"
#include "shell/document/uOpenDocument.h"
#include "shell/uGeneral.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>

namespace {

// Binds the File menu's commands and runs them on the active document or on the list of open ones.
// CreateFileCommands attaches the handlers and builds two submenus, so it has to run once the main
// window's own items exist; after that, control comes from the items and from the menus'
// aboutToShow signals. The handlers for one document ask FForm for it when they run and return
// without one. Close all, close other and rename share a flag on the main window, CloseCancelled:
// they clear it first and read it after a close to learn whether the user kept a document open.
QAction *addFileMenuItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = TDeferredMenuItems::AddItem(menu, caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

// A name typed for a file in the same folder: no folder part, not "." or "..".
bool isPlainFileName(const QString &name)
{
    // "index.php" passes; an empty name, ".." and "sub/index.php" do not. Rename joins the name to
    // the old folder, so a folder part here would move the file instead of renaming it.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

} // namespace

TMainFileCommands::TMainFileCommands(TMainForm *form) : QObject(form), FForm(form) {}

void TMainFileCommands::CreateFileCommands()
{
    // Null when the main window has no such menu, which is why the insertion further down is
    // guarded.
    QMenu *file = FForm->findChild<QMenu *>(cmd::MenuItemFile);
    // Binds the first item of that name. value(0) of an empty list is a null pointer, so a name
    // that no item carries is skipped.
    auto connectItem = [this](const char *name, void (TMainFileCommands::*handler)()) {
        if (QAction *item = FForm->Binder()->Items(name).value(0))
            FForm->Binder()->Bind(item, this, handler);
    };
    if (QAction *saveAs = FForm->Binder()->Items(cmd::MenuItemFileSaveAs).value(0)) {
        FForm->Binder()->Bind(saveAs, this, [this] {
            if (TMainChildForm *window = FForm->ActiveDocument())
                window->actSaveAs();
        });
    }
    connectItem(cmd::MenuItemFileSaveAll, &TMainFileCommands::MenuItemFileSaveAllClick);
    connectItem(cmd::MenuItemFileClose, &TMainFileCommands::MenuItemFileCloseClick);
    connectItem(cmd::MenuItemFileCloseAll, &TMainFileCommands::MenuItemFileCloseAllClick);
    connectItem(cmd::MenuItemFileRevert, &TMainFileCommands::MenuItemFileRevertClick);
    connectItem(cmd::MenuItemFileRename, &TMainFileCommands::MenuItemFileRenameClick);

    // File Format and File Encoding, before the Export submenu.
    QMenu *format = new QMenu(tr("File Format"), file);
    format->setObjectName(cmd::MenuItemFileFormat);
    TDeferredMenuItems::Defer(format, file);
    // An action group is exclusive by default, so checking one line ending clears the other two.
    auto *formatGroup = new QActionGroup(format);
    const std::pair<const char *, const char *> formats[] = {
        {cmd::FileFormatWin, QT_TR_NOOP("Windows")},
        {cmd::FileFormatUnix, QT_TR_NOOP("Unix")},
        {cmd::FileFormatMac, QT_TR_NOOP("Mac")}};
    // The position in the table is also the line ending code: "Unix" stands at index 1, so its
    // item calls FileFormatClick(1). Reordering the table would change what the items do.
    for (int code = 0; code < 3; ++code) {
        QAction *item = addFileMenuItem(format, formats[code].first, tr(formats[code].second));
        item->setCheckable(true);
        formatGroup->addAction(item);
        FForm->Binder()->Bind(item, this, [this, code] { FileFormatClick(code); });
    }
    TDeferredMenuItems::AddSeparator(format);
    QAction *configureFormat =
        addFileMenuItem(format, cmd::brnFileFormatConfigure, tr("Configure File Format..."));

    QMenu *encoding = new QMenu(tr("File Encoding"), file);
    encoding->setObjectName(cmd::MenuItemFileEncoding);
    TDeferredMenuItems::Defer(encoding, file);
    auto *encodingGroup = new QActionGroup(encoding);
    const std::tuple<const char *, const char *, int> encodings[] = {
        {cmd::btn_encoding_ansi, QT_TR_NOOP("ANSI"), seAnsi},
        {cmd::btn_encoding_utf8, QT_TR_NOOP("UTF-8"), seUTF8},
        {cmd::btn_encoding_utf16le, QT_TR_NOOP("UTF-16 LE"), seUTF16LE},
        {cmd::btn_encoding_utf16be, QT_TR_NOOP("UTF-16 BE"), seUTF16BE}};
    for (const auto &[name, caption, code] : encodings) {
        QAction *item = addFileMenuItem(encoding, name, tr(caption));
        item->setCheckable(true);
        encodingGroup->addAction(item);
        // A plain copy for the lambda, since structured bindings cannot be captured before C++20.
        const int value = code;
        // The code is applied only while the item is checked, so an item that has lost its mark to
        // another in the group does not set its own encoding.
        FForm->Binder()->Bind(item, this, [this, item, value] {
            if (item->isChecked())
                EncodingClick(value);
        });
    }
    TDeferredMenuItems::AddSeparator(encoding);
    QAction *bom = addFileMenuItem(encoding, cmd::btn_encoding_BOM, tr("Save with BOM"));
    bom->setCheckable(true);
    FForm->Binder()->Bind(bom, this, &TMainFileCommands::EncodingBomClick);
    TDeferredMenuItems::AddSeparator(encoding);
    QAction *configureEncoding =
        addFileMenuItem(encoding, cmd::brnFileEncodingConfigure, tr("Configure File Encoding..."));
    for (QAction *configure : {configureFormat, configureEncoding}) {
        // The Preferences item is looked up when the command runs, not now, so it may be created
        // after these submenus.
        FForm->Binder()->Bind(configure, this, [this] {
            if (QAction *preferences = FForm->findChild<QAction *>(cmd::MenuItemOptionsPreferences))
                preferences->trigger();
        });
    }

    connect(format, &QMenu::aboutToShow, this, [this] {
        if (TMainChildForm *window = FForm->ActiveDocument())
            window->ShowFileFormat();
    });
    // With the encoding setting off, the submenu shrinks to its configure item. The visibility is
    // set before ShowFileFormat runs, so whatever the document then does to the items is not
    // overwritten by the loop. The BOM item needs both the setting and an active document;
    // otherwise it is hidden again after the loop has shown it.
    connect(encoding, &QMenu::aboutToShow, this, [this, encoding, bom] {
        const bool detection =
            FForm->Settings().Checked(QStringLiteral("chk_fileencoding.Checked"));
        for (QAction *item : encoding->actions()) {
            if (!item->isSeparator() && item->objectName() != cmd::brnFileEncodingConfigure)
                item->setVisible(detection);
        }
        if (TMainChildForm *window = FForm->ActiveDocument(); window && detection)
            window->ShowFileFormat();
        else
            bom->setVisible(false);
    });

    if (file) {
        // All three insertions name the same item as their successor, so they end up in call
        // order: File Format, File Encoding, separator, Export.
        QAction *before = FForm->findChild<QAction *>(cmd::MenuItemFileExport);
        TDeferredMenuItems::InsertItem(file, before, format->menuAction());
        TDeferredMenuItems::InsertItem(file, before, encoding->menuAction());
        TDeferredMenuItems::InsertSeparator(file, before);
        connect(file, &QMenu::aboutToShow, this, &TMainFileCommands::MenuItemFilePopup);
    }

    // Files changed by another program are noticed when the program becomes active again.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                // Skipped while the main window is closing, when a reload would only get in the
                // way of documents going away.
                if (state == Qt::ApplicationActive && !FForm->IsClosing())
                    FForm->CheckExternalChanges(false);
            });
}

// --- Save, close ---------------------------------------------------------------------------------

void TMainFileCommands::MenuItemFileSaveAllClick()
{
    // "Never saved" is judged by the disk: a local document whose path does not exist is
    // activated, which includes one whose file has since been deleted. Remote documents are left
    // out of the test because their names are not looked up on the local disk.
    for (TMainChildForm *window : FForm->Documents()) {
        // A document never saved is brought to the front, so its Save As dialog belongs to it.
        if (!window->File().FIsRemote && !QFileInfo::exists(window->File().FFileName))
            FForm->ActivateDocument(window);
        // Unmodified documents are not written, so their files keep their contents and times.
        if (window->EditMemo()->Modified())
            window->actSave();
    }
}

void TMainFileCommands::MenuItemFileCloseClick()
{
    if (TMainChildForm *window = FForm->ActiveDocument())
        window->close();
}

void TMainFileCommands::MenuItemFileCloseAllClick()
{
    // Cleared first because the flag outlives a single command: a true left by an earlier close
    // would end this loop after its first document.
    FForm->SetCloseCancelled(false);
    // The loop runs over its own copy of the list, so documents that vanish while it runs do not
    // shift the indexes. With three documents it closes 2, 1, 0; if the user keeps number 1 open,
    // 0 is not asked about.
    const QList<TMainChildForm *> windows = FForm->Documents();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        windows[i]->close();
        if (FForm->CloseCancelled())
            break;
    }
    // The documents the user kept open keep their commands.
    FForm->UpdateCommandState(FForm->CloseCancelled() ? -1 : 0);
}

void TMainFileCommands::ItemTabCloseOtherClick()
{
    FForm->SetCloseCancelled(false);
    // Remembered before the loop, since closing windows can make another one active. The same
    // window is activated again at the end, also when the user stopped the command halfway.
    TMainChildForm *active = FForm->ActiveDocument();
    const QList<TMainChildForm *> windows = FForm->Documents();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        if (windows[i] == active)
            continue;
        windows[i]->close();
        if (FForm->CloseCancelled())
            break;
    }
    if (active)
        FForm->ActivateDocument(active);
}

// --- Revert, rename -----------------------------------------------------------------------------

void TMainFileCommands::MenuItemFileRevertClick()
{
    TMainChildForm *window = FForm->ActiveDocument();
    if (!window)
        return;
    const QString text = TfrmConstants::Text(TMsg::lblRevertFile) + QStringLiteral(": \"") +
                         window->File().FFileName + QLatin1Char('"');
    // Closing the box or answering No leaves the document as it is.
    if (QMessageBox::question(FForm, TfrmConstants::ProgramTitle(), text,
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // After a failed reload the text still holds the user's changes, so the modified flag must
    // stay untouched; hence the return before the lines that clear it.
    if (!FForm->ReloadActiveDocument(window->File().FFileName))
        return;
    // Only read: writing the file back would change what the user asked to get back.
    FForm->ActivateDocument(window);
    // The flag is cleared before UpdateDocumentState, so that the state is refreshed from a
    // document already counted as unmodified.
    window->EditMemo()->SetModified(false);
    window->UpdateDocumentState();
    window->MarkFileSaved();
}

void TMainFileCommands::MenuItemFileRenameClick()
{
    // The rename closes the document, renames its file on disk and opens it again under the new
    // name. All checks and questions come before the close, so a refusal up to then leaves the
    // document open as it was.
    TMainChildForm *window = FForm->ActiveDocument();
    if (!window)
        return;
    // Copied out of the window, because the path is still needed after the window has been closed.
    const QString oldPath = window->File().FFileName;
    // Only a local file that is on disk can be renamed; a remote document, or a new one with no
    // full path yet, gets the error message.
    if (window->File().FIsRemote || !QFileInfo(oldPath).isAbsolute() ||
        !QFileInfo(oldPath).isFile()) {
        QMessageBox::critical(FForm, TfrmConstants::ProgramTitle(),
                              TfrmConstants::Text(TMsg::lblRenameError));
        return;
    }
    bool ok = false;
    const QString name =
        QInputDialog::getText(FForm, TfrmConstants::Text(TMsg::lblRenameFileCaption),
                              TfrmConstants::Text(TMsg::lblRenameFile), QLineEdit::Normal,
                              GetFileName(oldPath), &ok)
            .trimmed();
    // The typed text is trimmed first, so adding only blanks to the old name counts as no change
    // and ends without a message. An emptied field is not caught here but by the next check.
    if (!ok || name == GetFileName(oldPath))
        return;
    if (!isPlainFileName(name)) {
        QMessageBox::critical(
            FForm, TfrmConstants::ProgramTitle(),
            tr("\"%1\" is not a file name. Enter a name without a folder.").arg(name));
        return;
    }
    const QString newPath = QFileInfo(oldPath).absolutePath() + QLatin1Char('/') + name;
    // exists() follows links and is false for a link whose target is gone; isSymLink() catches
    // that case, so such a link also counts as a name in use.
    if (QFileInfo::exists(newPath) || QFileInfo(newPath).isSymLink()) {
        QMessageBox::critical(FForm, QString(), TfrmConstants::Text(TMsg::lblRenameAlreadyExists));
        return;
    }
    // A modified document is offered for saving first; keeping it open stops the rename.
    FForm->SetCloseCancelled(false);
    // From here on the window may be gone and must not be used; the rest works with the two paths.
    if (!window->close() || FForm->CloseCancelled())
        return;
    // If the rename fails, the document is already closed, so the old file is opened again to give
    // the user back what was on screen.
    if (!QFile::rename(oldPath, newPath)) {
        QMessageBox::critical(FForm, TfrmConstants::ProgramTitle(),
                              TfrmConstants::Text(TMsg::lblRenameError));
        FForm->OpenDocument(oldPath);
        return;
    }
    // Sent after the file has its new name and before it is opened, so directly connected
    // receivers can swap the path before the document returns.
    emit FForm->documentRenamed(oldPath, newPath);
    if (FForm->OpenDocument(newPath, FileExtension(newPath), false)) {
        if (TMainChildForm *renamed = FForm->ActiveDocument())
            renamed->SetDocumentFileName(newPath);
    }
}

// --- File format and encoding
// ---------------------------------------------------------------------

void TMainFileCommands::FileFormatClick(int lineEnding)
{
    TMainChildForm *window = FForm->ActiveDocument();
    if (!window)
        return;
    // A code outside 0 to 2 falls back to Windows line endings; 5, for example, gives sleWindows.
    window->EditMemo()->SetLineEnding(lineEnding >= 0 && lineEnding <= 2 ? lineEnding : sleWindows);
    window->ShowFileFormat();
    window->actGetFileFormat();
}

void TMainFileCommands::EncodingClick(int encoding)
{
    TMainChildForm *window = FForm->ActiveDocument();
    if (!window)
        return;
    window->SetEncoding(encoding);
    // Choosing an encoding edits no text, so the document is marked modified by hand. Without the
    // mark Save All would pass it over and the file would keep its old encoding.
    window->EditMemo()->SetModified(true);
    FForm->SetItemEnabled(cmd::ItemSave, true);
    FForm->SetItemEnabled(cmd::MenuItemFileSave, true);
    window->ShowFileFormat();
}

void TMainFileCommands::EncodingBomClick(bool checked)
{
    TMainChildForm *window = FForm->ActiveDocument();
    if (!window)
        return;
    // Follows the same steps as EncodingClick: the mark changes the bytes of the file but not the
    // text, so the modified flag and both save items are set here.
    window->SetWithBom(checked);
    window->EditMemo()->SetModified(true);
    FForm->SetItemEnabled(cmd::ItemSave, true);
    FForm->SetItemEnabled(cmd::MenuItemFileSave, true);
    window->ShowFileFormat();
}

void TMainFileCommands::MenuItemFilePopup()
{
    const int count = int(FForm->Documents().size());
    if (TMainChildForm *window = FForm->ActiveDocument()) {
        // The same three conditions that MenuItemFileRenameClick checks, so Rename is offered only
        // where it would not be refused at once.
        const bool onDisk = !window->File().FIsRemote &&
                            QFileInfo(window->File().FFileName).isAbsolute() &&
                            QFileInfo(window->File().FFileName).isFile();
        FForm->SetItemEnabled(cmd::MenuItemFileRevert, onDisk);
        FForm->SetItemEnabled(cmd::MenuItemFileRename, onDisk);
    }
    // The commands for all documents need at least two; with one open they are disabled while
    // Duplicate is enabled, and with none both are off.
    for (const char *name : {cmd::MenuItemFileCloseAll, cmd::ItemTabCloseAll,
                             cmd::MenuItemFileSaveAll, cmd::ItemTabSaveAll})
        FForm->SetItemEnabled(name, count >= 2);
    FForm->SetItemEnabled(cmd::btn_duplicate, count >= 1);
}
