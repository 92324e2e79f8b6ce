// The insert commands and the small insertion dialogs on an open document: what each puts around
// or in place of the selection, where the selection and the caret end, and what the dialogs'
// controls do to each other.
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/uMainNewDocuments.h"
#include "authoring/uBodyTagImport.h"
#include "authoring/uPhpInsertTexts.h"
#include "authoring/ui/controls/uHTMLColorPalette.h"
#include "authoring/ui/controls/uScreenColorPicker.h"
#include "authoring/ui/controls/uUpDownBox.h"
#include "authoring/ui/dialogs/css/dlgCssImport.h"
#include "authoring/ui/dialogs/css/dlgCssImportRule.h"
#include "authoring/ui/dialogs/css/dlgCssMediaRule.h"
#include "authoring/ui/dialogs/css/dlgCssSelectorClass.h"
#include "authoring/ui/dialogs/css/dlgCssSelectorContextual.h"
#include "authoring/ui/dialogs/css/dlgCssSelectorSimple.h"
#include "authoring/ui/dialogs/css/uMediaTypesGroup.h"
#include "authoring/ui/dialogs/dlgDivContainer.h"
#include "authoring/ui/dialogs/dlgFont.h"
#include "authoring/ui/dialogs/dlgHyperlink.h"
#include "authoring/ui/dialogs/dlgMeta.h"
#include "authoring/ui/dialogs/dlgNewFile.h"
#include "authoring/ui/dialogs/dlgOpenWindow.h"
#include "authoring/ui/dialogs/dlgSpecialCharacters.h"
#include "authoring/ui/dialogs/forms/dlgFormButton.h"
#include "authoring/ui/dialogs/uFileBrowseField.h"
#include "authoring/ui/panels/uSnippetListPanel.h"
#include "authoring/ui/uHtmlInsertCommands.h"
#include "authoring/ui/uInsertionChannel.h"
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uMainItems.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"

#include "../MenuClicks.h"
#include "../ModalReply.h"
#include "../ScreenPixels.h"
#include "EditorMarks.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidgetAction>

#include <tuple>

using namespace EditorMarks;

// One main window serves all the tests, so what a test changes in it lasts. smartyFromCaptions()
// puts the captions back, horizontalLine() the markup version, and insertSubmenusOpenWhole() hides
// the PHP toolbar again. A new test that changes the window should do likewise.
class TestInsertCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Built in initTestCase(), once the settings folder has been redirected, and deleted in
    // cleanupTestCase().
    TMainForm *m_form = nullptr;

    TInsertionChannel *channel() { return TMainAssembly::AuthoringCommands(*m_form)->Channel; }
    TCodeEditor *newDocument(const QString &marked)
    {
        // Both line-end settings are made before the text goes in, so that inserts over several
        // lines break with "\n" as the expected strings do. The marks ‸ and ⟨ ⟩ set the caret and
        // the selection. The editor belongs to the window and must not be used after that closes.
        TMainChildForm *window = m_form->New();
        window->EditMemo()->SetLineEnding(1);
        window->EditMemo()->setEolMode(QsciScintilla::EolUnix);
        set(window->EditMemo(), marked);
        return window->EditMemo();
    }
    // Call this only with a document open, as the active document is used without a check.
    TCodeEditor *editor() { return TMainAssembly::ActiveDocument(*m_form)->EditMemo(); }
    // Looks the item up by object name, not by caption, so a test may change captions. The first
    // match is returned, or null when no item has the name.
    QAction *item(const QString &name)
    {
        return FindItems(m_form, TMainAssembly::MDIArea(*m_form), name).value(0);
    }
    // Shows the dialog without running it modally, so the test goes on and works its controls
    // itself. The QPointer turns null when the closed dialog is deleted, and the tests wait for
    // that.
    template <class Dialog> QPointer<Dialog> open()
    {
        QPointer<Dialog> dialog = new Dialog(channel(), m_form);
        dialog->show();
        return dialog;
    }
    // Selects the row whose first column is exactly `text`, in place of what was selected. No
    // mouse is involved, so the row may be scrolled out of sight. A text that isn't found fails
    // the test but leaves only this helper, and the caller runs on.
    static void select(QTreeWidget *list, const QString &text)
    {
        const QList<QTreeWidgetItem *> found = list->findItems(text, Qt::MatchExactly, 0);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        list->clearSelection();
        found.first()->setSelected(true);
    }
    // Runs an item of the main window and compares the document with `expected`.
    void triggerOn(const QString &name, const QString &marked, const QString &expected)
    {
        TCodeEditor *edit = newDocument(marked);
        QAction *action = item(name);
        // Checked before the trigger because a disabled action ignores trigger(). The failure then
        // names the item instead of showing an unchanged document.
        QVERIFY2(action, qPrintable(name));
        QVERIFY2(action->isEnabled(), qPrintable(name));
        action->trigger();
        QCOMPARE(get(edit), expected);
        // The document is closed here, so a test can call this several times and each call has a
        // document of its own. When the comparison fails, the helper returns before this point and
        // cleanup() closes the document.
        edit->SetModified(false);
        TMainAssembly::ActiveDocument(*m_form)->close();
    }

private slots:
    void initTestCase()
    {
        // Must come before the main form is built, so that the settings are read from and written
        // to the temporary folder.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm;
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        // Fixes the indent to one tab for the session. The expected texts are written with it, for
        // example "<ol>\n\t<li>" and "h1 {\n\t".
        TMainAssembly::Host(*m_form).Workbench.SessionFiles().IndentText = QStringLiteral("\t");
    }
    void cleanupTestCase() { delete m_form; }
    void cleanup()
    {
        // Runs after each test function, and for wraps() after each row, whether it passed or not.
        // The modified flag is cleared first so that changed text can't hold the close up.
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            window->EditMemo()->SetModified(false);
            window->close();
        }
        // Waits until the closed windows have left the list, because insertItemsWantADocument()
        // requires that none is open when it starts.
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

    // Qt Test runs these slots in the order declared here, not in the order of the definitions
    // below. A new test needs a declaration in this list to be run. wraps_data() isn't a test of
    // its own: it supplies the rows for wraps().
    void specialCharacters();
    void styleDialogs();
    void openWindowDialog();
    void simpleSelector();
    void classSelector();
    void contextualSelector();
    void wraps_data();
    void wraps();
    void smartyFromCaptions();
    void horizontalLine();
    void formatOptions();
    void fontBox();
    void paletteColors();
    void customAndMoreColors();
    void colorPicker();
    void colorPickerWithoutPixels();
    void importBody();
    void importBodyBadFiles();
    void htmlLaunchers();
    void markupToolbarRows();
    void insertItemsWantADocument();
    void insertSubmenusOpenWhole();
    void newFileDialog();
    void enterInTemplateCategories();
};

// The definitions stay out of the meta-object compiler's sight: it cannot read raw strings.
#ifndef Q_MOC_RUN

// The list shows the characters sorted; the chosen row's entity replaces the selection, a double
// click does the same, and OK without a row inserts nothing.
void TestInsertCommands::specialCharacters()
{
    // The document is kept through all four dialogs. Each insertion leaves the caret behind the
    // entity with nothing selected, so the next entity is added after it and the expected text
    // grows from step to step.
    TCodeEditor *edit = newDocument("a⟨x⟩b");
    QPointer<Tdlg_specialCharacters> dialog = open<Tdlg_specialCharacters>();
    QTreeWidget *list = dialog->lvCharacters;
    QCOMPARE(list->topLevelItemCount(), 70);
    QCOMPARE(list->headerItem()->text(0), QString("Character"));
    // In sorted order "&" comes before the letters, so it can't be the last row.
    QVERIFY(list->findItems("&", Qt::MatchExactly, 0).first() !=
            list->topLevelItem(list->topLevelItemCount() - 1));
    // The columns are the character, its description and its entity. The search goes through
    // column 2, so it also shows that the three belong to the same row.
    const QTreeWidgetItem *atilde = list->findItems("&atilde;", Qt::MatchExactly, 2).first();
    QCOMPARE(atilde->text(0), QString("ã"));
    QCOMPARE(atilde->text(1), QString("Small a tilde"));
    select(list, "©");
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(get(edit), QString("a&copy;‸b"));

    dialog = open<Tdlg_specialCharacters>();
    QTreeWidgetItem *ae = dialog->lvCharacters->findItems("Æ", Qt::MatchExactly, 0).first();
    // The signal is emitted directly instead of clicking twice with the mouse, so this tests what
    // the dialog does on it wherever the row is scrolled to.
    emit dialog->lvCharacters->itemDoubleClicked(ae, 0);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(get(edit), QString("a&copy;&AElig;‸b"));

    dialog = open<Tdlg_specialCharacters>();
    select(dialog->lvCharacters, "€");
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    // Compared without waiting for the dialog to go: the text has to be in the document by the
    // time the click returns.
    QCOMPARE(get(edit), QString("a&copy;&AElig;&euro;‸b"));

    dialog = open<Tdlg_specialCharacters>();
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(get(edit), QString("a&copy;&AElig;&euro;‸b"));
}

