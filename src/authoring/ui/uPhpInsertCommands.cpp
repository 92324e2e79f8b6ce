/*
 * Fills the PHP menu, the documentation menu, the PHP toolbar and a JavaScript statements submenu,
 * and runs what their items insert. Items made by addItem carry only a handler name: a click
 * passes it to RunWrap, which builds the wrap tables with the current indent, finds the row of
 * that name and sends its two texts through the insertion channel. Server variables and
 * documentation tags take their text from a caption or a tag name instead. Entries that need a
 * document are collected in FDocumentItems while they are made, and UpdateCommandState switches
 * them by the document count.
 */
#include "authoring/ui/uPhpInsertCommands.h"

#include "authoring/uPhpInsertTexts.h"
#include "authoring/ui/uInsertionChannel.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uDeferredToolbarItems.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// The wrap tables, by handler name, with the indent of the moment.
QList<TInsertWrapText> allWraps(const QString &indent)
{
    // Handler names must be unique across the four tables: RunWrap takes the first match, so a
    // later row of the same name would not be reached.
    return PhpTagTexts(indent) + PhpControlTexts(indent) + PhpDeclarationTexts(indent) +
           PhpFileTexts();
}

// The toolbar handlers of the control structures bear the handler's name without "Click".
QString toolbarName(const char *handler)
{
    QString name = QLatin1String(handler);
    // "Click" has five letters, so "btnClassClick" would become "btnClass". The ending is not
    // checked, so each handler passed here must have it.
    name.chop(5);
    return name;
}

} // namespace

TPhpInsertCommands::TPhpInsertCommands(THost &host, TInsertionChannel *channel)
    : QObject(host.Workbench.Window()), FHost(host), FChannel(channel)
{
    setObjectName(QStringLiteral("PhpInsertCommands"));
}

// The handler name is copied into the binding and looked up at the click. A name that is in none
// of the tables still makes an item, but its click inserts nothing. The item is not added to
// FDocumentItems, so UpdateCommandState does not switch it directly.
QAction *TPhpInsertCommands::addItem(QMenu *menu, const QString &name, const QString &caption,
                                     const QString &handler, QAction *before)
{
    QAction *item = TDeferredMenuItems::InsertItem(menu, before, caption);
    item->setObjectName(name);
    FHost.Commands.Binder()->Bind(item, this, [this, handler] { RunWrap(handler); });
    return item;
}

// The menu exists at once, so callers can fill it before there is a button. On return the new
// action is the last entry of FDocumentItems; createToolbarItems relies on this when it hides an
// entry or takes it out again.
QMenu *TPhpInsertCommands::addToolbarDropDown(QToolBar *toolbar, const QString &name,
                                              const QString &caption)
{
    // The toolbar is the menu's parent because QToolButton::setMenu takes no ownership, and the
    // menu must exist before the button does.
    auto *menu = new QMenu(caption, toolbar);
    menu->setObjectName(name + QStringLiteral("Menu"));
    // The button is made when the toolbar shows.
    QAction *item = TDeferredToolbarItems::AddWidget(toolbar, [caption, menu](QWidget *parent) {
        auto *button = new QToolButton(parent);
        button->setText(caption);
        button->setToolTip(caption);
        button->setMenu(menu);
        // A plain click opens the menu, as the button has no command of its own.
        button->setPopupMode(QToolButton::InstantPopup);
        return button;
    });
    item->setObjectName(name);
    item->setText(caption);
    item->setMenu(menu);
    FDocumentItems.append(item);
    return menu;
}

void TPhpInsertCommands::CreateItems()
{
    // A part whose menu or toolbar does not exist is skipped. The state is set last, when the
    // parts have added their entries to FDocumentItems; set earlier, later entries would stay
    // enabled until the next update.
    if (QMenu *php = FHost.Commands.Menu(QStringLiteral("MenuItemPHP")))
        createPhpMenuItems(php);
    if (QMenu *documentation = FHost.Commands.Menu(QStringLiteral("btnDocumentation")))
        createPhpDocMenu(documentation);
    if (auto *toolbar = FHost.Workbench.Window()->findChild<QToolBar *>(cmd::ToolbarPHP))
        createToolbarItems(toolbar);
    createJavaScriptStatements();
    UpdateCommandState(int(FHost.Documents.Documents().size()));
}

