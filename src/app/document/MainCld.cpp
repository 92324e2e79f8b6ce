#include "app/document/MainCld.h"
#include "app/document/uDocumentSource.h"

#include "app/document/MainCldKeys.h"
#include "app/document/MainCldPreview.h"
#include "app/document/MainCldSave.h"
#include "app/document/uDocumentContextMenu.h"
#include "app/document/uDocumentEditorHost.h"
#include "app/document/uDocumentHighlighterMenu.h"
#include "app/document/uDocumentOptions.h"
#include "app/document/uDocumentToolbar.h"
#include "app/mainform/Main.h"
#include "app/mainform/commands/uMainEditCommands.h"
#include "app/mainform/commands/uMainPrint.h"
#include "app/mainform/uDocumentArea.h"
#include "app/mainform/uMainPreview.h"
#include "codeintel/WebCodeManager.h"
#include "debugger/uXdebugSessions.h"
#include "shell/dlgConstants.h"
#include "shell/document/uDocumentText.h"
#include "shell/document/uDocumentWriter.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uOpenDocument.h"
#include "shell/settings/uUserData.h"
#include "shell/uAutoCorrect.h"
#include "shell/uGeneral.h"
#include "shell/uPreviewCopies.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorAutoCorrect.h"
#include "shell/ui/editor/uEditorErrorHint.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/editor/uEditorPositions.h"
#include "shell/ui/editor/uEditorSnippetDrop.h"
#include "shell/ui/host/uAuthoringService.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uDebugService.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uMainItems.h"
#include "shell/ui/host/uMainStatusBar.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebHighlighterMisc.h"
#include "syntax/ui/WebLexer.h"
#include "syntax/ui/editor/uEditorLineSource.h"
#include "syntax/ui/editor/uEditorMatching.h"
#include "syntax/ui/editor/uEditorTypingAids.h"
#include "syntax/ui/editor/uMainHighlighters.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <Qsci/qscilexer.h>

Q_LOGGING_CATEGORY(lcDocument, "tarvelo.document", QtWarningMsg)

namespace {

// One of the two places the document's toolbar docks in, above and below the editor.
QWidget *makeToolbarDock(QWidget *parent, const char *name)
{
    auto *dock = new QWidget(parent);
    dock->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(dock);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return dock;
}

// Whether the clipboard holds text, asked again only after the clipboard changed: on X11 each
// question is a round trip to the program that owns the clipboard, and the paste items follow
// every move of the caret.
bool clipboardHasText()
{
    static int known = -1;
    static QMetaObject::Connection watch;
    if (!watch) {
        watch = QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged,
                                 QApplication::clipboard(), [] { known = -1; });
    }
    if (known < 0) {
        const QMimeData *clip = QApplication::clipboard()->mimeData();
        known = clip && clip->hasText() ? 1 : 0;
    }
    return known == 1;
}

// The folder part of a path with its trailing "/".
QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

} // namespace

TMainChildForm::TMainChildForm(TMainForm *mainForm) : TDocumentWindow(nullptr), FMainForm(mainForm)
{
    setObjectName(QStringLiteral("MainChildForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The document area measures and elides the title of every document window each time one
    // becomes active: the frame's title is measured without shaping (Latin titles look the
    // same). The window's contents keep the usual text shaping.
    QFont frame = font();
    frame.setStyleStrategy(QFont::PreferNoShaping);
    setFont(frame);
    FormCreate();
}

TMainChildForm::~TMainChildForm()
{
    // The program ends with the document open (the main window deletes its documents while the
    // code manager is whole): the editor leaves the code manager here. Otherwise closing did the
    // work already.
    if (!FClosed && FMainForm->CodeManager())
        FMainForm->CodeManager()->CloseEditor(FEditMemo);
    // Out of the main window before the parts go: each widget a tool bar lets go of would
    // otherwise walk the focus chain of every open document.
    if (parentWidget())
        setParent(nullptr);
    // The window's parts go while it is whole, the last made first: those that watch the editor
    // or call back into the window before the editor, the editor before the window's fields.
    // Left to the window's base, they would go after the fields, and the editor while they
    // still watched it.
    disconnect(FEditMemo, nullptr, this, nullptr);
    for (QObject *part : std::initializer_list<QObject *>{
             FSnippetDrop, FToolbar, FAutoCorrect, FPreview, FHighlighterMenu, FContextMenu,
             FGutter, FTypingAids, FMatching, FKeys, FSave, FOptions})
        delete part;
    delete widget();
}

// --- Creation -----------------------------------------------------------------------------------

void TMainChildForm::FormCreate()
{
    FItemIndex = std::make_unique<TItemIndex>(this, nullptr);
    FOptions = new TDocumentOptions(this, FMainForm);
    FSave = new TMainCldSave(this, FMainForm);
    FKeys = new TMainCldKeys(this, FMainForm);
    // The window's widgets are made in their places: the toolbar in its upper dock, the views
    // (the editor; the preview's panel joins when first shown) and the lower dock, hidden.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("panel_client"));
    // The window's contents keep the usual text shaping. Set before they are made, each widget
    // takes the font as it is made instead of each being told of a change afterwards.
    QFont usual = client->font();
    usual.setStyleStrategy(QFont::PreferDefault);
    client->setFont(usual);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FDockTop = makeToolbarDock(client, "DockTop");
    FEditorToolbar = new QToolBar(FDockTop);
    FEditorToolbar->setObjectName(wnd::EditorToolbar);
    FEditorToolbar->setIconSize(QSize(16, 16));
    FDockTop->layout()->addWidget(FEditorToolbar);
    FViews = new QStackedWidget(client);
    FViews->setObjectName(QStringLiteral("panel_views"));
    FEditMemo = new TCodeEditor(FViews);
    FViews->addWidget(FEditMemo);
    FDockBottom = makeToolbarDock(client, "DockBottom");
    FDockBottom->hide();
    layout->addWidget(FDockTop);
    layout->addWidget(FViews, 1);
    layout->addWidget(FDockBottom);
    setWidget(client);

    FTabItem = nullptr;
    FTempFiles.clear();
    SetDocumentFileName(TfrmConstants::Text(TMsg::lblDefaultFilename));
    actUpdate();
    CreateEditorAids();
    actFirstTimeSettings();
    SetCompletionShortcut();
    FMainForm->ApplyCompletionOptionsOnce();
    connect(FMainForm, &TMainForm::completionShortcutChanged, this,
            &TMainChildForm::SetCompletionShortcut);

    connect(FEditMemo, &QsciScintilla::textChanged, this, &TMainChildForm::EditMemoChange);
    connect(FEditMemo, &TCodeEditor::modifiedChanged, this, [this] { actCheckChanges(); });
    connect(FEditMemo, &QsciScintilla::cursorPositionChanged, this, [this] {
        if (showsActive())
            UpdateSelectionCommands();
    });
    connect(FEditMemo, &QsciScintilla::selectionChanged, this, [this] {
        if (showsActive())
            UpdateSelectionCommands();
    });
    if (QMdiArea *area = FMainForm->MDIArea()) {
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
            if (window == this)
                FormActivate();
            else if (FActive)
                FormDeactivate();
        });
    }
    if (TDocumentArea *area = FMainForm->DocumentArea()) {
        // Arranged beside the others, the window is seen: it is sized with its whole toolbar.
        connect(area, &TDocumentArea::arranging, this, [this] {
            if (!isVisible() || isMinimized())
                return;
            MakeToolbar();
            // The size hints from the toolbar up take its buttons in now, not when their layout
            // requests come round: the arrangement reads the window's size hint next.
            for (QWidget *w = FEditorToolbar; w && w != this; w = w->parentWidget())
                w->updateGeometry();
        });
    }
    // The views beside the editor; its buttons are made with the toolbar's.
    FPreview = new TDocumentPreview(this, FMainForm);
    CreateDocumentAids();
}

