// New documents: empty ones for each language, the PHP template and the HTML skeleton, and
// Duplicate.
#include "app/mainform/uMainNewDocuments.h"

#include "app/document/MainCld.h"
#include "app/document/MainCldSave.h"
#include "app/mainform/Main.h"
#include "authoring/uUserValues.h"
#include "codeintel/WebCodeManager.h"
#include "shell/dlgConstants.h"
#include "shell/document/uDocumentText.h"
#include "shell/document/uDocumentWriter.h"
#include "shell/document/uNewDocument.h"
#include "shell/settings/uUserName.h"
#include "shell/uGeneral.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uAuthoringService.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uMainStatusBar.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/ui/editor/uMainHighlighters.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Builds the commands that open new documents: the New button's drop-down, the File > New
// handlers, Duplicate and the start page's tree of document kinds. Each route ends in New(), which
// opens an empty untitled window with a default highlighter; NewKind, NewPHP, NewHTML and
// actCloneFile then change that window's highlighter, text or format. CreateNewFileDropDown has to
// run before CreateNewDocumentCommands, which finds the drop-down by its object name and finishes
// by building the tree. The tree's nodes carry a kind flag and an untranslated key, and
// actNewDocumentTreeRunExecute turns these back into one of the calls above.
TMainNewDocuments::TMainNewDocuments(TMainForm *form) : QObject(form), FForm(form) {}

void TMainNewDocuments::CreateNewFileDropDown()
{
    // The toolbar New button's drop-down offers the kinds of the File > New submenu under the
    // toolbar's own names (they carry the command keys), and Smarty.
    auto *dropDown = new QMenu(FForm);
    // CreateNewDocumentCommands looks the menu up by this name among the form's children, so the
    // name and the parent both matter.
    dropDown->setObjectName(cmd::NewFileDropDown);
    // Its items are placed when it first opens.
    TDeferredMenuItems::Defer(dropDown);
    // QT_TR_NOOP only marks the captions for the translation tools; the lookup happens at
    // tr(caption) in the loop, in the language set at that moment. The first member becomes the
    // action's object name, by which the handlers are attached later.
    const std::pair<const char *, const char *> items[] = {
        {cmd::btn_newfile_php, QT_TR_NOOP("PHP")},
        {cmd::btn_newfile_html, QT_TR_NOOP("HTML/XHTML")},
        {cmd::btn_newfile_multi, QT_TR_NOOP("Multi - PHP/HTML/CSS/XML")},
        {cmd::btn_newfile_css, QT_TR_NOOP("CSS")},
        {cmd::btn_newfile_xml, QT_TR_NOOP("XML")},
        {cmd::btn_newfile_js, QT_TR_NOOP("JavaScript")},
        {cmd::btn_newfile_vb, QT_TR_NOOP("VBScript")},
        {cmd::btn_newfile_sql, QT_TR_NOOP("SQL")},
        {cmd::btn_newfile_perl, QT_TR_NOOP("Perl")},
        {cmd::btn_newfile_java, QT_TR_NOOP("Java")},
        {cmd::btn_newfile_csharp, QT_TR_NOOP("C#")},
        {cmd::btn_newfile_python, QT_TR_NOOP("Python")},
        {cmd::btn_newfile_ruby, QT_TR_NOOP("Ruby")},
        {cmd::btn_newfile_smarty, QT_TR_NOOP("Smarty")},
        {cmd::btn_newfile_none, QT_TR_NOOP("&No syntax")}};
    for (const auto &[name, caption] : items) {
        QAction *item = TDeferredMenuItems::AddItem(dropDown, tr(caption));
        item->setObjectName(QLatin1String(name));
        // A closed drop-down holds no keys: the window does.
        FForm->addAction(item);
    }
}

