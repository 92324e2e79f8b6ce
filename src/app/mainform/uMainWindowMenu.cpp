// The document tabs, the Window menu and the enabled state of the document commands by the
// number of open documents.
#include "app/mainform/uMainWindowMenu.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/commands/uMainFileCommands.h"
#include "app/mainform/uDocumentArea.h"
#include "app/mainform/uDocumentTabMarks.h"
#include "app/mainform/uMainNewDocuments.h"
#include "app/mainform/uMainRecentFiles.h"
#include "shell/dlgConstants.h"
#include "shell/uGeneral.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uAuthoringService.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uMainStatusBar.h"
#include "shell/ui/host/uSearchService.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>

namespace {

// Enabled with documents, disabled without.
const char *const kDocumentCommands[] = {
    // File
    cmd::MenuItemFileSaveAs, cmd::MenuItemFileClose, cmd::MenuItemFileCloseAll,
    cmd::MenuItemFileRevert, cmd::MenuItemFileRename, cmd::MenuItemFilePrint,
    cmd::MenuItemFilePrinterSetup, cmd::MenuItemFileExport, cmd::MenuItemFileExportHTML,
    cmd::MenuItemFileExportRTF, cmd::MenuItemFileExportLATEX, cmd::MenuItemFileFormat,
    cmd::MenuItemFileEncoding, cmd::MenuItemFileSaveAll,
    // Edit
    cmd::MenuItemEdit, cmd::MenuItemEditRemoveEmptyLines, cmd::MenuItemEditSelectBrace,
    cmd::MenuItemEditJumpBrace, cmd::btn_case, cmd::acSearchNext, cmd::acSearchPrev,
    // Language menus
    cmd::MenuItemPHP, cmd::MenuItemHTML, cmd::MenuItemJavaScript, cmd::MenuItemSmarty,
    cmd::MenuItemCSS, cmd::MenuItemFormat, cmd::btnDocumentation, cmd::Menu_Window,
    // their items that hold a key or sit on the PHP toolbar as well
    cmd::btn_php_comment, cmd::btn_item_php_linecomment, cmd::btn_item_php_lineuncomment,
    cmd::btnPhpdoc_extract_class, cmd::btnPhpdoc_extract_function,
    cmd::btnPhpdoc_extract_simplefunction, cmd::btnPhpdoc_extract_all_class,
    cmd::btnPhpdoc_extract_all_function, cmd::btnPhpdoc_extract_all_simple_function,
    cmd::btnPhpdoc_extract_all_class_allfiles, cmd::btnPhpdoc_extract_all_function_allfiles,
    cmd::btnPhpdoc_extract_all_simple_function_allfiles,
    // Markup insertion
    cmd::btnHyperLink, cmd::btnImage, cmd::btnTable, cmd::btnList, cmd::btnListNumbered,
    cmd::btnListBulleted, cmd::btn_indent, cmd::btn_unindent, cmd::btnHidden,
    cmd::btn_item_font_editor, cmd::ItemCB, cmd::btn_dateandtime, cmd::btnForm, cmd::btnTextbox,
    cmd::btnTextarea, cmd::btnPassword, cmd::btnButton, cmd::btnSubmit, cmd::btnReset,
    cmd::btnImageButton, cmd::btnRadio, cmd::btnCheckbox, cmd::btnDropdown, cmd::btnFileupload,
    cmd::btn_item_bold, cmd::btn_item_italic, cmd::btn_item_underline, cmd::btn_item_leftalign,
    cmd::btn_item_centeralign, cmd::btn_item_rightalign, cmd::btn_item_justifyalign,
    cmd::btn_item_newline,
    // Navigation
    cmd::btnWebSearch, cmd::btn_bookmarks, cmd::btn_bookmark_toggle, cmd::btn_bookmark_goto,
    cmd::btn_bookmark_prev, cmd::btn_bookmark_next, cmd::btn_declaration_next,
    cmd::btn_declaration_previous,
    // Checking and running
    cmd::btn_SyntaxCheck, cmd::btnTidy, cmd::MenuItemRunDebug, cmd::MenuItemRunDebugParameters,
    cmd::btn_xdebug_debug_with_parameters,
    // Document toolbar
    cmd::btn_arrange_document, cmd::btn_tile_h_document, cmd::btn_tile_v_document,
    cmd::btn_cascade_document, cmd::MenuItemWindowTileHorizontal, cmd::MenuItemWindowTileVertical,
    cmd::MenuItemWindowCascade};

// Disabled without documents; with documents the active document decides.
const char *const kActiveDocumentCommands[] = {
    cmd::MenuItemFileSave, cmd::ItemSave,         cmd::MenuItemEditUndo, cmd::MenuItemEditRedo,
    cmd::MenuItemEditCut,  cmd::MenuItemEditCopy, cmd::MenuItemEditPaste};

} // namespace

