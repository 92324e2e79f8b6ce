/*
 * Builds the highlighter drop-down on first need and keeps the toolbar button's caption, tooltip
 * and width in step with the chosen item. FGroup doubles as the flag for whether the items exist:
 * while it is null the choice lives in FChecked and FSqlDialect, and once makeItems has run the
 * two action groups hold it instead. A click on an item emits a signal, and the caption and bold
 * font follow when ItemChosen is called with that item's name. Code that must work in both stages
 * tests FGroup first, because a call to Item() builds the whole menu.
 */
#include "app/document/uDocumentHighlighterMenu.h"

#include "app/document/uElidedToolButton.h"
#include "shell/dlgConstants.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// The name becomes the action's object name, by which Item() finds it again; the caption is source
// text that goes through tr() when used.
struct THighlighterItemRow
{
    const char *name;
    const char *caption;
};

// Highlighter items in menu order; the SQL submenu sits between C# and Python.
const THighlighterItemRow kItemsBeforeSql[] = {
    {cmd::SyntaxItemMulti2,
     QT_TRANSLATE_NOOP("TDocumentHighlighterMenu", "Intelligent highlighting")},
    {cmd::SyntaxItemPHP, "PHP"},
    {cmd::SyntaxItemHTML, "HTML"},
    {cmd::SyntaxItemCSS, "CSS"},
    {cmd::SyntaxItemSmarty, "Smarty"},
    {cmd::SyntaxItemXML, "XML"},
    {cmd::SyntaxItemPerl, "Perl"},
    {cmd::SyntaxItemJS, "JavaScript"},
    {cmd::SyntaxItemVB, "VBScript"},
    {cmd::SyntaxItemJava, "Java"},
    {cmd::SyntaxItemCSharp, "C#"},
};
const THighlighterItemRow kItemsAfterSql[] = {
    {cmd::SyntaxItemPython, "Python"},
    {cmd::SyntaxItemRuby, "Ruby"},
    {cmd::SyntaxItemNone, QT_TRANSLATE_NOOP("TDocumentHighlighterMenu", "No syntax")},
};
// The position in this table is the dialect number that ChooseSqlDialect sends and ShowSqlDialect
// takes, so 1 is MySQL. Reordering the rows changes what those numbers mean.
const THighlighterItemRow kSqlDialects[] = {
    {cmd::SyntaxItemSQL_Standard, "Standard"}, {cmd::SyntaxItemSQL_MYSQL, "MySQL"},
    {cmd::SyntaxItemSQL_MSSQL2K, "MSSQL 2K"},  {cmd::SyntaxItemSQL_MSSQL7, "MSSQL 7"},
    {cmd::SyntaxItemSQL_Ingres, "Ingres"},     {cmd::SyntaxItemSQL_Interbase6, "Interbase 6"},
    {cmd::SyntaxItemSQL_ORACLE, "Oracle"},     {cmd::SyntaxItemSQL_SYBASE, "Sybase"},
};

// The version lists are indexed by the numbers held in the settings, so their order must not
// change. The defaults passed to version() are 1 for PHP 5, 4 for XHTML 1.0 Transitional and 1 for
// CSS 2.
const QStringList kPhpVersions = {QStringLiteral("PHP 4"), QStringLiteral("PHP 5")};
const QStringList kHtmlVersions = {
    QStringLiteral("HTML 4.01 Strict"),       QStringLiteral("HTML 4.01 Transitional"),
    QStringLiteral("HTML 4.01 Frameset"),     QStringLiteral("XHTML 1.0 Strict"),
    QStringLiteral("XHTML 1.0 Transitional"), QStringLiteral("XHTML 1.0 Frameset")};
const QStringList kCssVersions = {QStringLiteral("CSS 1"), QStringLiteral("CSS 2")};

void setActionBold(QAction *action, bool bold)
{
    // font() returns a copy, so the change has no effect until it is set back.
    QFont font = action->font();
    font.setBold(bold);
    action->setFont(font);
}

} // namespace

