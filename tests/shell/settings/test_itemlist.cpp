/*
 * Saves and loads named lists (templates, snippets, database connections, applications,
 * autocompletion) as XML files and loads code trees, checking both the raw file and the values
 * read back. The list tests create temporary folders of their own, so no list test depends on
 * files left by another. Each load is judged by its result value as well as by what happened to
 * the list passed in, because a load that fails must leave that list alone. The tree tests only
 * read, partly from fixed data files and partly from files written on the spot.
 */
#include "../TestFiles.h"
#include "shell/settings/uPasswordCipher.h"
#include "shell/uXmlLists.h"

#include "../WriteFailure.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Gives a null element when the file can't be read or parsed, so a comparison on its tag name then
// fails instead of crashing. The returned element holds its own reference to the shared node data
// and stays usable after doc is gone.
QDomElement rootOf(const QString &path)
{
    QDomDocument doc;
    doc.setContent(readAll(path));
    return doc.documentElement();
}

} // namespace

// Needed so that the enum can travel through a QVariant, which is how addColumn and QFETCH pass
// test data. It has to stand outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(TItemListKind)

class TestItemList : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in order of declaration. A slot whose name ends in _data is
    // not a test itself: it fills the table for the slot without that ending, which then runs once
    // per row.
    void roundTrip_data();
    void roundTrip();
    void rootAndNamesAreNotExamined();
    void emptyListWritesOnlyTheRoot();
    void missingFileKeepsList();
    void brokenFileKeepsListAndBackup();
    void crLfStoredAsLf();
    void unwritableCharacters_data();
    void unwritableCharacters();
    void passwordForms_data();
    void passwordForms();
    void passwordFileIsPrivate();
    void failedWriteKeepsPreviousFile();
    void autoCompleteDefaultIsCopiedOnce();
    void treeFile();
    void treeFileStopsAtBadNumber();
    void treeFileWithoutNodes();
};

void TestItemList::roundTrip_data()
{
    QTest::addColumn<TItemListKind>("kind");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<TItemList>("list");
    // Mixes both kinds of quote, XML markup characters and multi-byte letters, so one string
    // covers escaping and encoding together.
    const QString awkward = QString::fromUtf8("a \"quoted\" & 'single' <tag> é€ 日本");
    // An XML parser turns a raw tab or line break inside an attribute into a space, so this row
    // passes only if the writer stores them in some protected form. The second entry does the same
    // for blanks at both ends.
    QTest::newRow("templates") << TItemListKind::Templates << "templates_php.xml"
                               << TItemList{
                                      {"for loop", "for ($i = 0; $i < 10; $i++) {\n\t[[|]]\n}"},
                                      {awkward, "  leading and trailing  "}};
    // The second entry is empty in both fields and must still come back as an entry, not be
    // dropped.
    QTest::newRow("snippets") << TItemListKind::Snippets << "snippets_general.xml"
                              << TItemList{{"multi", "line 1\nline 2\n\nline 4\n"}, {"", ""}};
    QTest::newRow("connections") << TItemListKind::DbConnections << "database.xml"
                                 << TItemList{{"local", "localhost", "root",
                                               QString::fromUtf8("pä$$ w&rd\"<"), "test", "3306"},
                                              {"empty password", "db.example", "u", "", "", ""}};
    QTest::newRow("applications") << TItemListKind::Applications << "applications.xml"
                                  << TItemList{{"Meld", "/usr/bin/meld", "\"%f\" --label=a&b"}};
    QTest::newRow("autocomplete") << TItemListKind::AutoComplete << "autocomplete.xml"
                                  << TItemList{{"fe", "foreach ($a as $v) {\n}"},
                                               {awkward, awkward}};
}

