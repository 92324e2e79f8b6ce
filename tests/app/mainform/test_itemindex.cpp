#include "shell/ui/host/uMainItems.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <QtTest>

#include <memory>

// An indexed root answers every lookup as a walk of its tree would, whatever happened to the tree
// since the last lookup.
class TestItemIndex : public QObject
{
    Q_OBJECT

private slots:
    void followsTheTree();
    void keepsTheWalkOrder();
    void holdersComeAndGo();
};

namespace {

QAction *named(QObject *parent, const char *name)
{
    auto *action = new QAction(parent);
    action->setObjectName(QLatin1String(name));
    return action;
}

QStringList names(const QList<QAction *> &actions)
{
    QStringList out;
    for (const QAction *a : actions)
        out << a->objectName() + QLatin1Char('@') + a->parent()->objectName();
    return out;
}

} // namespace

void TestItemIndex::followsTheTree()
{
    QWidget root;
    root.setObjectName(QStringLiteral("root"));
    auto *skip = new QWidget(&root);
    skip->setObjectName(QStringLiteral("skip"));
    auto *menu = new QMenu(&root);
    menu->setObjectName(QStringLiteral("menu"));
    named(menu, "save");
    named(skip, "save");
    TItemIndex index(&root, skip);
    QCOMPARE(names(FindItems(&root, skip, QStringLiteral("save"))), QStringList{"save@menu"});

    // Joined deep down, after the last lookup, and named only once it is there.
    auto *sub = new QMenu(menu);
    sub->setObjectName(QStringLiteral("sub"));
    QAction *late = named(sub, "");
    late->setObjectName(QStringLiteral("save"));
    QCOMPARE(names(FindItems(&root, skip, QStringLiteral("save"))),
             (QStringList{"save@menu", "save@sub"}));

    // Renamed after it was indexed: found under its new name first.
    SetItemName(late, QStringLiteral("open"));
    QCOMPARE(names(FindItems(&root, skip, QStringLiteral("open"))), QStringList{"open@sub"});
    QCOMPARE(names(FindItems(&root, skip, QStringLiteral("save"))), QStringList{"save@menu"});
    // Renamed behind the index's back, it is no longer found under its old name.
    late->setObjectName(QStringLiteral("print"));
    QVERIFY(FindItems(&root, skip, QStringLiteral("open")).isEmpty());
    QCOMPARE(names(FindItems(&root, skip, QStringLiteral("print"))), QStringList{"print@sub"});
    SetItemName(late, QStringLiteral("open"));

    // Moved into the skipped part, and deleted.
    late->setParent(skip);
    QVERIFY(FindItems(&root, skip, QStringLiteral("open")).isEmpty());
    delete menu;
    QVERIFY(FindItems(&root, skip, QStringLiteral("save")).isEmpty());

    // Made under the root and moved into the skipped part before the next lookup (a document
    // window joining the document area), beside one that stays.
    auto *window = new QWidget(&root);
    named(window, "close");
    auto *bar = new QMenu(&root);
    bar->setObjectName(QStringLiteral("bar"));
    named(bar, "close");
    window->setParent(skip);
    QCOMPARE(names(FindItems(&root, skip, QStringLiteral("close"))), QStringList{"close@bar"});
    delete bar;
    delete window;

    // Everything, and a lookup that skips nothing is a walk of its own.
    named(&root, "a");
    QCOMPARE(FindItems(&root, skip).size(), 1);
    QCOMPARE(FindItems(&root, nullptr).size(), 3);
}

