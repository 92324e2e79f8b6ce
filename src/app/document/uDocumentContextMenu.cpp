#include "app/document/uDocumentContextMenu.h"

#include "shell/dlgConstants.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/uGeneral.h"
#include "shell/uXmlLists.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/ui/editor/uEditorMatching.h"
#include "syntax/ui/editor/uEditorTypingAids.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

#include <algorithm>

namespace {

// Stands between the word or selection and the command in a caption, as in "strlen » Google".
const QString kCaptionSeparator = QStringLiteral(" \u00BB ");

// Web search engines: item name, caption and the setting holding the address prefix (none for
// the PHP site, whose address is fixed).
struct TSearchEngine
{
    const char *item;
    const char *caption;
    const char *setting;
};
// The order is shared with kSearchActions, and an engine is known by its index from 0 to 6. A new
// engine needs a row in both tables, and the loops up to 7 and the range check in WebSearchUrl
// have to grow with them.
const TSearchEngine kSearchEngines[] = {
    {cmd::btn_popup_search_php, "PHP (www.php.net)", nullptr},
    {cmd::btn_popup_search_google, "Google", "edt_onlinesearch_google.Text"},
    {cmd::btn_popup_search_live, "Live Search (Microsoft)", "edt_onlinesearch_msn.Text"},
    {cmd::btn_popup_search_yahoo, "Yahoo!", "edt_onlinesearch_yahoo.Text"},
    {cmd::btn_popup_search_altavista, "Altavista", "edt_onlinesearch_altavista.Text"},
    {cmd::btn_popup_search_wikipedia, "Wikipedia", "edt_onlinesearch_wikipedia.Text"},
    {cmd::btn_popup_search_koders, "Koders", "edt_onlinesearch_koders.Text"},
};
// Entry i is the main window's action for kSearchEngines[i].
const char *const kSearchActions[] = {
    cmd::aSearchPHP,        cmd::aSearchGoogle,    cmd::aSearchLive,  cmd::aSearchYahoo,
    cmd::aSearchAltervista, cmd::aSearchWikipedia, cmd::aSearchKoders};

// The items that hold a key: the main window's action they take it from, and the menu's own key
// until then.
struct TPopupKeyRow
{
    QString Item;
    QString Action;
    QKeySequence Key;
};

const QList<TPopupKeyRow> &popupKeyRows()
{
    static const QList<TPopupKeyRow> rows = [] {
        static const char *const table[][3] = {
            {cmd::btn_jumptodeclaration, cmd::aJumpToDeclaration, "Ctrl+D"},
            {cmd::EditPopupOpenInclude, cmd::aOpenFileAtCursor, "Ctrl+Return"},
            {cmd::EditPopupLookupPHP, cmd::aPHPManual, "F1"},
            {cmd::EditPopupUndo, cmd::aUndo, "Ctrl+Z"},
            {cmd::EditPopupRedo, cmd::aRedo, "Ctrl+Y"},
            {cmd::EditPopupCut, cmd::aCut, "Ctrl+X"},
            {cmd::EditPopupCopy, cmd::aCopy, "Ctrl+C"},
            {cmd::itemWordwrap, cmd::aWordwrap, "Ctrl+R"},
            {cmd::btn_popup_selectbraces, cmd::aSelectMatchingTag, ""},
            {cmd::btn_popup_jumpbraces, cmd::aFindMatchingTag, "Ctrl+M"},
            {cmd::EditPopupInlineTodo, cmd::aTodoPHP, ""},
            {cmd::EditPopupInlineTodo2, cmd::aTodoHTML, ""},
            {cmd::EditPopupInlineBug, cmd::aBugPHP, ""},
            {cmd::EditPopupInlineBug2, cmd::aBugHTML, ""},
            {cmd::EditComment1, cmd::aComment, "Ctrl+L"},
            {cmd::EditUnComment1, cmd::aUnComment, "Ctrl+Shift+L"},
        };
        QList<TPopupKeyRow> list;
        for (const auto &row : table)
            list.append({QLatin1String(row[0]), QLatin1String(row[1]),
                         QKeySequence(QLatin1String(row[2]))});
        // The search items have no key of their own; they get one only if the main window's action
        // has it.
        for (int i = 0; i < 7; ++i)
            list.append({QLatin1String(kSearchEngines[i].item), QLatin1String(kSearchActions[i]),
                         QKeySequence()});
        // For n = 3 this adds Ctrl+Shift+3 to set bookmark 3 and Ctrl+3 to go to it. The action
        // names are built as text and must match the main window's names letter by letter.
        for (int n = 0; n <= 9; ++n) {
            const auto digit = Qt::Key(Qt::Key_0 + n);
            list.append({QLatin1String(cmd::ToggleBookmarkItems[n]),
                         QStringLiteral("aBookmarkToogle%1").arg(n),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | digit)});
            list.append({QLatin1String(cmd::GotoBookmarkItems[n]),
                         QStringLiteral("aBookmarkGoto%1").arg(n), QKeySequence(Qt::CTRL | digit)});
        }
        return list;
    }();
    return rows;
}

