// The main window's document services: the one road by which a file becomes a document window,
// activation of open documents, reloading, and the status bar labels the document windows write.
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "codeintel/WebCodeManager.h"
#include "shell/dlgConstants.h"
#include "shell/uCodePages.h"
#include "shell/uDocumentText.h"
#include "shell/uOpenDocument.h"
#include "shell/uRecentFiles.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/mainform/uCommandBinder.h"
#include "shell/ui/mainform/uMainItems.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/ui/uMainFormProjectCommands.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QStackedWidget>
#include <QStatusBar>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)

namespace {

// Labels sit on the bar from left to right in the order of the calls. The object name lets
// findChild reach one later.
QLabel *addStatusLabel(QStatusBar *bar, const char *name)
{
    auto *label = new QLabel(bar);
    label->setObjectName(QLatin1String(name));
    bar->addWidget(label);
    return label;
}

} // namespace

// Must run before the first document is opened: OpenDocument uses InfoLabel, PositionLabel and
// FCodeManager without testing them.
void TMainForm::CreateDocumentServices()
{
    FCodeManager = new TWebCodeManager(this);
    FCodeManager->SetWaitAfterFileChange(250); // re-parse 250 ms after the last edit
    setAcceptDrops(true);

    QStatusBar *bar = statusBar();
    PositionLabel = addStatusLabel(bar, "PositionLabel");
    ModifiedLabel = addStatusLabel(bar, "ModifiedLabel");
    EncodingFormat = addStatusLabel(bar, "EncodingFormat");
    InfoLabel = addStatusLabel(bar, "InfoLabel");
    lblSyntaxError = addStatusLabel(bar, "lblSyntaxError");

    // The Save item, unless the menus already have one; either way it saves the active document.
    QAction *save = findChild<QAction *>(cmd::MenuItemFileSave);
    if (!save) {
        if (QMenu *file = findChild<QMenu *>(cmd::MenuItemFile)) {
            save = new QAction(tr("&Save"), file);
            save->setObjectName(cmd::MenuItemFileSave);
            save->setShortcut(QKeySequence::Save);
            const QList<QAction *> items = file->actions();
            // Save goes before the second entry: New, Open, Exit becomes New, Save, Open, Exit.
            // With fewer than two entries the null pointer makes insertAction append.
            file->insertAction(items.size() > 1 ? items[1] : nullptr, save);
        }
    }
    if (save) {
        // The active document is looked up when the item is triggered, so one binding serves
        // whichever window is in front; with none open nothing happens.
        Binder()->Bind(save, this, [this] {
            if (TMainChildForm *window = ActiveDocument())
                window->actSave();
        });
    }
    // A new QAction starts enabled, so Save is switched off here. Items are found by name, so this
    // has to follow the naming above.
    SetItemEnabled(cmd::MenuItemFileSave, false);
    SetItemEnabled(cmd::ItemSave, false);
}

// --- Items --------------------------------------------------------------------------------------

namespace {

// The main window's items of that name, and the active document window's own (its popup menu).
QList<QAction *> itemsNamed(const TMainForm *form, const QMdiArea *area,
                            const TMainChildForm *active, const char *name)
{
    const QString key = QLatin1String(name);
    QList<QAction *> items = FindItems(form, area, key);
    // Only the active window's own items are added, so a call leaves those of the other documents
    // as they were.
    if (active)
        items += FindItems(active, nullptr, key);
    return items;
}

} // namespace

void TMainForm::SetItemEnabled(const char *name, bool enabled)
{
    for (QAction *action : itemsNamed(this, FMdiArea, ActiveDocument(), name))
        action->setEnabled(enabled);
}

void TMainForm::SetItemChecked(const char *name, bool checked)
{
    for (QAction *action : itemsNamed(this, FMdiArea, ActiveDocument(), name)) {
        if (action->isCheckable())
            action->setChecked(checked);
    }
}

void TMainForm::SetItemVisible(const char *name, bool visible)
{
    for (QAction *action : itemsNamed(this, FMdiArea, ActiveDocument(), name))
        action->setVisible(visible);
}

// --- Lookup -------------------------------------------------------------------------------------