void TMainChildForm::MakeToolbar()
{
    if (std::exchange(FToolbarMade, true))
        return;
    // In the order they stand: the view buttons lead, then the highlighter button; the file
    // pickers and the close button follow.
    CreateHighlighterMenu();
    if (FSqlDialect >= 0)
        FHighlighterMenu->ShowSqlDialect(FSqlDialect);
    if (!FSyntaxItem.isEmpty())
        FHighlighterMenu->ItemChosen(FSyntaxItem);
    FPreview->MakeViewButtons(FEditorToolbar);
    FToolbar = new TDocumentToolbar(this, FMainForm->Host().Commands);
    connect(FToolbar, &TDocumentToolbar::ConfigureDebugging, this,
            [this] { FMainForm->Preview()->ShowPreferencesPage(QStringLiteral("debugger")); });
    connect(FToolbar, &TDocumentToolbar::dockChanged, this,
            &TMainChildForm::EditorToolbarDockChanged);
}

void TMainChildForm::CreateEditorAids()
{
    ApplyDocumentKeyTable(FEditMemo);
    FLineSource = std::make_unique<TEditorLineSource>(FEditMemo);
    const TSettingsStore *settings = &FMainForm->Settings();
    FMatching = new TEditorMatching(FEditMemo, FLineSource.get(), settings, this);
    FEditorHost = std::make_unique<TDocumentEditorHost>(*this);
    FTypingAids = new TEditorTypingAids(FEditMemo, FLineSource.get(), settings, *FEditorHost, this);
    FGutter = new TEditorGutter(FEditMemo, settings, *FEditorHost, this);
    FContextMenu = new TDocumentContextMenu(FEditMemo, FTypingAids, FMatching, FGutter, settings,
                                            *FEditorHost, this);
    connect(FContextMenu, &TDocumentContextMenu::GotoDeclaration, this,
            [this](const QString &name) {
                if (ICodeService *code = FMainForm->Host().Code)
                    code->GotoDeclaration(name);
            });
    connect(FContextMenu, &TDocumentContextMenu::SnippetsChanged, this, [this] {
        if (IAuthoringService *authoring = FMainForm->Host().Authoring)
            authoring->SnippetsChanged();
    });
    // Made on the first right-click: its items take the state the commands have now.
    connect(FContextMenu, &TDocumentContextMenu::ItemsMade, this, [this] {
        const bool selection = FEditMemo->hasSelectedText();
        FContextMenu->Item(cmd::EditPopupCut)->setEnabled(selection);
        FContextMenu->Item(cmd::EditPopupCopy)->setEnabled(selection);
        FContextMenu->Item(cmd::EditPopupPaste)->setEnabled(clipboardHasText());
        FContextMenu->Item(cmd::EditPopupUndo)->setEnabled(FEditMemo->isUndoAvailable());
        FContextMenu->Item(cmd::EditPopupRedo)->setEnabled(FEditMemo->isRedoAvailable());
        FContextMenu->Item(cmd::itemWordwrap)
            ->setChecked(FEditMemo->wrapMode() != QsciScintilla::WrapNone);
    });
    FEditMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FEditMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        FContextMenu->EditPopup()->exec(FEditMemo->mapToGlobal(at));
    });
}

bool TMainChildForm::JumpToMatchingBrace()
{
    return FMatching->JumpToMatchingBrace();
}

bool TMainChildForm::SelectToMatchingBrace()
{
    return FMatching->SelectToMatchingBrace();
}

void TMainChildForm::SetHighlightedLine(int line)
{
    FMatching->SetHighlightedLine(line);
    FHighlightedLine = FMatching->HighlightedLine();
}

void TMainChildForm::ClearHighlightedLine()
{
    FMatching->ClearHighlightedLine();
    FHighlightedLine = -1;
}

void TMainChildForm::actOpenInclude()
{
    FTypingAids->actOpenInclude();
}

void TMainChildForm::AttachTab()
{
    FTabItem = FMainForm->DocumentArea() ? FMainForm->DocumentArea()->TabBar() : nullptr;
    UpdateDocumentCaption();
}

