// The recent-files list in the Reopen menu, the Open button's drop-down and the start page; the
// documents reopened at start-up and the list of open documents kept at closing.
#include "app/mainform/uMainRecentFiles.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "shell/dlgConstants.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uOpenDocument.h"
#include "shell/uGeneral.h"
#include "shell/uRecentFiles.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

void setRecentItemBold(QTreeWidgetItem *item, bool bold)
{
    // The tree's currentItemChanged signal passes null for the previous node when there was no
    // current one, and null for the current node when none is left.
    if (!item)
        return;
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
}

// Names one a line as the user reads them.
QString shownNames(const QStringList &names)
{
    QStringList shown;
    // The names go through the same escaping as in the menus, so bytes that are not UTF-8 stay
    // readable in the message.
    for (const QString &name : names)
        shown.append(ShownFileName(name));
    return shown.join(QLatin1Char('\n'));
}

} // namespace

TMainRecentFiles::TMainRecentFiles(TMainForm *form) : QObject(form), FForm(form) {}

// Builds the two menus and the start page's tree once. It looks up the File menu, the Open item
// and the standard toolbar by object name, so those must exist already; a missing one skips its
// part of the set-up. The menus start out empty and the tree is filled by actLoadMRU, which
// returns at once while the tree has not been made.
void TMainRecentFiles::CreateRecentFilesCommands()
{
    // File > Reopen... and the Open button's drop-down show the same list.
    auto *reopen = new QMenu(tr("Reopen..."), FForm);
    reopen->setObjectName(cmd::MenuItemFileReopen);
    reopen->menuAction()->setObjectName(cmd::MenuItemFileReopen);
    // Filled anew at each opening, so a change to the list needs no update of the menu.
    connect(reopen, &QMenu::aboutToShow, this, [this, reopen] { FillReopenMenu(reopen); });
    QAction *open = FForm->findChild<QAction *>(cmd::MenuItemFileOpen);
    if (QMenu *file = FForm->findChild<QMenu *>(cmd::MenuItemFile)) {
        const QList<QAction *> items = TDeferredMenuItems::Items(file);
        // Gives -1 when the Open item was not found or is not in this menu.
        const qsizetype at = items.indexOf(open);
        // Reopen goes in front of the item that follows Open: with Open at index 1 of 8 items,
        // that is items[2]. When Open is last or absent, null is passed instead, as there is no
        // such item.
        TDeferredMenuItems::InsertItem(
            file, at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr, reopen->menuAction());
    }
    auto *dropDown = new QMenu(FForm);
    dropDown->setObjectName(cmd::MRUListItem);
    connect(dropDown, &QMenu::aboutToShow, this, [this, dropDown] { FillReopenMenu(dropDown); });
    if (auto *toolbar = FForm->findChild<QToolBar *>(cmd::ToolbarStandard); toolbar && open) {
        if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(open))) {
            button->setMenu(dropDown);
            // Keeps the button's own click for Open and shows the list from the arrow beside it.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }

    // The start page: the recent files that still exist.
    StartRecent = new QTreeWidget(FForm->StartPage());
    StartRecent->setObjectName(QStringLiteral("StartRecent"));
    StartRecent->setHeaderHidden(true);
    StartRecent->setRootIsDecorated(false);
    StartRecent->setSelectionMode(QAbstractItemView::ExtendedSelection);
    StartRecent->setSelectionBehavior(QAbstractItemView::SelectRows);
    StartRecent->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StartRecent->setContextMenuPolicy(Qt::CustomContextMenu);
    StartRecent->setFocusPolicy(Qt::ClickFocus);
    auto *caption = new QLabel(tr("Recent Files"), FForm->StartPage());
    if (auto *layout = qobject_cast<QVBoxLayout *>(FForm->StartPage()->layout())) {
        // Both widgets go in front of the layout's last item, which stays last. With 3 items the
        // caption lands at index 2; the count is then 4, so the tree lands at index 3 and the old
        // last item moves to 4.
        layout->insertWidget(layout->count() - 1, caption);
        layout->insertWidget(layout->count() - 1, StartRecent, 1);
    }
    // Double click and Enter both open the selected entries.
    connect(StartRecent, &QTreeWidget::itemActivated, this, [this] { actOpenRecent(); });
    // The bold font follows the current node, which with extended selection need not be the same
    // as the selected ones.
    connect(StartRecent, &QTreeWidget::currentItemChanged, this,
            [](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                setRecentItemBold(previous, false);
                setRecentItemBold(current, true);
            });
    auto *popup = new QMenu(StartRecent);
    popup->setObjectName(cmd::popup_recentfiles);
    QAction *openSelected = popup->addAction(tr("&Open..."));
    openSelected->setObjectName(cmd::btn_open_selected_files);
    QAction *clear = popup->addAction(tr("Clear recent files"));
    clear->setObjectName(cmd::btnClearRecentFiles);
    FForm->Binder()->Bind(openSelected, this, &TMainRecentFiles::actOpenRecent);
    FForm->Binder()->Bind(clear, this, &TMainRecentFiles::ClearRecentFiles);
    connect(StartRecent, &QWidget::customContextMenuRequested, this,
            [this, popup, openSelected](const QPoint &at) {
                // Set at each request, just before the popup shows, as the selection may have
                // changed since the last time.
                openSelected->setEnabled(!StartRecent->selectedItems().isEmpty());
                // The tree is a scroll area, so the requested position is in the coordinates of
                // its viewport, not of the widget's frame.
                popup->popup(StartRecent->viewport()->mapToGlobal(at));
            });
}

