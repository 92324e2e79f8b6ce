// Code library trees loaded from their XML files into a tree widget.
#include "shell/ui/uCodeLibTree.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

class TestCodeLibTree : public QObject
{
    Q_OBJECT

    QStringList m_messages;

private slots:
    // QTest runs this before each test function, so the message counts below start from zero.
    void init()
    {
        m_messages.clear();
        // Text and detail are joined with '|', so a test can check the text by its prefix, as in
        // "error|", and leave the detail open.
        SetTreeMessageHandler([this](QTreeWidget *, const QString &text, const QString &detail) {
            m_messages.append(text + '|' + detail);
        });
    }

    void loadsNodesWithRecords()
    {
        QTreeWidget tree;
        QCOMPARE(LoadTreeFromXml(&tree, TARVELO_TEST_DATA "/codelib_small.xml"),
                 TTreeLoadResult::Loaded);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(tree.topLevelItemCount(), 2);
        QTreeWidgetItem *arrays = tree.topLevelItem(0);
        QCOMPARE(TreeNodeText(&tree, arrays), QString("Arrays"));
        QCOMPARE(TreeNodeText(&tree, tree.topLevelItem(1)), QString("Strings & text"));
        QCOMPARE(arrays->childCount(), 2);
        QTreeWidgetItem *example = arrays->child(1)->child(0);
        TVirtualTreeNode *record = GetTreeNodeRecord(&tree, example);
        QVERIFY(record);
        QCOMPARE(record->Caption, QString("with a callback"));
        // Item and record point at each other: the record was found from the item, and its Node
        // must lead back to the same item.
        QCOMPARE(record->Node, example);
        QCOMPARE(record->StateIndex, -1);
        QCOMPARE(TreeNodeImageIndex(&tree, example, true), 4);
        QCOMPARE(TreeNodeImageIndex(&tree, example, false), 5);
    }

    void searchResultsNodeHasNoRecord()
    {
        QTreeWidget tree;
        LoadTreeFromXml(&tree, TARVELO_TEST_DATA "/codelib_small.xml");
        auto *results = new QTreeWidgetItem(&tree);
        // Two empty children give the "(2)" expected below. The node is made by hand and so has no
        // record, and its caption falls back to "Search results".
        new QTreeWidgetItem(results);
        new QTreeWidgetItem(results);
        QVERIFY(!GetTreeNodeRecord(&tree, results));
        QCOMPARE(TreeNodeText(&tree, results), QString("Search results"));
        QCOMPARE(TreeNodeStaticText(&tree, results), QString("(2)"));
        // "Arrays" has two children as well, yet gives no count.
        QCOMPARE(TreeNodeStaticText(&tree, tree.topLevelItem(0)), QString());
        QCOMPARE(TreeNodeImageIndex(&tree, results, true), 0);

        // The count is painted blue after the caption; the library's nodes have no blue.
        tree.resize(300, 200);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        const QImage image = tree.viewport()->grab().toImage();
        const auto bluePixels = [&image](const QRect &rect) {
            int count = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    // Pure blue (0, 0, 255) counts; white does not, since its red is 255.
                    const QColor c = image.pixelColor(x, y);
                    count += c.blue() > 180 && c.red() < 90 && c.green() < 90;
                }
            return count;
        };
        // Clipped to the image, because pixels outside it cannot be read.
        const QRect row = tree.visualItemRect(results).intersected(image.rect());
        const int captionEnd = row.left() + tree.fontMetrics().horizontalAdvance("Search results");
        // Moves only the left edge: with the row at 20 and a caption 90 wide, captionEnd is 110
        // and the search starts at 114.
        QVERIFY(bluePixels(row.adjusted(captionEnd - row.left() + 4, 0, 0, 0)) > 0);
        QCOMPARE(bluePixels(tree.visualItemRect(tree.topLevelItem(0))), 0);
    }

    void loadingAgainReplacesTheTree()
    {
        QTreeWidget tree;
        LoadTreeFromXml(&tree, TARVELO_TEST_DATA "/codelib_small.xml");
        // Without clearing first, a second load would leave four top nodes.
        LoadTreeFromXml(&tree, TARVELO_TEST_DATA "/codelib_small.xml");
        QCOMPARE(tree.topLevelItemCount(), 2);
        // Freeing the records takes the items away too.
        FreeTreeNodeRecords(&tree);
        QCOMPARE(tree.topLevelItemCount(), 0);
    }

    void badFilesShowTheErrorMessage()
    {
        QTreeWidget tree;
        QTemporaryDir dir;
        QCOMPARE(LoadTreeFromXml(&tree, dir.filePath("missing.xml")), TTreeLoadResult::Empty);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.first().startsWith("error|"));

        // Stops at the element without a number; what was read before stays in the tree.
        QString error;
        // The message list is not cleared within a test, so this second failure brings its size to
        // 2.
        QCOMPARE(LoadTreeFromXml(&tree, TARVELO_TEST_DATA "/codelib_badnumber.xml", {}, &error),
                 TTreeLoadResult::BadNumber);
        QVERIFY(error.contains("stateindex"));
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->childCount(), 1);
    }
};

QTEST_MAIN(TestCodeLibTree)
#include "test_codelibtree.moc"
