// The code libraries the program ships, their filter and the insertion of their entries by
// library and tree level.
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "authoring/uCodeLibrary.h"
#include "authoring/ui/panels/uCodeLibraryPanel.h"
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "shell/uXmlLists.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/uCodeLibTree.h"

#include "EditorMarks.h"

#include "../ModalReply.h"

#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace EditorMarks;

namespace {

// Checks the shipped code library files and the panel that shows them, inserts their entries and
// looks them up. The file checks read the XML directly, beside the program's own loader; the panel
// checks run in one main window that initTestCase builds and all cases share. A panel case chooses
// a library, finds a node by search or by path, makes it current and triggers the panel, then
// compares the marked text of a document. Because window, filter and lookup list are shared, the
// cases close their documents and empty the filter before they end.
const QString kLibraries = QStringLiteral(TARVELO_DATA "/Libraries/");

// Every element's value by its level below the root.
void collect(const QDomElement &e, int level, QMap<int, QStringList> *values, QString *missing)
{
    // Missing attributes are gathered with their line numbers instead of ending the walk, so one
    // failed run names all the gaps in a file.
    for (const char *name : {"value", "imageindex", "stateindex", "selectedindex"})
        if (!e.hasAttribute(name))
            *missing += QString("line %1 lacks %2\n").arg(e.lineNumber()).arg(name);
    (*values)[level].append(e.attribute("value"));
    // Children count one level deeper than their parent; the caller starts with the root's
    // children at level 0.
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        collect(c, level + 1, values, missing);
}

// The leaves of a library file by level.
QMap<int, QStringList> leaves(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    QDomDocument doc;
    doc.setContent(&f);
    QMap<int, QStringList> out;
    // A std::function, because the lambda has to call itself by name. An element without child
    // elements is a leaf, so a group left empty would be listed here at its own level too.
    std::function<void(const QDomElement &, int)> walk = [&](const QDomElement &e, int level) {
        if (e.firstChildElement().isNull())
            out[level].append(e.attribute("value"));
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            walk(c, level + 1);
    };
    // The root itself is no tree node: its children are level 0, which makes these levels the same
    // as those of collect() and of the tree in the panel.
    for (QDomElement c = doc.documentElement().firstChildElement(); !c.isNull();
         c = c.nextSiblingElement())
        walk(c, 0);
    return out;
}

} // namespace

// One window and one panel serve all the cases. A case that left a document open or a filter set
// would change what the next one sees; withoutDocument, for one, begins by requiring that no
// document is open.
class TestCodeLibraries : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    TMainForm *m_form = nullptr;
    TCodeLibraryPanel *m_panel = nullptr;
    // The names the panel has asked to look up since initTestCase. The list is never emptied, so
    // withoutDocument, which expects exactly one name, also proves that no earlier case caused a
    // lookup.
    QStringList m_lookups;

    void choose(int library)
    {
        // setCurrentIndex signals no change when the index is already current, so the handler is
        // called directly and runs for a repeated choice too.
        m_panel->Controls().cb_lib_selector->setCurrentIndex(library);
        m_panel->cb_lib_selectorChange();
        QVERIFY(m_panel->Controls().CodeLib->topLevelItemCount() > 0);
    }
    // The search results entry of that value.
    QTreeWidgetItem *found(const QString &filter, const QString &value)
    {
        // Calling the search button's handler gives the results at once, without the delay that
        // follows typing.
        m_panel->Controls().edtCodeLibSearch->setText(filter);
        m_panel->btnCodeLibSearchClick();
        QTreeWidgetItem *results = m_panel->SearchResults();
        // The results node can be null, as it is without a filter text; the loop then does not run
        // and the caller gets null.
        for (int i = 0; results && i < results->childCount(); ++i)
            if (results->child(i)->text(0) == value)
                return results->child(i);
        return nullptr;
    }
    QTreeWidgetItem *byPath(const QStringList &path)
    {
        // A null node stands for the level above the top-level items, so the first step is looked
        // up among those and later steps among the children of the last match. {"PHP", "Core",
        // "strlen"} ends at level 2.
        QTreeWidgetItem *node = nullptr;
        for (const QString &step : path) {
            QTreeWidgetItem *next = nullptr;
            const int count =
                node ? node->childCount() : m_panel->Controls().CodeLib->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem *c =
                    node ? node->child(i) : m_panel->Controls().CodeLib->topLevelItem(i);
                if (c->text(0) == step)
                    next = c;
            }
            // Every step has to match exactly; one that is not found gives null rather than the
            // last node reached.
            if (!next)
                return nullptr;
            node = next;
        }
        return node;
    }