int TMainChildForm::tabIndex() const
{
    if (!FTabItem || !FMainForm->MDIArea())
        return -1;
    const QList<QMdiSubWindow *> windows =
        FMainForm->MDIArea()->subWindowList(QMdiArea::CreationOrder);
    const int index = int(windows.indexOf(const_cast<TMainChildForm *>(this)));
    return index < FTabItem->count() ? index : -1;
}

void TMainChildForm::updateTab()
{
    const int index = tabIndex();
    if (index < 0)
        return;
    // A long name is shortened in its middle (the tooltip has it whole).
    QString caption =
        CaptionText(ElideMiddle(ShownFileName(GetFileName(FFile.FFileName)), kTabNameLength));
    if (FEditMemo->Modified())
        caption += QStringLiteral(" *");
    // Each change lays out every tab again: with many documents only real changes are made.
    if (FTabItem->tabText(index) != caption)
        FTabItem->setTabText(index, caption);
    const QString hint =
        FFile.FIsRemote
            ? QStringLiteral("ftp://%1@%2%3").arg(FFile.FFtpUser, FFile.FFtpHost, FFile.FFileName)
            : ShownFileName(FFile.FFileName);
    if (FTabItem->tabToolTip(index) != hint)
        FTabItem->setTabToolTip(index, hint);
}

// --- Names --------------------------------------------------------------------------------------

void TMainChildForm::SetDocumentFileName(const QString &fileName)
{
    const QString oldName = FFile.FFileName;
    FFile.FFileName = fileName;
    updateTab();
    UpdateDocumentCaption();
    if (oldName != fileName)
        emit fileNameChanged(this, oldName);
}

void TMainChildForm::actFirstTimeSettings()
{
    FOptions->actFirstTimeSettings();
}

void TMainChildForm::actUpdate()
{
    FOptions->actUpdate();
}

void TMainChildForm::ApplyEditorOptionSet()
{
    FOptions->ApplyEditorOptionSet();
}

void TMainChildForm::EditorCommandHook(int character)
{
    FOptions->EditorCommandHook(character);
}

QString TMainChildForm::GetFtpDocumentUrl() const
{
    return FFile.FtpUrl();
}

QString TMainChildForm::DocumentName() const
{
    return FFile.DocumentName();
}

void TMainChildForm::SetRemoteAccount(const QString &site, const QString &host, int port,
                                      const QString &user)
{
    FFile.SetRemoteAccount(site, host, port, user);
}

void TMainChildForm::SetEncoding(int encoding)
{
    FFile.FEncoding = encoding;
}

void TMainChildForm::SetWithBom(bool withBom)
{
    FFile.FWithBom = withBom;
}

QString TMainChildForm::GetDocumentDisplayName() const
{
    return GetFileName(FFile.FFileName);
}

bool TMainChildForm::IsOutsideFolder(const QString &folder) const
{
    if (FFile.FIsRemote || !QFileInfo(FFile.FFileName).isFile())
        return true;
    QString root = folder;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    if (root == QLatin1String("/") && folder.isEmpty())
        return true;
    return !FFile.FFileName.startsWith(root);
}

void TMainChildForm::AddTempFile(const QString &path)
{
    if (!FTempFiles.contains(path))
        FTempFiles.append(path);
}

void TMainChildForm::DeleteDocumentTempFiles()
{
    for (int i = 0; i < FTempFiles.size();) {
        bool deleted = false;
        for (int attempt = 0; attempt < 10 && !deleted; ++attempt) {
            deleted = RemovePreviewCopy(FTempFiles[i]);
            if (!deleted)
                QThread::msleep(10);
        }
        if (deleted)
            FTempFiles.removeAt(i);
        else
            ++i;
    }
}

// --- State display ------------------------------------------------------------------------------

void TMainChildForm::UpdateDocumentState()
{
    if (!showsActive())
        return UpdateDocumentCaption();
    FMainForm->SetItemChecked(cmd::itemWordwrap, FEditMemo->wrapMode() != QsciScintilla::WrapNone);
    FMainForm->SetItemChecked(cmd::btn_toolbar_wordwrap,
                              FEditMemo->wrapMode() != QsciScintilla::WrapNone);
    FMainForm->MainStatusBar()->SetInfo(folderOf(FFile.FFileName));
    UpdateSelectionCommands();
    actCheckChanges();
    for (const char *name : {cmd::MenuItemEditUndo, cmd::ItemUndo, cmd::EditPopupUndo})
        FMainForm->SetItemEnabled(name, FEditMemo->isUndoAvailable());
    for (const char *name : {cmd::MenuItemEditRedo, cmd::ItemRedo, cmd::EditPopupRedo})
        FMainForm->SetItemEnabled(name, FEditMemo->isRedoAvailable());
}

void TMainChildForm::actCheckChanges()
{
    const bool modified = FEditMemo->Modified();
    if (showsActive()) {
        FMainForm->MainStatusBar()->SetModified(modified);
        FMainForm->SetItemEnabled(cmd::MenuItemFileSave, modified);
        FMainForm->SetItemEnabled(cmd::ItemSave, modified);
    }
    UpdateDocumentCaption();
}

void TMainChildForm::UpdateDocumentCaption()
{
    const bool fullPath =
        FMainForm->Settings().Checked(QStringLiteral("chkFilesystemShowFile.Checked"));
    QString caption =
        FFile.FIsRemote
            ? QStringLiteral("ftp://%1@%2%3").arg(FFile.FFtpUser, FFile.FFtpHost, FFile.FFileName)
        : fullPath ? ShownFileName(FFile.FFileName)
                   : ShownFileName(GetFileName(FFile.FFileName));
    if (FEditMemo->Modified())
        caption += QStringLiteral(" *");
    // A new window takes its title with its tab: joining the document area and the first
    // showing measure and elide the title of the frame (hidden under the tabs) over and over.
    const bool titleHeld = !FTabItem && !isVisible();
    if (!titleHeld && windowTitle() != caption)
        setWindowTitle(caption);
    // The document area names the tab after the caption; the tab shows the file name.
    updateTab();
}