void TestItemIndex::keepsTheWalkOrder()
{
    QWidget root;
    auto *first = new QWidget(&root);
    first->setObjectName(QStringLiteral("first"));
    auto *second = new QWidget(&root);
    second->setObjectName(QStringLiteral("second"));
    named(first, "go");
    named(second, "go");
    auto index = std::make_unique<TItemIndex>(&root, nullptr);
    QCOMPARE(names(FindItems(&root, nullptr, QStringLiteral("go"))),
             (QStringList{"go@first", "go@second"}));
    // Raising a widget puts it last among its siblings, and so last in the walk.
    first->raise();
    QCOMPARE(names(FindItems(&root, nullptr, QStringLiteral("go"))),
             (QStringList{"go@second", "go@first"}));
    // Renamed after the index was made again, and back.
    QAction *renamed = FindItems(&root, nullptr, QStringLiteral("go")).value(1);
    SetItemName(renamed, QStringLiteral("went"));
    QCOMPARE(names(FindItems(&root, nullptr, QStringLiteral("went"))), QStringList{"went@first"});
    QCOMPARE(names(FindItems(&root, nullptr, QStringLiteral("go"))), QStringList{"go@second"});
    SetItemName(renamed, QStringLiteral("go"));
    QCOMPARE(names(FindItems(&root, nullptr, QStringLiteral("go"))),
             (QStringList{"go@second", "go@first"}));
    // A name joining earlier in the walk than the one holding it comes first.
    named(second, "new");
    QCOMPARE(names(FindItems(&root, nullptr, QStringLiteral("new"))), QStringList{"new@second"});
    named(first, "new");
    QCOMPARE(names(FindItems(&root, nullptr, QStringLiteral("new"))),
             (QStringList{"new@second", "new@first"}));
    auto *third = new QWidget(&root);
    third->setObjectName(QStringLiteral("third"));
    named(third, "go");
    third->lower();
    QCOMPARE(names(FindItems(&root, nullptr, QStringLiteral("go"))),
             (QStringList{"go@third", "go@second", "go@first"}));
    // A widget holding no action moves none when raised or lowered; a holder still does.
    auto *plain = new QWidget(&root);
    plain->lower();
    QCOMPARE(names(FindItems(&root, nullptr, QStringLiteral("go"))),
             (QStringList{"go@third", "go@second", "go@first"}));
    plain->raise();
    third->raise();
    QCOMPARE(names(FindItems(&root, nullptr, QStringLiteral("go"))),
             (QStringList{"go@second", "go@first", "go@third"}));
    // Without its index the root is walked.
    index.reset();
    named(second, "go");
    QCOMPARE(FindItems(&root, nullptr, QStringLiteral("go")).size(), 4);
}

// Objects joining and leaving are looked at lazily: what holds actions counts, whether it was
// whole when it joined or left, and however many came and went since the last lookup.
void TestItemIndex::holdersComeAndGo()
{
    QWidget root;
    TItemIndex index(&root, nullptr);
    QVERIFY(FindItems(&root, nullptr).isEmpty());

    // A menu made elsewhere, holding an action, handed to the tree; then taken out alive.
    auto *menu = new QMenu;
    menu->setObjectName(QStringLiteral("menu"));
    named(menu, "cut");
    menu->setParent(&root);
    QCOMPARE(names(FindItems(&root, nullptr, QStringLiteral("cut"))), QStringList{"cut@menu"});
    menu->setParent(nullptr);
    QVERIFY(FindItems(&root, nullptr, QStringLiteral("cut")).isEmpty());

    // Objects holding nothing come and go (some still there, some deleted) between lookups;
    // an action joins among them.
    QList<QObject *> plain;
    for (int i = 0; i < 300; ++i)
        plain << new QObject(&root);
    named(plain.last(), "paste");
    qDeleteAll(plain.mid(0, 150));
    QCOMPARE(names(FindItems(&root, nullptr, QStringLiteral("paste"))), QStringList{"paste@"});
    auto *holder = new QObject(&root);
    delete new QObject(&root);
    named(holder, "copy");
    QCOMPARE(FindItems(&root, nullptr).size(), 2);

    // A holder deleted with its actions.
    delete holder;
    QCOMPARE(FindItems(&root, nullptr).size(), 1);
    menu->setParent(&root);
    QCOMPARE(names(FindItems(&root, nullptr, QStringLiteral("cut"))), QStringList{"cut@menu"});
    delete menu;
    QVERIFY(FindItems(&root, nullptr, QStringLiteral("cut")).isEmpty());
}

QTEST_MAIN(TestItemIndex)
#include "test_itemindex.moc"