private slots:
    void initTestCase()
    {
        // Has to come before the main window is made, so that the configuration is looked for in
        // the temporary folder from the start.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm;
        TMainAssembly::CreateProgramForms(*m_form);
        m_panel = TMainAssembly::AuthoringCommands(*m_form)->CodeLibrary;
        // Set before the panel is shown, so that it reads the libraries under test.
        m_panel->LibraryFolder = kLibraries;
        connect(m_panel, &TCodeLibraryPanel::Lookup, this,
                [this](const QString &name) { m_lookups << name; });
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        FindDockForm("frmDockCodeLibraries")->show();
        QTRY_VERIFY(m_panel->Controls().CodeLib->isVisible());
    }
    // No library is missing: the panel has shown no warning.
    void cleanup() { QCOMPARE(closeShownMessages(m_form), QStringList()); }
    void cleanupTestCase()
    {
        // Marked as unmodified first, so that no document left over from a failed case still
        // counts as changed when the window closes.
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form))
            window->EditMemo()->SetModified(false);
        m_form->close();
        delete m_form;
    }

    // Every shipped library loads whole; each element carries the four attributes, and the
    // entries stand at the level their library's rules insert from.
    void shippedFilesLoadWhole_data()
    {
        QTest::addColumn<int>("library");
        QTest::addColumn<int>("entryLevel");
        // One entry level for each library, in the order of CodeLibraries(): the index ties the
        // two lists together, so a library added or moved there needs the same change here. Levels
        // count from 0 at the top of the tree.
        const int levels[] = {2, 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2};
        for (int i = 0; i < CodeLibraries().size(); ++i)
            QTest::newRow(CodeLibraries().at(i).File) << i << levels[i];
    }
    void shippedFilesLoadWhole()
    {
        QFETCH(int, library);
        QFETCH(int, entryLevel);
        const QString file = kLibraries + CodeLibraries().at(library).File;
        QList<TTreeFileNode> nodes;
        QString error;
        // The program's own loader has to accept the file first; after that the file is parsed
        // again with QDom, which shows the raw attributes.
        QCOMPARE(LoadTreeFileXml(file, &nodes, &error), TTreeLoadResult::Loaded);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QDomDocument doc;
        QVERIFY(doc.setContent(&f));
        QMap<int, QStringList> values;
        QString missing;
        for (QDomElement c = doc.documentElement().firstChildElement(); !c.isNull();
             c = c.nextSiblingElement())
            collect(c, 0, &values, &missing);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        const QMap<int, QStringList> ends = leaves(file);
        // Guards the loop below, which would pass without checking anything if the file had no
        // leaves. The level below counts too, since attributes may stand there under their tags.
        QVERIFY(ends.value(entryLevel).size() + ends.value(entryLevel + 1).size() >= 10);
        // Entries only at the rule's level (HTML and template attributes one deeper).
        for (int level : ends.keys())
            QVERIFY2(level == entryLevel ||
                         ((library == clHTML || library == clSmarty) && level == 3),
                     qPrintable(QString("leaf at level %1").arg(level)));
        // Loading the file is not enough: the panel has to fill its tree from it as well.
        choose(library);
    }

    // The PHP library holds every function of the interpreter's core and standard extensions.
    void phpLibraryHoldsCoreAndStandard()
    {
        QProcess php;
        // With -n the interpreter reads no php.ini, so local settings do not change the list. It
        // prints one function name to a line.
        php.start("php", {"-n", "-dxdebug.mode=off", "-r",
                          "echo implode(\"\\n\", array_merge(get_extension_funcs('Core'),"
                          " get_extension_funcs('standard')));"});
        QVERIFY(php.waitForFinished(30000));
        const QStringList functions =
            QString::fromLatin1(php.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        // An interpreter that printed an error or nothing would leave few names or none, and the
        // comparison below would pass without proving anything.
        QVERIFY(functions.size() > 500);
        // The functions stand at level 2, below the library's top node and the extension's group.
        const QStringList entries = leaves(kLibraries + "codelib_php.xml").value(2);
        const QSet<QString> library(entries.begin(), entries.end());
        QStringList missing;
        for (const QString &function : functions)
            if (!library.contains(function))
                missing << function;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
    }

    void filter()
    {
        choose(clHTML);
        // The library's first node tells whether the filter is on: it is hidden while results are
        // shown and visible again once the filter is cleared.
        QTreeWidgetItem *top = m_panel->Controls().CodeLib->topLevelItem(0);
        // Typing waits half a second after the last key.
        m_panel->Controls().edtCodeLibSearch->setText("TAB");
        // The timer runs but has not fired yet; the results are then waited for, with no call to
        // the search handler, so this covers the path of a user who only types.
        QVERIFY(m_panel->CodeLibFilter->isActive());
        QTRY_VERIFY(m_panel->SearchResults());
        QTreeWidgetItem *results = m_panel->SearchResults();
        QVERIFY(top->isHidden());
        QVERIFY(results->isExpanded());
        QStringList values;
        for (int i = 0; i < results->childCount(); ++i)
            values << results->child(i)->text(0);
        QCOMPARE(values.count("tabindex"), 1); // an attribute of several tags, once
        QVERIFY(values.contains("<table>"));   // a tag whose first child is a leaf
        for (const QString &value : values)
            QVERIFY(value.contains("tab", Qt::CaseInsensitive));
        QCOMPARE(TreeNodeText(m_panel->Controls().CodeLib, results), QString("Search results"));
        // The count is drawn apart from the node's own text: with 12 hits the text stays "Search
        // results" and the static part is "(12)".
        QCOMPARE(TreeNodeStaticText(m_panel->Controls().CodeLib, results),
                 QString("(%1)").arg(values.size()));
        // Clearing shows the library again.
        m_panel->Controls().edtCodeLibSearch->clear();
        m_panel->btnCodeLibSearchClick();
        QVERIFY(!m_panel->SearchResults());
        QVERIFY(!top->isHidden());
        // Characters with a meaning elsewhere are plain text here.
        for (const char *text : {"*", "(", "\\"}) {
            m_panel->Controls().edtCodeLibSearch->setText(text);
            m_panel->btnCodeLibSearchClick();
            // A search without hits still has its results node, with no children; only an empty
            // filter removes the node.
            QCOMPARE(m_panel->SearchResults()->childCount(), 0);
        }
        choose(clSmarty);
        // The bracket is not just harmless but searched for: in this library it finds a name that
        // contains it.
        QVERIFY(found("(", "capitalize()"));
        m_panel->Controls().edtCodeLibSearch->clear();
        m_panel->btnCodeLibSearchClick();
    }

    // A click in the filter field brings the focused node to the top of the tree and expands
    // the node at the top; without a filter text it changes nothing.
    void filterClickScrollsFocusedNode()
    {
        choose(clPHP);
        QTreeWidget *tree = m_panel->Controls().CodeLib;
        QLineEdit *field = m_panel->Controls().edtCodeLibSearch;
        field->setText("a");
        m_panel->btnCodeLibSearchClick();
        QTreeWidgetItem *results = m_panel->SearchResults();
        QVERIFY(results);
        // Makes sure that result 60 exists and that the list is long enough to scroll.
        QVERIFY(results->childCount() > 100);
        // A result far down the list, focused with the mouse.
        QTreeWidgetItem *focused = results->child(60);
        // The item has to be in view first, because the click needs its place inside the viewport.
        tree->scrollToItem(focused);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(focused).center());
        QCOMPARE(tree->currentItem(), focused);
        // The focused result must not be at the top already, or the check after the click would
        // pass with nothing scrolled.
        QVERIFY(tree->itemAt(0, 0) != focused);
        QTest::mouseClick(field, Qt::LeftButton);
        QTRY_COMPARE(tree->itemAt(0, 0), focused);

        // The search results node focused and collapsed: back on top, expanded.
        tree->setCurrentItem(results);
        results->setExpanded(false);
        tree->scrollToBottom();
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(tree->itemAt(0, 0), results);
        QVERIFY(results->isExpanded());

        // No filter text: the tree stays as it is.
        field->clear();
        m_panel->btnCodeLibSearchClick();
        QTreeWidgetItem *top = tree->topLevelItem(0);
        top->setExpanded(false);
        // The last node is focused while the first stands collapsed at the top, so a wrongly
        // triggered scroll or expansion would show in the two checks below.
        tree->setCurrentItem(tree->topLevelItem(tree->topLevelItemCount() - 1));
        tree->scrollToTop();
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(tree->itemAt(0, 0), top);
        QVERIFY(!top->isExpanded());
    }

    void insert_data()
    {
        QTest::addColumn<int>("library");
        QTest::addColumn<QString>("filter"); // empty: the path names the node
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("strlen from search results")
            << int(clPHP) << "strlen" << QStringList{"strlen"} << "x‸"
            << "xstrlen(‸)";
        // With text selected the call goes around it and the selection stays on the same text: $s
        // becomes strlen($s) with $s still selected.
        QTest::newRow("strlen around a selection")
            << int(clPHP) << "" << QStringList{"PHP", "Core", "strlen"} << "⟨$s⟩"
            << "strlen(⟨$s⟩)";
        // A group is no entry: at level 1 the document stays as it was.
        QTest::newRow("PHP group") << int(clPHP) << "" << QStringList{"PHP", "standard"} << "‸"
                                   << "‸";
        QTest::newRow("HTML tag") << int(clHTML) << "" << QStringList{"HTML", "Tables", "<table>"}
                                  << "‸"
                                  << "<table>‸";
        // An attribute stands one level below its tag, at level 3, and is inserted with its quotes
        // and the caret between them.
        QTest::newRow("href") << int(clHTML) << ""
                              << QStringList{"HTML", "Links and Images", "<a>", "href"} << "<a ‸>"
                              << "<a href=\"‸\">";
        QTest::newRow("{include}")
            << int(clSmarty) << "" << QStringList{"Smarty", "Built-in Functions", "{include}"}
            << "‸"
            << "{include file=\"\"}‸";
        // A block tag encloses the selection and brings its closing tag, while {include} above is
        // inserted alone with the caret behind it.
        QTest::newRow("{if}") << int(clSmarty) << ""
                              << QStringList{"Smarty", "Built-in Functions", "{if}"} << "⟨$a⟩"
                              << "{if}⟨$a⟩{/if}";
        QTest::newRow("comment") << int(clSmarty) << "comment" << QStringList{"comment"} << "‸"
                                 << "{* ‸ *}";
        QTest::newRow("modifier") << int(clSmarty) << "upper" << QStringList{"upper()"} << "‸"
                                  << "upper(‸)";
        QTest::newRow("SQL level 3")
            << int(clSQL) << "" << QStringList{"SQL", "Statements", "Data Manipulation", "SELECT"}
            << "‸"
            << "SELECT‸";
        // SQL entries stand one level deeper than those of the other libraries here, so the level
        // 2 node that would be an entry elsewhere is a group and inserts nothing.
        QTest::newRow("SQL level 2")
            << int(clSQL) << "" << QStringList{"SQL", "Statements", "Data Manipulation"} << "‸"
            << "‸";
        QTest::newRow("CSS") << int(clCSS) << "" << QStringList{"CSS", "Font", "font-size"} << "‸"
                             << "font-size:‸";
        QTest::newRow("JavaScript")
            << int(clJavaScript) << "parseInt" << QStringList{"parseInt"} << "‸"
            << "parseInt(‸)";
        QTest::newRow("phpDocumentor")
            << int(clPhpDocumentor) << "@param" << QStringList{"@param"} << "‸"
            << "@param ‸";
        QTest::newRow("Python") << int(clPython) << ""
                                << QStringList{"Python", "Keywords", "lambda"} << "‸"
                                << "lambda‸";
    }
    void insert()
    {
        QFETCH(int, library);
        QFETCH(QString, filter);
        QFETCH(QStringList, path);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TMainChildForm *window = m_form->New();
        // The line ending is set before the text, so that the document agrees with the "\n" of the
        // marked texts.
        window->EditMemo()->SetLineEnding(1);
        window->EditMemo()->setEolMode(QsciScintilla::EolUnix);
        set(window->EditMemo(), text);
        choose(library);
        // With a filter the node is taken from the search results, where it hangs directly below
        // the results node; the insertion still has to follow the level it has in the library.
        QTreeWidgetItem *node = filter.isEmpty() ? byPath(path) : found(filter, path.value(0));
        QVERIFY(node);
        // The double-click handler is given no node, so the wanted one has to be made current
        // first.
        m_panel->Controls().CodeLib->setCurrentItem(node);
        m_panel->CodeLibOldDblClick();
        QCOMPARE(get(window->EditMemo()), expected);
        window->EditMemo()->SetModified(false);
        window->close();
        // Waits until the window has left the list of documents, so that the next row starts
        // without one.
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        m_panel->Controls().edtCodeLibSearch->clear();
        m_panel->btnCodeLibSearchClick();
    }

    // Enter on an entry inserts it and starts the code hint of the call at the caret.
    void insertStartsCodeHint()
    {
        QTimer *hint = TMainAssembly::CodeCommands(*m_form)->TimerCodeHint();
        // Stopped first, so that a running timer further down can only come from the insertion.
        hint->stop();
        TMainChildForm *window = m_form->New();
        set(window->EditMemo(), "‸");
        choose(clPHP);
        QTreeWidgetItem *node = byPath({"PHP", "Core", "strlen"});
        QVERIFY(node);
        QTreeWidget *tree = m_panel->Controls().CodeLib;
        tree->setCurrentItem(node);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
        // Text and timer state are read before the window closes and compared after it: a failed
        // comparison leaves the function at once and would otherwise leave the document open for
        // the next case.
        const QString text = get(window->EditMemo());
        const bool started = hint->isActive();
        window->EditMemo()->SetModified(false);
        window->close();
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        QCOMPARE(text, QString("strlen(‸)"));
        QVERIFY(started);
    }
    void withoutDocument()
    {
        // The same double-click that inserts into a document has to act differently without one,
        // so the case depends on the earlier ones having closed theirs.
        QVERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        choose(clPHP);
        QTreeWidgetItem *strlen = found("strlen", "strlen");
        QVERIFY(strlen);
        m_panel->Controls().CodeLib->setCurrentItem(strlen);
        // The popup's handler is called without opening the menu; it sets the state and caption of
        // the buttons for the current node.
        m_panel->popup_codelibPopup();
        QVERIFY(m_panel->Controls().btn_codelib_lookup->isVisible());
        QVERIFY(!m_panel->Controls().btn_codelib_insert->isEnabled());
        QCOMPARE(m_panel->Controls().btn_codelib_lookup->text(),
                 QString("strlen \u00bb PHP Manual"));
        {
            // Without a manual the lookup brings its notice and then the preferences.
            TModalReply answer({closeModal, closeModal});
            m_panel->CodeLibOldDblClick();
        }
        // Without a document the double-click on a PHP function asks for its manual page, once and
        // with the plain function name.
        QCOMPARE(m_lookups, QStringList{"strlen"});
        // Other libraries do nothing.
        choose(clHTML);
        m_panel->Controls().CodeLib->setCurrentItem(byPath({"HTML", "Tables", "<table>"}));
        m_panel->CodeLibOldDblClick();
        // Still one lookup: the HTML tag has added none.
        QCOMPARE(m_lookups.size(), 1);
        m_panel->Controls().edtCodeLibSearch->clear();
        m_panel->btnCodeLibSearchClick();
    }

    void insertionRules()
    {
        // Levels 0 and 1 stop in every library; deeper than the rule's level nothing happens.
        for (int library = 0; library < 13; ++library) {
            // Stop and Nothing are different results: a group node gives Stop, a node below the
            // entry level gives Nothing, as in the PHP check at level 3 after the loop.
            QCOMPARE(CodeLibInsertAction(library, 0, "x", 0, true).Kind,
                     TCodeLibInsertAction::Stop);
            QCOMPARE(CodeLibInsertAction(library, 1, "x", 0, true).Kind,
                     TCodeLibInsertAction::Stop);
        }
        QCOMPARE(CodeLibInsertAction(clPHP, 3, "x", 0, true).Kind, TCodeLibInsertAction::Nothing);
        QVERIFY(CodeLibInsertAction(clHTML, 4, "x", 0, true).Collapse);
        // The name decides here, with all other arguments equal: "variable" gets the opening "{$",
        // while "other" gives no insertion.
        QCOMPARE(CodeLibInsertAction(clSmarty, 2, "variable", 11, true).Before, QString("{$"));
        QCOMPARE(CodeLibInsertAction(clSmarty, 2, "other", 11, true).Kind,
                 TCodeLibInsertAction::Nothing);
        // A PHP function is inserted in lower case whatever the case of its entry: "StrLen" gives
        // "strlen(".
        QCOMPARE(CodeLibInsertAction(clPHP, 2, "StrLen", 2, true).Before, QString("strlen("));
    }
};

QTEST_MAIN(TestCodeLibraries)
#include "test_codelibraries.moc"