void TMainChildForm::UpdateSelectionCommands()
{
    FMainForm->MainStatusBar()->SetPosition(FEditMemo->CaretLine(), FEditMemo->CaretColumn());
    const bool selection = FEditMemo->hasSelectedText();
    for (const char *name : {cmd::MenuItemEditCut, cmd::MenuItemEditCopy, cmd::ItemCut,
                             cmd::ItemCopy, cmd::btn_indent, cmd::btn_unindent, cmd::ItemIndent,
                             cmd::ItemUnIndent, cmd::EditPopupCut, cmd::EditPopupCopy})
        FMainForm->SetItemEnabled(name, selection);
    const bool paste = clipboardHasText();
    for (const char *name : {cmd::MenuItemEditPaste, cmd::ItemPaste, cmd::EditPopupPaste})
        FMainForm->SetItemEnabled(name, paste);
}

void TMainChildForm::InitializeEditorCaret()
{
    // Runs on every change: setting the width lays out every line again, so only a new one is.
    const int width = FEditMemo->SendScintilla(QsciScintilla::SCI_GETOVERTYPE) ? 2 : 1;
    if (FEditMemo->SendScintilla(QsciScintilla::SCI_GETCARETWIDTH) != width)
        FEditMemo->setCaretWidth(width);
}

void TMainChildForm::ShowPhpErrorMark(int line, const QString &message)
{
    constexpr int kErrorMarker = 13;
    if (FPhpErrorMark >= 0) {
        FGutter->DeleteMark(FPhpErrorMark);
        FPhpErrorMark = -1;
    }
    FGutter->ErrorHint()->Clear();
    if (line <= 0)
        return;
    const QString item = FSyntaxItem;
    if (item != cmd::SyntaxItemMulti2 && item != cmd::SyntaxItemPHP && item != cmd::SyntaxItemHTML)
        return;
    const bool silent =
        FMainForm->Settings().Checked(QStringLiteral("chk_realtimesyntaxcheck_silentmode.Checked"));
    const bool silentNoMark =
        silent &&
        FMainForm->Settings().Checked(QStringLiteral("chk_realtimesyntaxcheck_silent.Checked"));
    if (!silentNoMark) {
        // The mark, and its line in the error colour while the settings ask for it.
        FPhpErrorMark = FGutter->AddMark(line - 1, kErrorMarker);
    }
    // The hint pops up after the chosen delay unless errors go only to the status bar.
    FGutter->ErrorHint()->SetError(line - 1, message);
    if (!silent)
        FGutter->ErrorHint()->Schedule(TEditorGutter::ErrorHintDelay(
            FMainForm->Settings().Int(QStringLiteral("cb_realtimesyntaxcheck_timer.ItemIndex"))));
    FMainForm->MainStatusBar()->SetSyntaxError(line, message);
}

// --- Editor events ------------------------------------------------------------------------------

void TMainChildForm::EditMemoChange()
{
    if (FLinkedToCodeManager && FMainForm->CodeManager())
        FMainForm->CodeManager()->EditorChanged(FEditMemo);
    ShowPhpErrorMark(0, QString());
    UpdateDocumentState();
    InitializeEditorCaret();
}

// --- Activation ---------------------------------------------------------------------------------

void TMainChildForm::FormActivate()
{
    FActive = true;
    // Opening a list of documents makes each the active one in turn: only the last of a slice
    // is seen as such.
    FActivationHeld = FMainForm->HoldsDocumentActivation();
    if (!FActivationHeld)
        showActivation();
}

void TMainChildForm::CompleteActivation()
{
    if (FActive && std::exchange(FActivationHeld, false))
        showActivation();
}

void TMainChildForm::showActivation()
{
    // The active window is the one seen: its toolbar has its buttons before it is painted.
    MakeToolbar();
    // The code manager's current file follows the active document; a new current file clears
    // the syntax-check list until its own check is in.
    if (FLinkedToCodeManager && FMainForm->CodeManager() &&
        FMainForm->CodeManager()->SetActiveEditor(FEditMemo))
        FMainForm->Host().Code->ClearSyntaxCheckList();
    FEditMemo->update();
    // The main window's keys reach its actions, not the editor's own commands. The main window's
    // items are gathered once for both: the editor and the popup menu's items.
    QList<QKeySequence> keys, mainKeys;
    for (const QAction *action : FindItems(FMainForm, FMainForm->MDIArea())) {
        const QList<QKeySequence> shortcuts = action->shortcuts();
        keys << shortcuts;
        // The popup menu counts an item by its first key (the document windows' own menus do
        // not count).
        if (!shortcuts.isEmpty() && !shortcuts.first().isEmpty())
            mainKeys << shortcuts;
    }
    for (const QAction *action : FindItems(this, nullptr))
        keys << action->shortcuts();
    ReleaseEditorKeys(FEditMemo, keys);
    FContextMenu->actSetShortcutPopUp(mainKeys);
    InitializeEditorCaret();
    ShowFileFormat();
    UpdateDocumentState();
    emit activated(this);
}

void TMainChildForm::FormDeactivate()
{
    FActive = false;
    FActivationHeld = false;
    FGutter->ErrorHint()->Close();
    FContextMenu->HoldKeys();
}

// --- File format --------------------------------------------------------------------------------

void TMainChildForm::ApplyDefaultFileFormat()
{
    const TSettingsStore &s = FMainForm->Settings();
    auto on = [&s](const char *name) { return s.Checked(QLatin1String(name)); };
    FEditMemo->SetLineEnding(on("rbFileFormatWin.Checked")    ? sleWindows
                             : on("rbFileFormatUnix.Checked") ? sleUnix
                             : on("rbFileFormatMac.Checked")  ? sleMac
                                                              : sleWindows);
    if (on("rb_encoding_ansi.Checked"))
        FFile.FEncoding = seAnsi;
    else if (on("rb_encoding_utf8.Checked"))
        FFile.FEncoding = seUTF8;
    else if (on("rb_encoding_utf16le.Checked"))
        FFile.FEncoding = seUTF16LE;
    else if (on("rb_encoding_utf16be.Checked"))
        FFile.FEncoding = seUTF16BE;
    FFile.FWithBom = on("chk_utf_bom.Checked");
    ShowFileFormat();
}