void TMainRecentFiles::FillReopenMenu(QMenu *menu)
{
    // Clearing also deletes the actions the menu owns, so the items of the last opening do not
    // pile up.
    menu->clear();
    // Qt menus hide tool tips by default; here they carry the full name that the shortened caption
    // may have cut.
    menu->setToolTipsVisible(true);
    const QStringList entries = FForm->RecentFiles();
    for (int i = 0; i < entries.size(); ++i) {
        const QString entry = entries[i];
        // A name that is not UTF-8 shows its odd bytes escaped; the entry keeps them.
        const QString shown = ShownFileName(entry);
        QAction *item = menu->addAction(RecentFileCaption(i, ElideMiddle(shown, kMenuNameLength)));
        item->setToolTip(shown);
        item->setData(entry);
        // The handler holds its own copy of the entry, so it depends neither on the local list nor
        // on the escaped and shortened caption.
        FForm->Binder()->Bind(item, this, [this, entry] { MRU_ListClick(entry); });
    }
    menu->addSeparator();
    QAction *clear = menu->addAction(tr("Clear..."));
    clear->setObjectName(cmd::MenuItemFileReopenClearList);
    FForm->Binder()->Bind(clear, this, &TMainRecentFiles::ClearRecentFiles);
}

// Opens one entry picked from either menu. When that fails, the user is told, the entry leaves the
// stored list and the start page's tree is brought into line; the menus catch up at their next
// opening.
void TMainRecentFiles::MRU_ListClick(const QString &entry)
{
    if (FForm->OpenDocument(entry, FileExtension(entry), true))
        return;
    QMessageBox::warning(FForm, TfrmConstants::ProgramTitle(),
                         ShownFileName(entry) + QLatin1Char(' ') +
                             TfrmConstants::Text(TMsg::lblFileDoNotExits));
    RemoveRecentFile(&FForm->SessionFiles().Mru, entry);
    actLoadMRU();
}