// Items given the former first item as their anchor go in ahead of it, so they appear in the order
// of the calls below.
void TPhpInsertCommands::createPhpMenuItems(QMenu *php)
{
    // Ahead of what the menu holds.
    QAction *first = TDeferredMenuItems::Items(php).value(0);
    // An empty indent will do here: only captions and handler names are read from these tables,
    // and RunWrap builds the texts again with the real indent.
    const QString indent;
    const QList<TInsertWrapText> tags = PhpTagTexts(indent);
    addItem(php, QStringLiteral("btn_item_php_tags1"), tr("PHP"), QLatin1String(tags.at(0).Handler),
            first);
    // The other tag forms sit in a hidden submenu.
    QMenu *define = TDeferredMenuItems::InsertSubmenu(php, first, tr("Define PHP"));
    define->setObjectName(QStringLiteral("btn_item_php_define"));
    define->menuAction()->setObjectName(QStringLiteral("btn_item_php_define"));
    define->menuAction()->setVisible(false);
    // Row 0 already stands in the PHP menu itself. Names count from 1, so row 1 becomes
    // btn_item_php_tags2. Rows 1 and 2 are visible, later ones hidden.
    for (int i = 1; i < tags.size(); ++i)
        addItem(define, QStringLiteral("btn_item_php_tags%1").arg(i + 1),
                QLatin1String(tags.at(i).Caption), QLatin1String(tags.at(i).Handler))
            ->setVisible(i < 3);

    QMenu *statements = TDeferredMenuItems::InsertSubmenu(php, first, tr("Statements"));
    statements->menuAction()->setObjectName(QStringLiteral("btn_item_php_statements"));
    const QList<TInsertWrapText> controls = PhpControlTexts(indent);
    for (int i = 0; i < controls.size(); ++i)
        addItem(statements, QStringLiteral("btn_item_php_statements%1").arg(i + 1),
                QLatin1String(controls.at(i).Caption), QLatin1String(controls.at(i).Handler));

    QMenu *files = TDeferredMenuItems::InsertSubmenu(php, first, tr("Files"));
    files->menuAction()->setObjectName(QStringLiteral("btn_item_php_files"));
    // Entry i names row i of PhpFileTexts(), so both must keep the same order, and a fifth row
    // there would need a fifth name here.
    static const char *const fileItems[] = {"btn_item_php_includefile", "btn_item_php_requirefile",
                                            "btn_item_php_includefileonce",
                                            "btn_item_php_requirefileonce"};
    const QList<TInsertWrapText> fileTexts = PhpFileTexts();
    for (int i = 0; i < fileTexts.size(); ++i)
        addItem(files, QLatin1String(fileItems[i]), tr(fileTexts.at(i).Caption),
                QLatin1String(fileTexts.at(i).Handler));

    QMenu *server = TDeferredMenuItems::InsertSubmenu(php, first, tr("Server Variables"));
    server->menuAction()->setObjectName(QStringLiteral("btn_item_php_servervariables"));
    const QStringList keys = PhpServerVariables();
    for (int i = 0; i < keys.size(); ++i) {
        QAction *item = TDeferredMenuItems::AddItem(server, keys.at(i));
        item->setObjectName(QStringLiteral("btn_item_php_servervariables%1").arg(i + 1));
        // The click builds its text from the item's caption, so the caption must stay the bare
        // key; translating it would change what is inserted.
        FHost.Commands.Binder()->Bind(item, this, [this, item] { ServerVariableClick(item); });
    }
    TDeferredMenuItems::InsertSeparator(php, first);
    addItem(php, QStringLiteral("btn_item_php_class"), tr("Class"),
            QStringLiteral("ItemPHPClassClick"), first);
    addItem(php, QStringLiteral("btn_item_php_function"), tr("Function"),
            QStringLiteral("ItemPHPFunctionClick"), first);
    addItem(php, QStringLiteral("btn_item_php_variable"), tr("Variable"),
            QStringLiteral("btn_item_php_variableClick"), first);
    TDeferredMenuItems::InsertSeparator(php, first);
}

