// The document window's highlighter choice: the checked item, the highlighter attached to the
// editor, and the item's colour scheme.

#include "shell/uUserData.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/document/uDocumentHighlighterMenu.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorLineSource.h"
#include "shell/ui/editor/uEditorMatching.h"
#include "shell/ui/editor/uMainHighlighters.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/mainform/uMainEditCommands.h"
#include "shell/ui/mainform/uMainItems.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebHighlighter.h"

#include <Qsci/qscilexer.h>

#include <QAction>
#include <QFileInfo>
#include <QLayout>
#include <QMdiArea>
#include <QToolBar>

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
    auto *toolbar = findChild<QToolBar *>(wnd::EditorToolbar);
    if (!toolbar) {
        toolbar = new QToolBar(widget());
        toolbar->setObjectName(wnd::EditorToolbar);
        toolbar->setIconSize(QSize(16, 16));
        if (auto *layout = qobject_cast<QBoxLayout *>(widget()->layout()))
            layout->insertWidget(0, toolbar);
    }
    FHighlighterMenu = new TDocumentHighlighterMenu(toolbar, &FMainForm->Settings(), this);
    FHighlighterMenu->ChooseItem = [this](const QString &item) { SelectHighlighterItem(item); };
    FHighlighterMenu->ChooseSqlDialect = [this](int dialect) { SelectSqlDialect(dialect); };
    FHighlighterMenu->Configure = [this] {
        FMainForm->ShowPreferencesPage(QStringLiteral("syntax highlighters"));
    };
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
    for (QAction *item : FindItems(this, nullptr, cmd::btn_localhost))
        item->setEnabled(localhost);
    for (const char *name :
         {cmd::btn_preview, cmd::btn_externalpreview_ie, cmd::btn_externalpreview_netscape,
          cmd::btn_externalpreview_firefox, cmd::btn_externalpreview_opera}) {
        for (QAction *item : FindItems(this, nullptr, QLatin1String(name)))
            item->setEnabled(preview);
    }
    if (!preview) {
        QAction *edit = FindItems(this, nullptr, cmd::btn_edit).value(0);
        if (edit && !(edit->isCheckable() && edit->isChecked()))
            edit->trigger();
    }
    // The main window's attribute list follows the new highlighter.
    if (auto *editCommands = FMainForm->findChild<TMainEditCommands *>())
        editCommands->actGetCurrentAttrExecute();
}

void TMainChildForm::SelectSqlDialect(int dialect)
{
    if (dialect < sqlStandard || dialect > sqlSybase)
        return;
    // Every SQL document follows the shared dialect (stockChanged re-attaches theirs).
    FMainForm->Highlighters()->SetSqlDialect(TSqlDialect(dialect));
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
        const QString name = QFileInfo(FFileName).fileName().toLower();
        iniFile = (!ini.isEmpty() && FFileName == ini) || name == QLatin1String("php.ini") ||
                  name == QLatin1String("php4.ini") || name == QLatin1String("php5.ini");
    }
    QsciLexer *lexer = hl->CreateLexer(FSyntaxItem, iniFile, EditMemo);
    QsciLexer *old = FLexer;
    FLexer = lexer;
    // Every style the highlighter sets would lay out the wrapped lines again: the lines are
    // wrapped once, after it is attached (in idle steps for a long document).
    const QsciScintilla::WrapMode wrap = EditMemo->wrapMode();
    if (wrap != QsciScintilla::WrapNone)
        EditMemo->setWrapMode(QsciScintilla::WrapNone);
    EditMemo->setLexer(lexer);
    if (wrap != QsciScintilla::WrapNone)
        EditMemo->setWrapMode(wrap);
    if (!lexer) {
        // Plain text in the editor's own font and colours.
        EditMemo->setFont(EditMemo->font());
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
