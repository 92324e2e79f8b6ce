// The code model's lists, chains, item ownership and shared type names.

#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItemManager.h"

#include <QTest>

// Exercises the sorted item list, the containers built on it and the manager that creates and
// frees their items. Each test makes its own manager ahead of the containers or lists that hold
// its items, so the manager is destroyed last. Items go in through the container's Add calls or
// straight from the manager, and the tests then read order, chains and positions back from the
// list. ItemCount() falling to zero after Clear() or FreeItem() is the leak check, while Classes
// and TypeNames show that the manager's shared lists are emptied along with the items.
class TestCodeModel : public QObject
{
    Q_OBJECT

private slots:
    void sortedOrderAndSearch();
    void sameNameChain();
    void insertAndRemoveByIdentity();
    // Qt Test calls the _data slot first and then runs growSteps() once for each row it added.
    void growSteps_data();
    void growSteps();
    void freeingAClassFreesEverythingBelow();
    void typeNamesAreSharedWithoutCase();
    void longChainsAndDeepNestingFreeWithoutRecursion();
};

void TestCodeModel::sortedOrderAndSearch()
{
    TCodeItemManager m;
    TCodeContainer c(&m);
    for (const char *name : {"b", "a", "ab", "B", "\xc3\xa9"})
        c.AddVariable(QByteArrayView(name));
    QStringList order;
    for (TCodeItem *item : c.Variables)
        order << item->NameText();
    // byte order: upper case before lower case, a prefix before its extensions, UTF-8 last
    QCOMPARE(order, (QStringList{"B", "a", "ab", "b", QString::fromUtf8("\xc3\xa9")}));

    int index = -1;
    // The sorted order is B, a, ab, b, é at 0 to 4, so "ab" is at 2. "aa" would sort between "a"
    // and "ab", which gives 2 again.
    QVERIFY(c.Variables.FindName(QByteArrayView("ab"), index));
    QCOMPARE(index, 2);
    QVERIFY(!c.Variables.FindName(QByteArrayView("aa"), index));
    QCOMPARE(index, 2); // where it would go
    QVERIFY(c.Variables.FindNameCI(QByteArrayView("AB"), index));
    QCOMPARE(index, 2);
    QVERIFY(c.Variables.FindNameCI(QByteArrayView("b"), index));
    QCOMPARE(index, 0); // the first match in list order
    // A failed search without case reports Count(), here 5, and not a place to insert at, because
    // the list is not sorted that way.
    QVERIFY(!c.Variables.FindNameCI(QByteArrayView("zz"), index));
    QCOMPARE(index, c.Variables.Count());
    c.Recount();
    QCOMPARE(c.Count, 5);
}

void TestCodeModel::sameNameChain()
{
    TCodeItemManager m;
    TCodeContainer c(&m);
    TCodeItem *a1 = c.AddVariable(QByteArrayView("a"));
    c.AddVariable(QByteArrayView("b"));
    TCodeItem *a2 = c.AddVariable(QByteArrayView("a"));
    TCodeItem *a3 = c.AddVariable(QByteArrayView("a"));
    // A repeated name does not take a second slot: the list holds the heads "a" and "b", and the
    // later "a" items hang off a1 through Next. That is why Count() is 2 while the manager counts
    // 4 items.
    QCOMPARE(c.Variables.Count(), 2);
    QCOMPARE(c.Variables.Get(0), a1);
    QCOMPARE(a1->Next, a2);
    QCOMPARE(a2->Next, a3);
    QCOMPARE(a3->Next, nullptr);
    QCOMPARE(m.ItemCount(), 4);
    // A list squeezed once it was filled still appends at the end of the chain.
    c.Variables.Squeeze();
    TCodeItem *a4 = c.AddVariable(QByteArrayView("a"));
    TCodeItem *a5 = c.AddVariable(QByteArrayView("a"));
    QCOMPARE(a3->Next, a4);
    QCOMPARE(a4->Next, a5);
    QCOMPARE(a5->Next, nullptr);
    // Clearing frees the chained items too and brings the capacity back to its starting value,
    // even after Squeeze().
    c.Clear();
    QCOMPARE(m.ItemCount(), 0);
    QCOMPARE(c.Variables.Capacity(), TCodeItemSortedList::InitialCapacity);
}

void TestCodeModel::insertAndRemoveByIdentity()
{
    TCodeItemManager m;
    TCodeItemSortedList list;
    TCodeItem *x1 = m.NewItem("x", cikVariable);
    TCodeItem *x2 = m.NewItem("x", cikVariable);
    TCodeItem *x3 = m.NewItem("x", cikVariable);
    TCodeItem *y = m.NewItem("y", cikVariable);
    // Insert() gives equal names separate slots, unlike AddVariable(), which chains them.
    list.Insert(y);
    list.Insert(x1);
    list.Insert(x2);
    list.Insert(x3);
    // an equal name goes before the ones already there
    QCOMPARE(list.Get(0), x3);
    QCOMPARE(list.Get(1), x2);
    QCOMPARE(list.Get(2), x1);
    // x2 sits between two items of the same name, so a removal that went by name could take the
    // wrong one.
    list.Remove(x2);
    QCOMPARE(list.Count(), 3);
    QCOMPARE(list.Get(0), x3);
    QCOMPARE(list.Get(1), x1);
    list.Remove(x2); // not there any more: nothing happens
    QCOMPARE(list.Count(), 3);
    // The test frees the items itself, the removed x2 included, so neither Remove() nor the list
    // may free them.
    for (TCodeItem *item : {x1, x2, x3, y})
        m.FreeItem(item);
    QCOMPARE(m.ItemCount(), 0);
}