// Accepts ASCII only; QChar's own digit test would let digits of other scripts through, which
// toUInt cannot read as a colour.
bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// Pairs of the character case commands: capital and small letter.
} // namespace

// Only keeps what it is given; no menu is made here, which keeps opening a document cheap. The
// parent owns this object and is also the parent of the menu.
TDocumentContextMenu::TDocumentContextMenu(QsciScintilla *editor, TEditorTypingAids *aids,
                                           TEditorMatching *matching, TEditorGutter *gutter,
                                           const TSettingsStore *settings, IDocumentMenuHost &host,
                                           QWidget *parent)
    : QObject(parent), FEditor(editor), FAids(aids), FMatching(matching), FGutter(gutter),
      FSettings(settings), FHost(host), FParent(parent)
{}

QMenu *TDocumentContextMenu::EditPopup()
{
    makeMenu();
    return FPopup;
}

void TDocumentContextMenu::makeMenu()
{
    if (FPopup)
        return;
    // FPopup is set before anything else because Item(), used further down, calls makeMenu again;
    // the check above then ends that call at once.
    FPopup = new QMenu(FParent);
    FPopup->setObjectName(cmd::EditPopup);
    QMenu *m = FPopup;
    addItem(m, cmd::btnEditColor, tr("Edit color..."), [this] { btnEditColorClick(); });
    addItem(m, cmd::btn_jumptodeclaration, tr("Jump to Declaration"), [this] {
        const QString word = wordAtCaret();
        if (!word.isEmpty())
            emit GotoDeclaration(word);
    });
    addItem(m, cmd::EditPopupOpenInclude, tr("Open File at Cursor..."),
            [this] { FAids->actOpenInclude(); });
    mirrorMainMenu(m, cmd::btn_phpdocumentor, tr("phpDocumentor"), cmd::btnDocumentation);
    // The setting is read when the item is chosen, so a change in the preferences works without
    // making the menu anew.
    addItem(m, cmd::EditPopupLookupPHP, tr("Help"), [this] {
        if (FSettings->Checked(QStringLiteral("rb_phpmanual_display_external.Checked")))
            forward(cmd::actPHPManualEx);
        else
            forward(cmd::actPHPManual);
    });
    QMenu *search = m->addMenu(tr("Web Search"));
    search->menuAction()->setObjectName(cmd::btn_popup_searchengines);
    // The index is captured by value, as WebSearch needs the engine's number long after the loop
    // is over.
    for (int i = 0; i < 7; ++i)
        FSearchItems << addItem(search, kSearchEngines[i].item, tr(kSearchEngines[i].caption),
                                [this, i] { WebSearch(i); });
    search->addSeparator();
    addItem(search, cmd::btn_popup_configure_search, tr("Configure Web Search..."),
            [this] { forward(cmd::btn_preferences_websearch); });
    m->addSeparator();
    // The main window's Undo is preferred when it exists; the editor's own is the fallback, so the
    // item works without it.
    addItem(m, cmd::EditPopupUndo, tr("Undo"), [this] {
        if (FHost.MainItem(cmd::ItemUndo))
            forward(cmd::ItemUndo);
        else
            FEditor->undo();
    });
    addItem(m, cmd::EditPopupRedo, tr("Redo"), [this] { FEditor->redo(); });
    addItem(m, cmd::EditPopupCut, tr("Cut"), [this] { FEditor->cut(); });
    addItem(m, cmd::EditPopupCopy, tr("Copy"), [this] { FEditor->copy(); });
    addItem(m, cmd::EditPopupPaste, tr("Paste"), [this] { FEditor->paste(); });
    m->addSeparator();
    QAction *wrap = addItem(m, cmd::itemWordwrap, tr("Wordwrap"), [this] {
        FEditor->setWrapMode(FEditor->wrapMode() == QsciScintilla::WrapNone
                                 ? QsciScintilla::WrapWord
                                 : QsciScintilla::WrapNone);
    });
    wrap->setCheckable(true);
    // No handler is passed, because the lock follows the toggled signal and not a click: setting
    // the tick from code has the same effect as choosing the item.
    QAction *lock = addItem(m, cmd::Edit_Keylock, tr("Key Lock"), nullptr);
    lock->setCheckable(true);
    connect(lock, &QAction::toggled, FEditor, &QsciScintilla::setReadOnly);
    m->addSeparator();
    // FGutterLine is a line only while PopupForGutter has the menu open; otherwise it is -1 and
    // the main window's command takes over.
    addItem(m, cmd::miToggleBreakpoint, tr("Toggle Breakpoint"), [this] {
        if (FGutterLine >= 0)
            FGutter->ToggleBreakpoint(FGutterLine);
        else
            forward(cmd::acDebugToggleBreakpoint);
    });
    QMenu *toggle = m->addMenu(tr("&Toggle Bookmarks"));
    toggle->menuAction()->setObjectName(cmd::miToggleBookmarks);
    QMenu *go = m->addMenu(tr("&Goto Bookmarks"));
    go->menuAction()->setObjectName(cmd::miGotoBookmarks);
    for (int n = 0; n <= 9; ++n) {
        // The viewport is repainted at once so the changed bookmark shows without waiting for
        // another edit or scroll.
        QAction *t = addItem(toggle, nullptr, tr("Bookmark %1").arg(n), [this, n] {
            FGutter->ToggleBookmark(n, FGutterLine);
            FEditor->viewport()->update();
        });
        t->setObjectName(cmd::ToggleBookmarkItems[n]);
        t->setCheckable(true);
        FToggleItems << t;
        QAction *g =
            addItem(go, nullptr, tr("Bookmark %1").arg(n), [this, n] { FGutter->GotoBookmark(n); });
        g->setObjectName(cmd::GotoBookmarkItems[n]);
        FGotoItems << g;
    }
    connect(toggle, &QMenu::aboutToShow, this, [this] {
        for (int n = 0; n <= 9; ++n)
            FToggleItems[n]->setChecked(FGutter->BookmarkLine(n) >= 0);
    });
    // Bookmarks that are not set are hidden here, since there is no line to go to.
    connect(go, &QMenu::aboutToShow, this, [this] {
        for (int n = 0; n <= 9; ++n)
            FGotoItems[n]->setVisible(FGutter->BookmarkLine(n) >= 0);
    });
    m->addSeparator();
    addItem(m, cmd::btn_popup_selectbraces, tr("Select matching tag/brace"), [this] {
        if (FHost.MainItem(cmd::MenuItemEditSelectBrace))
            forward(cmd::MenuItemEditSelectBrace);
        else
            FMatching->SelectToMatchingBrace();
    });
    addItem(m, cmd::btn_popup_jumpbraces, tr("Find matching tag/brace"),
            [this] { FMatching->JumpToMatchingBrace(); });
    FCaseMenu = m->addMenu(tr("Character Case"));
    FCaseMenu->menuAction()->setObjectName(cmd::EditPopupCaseOptions);
    FCaseSelected = FCaseMenu->addMenu(TfrmConstants::Text(TMsg::lblSelectedText));
    addItem(FCaseSelected, cmd::EditPopupCaseSelUpper, tr("Uppercase"),
            [this] { ChangeCase(true, false); });
    addItem(FCaseSelected, cmd::EditPopupCaseSelLower, tr("Lowercase"),
            [this] { ChangeCase(false, false); });
    addItem(FCaseSelected, cmd::EditPopupCaseSelCapitalize, tr("Capitalize"),
            [this] { forward(cmd::MenuItemEditCapFirstLetterSel); });
    addItem(FCaseSelected, cmd::EditPopupCaseSelTagsUpper, tr("Uppercase Tags"),
            [this] { forward(cmd::btn_case_sel_html_uppercase); });
    addItem(FCaseSelected, cmd::EditPopupCaseSelTagsLower, tr("Lowercase Tags"),
            [this] { forward(cmd::btn_case_sel_html_lowercase); });
    QMenu *all = FCaseMenu->addMenu(tr("Entire Document"));
    addItem(all, cmd::EditPopupCaseAllUpper, tr("Uppercase"), [this] { ChangeCase(true, true); });
    addItem(all, cmd::EditPopupCaseAllLower, tr("Lowercase"), [this] { ChangeCase(false, true); });
    addItem(all, cmd::EditPopupCaseAllCapitalize, tr("Capitalize"),
            [this] { forward(cmd::MenuItemEditCapFirstLetterAll); });
    addItem(all, cmd::EditPopupCaseAllTagsUpper, tr("Tags - Uppercase"),
            [this] { forward(cmd::btn_case_all_html_uppercase); });
    addItem(all, cmd::EditPopupCaseAllTagsLower, tr("Tags - Lowercase"),
            [this] { forward(cmd::btn_case_all_html_lowercase); });
    // The commands for the selection are switched off as a group when nothing is selected; those
    // for the entire document stay available.
    connect(FCaseMenu, &QMenu::aboutToShow, this,
            [this] { FCaseSelected->setEnabled(FEditor->hasSelectedText()); });
    FSnippetMenu = m->addMenu(TfrmConstants::Text(TMsg::lblCodeSnippet));
    FSnippetMenu->setObjectName(cmd::EditPopupMakeSnippet);
    FSnippetMenu->menuAction()->setObjectName(cmd::EditPopupMakeSnippet);
    static const char *const snippetItems[][2] = {
        {cmd::TBXItem11, "General"},   {cmd::TBXItem10, "PHP"},      {cmd::TBXItem9, "HTML"},
        {cmd::TBXItem5, "CSS"},        {cmd::TBXItem4, "XML"},       {cmd::TBXItem3, "SQL"},
        {cmd::TBXItem2, "JavaScript"}, {cmd::TBXItem16, "VBScript"}, {cmd::TBXItem15, "Java"},
        {cmd::TBXItem14, "Perl"},      {cmd::TBXItem13, "C#"},       {cmd::TBXItem12, "Python"},
        {cmd::TBXItem17, "Ruby"}};
    // The category is both the caption and the value handed to MakeSnippet, so it is left
    // untranslated: SnippetFileName has to recognise it.
    for (const auto &row : snippetItems) {
        const QString category = QLatin1String(row[1]);
        addItem(FSnippetMenu, row[0], category, [this, category] { MakeSnippet(category); });
    }
    QMenu *todo = m->addMenu(tr("Todo && Bug"));
    todo->menuAction()->setObjectName(cmd::EditTodo);
    addItem(todo, cmd::EditPopupInlineTodo, tr("New Inline Todo Item # PHP..."),
            [this] { InsertInlineItem(0); });
    addItem(todo, cmd::EditPopupInlineTodo2, tr("New Inline Todo Item # HTML..."),
            [this] { InsertInlineItem(1); });
    addItem(todo, cmd::EditPopupInlineBug, tr("New Inline Bug Item # PHP..."),
            [this] { InsertInlineItem(2); });
    addItem(todo, cmd::EditPopupInlineBug2, tr("New Inline Bug Item # HTML..."),
            [this] { InsertInlineItem(3); });
    m->addSeparator();
    addItem(m, cmd::EditComment1, tr("Comment with //"),
            [this] { forward(cmd::btn_item_php_linecomment); });
    // A selection is handled here because it may span several lines. Without one, the main
    // window's command runs, and aUnCommentMoreLines steps in when that item does not exist.
    addItem(m, cmd::EditUnComment1, tr("Uncomment single line comment"), [this] {
        if (FEditor->hasSelectedText() || !FHost.MainItem(cmd::aUncommentSingleLineComment))
            aUnCommentMoreLines();
        else
            forward(cmd::aUncommentSingleLineComment);
    });
    mirrorMainMenu(m, cmd::btn_popup_svn, tr("SVN"), cmd::btn_svn);
    QAction *configure = addItem(m, cmd::btn_configure_gutter, tr("Configure..."),
                                 [this] { forward(cmd::btn_preferences); });
    // Belongs to the gutter's version of the menu: PopupForGutter shows it and hides it again.
    configure->setVisible(false);
    // What is not listed stays visible in the gutter: the breakpoint item and the two bookmark
    // submenus. A new text command has to be added here, or it will turn up in the gutter's menu
    // as well.
    for (const char *name : {cmd::btn_jumptodeclaration, cmd::EditPopupLookupPHP,
                             cmd::EditPopupUndo,         cmd::EditPopupRedo,
                             cmd::EditPopupCut,          cmd::EditPopupCopy,
                             cmd::EditPopupPaste,        cmd::btn_popup_selectbraces,
                             cmd::btn_popup_jumpbraces,  cmd::EditPopupCaseOptions,
                             cmd::itemWordwrap,          cmd::Edit_Keylock,
                             cmd::EditPopupOpenInclude,  cmd::EditTodo,
                             cmd::EditPopupMakeSnippet,  cmd::EditComment1,
                             cmd::EditUnComment1,        cmd::btn_popup_searchengines,
                             cmd::btnEditColor,          cmd::btn_phpdocumentor,
                             cmd::btn_popup_svn})
        FGutterHidden << Item(QLatin1String(name));
    connect(FPopup, &QMenu::aboutToShow, this, &TDocumentContextMenu::EditPopupPopup);

    // The menu's own keys until the main window's actions give theirs, or the keys taken from
    // those actions already; put aside while the document is not active.
    for (const TPopupKeyRow &row : popupKeyRows()) {
        // The keys are read through keyOf before FKeys is cleared below, so keys already taken
        // from the main window win over the table's.
        QAction *item = Item(row.Item);
        const QKeySequence key = keyOf(row.Item);
        // While the document is not active its keys are held: they go to FHeldKeys instead of onto
        // the item, and actSetShortcutPopUp puts them there later. Otherwise they would compete
        // with those of the active document.
        if (!FKeysHeld)
            item->setShortcut(key);
        else if (!key.isEmpty())
            FHeldKeys.append({item, {key}});
    }
    // The editor runs the items themselves from now on.
    for (const auto &[name, standIn] : std::as_const(FStandIns))
        FEditor->addAction(Item(name));
    dropStandIns();
    FKeys.clear();
    emit ItemsMade();
}