void TPhpInsertCommands::createPhpDocMenu(QMenu *documentation)
{
    QAction *first = TDeferredMenuItems::Items(documentation).value(0);
    QMenu *tagsMenu =
        TDeferredMenuItems::InsertSubmenu(documentation, first, tr("phpDocumentor Tags"));
    tagsMenu->menuAction()->setObjectName(QStringLiteral("btn_phpdoc_tags"));
    QMenu *inlineTags = nullptr;
    for (const TPhpDocTag &tag : PhpDocTags()) {
        QMenu *menu = tagsMenu;
        // Tags numbered 30 and up go to a submenu: 29 stays in the tag menu, 30 moves. The submenu
        // is made at the first such tag, so it does not appear empty.
        if (tag.Number >= 30) {
            if (!inlineTags) {
                inlineTags = TDeferredMenuItems::AddSubmenu(tagsMenu, tr("Inline Tags"));
                inlineTags->menuAction()->setObjectName(QStringLiteral("btn_phpdoc_inline"));
            }
            menu = inlineTags;
        }
        QAction *item = TDeferredMenuItems::AddItem(menu, QLatin1String(tag.Caption));
        // The toolbar's tag items find their menu twins by this name, so a change here must be
        // made in createToolbarItems as well.
        item->setObjectName(QStringLiteral("btn_phpdoc_%1").arg(tag.Number));
        FHost.Commands.Binder()->Bind(item, this, [this, item] { PhpDocTagClick(item); });
    }
    TDeferredMenuItems::InsertSeparator(documentation, first);
}

