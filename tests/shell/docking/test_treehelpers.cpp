// Node search and bold marking on the program's plain tree views.
#include "shell/ui/uTreeHelpers.h"

#include <QTest>
#include <QTreeWidget>

// Builds small trees in a QTreeWidget and checks the helpers that search a tree's nodes by caption
// and set their font. One search starts behind a given node, the other takes the whole tree and
// moves the current item to its match. The items belong to the tree on the stack of each test, so
// they go when the test returns.
class TestTreeHelpers : public QObject
{
    Q_OBJECT

private slots:
    void findAfterWalksInTreeOrder()
    {
        QTreeWidget tree;
        auto *general = new QTreeWidgetItem(&tree, {"General"});
        auto *editor = new QTreeWidgetItem(&tree, {"Editor"});
        auto *colours = new QTreeWidgetItem(editor, {"Colours of the editor"});
        auto *php = new QTreeWidgetItem(&tree, {"PHP Manual"});

        QCOMPARE(FindTreeNodeAfter(&tree, general, "EDITOR", true), editor);
        QVERIFY(editor->isSelected());
        QCOMPARE(FindTreeNodeAfter(&tree, editor, "editor", false), colours); // child comes next
        QCOMPARE(FindTreeNodeAfter(&tree, colours, "manual", true), php);
        // General stands above the start, so a null result also shows that the search does not
        // wrap round to the top.
        QCOMPARE(FindTreeNodeAfter(&tree, php, "General", true), nullptr); // start not examined
        QCOMPARE(FindTreeNodeAfter(&tree, nullptr, "x", true), nullptr);
    }

    void findByTextSkipsTheTopItem()
    {
        QTreeWidget tree;
        tree.setHeaderHidden(true);
        auto *intro = new QTreeWidgetItem(&tree, {"Debugger"});
        auto *group = new QTreeWidgetItem(&tree, {"Tools"});
        auto *debug = new QTreeWidgetItem(group, {"Debugger settings"});
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));

        // The caption of intro matches "debugger" too, so getting the child back proves that the
        // first node was passed over.
        QCOMPARE(FindTreeNodeByText(&tree, "debugger"), debug);
        // The match lies in a collapsed group, which has to be opened for it to be seen.
        QVERIFY(group->isExpanded());
        QCOMPARE(tree.currentItem(), debug);
        QVERIFY(!intro->isSelected());

        tree.setCurrentItem(intro);
        QCOMPARE(FindTreeNodeByText(&tree, "no such page"), nullptr);
        QCOMPARE(tree.currentItem(), intro);
    }

    void bold()
    {
        QTreeWidget tree;
        tree.setColumnCount(2);
        auto *item = new QTreeWidgetItem(&tree, {"a", "b"});
        SetTreeNodeBold(item, true);
        QVERIFY(item->font(0).bold() && item->font(1).bold());
        SetTreeNodeBold(item, false);
        QVERIFY(!item->font(0).bold());
        // A null item must be accepted; the check is that the call returns.
        SetTreeNodeBold(nullptr, true);
    }
};

QTEST_MAIN(TestTreeHelpers)
#include "test_treehelpers.moc"
