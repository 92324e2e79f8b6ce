// The code explorer's tree: merged in place across parses, its groups, static texts, filter,
// collapse rules and the hand-over of references to other files.
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/CodeNavigator.h"
#include "codeintel/CodeParser.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/ui/uCodeEditorNavigator.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "codeintel/ui/uWebCodeExplorer.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uHost.h"
#include "syntax/WebLineSource.h"

#include <QApplication>
#include <QLineEdit>

#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include "../shell/TestFiles.h"

#include <memory>

namespace {

// Parses each new text into a fresh container and hands it to the explorer, as the code
// manager does after a parse; the previous model is freed afterwards.
struct TParses
{
    TCodeItemManager manager;
    TCodeParser parser{&manager};
    std::unique_ptr<TCodeFileContainer> current;

    void parse(TWebCodeExplorer &explorer, const QString &source)
    {
        auto next = std::make_unique<TCodeFileContainer>(&manager);
        next->FileName = QStringLiteral("/src/shop.php");
        parser.ParseFile(TWebLineList::SplitLines(source), next.get());
        explorer.UpdateTree(next.get());
        current = std::move(next);
    }
};

// A view fetches a class's members when it shows them; so do these walks.
int rowCount(QAbstractItemModel *m, const QModelIndex &parent)
{
    if (m->canFetchMore(parent))
        m->fetchMore(parent);
    return m->rowCount(parent);
}

QModelIndex child(QAbstractItemModel *m, const QModelIndex &parent, const QString &text)
{
    for (int row = 0; row < rowCount(m, parent); ++row) {
        const QModelIndex i = m->index(row, 0, parent);
        if (i.data().toString() == text)
            return i;
    }
    return QModelIndex();
}

QModelIndex path(const TWebCodeExplorer &e, const QStringList &texts)
{
    QModelIndex i = e.FileRoot();
    for (const QString &t : texts)
        i = child(e.model(), i, t);
    return i;
}

QStringList childTexts(QAbstractItemModel *m, const QModelIndex &parent)
{
    QStringList out;
    for (int row = 0; row < rowCount(m, parent); ++row)
        out << m->index(row, 0, parent).data().toString();
    return out;
}

const char *const Source = "<?php\n"
                           "include 'lib.php';\n"
                           "class Shop extends Base implements Countable {\n"
                           "    const LIMIT = 3;\n"
                           "    public $items;\n"
                           "    function __construct() {}\n"
                           "    public function getValue($a) { return $a; }\n"
                           "}\n"
                           "function total() {}\n"
                           "$budget = 1;\n"
                           "$budget = 2;\n"
                           "$name = 'x';\n";

class TRecordingEditor : public ICodeNavigatorEditor
{
public:
    QObject *EditorObject() const override { return nullptr; }
    const IWebLineSource *Lines() const override { return Source; }
    TWebBase *Highlighter() const override { return nullptr; }
    int CaretLine() const override { return Line; }
    int CaretColumn() const override { return Column; }
    void SetCaret(int line, int column) override
    {
        Line = line;
        Column = column;
    }
    void CentreLine(int line) override { Centred = line; }
    void InsertLine(int, const QString &) override {}
    void BeginEditBlock() override {}
    void EndEditBlock() override {}
    void SelectText(int, int column, int length) override
    {
        SelectedColumn = column;
        Selected = length;
    }
    const IWebLineSource *Source = nullptr;
    int Line = 0, Column = 0, Centred = 0, Selected = 0, SelectedColumn = 0;
};

} // namespace