TMainWindowMenu::TMainWindowMenu(TMainForm *form) : QObject(form), FForm(form) {}

void TMainWindowMenu::CreateWindowCommands()
{
    auto connectItem = [this](const char *name, std::function<void()> handler) {
        if (QAction *item = FForm->Binder()->Items(name).value(0))
            FForm->Binder()->Bind(item, this, handler);
    };
    connectItem(cmd::MenuItemWindowTileVertical, [this] { TileVertical(); });
    connectItem(cmd::MenuItemWindowArrangeIcons, [this] { documentArea()->TileDocuments(); });
    connectItem(cmd::MenuItemWindowMinimizeAll, [this] {
        const QList<TMainChildForm *> windows = FForm->Documents();
        for (qsizetype i = windows.size() - 1; i >= 0; --i)
            windows[i]->showMinimized();
    });
    connectItem(cmd::MenuItemWindowMaxAll, [this] {
        const QList<TMainChildForm *> windows = FForm->Documents();
        for (qsizetype i = windows.size() - 1; i >= 0; --i)
            windows[i]->showMaximized();
    });

    // The Window menu's list of documents.
    if (auto *files = FForm->menuBar()->findChild<QMenu *>(QLatin1String(cmd::btnFiles)))
        connect(files, &QMenu::aboutToShow, this, [this, files] { btnWindowsPopup(files, true); });

    // The tab bar's popup menu.
    PopupTabs = new QMenu(FForm);
    PopupTabs->setObjectName(cmd::PopupTabs);
    TDeferredMenuItems::Defer(PopupTabs);
    auto addTabItem = [this](const char *name, const QString &caption, const char *shortcutText,
                             std::function<void()> handler) {
        QAction *item = TDeferredMenuItems::AddItem(PopupTabs, caption);
        item->setObjectName(QLatin1String(name));
        if (shortcutText)
            item->setShortcut(QKeySequence(QLatin1String(shortcutText)));
        item->setShortcutVisibleInContextMenu(true);
        // The keys belong to the main menu's items; these only show them.
        item->setShortcutContext(Qt::WidgetShortcut);
        FForm->Binder()->Bind(item, this, handler);
        return item;
    };
    addTabItem(cmd::ItemTabSave, tr("Save"), "Ctrl+S", [this] {
        if (TMainChildForm *window = FForm->ActiveDocument())
            window->actSave();
    });
    addTabItem(cmd::ItemTabSaveAll, tr("Save All"), "Ctrl+Shift+S",
               [this] { FForm->FileCommands()->MenuItemFileSaveAllClick(); });
    addTabItem(cmd::btn_tab_ftp_upload_file, tr("Save to FTP..."), nullptr, [this] {
        if (QAction *upload = FForm->findChild<QAction *>(cmd::btn_ftp_upload_file))
            upload->trigger();
    });
    addTabItem(cmd::btn_tab_ftp_copy_file, tr("Copy to FTP..."), nullptr, [this] {
        if (QAction *copy = FForm->findChild<QAction *>(cmd::btn_ftp_copy))
            copy->trigger();
    });
    TDeferredMenuItems::AddSeparator(PopupTabs);
    addTabItem(cmd::ItemTabClose, tr("Close"), "Ctrl+W",
               [this] { FForm->FileCommands()->MenuItemFileCloseClick(); });
    addTabItem(cmd::ItemTabCloseAll, tr("Close All"), nullptr,
               [this] { FForm->FileCommands()->MenuItemFileCloseAllClick(); });
    addTabItem(cmd::ItemTabCloseOther, tr("Close Other"), nullptr,
               [this] { FForm->FileCommands()->ItemTabCloseOtherClick(); });
    TDeferredMenuItems::AddSeparator(PopupTabs);
    addTabItem(cmd::ItemTabCloneFile, tr("Duplicate..."), nullptr,
               [this] { FForm->NewDocuments()->actCloneFile(); });
    addTabItem(cmd::btnTabNew, tr("New..."), "Ctrl+N",
               [this] { FForm->NewDocuments()->btn_new_fileClick(); });
    QMenu *files = TDeferredMenuItems::AddSubmenu(PopupTabs, tr("Files"));
    files->setObjectName(cmd::btnWindows);
    files->menuAction()->setObjectName(cmd::btnWindows);
    connect(files, &QMenu::aboutToShow, this, [this, files] { btnWindowsPopup(files, false); });
    addTabItem(cmd::btnTabSelectFile, tr("Select File..."), nullptr, [this] {
        if (QAction *select = FForm->findChild<QAction *>(cmd::btn_select_file))
            select->trigger();
    });

    TimerAllowTabMoving = new QTimer(FForm);
    TimerAllowTabMoving->setObjectName(QStringLiteral("TimerAllowTabMoving"));
    TimerAllowTabMoving->setInterval(1000);
    TimerAllowTabMoving->setSingleShot(true);
    connect(TimerAllowTabMoving, &QTimer::timeout, this, [this] {
        if (auto *bar = FForm->FMdiArea->TabBar())
            bar->setMovable(FForm->FSettings.Checked(QStringLiteral("chk_tab_reorder.Checked")));
    });
    actTabLayout();

    FUncoverCheck = new QTimer(this);
    FUncoverCheck->setSingleShot(true);
    FUncoverCheck->setInterval(0);
    connect(FUncoverCheck, &QTimer::timeout, this, &TMainWindowMenu::UncoverDocuments);
    connect(FForm->FMdiArea, &QMdiArea::subWindowActivated, this,
            &TMainWindowMenu::DocumentActivated);
}