// A key taken from the main window counts even if it is empty: when the user has cleared the key
// of Undo there, this gives no key and not the table's Ctrl+Z.
QKeySequence TDocumentContextMenu::keyOf(const QString &item) const
{
    if (const auto found = FKeys.constFind(item); found != FKeys.constEnd())
        return *found;
    for (const TPopupKeyRow &row : popupKeyRows()) {
        if (row.Item == item)
            return row.Key;
    }
    return QKeySequence();
}

void TDocumentContextMenu::dropStandIns()
{
    // A stand-in may be the one whose key is being handled: it goes once that is over.
    for (const auto &[name, standIn] : std::as_const(FStandIns)) {
        FEditor->removeAction(standIn);
        standIn->setShortcuts({});
        standIn->deleteLater();
    }
    FStandIns.clear();
}

void TDocumentContextMenu::setStandInKeys(const QList<QKeySequence> &mainKeys)
{
    FKeysHeld = false;
    dropStandIns();
    for (const TPopupKeyRow &row : popupKeyRows()) {
        // An item whose action the main window lacks gets no entry, and keyOf falls back to the
        // table for it.
        if (QAction *source = FHost.MainItem(row.Action))
            FKeys.insert(row.Item, source->shortcut());
    }
    // What the made menu's items would do: a key the main window leaves free runs the item from
    // the editor. Its stand-in makes the menu and runs the item.
    for (const TPopupKeyRow &row : popupKeyRows()) {
        const QKeySequence key = keyOf(row.Item);
        if (key.isEmpty() || mainKeys.contains(key))
            continue;
        auto *standIn = new QAction(this);
        // The context first: a key is entered in the program's list of keys with its context,
        // and each change of either takes it out and puts it back.
        standIn->setShortcutContext(Qt::WidgetShortcut);
        standIn->setShortcut(key);
        // The name is copied because Item() makes the menu, which clears FStandIns while this
        // handler is still running.
        const QString name = row.Item;
        connect(standIn, &QAction::triggered, this, [this, name] {
            if (QAction *item = Item(name))
                item->trigger();
        });
        FEditor->addAction(standIn);
        FStandIns.append({name, standIn});
    }
}