// The link, @import and @media dialogs write their fields; browsing fills the file box.
void TestInsertCommands::styleDialogs()
{
    TCodeEditor *edit = newDocument("‸");
    QPointer<Tdlg_cssimport> link = open<Tdlg_cssimport>();
    QCOMPARE(link->HeaderPanel->text(), QString("CSS: Import"));
    QVERIFY(link->findChild<QPushButton *>("btnBrowse"));
    // Calls what receives the chosen path, so no file dialog opens. The box gets only the file
    // name: "/tmp/some/site.css" becomes "site.css".
    link->Browse->FileChosen("/tmp/some/site.css");
    QCOMPARE(link->edt_url->text(), QString("site.css"));
    QTest::mouseClick(link->btnOk, Qt::LeftButton);
    QCOMPARE(get(edit), QString(R"(<link href="site.css" rel="stylesheet" type="text/css" />‸)"));

    set(edit, "‸");
    QPointer<Tdlg_cssimportrule> rule = open<Tdlg_cssimportrule>();
    QCOMPARE(rule->Types->Boxes.size(), 10);
    for (QCheckBox *box : rule->Types->Boxes)
        QVERIFY(!box->isChecked());
    // Checked before the file is chosen, so the box gets the whole path. Compare the link dialog
    // above, which keeps only "site.css".
    rule->findChild<QCheckBox *>("CheckboxFullpath")->setChecked(true);
    rule->Browse->FileChosen("/tmp/a.css");
    rule->findChild<QCheckBox *>("chk_print")->setChecked(true);
    rule->findChild<QCheckBox *>("chk_screen")->setChecked(true);
    // Puts a backslash before each quotation mark of the address, so url("/tmp/a.css") is written
    // as url(\"/tmp/a.css\").
    rule->chk_escape->setChecked(true);
    QTest::mouseClick(rule->btnOk, Qt::LeftButton);
    QCOMPARE(get(edit), QString(R"(@import url(\"/tmp/a.css\") print, screen;‸)"));

    set(edit, "‸");
    QPointer<Tdlg_cssmediarule> media = open<Tdlg_cssmediarule>();
    // The @media dialog has no escape box, and its pointer is null. Code that handles both rule
    // dialogs has to allow for that.
    QVERIFY(!media->chk_escape);
    media->findChild<QCheckBox *>("chk_all")->setChecked(true);
    QTest::mouseClick(media->btnOk, Qt::LeftButton);
    // With no selection the rule gets an empty line as its body, and the caret ends behind the
    // closing brace, not inside.
    QCOMPARE(get(edit), QString("@media all{\n\n}‸"));

    // Escape closes without a word.
    set(edit, "‸");
    media = open<Tdlg_cssmediarule>();
    // The keys go to the dialog itself. The document was reset to an empty one before, so any text
    // inserted on Escape would show in the comparison.
    QTest::keyClick(media, Qt::Key_Escape);
    QTRY_VERIFY(media.isNull());
    QCOMPARE(get(edit), QString("‸"));
}