// The documents behind the active maximized one cannot be seen, so they are kept from painting.
// This also spares the document area's activation, which turns updates off and on again for the
// whole area, from passing through every open document's widgets: it skips those turned off.

void TMainWindowMenu::DocumentAdded(TMainChildForm *window)
{
    // Connected before the document area's own handler: the window brought to the front is
    // maximized while the switch is going on, which uncovers nothing.
    connect(window, &QMdiSubWindow::aboutToActivate, this, [this] { FSwitching = true; });
    connect(window, &QMdiSubWindow::windowStateChanged, this,
            &TMainWindowMenu::DocumentStateChanged);
    HoldTabLayout();
}

void TMainWindowMenu::HoldTabLayout()
{
    // A shown tab bar lays out every tab, measuring each title, for each tab added, renamed or
    // made current: documents opened in a row join a hidden bar, laid out once when it shows
    // again at the event loop's next pass.
    QTabBar *bar = FTabMarks ? FTabMarks->Bar() : nullptr;
    if (!bar || !bar->isVisible())
        return;
    bar->hide();
    QTimer::singleShot(0, bar, [bar] { bar->show(); });
}

void TMainWindowMenu::DocumentActivated(QMdiSubWindow *window)
{
    // None: the area lost the activation (or its last window); the last active one stays.
    if (!window)
        return;
    FSwitching = false;
    if (FLastActive && FLastActive != window && window->isMaximized())
        FLastActive->setUpdatesEnabled(false);
    if (!window->updatesEnabled())
        window->setUpdatesEnabled(true);
    FLastActive = window;
    FUncoverCheck->start();
}