// A null name leaves the item unnamed for the caller to name, as the bookmark loop does. An item
// without a name cannot be found by Item().
QAction *TDocumentContextMenu::addItem(QMenu *menu, const char *name, const QString &caption,
                                       std::function<void()> run)
{
    QAction *action = menu->addAction(caption);
    if (name)
        action->setObjectName(QLatin1String(name));
    // The keys belong to the main window's actions; the menu only shows them.
    action->setShortcutContext(Qt::WidgetShortcut);
    // An empty function must not be connected, since calling it would throw; the Key Lock item is
    // made without one.
    if (run)
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
}

// Makes an empty submenu that is filled from the main window's menu whenever it opens. The
// mainMenu pointer is kept by the handler, so it must point to a string that lives as long as the
// menu, as the cmd constants do.
void TDocumentContextMenu::mirrorMainMenu(QMenu *parent, const char *name, const QString &caption,
                                          const char *mainMenu)
{
    QMenu *menu = parent->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    // The main window's items themselves, taken each time the submenu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, mainMenu] {
        // Takes out what the last opening put in. addActions does not make this menu the owner, so
        // the main window's items are removed here but not deleted.
        menu->clear();
        QAction *source = FHost.MainItem(QLatin1String(mainMenu));
        // With no such item, or one without a menu, the submenu stays empty.
        if (!source || !source->menu())
            return;
        const QList<QAction *> items = TDeferredMenuItems::Items(source->menu());
        // Its submenus open beside this one at their full size, as beside the main menu.
        for (const QAction *item : items) {
            if (QMenu *submenu = item->menu())
                TDeferredMenuItems::Place(submenu);
        }
        menu->addActions(items);
    });
}