TDocumentHighlighterMenu::TDocumentHighlighterMenu(QToolBar *toolbar,
                                                   const TSettingsStore *settings, QObject *parent)
    : QObject(parent), FSettings(settings)
{
    PopupEditorHighlighters = new QMenu(toolbar);
    PopupEditorHighlighters->setObjectName(cmd::PopupEditorHighlighters);
    // The signal comes before each opening; the test at the top of makeItems lets later ones pass
    // at once.
    connect(PopupEditorHighlighters, &QMenu::aboutToShow, this, [this] { makeItems(); });

    // Made without a parent, the toolbar takes it in (see the view buttons).
    btn_syntax = new TElidedToolButton;
    btn_syntax->setObjectName(cmd::btn_syntax);
    btn_syntax->setMenu(PopupEditorHighlighters);
    btn_syntax->setPopupMode(QToolButton::InstantPopup);
    btn_syntax->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btn_syntax->SetCaption(QStringLiteral("PHP"));
    toolbar->addWidget(btn_syntax);
    // With nothing chosen yet this copies the caption into the tooltip, so the caption has to be
    // set before it.
    actSetSyntax();
}

void TDocumentHighlighterMenu::makeItems()
{
    if (FGroup)
        return;
    // The group is set before anything else is made: Item(), called further down, enters makeItems
    // again and must find it set, or the two would call each other without end.
    FGroup = new QActionGroup(this);
    // At most one item is checked, and a click on the checked item may uncheck it; ItemChosen then
    // sets the check again for the item it is given.
    FGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    // The hidden toolbar item stands for the intelligent item and is never checked.
    auto *hidden = new QAction(tr("Intelligent highlighting"), PopupEditorHighlighters);
    // This action is added neither to the menu nor to the group. Being a child of the menu is
    // enough for Item() to find it by name.
    hidden->setObjectName(cmd::SyntaxItemMulti);
    hidden->setVisible(false);
    connect(hidden, &QAction::triggered, this, [this] { emit ChooseItem(cmd::SyntaxItemMulti2); });

    for (const THighlighterItemRow &row : kItemsBeforeSql)
        addItem(PopupEditorHighlighters, row.name, tr(row.caption));
    FSqlMenu = PopupEditorHighlighters->addMenu(QStringLiteral("SQL "));
    FSqlMenu->setObjectName(cmd::SyntaxItemSQL_Menu);
    // The submenu's own action joins the highlighter group, so SQL as a whole is checked and
    // unchecked like any other highlighter.
    QAction *sql = FSqlMenu->menuAction();
    sql->setObjectName(cmd::SyntaxItemSQL);
    sql->setCheckable(true);
    FGroup->addAction(sql);
    // The dialects have a group of their own, so checking one leaves the chosen highlighter alone.
    FSqlGroup = new QActionGroup(this);
    for (int d = 0; d < int(std::size(kSqlDialects)); ++d) {
        auto *item = new QAction(tr(kSqlDialects[d].caption), FSqlMenu);
        item->setObjectName(QLatin1String(kSqlDialects[d].name));
        item->setCheckable(true);
        // FSqlDialect is kept within the table by ShowSqlDialect, so exactly one dialect starts
        // out checked.
        item->setChecked(d == FSqlDialect);
        FSqlGroup->addAction(item);
        FSqlMenu->addAction(item);
        connect(item, &QAction::triggered, this, [this, d] { emit ChooseSqlDialect(d); });
    }
    for (const THighlighterItemRow &row : kItemsAfterSql)
        addItem(PopupEditorHighlighters, row.name, tr(row.caption));
    PopupEditorHighlighters->addSeparator();
    QAction *configure = PopupEditorHighlighters->addAction(tr("Configure highlighters..."));
    configure->setObjectName(cmd::btnConfigureSyntaxHighlighters);
    connect(configure, &QAction::triggered, this, &TDocumentHighlighterMenu::Configure);
    // The chosen item checked and bold; with none chosen yet the PHP item bold.
    if (FChecked.isEmpty()) {
        setActionBold(Item(cmd::SyntaxItemPHP), true);
    } else {
        // Not null: ItemChosen stores a name only after itemText has found a caption for it, and
        // each such name has an item here.
        QAction *chosen = Item(FChecked);
        chosen->setChecked(true);
        setActionBold(chosen, true);
        setActionBold(Item(cmd::SyntaxItemMulti), FChecked == cmd::SyntaxItemMulti2);
    }
    // The items were made with plain captions; now that FGroup is set, this call puts the language
    // versions into them.
    actSetSyntax();
}

