// Expanded nodes and the top node of a tree survive a rebuild.
#include "shell/ui/uVTStateManager.h"

#include <QTest>
#include <QTreeWidget>

namespace {

// A tree from lines of "indent caption [+]" ("+": expanded), two spaces per level.
void build(QTreeWidget *tree, const QStringList &lines)
{
    // Deletes the items of the previous build, so pointers to them are dead afterwards and the
    // tests look nodes up again.
    tree->clear();
    QList<QTreeWidgetItem *> parents;
    QList<QTreeWidgetItem *> expand;
    for (const QString &line : lines) {
        // Half the blanks taken off is the level: "    bar" has 7 characters, 3 after trimming, so
        // depth 2. Trailing blanks would count as indent too.
        const int depth = (line.size() - line.trimmed().size()) / 2;
        QString caption = line.trimmed();
        const bool expanded = caption.endsWith('+');
        if (expanded)
            caption.chop(1);
        // Keeps just the ancestors of this line. After "    bar" the line "  Baz" has depth 1, so
        // Foo and bar drop out and Classes is the parent.
        parents = parents.mid(0, depth);
        auto *item =
            parents.isEmpty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(parents.last());
        item->setText(0, caption);
        parents.append(item);
        if (expanded)
            expand.append(item);
    }
    // Expanding waits until all lines are in, so each node has its children by then.
    for (QTreeWidgetItem *item : expand)
        item->setExpanded(true);
}

QTreeWidgetItem *find(QTreeWidget *tree, const QStringList &path)
{
    // Null stands for the level above the top nodes, so the first caption is looked for among
    // those.
    QTreeWidgetItem *item = nullptr;
    for (const QString &caption : path) {
        QTreeWidgetItem *next = nullptr;
        const int count = item ? item->childCount() : tree->topLevelItemCount();
        // The loop stops at the first match, so of equal captions the upper one is found.
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *c = item ? item->child(i) : tree->topLevelItem(i);
            if (c->text(0) == caption)
                next = c;
        }
        item = next;
        if (!item)
            return nullptr;
    }
    return item;
}

bool expanded(QTreeWidget *tree, const QStringList &path)
{
    // A path that is not in the tree gives false as well, so a negative check tells something only
    // about a path the tree holds.
    QTreeWidgetItem *item = find(tree, path);
    return item && item->isExpanded();
}

} // namespace

// The tests save the state of one tree, mostly build it again from other lines and restore. As a
// rebuild deletes the old items, the manager has to recognise nodes by what it recorded.
class TestTreeState : public QObject
{
    Q_OBJECT

private slots:
    void expandedNodesFoundByCaption()
    {
        QTreeWidget tree;
        // Gone is expanded here and missing from the next tree, so restoring also meets a record
        // without a node.
        build(&tree, {"Classes+", "  Foo+", "    bar", "  Baz", "Functions", "Gone+", "  x"});
        TVirtualTreeStateManager manager;
        manager.SaveState(&tree);
        QVERIFY(manager.HasState());

        // Classes moves from first to third top node and Foo from first to second child, so
        // matching by position would open the wrong ones.
        build(&tree, {"Constants", "Functions", "  f", "Classes", "  Baz", "    q", "  Foo",
                      "    bar", "New", "  y"});
        manager.RestoreState(&tree);
        QVERIFY(expanded(&tree, {"Classes"}));
        QVERIFY(expanded(&tree, {"Classes", "Foo"}));
        QVERIFY(!expanded(&tree, {"Classes", "Baz"}));
        QVERIFY(!expanded(&tree, {"Functions"}));
        QVERIFY(!expanded(&tree, {"New"}));

        // The state is not used up: a second rebuild is restored the same way.
        build(&tree, {"Classes", "  Foo", "    bar"});
        manager.RestoreState(&tree);
        QVERIFY(expanded(&tree, {"Classes", "Foo"}));

        manager.ClearState();
        build(&tree, {"Classes", "  Foo"});
        // With the state cleared, restoring must leave the new, collapsed tree as it is.
        manager.RestoreState(&tree);
        QVERIFY(!expanded(&tree, {"Classes"}));
    }