void TestItemList::roundTrip()
{
    QFETCH(TItemListKind, kind);
    QFETCH(QString, fileName);
    QFETCH(TItemList, list);
    QTemporaryDir dir;
    QString error;
    QVERIFY2(SaveItemListXml(kind, list, dir.path(), fileName, &error), qPrintable(error));

    // The file is inspected before it is loaded again, since a writer and a reader sharing the
    // same mistake would still agree with each other.
    const QDomElement root = rootOf(dir.filePath(fileName));
    QCOMPARE(root.tagName(), ItemListFormat(kind).Root);
    QCOMPARE(root.firstChildElement().tagName(), QString("item"));
    for (const QString &attribute : ItemListFormat(kind).Attributes)
        QVERIFY2(root.firstChildElement().hasAttribute(attribute), qPrintable(attribute));
    // Every item writes its attributes in the list's order, "name" first.
    QFile file(dir.filePath(fileName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int items = 0;
    while (!xml.atEnd()) {
        // The root is a start element too, so the name test keeps it out of the count.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("item"))
            continue;
        ++items;
        QStringList names;
        // Attributes ending in _b64 are extras that may accompany a plain one. They are left out
        // here, and what remains must match the format's list exactly, so an extra never replaces
        // the plain attribute.
        for (const QXmlStreamAttribute &attribute : xml.attributes())
            if (!attribute.name().endsWith(QLatin1String("_b64")))
                names << attribute.name().toString();
        QCOMPARE(names, ItemListFormat(kind).Attributes);
    }
    QCOMPARE(items, int(list.size()));

    // Starts with an entry that is not in the file: loading has to replace the list, not append to
    // it.
    TItemList read{{"old"}};
    QCOMPARE(LoadItemListXml(kind, &read, dir.path(), fileName, &error), TListLoadResult::Loaded);
    QCOMPARE(read, list);
}

void TestItemList::rootAndNamesAreNotExamined()
{
    QTemporaryDir dir;
    // Four deviations in one file: the root belongs to another kind of list, one entry is not
    // called item, its attributes are in reverse order, and the last entry lacks content, which is
    // read as an empty string.
    writeAll(dir.filePath("templates_css.xml"),
             "<snippets><item name=\"a\" content=\"1\"/><entry content=\"2\" name=\"b\"/>"
             "<item name=\"c\"/></snippets>");
    TItemList list;
    QCOMPARE(LoadTemplatesXml(&list, dir.path(), "templates_css.xml"), TListLoadResult::Loaded);
    QCOMPARE(list, (TItemList{{"a", "1"}, {"b", "2"}, {"c", ""}}));
    // The foreign root is not carried over. Saving writes the root that belongs to the function
    // called.
    QVERIFY(SaveTemplatesXml(list, dir.path(), "templates_css.xml"));
    QCOMPARE(rootOf(dir.filePath("templates_css.xml")).tagName(), QString("templates"));
}

void TestItemList::emptyListWritesOnlyTheRoot()
{
    QTemporaryDir dir;
    QVERIFY(SaveApplicationsXml({}, dir.path(), "applications.xml"));
    const QDomElement root = rootOf(dir.filePath("applications.xml"));
    QCOMPARE(root.tagName(), QString("application"));
    QVERIFY(!root.hasChildNodes());
}

void TestItemList::missingFileKeepsList()
{
    QTemporaryDir dir;
    TItemList list{{"kept", "x"}};
    // A missing file has its own result, distinct from Failed, so a caller can tell a first start
    // from damage.
    QCOMPARE(LoadSnippetsXml(&list, dir.path(), "snippets_php.xml"), TListLoadResult::Missing);
    QCOMPARE(list, (TItemList{{"kept", "x"}}));
}

void TestItemList::brokenFileKeepsListAndBackup()
{
    QTemporaryDir dir;
    // The first item's start tag is complete and could be read, but the text breaks off inside the
    // second. Nothing of it may reach the list: loading takes all entries or none.
    const QByteArray broken("<snippets><item name=\"a\" content=\"1\"><item name=\"b\"");
    writeAll(dir.filePath("snippets_php.xml"), broken);
    TItemList list{{"kept", "x"}};
    QString error;
    QCOMPARE(LoadSnippetsXml(&list, dir.path(), "snippets_php.xml", &error),
             TListLoadResult::Failed);
    QVERIFY(error.contains("snippets_php.xml"));
    QCOMPARE(list, (TItemList{{"kept", "x"}}));
    QCOMPARE(readAll(dir.filePath("snippets_php.xml.bak")), broken);
}

void TestItemList::crLfStoredAsLf()
{
    QTemporaryDir dir;
    // A CR LF pair becomes one line feed and a lone CR becomes one too, so "a\r\nb\rc" is read
    // back as "a\nb\nc".
    QVERIFY(SaveSnippetsXml({{"s", "a\r\nb\rc"}}, dir.path(), "snippets_php.xml"));
    QVERIFY(!readAll(dir.filePath("snippets_php.xml")).contains('\r'));
    TItemList list;
    LoadSnippetsXml(&list, dir.path(), "snippets_php.xml");
    QCOMPARE(list, (TItemList{{"s", "a\nb\nc"}}));
}

// A lone UTF-16 surrogate cannot be written in any encoding: the whole list is refused with a
// message naming the entry, and the file keeps what it held. A proper pair is written.
void TestItemList::unwritableCharacters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("written");
    // Together, high then low, these encode U+1F600: 0x10000 + 0x3D * 0x400 + 0x200. Either half
    // alone stands for no character.
    const QString high(QChar(0xD83D)), low(QChar(0xDE00));
    const auto row = [](const char *title, const QString &name, const QString &content,
                        bool written) { QTest::newRow(title) << name << content << written; };
    row("lone high in the name", "a" + high + "b", "x", false);
    row("lone low in the content", "c", "x" + low, false);
    // Both halves are present, but in this order neither completes the other, so each counts as
    // lone.
    row("pair the wrong way round", low + high, "", false);
    row("high at the end", "d" + high, "", false);
    row("a proper pair", "e" + high + low, high + low, true);
}

void TestItemList::unwritableCharacters()
{
    QFETCH(QString, name);
    QFETCH(QString, content);
    QFETCH(bool, written);
    QTemporaryDir dir;
    QVERIFY(SaveSnippetsXml({{"old", "kept"}}, dir.path(), "snippets_php.xml"));
    const QByteArray previous = readAll(dir.filePath("snippets_php.xml"));
    // The doubtful entry sits between two good ones, so a writer that skipped it or stopped there
    // would leave a different file behind.
    const TItemList list{{"alpha", "1"}, {name, content}, {"omega", "2"}};
    QString error;
    QCOMPARE(SaveSnippetsXml(list, dir.path(), "snippets_php.xml", &error), written);
    TItemList read;
    // Loading works in either case: the file holds the new list if it was written and the old one
    // if it was refused.
    QCOMPARE(LoadSnippetsXml(&read, dir.path(), "snippets_php.xml"), TListLoadResult::Loaded);
    if (written) {
        QCOMPARE(read, list);
        return;
    }
    // The message shows U+FFFD for each lone half. For the row whose content is at fault the name
    // is just "c" and stays unchanged, as the message names the entry and not the faulty field.
    const QString shown = QString(name)
                              .replace(QChar(0xD83D), QChar::ReplacementCharacter)
                              .replace(QChar(0xDE00), QChar::ReplacementCharacter);
    QVERIFY2(error.contains("\"" + shown + "\" was not saved"), qPrintable(error));
    QCOMPARE(readAll(dir.filePath("snippets_php.xml")), previous);
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would be
    // noticed, as would a backup.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"snippets_php.xml"});
}

void TestItemList::passwordForms_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("plainForm");
    QTest::newRow("ascii") << "secret12" << true;
    QTest::newRow("non-ascii") << QString::fromUtf8("Grüße") << true;
    // Byte 0x8c - 't' (0x74) = 0x18: scrambles to a control character at the first position.
    QTest::newRow("control byte") << QString(QChar(0xA4)) + "x" << false;
    QTest::newRow("empty") << "" << true;
}

