// New documents: empty ones for each language, the PHP template and the HTML skeleton, and
// Duplicate.
#include "codeintel/WebCodeManager.h"
#include "shell/dlgConstants.h"
#include "shell/uDocumentWriter.h"
#include "shell/uGeneral.h"
#include "shell/uNewDocument.h"
#include "shell/ui/Main.h"
#include "shell/ui/MainCld.h"
#include "shell/ui/uCodeEditor.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <pwd.h>
#include <unistd.h>

namespace {

// The user's name for templates: the full name of the login when the system knows one, else the
// login name.
QString userName()
{
    // The entry lives in storage owned by the C library that a later lookup may overwrite, so its
    // fields are copied into strings at once.
    if (const passwd *entry = getpwuid(getuid())) {
        // The field can hold several parts separated by commas, with the full name first: "Full
        // Name,Room 1" gives "Full Name".
        const QString gecos =
            QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0);
        if (!gecos.trimmed().isEmpty())
            return gecos.trimmed();
        return QString::fromLocal8Bit(entry->pw_name);
    }
    // Reached only when the system has no entry for the user id; the result is empty if the
    // variable is not set.
    return qEnvironmentVariable("USER");
}

} // namespace

// Ties the New items to their handlers by object name. The items must exist before this runs,
// because later ones are not picked up, and it should run once: a second run would connect every
// handler again and one click would open two documents.
void TMainForm::CreateNewDocumentCommands()
{
    // Several actions may carry the same name, for instance in a menu and in a toolbar drop-down,
    // and each gets the handler. A name that matches nothing is passed over silently.
    auto connectItem = [this](const char *name, std::function<void()> handler) {
        for (QAction *item : findChildren<QAction *>(QLatin1String(name)))
            connect(item, &QAction::triggered, this, handler);
    };
    // The Multi item sits after HTML in the New submenu.
    if (QMenu *newMenu = findChild<QMenu *>(QStringLiteral("MenuItemFileNew"))) {
        // Inserting before the CSS item puts Multi right after HTML. If CSS is not found,
        // insertAction appends at the end. The item has to be made before the table below is
        // connected, which looks it up by name.
        QAction *css = findChild<QAction *>(QStringLiteral("btn_newfile_css"));
        auto *multi = new QAction(tr("Multi - PHP/HTML/CSS/XML"), newMenu);
        multi->setObjectName(QStringLiteral("btn_newfile_multi"));
        newMenu->insertAction(css, multi);
    }
    connectItem("btn_new_file", [this] { NewPHP(); });
    connectItem("btn_newfile_php", [this] { NewPHP(); });
    connectItem("btn_newfile_html", [this] { NewHTML(); });
    const std::pair<const char *, const char *> kinds[] = {
        {"btn_newfile_css", "SyntaxItemCSS"},       {"btn_newfile_xml", "SyntaxItemXML"},
        {"btn_newfile_js", "SyntaxItemJS"},         {"btn_newfile_vb", "SyntaxItemVB"},
        {"btn_newfile_sql", "SyntaxItemSQL"},       {"btn_newfile_perl", "SyntaxItemPerl"},
        {"btn_newfile_java", "SyntaxItemJava"},     {"btn_newfile_csharp", "SyntaxItemCSharp"},
        {"btn_newfile_smarty", "SyntaxItemSmarty"}, {"btn_newfile_multi", "SyntaxItemMulti"},
        {"btn_newfile_none", "SyntaxItemNone"}};
    for (const auto &[name, item] : kinds) {
        // The handler keeps its own copy of the text, as the table is local and gone when the
        // items are clicked.
        const QString syntaxItem = QLatin1String(item);
        connectItem(name, [this, syntaxItem] { NewKind(syntaxItem); });
    }
    // The toolbar drop-down's Python and Ruby keep the format of the empty document.
    connectItem("btn_newfile_python",
                [this] { NewKind(QStringLiteral("SyntaxItemPython"), false); });
    connectItem("btn_newfile_ruby", [this] { NewKind(QStringLiteral("SyntaxItemRuby"), false); });
    connectItem("btn_duplicate", [this] { actCloneFile(); });
}