// Expects the toolbar, the New action and the drop-down to exist already, because it finds them by
// object name. Handlers are attached by command name, so one name can serve several items.
void TMainNewDocuments::CreateNewDocumentCommands()
{
    // Binds one handler to every item the binder lists under a name. The handler is taken by value
    // and copied into each binding, so it outlives this function; a name with no items simply
    // binds nothing.
    auto connectItem = [this](const char *name, std::function<void()> handler) {
        for (QAction *item : FForm->Binder()->Items(name))
            FForm->Binder()->Bind(item, this, handler);
    };
    // The toolbar's New makes a PHP document at one click; its arrow offers the other kinds.
    if (auto *toolbar = FForm->findChild<QToolBar *>(cmd::ToolbarStandard)) {
        QAction *newItem = FForm->findChild<QAction *>(cmd::ItemNew);
        // The button is the widget the toolbar made for the action, so it can be had only once the
        // action is on the toolbar. When there is no such button the cast gives null and the menu
        // is not attached.
        if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(newItem))) {
            button->setMenu(FForm->findChild<QMenu *>(cmd::NewFileDropDown));
            // MenuButtonPopup splits the button: the main part still triggers the action, and only
            // the arrow opens the menu.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    connectItem(cmd::btn_new_file, [this] { btn_new_fileClick(); });
    for (const char *name : {cmd::btn_newfile_php, cmd::MenuItemFileNewPHP})
        connectItem(name, [this] { NewPHP(); });
    for (const char *name : {cmd::btn_newfile_html, cmd::MenuItemFileNewHTML})
        connectItem(name, [this] { NewHTML(); });
    // Menu item, toolbar item, highlighter item.
    const struct
    {
        // A null name means that side has no item to bind from this table. Python and Ruby leave
        // the toolbar side null because their toolbar items are bound separately below, with a
        // different format argument; filling it in here would bind them twice.
        const char *menuItem;
        const char *toolbarItem;
        const char *syntaxItem;
    } kinds[] = {{cmd::MenuItemFileNewCSS, cmd::btn_newfile_css, cmd::SyntaxItemCSS},
                 {cmd::MenuItemFileNewXML, cmd::btn_newfile_xml, cmd::SyntaxItemXML},
                 {cmd::MenuItemFileNewJS, cmd::btn_newfile_js, cmd::SyntaxItemJS},
                 {cmd::MenuItemFileNewVB, cmd::btn_newfile_vb, cmd::SyntaxItemVB},
                 {cmd::MenuItemFileNewSQL, cmd::btn_newfile_sql, cmd::SyntaxItemSQL},
                 {cmd::MenuItemFileNewPerl, cmd::btn_newfile_perl, cmd::SyntaxItemPerl},
                 {cmd::MenuItemFileNewJava, cmd::btn_newfile_java, cmd::SyntaxItemJava},
                 {cmd::MenuItemFileNewCSharp, cmd::btn_newfile_csharp, cmd::SyntaxItemCSharp},
                 {nullptr, cmd::btn_newfile_smarty, cmd::SyntaxItemSmarty},
                 {cmd::MenuItemFileNewMulti, cmd::btn_newfile_multi, cmd::SyntaxItemMulti},
                 {cmd::MenuItemFileNewEmpty, cmd::btn_newfile_none, cmd::SyntaxItemNone},
                 {cmd::MenuItemFileNewPython, nullptr, cmd::SyntaxItemPython},
                 {cmd::MenuItemFileNewRuby, nullptr, cmd::SyntaxItemRuby}};
    for (const auto &kind : kinds) {
        // The lambda captures this string by value, since the loop variable is gone by the time
        // the command runs.
        const QString syntaxItem = QLatin1String(kind.syntaxItem);
        for (const char *name : {kind.menuItem, kind.toolbarItem}) {
            if (name)
                connectItem(name, [this, syntaxItem] { NewKind(syntaxItem); });
        }
    }
    // The toolbar drop-down's Python and Ruby keep the format of the empty document.
    connectItem(cmd::btn_newfile_python, [this] { NewKind(cmd::SyntaxItemPython, false); });
    connectItem(cmd::btn_newfile_ruby, [this] { NewKind(cmd::SyntaxItemRuby, false); });
    connectItem(cmd::btn_duplicate, [this] { actCloneFile(); });
    CreateStartPageNewDocuments();
}