// A scheme chosen from the drop-down and an address typed after it join without a blank; the
// browse button gives the whole path; the sizes start at 200 within 0 to 1000.
void TestInsertCommands::openWindowDialog()
{
    TCodeEditor *edit = newDocument("‸");
    QPointer<Tdlg_openwindow> dialog = open<Tdlg_openwindow>();
    QCOMPARE(dialog->btnOk->text(), QString("&Ok"));
    QVERIFY(dialog->CheckBox1->isChecked());
    QCOMPARE(dialog->sEdit1->value(), 200);
    QCOMPARE(dialog->sEdit2->maximum(), 1000);
    dialog->Edit1->setCurrentIndex(dialog->Edit1->findText("https://"));
    dialog->Edit1->lineEdit()->end(false);
    QTest::keyClicks(dialog->Edit1->lineEdit(), "x.org");
    // The blank is there on purpose: the window name must come out as "new_win" in the script.
    dialog->Edit2->setText("new win");
    // With CheckBox1, checked from the start, this makes two boxes checked, and the features begin
    // with "toolbar,status". The untouched sizes follow as height=200 and width=200.
    dialog->CheckBox3->setChecked(true);
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QCOMPARE(
        get(edit),
        QString(
            R"(window.open("https://x.org", "new_win","toolbar,status,height=200,width=200")‸)"));

    dialog = open<Tdlg_openwindow>();
    // The second dialog shows that a chosen file replaces the address with its whole path, unlike
    // the style sheet link, which takes the file name only.
    dialog->FileChosen("/tmp/page.html");
    QCOMPARE(dialog->Edit1->currentText(), QString("/tmp/page.html"));
    dialog->reject();
}

// Picking h1 puts the selection into the body of an h1 rule; OK waits for a selector.
void TestInsertCommands::simpleSelector()
{
    TCodeEditor *edit = newDocument("⟨color: red;⟩");
    QPointer<Tdlg_css_selector_simple> dialog = open<Tdlg_css_selector_simple>();
    QCOMPARE(dialog->HeaderPanel->text(), QString("CSS: Create Selector"));
    QCOMPARE(dialog->SectionLabel->text(), QString("Simple"));
    QCOMPARE(dialog->cssSIMPLE->topLevelItemCount(), 44);
    QVERIFY(dialog->cssSIMPLE->selectedItems().isEmpty());
    QVERIFY(!dialog->btnOk->isEnabled());
    // Calls accept() past the disabled button. With no selector the dialog has to stay usable: the
    // steps below choose h1 in this same dialog and insert the rule.
    dialog->accept();
    QVERIFY(!dialog.isNull());
    select(dialog->cssSIMPLE, "h1");
    QCOMPARE(dialog->cssSIMPLEedit->text(), QString("h1"));
    QVERIFY(dialog->btnOk->isEnabled());
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QTRY_VERIFY(dialog.isNull());
    // The former selection is now the body, one indent in, and is still selected, so the user can
    // go on typing over it.
    QCOMPARE(get(edit), QString("h1 {\n\t⟨color: red;⟩\n}"));

    // Escape closes without inserting.
    set(edit, "x‸");
    dialog = open<Tdlg_css_selector_simple>();
    // A selector is chosen before Escape, so the dialog has something it could insert. Without
    // this the unchanged text would prove little.
    select(dialog->cssSIMPLE, "p");
    QTest::keyClick(dialog->cssSIMPLE, Qt::Key_Escape);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(get(edit), QString("x‸"));
}

// p and note give p.note, Id gives p#note, an empty name p# with OK still enabled; a name typed
// with no element leaves the selector empty, and OK inserts the rule with an empty selector.
void TestInsertCommands::classSelector()
{
    TCodeEditor *edit = newDocument("‸");
    QPointer<Tdlg_css_selector_class> dialog = open<Tdlg_css_selector_class>();
    QVERIFY(dialog->RadioClass->isChecked());
    QVERIFY(!dialog->btnOk->isEnabled());
    // The selector box is put together from the element, "." or "#", and the name. The checks
    // follow it through each change: "p", then "p.note", "p#note" and "p#".
    select(dialog->cssCLASS, "p");
    QCOMPARE(dialog->cssCLASSedit1->text(), QString("p"));
    QTest::keyClicks(dialog->cssCLASSedit2, "note");
    QCOMPARE(dialog->cssCLASSedit1->text(), QString("p.note"));
    dialog->RadioId->click();
    QCOMPARE(dialog->cssCLASSedit1->text(), QString("p#note"));
    dialog->cssCLASSedit2->clear();
    QCOMPARE(dialog->cssCLASSedit1->text(), QString("p#"));
    QVERIFY(dialog->btnOk->isEnabled());
    // Another element with a name: the selector follows.
    dialog->cssCLASSedit2->setText("x");
    // Only the element is exchanged. The chosen "#" and the name "x" are kept, which gives
    // "div#x".
    select(dialog->cssCLASS, "div");
    QCOMPARE(dialog->cssCLASSedit1->text(), QString("div#x"));
    dialog->reject();

    dialog = open<Tdlg_css_selector_class>();
    QTest::keyClicks(dialog->cssCLASSedit2, "n");
    QVERIFY(dialog->cssCLASSedit1->text().isEmpty());
    // Typing the name alone is enough to enable OK. The selector stays empty, so the inserted rule
    // starts with the blank before its brace.
    QVERIFY(dialog->btnOk->isEnabled());
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(get(edit), QString(" {\n\t‸\n}"));
}

// ul and li give "ul li"; without an ancestor OK and the second list are disabled.
void TestInsertCommands::contextualSelector()
{
    TCodeEditor *edit = newDocument("‸");
    QPointer<Tdlg_css_selector_contextual> dialog = open<Tdlg_css_selector_contextual>();
    // On opening, OK and the second list are enabled although nothing has been chosen. So accept()
    // has to turn an incomplete selector down itself, which the next call checks.
    QVERIFY(dialog->btnOk->isEnabled());
    QVERIFY(dialog->cssCONTEXTUAL2->isEnabled());
    dialog->accept();
    QVERIFY(!dialog.isNull());
    select(dialog->cssCONTEXTUAL1, "ul");
    select(dialog->cssCONTEXTUAL2, "li");
    QCOMPARE(dialog->cssCONTEXTUALedit2->text(), QString("li"));
    // Emptying the ancestor box disables the second list and box but keeps the "li" chosen there.
    // Once "ul" is typed again, OK gives "ul li" without a second choice.
    dialog->cssCONTEXTUALedit1->clear();
    QVERIFY(!dialog->btnOk->isEnabled());
    QVERIFY(!dialog->cssCONTEXTUAL2->isEnabled());
    QVERIFY(!dialog->cssCONTEXTUALedit2->isEnabled());
    dialog->cssCONTEXTUALedit1->setText("ul");
    QVERIFY(dialog->cssCONTEXTUAL2->isEnabled());
    QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    QTRY_VERIFY(dialog.isNull());
    QCOMPARE(get(edit), QString("ul li {\n\t‸\n}"));
}

// Each row holds an item's object name and the texts expected before and after the selection. The
// horizontal line isn't among them: it replaces the selection and depends on the markup version,
// so horizontalLine() covers it.
void TestInsertCommands::wraps_data()
{
    // The column names must match the QFETCH names in wraps().
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // An empty text means nothing is put on that side. For btnCssSelector, "x ⟨word⟩ y" becomes "x
    // ⟨word⟩ {", an indented empty line and "} y". For btn_item_breakline the tag goes before the
    // word, which stays.
    const char *const rows[][3] = {
        // HTML
        {cmd::btn_item_bold, "<b>", "</b>"},
        {cmd::btn_item_italic, "<i>", "</i>"},
        {cmd::btn_item_underline, "<u>", "</u>"},
        {cmd::btn_item_strikeout, "<strike>", "</strike>"},
        {cmd::btn_item_leftalign, "<p align=\"left\">", "</p>"},
        {cmd::btn_item_centeralign, "<p align=\"center\">", "</p>"},
        {cmd::btn_item_rightalign, "<p align=\"right\">", "</p>"},
        {cmd::btn_item_justifyalign, "<p align=\"justify\">", "</p>"},
        {cmd::btn_item_newline, "<p>", "</p>"},
        {cmd::btn_item_breakline, "<br />", ""},
        {cmd::btn_item_nonbreakingspace, "&nbsp;", ""},
        {cmd::btn_item_heading1, "<h1>", "</h1>"},
        {cmd::btn_item_heading2, "<h2>", "</h2>"},
        {cmd::btn_item_heading3, "<h3>", "</h3>"},
        {cmd::btn_item_heading4, "<h4>", "</h4>"},
        {cmd::btn_item_heading5, "<h5>", "</h5>"},
        {cmd::btn_item_heading6, "<h6>", "</h6>"},
        {cmd::btn_item_letterspacing100, "<p style=\"line-height: 100%\">", "</p>"},
        {cmd::btn_item_letterspacing150, "<p style=\"line-height: 150%\">", "</p>"},
        {cmd::btn_item_letterspacing200, "<p style=\"line-height: 200%\">", "</p>"},
        {cmd::btn_item_preformatted, "<pre>", "</pre>"},
        {cmd::btn_item_teletype, "<tt>", "</tt>"},
        {cmd::btn_item_sample, "<samp>", "</samp>"},
        {cmd::btn_item_code, "<code>", "</code>"},
        {cmd::btn_item_variable, "<var>", "</var>"},
        {cmd::btn_item_keybord, "<kbd>", "</kbd>"},
        {cmd::btn_item_address, "<address>", "</address>"},
        {cmd::btn_item_longquotation, "<blockquote>", "</blockquote>"},
        {cmd::btn_item_shortquotation, "<q>", "</q>"},
        {cmd::btn_item_abbreviation, "<abbr>", "</abbr>"},
        {cmd::btn_item_acronym, "<acronym>", "</acronym>"},
        {cmd::btn_item_textdirection, "<bdo>", "</bdo>"},
        {cmd::btn_item_definitionterm, "<dfn>", "</dfn>"},
        {cmd::btn_item_citation, "<cite>", "</cite>"},
        {cmd::btn_item_insertion, "<ins>", "</ins>"},
        {cmd::btn_item_emphasis, "<em>", "</em>"},
        {cmd::btn_item_strong, "<strong>", "</strong>"},
        {cmd::btn_item_sub, "<sub>", "</sub>"},
        {cmd::btn_item_sup, "<sup>", "</sup>"},
        {cmd::btnListNumbered, "<ol>\n\t<li>", "</li>\n</ol>"},
        {cmd::btnListBulleted, "<ul>\n\t<li>", "</li>\n</ul>"},
        {cmd::btn_doctype_html_strict,
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
         "\"http://www.w3.org/TR/html4/strict.dtd\">",
         ""},
        {cmd::btn_doctype_html3, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">", ""},
        {cmd::btn_doctype_html2, "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">", ""},
        // JavaScript and CSS
        {"btnJavaScript", "<script type=\"text/javascript\">\n\t", "\n</script>"},
        {"btnJavaScriptFunction", "function (", "){\n\n}"},
        {"btnJavaScriptMsgAlert", "alert(\"", "\")"},
        {"btnJavaScriptMsgConfirm", "confirm(\"", "\")"},
        {"btnJavaScriptMsgPrompt", "prompt(\"", "\", \"\")"},
        {"btnJavaScriptDocumentWrite", "document.write('", "')"},
        {"btnCss", "<style type=\"text/css\">\n\t", "\n</style>"},
        {"btnCssSelector", "", " {\n\t\n}"},
        // Smarty
        {"btnSmartyComment", "{* ", " *}"},
        {"btnSmartyVariable", "{$", "}"},
        {"btn_smarty_built_in_func_1", "{capture name=\"\" assign=\"\"}", "{/capture}"},
        {"btn_smarty_built_in_func_2", "{config_load file=\"",
         "\" section=\"\" scope=\"\" global=\"\"}"},
        {"btn_smarty_built_in_func_4", "{foreachelse}", ""},
        {"btn_smarty_built_in_func_6", "{elseif}", ""},
        {"btn_smarty_built_in_func_7", "{else}", ""},
        {"btn_smarty_built_in_func_11", "{ldelim}", "{rdelim}"},
        {"btn_smarty_built_in_func_16", "{strip}", "{/strip}"},
        {"btn_smarty_custom_func_1", "{assign var=\"", "\" value=\"\"}"},
        {"btn_smarty_custom_func_19", "{html_options values=\"",
         "\" output=\"\" selected=\"\" options=\"\" name=\"\"}"},
        {"btn_smarty_custom_func_18", "{textformat style=\"",
         "\" indent=\"\" indent_first=\"\" indent_char=\"\" wrap=\"\" wrap_char=\"\" "
         "wrap_cut=\"\" assign=\"\" value=\"\"}"},
        {"btn_smarty_class_var_11", "$caching", ""},
        {"btn_smarty_class_met_3", "assign(", ")"},
        {"btn_smarty_class_met_35", "postfilter(", ")"},
    };
    // The item's name also names the row, so a failure tells which command is wrong and one row
    // can be run alone. Qt Test stores the C strings as QString, as the columns ask.
    for (const auto &row : rows)
        QTest::newRow(row[0]) << row[0] << row[1] << row[2];
}

// Each wrap around a selected word keeps the word selected, the caret at its start; without a
// selection the caret stands between the two texts.
void TestInsertCommands::wraps()
{
    QFETCH(QString, item);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // For btn_item_bold this expects "x <b>⟨word⟩</b> y", and the next call, without a selection,
    // "x <b>‸</b>y". Each call opens and closes a document of its own.
    triggerOn(item, "x ⟨word⟩ y", "x " + before + "⟨word⟩" + after + " y");
    triggerOn(item, "x ‸y", "x " + before + "‸" + after + "y");
}

// The class items read their caption at the click: a changed caption changes the text, and a
// method caption without "()" inserts nothing.
void TestInsertCommands::smartyFromCaptions()
{
    QAction *method = item("btn_smarty_class_met_1");
    QAction *variable = item("btn_smarty_class_var_1");
    // Both captions are kept because the items belong to the shared main window.
    const QString methodCaption = method->text();
    const QString variableCaption = variable->text();
    // The caption "render()" is inserted with the caret between its parentheses.
    method->setText("render()");
    triggerOn("btn_smarty_class_met_1", "‸", "render(‸)");
    method->setText("render");
    triggerOn("btn_smarty_class_met_1", "a‸", "a‸");
    variable->setText("$x");
    triggerOn("btn_smarty_class_var_1", "‸", "$x‸");
    // A failed check in triggerOn() leaves only that helper, so the captions are put back in that
    // case too.
    method->setText(methodCaption);
    variable->setText(variableCaption);
}

// The line follows the markup version; the break line does not.
void TestInsertCommands::horizontalLine()
{
    // The setting lasts beyond this test, so its value is read first and written back at the end.
    const int version =
        TMainAssembly::Host(*m_form).Workbench.Settings().Int("cbVersionHTML.ItemIndex");
    // At index 2 the line is "<hr>", and at index 3 below it is "<hr />". The break line is tested
    // at both and stays "<br />". The line replaces the selected "x" instead of wrapping it.
    TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("cbVersionHTML.ItemIndex", 2);
    triggerOn(cmd::btn_item_horizontalline, "a⟨x⟩b", "a<hr>‸b");
    triggerOn(cmd::btn_item_breakline, "‸", "<br />‸");
    TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("cbVersionHTML.ItemIndex", 3);
    triggerOn(cmd::btn_item_horizontalline, "a‸b", "a<hr />‸b");
    triggerOn(cmd::btn_item_breakline, "‸", "<br />‸");
    TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("cbVersionHTML.ItemIndex", version);
}

// The format list wraps as the menu's commands do; "Normal" is shown at start.
void TestInsertCommands::formatOptions()
{
    THtmlInsertCommands *html = TMainAssembly::AuthoringCommands(*m_form)->HtmlCommands;
    QComboBox *list = html->FormatOptions;
    QCOMPARE(list->currentText(), QString("Normal"));
    QCOMPARE(list->count(), 16);
    TCodeEditor *edit = newDocument("⟨w⟩");
    list->setCurrentIndex(list->findText("Numbered List"));
    // setCurrentIndex() doesn't emit activated(), which Qt sends only when the user chooses an
    // entry. So the signal is emitted here to run the command.
    emit list->activated(list->currentIndex());
    const QString fromList = get(edit);
    set(edit, "⟨w⟩");
    // The same text is wrapped once from the list and once from the menu item. The two results are
    // compared with each other and then with the literal text, so both can't be wrong in the same
    // way.
    item(cmd::btnListNumbered)->trigger();
    QCOMPARE(get(edit), fromList);
    QCOMPARE(fromList, QString("<ol>\n\t<li>⟨w⟩</li>\n</ol>"));
    set(edit, "‸");
    list->setCurrentIndex(list->findText("Defined Term"));
    emit list->activated(list->currentIndex());
    QCOMPARE(get(edit), QString("<dl>\n\t<dt>‸</dt>\n</dl>"));
}

// A font picked in the list replaces the selection with its name.
void TestInsertCommands::fontBox()
{
    QComboBox *fonts = TMainAssembly::AuthoringCommands(*m_form)->HtmlCommands->FontBox;
    QVERIFY(fonts->count() > 0);
    // The font may not be installed on the machine running the test, so its preselection is
    // checked only when the list has it.
    if (fonts->findText("Times New Roman") >= 0)
        QCOMPARE(fonts->currentText(), QString("Times New Roman"));
    TCodeEditor *edit = newDocument("a⟨x⟩b");
    // Takes the last entry, whichever font that is, and compares with the box's own text, so the
    // test needs no particular font.
    fonts->setCurrentIndex(fonts->count() - 1);
    emit fonts->activated(fonts->currentIndex());
    QCOMPARE(get(edit), "a" + fonts->currentText() + "‸b");
}

// Setting the palette inserts the colour text; Default inserts black and is checked exactly
// while the colour is black; the Colors button inserts the current colour.
void TestInsertCommands::paletteColors()
{
    THtmlInsertCommands *html = TMainAssembly::AuthoringCommands(*m_form)->HtmlCommands;
    TCodeEditor *edit = newDocument("⟨x⟩");
    // 255, 128 and 0 are FF, 80 and 00 in hexadecimal, hence "#FF8000". Setting the colour inserts
    // it at once and replaces the selected "x".
    html->HTMLColorPalette->SetColor(QColor(255, 128, 0));
    QCOMPARE(get(edit), QString("#FF8000‸"));
    QVERIFY(!html->ClrDefault->isChecked());
    // The button inserts the current colour again behind the first, so the text now holds it
    // twice.
    item(cmd::bColorButton)->trigger();
    QCOMPARE(get(edit), QString("#FF8000#FF8000‸"));
    set(edit, "‸");
    html->ClrDefault->trigger();
    QCOMPARE(get(edit), QString("#000000‸"));
    QVERIFY(html->ClrDefault->isChecked());
    // A swatch of the opened drop-down clicked: it closes the drop-down.
    set(edit, "‸");
    QMenu *dropDown = html->bColorButton->menu();
    dropDown->popup(html->bColorButton->mapToGlobal(QPoint(0, 0)));
    // The click below needs the drop-down on screen, with its swatches laid out and visible.
    QVERIFY(QTest::qWaitForWindowExposed(dropDown));
    // A swatch's object name ends in its colour as six hexadecimal digits, here pure blue.
    auto *swatch = html->HTMLColorPalette->findChild<QToolButton *>("Swatch0000FF");
    QVERIFY(swatch);
    QVERIFY(swatch->isVisible());
    QTest::mouseClick(swatch, Qt::LeftButton);
    QCOMPARE(get(edit), QString("#0000FF‸"));
    QTRY_VERIFY(!dropDown->isVisible());
}

// Custom... confirmed inserts the chosen colour once, cancelled nothing; More Colors... the same
// through the colour dialog.
void TestInsertCommands::customAndMoreColors()
{
    THtmlInsertCommands *html = TMainAssembly::AuthoringCommands(*m_form)->HtmlCommands;
    TCodeEditor *edit = newDocument("‸");
    {
        TModalReply reply([](QWidget *modal) {
            auto *dialog = qobject_cast<QColorDialog *>(modal);
            QVERIFY(dialog);
            dialog->setCurrentColor(QColor(0, 255, 0));
            dialog->accept();
        });
        item(cmd::btnColorsCustom)->trigger();
    }
    QCOMPARE(get(edit), QString("#00FF00‸"));
    // The palette takes over the custom colour as its current one, and the text shows it inserted
    // only once.
    QCOMPARE(html->HTMLColorPalette->Color(), QColor(0, 255, 0));
    {
        // Two cancels, one for Custom... and one for More Colors... The count of 2 shows that both
        // dialogs came up, without which the unchanged text would prove nothing.
        const auto reject = [](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); };
        TModalReply reply({reject, reject});
        item(cmd::btnColorsCustom)->trigger();
        item(cmd::btn_item_morecolors)->trigger();
        QCOMPARE(reply.Seen, 2);
    }
    QCOMPARE(get(edit), QString("#00FF00‸"));
    {
        // Accepted untouched, the colour dialog gives "#000000", not the green the palette holds
        // at this point.
        TModalReply reply([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
        item(cmd::btnColorsMoreColors)->trigger();
    }
    QCOMPARE(get(edit), QString("#00FF00#000000‸"));
}

// The picker gives the window back in the state it found it; a cancelled pick inserts nothing.
void TestInsertCommands::colorPicker()
{
    TCodeEditor *edit = newDocument("‸");
    QImage screen(40, 30, QImage::Format_RGB32);
    // The picture has one colour all over, so the exact place of the click doesn't matter. 1, 2
    // and 254 are 01, 02 and FE, which also checks that small values keep their leading zero.
    screen.fill(QColor(1, 2, 254));
    const auto desktop = showOnScreen(screen);
    const Qt::WindowStates state = m_form->windowState();
    Qt::WindowStates during;
    {
        TModalReply reply([&](QWidget *modal) {
            // The state has to be read inside the reply, because the window is minimized only
            // while the picker is up.
            during = m_form->windowState();
            QVERIFY(qobject_cast<TScreenColorPicker *>(modal));
            QTest::mouseClick(modal, Qt::LeftButton, {}, QPoint(3, 3));
        });
        // The screen is read once the window has gone, on a later pass of the loop.
        item(cmd::btn_item_colorpicker)->trigger();
        // Waits inside the block, because the reply must still exist when the picker comes up.
        // Leaving the block right after the trigger would let the picker open with nobody to
        // answer it.
        QTRY_COMPARE(reply.Seen, 1);
    }
    QVERIFY(during & Qt::WindowMinimized);
    QCOMPARE(m_form->windowState(), state);
    QCOMPARE(get(edit), QString("#0102FE‸"));
    {
        TModalReply reply([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
        item(cmd::btnColorsColorPicker)->trigger();
        // The second way to the picker, from the colours menu, opens late as well and needs the
        // same wait before its reply goes away.
        QTRY_COMPARE(reply.Seen, 1);
    }
    QCOMPARE(get(edit), QString("#0102FE‸"));
}

// Without a picture of the screen a message says so, and the window comes back as it was.
void TestInsertCommands::colorPickerWithoutPixels()
{
    // Unless the screen can't be read, the test hands its own name to runWithoutScreenPixels() and
    // ends here. The steps below run only in that state. The string has to follow when this
    // function is renamed.
    if (!withoutScreenPixels())
        return runWithoutScreenPixels("colorPickerWithoutPixels");
    TCodeEditor *edit = newDocument("‸");
    const Qt::WindowStates state = m_form->windowState();
    {
        TModalReply reply([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
        item(cmd::btn_item_colorpicker)->trigger();
        QTRY_COMPARE(reply.Seen, 1);
        QVERIFY(reply.Text.contains("screen"));
    }
    // Compared with the state taken before the command, not with a fixed one, so it holds however
    // the window was shown.
    QCOMPARE(m_form->windowState(), state);
    QCOMPARE(get(edit), QString("‸"));
}

// A body start tag over two lines is inserted joined, in its own letter case, in place of the
// selection; a file without one gives the message.
void TestInsertCommands::importBody()
{
    QTemporaryDir dir;
    const QString page = dir.filePath("page.html");
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The tag is broken by a CRLF followed by two blanks. The break goes and the blanks stay, so
    // the result has two blanks before "Text". The second, plain <body> shows that the first tag
    // in the file is the one taken.
    file.write("<html>\r\n<head></head>\r\n<BODY bgcolor=\"#fff\"\r\n  Text=\"#000\">\r\nx\r\n"
               "<body>\r\n</html>\r\n");
    // Closed before the import, so that the written bytes are in the file when it is read.
    file.close();
    THtmlInsertCommands *html = TMainAssembly::AuthoringCommands(*m_form)->HtmlCommands;
    TCodeEditor *edit = newDocument("a⟨sel⟩b");
    html->ImportBodyTag(page);
    QCOMPARE(get(edit), QString("a<BODY bgcolor=\"#fff\"  Text=\"#000\">‸b"));

    const QString plain = dir.filePath("plain.txt");
    QFile other(plain);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("no tag here\n");
    other.close();
    {
        TModalReply reply([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
        html->ImportBodyTag(plain);
        // The whole message is compared, path included, so a change to its wording has to be made
        // here as well.
        QCOMPARE(reply.Text, "No <body> tag where found in " + plain);
    }
    QCOMPARE(get(edit), QString("a<BODY bgcolor=\"#fff\"  Text=\"#000\">‸b"));

    // The menu item asks for the file first; cancelled, nothing happens.
    TModalReply cancel([](QWidget *modal) {
        QVERIFY(qobject_cast<QFileDialog *>(modal));
        static_cast<QDialog *>(modal)->reject();
    });
    // The reply above must be in place first, because the item opens a modal file dialog and
    // returns only when that is closed.
    item(cmd::btnHtmlImportBody)->trigger();
    QCOMPARE(cancel.Seen, 1);
}

// A binary file, a large one, a tag no ">" closes and a pipe: nothing inserted, no hang.
void TestInsertCommands::importBodyBadFiles()
{
    QTemporaryDir dir;
    // Writes a file into the temporary folder and returns its path, or an empty string when it
    // can't be opened.
    auto write = [&dir](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(bytes);
        return file.fileName();
    };
    // The literal is split after \x7f because the E that follows would otherwise be read as
    // another hexadecimal digit. The length is given because of the zero bytes: 4 for the start, 3
    // zeros and 8 for "<body x>" make 15. Without it the array would end at the first zero.
    const QString binary = write("a.bin", QByteArray("\x7f"
                                                     "ELF\0\0\0<body x>",
                                                     15));
    // With no ">" and twice MaxBodyTagLength letters after "<body ", the tag runs past the limit,
    // and the search has to give up.
    const QString unclosed =
        write("unclosed.html", "<body " + QByteArray(2 * MaxBodyTagLength, 'a'));
    // The tag starts only after 9 MiB of blanks, so reading just the beginning of the file
    // wouldn't find it.
    const QString large = write("large.html", QByteArray(9 * 1024 * 1024, ' ') +
                                                  "<Body\nid=\"x\">" + QByteArray(1000, 'z'));
    THtmlInsertCommands *html = TMainAssembly::AuthoringCommands(*m_form)->HtmlCommands;
    TCodeEditor *edit = newDocument("‸");
    {
        TModalReply reply({[](QWidget *m) { static_cast<QDialog *>(m)->accept(); },
                           [](QWidget *m) { static_cast<QDialog *>(m)->accept(); }});
        html->ImportBodyTag(binary);
        html->ImportBodyTag(unclosed);
        // One message for each of the two files.
        QCOMPARE(reply.Seen, 2);
    }
    QCOMPARE(get(edit), QString("‸"));
    // A large file is scanned for its tag.
    html->ImportBodyTag(large);
    QCOMPARE(get(edit), QString("<Bodyid=\"x\">‸"));
    // A pipe or a missing file: nothing, not even a message.
    set(edit, "‸");
    const QString fifo = dir.filePath("fifo");
    // Nothing ever writes to this pipe, so opening it for reading in the ordinary way would block
    // and the test would never end. mkfifo is a Unix command, so the test needs such a system.
    QCOMPARE(QProcess::execute("mkfifo", {fifo}), 0);
    // Without a reply of its own it serves only to count the modal windows, and none may come up.
    TModalReply none;
    html->ImportBodyTag(fifo);
    html->ImportBodyTag(dir.filePath("missing.html"));
    QCOMPARE(none.Seen, 0);
    QCOMPARE(get(edit), QString("‸"));
}

namespace {

// The names of a toolbar's items in order: an item standing for a widget goes by the widget's
// name.
QStringList toolbarItems(QToolBar *toolbar)
{
    // Separators are left out, so the lists in markupToolbarRows() give the order of the buttons
    // but not their grouping.
    QStringList names;
    for (QAction *item : toolbar->actions()) {
        if (item->isSeparator())
            continue;
        QString name = item->objectName();
        // An item's own name goes first. Only when it is empty is the widget asked, as for a combo
        // box placed on the toolbar. With neither, an empty name is listed and the comparison
        // shows it.
        if (QWidget *widget = toolbar->widgetForAction(item); widget && name.isEmpty())
            name = widget->objectName();
        names << name;
    }
    return names;
}

// The items a user can still reach: enabled and visible, under menus that are enabled too, or
// holding a key of their own (a key runs an item whatever its menu).
void collectReachable(QAction *item, bool menusEnabled, const QStringList &exempt,
                      QStringList *reachable)
{
    // A hidden item ends the search here, so its whole submenu counts as out of reach.
    if (item->isSeparator() || !item->isVisible())
        return;
    const bool enabled = item->isEnabled();
    // An enabled item in a disabled menu isn't reported, unless it has a shortcut. An exempt name
    // excuses only the item itself: its submenu is still searched, and the entries there need
    // names of their own in the list.
    if (enabled && (menusEnabled || !item->shortcut().isEmpty()) &&
        !exempt.contains(item->objectName()))
        *reachable << QStringLiteral("%1 \"%2\"").arg(item->objectName(), item->text());
    // One disabled menu on the way down keeps `menusEnabled` false for everything below it,
    // however deep.
    if (QMenu *menu = item->menu()) {
        for (QAction *child : menu->actions())
            collectReachable(child, menusEnabled && enabled, exempt, reachable);
    }
}

} // namespace

// The markup toolbars hold their buttons in order, with their own captions; the Format menu
// gives the headings and line spacings submenus of their own.
void TestInsertCommands::markupToolbarRows()
{
    // Each row gives a toolbar's name, the menu item that shows it, and the names expected on it
    // from left to right.
    const std::tuple<const char *, const char *, QStringList> rows[] = {
        {cmd::ToolbarFormat,
         cmd::MenuItemOptionsToolbarFormat,
         {"FormatOptions", "FontBox", "ItemBold", "ItemItalic", "ItemUnderline", "ItemFont",
          "bColorButton"}},
        {cmd::ToolbarParagraph,
         cmd::MenuItemOptionsToolbarParagraph,
         {"ItemLeft", "ItemCenter", "ItemRight", "ItemJustify", "ItemParagraph"}},
        {cmd::ToolbarHTML,
         cmd::MenuItemOptionsToolbarHTML,
         {"ItemLink", "ItemImage", "ItemTable", "ItemList", "ItemLayer", "btnChar"}},
        {cmd::ToolbarForms,
         cmd::MenuItemOptionsToolbarForms,
         {"ItemForm", "ItemTextbox", "ItemTextarea", "ItemPassword", "ItemFileUpload", "ItemButton",
          "ItemSubmit", "ItemReset", "ItemImageButton", "ItemRadiobutton", "ItemCheckbox",
          "ItemCombobox", "ItemHidden"}},
    };
    for (const auto &[name, show, expected] : rows) {
        auto *toolbar = m_form->findChild<QToolBar *>(name);
        QVERIFY2(toolbar, name);
        // Shown as a user shows it: its buttons and widgets are made then.
        if (!toolbar->isVisible())
            chooseMenuItem(m_form, item(show));
        // Waits for the toolbar to appear, because its contents are read in the next line.
        QTRY_VERIFY2(toolbar->isVisible(), name);
        QCOMPARE(toolbarItems(toolbar), expected);
    }
    const std::pair<const char *, const char *> captions[] = {{"ItemLeft", "Left alignment"},
                                                              {"ItemParagraph", "New line"},
                                                              {"ItemJustify", "Justify"},
                                                              {"ItemLayer", "Layer"},
                                                              {"ItemTextarea", "Text box"},
                                                              {"ItemCombobox", "Dropdown"},
                                                              {"ItemFont", "Font"}};
    for (const auto &[name, caption] : captions)
        QCOMPARE(item(name)->text(), QString(caption));

    // HTML > Format > Headings and Line Spacing; the Paragraph submenu keeps neither.
    QMenu *format = item(cmd::btnFormat)->menu();
    QVERIFY(format);
    QMenu *headings = item("btn_item_headings")->menu();
    QMenu *spacing = item("btn_item_linespacing")->menu();
    // Both must exist before their titles are read and before they go into the loops below.
    QVERIFY(headings && spacing);
    QCOMPARE(headings->title(), QString("Headings"));
    QCOMPARE(spacing->title(), QString("Line Spacing"));
    // As the menus hold them once opened.
    for (QMenu *menu : {format, headings, spacing})
        TDeferredMenuItems::Place(menu);
    // A submenu stands in its parent's list as its menuAction(), so that is what to look for.
    QVERIFY(format->actions().contains(headings->menuAction()));
    QVERIFY(format->actions().contains(spacing->menuAction()));
    QStringList names;
    for (QMenu *menu : {headings, spacing})
        for (QAction *entry : menu->actions())
            names << entry->objectName();
    // The exact list also shows the order, with the headings first, and that neither submenu holds
    // a separator or another entry. The names are used again below for the Paragraph submenu.
    QCOMPARE(names, QStringList({"btn_item_heading1", "btn_item_heading2", "btn_item_heading3",
                                 "btn_item_heading4", "btn_item_heading5", "btn_item_heading6",
                                 "btn_item_letterspacing100", "btn_item_letterspacing150",
                                 "btn_item_letterspacing200"}));
    for (QAction *entry : item(cmd::btnParagraph)->menu()->actions())
        QVERIFY2(!names.contains(entry->objectName()), qPrintable(entry->objectName()));

    // A toolbar button runs the command of its menu twin.
    TCodeEditor *edit = newDocument("⟨x⟩");
    // The result must be the one wraps_data() expects of btn_item_justifyalign, the menu's item.
    item("ItemJustify")->trigger();
    QCOMPARE(get(edit), QString("<p align=\"justify\">⟨x⟩</p>"));
    QString seen;
    {
        TModalReply reply([&seen](QWidget *modal) {
            // The class name is read while the dialog is open and kept for the comparison, which
            // comes after it has closed.
            seen = QString::fromLatin1(modal->metaObject()->className());
            static_cast<QDialog *>(modal)->reject();
        });
        item("ItemLayer")->trigger();
    }
    QCOMPARE(seen, QString("Tdlg_divContainer"));
}

// With no document open, nothing on the authoring toolbars and menus that inserts can be
// reached; with a document they come back.
void TestInsertCommands::insertItemsWantADocument()
{
    // cleanup() of the test before has closed its documents. This check makes sure the test really
    // starts from that state.
    QVERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    // The phpDocumentor drop-down and its wizard stay usable without a document; the
    // beautifier's key formats the active document and inserts nothing.
    const QStringList exempt = {cmd::btn_toolbar_phpdoc, cmd::btn_phpdoc_toolbar,
                                cmd::btn_cb_current};
    // The toolbars and the menus both add to this one list, so a single check at the end covers
    // them.
    QStringList reachable;
    for (const char *name : {cmd::ToolbarFormat, cmd::ToolbarParagraph, cmd::ToolbarHTML,
                             cmd::ToolbarForms, cmd::ToolbarPHP}) {
        auto *toolbar = m_form->findChild<QToolBar *>(name);
        QVERIFY2(toolbar, name);
        for (QAction *entry : toolbar->actions())
            collectReachable(entry, true, exempt, &reachable);
    }
    for (const char *name : {cmd::MenuItemHTML, cmd::MenuItemPHP, cmd::MenuItemJavaScript,
                             cmd::MenuItemCSS, cmd::MenuItemSmarty, cmd::btn_dateandtime}) {
        QAction *entry = item(name);
        QVERIFY2(entry, name);
        collectReachable(entry, true, exempt, &reachable);
    }
    // All the items found are logged before the check, so one run shows the complete list instead
    // of only the first.
    for (const QString &entry : std::as_const(reachable))
        qWarning("reachable without a document: %s", qPrintable(entry));
    QVERIFY2(reachable.isEmpty(), qPrintable(QString("%1 items").arg(reachable.size())));

    newDocument("‸");
    // A sample from three of the toolbars: with a document open the items must be enabled again,
    // so the empty list above can't come from items that are always off.
    for (const char *name : {"ItemBold", "ItemLayer", "ItemHidden", "btnChar"})
        QVERIFY2(item(name) && item(name)->isEnabled(), name);
    QVERIFY(TMainAssembly::AuthoringCommands(*m_form)->HtmlCommands->FontBox->isEnabled());
}

namespace {

// Unlike toolbarItems(), this keeps each separator, as "-", so an expected list can say where the
// groups part.
QStringList itemNames(const QMenu *menu)
{
    QStringList names;
    for (const QAction *item : menu->actions())
        names << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
    return names;
}

// Clicks the item of an open menu and waits for its submenu.
QMenu *openSubmenu(QMenu *menu, QAction *entry)
{
    // Null means that the entry isn't in this menu, where a click would have no place to go, or
    // that its submenu didn't open in time. Callers check the result. The entry must have a
    // submenu.
    if (!menu->actions().contains(entry))
        return nullptr;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    if (!QTest::qWaitFor([entry] { return entry->menu()->isVisible(); }))
        return nullptr;
    return entry->menu();
}

} // namespace

// The insert submenus and the PHP toolbar's drop-downs hold every item, in order, the first time
// the user opens them, and run them; the items answer to their names before that.
void TestInsertCommands::insertSubmenusOpenWhole()
{
    TCodeEditor *edit = newDocument("a‸b");
    // The items have to be found by name before any menu has been opened, since shortcuts and
    // other code reach them that way.
    QVERIFY(item("btn_item_php_servervariables1"));
    QVERIFY(item("btn_toolbar_phpdoc_1"));

    // PHP > Server Variables > the first key, with the mouse.
    QAction *php = item(cmd::MenuItemPHP);
    QTest::mouseClick(m_form->menuBar(), Qt::LeftButton, {},
                      m_form->menuBar()->actionGeometry(php).center());
    QTRY_VERIFY(php->menu()->isVisible());
    QMenu *server = openSubmenu(php->menu(), item("btn_item_php_servervariables"));
    QVERIFY(server);
    // Built from the program's own table, with the item numbers counted from 1, so a variable
    // added there is expected here without a change to the test.
    QStringList expected;
    for (int i = 1; i <= PhpServerVariables().size(); ++i)
        expected << QStringLiteral("btn_item_php_servervariables%1").arg(i);
    QCOMPARE(itemNames(server), expected);
    QAction *first = item("btn_item_php_servervariables1");
    // The click goes to the middle of the item's place in the open menu, so the item is run as a
    // user runs it and not through trigger().
    QTest::mouseClick(server, Qt::LeftButton, {}, server->actionGeometry(first).center());
    QTRY_VERIFY(!php->menu()->isVisible());
    QCOMPARE(get(edit), "a" + PhpServerVariableText(PhpServerVariables().first()) + "‸b");

    // The hidden PHP toolbar shown from View > Toolbars: its Statements drop-down.
    auto *toolbar = m_form->findChild<QToolBar *>(cmd::ToolbarPHP);
    QVERIFY(toolbar && !toolbar->isVisible());
    chooseMenuItem(m_form, item(cmd::MenuItemOptionsToolbarPHP));
    // A failed check inside chooseMenuItem() leaves only that helper. Without this the test would
    // go on with a toolbar that isn't shown.
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY(toolbar->isVisible());
    auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(item("ItemPHPStatements")));
    QVERIFY(button && button->isEnabled());
    set(edit, "⟨x⟩");
    // The list is used again for the drop-down. An item's name is the Handler of its row without
    // the last five characters.
    expected.clear();
    for (const TInsertWrapText &row : PhpControlTexts(QString()))
        expected << QString::fromLatin1(row.Handler).chopped(5);
    // The file items follow a separator. Their order on the menu is 14, 16, 15, 17, so the numbers
    // don't give the place.
    expected << "-"
             << "itemPHPCS_14"
             << "itemPHPCS_16"
             << "itemPHPCS_15"
             << "itemPHPCS_17";
    // The drop-down runs while it is open: seen and chosen from there.
    QMenu *statements = button->menu();
    QStringList seen;
    // Has to be set up before the click: the click doesn't return while the drop-down is open, so
    // the code that reads it and chooses from it must run from the event loop inside.
    QTimer::singleShot(0, statements, [statements, &seen, this] {
        // If the drop-down never shows, `seen` stays empty and the comparison after the click
        // reports it.
        if (!QTest::qWaitFor([statements] { return statements->isVisible(); })) {
            statements->close();
            return;
        }
        seen = itemNames(statements);
        QAction *include = item("itemPHPCS_14");
        QTest::mouseClick(statements, Qt::LeftButton, {},
                          statements->actionGeometry(include).center());
        // A click that chose nothing must not leave the test waiting in the open drop-down.
        statements->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(!statements->isVisible());
    QCOMPARE(seen, expected);
    // The text expected of itemPHPCS_14, the first of the file items. Only its start is compared,
    // along with the former selection still being in the document.
    const TInsertWrapText wrap = PhpFileTexts().first();
    QVERIFY2(get(edit).startsWith(wrap.Before) && get(edit).contains("x"), qPrintable(get(edit)));
    // The same item hides the toolbar again. The start of this test requires it hidden, and the
    // tests after it share the window.
    chooseMenuItem(m_form, item(cmd::MenuItemOptionsToolbarPHP));
    QTRY_VERIFY(!toolbar->isVisible());
}

// The launchers open their dialogs modally, with their pre-fills.
void TestInsertCommands::htmlLaunchers()
{
    // All the dialogs of this test are opened on this one document and dismissed, so at the end
    // the text and the selection must be as they are here.
    newDocument("a⟨word⟩b");
    QString description;
    {
        TModalReply reply([&description](QWidget *modal) {
            auto *link = qobject_cast<Tdlg_hyperlink *>(modal);
            QVERIFY(link);
            // Copied out while the dialog exists. The comparison follows once the command has
            // returned.
            description = link->edt_description->text();
            link->reject();
        });
        item(cmd::btnHyperLink)->trigger();
    }
    QCOMPARE(description, QString("word"));
    {
        TModalReply reply([](QWidget *modal) {
            QVERIFY(qobject_cast<Tdlg_divContainer *>(modal));
            static_cast<QDialog *>(modal)->reject();
        });
        item(cmd::btnCssLayer)->trigger();
    }
    // The command has put the selected word into the channel, from which the dialogs take their
    // text. The font editor has a field of its own, checked below.
    QCOMPARE(channel()->MemoSelect, QString("word"));
    {
        TModalReply reply([](QWidget *modal) {
            QVERIFY(qobject_cast<Tdlg_font *>(modal));
            static_cast<QDialog *>(modal)->reject();
        });
        item(cmd::btn_item_font_editor)->trigger();
        QCOMPARE(reply.Seen, 1);
    }
    QCOMPARE(channel()->FontHolder, QString("word"));
    // The meta dialog does not hold the command up.
    item(cmd::btnMeta)->trigger();
    // The command returns with the dialog open, so it is looked up among the main window's
    // children instead of being answered by a reply.
    QPointer<Tdlg_meta> meta = m_form->findChild<Tdlg_meta *>();
    QVERIFY(meta);
    QVERIFY(meta->isVisible() && !meta->isModal());
    meta->close();
    QTRY_VERIFY(meta.isNull());
    // Three commands share one dialog, so its class wouldn't tell them apart. The title and the
    // button type already chosen do.
    const std::tuple<const char *, const char *, const char *> buttons[] = {
        {cmd::btnButton, "Push Button", "chk_button"},
        {cmd::btnSubmit, "Submit Button", "chk_submit"},
        {cmd::btnReset, "Reset Button", "chk_reset"}};
    for (const auto &[name, title, radio] : buttons) {
        QString seenTitle;
        bool checked = false;
        // `radio` is captured by an initializer because C++17 doesn't let a lambda capture a
        // structured binding by its name.
        TModalReply reply([&, radio = radio](QWidget *modal) {
            seenTitle = modal->windowTitle();
            checked = modal->findChild<QRadioButton *>(radio)->isChecked();
            static_cast<QDialog *>(modal)->reject();
        });
        item(name)->trigger();
        QCOMPARE(seenTitle, QString(title));
        QVERIFY(checked);
    }
    // The dialogs are named by their class as text, which the meta-object gives for any of them,
    // so their headers needn't be included. A renamed class has to be renamed here too.
    const std::pair<const char *, const char *> others[] = {
        {cmd::btnImage, "Tdlg_picture"},
        {cmd::btnTable, "Tdlg_table"},
        {cmd::btnList, "Tdlg_list"},
        {cmd::btnForm, "Tdlg_form_form"},
        {cmd::btnTextbox, "Tdlg_form_text"},
        {cmd::btnTextarea, "Tdlg_form_textbox"},
        {cmd::btnPassword, "Tdlg_form_password"},
        {cmd::btnFileupload, "Tdlg_form_file"},
        {cmd::btnImageButton, "Tdlg_form_image"},
        {cmd::btnRadio, "Tdlg_form_radiobutton"},
        {cmd::btnCheckbox, "Tdlg_form_checkbox"},
        {cmd::btnDropdown, "Tdlg_form_dropdown"},
        {cmd::btnHidden, "Tdlg_form_hidden"},
        {cmd::btnChar, "Tdlg_specialCharacters"},
        {cmd::btnFlash, "Tdlg_flash"},
        {cmd::btn_dateandtime, "Tdlg_datetime"},
        {cmd::btnJavaScriptWindowOpen, "Tdlg_openwindow"},
        {cmd::btnCssImport, "Tdlg_cssimport"},
        {cmd::btnCssImportRule, "Tdlg_cssimportrule"},
        {cmd::btnCssMediaRule, "Tdlg_cssmediarule"},
        {cmd::btnCssSelectorWizardSimple, "Tdlg_css_selector_simple"},
        {cmd::btnCssSelectorWizardClass, "Tdlg_css_selector_class"},
        {cmd::btnCssSelectorWizardbtnCssSelectorWizardContextual, "Tdlg_css_selector_contextual"},
    };
    for (const auto &[name, dialogClass] : others) {
        QString seen;
        TModalReply reply([&seen](QWidget *modal) {
            // Copied into the QString in the reply, since the dialog is gone by the time of the
            // comparison.
            seen = QLatin1String(modal->metaObject()->className());
            static_cast<QDialog *>(modal)->reject();
        });
        item(name)->trigger();
        QCOMPARE(seen, QString(dialogClass));
    }
    QCOMPARE(get(editor()), QString("a⟨word⟩b"));
}

// Ctrl+N opens the new-file dialog on "PHP": Enter makes a PHP document, Cancel nothing, and a
// chosen kind runs its own new-file command.
void TestInsertCommands::newFileDialog()
{
    QAction *newItem = item(cmd::btn_new_file);
    QCOMPARE(newItem->shortcut(), QKeySequence("Ctrl+N"));
    {
        TModalReply reply([](QWidget *modal) {
            auto *dialog = qobject_cast<Tdlg_newfile *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->HeaderPanel->text(), QString("New File"));
            QCOMPARE(dialog->lv_files->count(), 14);
            QCOMPARE(dialog->lv_files->currentItem()->text(), QString("PHP"));
            // The key goes to the list, not to the OK button, so this checks that Enter works
            // right after the dialog opens.
            QTest::keyClick(dialog->lv_files, Qt::Key_Return);
        });
        newItem->trigger();
    }
    QCOMPARE(TMainAssembly::Documents(*m_form).size(), 1);
    // A new PHP document gets SyntaxItemMulti2 when the intelligent highlighter is switched on in
    // the settings, and SyntaxItemPHP when not. The expected value follows the setting, so the
    // test holds with either.
    QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->CheckedHighlighterItem(),
             TMainAssembly::Host(*m_form).Workbench.Settings().Checked(
                 "cb_intelligent_highlighter.Checked")
                 ? QString(cmd::SyntaxItemMulti2)
                 : QString(cmd::SyntaxItemPHP));
    {
        TModalReply reply([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
        // The tab bar's command opens a modal dialog too. Cancelled, it must leave the count at
        // the one document made above.
        item(cmd::btnTabNew)->trigger();
        QCOMPARE(reply.Seen, 1);
    }
    QCOMPARE(TMainAssembly::Documents(*m_form).size(), 1);
    {
        TModalReply reply([](QWidget *modal) {
            auto *dialog = static_cast<Tdlg_newfile *>(modal);
            dialog->lv_files->setCurrentRow(2);
            // Makes sure that the row set by its number really is CSS. If the kinds are put in
            // another order, the test fails here and not at the document's highlighter.
            QCOMPARE(dialog->lv_files->currentItem()->text(), QString("CSS"));
            dialog->btnOk->click();
        });
        newItem->trigger();
    }
    QCOMPARE(TMainAssembly::Documents(*m_form).size(), 2);
    QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->CheckedHighlighterItem(),
             QString(cmd::SyntaxItemCSS));
}

// Enter in a category tree of the templates runs the entry selected in the new-document tree.
void TestInsertCommands::enterInTemplateCategories()
{
    QTreeWidget *tree = TMainAssembly::NewDocuments(*m_form)->NewDocumentTree();
    // The search is recursive because an entry may stand below a category and not at the top level
    // of the tree.
    const QList<QTreeWidgetItem *> xml =
        tree->findItems("XML", Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!xml.isEmpty());
    tree->setCurrentItem(xml.first());
    TMainFormAuthoringCommands *authoring = TMainAssembly::AuthoringCommands(*m_form);
    // Each Enter has to open exactly one more document. The earlier ones stay open, so the count
    // goes 1, 2, 3 over the three panels.
    int documents = 0;
    for (TSnippetListPanel *panel :
         {authoring->Snippets(), authoring->Templates(), authoring->StartTemplates}) {
        // The key goes to the panel's category tree, while the entry that is run was chosen in the
        // other tree. That is why all three panels give an XML document.
        QTest::keyClick(panel->Categories, Qt::Key_Return);
        ++documents;
        QCOMPARE(int(TMainAssembly::Documents(*m_form).size()), documents);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->CheckedHighlighterItem(),
                 QString(cmd::SyntaxItemXML));
    }
}

#endif

// The class is declared in this .cpp file, so the .moc include after this line has to stay: it
// brings in the meta-object code that lets Qt Test find the slots.
QTEST_MAIN(TestInsertCommands)
#include "test_insertcommands.moc"
