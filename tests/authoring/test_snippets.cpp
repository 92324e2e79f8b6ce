// Snippets and templates: the panels over the category files, the dialog, inserting snippets
// with their caret marker, templates as new documents, and the new PHP document template.
#include "app/document/MainCld.h"
#include "app/document/uDocumentContextMenu.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/commands/uMainEditCommands.h"
#include "authoring/uSnippetCategories.h"
#include "authoring/ui/dialogs/dlgAutoComplete.h"
#include "authoring/ui/dialogs/dlgSnippet.h"
#include "authoring/ui/panels/uSnippetListPanel.h"
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "shell/document/uFileIO.h"
#include "shell/document/uNewDocument.h"
#include "shell/settings/uUserData.h"
#include "shell/uXmlLists.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"

#include "EditorMarks.h"

#include "../ModalReply.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <optional>

using namespace EditorMarks;

// Drives the snippet and template panels of a real main form and checks what reaches the document,
// the panel lists and the XML files on disk. One form serves the whole run, while init() gives
// each test function a new folder and resets most of the recorded state. A typical test writes a
// category file and selects it with choose(), sets the fields that say how dialogs are answered,
// triggers a panel command, then compares. Modal dialogs opened on the way end up in answer(),
// which records what they showed before replying. cleanup() closes the documents and fails a test
// that leaves an unexpected message behind.
class TestSnippets : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Created once in initTestCase() and shared by all test functions, so settings, panels and the
    // chosen category carry over from one to the next unless a test or init() sets them again.
    TMainForm *m_form = nullptr;
    // The folder of the category files, new for each test function.
    QTemporaryDir *m_folder = nullptr;
    // Texts of the message boxes that are not questions. A test that expects one takes it out of
    // the list or is named in cleanup(), which otherwise fails on anything left here.
    QStringList m_messages;
    // What the next dialog answers: accepted with these fields, or cancelled.
    bool m_accept = true;
    // init() does not reset these two, so a test that accepts a snippet dialog sets both
    // beforehand.
    QString m_name, m_content;
    // One line for each snippet or template dialog, as it looked before answer() filled it in:
    // header, name, content, and " | cursor" when the caret marker button is visible. Editing the
    // snippet zeta with content z gives "Snippet :: Edit Snippet | zeta | z | cursor".
    QStringList m_headers;
    // The answer to the delete question (none expected while unset), and the questions asked.
    std::optional<bool> m_confirm;
    QStringList m_questions;
    // The path typed into the next file dialog (empty: Cancel), and the name it proposed.
    QString m_pick;
    QString m_proposed;
    // Answers every dialog of a test function as the fields above say.
    std::unique_ptr<TModalReply> m_answers;

    static QByteArray readFile(const QString &path)
    {
        QByteArray bytes;
        ReadBinaryFile(path, &bytes);
        return bytes;
    }
    TSnippetListPanel *snippets() { return TMainAssembly::AuthoringCommands(*m_form)->Snippets(); }
    TSnippetListPanel *templates()
    {
        return TMainAssembly::AuthoringCommands(*m_form)->Templates();
    }
    QString folder() const { return m_folder->path() + QLatin1Char('/'); }

    // Points a panel at the folder of the current test function. It only sets the path; the list
    // is read later, by SelectCategory() or LoadList().
    void prepare(TSnippetListPanel *panel) { panel->Folder = folder(); }
    // Runs while the code under test waits in a modal dialog, so each branch has to end by closing
    // that dialog, or the test would hang. Unknown dialogs and unplanned questions are put down as
    // failures and closed all the same.
    void answer(QWidget *modal)
    {
        if (auto *dialog = qobject_cast<Tdlg_snippet *>(modal)) {
            // Recorded before the fields are overwritten below, so that tests see what the dialog
            // proposed and not what was typed into it.
            m_headers << dialog->HeaderPanel->text() + " | " + dialog->Name() + " | " +
                             dialog->Content() +
                             (dialog->btnCursor->isVisible() ? " | cursor" : "");
            if (m_accept) {
                dialog->edt_snippetname->setText(m_name);
                dialog->SnippetMemo->setText(m_content);
            }
            // OK can stay disabled even after the fields are filled, for instance with an empty
            // name. Clicking it would then leave the dialog open, so Cancel is used instead.
            if (m_accept && dialog->btnOk->isEnabled())
                dialog->btnOk->click();
            else
                dialog->btnCancel->click();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal);
                   box && box->icon() == QMessageBox::Question) {
            m_questions << box->text();
            // The failure is noted first and the question still answered, with No, so that nothing
            // is deleted and the test can run on to report it.
            if (!m_confirm)
                m_answers->Failures << "an unexpected question: " + box->text();
            box->button(m_confirm.value_or(false) ? QMessageBox::Yes : QMessageBox::No)->click();
        } else if (box) {
            m_messages << box->text();
            box->button(QMessageBox::Ok)->click();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            // The proposed name is read before a path is typed, since typing replaces it. The line
            // edit is found by its object name, which Qt's own file dialog gives it.
            if (auto *name = files->findChild<QLineEdit *>("fileNameEdit"))
                m_proposed = name->text();
            if (m_pick.isEmpty())
                files->reject();
            else
                typeIntoFileDialog(files, m_pick);
        } else {
            m_answers->Failures << "unexpected " + TModalReply::Describe(modal);
            closeModal(modal);
        }
    }
    // A category's file holding these items, then that category chosen in the panel.
    void choose(TSnippetListPanel *panel, const QString &key, const TItemList &items)
    {
        // Keys are the short lower-case ones, such as "php" or "c#"; the file name is derived from
        // the category found. A failed check in this helper ends only the helper, not the test
        // function that called it, though the test still counts as failed.
        const TSnippetCategory *category = FindSnippetCategory(key);
        QVERIFY(category);
        // Snippets and templates go to differently named files in the same folder, so "c#" means
        // snippets_csharp.xml or templates_csharp.xml depending on the kind of panel.
        if (panel->Kind == TSnippetListPanel::pkSnippets)
            QVERIFY(SaveSnippetsXml(items, folder(), SnippetFileName(*category)));
        else
            QVERIFY(SaveTemplatesXml(items, folder(), TemplateFileName(*category)));
        QVERIFY(panel->SelectCategory(key));
    }
    void selectRow(TSnippetListPanel *panel, const QString &name)
    {
        // Matches the whole name in the first column. With several equal names the first row is
        // taken.
        const QList<QTreeWidgetItem *> rows = panel->List->findItems(name, Qt::MatchExactly);
        QVERIFY2(!rows.isEmpty(), qPrintable(name));
        panel->List->setCurrentItem(rows.first());
    }
    QStringList names(const TSnippetListPanel *panel) const
    {
        QStringList out;
        for (int i = 0; i < panel->List->topLevelItemCount(); ++i)
            out << panel->List->topLevelItem(i)->text(0);
        return out;
    }
    // Opens an empty document whose line breaks are known: 0 stands for CR LF, any other value for
    // LF. Both the editor's own setting and QScintilla's mode are set, so that the two agree when
    // text is inserted.
    TCodeEditor *newDocument(int lineEnding)
    {
        TMainChildForm *window = m_form->New();
        window->EditMemo()->SetLineEnding(lineEnding);
        window->EditMemo()->setEolMode(lineEnding == 0 ? QsciScintilla::EolWindows
                                                       : QsciScintilla::EolUnix);
        return window->EditMemo();
    }
    void closeDocuments()
    {
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            // Clearing the modified flag first keeps the close from having unsaved changes to ask
            // about.
            window->EditMemo()->SetModified(false);
            window->close();
        }
        // Waits for the list to become empty, as a closed window may go away only once the event
        // loop runs.
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