void TPhpInsertCommands::createToolbarItems(QToolBar *toolbar)
{
    const QString indent;
    const QList<TInsertWrapText> tags = PhpTagTexts(indent);
    QAction *insert = toolbar->addAction(QLatin1String(tags.at(0).Caption));
    insert->setObjectName(QStringLiteral("ItemPHPInsert"));
    // The handler is written out while the caption comes from row 0 of the tag table, so the two
    // must go on belonging together.
    FHost.Commands.Binder()->Bind(insert, this, [this] { RunWrap("ItemPHPInsertPHPClick"); });
    FDocumentItems.append(insert);
    QMenu *define = addToolbarDropDown(toolbar, QStringLiteral("ItemPHPDefine"), tr("Define PHP"));
    TDeferredMenuItems::Defer(define, toolbar);
    for (int i = 1; i < tags.size(); ++i)
        addItem(define, QStringLiteral("ItemPHPInsert%1").arg(i + 1),
                QLatin1String(tags.at(i).Caption), QLatin1String(tags.at(i).Handler))
            ->setVisible(i < 3);
    // The last entry is still the Define PHP drop-down, since addItem appends nothing. An append
    // placed in between would make this hide the wrong entry.
    FDocumentItems.last()->setVisible(false);

    QMenu *declarations = addToolbarDropDown(
        toolbar, QStringLiteral("ItemPHPClassFunctionVariable"), tr("Class, Function, Variable"));
    TDeferredMenuItems::Defer(declarations, toolbar);
    addItem(declarations, QStringLiteral("btnClass"), tr("Class"), QStringLiteral("btnClassClick"));
    addItem(declarations, QStringLiteral("btnFunction"), tr("Function"),
            QStringLiteral("btnFunctionClick"));
    addItem(declarations, QStringLiteral("btnVariable"), tr("Variable"),
            QStringLiteral("btnVariableClick"));

    QMenu *statements =
        addToolbarDropDown(toolbar, QStringLiteral("ItemPHPStatements"), tr("Statements"));
    TDeferredMenuItems::Defer(statements, toolbar);
    for (const TInsertWrapText &row : PhpControlTexts(indent))
        addItem(statements, toolbarName(row.Handler), QLatin1String(row.Caption),
                QLatin1String(row.Handler));
    TDeferredMenuItems::AddSeparator(statements);
    // Entry i belongs to row i of PhpFileTexts(). The name numbers jump because the rows run
    // include, require, include_once, require_once.
    static const char *const fileItems[][2] = {{"itemPHPCS_14", "include"},
                                               {"itemPHPCS_16", "require"},
                                               {"itemPHPCS_15", "include_once"},
                                               {"itemPHPCS_17", "require_once"}};
    const QList<TInsertWrapText> files = PhpFileTexts();
    for (int i = 0; i < files.size(); ++i)
        addItem(statements, QLatin1String(fileItems[i][0]), QLatin1String(fileItems[i][1]),
                QLatin1String(files.at(i).Handler));

    // The phpDocumentor drop-down stays enabled, and so does its wizard item; the tag submenu
    // wants a document. The code commands add the documentation items below.
    QMenu *phpdoc =
        addToolbarDropDown(toolbar, QLatin1String(cmd::btn_toolbar_phpdoc), tr("phpDocumentor"));
    // Takes out the entry addToolbarDropDown has just added, so that UpdateCommandState does not
    // disable the whole drop-down and the wizard with it.
    FDocumentItems.removeLast();
    QAction *wizard = phpdoc->addAction(tr("phpDocumentor Wizard..."));
    wizard->setObjectName(cmd::btn_phpdoc_toolbar);
    FHost.Commands.Binder()->Bind(wizard, this, [this] {
        // Triggers the first item bound under that name instead of repeating its handler; if there
        // is none, the click does nothing.
        if (QAction *item = FHost.Commands.Binder()->Items(cmd::btnPhpdoc).value(0))
            item->trigger();
    });
    phpdoc->addSeparator();
    QMenu *tagsMenu = phpdoc->addMenu(tr("phpDocumentor Tags"));
    TDeferredMenuItems::Defer(tagsMenu, phpdoc);
    tagsMenu->menuAction()->setObjectName(cmd::btn_phpdoc_tags_toolbar);
    // The submenu's own action is tracked, so its tags become unreachable without a document while
    // the drop-down around it still opens.
    FDocumentItems.append(tagsMenu->menuAction());
    QMenu *inlineTags = nullptr;
    for (const TPhpDocTag &tag : PhpDocTags()) {
        QMenu *menu = tagsMenu;
        if (tag.Number >= 30) {
            if (!inlineTags)
                inlineTags = TDeferredMenuItems::AddSubmenu(tagsMenu, tr("Inline Tags"));
            menu = inlineTags;
        }
        QAction *item = TDeferredMenuItems::AddItem(menu, QLatin1String(tag.Caption));
        item->setObjectName(QStringLiteral("btn_toolbar_phpdoc_%1").arg(tag.Number));
        // A tag numbered 12 gives the toolbar item btn_toolbar_phpdoc_12, whose click looks up
        // btn_phpdoc_12.
        const QString menuItem = QStringLiteral("btn_phpdoc_%1").arg(tag.Number);
        // Bound to the menu item's handler, which reads the menu item's caption.
        FHost.Commands.Binder()->Bind(item, this, [this, menuItem] {
            // Looked up at the click, not now, so the menu item need not exist yet. PhpDocTagClick
            // ignores a null twin.
            const QAction *twin = FHost.Commands.Item(menuItem);
            PhpDocTagClick(twin);
        });
    }

    // The hidden drop-down with the documentation block and the fixed tags.
    QMenu *hidden =
        addToolbarDropDown(toolbar, QStringLiteral("ItemPHPphpDoc"), tr("phpDocumentor"));
    // Hides the drop-down made just above, which is still the last entry.
    FDocumentItems.last()->setVisible(false);
    TDeferredMenuItems::Defer(hidden, toolbar);
    QAction *block = TDeferredMenuItems::AddItem(hidden, tr("DocBlock"));
    block->setObjectName(QStringLiteral("TBXItem178"));
    block->setToolTip(QStringLiteral("/**\n*\n*\n*/"));
    FHost.Commands.Binder()->Bind(block, this, &TPhpInsertCommands::TBXItem178Click);
    TDeferredMenuItems::AddSeparator(hidden);
    for (const QString &tag : PhpDocFixedTags()) {
        QAction *item = TDeferredMenuItems::AddItem(hidden, QLatin1Char('@') + tag);
        item->setObjectName(QStringLiteral("btn_phpdoc_") + tag);
        // The tag is captured by value, so the inserted text does not depend on the item's
        // caption.
        FHost.Commands.Binder()->Bind(item, this, [this, tag] { PhpDocFixedTagClick(tag); });
    }
}