class TestCodeExplorer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", FConfig.path().toUtf8()); }

    void shapeAndTexts()
    {
        TWebCodeExplorer e;
        TParses p;
        p.parse(e, Source);
        QCOMPARE(e.FileRoot().data().toString(), QString("shop.php"));
        QVERIFY(e.isRowHidden(e.FilterRoot().row(), QModelIndex()));
        QCOMPARE(childTexts(e.model(), e.FileRoot()),
                 (QStringList{"Dependencies", "Classes", "Functions", "Variables", "Consts",
                              "Interfaces"}));
        const QModelIndex shop = path(e, {"Classes", "Shop"});
        QVERIFY(shop.isValid());
        QCOMPARE(childTexts(e.model(), shop),
                 (QStringList{"Extends: Base", "Implements", "Extends", "Class constructor",
                              "Class destructor", "Functions", "Variables", "Consts"}));
        QVERIFY(!e.isRowHidden(0, shop)); // extends
        QVERIFY(!e.isRowHidden(1, shop)); // implements
        QVERIFY(e.isRowHidden(2, shop));  // interface extends
        QVERIFY(!e.isRowHidden(3, shop)); // constructor
        QVERIFY(e.isRowHidden(4, shop));  // destructor
        QCOMPARE(childTexts(e.model(), e.model()->index(1, 0, shop)), QStringList{"Countable"});
        QCOMPARE(path(e, {"Classes"}).data(TWebCodeExplorer::StaticTextRole).toString(), "(1)");
        QCOMPARE(path(e, {"Interfaces"}).data(TWebCodeExplorer::StaticTextRole).toString(), "");

        // A twice-assigned variable: a list with (1) and one child.
        const QModelIndex budget = path(e, {"Variables", "$budget"});
        QCOMPARE(budget.data(TWebCodeExplorer::StaticTextRole).toString(), QString("(1)"));
        QCOMPARE(budget.data(TWebCodeExplorer::NodeKindRole).toInt(), int(cnkVariableList));
        QCOMPARE(rowCount(e.model(), budget), 1);

        // Hints.
        const QString hint = path(e, {"Classes", "Shop"}).data(Qt::ToolTipRole).toString();
        QVERIFY2(hint.startsWith("class Shop extends Base\nimplements Countable\n\n*** Declared in "
                                 "shop.php at [3:7]"),
                 qPrintable(hint));
        const QString method =
            path(e, {"Classes", "Shop", "Functions", "getValue"}).data(Qt::ToolTipRole).toString();
        QVERIFY2(method.startsWith("public function getValue($a)"), qPrintable(method));
        QVERIFY(path(e, {"Functions"}).data(Qt::ToolTipRole).isNull());

        // The hint shows as soon as the mouse reaches the node.
        e.resize(400, 600);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        const QModelIndex shopIndex = path(e, {"Classes", "Shop"});
        e.scrollTo(shopIndex);
        QTest::mouseMove(e.viewport(), e.visualRect(shopIndex).center());
        QCOMPARE(QToolTip::text(), hint);
        QTest::mouseMove(e.viewport(), e.visualRect(path(e, {"Functions"})).center());
        QTRY_VERIFY(!QToolTip::isVisible());

        e.SetShowFunctionParams(true);
        QVERIFY(path(e, {"Classes", "Shop", "Functions", "getValue($a)"}).isValid());

        // Names over 255 characters are cut in function and variable texts.
        const QString longName(300, u'n');
        p.parse(e, "<?php\nfunction " + longName + "(&$a) {}\n$" + longName + " = 1;\n");
        QCOMPARE(childTexts(e.model(), path(e, {"Functions"})),
                 QStringList{QString(255, u'n') + "(&$a)"});
        QCOMPARE(childTexts(e.model(), path(e, {"Variables"})),
                 QStringList{"$" + QString(255, u'n')});
    }

    // A class's properties show in its Variables group, with their count, as the user finds them:
    // typing the class's name in the tree and opening it with the Right key.
    void classProperties_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("properties");
        QTest::newRow("plain, static and var")
            << "public $items;\nprivate static $count = 0;\nvar $old;\nfunction f() {}\n"
            << QStringList{"Functions (1)", "Variables (3)", "Consts"}
            << QStringList{"$count", "$items", "$old"};
        QTest::newRow("typed and readonly")
            << "protected ?array $list = null;\npublic readonly string $name;\nconst MAX = 2;\n"
            << QStringList{"Functions", "Variables (2)", "Consts (1)"}
            << QStringList{"$list", "$name"};
        QTest::newRow("one declaration, two names")
            << "public $x = 1, $y;\n"
            << QStringList{"Functions", "Variables (2)", "Consts"} << QStringList{"$x", "$y"};
        QTest::newRow("no properties")
            << "function f() {}\n"
            << QStringList{"Functions (1)", "Variables", "Consts"} << QStringList{};
    }

    void classProperties()
    {
        QFETCH(QString, body);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, properties);
        TWebCodeExplorer e;
        TParses p;
        p.parse(e, "<?php\nclass Cart {\n" + body + "}\n");
        e.resize(400, 600);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.activateWindow();
        e.setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(&e));
        QTest::keyClicks(QApplication::focusWidget(), "Cart");
        const QModelIndex cart = e.currentIndex();
        QCOMPARE(cart.data().toString(), QString("Cart"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QVERIFY(e.isExpanded(cart));
        QStringList shown;
        QModelIndex variables;
        for (int row = 0; row < e.model()->rowCount(cart); ++row) {
            if (e.isRowHidden(row, cart))
                continue;
            const QModelIndex group = e.model()->index(row, 0, cart);
            const QString count = group.data(TWebCodeExplorer::StaticTextRole).toString();
            shown << group.data().toString() + (count.isEmpty() ? QString() : " " + count);
            if (group.data(TWebCodeExplorer::NodeKindRole).toInt() == cnkVariables)
                variables = group;
        }
        QCOMPARE(shown, groups);
        QCOMPARE(childTexts(e.model(), variables), properties);
        for (int row = 0; row < properties.size(); ++row) {
            const QModelIndex property = e.model()->index(row, 0, variables);
            QCOMPARE(property.data(TWebCodeExplorer::NodeKindRole).toInt(), int(cnkVariable));
            QVERIFY(!property.data(Qt::ToolTipRole).toString().isEmpty());
        }
    }

    // A re-parse merges in place: no reset, persistent indexes stay valid, the user's expansion
    // and collapse stay, nodes come and go with their declarations.
    void mergeKeepsState()
    {
        TWebCodeExplorer e;
        TParses p;
        p.parse(e, Source);
        int resets = 0;
        connect(e.model(), &QAbstractItemModel::modelReset, this, [&] { ++resets; });
        const QPersistentModelIndex total = path(e, {"Functions", "total"});
        const QPersistentModelIndex shop = path(e, {"Classes", "Shop"});
        const QPersistentModelIndex consts = path(e, {"Consts"});
        e.expand(shop);
        const QModelIndex functions = path(e, {"Functions"});
        QVERIFY(e.isExpanded(functions));
        e.collapse(functions);

        QString edited =
            QString(Source)
                .replace("    function __construct() {}\n", "")
                .replace("$budget = 2;\n", "")
                .replace("function total() {}", "function aaa() {}\nfunction total() {}");
        p.parse(e, edited);
        QCOMPARE(resets, 0);
        QVERIFY(total.isValid());
        QCOMPARE(total.data().toString(), QString("total"));
        QVERIFY(e.isExpanded(shop));
        QVERIFY(!e.isExpanded(path(e, {"Functions"})));
        QCOMPARE(childTexts(e.model(), path(e, {"Functions"})), (QStringList{"aaa", "total"}));
        QVERIFY(consts.isValid());
        QVERIFY(e.isRowHidden(3, shop)); // the constructor went
        const QModelIndex budget = path(e, {"Variables", "$budget"});
        QCOMPARE(budget.data(TWebCodeExplorer::NodeKindRole).toInt(), int(cnkVariable));
        QCOMPARE(e.model()->rowCount(budget), 0);

        p.parse(e, Source);
        QVERIFY(!e.isRowHidden(3, shop)); // and came back
        QCOMPARE(
            path(e, {"Variables", "$budget"}).data(TWebCodeExplorer::StaticTextRole).toString(),
            QString("(1)"));
        QVERIFY(total.isValid());
        QCOMPARE(resets, 0);

        // The expanded nodes kept for a file come back, also when the tree is still empty when
        // they are handed over (the file not parsed again yet); Clear forgets them.
        e.collapse(shop);
        TCodeTreeState state;
        e.SaveTreeState(state);
        e.Clear();
        TCodeTreeState empty;
        e.SaveTreeState(empty);
        QVERIFY(!empty.Data);
        e.RestoreTreeState(state);
        p.parse(e, Source);
        QVERIFY(!e.isExpanded(path(e, {"Classes", "Shop"})));
        QVERIFY(!e.isExpanded(path(e, {"Functions"})));
        QVERIFY(e.isExpanded(path(e, {"Classes"})));
        e.Clear();
        e.RestoreTreeState(state);
        TCodeTreeState kept;
        e.SaveTreeState(kept);
        QCOMPARE(kept.Data, state.Data);
        e.Clear();
        p.parse(e, Source);
        QVERIFY(e.isExpanded(path(e, {"Functions"}))); // the fresh tree's own

        // The file root cannot collapse without a filter.
        e.collapse(e.FileRoot());
        QVERIFY(e.isExpanded(e.FileRoot()));
    }

    // A class's member nodes are made when it is first expanded, in a shown view or not, or
    // when a kept state expands it; until then the class shows it has children and re-parses
    // leave it alone.
    void membersMadeWhenExpanded()
    {
        TWebCodeExplorer e;
        TParses p;
        p.parse(e, Source);
        QAbstractItemModel *m = e.model();
        const QPersistentModelIndex shop = m->index(0, 0, path(e, {"Classes"}));
        QCOMPARE(m->rowCount(shop), 0);
        QVERIFY(m->hasChildren(shop));
        p.parse(e, Source);
        QCOMPARE(m->rowCount(shop), 0);

        e.resize(400, 600);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.expand(shop);
        QCOMPARE(m->rowCount(shop), 8);
        const QModelIndex functions = m->index(5, 0, shop);
        QCOMPARE(functions.data().toString(), QString("Functions"));
        QVERIFY(e.isExpanded(functions));
        QTRY_VERIFY(e.visualRect(m->index(0, 0, functions)).isValid());
        QVERIFY(e.isRowHidden(4, shop)); // no destructor

        // A kept state with the class expanded, handed to a tree not made yet.
        TCodeTreeState state;
        e.SaveTreeState(state);
        e.Clear();
        e.RestoreTreeState(state);
        p.parse(e, Source);
        const QModelIndex again = m->index(0, 0, path(e, {"Classes"}));
        QVERIFY(e.isExpanded(again));
        QCOMPARE(m->rowCount(again), 8);
    }

    void filter()
    {
        TWebCodeExplorer e;
        TParses p;
        p.parse(e, Source);
        e.SetFilter("get", false);
        QVERIFY(e.isRowHidden(e.FileRoot().row(), QModelIndex()));
        QVERIFY(!e.isRowHidden(e.FilterRoot().row(), QModelIndex()));
        QCOMPARE(e.FilterRoot().data().toString(), QString("Search results in shop.php"));
        QCOMPARE(childTexts(e.model(), e.FilterRoot()), (QStringList{"getValue", "$budget"}));
        QCOMPARE(e.FilterRoot().data(TWebCodeExplorer::StaticTextRole).toString(), QString("(2)"));
        QCOMPARE(e.model()->rowCount(e.model()->index(1, 0, e.FilterRoot())), 1);

        // A new parse refreshes the results at once.
        p.parse(e, QString(Source).replace("getValue", "getTotal"));
        QCOMPARE(childTexts(e.model(), e.FilterRoot()), (QStringList{"getTotal", "$budget"}));

        // The file root collapses while a filter is active; the results root never does.
        e.collapse(e.FilterRoot());
        QVERIFY(e.isExpanded(e.FilterRoot()));

        e.SetFilter("nothing", false);
        QCOMPARE(e.model()->rowCount(e.FilterRoot()), 0);
        QCOMPARE(e.FilterRoot().data(TWebCodeExplorer::StaticTextRole).toString(), QString("(0)"));

        // Delayed: applied after the interval.
        e.SetFilterInterval(10);
        e.SetFilter("lim", true);
        QCOMPARE(e.model()->rowCount(e.FilterRoot()), 0);
        QTRY_COMPARE(childTexts(e.model(), e.FilterRoot()), QStringList{"LIMIT"});

        e.SetFilter("", false);
        QVERIFY(!e.isRowHidden(e.FileRoot().row(), QModelIndex()));
        QVERIFY(e.isRowHidden(e.FilterRoot().row(), QModelIndex()));
    }

    void gotoNodes()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath("base.php");
        writeAll(base, "<?php\nclass Base {}\n");
        TWebCodeManager m;
        m.AddFile(base);
        QTRY_COMPARE(m.FileState(base), int(cfsParsed));

        TWebCodeExplorer e;
        e.SetCodeManager(&m);
        TParses p;
        p.parse(e, Source);
        QSignalSpy gotos(&e, &TWebCodeExplorer::OnGotoFile);
        TRecordingEditor editor;
        QVERIFY(e.GotoNode(path(e, {"Classes", "Shop", "Extends: Base"}), editor));
        QCOMPARE(gotos.size(), 1);
        const auto list = gotos.first().first().value<TCodeSearchRecArray>();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().FileName, base);
        QCOMPARE(list.first().Name, QString("Base"));
        // An interface declared nowhere: nothing.
        QVERIFY(!e.GotoNode(path(e, {"Classes", "Shop", "Implements", "Countable"}), editor));
        QCOMPARE(gotos.size(), 1);

        QVERIFY(e.GotoNode(path(e, {"Functions", "total()"}), editor));
        QCOMPARE(editor.Line, 9);
        QCOMPARE(editor.Column, 10);
        QCOMPARE(editor.Centred, 9);
        QCOMPARE(editor.Selected, 5);
        QVERIFY(e.GotoNode(path(e, {"Dependencies", "lib.php"}), editor));
        QCOMPARE(editor.Selected, 9); // the name with its quotes
        QVERIFY(!e.GotoNode(path(e, {"Functions"}), editor));

        // A dynamic include selects the word at its position.
        const QString dynamic = "<?php\n  include $dir . '/x.php';\n";
        const TWebLineList lines(TWebLineList::SplitLines(dynamic));
        editor.Source = &lines;
        p.parse(e, dynamic);
        const QModelIndex include = e.model()->index(0, 0, path(e, {"Dependencies"}));
        QCOMPARE(include.data(TWebCodeExplorer::StaticTextRole).toString(), QString("(dynamic)"));
        QVERIFY(e.GotoNode(include, editor));
        QCOMPARE(lines.Line(1).mid(editor.SelectedColumn - 1, editor.Selected), QString("include"));

        e.Clear();
        QCOMPARE(e.model()->rowCount(), 0);
    }

    // In the main window: the explorer sits in its dock below the filter box, follows the active
    // document, moves its caret, opens an included file and leads to a parent class elsewhere.
    void mainWindow()
    {
        QTemporaryDir dir;
        const QString shop = dir.filePath("shop.php");
        const QString lib = dir.filePath("lib.php");
        const QString base = dir.filePath("base.php");
        writeAll(shop, Source);
        writeAll(lib, "<?php\nfunction fromLib() {}\n");
        writeAll(base, "<?php\n\nclass Base {}\n");
        TMainForm form(QStringList{});
        TMainAssembly::CreateProgramForms(form);
        TMainFormCodeCommands *commands = TMainAssembly::CodeCommands(form);
        TWebCodeExplorer *e = commands->CodeExplorer();
        QVERIFY(e);
        QWidget *panel = e->parentWidget();
        QCOMPARE(panel->objectName(), QString("PanelContainerDocBrowser"));
        QCOMPARE(FindDockForm("frmDockCodeExplorer")->AdoptedPanel.data(), panel);
        QCOMPARE(commands->CodeExplorerFilter()->parentWidget(), panel);
        QCOMPARE(TMainAssembly::Host(form).Code->CodeManager()->CodeExplorer(),
                 static_cast<ICodeExplorer *>(e));
        TMainAssembly::Host(form).Code->CodeManager()->AddFile(base);
        form.show();
        FindDockForm("frmDockCodeExplorer")->show();
        QApplication::setActiveWindow(&form);

        QVERIFY(form.OpenDocument(shop));
        TCodeEditor *editor = TMainAssembly::ActiveDocument(form)->EditMemo();
        QTRY_COMPARE(e->FileRoot().data().toString(), QString("shop.php"));
        QTRY_COMPARE(TMainAssembly::Host(form).Code->CodeManager()->FileState(base),
                     int(cfsParsed));

        commands->CodeExplorerDblClick(path(*e, {"Functions", "total()"}));
        QCOMPARE(editor->CaretLine(), 9);
        QCOMPARE(editor->CaretColumn(), 15);
        QCOMPARE(editor->selectedText(), QString("total"));

        // Only a node the user chooses in the tree moves the caret, not one a re-parse makes
        // current while the user types; walking onto a reference stays in the tree.
        QVERIFY(!e->hasFocus());
        e->setCurrentIndex(path(*e, {"Variables", "$name"}));
        QCOMPARE(editor->CaretLine(), 9);
        e->setFocus();
        QTRY_VERIFY(e->hasFocus());
        e->setCurrentIndex(path(*e, {"Classes", "Shop", "Consts", "LIMIT"}));
        QCOMPARE(editor->CaretLine(), 4);
        QCOMPARE(editor->selectedText(), QString("LIMIT"));
        e->setCurrentIndex(path(*e, {"Classes", "Shop", "Extends: Base"}));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo(), editor);
        QVERIFY(e->hasFocus());

        // The filter box filters after its pause.
        commands->CodeExplorerFilter()->setText("lim");
        QTRY_COMPARE(childTexts(e->model(), e->FilterRoot()), QStringList{"LIMIT"});
        commands->CodeExplorerFilter()->clear();
        QTRY_VERIFY(!e->isRowHidden(e->FileRoot().row(), QModelIndex()));

        // The parent class is declared in a file not open: it opens there, the name selected.
        commands->CodeExplorerDblClick(path(*e, {"Classes", "Shop", "Extends: Base"}));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->File().FFileName, base);
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->selectedText(), QString("Base"));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->CaretLine(), 3);

        // Back to the first document: the include opens from its folder.
        QVERIFY(form.OpenDocument(shop));
        QTRY_COMPARE(e->FileRoot().data().toString(), QString("shop.php"));
        commands->CodeExplorerDblClick(path(*e, {"Dependencies", "lib.php"}));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->File().FFileName, lib);
        QTRY_COMPARE(e->FileRoot().data().toString(), QString("lib.php"));
        for (TMainChildForm *window : TMainAssembly::Documents(form))
            window->EditMemo()->SetModified(false);
    }

    // A text read once is shared by the next readers while it is unchanged: an edit that keeps
    // the length, typed in the middle of the document, still reaches the tree, twice in a row.
    void sameLengthEditsReachTheTree()
    {
        QTemporaryDir dir;
        const QString shop = dir.filePath("shop.php");
        writeAll(shop, Source);
        TMainForm form(QStringList{});
        TMainAssembly::CreateProgramForms(form);
        TWebCodeExplorer *e = TMainAssembly::CodeCommands(form)->CodeExplorer();
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(form.OpenDocument(shop));
        TCodeEditor *editor = TMainAssembly::ActiveDocument(form)->EditMemo();
        QTRY_VERIFY(path(*e, {"Functions", "total()"}).isValid());
        editor->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        for (const char *name : {"totax()", "totay()"}) {
            editor->SetCaret(9, 14);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(QApplication::focusWidget(), name[4]);
            QTRY_VERIFY2(path(*e, {"Functions", name}).isValid(), name);
            QCOMPARE(childTexts(e->model(), path(*e, {"Functions"})), QStringList{name});
        }
        editor->SetModified(false);
    }

    // The navigator on a document window's editor: the highlighter's range words find the end of
    // the function, the block's lines end with the document's own line break, and one undo takes
    // the whole block away.
    void navigatorInDocument_data()
    {
        QTest::addColumn<QByteArray>("lineBreak");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("CR") << QByteArray("\r");
    }
    void navigatorInDocument()
    {
        QFETCH(QByteArray, lineBreak);
        QTemporaryDir dir;
        const QString file = dir.filePath("doc.php");
        QByteArray text = "<?php\n/* } */\nfunction first($a = 'x') {\n    $s = '}';\n    return "
                          "$s;\n}\n\nfunction second() {}\n";
        text.replace("\n", lineBreak);
        writeAll(file, text);
        TMainForm form(QStringList{});
        TMainAssembly::CreateProgramForms(form);
        form.show();
        QVERIFY(form.OpenDocument(file));
        TMainChildForm *window = TMainAssembly::ActiveDocument(form);
        TCodeEditorNavigator editor(window->EditMemo(), window->LineSource());
        TCodeNavigator *nav = TMainAssembly::Host(form).Code->CodeManager()->Navigator();
        QTRY_COMPARE(TMainAssembly::Host(form).Code->CodeManager()->FileState(file),
                     int(cfsParsed));
        window->EditMemo()->SetCaret(5, 5); // on return, after the brace in the string
        QVERIFY(nav->CommentFunction(editor, false, false));
        const QString expected = QStringList{"<?php",      "/* } */", "/**",
                                             " * first()", " * ",     " * @param string $a",
                                             " * @return", " */",     "function first($a = 'x') {"}
                                     .join(QString::fromLatin1(lineBreak));
        QVERIFY2(window->EditMemo()->text().startsWith(expected),
                 qPrintable(window->EditMemo()->text()));
        window->EditMemo()->undo();
        QCOMPARE(window->EditMemo()->text().toUtf8(), text);
        window->EditMemo()->SetModified(false);
    }

private:
    QTemporaryDir FConfig;
};

QTEST_MAIN(TestCodeExplorer)
#include "test_codeexplorer.moc"