// Makes the menu if needed and searches its submenus too, since findChild goes down the whole
// tree. Submenus are found by the name given to their menuAction. An unknown name gives null.
QAction *TDocumentContextMenu::Item(const QString &name)
{
    makeMenu();
    return FPopup->findChild<QAction *>(name);
}

// Does nothing when the main window has no such item; callers with a fallback ask MainItem first.
void TDocumentContextMenu::forward(const char *mainItem)
{
    if (QAction *action = FHost.MainItem(QLatin1String(mainItem)))
        action->trigger();
}

QString TDocumentContextMenu::wordAtCaret() const
{
    return FAids->WordAtCaret();
}

// Brings captions, ticks and availability up to date just before the menu opens. It is connected
// to aboutToShow except while PopupForGutter shows the menu.
void TDocumentContextMenu::EditPopupPopup()
{
    Item(cmd::btnEditColor)->setVisible(IsHexColorAtCaret());
    const QString word = wordAtCaret();
    const bool selection = FEditor->hasSelectedText();
    if (!selection) {
        Item(cmd::EditPopupOpenInclude)->setEnabled(!word.isEmpty());
        Item(cmd::btn_jumptodeclaration)->setEnabled(!word.isEmpty());
    }
    // With the caret on "strlen" the caption starts with that word and the separator; without a
    // word it is the manual's name alone.
    Item(cmd::EditPopupLookupPHP)
        ->setText(word.isEmpty()
                      ? TfrmConstants::Text(TMsg::lblPHPManual)
                      : word + kCaptionSeparator + TfrmConstants::Text(TMsg::lblPHPManual));
    // A selection is named by a fixed text in brackets, as its content could be long or run over
    // several lines.
    const QString subject =
        selection
            ? QStringLiteral("[") + TfrmConstants::Text(TMsg::lblSelectedText) + QStringLiteral("]")
            : word;
    FSnippetMenu->menuAction()->setText(
        selection        ? subject + kCaptionSeparator + TfrmConstants::Text(TMsg::lblCodeSnippet)
        : word.isEmpty() ? TfrmConstants::Text(TMsg::lblCodeSnippet)
                         : word + kCaptionSeparator + TfrmConstants::Text(TMsg::lblSnippet));
    for (int i = 0; i < FSearchItems.size(); ++i) {
        // The caption is built from the table each time; adding to the item's present text would
        // pile up the words of earlier openings.
        const QString plain = tr(kSearchEngines[i].caption);
        FSearchItems[i]->setText(subject.isEmpty() ? plain : subject + kCaptionSeparator + plain);
    }
    // setChecked does not send triggered, so this updates the tick without switching the wrap
    // mode.
    Item(cmd::itemWordwrap)->setChecked(FEditor->wrapMode() != QsciScintilla::WrapNone);
    // This item acts on toggled, but the value is the editor's own state, so setting it changes
    // nothing there.
    Item(cmd::Edit_Keylock)->setChecked(FEditor->isReadOnly());
}