void TMainChildForm::ShowFileFormat()
{
    if (!showsActive())
        return;
    static const char *lineItems[] = {cmd::FileFormatWin, cmd::FileFormatUnix, cmd::FileFormatMac};
    static const char *lineTexts[] = {" Windows | ", " Unix | ", " Mac | ", " Unicode | "};
    static const char *encodingItems[] = {cmd::btn_encoding_utf8, cmd::btn_encoding_utf16le,
                                          cmd::btn_encoding_utf16be, cmd::btn_encoding_ansi};
    const int lineEnding = FEditMemo->LineEnding();
    for (int i = 0; i < 3; ++i)
        FMainForm->SetItemChecked(lineItems[i], i == lineEnding);
    for (int i = 0; i < 4; ++i)
        FMainForm->SetItemChecked(encodingItems[i], i == FFile.FEncoding);
    FMainForm->SetItemChecked(cmd::btn_encoding_BOM, FFile.FWithBom && FFile.FEncoding != seAnsi);
    FMainForm->SetItemVisible(cmd::btn_encoding_BOM, FFile.FEncoding != seAnsi);
    FMainForm->MainStatusBar()->SetEncoding(QLatin1String(lineTexts[qBound(0, lineEnding, 3)]) +
                                            EncodingName(FFile.FEncoding));
}

void TMainChildForm::LoadDocument(const TDecodedDocument &document)
{
    FFile.FEncoding = document.Encoding;
    FFile.FWithBom = document.WithBom;
    FFile.LoadedLossy = !document.Lossless;
    if (document.LineEnding >= 0)
        FEditMemo->SetLineEnding(document.LineEnding);
    if (document.InUtf8)
        FEditMemo->LoadUtf8(document.Utf8);
    else
        FEditMemo->LoadText(document.Text);
}

void TMainChildForm::SetUpDocument(const TDocumentSource &source)
{
    if (source.Remote) {
        const TRemoteAccount &account = source.Account;
        FFile.SetRemoteAccount(account.Site, account.Host, account.Port, account.User);
    }
    // Named before it joins the document area: each change of a tab's text lays out every tab.
    SetDocumentFileName(source.Name);
    // The highlighter goes on while the editor is empty and hidden: attached to a text, it
    // would colour and wrap all of it at once.
    if (!source.SyntaxItem.isEmpty())
        SelectHighlighterItem(source.SyntaxItem);
    // The text goes in while the editor is hidden: its wrap goes off and on around the text, and
    // on a shown editor each switch lays out its scroll bars again.
    readDocument(source.Bytes);
    if (source.Stamp.IsValid())
        FFile.MarkSaved(source.Stamp);
}

void TMainChildForm::ReloadDocument(const QByteArray &bytes, const QString &name)
{
    SetDocumentFileName(name);
    readDocument(bytes);
    ShowFileFormat();
}

void TMainChildForm::readDocument(const QByteArray &bytes)
{
    ApplyDefaultFileFormat();
    const bool detect = FMainForm->Settings().Checked(QStringLiteral("chk_fileencoding.Checked"));
    LoadDocument(DecodeDocumentUtf8(bytes, detect, FFile.FWithBom));
}

// --- Saving -------------------------------------------------------------------------------------