// The common start of every new document. It leaves an empty, unmodified, focused window, and
// callers adjust it afterwards. Because documentOpened is emitted here, its listeners run before a
// caller such as NewPHP has loaded text or NewKind has changed the highlighter.
TMainChildForm *TMainNewDocuments::New()
{
    // Raised before the name is built, so each call passes a new number to UntitledName.
    ++FUntitledCount;
    const QString name =
        UntitledName(TfrmConstants::Text(TMsg::lblDefaultFilename), FUntitledCount);
    // Never read from disk: a file of that name in the working folder is not this document.
    TMainChildForm *window = FForm->CreateDocumentFromStream(QByteArray(), name);
    window->actUpdate();
    // The default highlighter depends on the intelligent highlighter setting. NewPHP relies on
    // this choice and selects none itself; NewHTML overrides it only when the setting is off.
    window->SelectHighlighterItem(
        FForm->Settings().Checked(QStringLiteral("cb_intelligent_highlighter.Checked"))
            ? cmd::SyntaxItemMulti2
            : cmd::SyntaxItemPHP);
    // Clears the changed mark after the setup steps, so a document the user has not touched does
    // not count as edited.
    window->EditMemo()->SetModified(false);
    window->InitializeEditorCaret();
    window->EditMemo()->ensureCursorVisible();
    window->EditMemo()->setFocus();
    FForm->LinkToCodeManager(window);
    emit FForm->documentOpened(window);
    return window;
}

// With an authoring service present, the New command is handed over to it entirely; the PHP
// template is the fallback for a host without one.
void TMainNewDocuments::btn_new_fileClick()
{
    if (IAuthoringService *authoring = FForm->Host().Authoring)
        authoring->btn_new_fileClick();
    else
        NewPHP();
}

// Opens a default document and then replaces its highlighter. Passing false for applyDefaultFormat
// leaves the file format as New() made it.
TMainChildForm *TMainNewDocuments::NewKind(const QString &syntaxItem, bool applyDefaultFormat)
{
    TMainChildForm *window = New();
    window->SelectHighlighterItem(syntaxItem);
    if (applyDefaultFormat)
        window->ApplyDefaultFileFormat();
    return window;
}

TMainChildForm *TMainNewDocuments::NewPHP()
{
    // The window comes first because the template needs two things from it: the untitled file name
    // and the editor's line ending.
    TMainChildForm *window = New();
    TTemplateValues values;
    const TUserValues user = TUserValues::Read();
    values.UserName = UserName();
    values.Email = user.UserEmail;
    values.Company = user.UserCompany;
    values.Project = FForm->MainStatusBar()->ProjectTitle();
    values.FileName = GetFileName(window->File().FFileName);
    values.Now = QDateTime::currentDateTime();
    const TExpandedTemplate expanded = ExpandTemplate(
        FForm->TemplatePHP(), values, LineBreakText(window->EditMemo()->LineEnding()));
    window->EditMemo()->LoadText(expanded.Text);
    // The caret position comes from the expanded template, so it is valid only after that text has
    // been loaded.
    window->EditMemo()->SetCaret(expanded.CaretLine, expanded.CaretColumn);
    // Loading the template is not a user's edit, so the changed mark is cleared again after New()
    // did so.
    window->EditMemo()->SetModified(false);
    window->InitializeEditorCaret();
    window->ApplyDefaultFileFormat();
    return window;
}