// Shows the menu for a line of the gutter. The usual popup handler is disconnected meanwhile,
// because it would make the colour item visible again when the caret is on a colour. Everything
// changed here is put back after exec.
void TDocumentContextMenu::PopupForGutter(int line, const QPoint &globalPos)
{
    makeMenu();
    // exec blocks until the menu closes, so the line is valid while a chosen item runs and goes
    // back to -1 afterwards.
    FGutterLine = line;
    for (QAction *a : FGutterHidden)
        a->setVisible(false);
    Item(cmd::btn_configure_gutter)->setVisible(true);
    // The popup handler decides the colour item again when the menu opens normally.
    disconnect(FPopup, &QMenu::aboutToShow, this, &TDocumentContextMenu::EditPopupPopup);
    FPopup->exec(globalPos);
    FGutterLine = -1;
    connect(FPopup, &QMenu::aboutToShow, this, &TDocumentContextMenu::EditPopupPopup);
    for (QAction *a : FGutterHidden)
        a->setVisible(true);
    Item(cmd::btn_configure_gutter)->setVisible(false);
}

void TDocumentContextMenu::HoldKeys()
{
    if (!FPopup) {
        FKeysHeld = true;
        dropStandIns();
        return;
    }
    // Keys are already held: a second call must not touch the list, which is the only record of
    // what the items had.
    if (!FHeldKeys.isEmpty())
        return;
    for (QAction *item : FPopup->findChildren<QAction *>()) {
        if (item->shortcuts().isEmpty())
            continue;
        FHeldKeys.append({item, item->shortcuts()});
        item->setShortcuts({});
    }
}

// Gives the menu its keys when the document becomes active or the main window's keys change.
// mainKeys are the keys the main window handles itself. Held keys go back first, then the main
// window's present keys replace them, so an item without a source keeps its own.
void TDocumentContextMenu::actSetShortcutPopUp(const QList<QKeySequence> &mainKeys)
{
    if (!FPopup)
        return setStandInKeys(mainKeys);
    for (const auto &[item, keys] : std::as_const(FHeldKeys))
        if (item)
            item->setShortcuts(keys);
    FHeldKeys.clear();
    for (const TPopupKeyRow &row : popupKeyRows()) {
        QAction *item = Item(row.Item);
        if (QAction *source = FHost.MainItem(row.Action); source && item)
            item->setShortcut(source->shortcut());
    }
    // A key belongs to one action only (Qt fires none of two): the editor runs the menu's items
    // whose keys the main window leaves free.
    for (QAction *item : FPopup->findChildren<QAction *>()) {
        // An action that opens a submenu has nothing to run, and one without a key needs no place
        // on the editor.
        if (item->menu() || item->shortcut().isEmpty())
            continue;
        // Both branches are needed, as a key can move in or out of mainKeys between two calls and
        // the item may still be on the editor from the last one.
        if (mainKeys.contains(item->shortcut()))
            FEditor->removeAction(item);
        else
            FEditor->addAction(item);
    }
}

// True for a word of three or six hex digits right behind a "#". In "#FF8800" at the start of a
// line the word begins at index 1 and the character at 0 is the "#"; the plain word "facade" has
// six hex letters but no "#", so it is refused.
bool TDocumentContextMenu::IsHexColorAtCaret() const
{
    int line = 0, index = 0;
    FEditor->getCursorPosition(&line, &index);
    const long pos = FEditor->positionFromLineIndex(line, index);
    const long start = FEditor->SendScintilla(QsciScintilla::SCI_WORDSTARTPOSITION, pos, true);
    const QString word = wordAtCaret();
    if (word.size() != 3 && word.size() != 6)
        return false;
    for (QChar c : word)
        if (!isHexDigit(c))
            return false;
    int startLine = 0, startIndex = 0;
    FEditor->lineIndexFromPosition(int(start), &startLine, &startIndex);
    const QString text = FEditor->text(line);
    // The index is tested first: a word at the very start of the line has no character before it
    // to look at.
    return startIndex >= 1 && text.at(startIndex - 1) == QLatin1Char('#');
}