// Brings the start page's tree into line with the recent-files list. Entries left out here stay in
// the stored list, so the menus still show them; aResetMRUExecute is what drops them for good.
void TMainRecentFiles::actLoadMRU()
{
    if (!StartRecent)
        return;
    QStringList shown;
    for (const QString &entry : FForm->RecentFiles()) {
        // Remote names are kept without a check of the file system, which could not find them; a
        // local name must be an existing regular file.
        if (IsRemoteDocumentName(entry) || IsRegularFileName(entry))
            shown.append(entry);
    }
    // The list is refilled only when it changes: refilling it repaints it and loses the
    // selection even when every entry stays.
    const int count = StartRecent->topLevelItemCount();
    // Comparing the counts first also keeps shown[i] in range, since the loop does not start when
    // they differ.
    bool same = count == shown.size();
    for (int i = 0; same && i < count; ++i)
        same = StartRecent->topLevelItem(i)->data(0, Qt::UserRole).toString() == shown[i];
    if (same)
        return;
    StartRecent->clear();
    // Each node shows its name (odd bytes escaped) and keeps the entry itself.
    for (const QString &entry : shown) {
        auto *node = new QTreeWidgetItem(StartRecent, QStringList{ShownFileName(entry)});
        // The comparison above, actOpenRecent and aResetMRUExecute read the entry from this role,
        // because the visible text may be escaped and would not name the file.
        node->setData(0, Qt::UserRole, entry);
    }
}

void TMainRecentFiles::actOpenRecent()
{
    // In the list's order, not the order of selecting.
    QList<QTreeWidgetItem *> selected;
    // The nodes are gathered before any is opened, because failed ones are deleted below and that
    // would shift the indexes of this loop.
    for (int i = 0; i < StartRecent->topLevelItemCount(); ++i) {
        if (StartRecent->topLevelItem(i)->isSelected())
            selected.append(StartRecent->topLevelItem(i));
    }
    for (QTreeWidgetItem *node : selected) {
        const QString entry = node->data(0, Qt::UserRole).toString();
        if (FForm->OpenDocument(entry, FileExtension(entry), true))
            continue;
        // A remote entry that does not open leaves the list without this message.
        if (!IsRemoteDocumentName(entry))
            QMessageBox::warning(FForm, TfrmConstants::ProgramTitle(),
                                 ShownFileName(entry) + QLatin1Char(' ') +
                                     TfrmConstants::Text(TMsg::lblFileDoNotExits));
        RemoveRecentFile(&FForm->SessionFiles().Mru, entry);
        delete node;
    }
}