// Fills a new document with the HTML skeleton. The order matters: format, then the charset read
// from it, then the text that declares that charset, and only then the caret.
TMainChildForm *TMainNewDocuments::NewHTML()
{
    TMainChildForm *window = New();
    // When the setting is on, the Multi2 highlighter chosen by New() stays in place.
    if (!FForm->Settings().Checked(QStringLiteral("cb_intelligent_highlighter.Checked")))
        window->SelectHighlighterItem(cmd::SyntaxItemHTML);
    const int version = FForm->Settings().Int(QStringLiteral("cbVersionHTML.ItemIndex"));
    // The format first: the skeleton declares the encoding the document will be saved in.
    window->ApplyDefaultFileFormat();
    const QString charset = CharsetName(window->Saving()->WriteOptions().WrittenEncoding());
    window->EditMemo()->LoadText(
        NewHtmlDocumentText(version, UserName(), window->File().FFileName,
                            LineBreakText(window->EditMemo()->LineEnding()), charset));
    window->SetNewFileKind(QStringLiteral("html"));
    window->EditMemo()->SetModified(false);
    window->EditMemo()->SetCaret(NewHtmlCaretLine, 1);
    // Scrolls the view so that the caret's line sits in the middle; it has to follow SetCaret to
    // centre the right line.
    window->EditMemo()->SendScintilla(QsciScintilla::SCI_VERTICALCENTRECARET);
    window->InitializeEditorCaret();
    return window;
}

// Duplicates the active document's text, caret and scroll position into a new untitled window.
// Returns null when no document is open.
TMainChildForm *TMainNewDocuments::actCloneFile()
{
    TMainChildForm *source = FForm->ActiveDocument();
    if (!source)
        return nullptr;
    // Position, scroll and text are read before New() opens and focuses another window.
    int line = 0, index = 0;
    source->EditMemo()->getCursorPosition(&line, &index);
    const int topLine = source->EditMemo()->firstVisibleLine();
    const QString text = source->EditMemo()->text();
    TMainChildForm *window = New();
    // The copy is new text: it counts as a change, so closing it asks to save.
    window->EditMemo()->setText(text);
    // The caret can be placed only once the text is there. The first visible line is set last,
    // because moving the caret may scroll the view.
    window->EditMemo()->setCursorPosition(line, index);
    window->EditMemo()->setFirstVisibleLine(topLine);
    return window;
}

// --- The start page's New File tree
// ----------------------------------------------------------------