void TestCodeModel::growSteps_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("grown");
    // The step is a quarter of the capacity above 64 (1024 + 256, 65 + 16), 16 from 9 to 64, and 4
    // up to 8.
    QTest::newRow("1024") << 1024 << 1280;
    QTest::newRow("65") << 65 << 81;
    QTest::newRow("64") << 64 << 80;
    QTest::newRow("9") << 9 << 25;
    QTest::newRow("8") << 8 << 12;
    QTest::newRow("0") << 0 << 4;
}

void TestCodeModel::growSteps()
{
    QFETCH(int, capacity);
    QFETCH(int, grown);
    TCodeItemSortedList list;
    list.SetCapacity(capacity);
    list.Grow();
    QCOMPARE(list.Capacity(), grown);

    // filling past the capacity keeps every item and the order
    TCodeItemManager m;
    TCodeItemSortedList filled;
    filled.SetCapacity(capacity);
    QList<TCodeItem *> items;
    // Counting down makes each new item the smallest so far, so each insert shifts the whole list.
    // Padding to four digits makes byte order agree with number order.
    for (int i = grown + 3; i > 0; --i) {
        items << m.NewItem(QByteArray::number(i).rightJustified(4, '0'), cikVariable);
        filled.Insert(items.last());
    }
    QCOMPARE(filled.Count(), grown + 3);
    for (int i = 1; i < filled.Count(); ++i)
        QVERIFY(TCodeItemSortedList::Compare(filled.Get(i - 1)->NameView(),
                                             filled.Get(i)->NameView()) < 0);
    for (TCodeItem *item : items)
        m.FreeItem(item);
}

void TestCodeModel::freeingAClassFreesEverythingBelow()
{
    TCodeItemManager m;
    {
        TCodeFileContainer file(&m);
        TCodeItem *cls = file.AddClass(QByteArrayView("Shop"));
        auto *members = static_cast<TCodeClassContainer *>(cls->Members());
        QCOMPARE(members->OwnerItem, cls);
        QCOMPARE(members->OwnerName(), QStringLiteral("Shop"));
        QCOMPARE(m.Classes.Count(), 1);
        TCodeItem *method = members->AddFunction(QByteArrayView("buy"));
        TCodeItem *param = m.NewParameter("qty", "1");
        method->SetFirstParam(param);
        TCodeItem *p2 = m.NewItem("note", cikParameter);
        param->Next = p2;
        // The length is given because the bytes hold NULs; without it the array would end after
        // "d".
        method->Doc = m.NewItem(QByteArray("d\0o\0c\0", 6), cikDoc);
        TCodeItem *prop = members->AddVariable(QByteArrayView("cart"));
        m.SetItemType("Cart", prop);
        members->AddClass(QByteArrayView("Inner"))->Members()->AddConstant(QByteArrayView("K"));
        QCOMPARE(m.Classes.Count(), 2);
        QCOMPARE(m.TypeNames.Count(), 1);
        // One Clear() has to reach the parameters, the doc, the shared type name and the class
        // nested inside the class.
        file.Clear();
        QCOMPARE(m.Classes.Count(), 0);
        QCOMPARE(m.TypeNames.Count(), 0);
        QCOMPARE(m.ItemCount(), 0);
    }
}

void TestCodeModel::typeNamesAreSharedWithoutCase()
{
    TCodeItemManager m;
    TCodeContainer c(&m);
    TCodeItem *a = c.AddVariable(QByteArrayView("a"));
    TCodeItem *b = c.AddVariable(QByteArrayView("b"));
    m.SetItemType("Database", a);
    m.SetItemType("DATABASE", b);
    QVERIFY(a->TypeItem);
    QCOMPARE(a->TypeItem, b->TypeItem);
    QCOMPARE(a->TypeItem->NameText(), QStringLiteral("DATABASE"));
    QCOMPARE(a->TypeItem->RefCount(), 2);
    QCOMPARE(m.TypeNames.Count(), 1);
    // b still refers to DATABASE, so that name stays beside the new one, with one reference left.
    m.SetItemType("Other", a); // re-typing releases the old reference
    QCOMPARE(b->TypeItem->RefCount(), 1);
    QCOMPARE(m.TypeNames.Count(), 2);
    c.Clear();
    QCOMPARE(m.TypeNames.Count(), 0);
    QCOMPARE(m.ItemCount(), 0);
}

void TestCodeModel::longChainsAndDeepNestingFreeWithoutRecursion()
{
    TCodeItemManager m;
    TCodeFileContainer file(&m);
    // The equal names form one chain of 300000 links, and the loop below nests 100000 classes.
    // Freeing with a call per link or level could exhaust the stack.
    for (int i = 0; i < 300000; ++i)
        file.AddVariable(QByteArrayView("i"));
    TCodeContainer *level = &file;
    for (int i = 0; i < 100000; ++i)
        level = level->AddClass(QByteArray::number(i).rightJustified(6, '0'))->Members();
    QCOMPARE(m.ItemCount(), 400000);
    file.Clear();
    QCOMPARE(m.ItemCount(), 0);
    QCOMPARE(m.Classes.Count(), 0);
}

QTEST_GUILESS_MAIN(TestCodeModel)
#include "test_codemodel.moc"