void TDocumentContextMenu::btnEditColorClick()
{
    const QString word = wordAtCaret();
    QString six;
    if (word.size() == 3) {
        // The short form doubles each digit, so "F80" becomes "FF8800".
        for (QChar c : word)
            six += QString(2, c);
    } else if (word.size() == 6) {
        six = word;
    } else {
        return;
    }
    bool ok = false;
    const uint rgb = six.toUInt(&ok, 16);
    if (!ok)
        return;
    QColor colour = QColor::fromRgb(QRgb(rgb));
    // When the colour dialog is cancelled, the text stays untouched.
    if (!FHost.AskColor(&colour))
        return;
    int line = 0, index = 0;
    FEditor->getCursorPosition(&line, &index);
    const long pos = FEditor->positionFromLineIndex(line, index);
    const long start = FEditor->SendScintilla(QsciScintilla::SCI_WORDSTARTPOSITION, pos, true);
    const long end = FEditor->SendScintilla(QsciScintilla::SCI_WORDENDPOSITION, pos, true);
    // Only the digits are selected; the "#" stands before the word and stays. A three-digit colour
    // is written back with six.
    FEditor->SendScintilla(QsciScintilla::SCI_SETSEL, start, end);
    // Every part is padded to two digits, so a red of 10 gives "0A" and the result always has six
    // characters.
    FEditor->replaceSelectedText(QStringLiteral("%1%2%3")
                                     .arg(colour.red(), 2, 16, QLatin1Char('0'))
                                     .arg(colour.green(), 2, 16, QLatin1Char('0'))
                                     .arg(colour.blue(), 2, 16, QLatin1Char('0'))
                                     .toUpper());
}

QString TDocumentContextMenu::UpperCase(const QString &text)
{
    return text.toUpper();
}

QString TDocumentContextMenu::LowerCase(const QString &text)
{
    return text.toLower();
}

// Replaces the selection as a single undo step and puts the caret back by line and column. It
// reads the caret while the text is selected, so after selectAll it finds the end of the document,
// and such callers must restore the real place themselves.
void TDocumentContextMenu::replaceKeepingCaret(const QString &text)
{
    int line = 0, index = 0;
    FEditor->getCursorPosition(&line, &index);
    FEditor->beginUndoAction();
    FEditor->replaceSelectedText(text);
    FEditor->endUndoAction();
    FEditor->setCursorPosition(line, index);
}

// Works on the entire document or on the selection. For the document the caret is kept; for the
// selection the changed text stays selected, so another case command can follow at once.
void TDocumentContextMenu::ChangeCase(bool upper, bool entireDocument)
{
    if (entireDocument) {
        int line = 0, index = 0;
        // Read before selectAll, which moves the caret to the end of the text.
        FEditor->getCursorPosition(&line, &index);
        const QString text = FEditor->text();
        const QString changed = upper ? UpperCase(text) : LowerCase(text);
        // Nothing to change means no undo step and no modified document.
        if (changed == text)
            return;
        FEditor->selectAll();
        replaceKeepingCaret(changed);
        FEditor->setCursorPosition(line, index);
        return;
    }
    if (!FEditor->hasSelectedText())
        return;
    // The changed text can be longer ("ß" upper-cased is "SS"): it is selected as it now stands.
    const long start = FEditor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    const QString text = FEditor->selectedText();
    FEditor->beginUndoAction();
    FEditor->replaceSelectedText(upper ? UpperCase(text) : LowerCase(text));
    FEditor->endUndoAction();
    // After the replacement the caret stands behind the new text, so its position is the new end
    // of the selection.
    FEditor->SendScintilla(QsciScintilla::SCI_SETSEL, start,
                           FEditor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
}

// Takes the "//" marks out of the caret's line or, with a selection, out of the selected lines,
// counting the first one from its beginning.
void TDocumentContextMenu::aUnCommentMoreLines()
{
    const QString marker = QStringLiteral("//");
    if (!FEditor->hasSelectedText()) {
        int line = 0, index = 0;
        FEditor->getCursorPosition(&line, &index);
        QString text = FEditor->text(line);
        const QString before = text.left(index);
        // The caret moves left by two for each mark before it. In "// a // b" with the caret at 8,
        // before the b, two marks are counted, so it goes to 4, where the b stands afterwards.
        const int removedBefore = int(before.count(marker)) * 2;
        if (!text.contains(marker))
            return;
        text.remove(marker);
        FEditor->setSelection(line, 0, line, FEditor->text(line).size());
        FEditor->beginUndoAction();
        FEditor->replaceSelectedText(text);
        FEditor->endUndoAction();
        FEditor->setCursorPosition(line, qMax(0, index - removedBefore));
        return;
    }
    int l1, i1, l2, i2;
    FEditor->getSelection(&l1, &i1, &l2, &i2);
    // The selection is widened to the start of its first line; a mark in front of the selected
    // text would otherwise be left behind.
    FEditor->setSelection(l1, 0, l2, i2);
    QString text = FEditor->selectedText();
    text.remove(marker);
    FEditor->beginUndoAction();
    FEditor->replaceSelectedText(text);
    FEditor->endUndoAction();
    // The selection ends where the shortened text ends.
    const long start = FEditor->positionFromLineIndex(l1, 0);
    // Positions are bytes: " é" has two characters but three bytes in UTF-8, so the end is counted
    // on the encoded text.
    FEditor->SendScintilla(QsciScintilla::SCI_SETSEL, start, start + long(text.toUtf8().size()));
}

void TDocumentContextMenu::InsertInlineItem(int kind)
{
    static const char *const prefixes[] = {"edt_todo_php_prefix.Text", "edt_todo_html_prefix.Text",
                                           "edt_bug_php_prefix.Text", "edt_bug_html_prefix.Text"};
    if (kind < 0 || kind > 3)
        return;
    const QString header = kind < 2 ? TfrmConstants::Text(TMsg::lblInlineTodo)
                                    : TfrmConstants::Text(TMsg::lblInlineBug);
    QString comment = FEditor->selectedText();
    if (!FHost.AskComment(header, &comment))
        return;
    const QString prefix = FSettings->Text(QLatin1String(prefixes[kind]));
    // Even kinds get a "//" comment, odd ones an HTML comment, which has to be closed as well.
    const bool php = kind == 0 || kind == 2;
    const QString text = php ? QStringLiteral("//") + prefix + comment
                             : QStringLiteral("<!--") + prefix + comment + QStringLiteral("-->");
    // The text replaces the selection, or goes in at the caret, which ends up after it.
    FEditor->replaceSelectedText(text);
}

// Static and free of the editor, so an address can be built from settings, engine and text alone.
// An engine outside 0 to 6 gives an empty string, and the table is not touched. The text "array
// map" is appended as "array%20map".
QString TDocumentContextMenu::WebSearchUrl(const TSettingsStore &settings, int engine,
                                           const QString &text)
{
    if (engine < 0 || engine > 6)
        return QString();
    const QString prefix = kSearchEngines[engine].setting
                               ? settings.Text(QLatin1String(kSearchEngines[engine].setting))
                               : QStringLiteral("https://www.php.net/");
    // The text goes into the address percent-encoded, so "&" or "#" in it stay part of the query.
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(text));
}