void TPhpInsertCommands::createJavaScriptStatements()
{
    // The submenu reuses the PHP control tables, so a click here runs the same handler and inserts
    // the same text as its PHP counterpart. The menu itself is made only if there is none yet.
    QMenu *js = FHost.Commands.Menu(QLatin1String(cmd::MenuItemJavaScript));
    if (!js) {
        QAction *php = FHost.Commands.Item(QStringLiteral("MenuItemPHP"));
        js = new QMenu(tr("&JavaScript"), FHost.Commands.MenuBar());
        js->setObjectName(cmd::MenuItemJavaScript);
        js->menuAction()->setObjectName(cmd::MenuItemJavaScript);
        const QList<QAction *> bar = FHost.Commands.MenuBar()->actions();
        const qsizetype at = bar.indexOf(php);
        // The new menu goes right after PHP: with PHP at index 3 it is inserted before the action
        // at 4, and past the end value() gives null, which appends. The test is needed because an
        // index of -1 plus 1 would put the menu first in the bar.
        FHost.Commands.MenuBar()->insertMenu(at >= 0 ? bar.value(at + 1) : nullptr, js);
        // Only a menu made here is tracked; one that already existed is not switched by this
        // class.
        FDocumentItems.append(js->menuAction());
    }
    QMenu *statements = TDeferredMenuItems::AddSubmenu(js, tr("Statements"));
    statements->menuAction()->setObjectName(QStringLiteral("btnJavaScriptStatementsMenu"));
    const QList<TInsertWrapText> controls = PhpControlTexts(QString());
    for (int i = 0; i < controls.size(); ++i) {
        // The first eight rows, "continue" without a number, then the last four.
        QString name = QStringLiteral("btnJavaScriptStatements");
        // Row 7 gets the number 8, row 8 none and row 9 the number 9, so the numbers run on
        // without a gap.
        if (i < 8)
            name += QString::number(i + 1);
        else if (i > 8)
            name += QString::number(i);
        addItem(statements, name, QLatin1String(controls.at(i).Caption),
                QLatin1String(controls.at(i).Handler));
    }
}

void TPhpInsertCommands::UpdateCommandState(int documentCount)
{
    // The entries are guarded pointers, so an item deleted in the meantime reads as null and is
    // skipped.
    for (const QPointer<QAction> &item : std::as_const(FDocumentItems)) {
        if (item)
            item->setEnabled(documentCount > 0);
    }
}

bool TPhpInsertCommands::RunWrap(const QString &handler)
{
    // The tables are rebuilt on each call so that the current indent applies. True means that the
    // name is known, not that text went in: without a document WrapSelection does nothing.
    for (const TInsertWrapText &row : allWraps(FChannel->IndentText())) {
        if (handler == QLatin1String(row.Handler)) {
            FChannel->WrapSelection(row.Before, row.After);
            return true;
        }
    }
    return false;
}

void TPhpInsertCommands::ServerVariableClick(const QAction *item)
{
    if (item)
        FChannel->InsertDirect(PhpServerVariableText(item->text()));
}

void TPhpInsertCommands::PhpDocTagClick(const QAction *menuItem)
{
    // The caption and a space go before the selection and nothing after it: with the caption
    // "@author" and "x" selected, the result is "@author x".
    if (menuItem)
        FChannel->WrapSelection(menuItem->text() + QLatin1Char(' '), QString());
}

void TPhpInsertCommands::PhpDocFixedTagClick(const QString &tag)
{
    // No space is added here, unlike in PhpDocTagClick: the tag "author" gives "@author".
    FChannel->WrapSelection(QLatin1Char('@') + tag, QString());
}

void TPhpInsertCommands::TBXItem178Click()
{
    // The editor is needed here for its selection, so the channel's own check inside the insert
    // calls would come too late.
    TCodeEditor *editor = FChannel->ActiveEditor();
    if (!editor)
        return;
    // MemoConvertLines() splits this holder, so it must be filled first. PhpDocBlock then decides
    // from the lines whether a pair goes around the selection or a finished text replaces it.
    FChannel->MemoConvert = editor->selectedText();
    const TDocBlock block = PhpDocBlock(FChannel->MemoConvertLines());
    if (block.Wrap)
        FChannel->WrapSelection(block.Before, block.After);
    else
        FChannel->InsertDirect(block.Text);
}