QList<TMainChildForm *> TMainForm::Documents() const
{
    QList<TMainChildForm *> windows;
    if (!FMdiArea)
        return windows;
    // Creation order stays the same when the user switches tabs, unlike stacking or activation
    // order.
    for (QMdiSubWindow *sub : FMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto *window = qobject_cast<TMainChildForm *>(sub))
            windows.append(window);
    }
    return windows;
}

TMainChildForm *TMainForm::ActiveDocument() const
{
    // currentSubWindow still answers while the application is in the background, when
    // activeSubWindow may be null. The cast gives null for a sub-window that is no document.
    return FMdiArea ? qobject_cast<TMainChildForm *>(FMdiArea->currentSubWindow()) : nullptr;
}

bool TMainForm::IsDocumentOpen(const QString &path) const
{
    for (TMainChildForm *window : Documents()) {
        if (SameFileName(window->DocumentName(), path))
            return true;
    }
    return false;
}

// Returns false and changes nothing if no window shows the file, so OpenDocument can go on to load
// it. The first match in creation order wins.
bool TMainForm::ActivateOpenDocument(const QString &path)
{
    for (TMainChildForm *window : Documents()) {
        if (SameFileName(window->DocumentName(), path)) {
            ActivateDocument(window);
            return true;
        }
    }
    return false;
}

void TMainForm::ActivateDocument(TMainChildForm *window)
{
    if (!window || !FMdiArea)
        return;
    FMdiArea->setActiveSubWindow(window);
    window->raise();
    window->EditMemo->setFocus();
}

int TMainForm::HighlighterIndexForExtension(const QString &extension) const
{
    // The leading colons reach the free function; without them the one-argument member would hide
    // it and the call would not compile.
    return ::HighlighterIndexForExtension(extension, HighlighterFilters(FSettings));
}

QStringList TMainForm::ActiveProjectFolders() const
{
    // While no project is current every closed file leaves the code manager's queue.
    return ProjectCommands ? ProjectCommands->ActiveProjectFolders() : QStringList();
}

void TMainForm::AddRecentFile(const QString &name)
{
    ::AddRecentFile(&FSessionFiles.Mru, name);
}

// --- Opening ------------------------------------------------------------------------------------

void TMainForm::showOpenError(const QString &path, const QString &reason)
{
    qCInfo(lcStartup).noquote() << "could not open:" << path;
    // The box is modal, so when several files fail in one go the next is tried after the user has
    // closed it.
    QMessageBox::warning(this, TfrmConstants::ProgramTitle(),
                         path + QStringLiteral(" ") + TfrmConstants::Text(TMsg::lblFileCannotOpen) +
                             QStringLiteral("\n\n") + reason);
}

// Returns true if the document is open at the end, whether loaded now or merely activated. A
// remote name that is not open yet takes two passes: with remote set it is downloaded, then the
// method calls itself with remote false to set up the window the download left active.
bool TMainForm::OpenDocument(const QString &path, const QString &extension, bool remote)
{
    // Null means not given; an empty but non-null extension is taken as it stands.
    const QString ext = extension.isNull() ? FileExtension(path) : extension;
    TMainChildForm *window = nullptr;
    QString name;

    if (!IsRemoteDocumentName(path)) {
        name = NormalizeLocalPath(path);
        if (name.isEmpty() || !QFileInfo::exists(name))
            return false;
        qCInfo(lcStartup).noquote() << "open document:" << path;
        // An open file keeps its unsaved text: it is activated, not read again, and the set-up
        // below and documentOpened are skipped.
        if (ActivateOpenDocument(name))
            return true;
        window = CreateDocumentFromFile(name);
        if (!window)
            return false;
    } else if (!remote) {
        // The FTP side has just made the active window from the downloaded bytes.
        window = ActiveDocument();
        // Guards against setting up the wrong window: the one in front must be remote and carry
        // this very address.
        if (!window || !window->FIsRemote || !SameFileName(window->GetFtpDocumentUrl(), path))
            return false;
        name = window->FFileName;
    } else {
        if (!ParseRemoteDocumentName(path, nullptr, nullptr))
            return false;
        // A remote document is found by its full remote name; one that is not open is
        // downloaded with its account's connection and then set up like a local one.
        if (ActivateOpenDocument(path))
            return true;
        QString remoteName = path;
        if (!WorkspaceCommands || !WorkspaceCommands->OpenFtpUrl(remoteName))
            return false;
        return OpenDocument(path, extension, false);
    }

    // Set-up of the new document window.
    const QString item = SyntaxItemForHighlighterIndex(
        HighlighterIndexForExtension(ext),
        FSettings.Checked(QStringLiteral("cb_intelligent_highlighter.Checked")));
    if (!item.isEmpty())
        window->SelectHighlighterItem(item);
    window->SetDocumentFileName(name);
    window->EditMemo->SetModified(false);
    // A remote document is listed under its full address, the form by which this method recognizes
    // it when it is opened again.
    AddRecentFile(window->FIsRemote ? window->GetFtpDocumentUrl() : name);
    window->MarkFileSaved();
    window->actUpdate();
    window->EditMemo->SetModified(false);
    window->EditMemo->SetCaret(1, 1);
    window->EditMemo->ensureCursorVisible();
    window->UpdateDocumentState();
    // The status bar shows the new document even before its window is first activated.
    InfoLabel->setText(QStringLiteral(" ") + QFileInfo(window->FFileName).path() +
                       QLatin1Char('/'));
    PositionLabel->setText(QStringLiteral("      ") +
                           QString::asprintf("Ln %6d : Col %3d", window->EditMemo->CaretLine(),
                                             window->EditMemo->CaretColumn()));

    FCodeManager->AddFile(window->FFileName);
    FCodeManager->OpenEditor(window->FFileName, window->EditMemo);
    FCodeManager->SetActiveEditor(window->EditMemo);
    window->SetCodeManagerLinked(true);
    // Emitted last, so a directly connected slot finds the window named, loaded and linked to the
    // code manager.
    emit documentOpened(window);
    return true;
}