void TDocumentContextMenu::WebSearch(int engine)
{
    // The selection comes before the word at the caret, in the same order as the captions show it.
    const QString text = FEditor->hasSelectedText() ? FEditor->selectedText() : wordAtCaret();
    const QString url = WebSearchUrl(*FSettings, engine, text);
    if (url.isEmpty())
        return;
    QDesktopServices::openUrl(QUrl(url));
}

void TDocumentContextMenu::actClearMarks()
{
    FGutter->DeleteMarks(17);
}

// Lower-cases the category, so "JavaScript" gives "snippets_javascript.xml". "C#" has a name of
// its own, and an unknown category gives an empty one, for which actSnippet writes no file.
QString TDocumentContextMenu::SnippetFileName(const QString &category)
{
    static const QStringList named = {"general",  "php", "html", "css",  "xml",    "javascript",
                                      "vbscript", "sql", "perl", "java", "python", "ruby"};
    const QString lower = category.toLower();
    if (named.contains(lower))
        return QStringLiteral("snippets_%1.xml").arg(lower);
    if (lower == QLatin1String("c#"))
        return QStringLiteral("snippets_csharp.xml");
    return QString();
}

// The snippet panel is brought up first and the category chosen in it, because actSnippet takes
// the file name from the panel's selection. A category that is not found stops here, except for
// "General".
void TDocumentContextMenu::MakeSnippet(const QString &category)
{
    forward(cmd::itemTabSnippets);
    const bool found = FHost.SelectSnippetCategory(category);
    if (found || category == QLatin1String("General"))
        actSnippet();
}

// Asks for name and text, adds the snippet to the panel's list and saves the whole list. Both the
// dialog's answer and the list are checked, as the host may have no list to give.
void TDocumentContextMenu::actSnippet()
{
    QString name = TfrmConstants::Text(TMsg::lblSnippetUntitled);
    QString text = FEditor->selectedText();
    // The dialog is the snippet panel's.
    const bool ok = FHost.AskSnippet(&name, &text);
    QList<QStringList> *list = FHost.SnippetList();
    if (ok && list) {
        list->append({name, text});
        const QString file = SnippetFileName(FHost.SelectedSnippetCategory());
        QString error;
        if (!file.isEmpty() && !SaveSnippetsXml(*list, FHost.SnippetFolder(), file, &error)) {
            // Not kept: the list stays as it was.
            list->removeLast();
            QMessageBox::warning(FEditor, TfrmConstants::Text(TMsg::lblSnippet), error);
        }
    }
    // Sorted only now: taking back a failed entry with removeLast relies on the new snippet still
    // being the last one.
    if (list)
        std::sort(list->begin(), list->end(), [](const QStringList &a, const QStringList &b) {
            // value(0) gives an empty string for a row without columns, where plain indexing would
            // fail.
            return a.value(0).compare(b.value(0), Qt::CaseInsensitive) < 0;
        });
    // Sent after the sorting, so listeners see the list in its final order.
    if (ok)
        emit SnippetsChanged();
}

// Replaces special characters in the entire document as one undo step. A text that converts to
// itself is left alone, so the document is not marked as changed.
void TDocumentContextMenu::aConvertCharsToCodeAll()
{
    const QString text = FEditor->text();
    const QString converted = TextToHtmlEntities(text);
    if (converted == text)
        return;
    int line = 0, index = 0;
    FEditor->getCursorPosition(&line, &index);
    FEditor->selectAll();
    replaceKeepingCaret(converted);
    // replaceKeepingCaret has put the caret at the end that selectAll gave it; this brings back
    // the line and column from before.
    FEditor->setCursorPosition(line, index);
}