namespace {

// Document-kind nodes have image index 8, the SQL group 9. Each node keeps its untranslated
// caption as its key, so the kinds are found in any interface language.
constexpr int kKindImage = 8;
constexpr int kGroupImage = 9;
// Holds the image index as plain data; the popup and the run command read it to tell a kind from
// the group.
constexpr int kImageRole = Qt::UserRole;
constexpr int kKindKeyRole = Qt::UserRole + 1;

// One row of the start page's tree. The caption is both the text to translate and the key by which
// the row is found again, so captions must stay unique across the two tables.
struct TNewDocumentKind
{
    const char *caption;
    const char *syntaxItem; // null: the PHP template, the HTML skeleton or an SQL dialect
    // Set only in the SQL dialect rows; -1 marks a row that has no dialect.
    int dialect = -1;
};

const TNewDocumentKind kNewDocumentKinds[] = {
    {QT_TRANSLATE_NOOP("TMainForm", "PHP"), nullptr},
    {QT_TRANSLATE_NOOP("TMainForm", "HTML"), nullptr},
    {QT_TRANSLATE_NOOP("TMainForm", "CSS"), cmd::SyntaxItemCSS},
    {QT_TRANSLATE_NOOP("TMainForm", "Smarty"), cmd::SyntaxItemSmarty},
    {QT_TRANSLATE_NOOP("TMainForm", "XML"), cmd::SyntaxItemXML},
    {QT_TRANSLATE_NOOP("TMainForm", "JavaScript"), cmd::SyntaxItemJS},
    {QT_TRANSLATE_NOOP("TMainForm", "VBScript"), cmd::SyntaxItemVB},
    {QT_TRANSLATE_NOOP("TMainForm", "Perl"), cmd::SyntaxItemPerl},
    {QT_TRANSLATE_NOOP("TMainForm", "Java"), cmd::SyntaxItemJava},
    {QT_TRANSLATE_NOOP("TMainForm", "C#"), cmd::SyntaxItemCSharp},
    {QT_TRANSLATE_NOOP("TMainForm", "Python"), cmd::SyntaxItemPython},
    {QT_TRANSLATE_NOOP("TMainForm", "Ruby"), cmd::SyntaxItemRuby},
    {QT_TRANSLATE_NOOP("TMainForm", "No syntax"), cmd::SyntaxItemNone},
};

// The dialects of the SQL group, in the order of the shared highlighter's dialect list.
const TNewDocumentKind kSqlDialectKinds[] = {
    {QT_TRANSLATE_NOOP("TMainForm", "Standard"), nullptr, sqlStandard},
    {QT_TRANSLATE_NOOP("TMainForm", "MySQL"), nullptr, sqlMySQL},
    {QT_TRANSLATE_NOOP("TMainForm", "MSSQL 2K"), nullptr, sqlMSSQL2K},
    {QT_TRANSLATE_NOOP("TMainForm", "MSSQL 7"), nullptr, sqlMSSQL7},
    {QT_TRANSLATE_NOOP("TMainForm", "Ingres"), nullptr, sqlIngres},
    {QT_TRANSLATE_NOOP("TMainForm", "Interbase 6"), nullptr, sqlInterbase6},
    {QT_TRANSLATE_NOOP("TMainForm", "Oracle"), nullptr, sqlOracle},
    {QT_TRANSLATE_NOOP("TMainForm", "Sybase"), nullptr, sqlSybase},
};

// Adds a node at the end of the parent, or at the top level when parent is null; the tree owns it
// either way. The shown text is translated while the key keeps the source caption.
QTreeWidgetItem *addKindNode(QTreeWidget *tree, QTreeWidgetItem *parent, const char *caption,
                             int image)
{
    auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, QCoreApplication::translate("TMainForm", caption));
    node->setData(0, kImageRole, image);
    node->setData(0, kKindKeyRole, QString::fromLatin1(caption));
    return node;
}

void setNodeBold(QTreeWidgetItem *node, bool bold)
{
    // The tree reports a null item when there was no previous current node, as on the first
    // selection, or when none is current any more.
    if (!node)
        return;
    QFont font = node->font(0);
    font.setBold(bold);
    node->setFont(0, font);
}

} // namespace