bool TMainChildForm::confirmLossySave(qsizetype unmappable)
{
    if (!FFile.LoadedLossy && unmappable == 0)
        return true;
    QString text = FFile.FFileName + QStringLiteral("\n\n");
    text += unmappable > 0
                ? tr("%n character(s) cannot be written in the encoding %1 and will be saved as "
                     "\"?\".",
                     nullptr, int(unmappable))
                      .arg(EncodingName(FFile.FEncoding))
                : tr("The file held bytes that are not valid in its encoding; saving will not "
                     "write them back as they were.");
    text += QStringLiteral("\n") + tr("Save anyway?");
    return QMessageBox::warning(this, TfrmConstants::ProgramTitle(), text,
                                QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

// --- Small commands -----------------------------------------------------------------------------

void TMainChildForm::LineJump()
{
    bool ok = false;
    const QString answer = QInputDialog::getText(
        this, TfrmConstants::Text(TMsg::lblGoToLine), TfrmConstants::Text(TMsg::lblLineNumber),
        QLineEdit::Normal, QString::number(FEditMemo->CaretLine()), &ok);
    if (!ok)
        return;
    const int line = answer.trimmed().toInt(&ok);
    if (!ok)
        return;
    FEditMemo->SetCaret(line, 1);
    FEditMemo->SendScintilla(QsciScintilla::SCI_SCROLLCARET);
    FEditMemo->SendScintilla(QsciScintilla::SCI_VERTICALCENTRECARET);
}

void TMainChildForm::actRemoveEmptyLines()
{
    // Read in the editor's own bytes: a blank, a control character and a line break are one byte
    // each in UTF-8, and every byte of a longer character is above 0x7F. The empty piece after
    // the last line break is no line.
    const qsizetype length = FEditMemo->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const auto *bytes = reinterpret_cast<const char *>(
        FEditMemo->SendScintilla(QsciScintilla::SCI_GETCHARACTERPOINTER));
    if (!bytes)
        return;
    // The lines kept between the first and the last blank line; the rest stays as it is.
    qsizetype first = -1, last = -1, keptToLast = 0;
    QByteArray kept;
    for (qsizetype start = 0; start < length;) {
        qsizetype end = start;
        bool blank = true;
        while (end < length && bytes[end] != '\n' && bytes[end] != '\r') {
            blank = blank && static_cast<unsigned char>(bytes[end]) <= 0x20;
            ++end;
        }
        if (end < length)
            end += bytes[end] == '\r' && end + 1 < length && bytes[end + 1] == '\n' ? 2 : 1;
        if (blank) {
            if (first < 0)
                first = start;
            last = end;
            keptToLast = kept.size();
        } else if (first >= 0) {
            kept.append(bytes + start, end - start);
        }
        start = end;
    }
    if (first < 0)
        return;
    kept.truncate(keptToLast);
    const int line = FEditMemo->CaretLine();
    const int column = FEditMemo->CaretColumn();
    FEditMemo->beginUndoAction();
    FEditMemo->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, first, last);
    FEditMemo->SendScintilla(QsciScintilla::SCI_REPLACETARGET, kept.size(), kept.constData());
    FEditMemo->endUndoAction();
    FEditMemo->SetCaret(line, column);
}

void TMainChildForm::itemWordwrapClick()
{
    const bool wrap = FEditMemo->wrapMode() == QsciScintilla::WrapNone;
    FEditMemo->setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    FMainForm->SetItemChecked(cmd::itemWordwrap, wrap);
    FMainForm->SetItemChecked(cmd::btn_toolbar_wordwrap, wrap);
}

// --- Closing ------------------------------------------------------------------------------------

void TMainChildForm::closeEvent(QCloseEvent *event)
{
    if (FClosed) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    if (!FormCloseQuery()) {
        FMainForm->SetCloseCancelled(true);
        event->ignore();
        return;
    }
    if (!FormClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

void TMainChildForm::EndRemoteSave()
{
    if (!FSavingToFtp)
        return;
    FSaveEndedByExit = FMainForm->EndedBySignal();
    qCWarning(lcDocument).noquote()
        << "the program ends: the save of" << GetFtpDocumentUrl() << "is aborted";
}

bool TMainChildForm::FormCloseQuery()
{
    // The program ends under the save: the user asked for the save, and the end ended it.
    if (FSaveEndedByExit)
        return true;
    // Its save to the server still runs (its progress window offers Abort): the window stays
    // until the save has ended.
    if (FSavingToFtp)
        return false;
    if (!FEditMemo->Modified())
        return true;
    const QString text = QStringLiteral("%1\n\n").arg(FFile.FFileName) +
                         TfrmConstants::Text(TMsg::lblFileIsModified1) + QStringLiteral("\n") +
                         TfrmConstants::Text(TMsg::lblFileIsModified2);
    if (FMainForm->MDIArea())
        FMainForm->MDIArea()->setActiveSubWindow(this);
    const auto answer = QMessageBox::question(
        this, TfrmConstants::ProgramTitle(), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    switch (answer) {
    case QMessageBox::Yes:
        // A save that fails or is cancelled keeps the window and its text.
        return actSave();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool TMainChildForm::FormClose()
{
    try {
        DeleteDocumentTempFiles();
        if (!FFile.FIsRemote && QFileInfo(FFile.FFileName).isAbsolute()) {
            const QString folder = folderOf(FFile.FFileName);
            for (const QString &name :
                 {QStringLiteral("Tarvelo_output_tmp.htm"),
                  QStringLiteral("Tarvelo_output_tmp") + FileExtension(FFile.FFileName),
                  QStringLiteral("Tarvelo_tmp.htm")})
                RemovePreviewCopy(folder + name);
        }
        if (TWebCodeManager *manager = FMainForm->CodeManager()) {
            manager->CloseEditor(FEditMemo);
            // A file of the active project stays queued; every other file is taken out.
            const QStringList folders = FMainForm->ActiveProjectFolders();
            bool inProject = false;
            for (const QString &folder : folders)
                inProject = inProject || !IsOutsideFolder(folder);
            if (!inProject)
                manager->RemoveFile(FFile.FFileName);
        }
        FClosed = true;
        FActive = false;
        FMainForm->DocumentWindowClosed(this);
        FollowFindWindow();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcDocument) << "closing" << FFile.FFileName << "failed:" << e.what();
        return false;
    }
}

bool TMainChildForm::actSave()
{
    return FSave->actSave();
}

bool TMainChildForm::actSaveAs()
{
    return FSave->actSaveAs();
}

bool TMainChildForm::SaveDocumentToFile(const QString &fileName, QString *error)
{
    return FSave->SaveDocumentToFile(fileName, error);
}

bool TMainChildForm::SaveDocumentCopy(const QString &fileName, QString *error)
{
    return FSave->SaveDocumentCopy(fileName, error);
}

bool TMainChildForm::SaveDocumentAs(const QString &path)
{
    return FSave->SaveDocumentAs(path);
}

QByteArray TMainChildForm::WriteDocumentToStream(qsizetype *unmappable)
{
    return FSave->WriteDocumentToStream(unmappable);
}

void TMainChildForm::actGetFileFormat()
{
    FSave->actGetFileFormat();
}

void TMainChildForm::CheckExternalChange(bool force, bool rewritten)
{
    FSave->CheckExternalChange(force, rewritten);
}

void TMainChildForm::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    if (!FShown && !event->spontaneous()) {
        FShown = true;
        FollowFindWindow();
    }
    // A maximized window behind the active one is not seen; one shown beside others is.
    if (!isMaximized())
        makeToolbarIfSeen();
}

void TMainChildForm::changeEvent(QEvent *event)
{
    QMdiSubWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isVisible() && !isMaximized())
        makeToolbarIfSeen();
}

void TMainChildForm::makeToolbarIfSeen()
{
    // Maximizing a window passes through other states on the way: the state it settles in
    // counts. Told before the window is painted (its paint is asked for at a lower priority).
    if (FToolbarMade || FToolbarCheckPosted)
        return;
    FToolbarCheckPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            FToolbarCheckPosted = false;
            if (isVisible() && !isMaximized() && !isMinimized())
                MakeToolbar();
        },
        Qt::QueuedConnection);
}

bool TMainChildForm::focusNextPrevChild(bool next)
{
    // Hiding the window that has the keys hands them to its next child: a hidden window has none
    // to take them (joining the area maximized shows, hides and shows it again), and the search
    // for one walks every widget of every open document.
    if (isHidden())
        return false;
    return QMdiSubWindow::focusNextPrevChild(next);
}

void TMainChildForm::SetCompletionShortcut()
{
    FKeys->SetCompletionShortcut();
}

void TMainChildForm::PrintFileName()
{
    FKeys->PrintFileName();
}

void TMainChildForm::EditorToolbarDockChanged()
{
    FKeys->EditorToolbarDockChanged();
}

void TMainChildForm::FollowFindWindow()
{
    FKeys->FollowFindWindow();
}

TMainChildForm::TReplaceAction TMainChildForm::EditMemoReplaceText(const QString &search,
                                                                   const QString &replace, int line,
                                                                   int column)
{
    return FKeys->EditMemoReplaceText(search, replace, line, column);
}

bool TMainChildForm::PrintDocument(TDocumentPrinter *printer, int selectedOnly)
{
    return PrintDocumentWindow(FMainForm->Host().Workbench, this, printer, selectedOnly);
}

void TMainChildForm::WrapSelection(const QString &opening, const QString &closing)
{
    TMainEditCommands::WrapSelection(FEditMemo, opening, closing);
}

// The document window's highlighter choice: the checked item, the highlighter attached to the
// editor, and the item's colour scheme.

namespace {

// Colour scheme files by checked item, in the order they are tested.
struct TSchemeRow
{
    const char *item;
    const char *file;
};

const TSchemeRow kSchemeFiles[] = {
    {cmd::SyntaxItemCSharp, "syntax_csharp.dat"}, {cmd::SyntaxItemXML, "syntax_xml.dat"},
    {cmd::SyntaxItemHTML, "syntax_html2.dat"},    {cmd::SyntaxItemCSS, "syntax_css2.dat"},
    {cmd::SyntaxItemPHP, "syntax_php2.dat"},      {cmd::SyntaxItemSQL, "syntax_sql.dat"},
    {cmd::SyntaxItemJS, "syntax_js2.dat"},        {cmd::SyntaxItemPerl, "syntax_perl.dat"},
    {cmd::SyntaxItemJava, "syntax_java.dat"},     {cmd::SyntaxItemVB, "syntax_vb.dat"},
    {cmd::SyntaxItemRuby, "syntax_ruby.dat"},     {cmd::SyntaxItemPython, "syntax_python.dat"},
    {cmd::SyntaxItemNone, "syntax_uri.dat"},
};

// What an item does to the window's other buttons: the preview buttons, the local server button,
// and whether it shows the editor instead of the preview.
struct TItemButtons
{
    const char *item;
    bool preview;
    bool localhost;
};

const TItemButtons kWebItems[] = {
    {cmd::SyntaxItemMulti2, true, true}, {cmd::SyntaxItemPHP, true, true},
    {cmd::SyntaxItemHTML, true, true},   {cmd::SyntaxItemSmarty, true, true},
    {cmd::SyntaxItemXML, true, false},
};

} // namespace

void TMainChildForm::CreateHighlighterMenu()
{
    FHighlighterMenu = new TDocumentHighlighterMenu(FEditorToolbar, &FMainForm->Settings(), this);
    connect(FHighlighterMenu, &TDocumentHighlighterMenu::ChooseItem, this,
            &TMainChildForm::SelectHighlighterItem);
    connect(FHighlighterMenu, &TDocumentHighlighterMenu::ChooseSqlDialect, this,
            &TMainChildForm::SelectSqlDialect);
    connect(FHighlighterMenu, &TDocumentHighlighterMenu::Configure, this, [this] {
        FMainForm->Preview()->ShowPreferencesPage(QStringLiteral("syntax highlighters"));
    });
}

void TMainChildForm::SelectHighlighterItem(const QString &itemName)
{
    // The hidden toolbar item is never checked: it stands for the intelligent item.
    FSyntaxItem = itemName == cmd::SyntaxItemMulti ? cmd::SyntaxItemMulti2 : itemName;
    LoadHighlighterColors();
    AttachHighlighter();
    // The matching and typing aids read the document through a web highlighter of the item.
    TWebBase *old = FWebHighlighter;
    FWebHighlighter = CreateDocumentHighlighter(FSyntaxItem, this);
    FLineSource->SetHighlighter(FWebHighlighter);
    delete old;
    FMatching->UpdateDisplay();

    if (FSyntaxItem == cmd::SyntaxItemMulti2) {
        // Inactive code colours and the embedding options, as the settings say.
        if (TMainHighlighters *hl = FMainForm->Highlighters())
            hl->ApplyWebEngineOptions(FMainForm->Settings());
    }
    if (FHighlighterMenu)
        FHighlighterMenu->ItemChosen(FSyntaxItem);
    // The preview and local server buttons follow the language; languages without a preview
    // show the editor.
    bool preview = false, localhost = false;
    for (const TItemButtons &row : kWebItems) {
        if (FSyntaxItem == QLatin1String(row.item)) {
            preview = row.preview;
            localhost = row.localhost;
        }
    }
    if (FPreview)
        FPreview->SetLanguageViews(preview, localhost);
    // The main window's attribute list follows the new highlighter of the active document (a
    // window being opened gets it when it becomes active).
    if (FMainForm->ActiveDocument() != this)
        return;
    if (auto *editCommands = FMainForm->findChild<TMainEditCommands *>())
        editCommands->actGetCurrentAttrExecute();
}

void TMainChildForm::SelectSqlDialect(int dialect)
{
    if (dialect < sqlStandard || dialect > sqlSybase)
        return;
    // Every SQL document follows the shared dialect (stockChanged re-attaches theirs).
    FMainForm->Highlighters()->SetSqlDialect(TSqlDialect(dialect));
    FSqlDialect = dialect;
    if (FHighlighterMenu)
        FHighlighterMenu->ShowSqlDialect(dialect);
    SelectHighlighterItem(cmd::SyntaxItemSQL);
}

void TMainChildForm::AttachHighlighter()
{
    TMainHighlighters *hl = FMainForm->Highlighters();
    if (!hl)
        return;
    bool iniFile = false;
    if (FSyntaxItem == cmd::SyntaxItemNone) {
        const QString ini = FMainForm->Settings().Text(QStringLiteral("editDebugPathIni.Text"));
        const QString name = QFileInfo(FFile.FFileName).fileName().toLower();
        iniFile = (!ini.isEmpty() && FFile.FFileName == ini) || name == QLatin1String("php.ini") ||
                  name == QLatin1String("php4.ini") || name == QLatin1String("php5.ini");
    }
    QsciLexer *lexer = hl->CreateLexer(FSyntaxItem, iniFile, FEditMemo);
    QsciLexer *old = FLexer;
    FLexer = lexer;
    // Every style the highlighter sets would lay out the wrapped lines again: the lines are
    // wrapped once, after it is attached (in idle steps for a long document).
    const QsciScintilla::WrapMode wrap = FEditMemo->wrapMode();
    if (wrap != QsciScintilla::WrapNone)
        FEditMemo->setWrapMode(QsciScintilla::WrapNone);
    FEditMemo->setLexer(lexer);
    if (wrap != QsciScintilla::WrapNone)
        FEditMemo->setWrapMode(wrap);
    if (!lexer) {
        // Plain text in the editor's own font and colours.
        FEditMemo->setFont(FEditMemo->font());
    }
    delete old;

    if (!FStockConnection) {
        FStockConnection = connect(hl, &TMainHighlighters::stockChanged, this, [this] {
            if (TMainHighlighters::StockLanguageOf(FSyntaxItem) != stCount ||
                FSyntaxItem == cmd::SyntaxItemNone)
                AttachHighlighter();
        });
    }
}

void TMainChildForm::LoadHighlighterColors()
{
    TMainHighlighters *hl = FMainForm->Highlighters();
    if (!hl)
        return;
    const QString folder =
        FMainForm->UserDataFolder() + QLatin1String(UserDataFile::SyntaxFolder) + QLatin1Char('/');
    for (const TSchemeRow &row : kSchemeFiles) {
        if (FSyntaxItem != QLatin1String(row.item))
            continue;
        const QString file = folder + QLatin1String(row.file);
        if (!QFileInfo::exists(file))
            return;
        if (FSyntaxItem == cmd::SyntaxItemHTML) {
            TMainHighlighters::LoadWebFile(file, *hl->WebHtml);
            TMainHighlighters::LoadWebFile(file, *hl->WebHtml2);
        } else if (TWebBase *web = hl->WebHighlighterOf(FSyntaxItem)) {
            TMainHighlighters::LoadWebFile(file, *web);
        } else if (FSyntaxItem == cmd::SyntaxItemNone) {
            hl->LoadStockFile(file, stUri);
        } else {
            hl->LoadStockFile(file, TMainHighlighters::StockLanguageOf(FSyntaxItem));
        }
        return;
    }
}

// The document window's auto-correction, its toolbar, snippets dropped onto its editor, the
// colours of the debugger's lines, and the intelligent highlighter following the language at the
// caret.

void TMainChildForm::CreateDocumentAids()
{
    FAutoCorrect = new TEditorAutoCorrect(FEditMemo, this);
    LoadAutoCorrect();

    // Lines of enabled breakpoints red, the execution point's line blue.
    if (IDebugService *debug = FMainForm->Host().Debug) {
        const TXdebugBreakpointList *breakpoints = debug->Sessions()->Breakpoints();
        FGutter->SetDebugImages(breakpoints->BreakpointImageIndex(),
                                breakpoints->RunMarkImageIndex());
    }

    connect(FEditMemo, &QsciScintilla::cursorPositionChanged, this,
            &TMainChildForm::UpdateActiveLanguages);

    FSnippetDrop = new TEditorSnippetDrop(FEditMemo, *FEditorHost, this);
}

QString TMainChildForm::documentFolder() const
{
    return FFile.FIsRemote || !QFileInfo(FFile.FFileName).isAbsolute() ? QString()
                                                                       : folderOf(FFile.FFileName);
}

void TMainChildForm::LoadAutoCorrect()
{
    if (!FAutoCorrect)
        return;
    const TSettingsStore &s = FMainForm->Settings();
    // A missing list file keeps the list as it is.
    LoadSharedAutoCorrectFile(FMainForm->UserDataFolder() + QLatin1String(AutoCorrectFileName),
                              &FAutoCorrect->Items);
    FAutoCorrect->Enabled = s.Checked(QStringLiteral("chkEditorAutoCorrectEnabled.Checked"));
    FAutoCorrect->Options.MaintainCase =
        s.Checked(QStringLiteral("chkEditorAutoCorrectMaintainCase.Checked"));
    FAutoCorrect->Options.IgnoreCase =
        s.Checked(QStringLiteral("chkEditorAutoCorrectIgnoreCase.Checked"));
    FAutoCorrect->CorrectOnMouseDown =
        s.Checked(QStringLiteral("chkEditorAutoCorrectCorrectOnMouseDown.Checked"));
}

void TMainChildForm::actAutoCorrectAll()
{
    if (FAutoCorrect && FAutoCorrect->AutoCorrectAll())
        UpdateDocumentState();
}

void TMainChildForm::UpdateActiveLanguages()
{
    if (FSyntaxItem != cmd::SyntaxItemMulti2)
        return;
    auto *lexer = qobject_cast<TWebLexer *>(FLexer);
    if (!lexer || !lexer->Highlighter() || !FLineSource)
        return;
    int line = 0, index = 0;
    EditorCaret(FEditMemo, &line, &index);
    // A change of the active language re-colours the editor (the highlighter tells its lexers).
    UpdateActiveHighlighter(*lexer->Highlighter(), *FLineSource, TBufferCoord{index + 1, line + 1});
}

IDocumentPreview *TMainChildForm::DocumentPreview() const
{
    return FPreview;
}

void TMainChildForm::InsertInlineItem(int kind)
{
    if (FContextMenu)
        FContextMenu->InsertInlineItem(kind);
}

void TMainChildForm::ClearMarks()
{
    if (FContextMenu)
        FContextMenu->actClearMarks();
}

void TMainChildForm::WebSearch(int engine)
{
    if (FContextMenu)
        FContextMenu->WebSearch(engine);
}