void TMainWindowMenu::DocumentStateChanged()
{
    if (FSwitching)
        FUncoverCheck->start();
    else
        UncoverDocuments();
}

void TMainWindowMenu::UncoverDocuments()
{
    const QMdiSubWindow *current = FForm->FMdiArea->currentSubWindow();
    if (current && current->isMaximized() && current->isVisible() && current->updatesEnabled())
        return;
    for (QMdiSubWindow *window : FForm->FMdiArea->subWindowList()) {
        if (!window->updatesEnabled())
            window->setUpdatesEnabled(true);
    }
}

TDocumentArea *TMainWindowMenu::documentArea() const
{
    return FForm->FMdiArea;
}

void TMainWindowMenu::TileVertical()
{
    QList<QMdiSubWindow *> windows;
    for (TMainChildForm *window : FForm->Documents())
        windows.append(window);
    documentArea()->TileDocumentsSideBySide(windows);
}

void TMainWindowMenu::btnWindowsPopup(QMenu *menu, bool lastFocusedFirst)
{
    // The Window menu's list keeps what it had while no document is open; the tab menu's empties.
    if (lastFocusedFirst && FForm->Documents().isEmpty())
        return;
    menu->clear();
    TMainChildForm *active = FForm->ActiveDocument();
    menu->setToolTipsVisible(true);
    // The tab menu lists the documents in the order of their tabs, the Window menu the one that
    // last had the focus first.
    QList<TMainChildForm *> windows;
    if (lastFocusedFirst) {
        const QList<QMdiSubWindow *> history =
            FForm->FMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = history.crbegin(); it != history.crend(); ++it)
            if (auto *window = qobject_cast<TMainChildForm *>(*it))
                windows.append(window);
    } else {
        windows = FForm->Documents();
    }
    for (TMainChildForm *window : std::as_const(windows)) {
        QString caption = CaptionText(ElideMiddle(window->File().FFileName, kMenuNameLength));
        if (window->EditMemo()->Modified())
            caption += QStringLiteral(" *");
        QAction *item = menu->addAction(caption);
        item->setToolTip(window->File().FFileName);
        item->setCheckable(true);
        item->setChecked(active && window->File().FFileName == active->File().FFileName);
        const QString name = window->File().FFileName;
        FForm->Binder()->Bind(item, this, [this, name] {
            for (TMainChildForm *document : FForm->Documents()) {
                if (document->File().FFileName == name)
                    FForm->ActivateDocument(document);
            }
        });
    }
}

void TMainWindowMenu::PopupTabsPopup(const QPoint &at)
{
    auto *bar = FForm->FMdiArea->TabBar();
    if (!bar)
        return;
    // A right click selects the tab under the mouse.
    const int index = bar->tabAt(at);
    if (index >= 0)
        bar->setCurrentIndex(index);
    const int count = int(FForm->Documents().size());
    FForm->SetItemEnabled(cmd::ItemTabSaveAll, count >= 2);
    FForm->SetItemEnabled(cmd::ItemTabCloseAll, count >= 2);
    FForm->SetItemEnabled(cmd::ItemTabCloseOther, count >= 2);
    const QAction *upload = FForm->findChild<QAction *>(cmd::btn_ftp_upload_file);
    const bool connected = upload && upload->isEnabled();
    FForm->SetItemEnabled(cmd::btn_tab_ftp_upload_file, connected);
    FForm->SetItemEnabled(cmd::btn_tab_ftp_copy_file, connected);
    const QAction *save = FForm->findChild<QAction *>(cmd::MenuItemFileSave);
    FForm->SetItemEnabled(cmd::ItemTabSave, save && save->isEnabled());
    PopupTabs->popup(bar->mapToGlobal(at));
}