TMainChildForm *TMainForm::CreateDocumentFromFile(const QString &path)
{
    QByteArray bytes;
    QString error;
    if (ReadDocumentFile(path, &bytes, &error) == TReadResult::Refused) {
        // An empty document under the name of a file that could not be read would overwrite
        // the file with nothing at the next save.
        showOpenError(path, error);
        return nullptr;
    }
    return CreateDocumentFromStream(bytes, path);
}

TMainChildForm *TMainForm::CreateDocumentFromStream(const QByteArray &bytes, const QString &name)
{
    auto *window = new TMainChildForm(this);
    if (AuthoringCommands)
        AuthoringCommands->DocumentCreated(window);
    // Asked before addSubWindow, after which the new window itself would be counted and the first
    // one would no longer open maximized.
    const bool first = Documents().isEmpty();
    // The document area is shown first: a window added to a hidden area is never activated.
    FCentral->setCurrentWidget(FMdiArea);
    FMdiArea->addSubWindow(window);
    if (first)
        window->showMaximized();
    else
        window->show();
    window->AttachTab();
    window->SetDocumentFileName(name);
    FCentral->setCurrentWidget(FMdiArea);
    FMdiArea->setActiveSubWindow(window);

    // The format comes before the text because readDocument passes the window's FWithBom to the
    // decoder; ShowFileFormat follows once the text is loaded.
    window->ApplyDefaultFileFormat();
    readDocument(window, bytes);
    window->ShowFileFormat();
    UpdateCommandState(-1);
    return window;
}

void TMainForm::readDocument(TMainChildForm *window, const QByteArray &bytes)
{
    const bool detect = FSettings.Checked(QStringLiteral("chk_fileencoding.Checked"));
    window->LoadDocument(DecodeDocument(bytes, detect, window->FWithBom));
}

// With window null a new one is made from bytes; a given window only gets its name and account,
// and bytes is not used.
TMainChildForm *TMainForm::OpenRemoteDocument(const QByteArray &bytes, const QString &host,
                                              TMainChildForm *window, const QString &account,
                                              bool passive, int port, const QString &remotePath,
                                              const QString &password, const QString &user)
{
    const bool given = window != nullptr;
    if (!window)
        window = CreateDocumentFromStream(bytes, remotePath);
    else
        window->SetDocumentFileName(remotePath);
    window->SetRemoteAccount(account, host, port, user, password, passive);
    // The name is set again now that the account is in place, as the earlier call ran before
    // SetRemoteAccount.
    window->SetDocumentFileName(window->FFileName);
    // A new window's address is listed by OpenDocument in its second pass, when the download was
    // started there.
    if (given)
        AddRecentFile(window->GetFtpDocumentUrl());
    return window;
}