    void onlyTheFirstOfEqualCaptionsIsRecorded()
    {
        QTreeWidget tree;
        build(&tree, {"Same", "  a", "Same+", "  b"});
        TVirtualTreeStateManager manager;
        manager.SaveState(&tree);
        build(&tree, {"Same", "  a", "Same", "  b"});
        manager.RestoreState(&tree);
        // The first Same was collapsed when saved and the second, though expanded, has no record
        // of its own, so neither opens.
        QVERIFY(!tree.topLevelItem(0)->isExpanded());
        QVERIFY(!tree.topLevelItem(1)->isExpanded());
    }

    void collapsedNodeStaysCollapsed()
    {
        QTreeWidget tree;
        build(&tree, {"Parent+", "  Child", "    leaf"});
        TVirtualTreeStateManager manager;
        manager.SaveState(&tree);
        build(&tree, {"Parent", "  Child+", "    leaf"}); // the rebuild expands Child
        manager.RestoreState(&tree);
        QVERIFY(expanded(&tree, {"Parent"}));
        // Restoring has to collapse nodes as well as expand them.
        QVERIFY(!expanded(&tree, {"Parent", "Child"}));
    }

    void hiddenNodesAreNotRecorded()
    {
        QTreeWidget tree;
        build(&tree, {"Shown+", "  a", "Hidden+", "  b"});
        tree.topLevelItem(1)->setHidden(true);
        TVirtualTreeStateManager manager;
        manager.SaveState(&tree);
        // The new Hidden node is visible, so it stays collapsed for want of a record, not because
        // it is hidden.
        build(&tree, {"Shown", "  a", "Hidden", "  b"});
        manager.RestoreState(&tree);
        QVERIFY(expanded(&tree, {"Shown"}));
        QVERIFY(!expanded(&tree, {"Hidden"}));
    }

    void subtreeOnly()
    {
        QTreeWidget tree;
        build(&tree, {"A+", "  B+", "    c", "D+", "  e"});
        TVirtualTreeStateManager manager;
        manager.SaveState(&tree, tree.indexFromItem(tree.topLevelItem(0)));
        // A is built expanded, so B is the node that shows the restoring. D was expanded when the
        // state was saved and must still not open.
        build(&tree, {"A+", "  B", "    c", "D", "  e"});
        manager.RestoreState(&tree, tree.indexFromItem(tree.topLevelItem(0)));
        QVERIFY(expanded(&tree, {"A", "B"}));
        QVERIFY(!expanded(&tree, {"D"})); // outside the saved node
    }

    void topNodeComesBack()
    {
        QTreeWidget tree;
        tree.setHeaderHidden(true);
        // Far too low for 41 rows, so the view can scroll.
        tree.resize(200, 120);
        QStringList lines{"Group+"};
        for (int i = 0; i < 40; ++i)
            lines.append(QStringLiteral("  item%1").arg(i));
        build(&tree, lines);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.scrollToItem(find(&tree, {"Group", "item9"}), QAbstractItemView::PositionAtTop);

        TVirtualTreeStateManager manager;
        manager.SaveState(&tree);
        // The index counts visible rows from 0: Group is 0, item0 is 1, so item9 is 10.
        QCOMPARE(manager.TopIndex(), 10); // Group, item0 .. item8 above it

        // The pieces add up to the same 41 lines, as mid(3) goes on with item2.
        build(&tree, lines.mid(0, 1) + QStringList{"  item0", "  item1"} + lines.mid(3));
        // Takes the view away from item9, so that its return can come from the restore alone.
        tree.scrollToTop();
        manager.RestoreState(&tree);
        // The point (1, 1) lies in the topmost row shown.
        QCOMPARE(tree.itemAt(1, 1)->text(0), QString("item9"));

        // Fewer visible nodes than the saved position: the view stays where it is.
        build(&tree, {"Group+", "  item0", "  item1"});
        // The saved position is still 10 and this tree has three rows.
        manager.RestoreState(&tree);
        QCOMPARE(tree.itemAt(1, 1)->text(0), QString("Group"));

        tree.clear();
        manager.SaveState(&tree);
        // An empty tree has no top node, and saving it must replace the 10 recorded before.
        QCOMPARE(manager.TopIndex(), -1);
    }
};

QTEST_MAIN(TestTreeState)
#include "test_treestate.moc"