void TMainWindowMenu::actTabLayout()
{
    FForm->FMdiArea->setTabsMovable(
        FForm->FSettings.Checked(QStringLiteral("chk_tab_reorder.Checked")));
    // The tabs' close marks stand for the bar's close buttons.
    FForm->FMdiArea->setTabsClosable(false);
    FForm->FMdiArea->setTabPosition(
        FForm->FSettings.Checked(QStringLiteral("rb_tab_bottom.Checked")) &&
                !FForm->FSettings.Checked(QStringLiteral("rb_tab_top.Checked"))
            ? QTabWidget::South
            : QTabWidget::North);
    auto *bar = FForm->FMdiArea->TabBar();
    if (!bar)
        return;
    const bool fresh = !FTabMarks || FTabMarks->parent() != bar;
    if (fresh)
        FTabMarks = new TDocumentTabMarks(bar);
    FTabMarks->SetShown(FForm->FSettings.Checked(QStringLiteral("chk_tab_closebutton.Checked")));
    FTabMarks->SetSelectFirst(
        FForm->FSettings.Checked(QStringLiteral("chk_tab_selectbeforeclose.Checked")));
    if (!fresh)
        return;
    // Titles measured without shaping: Latin titles look the same, and the bar measures every
    // title each time a tab is added.
    QFont font = bar->font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    bar->setFont(font);
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, &TMainWindowMenu::PopupTabsPopup);
    // After a tab's close button, tabs cannot be dragged for a second, so a slow second click
    // does not move the next tab.
    connect(bar, &QTabBar::tabCloseRequested, this, [this, bar] {
        if (bar->isMovable()) {
            bar->setMovable(false);
            TimerAllowTabMoving->start();
        }
    });
}

void TMainWindowMenu::actChildCountShowIcons(int count)
{
    const bool several = (count < 0 ? FForm->Documents().size() : count) >= 2;
    for (const char *name : {cmd::MenuItemWindowPrevious, cmd::MenuItemWindowNext,
                             cmd::btn_previous_document, cmd::btn_next_document})
        FForm->SetItemEnabled(name, several);
}

void TMainWindowMenu::ActivateNeighbourOf(TMainChildForm *window)
{
    if (window != FForm->ActiveDocument())
        return;
    // The tabs stand in the order of the window list, moved tabs included.
    const QList<QMdiSubWindow *> windows = FForm->FMdiArea->subWindowList(QMdiArea::CreationOrder);
    const qsizetype at = windows.indexOf(window);
    if (at < 0 || windows.size() < 2)
        return;
    auto *neighbour =
        qobject_cast<TMainChildForm *>(windows.value(at + 1 < windows.size() ? at + 1 : at - 1));
    if (neighbour)
        FForm->ActivateDocument(neighbour);
}

void TMainWindowMenu::UpdateCommandState(int count)
{
    const int n = count < 0 ? int(FForm->Documents().size()) : count;
    actChildCountShowIcons(n);
    FForm->SetItemEnabled(cmd::btn_save_all, n >= 2);
    for (const char *name : kDocumentCommands)
        FForm->SetItemEnabled(name, n != 0);
    if (n != 0) {
        FForm->FCentral->setCurrentWidget(FForm->FMdiArea);
        FForm->MainStatusBar()->ShowDocumentLabels();
    } else {
        for (const char *name : kActiveDocumentCommands)
            FForm->SetItemEnabled(name, false);
        FForm->setWindowTitle(TfrmConstants::ProgramTitle());
        FForm->MainStatusBar()->ClearDocumentLabels();
        if (ICodeService *code = FForm->Host().Code)
            code->ClearDeclarationLists();
        FForm->FCentral->setCurrentWidget(FForm->OpstartPanel);
        FForm->FRecent->actLoadMRU();
    }
    FForm->SetItemEnabled(cmd::btn_xdebug_proffiling_parameters, false);
    if (IAuthoringService *authoring = FForm->Host().Authoring)
        authoring->UpdateCommandState(n);
    if (ISearchService *search = FForm->Host().Search)
        search->UpdateCommandState(n);
    FForm->tFixGettingStarted->start();
}