TMainChildForm *TMainForm::ReloadActiveDocument(const QString &path)
{
    QByteArray bytes;
    QString error;
    // Missing has to supply its own text, while Refused brings one from the reader. Both end below
    // with the document left as it was and null returned.
    switch (ReadDocumentFile(path, &bytes, &error)) {
    case TReadResult::Ok:
        return ReloadActiveDocumentFromStream(bytes, path);
    case TReadResult::Missing:
        error = TfrmConstants::Text(TMsg::lblFileDoNotExits);
        break;
    case TReadResult::Refused:
        break;
    }
    // Reloading nothing would replace the document's text with an empty one.
    showOpenError(path, error);
    return nullptr;
}

// Replaces the text of the active document, whatever its name was, and gives it the new name;
// returns null if none is active.
TMainChildForm *TMainForm::ReloadActiveDocumentFromStream(const QByteArray &bytes,
                                                          const QString &name)
{
    TMainChildForm *window = ActiveDocument();
    if (!window)
        return nullptr;
    ActivateDocument(window);
    window->SetDocumentFileName(name);
    window->ApplyDefaultFileFormat();
    readDocument(window, bytes);
    window->ShowFileFormat();
    FCentral->setCurrentWidget(FMdiArea);
    return window;
}

// The closing window may or may not still be in the list, so it is subtracted only if found: three
// listed windows including it give 2, and two listed without it give 2 as well.
void TMainForm::DocumentWindowClosed(TMainChildForm *window)
{
    const QList<TMainChildForm *> windows = Documents();
    if (windows.size() == 1 && windows.first() == window)
        UpdateCommandState(0);
    else
        actChildCountShowIcons(int(windows.size()) - (windows.contains(window) ? 1 : 0));
}

void TMainForm::ApplyCodePageSetting()
{
    bool ok = false;
    const int codePage = FSettings.Text(QStringLiteral("edtCodePages.Text")).trimmed().toInt(&ok);
    // Empty or non-numeric text leaves the current code page in place; a number with blanks around
    // it is accepted.
    if (ok)
        SelectCodePage(codePage);
}

// --- File > Open ---------------------------------------------------------------------------------

void TMainForm::MenuItemFileOpenClick()
{
    // The start folder depends on the settings: the file browser's last one, the current project's
    // first, or else that of the active document if it is a local file on disk, with the last
    // dialog folder as the fallback.
    QString folder;
    if (FSettings.Checked(QStringLiteral("rb_filedialog_filebrowser.Checked"))) {
        folder = FSettings.Text(QStringLiteral("edt_filebrowser_lastdir.Text"));
    } else if (FSettings.Checked(QStringLiteral("rb_filedialog_project.Checked"))) {
        folder = ActiveProjectFolders().value(0);
    } else {
        TMainChildForm *active = ActiveDocument();
        if (active && !active->FIsRemote && QFileInfo(active->FFileName).isFile())
            folder = QFileInfo(active->FFileName).absolutePath();
        else
            folder = FOpenDialogFolder;
    }
    const QStringList filters = DocumentDialogFilters(FSettings);
    QFileDialog dialog(this, tr("Open"), folder);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    // Index 13 is the fourteenth filter, so this depends on the order in DocumentDialogFilters; a
    // shorter list gives an empty string.
    dialog.selectNameFilter(filters.value(13));
    dialog.setDefaultSuffix(QStringLiteral("php"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    FOpenDialogFolder = dialog.directory().absolutePath();
    for (const QString &path : dialog.selectedFiles())
        OpenDocument(path, FileExtension(path), false);
}

// --- Dropped files ------------------------------------------------------------------------------

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepts web links as well as files; dropEvent then picks out the local ones.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    event->acceptProposedAction();
    WMDropFiles(paths);
}

void TMainForm::WMDropFiles(const QStringList &paths)
{
    // Results are ignored, so one file that cannot be opened does not hold up the rest.
    for (const QString &path : paths)
        OpenDocument(path);
    // Needed for files that were open already: ActivateDocument does not switch FCentral to the
    // document area.
    if (!Documents().isEmpty())
        FCentral->setCurrentWidget(FMdiArea);
}