QString TDocumentHighlighterMenu::itemText(const QString &name) const
{
    // Made items are asked for their text; otherwise the text is worked out below without building
    // the menu. The two ways must agree, so a caption changed in actSetSyntax has to change here
    // too.
    if (FGroup) {
        const QAction *item =
            name == cmd::SyntaxItemSQL
                ? FSqlMenu->menuAction()
                : PopupEditorHighlighters->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
        return item ? item->text() : QString();
    }
    // The captions the items are made with, the versioned ones as actSetSyntax gives them.
    const QString php = version("cbVersionPHP.ItemIndex", kPhpVersions, 1);
    const QString html = version("cbVersionHTML.ItemIndex", kHtmlVersions, 4);
    const QString css = version("cbVersionCSS.ItemIndex", kCssVersions, 1);
    if (name == cmd::SyntaxItemMulti2)
        return TfrmConstants::Text(TMsg::lblIntelligentHighlighting) + QStringLiteral(" (") + php +
               QStringLiteral(", ") + html + QStringLiteral(", ") + css +
               QStringLiteral(" && JavaScript)");
    if (name == cmd::SyntaxItemPHP)
        return php;
    if (name == cmd::SyntaxItemHTML)
        return QStringLiteral("HTML (") + html + QLatin1Char(')');
    if (name == cmd::SyntaxItemCSS)
        return css;
    if (name == cmd::SyntaxItemSQL)
        return QStringLiteral("SQL ");
    for (const THighlighterItemRow &row : kItemsBeforeSql) {
        if (name == QLatin1String(row.name))
            return tr(row.caption);
    }
    for (const THighlighterItemRow &row : kItemsAfterSql) {
        if (name == QLatin1String(row.name))
            return tr(row.caption);
    }
    return QString();
}

QAction *TDocumentHighlighterMenu::addItem(QMenu *menu, const char *name, const QString &caption)
{
    auto *item = new QAction(caption, menu);
    item->setObjectName(QLatin1String(name));
    item->setCheckable(true);
    // Needs FGroup, so makeItems creates the group before it adds the first item.
    FGroup->addAction(item);
    menu->addAction(item);
    const QString itemName = QLatin1String(name);
    connect(item, &QAction::triggered, this, [this, itemName] { emit ChooseItem(itemName); });
    return item;
}