void TestItemList::passwordForms()
{
    QFETCH(QString, password);
    QFETCH(bool, plainForm);
    QTemporaryDir dir;
    QVERIFY(
        SaveDbConnectionsXml({{"c", "h", "u", password, "d", "1"}}, dir.path(), "database.xml"));
    const QDomElement item = rootOf(dir.filePath("database.xml")).firstChildElement("item");
    // The additional attribute is written only when the scrambled text can't stand in the plain
    // one.
    QCOMPARE(item.hasAttribute("password_b64"), !plainForm);
    if (plainForm) {
        // Scrambling works on UTF-8 bytes and stores one character per byte: "Grüße" has 5 letters
        // but 7 bytes, so 7 characters are expected.
        QCOMPARE(item.attribute("password").size(), int(password.toUtf8().size()));
        // An empty password scrambles to an empty string, which would fail the inequality test.
        if (!password.isEmpty())
            QVERIFY(item.attribute("password") != password);
    }
    TItemList list;
    QCOMPARE(LoadDbConnectionsXml(&list, dir.path(), "database.xml"), TListLoadResult::Loaded);
    QCOMPARE(list.value(0).value(3), password);
}

void TestItemList::passwordFileIsPrivate()
{
    QTemporaryDir dir;
    QVERIFY(SaveDbConnectionsXml({{"c", "h", "u", "p", "d", "1"}}, dir.path(), "database.xml"));
    // Only group and other rights are masked. The owner's own rights are not checked.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(dir.filePath("database.xml")) & others, QFile::Permissions());

    // The plain form written by hand: key "tvk408", "abc" + key -> bytes 0xD5 0xD8 0xCE.
    writeAll(
        dir.filePath("database.xml"),
        "<db><item name=\"n\" server=\"s\" username=\"u\" password=\"\xc3\x95\xc3\x98\xc3\x8e\""
        " db=\"d\" port=\"p\"/></db>");
    // Each scrambled byte is stored as the character with the same number, so 0xD5 appears in the
    // file as the UTF-8 pair C3 95. This pins the format independently of the writer.
    TItemList list;
    LoadDbConnectionsXml(&list, dir.path(), "database.xml");
    QCOMPARE(list.value(0).value(3), QString("abc"));
    // The three letters above reach only the first three places of the key, so its length is
    // checked separately.
    QCOMPARE(PasswordCipher::Key().size(), 6);
}