private slots:
    void initTestCase()
    {
        // Has to come before the form is created, so that configuration looked up through this
        // variable falls into the temporary folder and not into the user's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm;
        TMainAssembly::CreateProgramForms(*m_form);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    void init()
    {
        m_folder = new QTemporaryDir;
        m_messages.clear();
        m_headers.clear();
        m_accept = true;
        m_confirm.reset();
        m_questions.clear();
        m_pick.clear();
        m_proposed.clear();
        // The panels outlive the test function, so they have to leave the previous folder, which
        // cleanup() has deleted.
        prepare(snippets());
        prepare(templates());
        // The same handler is repeated 1000 times, so the number of dialogs a test opens does not
        // have to be known in advance.
        m_answers = std::make_unique<TModalReply>(
            QList<TModalReply::Handler>(1000, [this](QWidget *modal) { answer(modal); }));
    }
    void cleanup()
    {
        // The documents are closed while the answers are still in place, so a dialog raised by
        // closing would be answered too.
        closeDocuments();
        m_answers.reset();
        // A message nobody expected fails the test and is printed. The two named functions provoke
        // messages and check them themselves, and a test that has already failed is not reported a
        // second time.
        QVERIFY2(m_messages.isEmpty() || QTest::currentTestFailed() ||
                     QByteArray(QTest::currentTestFunction()) == "unreadableCategoryFile" ||
                     QByteArray(QTest::currentTestFunction()) == "dialog",
                 qPrintable(m_messages.join('\n')));
        delete m_folder;
    }
    void cleanupTestCase() { delete m_form; }

    void categories()
    {
        // The order matters as well as the names: it is the order of the rows in both trees, and
        // the check further down relies on PHP being row 1.
        const QStringList expected = {"General", "PHP",        "HTML",     "CSS",  "XML",
                                      "SQL",     "JavaScript", "VBScript", "Java", "Perl",
                                      "C#",      "Python",     "Ruby"};
        // The dock windows hold the panels.
        QCOMPARE(FindDockForm("frmDockCodeSnippets")->AdoptedPanel, snippets()->Container);
        QCOMPARE(FindDockForm("frmDockTemplates")->AdoptedPanel, templates()->Container);
        for (TSnippetListPanel *panel : {snippets(), templates()}) {
            QStringList captions;
            for (int i = 0; i < panel->Categories->topLevelItemCount(); ++i)
                captions << panel->Categories->topLevelItem(i)->text(0);
            QCOMPARE(captions, expected);
        }
        // A width of 0 still gives one blank, so a tab never vanishes from the text. With tabs
        // kept, the width plays no part and the unit is a single tab.
        QCOMPARE(SnippetIndentUnit(true, 0), QString(" "));
        QCOMPARE(SnippetIndentUnit(true, 3), QString("   "));
        QCOMPARE(SnippetIndentUnit(false, 3), QString("\t"));
        QCOMPARE(SnippetFileName(*FindSnippetCategory("c#")), QString("snippets_csharp.xml"));
        QCOMPARE(TemplateFileName(*FindSnippetCategory("general")),
                 QString("templates_general.xml"));
        // The chosen node is bold; New is enabled once a category is chosen.
        choose(snippets(), "php", {});
        QVERIFY(snippets()->Categories->currentItem()->font(0).bold());
        QVERIFY(snippets()->NewItem->isEnabled());
        QVERIFY(!snippets()->UseItem->isEnabled());
        choose(snippets(), "css", {});
        // Choosing CSS has to take the bold font off PHP again, so that one category at most looks
        // chosen.
        QVERIFY(!snippets()->Categories->topLevelItem(1)->font(0).bold());
    }

    // A snippet from the panel into the document, with the caret marker "[[|]]".
    void insert_data()
    {
        // In the text and expected columns ‸ stands for the caret and ⟨ ⟩ enclose the selection;
        // in the snippet column [[|]] is the caret marker. Line breaks are written as \n
        // throughout and turned into those of the document by insert().
        QTest::addColumn<int>("lineEnding");
        QTest::addColumn<bool>("tabsToSpaces");
        QTest::addColumn<int>("tabWidth");
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("marker at the caret") << 1 << false << 4 << "f([[|]]);"
                                             << "x ‸y"
                                             << "x f(‸);y";
        QTest::newRow("marker around a selection") << 1 << false << 4 << "f([[|]]);"
                                                   << "x ⟨word⟩ y"
                                                   << "x f(⟨word⟩); y";
        // Without a marker the caret ends in front of the inserted text, not behind it.
        QTest::newRow("no marker, caret back at its start") << 1 << false << 4 << "echo 1;"
                                                            << "a‸b"
                                                            << "a‸echo 1;b";
        QTest::newRow("no marker replaces the selection") << 1 << false << 4 << "echo 1;"
                                                          << "a⟨xyz⟩b"
                                                          << "a‸echo 1;b";
        QTest::newRow("tab to 4 blanks at the caret") << 1 << true << 4 << "if (1) {\n\t[[|]]\n}"
                                                      << "‸"
                                                      << "if (1) {\n    ‸\n}";
        // The setting is the same as in the row before, yet the tab is kept: with a selection to
        // wrap, tabs are not turned into blanks.
        QTest::newRow("tab stays around a selection") << 1 << true << 4 << "if (1) {\n\t[[|]]\n}"
                                                      << "⟨a();⟩"
                                                      << "if (1) {\n\t⟨a();⟩\n}";
        // The first marker receives the selection; the second is only removed, so the selected
        // text is not doubled.
        QTest::newRow("two markers around a selection") << 1 << false << 4 << "A[[|]]B[[|]]C"
                                                        << "⟨s⟩"
                                                        << "A⟨s⟩BC";
        QTest::newRow("two markers at the caret") << 1 << false << 4 << "A[[|]]B[[|]]C"
                                                  << "‸"
                                                  << "A‸BC";
        QTest::newRow("tab width 1 gives one blank") << 1 << true << 1 << "\t[[|]]"
                                                     << "‸"
                                                     << " ‸";
        QTest::newRow("tab without tabs to spaces") << 1 << false << 4 << "\t[[|]]"
                                                    << "‸"
                                                    << "\t‸";
        // The snippet's \n has to become CR LF, which makes each line one character longer than in
        // the snippet. The euro sign ahead of the caret is one character but three bytes in UTF-8,
        // so the row also covers text where those two counts differ.
        QTest::newRow("CR LF document, marker on line 2")
            << 0 << false << 4 << "<ul>\n<li>[[|]]</li>\n</ul>"
            << "€\n‸"
            << "€\n<ul>\n<li>‸</li>\n</ul>";
    }
    void insert()
    {
        QFETCH(int, lineEnding);
        QFETCH(bool, tabsToSpaces);
        QFETCH(int, tabWidth);
        QFETCH(QString, snippet);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("chkEditorTabsToSpaces.Checked",
                                                                   tabsToSpaces);
        // Set for each row, since the settings belong to the shared form and would otherwise keep
        // the values of the row before.
        QVERIFY(TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "intEditorTabWidthUpDownSmall.Position", tabWidth));
        choose(snippets(), "php", {{"s", snippet}});
        selectRow(snippets(), "s");
        QVERIFY(snippets()->UseItem->isEnabled());
        const QString eol = lineEnding == 0 ? "\r\n" : "\n";
        TCodeEditor *editor = newDocument(lineEnding);
        set(editor, text, eol);
        // Read back from the editor, because the test's own string still contains the caret and
        // selection marks and uses \n.
        const QString original = editor->text();
        snippets()->UseItem->trigger();
        QCOMPARE(get(editor), withEol(expected, eol));
        // The focus may move only after pending events are handled, hence the wait. The user is
        // meant to go on typing in the document, not in the panel.
        QTRY_VERIFY(editor->hasFocus());
        // One undo removes the whole insertion.
        editor->undo();
        QCOMPARE(editor->text(), original);
    }

    // Calls the handler directly, first with no row selected and then with a row but no open
    // document. Neither call may open a document of its own.
    void insertNeedsADocumentAndASelection()
    {
        choose(snippets(), "php", {{"s", "x"}});
        // Nothing selected, no document: nothing happens.
        snippets()->UseClick();
        selectRow(snippets(), "s");
        snippets()->UseClick();
        QVERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

    // A template starts a new, unmodified document with its category's highlighter.
    void useTemplate_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("syntax");
        QTest::newRow("C#") << "c#"
                            << "SyntaxItemCSharp";
        QTest::newRow("General") << "general"
                                 << "SyntaxItemNone";
        QTest::newRow("Python") << "python"
                                << "SyntaxItemPython";
        QTest::newRow("Ruby") << "ruby"
                              << "SyntaxItemRuby";
        QTest::newRow("SQL") << "sql"
                             << "SyntaxItemSQL";
        QTest::newRow("PHP") << "php"
                             << "SyntaxItemPHP";
    }
    void useTemplate()
    {
        QFETCH(QString, key);
        QFETCH(QString, syntax);
        // Tabs to blanks with a width of 2, so the one tab in the template below has to come out
        // as two blanks. The intelligent highlighter is turned off because it would replace the
        // category's own highlighter for some categories.
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("chkEditorTabsToSpaces.Checked",
                                                                   true);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "intEditorTabWidthUpDownSmall.Position", 2);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "cb_intelligent_highlighter.Checked", false);
        choose(templates(), key, {{"t", "class A\n{\n\t[[|]]\n}"}});
        selectRow(templates(), "t");
        templates()->UseItem->trigger();
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        QVERIFY(window);
        QCOMPARE(window->CheckedHighlighterItem(), syntax);
        // Used as it is: tabs become the indent unit, markers stay.
        const QString eol = TMainEditCommands::LineBreak(window->EditMemo());
        QCOMPARE(window->EditMemo()->text(), withEol("class A\n{\n  [[|]]\n}", eol));
        QVERIFY(!window->EditMemo()->Modified());
        // The caret stays at the start of the text. It is not moved to the marker, which stands on
        // the third line.
        QCOMPARE(window->EditMemo()->CaretLine(), 1);
        QCOMPARE(window->EditMemo()->CaretColumn(), 1);
    }

    // With the setting on, an HTML template gets the item SyntaxItemMulti2 in place of a plain
    // one, while XML stays with SyntaxItemXML.
    void intelligentHighlighter()
    {
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "cb_intelligent_highlighter.Checked", true);
        choose(templates(), "html", {{"t", "<p></p>"}});
        selectRow(templates(), "t");
        templates()->UseClick();
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->CheckedHighlighterItem(),
                 QString("SyntaxItemMulti2"));
        // Categories without an intelligent form keep their own.
        choose(templates(), "xml", {{"t", "<a/>"}});
        selectRow(templates(), "t");
        templates()->UseClick();
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->CheckedHighlighterItem(),
                 QString("SyntaxItemXML"));
        // Turned off again because the form and its settings live on for the tests that follow.
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "cb_intelligent_highlighter.Checked", false);
    }

    // New, Edit and Delete through the dialog, each written to the category's file at once.
    void newEditDelete()
    {
        choose(snippets(), "php", {{"zeta", "z"}});
        m_name = "alpha";
        m_content = "a\nb";
        snippets()->NewItem->trigger();
        QCOMPARE(m_headers.takeFirst(),
                 QString("Snippet :: Create a new snippet | Snippet |  | cursor"));
        // alpha was added after zeta but is listed before it, and the file read back below has the
        // same order.
        QCOMPARE(names(snippets()), QStringList({"alpha", "zeta"}));
        TItemList saved;
        // Loaded from disk and not from the panel, which shows that the change was saved without a
        // further command.
        QCOMPARE(LoadSnippetsXml(&saved, folder(), "snippets_php.xml"), TListLoadResult::Loaded);
        QCOMPARE(saved, TItemList({{"alpha", "a\nb"}, {"zeta", "z"}}));

        selectRow(snippets(), "zeta");
        m_name = "beta";
        m_content = "B";
        snippets()->EditItem->trigger();
        QCOMPARE(m_headers.takeFirst(), QString("Snippet :: Edit Snippet | zeta | z | cursor"));
        QCOMPARE(names(snippets()), QStringList({"alpha", "beta"}));

        // Delete answered No changes nothing; Yes deletes and saves.
        selectRow(snippets(), "alpha");
        // A reference, so it also shows questions that are asked after this line. The comparison
        // covers the whole list and so proves that exactly one was asked.
        const QStringList &questions = m_questions;
        m_confirm = false;
        snippets()->DeleteItem->trigger();
        QCOMPARE(questions, QStringList{"Are you sure you wish to delete selected item(s)?"});
        QCOMPARE(names(snippets()), QStringList({"alpha", "beta"}));
        QCOMPARE(LoadSnippetsXml(&saved, folder(), "snippets_php.xml"), TListLoadResult::Loaded);
        QCOMPARE(saved.size(), 2);
        m_confirm = true;
        selectRow(snippets(), "alpha");
        snippets()->DeleteItem->trigger();
        QCOMPARE(names(snippets()), QStringList({"beta"}));
        QCOMPARE(LoadSnippetsXml(&saved, folder(), "snippets_php.xml"), TListLoadResult::Loaded);
        QCOMPARE(saved, TItemList({{"beta", "B"}}));

        // Cancel adds nothing; templates have no cursor item.
        m_accept = false;
        snippets()->NewClick();
        QCOMPARE(names(snippets()), QStringList({"beta"}));
        choose(templates(), "general", {});
        templates()->NewClick();
        // The text ends with an empty content and lacks " | cursor", since the marker button is
        // hidden for templates. The last entry is used because the cancelled snippet dialog left
        // one too.
        QCOMPARE(m_headers.last(), QString("Template :: Create a new template | Untitled | "));
    }

    // A name the list file cannot hold (a lone UTF-16 surrogate): the user is told, the list and
    // its file stay as they were.
    void unwritableName()
    {
        choose(snippets(), "php", {{"zeta", "z"}});
        const QByteArray before = readFile(folder() + "snippets_php.xml");
        // 0xD800 is the first half of a surrogate pair. Followed by "b" and not by a second half,
        // it is no character and cannot be written as XML text.
        m_name = "a" + QString(QChar(0xD800)) + "b";
        m_content = "c";
        snippets()->NewItem->trigger();
        QCOMPARE(m_messages.size(), 1);
        // Taking the message out leaves the list empty, which cleanup() requires of this test.
        QVERIFY2(m_messages.takeFirst().contains("was not saved"), "no reason given");
        QCOMPARE(names(snippets()), QStringList{"zeta"});
        QCOMPARE(readFile(folder() + "snippets_php.xml"), before);
    }

    // The panel in the authoring area and the one on the start page show the same category, so a
    // change made in either has to appear in the other. The test adds through the first and
    // deletes through the second.
    void templateTwins()
    {
        TSnippetListPanel *start = TMainAssembly::AuthoringCommands(*m_form)->StartTemplates;
        QVERIFY(start);
        // init() prepares only the two docked panels, so this third one is given the folder here.
        prepare(start);
        // The start page shows the general templates from the start.
        QCOMPARE(start->SelectedCategory()->Key, "general");
        choose(templates(), "general", {{"one", "1"}});
        // choose() rewrote the file behind this panel's back, so it is told to read it again
        // before the two lists are compared.
        start->LoadList();
        m_name = "two";
        m_content = "2";
        templates()->NewClick();
        QCOMPARE(names(start), QStringList({"one", "two"}));
        selectRow(start, "one");
        m_confirm = true;
        start->DeleteClick();
        QCOMPARE(names(templates()), QStringList({"two"}));
        // Double click without a selection on the start page creates a new template.
        start->List->clearSelection();
        // Clearing the selection leaves the tree's current row in place, so that is reset as well
        // to have truly nothing chosen.
        start->List->setCurrentItem(nullptr);
        m_accept = false;
        start->ListActivated();
        QCOMPARE(m_headers.last(), QString("Template :: Create a new template | Untitled | "));
        // A double click on the area itself runs the new-document tree's command.
        auto *kinds = m_form->findChild<QTreeWidget *>("NewDocumentTreeview");
        QVERIFY(kinds);
        // value(0) yields a null item when CSS is not found, which the next check reports.
        kinds->setCurrentItem(kinds->findItems("CSS", Qt::MatchExactly).value(0));
        QVERIFY(kinds->currentItem());
        // The point lies in the corner of the container, so the click goes to the area around the
        // list and not to a row. The document counted below comes from the new-document command.
        QTest::mouseDClick(start->Container, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 1);
    }

    void exportCategory()
    {
        choose(templates(), "c#", {{"cls", "class A {}"}});
        const QString &proposed = m_proposed;
        // A subfolder keeps the exported file apart from the category file, so loading it back
        // cannot pick up the original by mistake.
        const QString target = m_folder->filePath("out/export.xml");
        QDir().mkpath(m_folder->filePath("out"));
        m_pick = target;
        templates()->ExportItem->trigger();
        QCOMPARE(proposed, QString("templates_csharp.xml"));
        TItemList exported;
        QCOMPARE(LoadTemplatesXml(&exported, m_folder->filePath("out"), "export.xml"),
                 TListLoadResult::Loaded);
        QCOMPARE(exported, TItemList({{"cls", "class A {}"}}));
        // Cancel writes nothing.
        QFile::remove(target);
        m_pick.clear();
        templates()->ExportClick();
        QVERIFY(!QFile::exists(target));
    }

    // A category file that is not XML: a message, a copy as ".bak", and the file is never
    // written from the empty list.
    void unreadableCategoryFile()
    {
        // Breaks off inside the item tag, so the XML cannot be parsed to the end.
        const QByteArray broken = "<snippets><item name=\"a\" content=\"x\"";
        QFile file(m_folder->filePath("snippets_sql.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(broken);
        file.close();
        // Selecting still succeeds: the category is chosen, with an empty list and a message that
        // names the file.
        QVERIFY(snippets()->SelectCategory("sql"));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().contains("snippets_sql.xml"), qPrintable(m_messages.first()));
        QVERIFY(QFile::exists(m_folder->filePath("snippets_sql.xml.bak")));
        m_name = "new";
        m_content = "n";
        snippets()->NewClick();
        // A null list is how the panel says that it must not be changed or saved. The bytes
        // compared below confirm that the attempt to add an item left the damaged file as it was.
        QVERIFY(snippets()->WritableItems() == nullptr);
        QByteArray now;
        QVERIFY(ReadBinaryFile(m_folder->filePath("snippets_sql.xml"), &now));
        QCOMPARE(now, broken);
        QVERIFY(names(snippets()).isEmpty());
    }

    // Works on the dialog alone, without a panel. OK needs both a name and a content, so it is
    // checked after each field is filled and once more after the name is cleared.
    void dialog()
    {
        Tdlg_snippet dialog;
        QVERIFY(!dialog.btnOk->isEnabled());
        dialog.edt_snippetname->setText("n");
        QVERIFY(!dialog.btnOk->isEnabled());
        dialog.SnippetMemo->setText("c");
        QVERIFY(dialog.btnOk->isEnabled());
        dialog.edt_snippetname->clear();
        QVERIFY(!dialog.btnOk->isEnabled());
        // The marker goes in at the caret.
        dialog.SnippetMemo->setText("f();");
        // Position 2 lies between "f(" and ")", so the marker has to land inside the brackets.
        dialog.SnippetMemo->SendScintilla(QsciScintilla::SCI_GOTOPOS, 2);
        dialog.btnCursor->trigger();
        QCOMPARE(dialog.Content(), QString("f([[|]]);"));
        dialog.SetContent("a\nb");
        // The content comes back with CR LF line breaks even when it was set with \n, and the same
        // holds for the imported text below.
        QCOMPARE(dialog.Content(), QString("a\r\nb"));

        // Import: a text file goes in at the caret; a binary file is refused with a message.
        const QStringList &errors = m_messages;
        QTemporaryDir dir;
        QVERIFY(WriteBinaryFile(dir.filePath("t.txt"), "x\ny"));
        // The length of 16 is given explicitly because the data contains zero bytes; without it
        // the array would end at the first of them, after 8 bytes.
        QVERIFY(WriteBinaryFile(dir.filePath("b.png"),
                                QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)));
        QString &pick = m_pick;
        pick = dir.filePath("t.txt");
        dialog.SetContent("");
        dialog.btnImport->trigger();
        QCOMPARE(dialog.Content(), QString("x\r\ny"));
        // The refused import must leave the content from the text file untouched and add exactly
        // one message.
        pick = dir.filePath("b.png");
        dialog.btnImport->trigger();
        QCOMPARE(dialog.Content(), QString("x\r\ny"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains("not a text file"), qPrintable(errors.first()));

        // The popup follows the editor's state.
        dialog.SetContent("");
        dialog.PopupmenuPopup();
        QVERIFY(!dialog.btnCut->isEnabled());
        QVERIFY(!dialog.btnUndo->isEnabled());

        // Escape closes with Cancel.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void autoCompleteDialog()
    {
        Tdlg_autocomplete dialog;
        QCOMPARE(dialog.windowTitle(), QString("Auto Completion Item"));
        // The result field starts with a lone "|", so here filling in the name is enough to enable
        // OK.
        QCOMPARE(dialog.memo_result->text(), QString("|"));
        QVERIFY(!dialog.btnOK->isEnabled());
        dialog.edt_name->setText("fore");
        QVERIFY(dialog.btnOK->isEnabled());
        dialog.edt_name->clear();
        QVERIFY(!dialog.btnOK->isEnabled());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Enter in a category tree runs the new-document tree's command, not a snippet command.
    void enterInCategoryTree()
    {
        auto *kinds = m_form->findChild<QTreeWidget *>("NewDocumentTreeview");
        QVERIFY(kinds);
        const QList<QTreeWidgetItem *> css = kinds->findItems("CSS", Qt::MatchExactly);
        QVERIFY(!css.isEmpty());
        kinds->setCurrentItem(css.first());
        // The snippet's text is there to be noticed: if Enter ran the snippet command, "snippet"
        // could turn up in the document, which is checked to be empty at the end.
        choose(snippets(), "php", {{"s", "snippet"}});
        QTest::keyClick(snippets()->Categories, Qt::Key_Return);
        QCOMPARE(TMainAssembly::Documents(*m_form).size(), 1);
        QCOMPARE(TMainAssembly::ActiveDocument(*m_form)->EditMemo()->text(), QString());
    }

    // The document's context menu makes a snippet of the selection in the panel's category.
    // A snippet made with the panel's New button brings the snippet window to the front.
    void newSnippetShowsPanel()
    {
        choose(snippets(), "php", {});
        TfrmDockBase *dock = FindDockForm("frmDockCodeSnippets");
        // The window is hidden first, so its being visible afterwards can only come from the New
        // command.
        dock->hide();
        m_name = "alpha";
        m_content = "a";
        snippets()->NewItem->trigger();
        QCOMPARE(names(snippets()), QStringList{"alpha"});
        QTRY_VERIFY(dock->isVisible());
    }
    void snippetFromDocument()
    {
        // Starts in another category on purpose, so that the switch to PHP is seen to come from
        // the menu item. The new folder has no PHP file yet, and the list simply starts empty.
        choose(snippets(), "general", {});
        TCodeEditor *editor = newDocument(1);
        set(editor, "x ⟨echo 1;⟩");
        m_name = "echo";
        m_content = "echo 1;";
        TDocumentContextMenu *menu = TMainAssembly::ActiveDocument(*m_form)->ContextMenu();
        menu->Item("TBXItem10")->trigger(); // PHP
        QCOMPARE(snippets()->SelectedCategory()->Key, "php");
        // The selected text arrives as the proposed content. The name proposed here is "Untitled",
        // whereas the panel's New button proposes "Snippet".
        QCOMPARE(m_headers.last(),
                 QString("Snippet :: Create a new snippet | Untitled | echo 1; | cursor"));
        QCOMPARE(names(snippets()), QStringList{"echo"});
        TItemList saved;
        QCOMPARE(LoadSnippetsXml(&saved, folder(), "snippets_php.xml"), TListLoadResult::Loaded);
        QCOMPARE(saved, TItemList({{"echo", "echo 1;"}}));
    }

    // The default new PHP document template on 5 March 2009 at 14:07 for the user "dev".
    void newPhpTemplate()
    {
        TTemplateValues values;
        values.UserName = "dev";
        values.FileName = "Untitled 1";
        // A fixed moment makes the expanded text predictable, whatever day the test runs on.
        values.Now = QDateTime(QDate(2009, 3, 5), QTime(14, 7));
        const TExpandedTemplate out = ExpandTemplate(DefaultPhpTemplate(), values, "\r\n");
        QCOMPARE(out.Text.split("\r\n"),
                 QStringList({"<?php", "", "/**", " * @author dev", " * @copyright 2009", " */", "",
                              "", "", "?>"}));
        QCOMPARE(out.CaretLine, 8);
        QCOMPARE(out.CaretColumn, 1);
        // Hours, minutes, months and days are written without leading zeros, so 09:05 on 5 March
        // gives "9:5 3/5". Values that were not filled in, here the e-mail and the company, expand
        // to nothing and leave just the blank before them.
        values.Now = QDateTime(QDate(2009, 3, 5), QTime(9, 5));
        QCOMPARE(ExpandTemplate("[$time] [$month]/[$day] [$email][$company]", values, "\n").Text,
                 QString("9:5 3/5 "));
    }
};

// Qt Test calls initTestCase() once, then runs the other private slots with init() and cleanup()
// around each of them. A slot with a matching _data function runs once per row, each time with a
// new folder and new answers.
QTEST_MAIN(TestSnippets)
#include "test_snippets.moc"