// Builds the tree, its run action and its popup menu. Activating a node and choosing the popup's
// item both trigger the same action, so both end in actNewDocumentTreeRunExecute. The start page
// must exist before this is called.
void TMainNewDocuments::CreateStartPageNewDocuments()
{
    NewDocumentTreeview = new QTreeWidget(FForm->StartPage());
    NewDocumentTreeview->setObjectName(QStringLiteral("NewDocumentTreeview"));
    NewDocumentTreeview->setHeaderHidden(true);
    NewDocumentTreeview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    NewDocumentTreeview->setContextMenuPolicy(Qt::CustomContextMenu);
    NewDocumentTreeview->setFocusPolicy(Qt::ClickFocus);
    // The kinds in their order, the SQL group (with its dialects) after VBScript.
    for (const TNewDocumentKind &kind : kNewDocumentKinds) {
        addKindNode(NewDocumentTreeview, nullptr, kind.caption, kKindImage);
        // VBScript is the seventh row, so SQL becomes the eighth top-level node and Perl the
        // ninth.
        if (kind.syntaxItem && QLatin1String(kind.syntaxItem) == cmd::SyntaxItemVB) {
            QTreeWidgetItem *sql = addKindNode(NewDocumentTreeview, nullptr,
                                               QT_TRANSLATE_NOOP("TMainForm", "SQL"), kGroupImage);
            for (const TNewDocumentKind &dialect : kSqlDialectKinds)
                addKindNode(NewDocumentTreeview, sql, dialect.caption, kKindImage);
        }
    }
    // Expands only nodes that already exist, so it follows the loop that adds the dialects.
    NewDocumentTreeview->expandAll();
    auto *caption = new QLabel(tr("New File"), FForm->StartPage());
    if (auto *layout = qobject_cast<QVBoxLayout *>(FForm->StartPage()->layout())) {
        // Inserts before the layout's last item. With three items the label goes to index 2; the
        // count is then 4, so the tree goes to index 3, just below the label, and the old last
        // item stays at the end.
        layout->insertWidget(layout->count() - 1, caption);
        layout->insertWidget(layout->count() - 1, NewDocumentTreeview, 1);
    }

    auto *run = new QAction(FForm);
    run->setObjectName(cmd::actNewDocumentTreeRun);
    FForm->Binder()->Bind(run, this, &TMainNewDocuments::actNewDocumentTreeRunExecute);
    // Double click and Enter run the selected kind.
    connect(NewDocumentTreeview, &QTreeWidget::itemActivated, run, &QAction::trigger);
    // Keeps only the current node bold by undoing the previous one at each change.
    connect(NewDocumentTreeview, &QTreeWidget::currentItemChanged, this,
            [](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                setNodeBold(previous, false);
                setNodeBold(current, true);
            });

    PopupNewDocument = new QMenu(NewDocumentTreeview);
    PopupNewDocument->setObjectName(cmd::PopupNewDocument);
    QAction *create = PopupNewDocument->addAction(tr("Create a New File"));
    create->setObjectName(cmd::btn_newdocument);
    FForm->Binder()->Bind(create, run, &QAction::trigger);
    connect(NewDocumentTreeview, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) {
                // The item's caption and state are brought up to date before the menu shows. The
                // requested point is in viewport coordinates, so the viewport does the mapping to
                // the screen.
                PopupNewDocumentPopup();
                PopupNewDocument->popup(NewDocumentTreeview->viewport()->mapToGlobal(at));
            });
}

// Fits the popup's item to the selected node. A CSS node (image 8) gives "Create a New CSS File",
// enabled; the SQL group (image 9) gives the plain caption, disabled. With nothing selected the
// item keeps its last state.
void TMainNewDocuments::PopupNewDocumentPopup()
{
    const QList<QTreeWidgetItem *> selected = NewDocumentTreeview->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *node = selected.first();
    QAction *create = PopupNewDocument->findChild<QAction *>(cmd::btn_newdocument);
    const bool kind = node->data(0, kImageRole).toInt() == kKindImage;
    create->setText(kind ? tr("Create a New %1 File").arg(node->text(0)) : tr("Create a New File"));
    create->setEnabled(kind);
}

// Creates the document for the selected node. Returns null when nothing is selected or the node is
// the SQL group, which only holds the dialects.
TMainChildForm *TMainNewDocuments::actNewDocumentTreeRunExecute()
{
    const QList<QTreeWidgetItem *> selected = NewDocumentTreeview->selectedItems();
    if (selected.isEmpty() || selected.first()->data(0, kImageRole).toInt() != kKindImage)
        return nullptr;
    const QString key = selected.first()->data(0, kKindKeyRole).toString();
    // PHP and HTML are tested first because their rows have a null syntaxItem, which the table
    // search below passes over.
    if (key == QLatin1String("PHP"))
        return NewPHP();
    if (key == QLatin1String("HTML"))
        return NewHTML();
    for (const TNewDocumentKind &kind : kNewDocumentKinds) {
        if (kind.syntaxItem && key == QLatin1String(kind.caption))
            return NewKind(QLatin1String(kind.syntaxItem));
    }
    // For example, "MySQL" matches no row of the first table, then matches the second row here: an
    // SQL document opens and sqlMySQL is selected on it. The dialect comes after NewKind because
    // it applies to the window that call returns.
    for (const TNewDocumentKind &dialect : kSqlDialectKinds) {
        if (key == QLatin1String(dialect.caption)) {
            TMainChildForm *window = NewKind(cmd::SyntaxItemSQL);
            window->SelectSqlDialect(dialect.dialect);
            return window;
        }
    }
    return nullptr;
}