void TMainRecentFiles::ClearRecentFiles()
{
    if (QMessageBox::question(FForm, TfrmConstants::ProgramTitle(),
                              TfrmConstants::Text(TMsg::lblClearMRU),
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        FForm->SessionFiles().Mru.clear();
    // Runs after either answer; when the list was kept and its files are still there, the tree is
    // left untouched.
    actLoadMRU();
}

// --- Start-up and closing
// -------------------------------------------------------------------------

void TMainRecentFiles::OpenDocumentList(const QStringList &entries,
                                        const std::function<void()> &done)
{
    // Splits the entries into those to open and those to report, so one message names all the
    // missing files before the first document opens.
    const TStartupFiles files = SortStartupFiles(entries);
    if (!files.NotFound.isEmpty()) {
        QMessageBox::warning(FForm, TfrmConstants::ProgramTitle(),
                             tr("The following file(s) could not be opened:") +
                                 QStringLiteral("\n\n") + shownNames(files.NotFound));
    }
    // The done callback is handed on instead of being called here, so code that must follow the
    // opening belongs in it and not after this call.
    FForm->OpenDocumentsInTurn(
        files.Found,
        [this](const QString &path) {
            // The last argument depends on the name here, while a pick from the recent files
            // passes true for local names too.
            FForm->OpenDocument(path, FileExtension(path), IsRemoteDocumentName(path));
        },
        done);
}

// Carries out the start-up choice found in the settings. The choices are tested in a fixed order
// and the first one checked wins; with none checked nothing opens. Each path ends in one call of
// finish, either at the bottom or through OpenDocumentList.
void TMainRecentFiles::OpenStartupDocuments(const std::function<void()> &done)
{
    // Holds a copy of done, so it stays usable after this function has returned. An empty done is
    // allowed.
    const auto finish = [this, done] {
        actLoadMRU();
        if (done)
            done();
    };
    auto on = [this](const char *name) {
        return FForm->Settings().Checked(QLatin1String(name) + QStringLiteral(".Checked"));
    };
    // The start-up choices that make a new document, each by the item it clicks.
    const std::pair<const char *, const char *> newDocuments[] = {
        {"rd_programstart_php", cmd::btn_newfile_php},
        {"rd_programstart_multi", cmd::btn_newfile_php},
        {"rd_programstart_html", cmd::btn_newfile_html},
        {"rd_programstart_css", cmd::MenuItemFileNewCSS},
        {"rd_programstart_xml", cmd::MenuItemFileNewXML},
        {"rd_programstart_js", cmd::MenuItemFileNewJS},
        {"rd_programstart_vb", cmd::MenuItemFileNewVB},
        {"rd_programstart_sql", cmd::MenuItemFileNewSQL},
        {"rd_programstart_perl", cmd::MenuItemFileNewPerl},
        {"rd_programstart_java", cmd::MenuItemFileNewJava},
        {"rd_programstart_csharp", cmd::MenuItemFileNewCSharp},
        {"rd_programstart_python", cmd::MenuItemFileNewPython},
        {"rd_programstart_ruby", cmd::MenuItemFileNewRuby},
        {"rd_programstart_none", cmd::MenuItemFileNewEmpty}};
    if (on("rd_programstart_openedfiles")) {
        OpenDocumentList(FForm->SessionFiles().LastOpenedFiles, finish);
        // Returns without calling finish, which was passed along as the callback; falling through
        // would run it twice.
        return;
    }
    if (on("rd_programstart_lastfile")) {
        if (!FForm->RecentFiles().isEmpty()) {
            // A copy of the name, so that opening the document cannot change it if the list is
            // reordered meanwhile.
            const QString first = FForm->RecentFiles().first();
            FForm->OpenDocument(first, FileExtension(first), IsRemoteDocumentName(first));
        }
    } else if (on("rd_programstart_allfiles")) {
        // The stored list is cut down before finish runs, so the caller's done already sees the
        // shortened one.
        OpenDocumentList(FForm->RecentFiles(), [this, finish] {
            aResetMRUExecute();
            finish();
        });
        return;
    } else {
        for (const auto &[setting, item] : newDocuments) {
            if (on(setting)) {
                if (QAction *action = FForm->findChild<QAction *>(QLatin1String(item)))
                    action->trigger();
                // Stops at the first checked setting, whether or not its item was found, so at
                // most one new document command is triggered.
                break;
            }
        }
    }
    finish();
}

// Makes the start page's tree the stored list, which drops local files that no longer exist. With
// a, b and c stored and b deleted from disk, the tree is refilled with a and c and these two are
// written back. The tree must have been created before.
void TMainRecentFiles::aResetMRUExecute()
{
    // Must come first: the entries are read from the tree, and an outdated tree would overwrite
    // newer ones.
    actLoadMRU();
    QStringList entries;
    for (int i = 0; i < StartRecent->topLevelItemCount(); ++i)
        entries.append(StartRecent->topLevelItem(i)->data(0, Qt::UserRole).toString());
    FForm->SessionFiles().Mru = entries;
}

// Stores what OpenStartupDocuments reopens under its opened-files choice. It reads the document
// windows, so it has to run while they are still open.
void TMainRecentFiles::RecordLastOpenedFiles(const QStringList &waiting)
{
    // From the least recently active document to the active one.
    QList<TOpenDocumentEntry> entries;
    for (QMdiSubWindow *sub : FForm->MDIArea()->subWindowList(QMdiArea::ActivationHistoryOrder)) {
        // Other kinds of subwindow fail the cast and are left out.
        if (auto *window = qobject_cast<TMainChildForm *>(sub))
            entries.append({window->File().FFileName, window->File().FIsRemote,
                            window->File().FIsRemote ? window->GetFtpDocumentUrl() : QString()});
    }
    // Names still waiting to be opened have no window to ask, so they are added after the open
    // documents; a remote one serves as its own address, and a local one gets an empty address.
    for (const QString &path : waiting) {
        const bool remote = IsRemoteDocumentName(path);
        entries.append({path, remote, remote ? path : QString()});
    }
    FForm->SessionFiles().LastOpenedFiles = LastOpenedFilesList(entries);
}