QAction *TDocumentHighlighterMenu::Item(const QString &name)
{
    makeItems();
    // The submenu's action is a child of the submenu, not of the drop-down, so the search among
    // direct children would miss it.
    if (name == cmd::SyntaxItemSQL)
        return FSqlMenu->menuAction();
    return PopupEditorHighlighters->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

QString TDocumentHighlighterMenu::CheckedItem() const
{
    if (!FGroup)
        return FChecked;
    QAction *checked = FGroup->checkedAction();
    return checked ? checked->objectName() : QString();
}

QString TDocumentHighlighterMenu::ButtonCaption() const
{
    return btn_syntax->Caption().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void TDocumentHighlighterMenu::ItemChosen(const QString &itemName, int buttonWidth)
{
    // The hidden toolbar item and the visible intelligent item are one choice, kept under the
    // visible item's name.
    const QString name = itemName == cmd::SyntaxItemMulti ? cmd::SyntaxItemMulti2 : itemName;
    const QString caption = itemText(name);
    // A name that belongs to no item leaves the button, the check mark and the stored choice as
    // they were.
    if (caption.isEmpty())
        return;
    btn_syntax->SetCaption(caption);
    if (buttonWidth > 0)
        btn_syntax->setMinimumWidth(buttonWidth);
    if (!FGroup) {
        // Only the name is stored; makeItems checks the item and makes it bold later.
        FChecked = name;
        actSetSyntax();
        return;
    }
    QAction *chosen = Item(name);
    for (QAction *item : FGroup->actions()) {
        item->setChecked(item == chosen);
        setActionBold(item, item == chosen);
    }
    // The intelligent item is bold in both its forms.
    setActionBold(Item(cmd::SyntaxItemMulti), name == cmd::SyntaxItemMulti2);
    // Runs after SetCaption because, for an item without versions, it takes the tooltip from the
    // caption: Java gets caption and tooltip "Java" and width 100. For the intelligent, PHP, HTML
    // and CSS items it replaces the caption set above.
    actSetSyntax();
}

void TDocumentHighlighterMenu::ShowSqlDialect(int dialect)
{
    if (!FGroup) {
        // A number outside the table, such as -1 or 8, is ignored here and below.
        if (dialect >= 0 && dialect < int(std::size(kSqlDialects)))
            FSqlDialect = dialect;
        return;
    }
    // The group lists its actions in the order they were added, which is the table's order, so the
    // dialect number is the index. setChecked does not emit triggered, so ChooseSqlDialect is not
    // sent back.
    const QList<QAction *> items = FSqlGroup->actions();
    if (dialect >= 0 && dialect < items.size())
        items[dialect]->setChecked(true);
}

QString TDocumentHighlighterMenu::version(const char *setting, const QStringList &names,
                                          int defaultIndex) const
{
    const int index = FSettings ? FSettings->Int(QLatin1String(setting)) : defaultIndex;
    // An index outside the list falls back to the default name: a stored 7 for PHP gives "PHP 5".
    return names.value(index, names.value(defaultIndex));
}

void TDocumentHighlighterMenu::actSetSyntax()
{
    const QString php = version("cbVersionPHP.ItemIndex", kPhpVersions, 1);
    const QString html = version("cbVersionHTML.ItemIndex", kHtmlVersions, 4);
    const QString css = version("cbVersionCSS.ItemIndex", kCssVersions, 1);
    const QString intelligent = TfrmConstants::Text(TMsg::lblIntelligentHighlighting);
    const QString checked = CheckedItem();
    int width = 100;
    if (checked == cmd::SyntaxItemMulti2) {
        // Only the tooltip has a single ampersand, as tooltips know no shortcut letters.
        btn_syntax->setToolTip(intelligent + QStringLiteral(" (") + php + QStringLiteral(", ") +
                               html + QStringLiteral(", ") + css +
                               QStringLiteral(" & JavaScript)"));
        btn_syntax->SetCaption(php + QStringLiteral(", ") + html + QStringLiteral(", ") + css +
                               QStringLiteral(" && JavaScript"));
        width = 260;
    } else if (checked == cmd::SyntaxItemPHP) {
        btn_syntax->setToolTip(php);
        btn_syntax->SetCaption(php);
    } else if (checked == cmd::SyntaxItemHTML) {
        const QString text = QStringLiteral("HTML (") + html + QLatin1Char(')');
        btn_syntax->setToolTip(text);
        btn_syntax->SetCaption(text);
        width = 200;
    } else if (checked == cmd::SyntaxItemCSS) {
        btn_syntax->setToolTip(css);
        btn_syntax->SetCaption(css);
    } else {
        btn_syntax->setToolTip(ButtonCaption());
    }
    // The button keeps this width; a longer caption is shortened, whole in the tooltip.
    btn_syntax->setMinimumWidth(width);
    // Before the items exist there are no texts to set, and calling Item() here would build the
    // menu too early.
    if (!FGroup)
        return;

    Item(cmd::SyntaxItemMulti2)
        ->setText(intelligent + QStringLiteral(" (") + php + QStringLiteral(", ") + html +
                  QStringLiteral(", ") + css + QStringLiteral(" && JavaScript)"));
    // These texts follow the settings whichever item is checked.
    Item(cmd::SyntaxItemPHP)->setText(php);
    Item(cmd::SyntaxItemHTML)->setText(QStringLiteral("HTML (") + html + QLatin1Char(')'));
    Item(cmd::SyntaxItemCSS)->setText(css);
}