void TestItemList::failedWriteKeepsPreviousFile()
{
    QTemporaryDir dir;
    QVERIFY(SaveSnippetsXml({{"old", "content"}}, dir.path(), "snippets_php.xml"));
    const QByteArray previous = readAll(dir.filePath("snippets_php.xml"));
    QString error;
    {
        // The object lives only inside this block, so the checks after it run under normal
        // conditions again.
        TWriteFailure failure(dir.path());
        QVERIFY(
            !SaveSnippetsXml({{"new", QString(200, 'x')}}, dir.path(), "snippets_php.xml", &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(dir.filePath("snippets_php.xml")), previous);
}

void TestItemList::autoCompleteDefaultIsCopiedOnce()
{
    QTemporaryDir program;
    QTemporaryDir user;
    QVERIFY(QDir(program.path()).mkpath("Data/Libraries"));
    writeAll(program.filePath("Data/Libraries/autocomplete_org.xml"),
             "<autocomplete><item name=\"fe\" result=\"foreach\"/></autocomplete>");
    // The default under the program folder has a different name from the user's copy:
    // autocomplete_org.xml becomes autocomplete.xml.
    QVERIFY(EnsureAutoCompleteList(program.path(), user.path()));
    TItemList list;
    QCOMPARE(LoadAutoCompleteXml(&list, user.path(), "autocomplete.xml"), TListLoadResult::Loaded);
    QCOMPARE(list, (TItemList{{"fe", "foreach"}}));

    // The user's own list is never replaced by the default.
    QVERIFY(SaveAutoCompleteXml({{"mine", "x"}}, user.path(), "autocomplete.xml"));
    QVERIFY(EnsureAutoCompleteList(program.path(), user.path()));
    LoadAutoCompleteXml(&list, user.path(), "autocomplete.xml");
    QCOMPARE(list, (TItemList{{"mine", "x"}}));

    QTemporaryDir empty;
    // No default to copy counts as success, and no empty file is made in its place.
    QVERIFY(EnsureAutoCompleteList(empty.path(), empty.path()));
    QVERIFY(!QFile::exists(empty.filePath("autocomplete.xml")));
}

void TestItemList::treeFile()
{
    QList<TTreeFileNode> nodes;
    QCOMPARE(LoadTreeFileXml(TARVELO_TEST_DATA "/codelib_small.xml", &nodes),
             TTreeLoadResult::Loaded);
    // QCOMPARE leaves the test function when it fails, so each size check also guards the indexing
    // that follows it.
    QCOMPARE(nodes.size(), 2);
    QCOMPARE(nodes[0].Caption, QString("Arrays"));
    QCOMPARE(nodes[0].SelectedIndex, 1);
    QCOMPARE(nodes[0].StateIndex, -1);
    QCOMPARE(nodes[0].Children.size(), 2);
    QCOMPARE(nodes[0].Children[1].Children[0].Caption, QString("with a callback"));
    QCOMPARE(nodes[0].Children[1].Children[0].ImageIndex, 4);
    QCOMPARE(nodes[1].Caption, QString("Strings & text"));
}

void TestItemList::treeFileStopsAtBadNumber()
{
    QList<TTreeFileNode> nodes;
    QString error;
    // Unlike a broken list file, a bad number does not discard everything: the nodes read before
    // it are kept and the message names the attribute.
    QCOMPARE(LoadTreeFileXml(TARVELO_TEST_DATA "/codelib_badnumber.xml", &nodes, &error),
             TTreeLoadResult::BadNumber);
    QVERIFY(error.contains("stateindex"));
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(nodes[0].Children.size(), 1);
    QCOMPARE(nodes[0].Children[0].Caption, QString("kept"));
}

void TestItemList::treeFileWithoutNodes()
{
    QTemporaryDir dir;
    QList<TTreeFileNode> nodes;
    // A missing file and a file of zero length give the same result. Text that can't be parsed is
    // Failed, and a root without children is a normal load with no nodes.
    QCOMPARE(LoadTreeFileXml(dir.filePath("missing.xml"), &nodes), TTreeLoadResult::Empty);
    writeAll(dir.filePath("empty.xml"), "");
    QCOMPARE(LoadTreeFileXml(dir.filePath("empty.xml"), &nodes), TTreeLoadResult::Empty);
    writeAll(dir.filePath("bad.xml"), "<a><b value=");
    QCOMPARE(LoadTreeFileXml(dir.filePath("bad.xml"), &nodes), TTreeLoadResult::Failed);
    writeAll(dir.filePath("root.xml"), "<codelib/>");
    QCOMPARE(LoadTreeFileXml(dir.filePath("root.xml"), &nodes), TTreeLoadResult::Loaded);
    QVERIFY(nodes.isEmpty());
}

// Starts without a GUI application, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestItemList)
#include "test_itemlist.moc"