// The base of every other New method here and of Duplicate: opens an empty window under the next
// untitled name, picks the starting highlighter and registers the document with the code manager.
// The callers then replace text or highlighter in the window it returns.
TMainChildForm *TMainForm::New()
{
    // Counted up before use and not lowered here, so each call asks for a name with a new number.
    ++FUntitledCount;
    const QString name =
        UntitledName(TfrmConstants::Text(TMsg::lblDefaultFilename), FUntitledCount);
    // Never read from disk: a file of that name in the working folder is not this document.
    TMainChildForm *window = CreateDocumentFromStream(QByteArray(), name);
    window->actUpdate();
    window->SelectHighlighterItem(
        FSettings.Checked(QStringLiteral("cb_intelligent_highlighter.Checked"))
            ? QStringLiteral("SyntaxItemMulti2")
            : QStringLiteral("SyntaxItemPHP"));
    // Cleared after the highlighter is set, so an untouched document does not count as changed.
    window->EditMemo->SetModified(false);
    window->InitializeEditorCaret();
    window->EditMemo->ensureCursorVisible();
    window->EditMemo->setFocus();
    // The code manager is told of the file first, then of the editor showing it, and last that
    // this editor is the active one.
    FCodeManager->AddFile(name);
    FCodeManager->OpenEditor(name, window->EditMemo);
    FCodeManager->SetActiveEditor(window->EditMemo);
    return window;
}

// New has already chosen a PHP or mixed highlighter; this overrides it. With applyDefaultFormat
// false the document keeps the format New gave it.
TMainChildForm *TMainForm::NewKind(const QString &syntaxItem, bool applyDefaultFormat)
{
    TMainChildForm *window = New();
    window->SelectHighlighterItem(syntaxItem);
    if (applyDefaultFormat)
        window->ApplyDefaultFileFormat();
    return window;
}

TMainChildForm *TMainForm::NewPHP()
{
    TMainChildForm *window = New();
    TTemplateValues values;
    values.UserName = userName();
    // Takes the status bar's text as it stands, so without a project the template receives the
    // label's "No project loaded" wording.
    values.Project = ProjectLabel ? ProjectLabel->text() : TfrmConstants::Text(TMsg::lblNoProject);
    values.FileName = GetFileName(window->FFileName);
    values.Now = QDateTime::currentDateTime();
    // The template is expanded with the editor's own line break, so the text matches the line
    // ending the document has at this point.
    const TExpandedTemplate expanded =
        ExpandTemplate(FTemplatePHP, values, LineBreakText(window->EditMemo->LineEnding()));
    window->EditMemo->LoadText(expanded.Text);
    // The caret position refers to the expanded text and is set only once that is loaded. Clearing
    // the modified flag also has to follow the load.
    window->EditMemo->SetCaret(expanded.CaretLine, expanded.CaretColumn);
    window->EditMemo->SetModified(false);
    window->InitializeEditorCaret();
    window->ApplyDefaultFileFormat();
    return window;
}

TMainChildForm *TMainForm::NewHTML()
{
    TMainChildForm *window = New();
    // With the intelligent highlighter on, New has selected SyntaxItemMulti2 and that choice
    // stays.
    if (!FSettings.Checked(QStringLiteral("cb_intelligent_highlighter.Checked")))
        window->SelectHighlighterItem(QStringLiteral("SyntaxItemHTML"));
    // The same setting gives the code manager its HTML version, so skeleton and parser follow one
    // choice.
    const int version = FSettings.Int(QStringLiteral("cbVersionHTML.ItemIndex"));
    window->EditMemo->LoadText(NewHtmlDocumentText(version, userName(), window->FFileName,
                                                   LineBreakText(window->EditMemo->LineEnding())));
    window->FNewFileKind = QStringLiteral("html");
    window->EditMemo->SetModified(false);
    window->EditMemo->SetCaret(NewHtmlCaretLine, 1);
    // Scrolls the caret's line to the middle of the view, so the caret must be placed first.
    window->EditMemo->SendScintilla(QsciScintilla::SCI_VERTICALCENTRECARET);
    window->InitializeEditorCaret();
    window->ApplyDefaultFileFormat();
    return window;
}

// Copies text, caret and scroll position of the active document into a new untitled one; the
// highlighter is the one New chooses. Returns null when no document is open.
TMainChildForm *TMainForm::actCloneFile()
{
    TMainChildForm *source = ActiveDocument();
    if (!source)
        return nullptr;
    // All of this is read before New runs, because New moves the focus and the active editor to
    // the new window.
    int line = 0, index = 0;
    source->EditMemo->getCursorPosition(&line, &index);
    const int topLine = source->EditMemo->firstVisibleLine();
    const QString text = source->EditMemo->text();
    TMainChildForm *window = New();
    // The copy is new text: it counts as a change, so closing it asks to save.
    window->EditMemo->setText(text);
    window->EditMemo->setCursorPosition(line, index);
    // Set last, because placing the caret may scroll the view to it.
    window->EditMemo->setFirstVisibleLine(topLine);
    return window;
}
