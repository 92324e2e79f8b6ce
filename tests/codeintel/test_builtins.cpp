// The small XML reader of the built-in definitions store, the loader over it, and the shipped
// store checked against the PHP interpreter's own reflection.
#include "codeintel/CodeBuiltInContainer.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/VirtualXML.h"
#include "codeintel/WebCodeManager.h"
#include "syntax/WebPhpNames.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// Returns the reader's message for a document that must fail, or an empty string when it loads, so
// a test row expecting an error also fails if the document is wrongly accepted.
QString parseError(const QByteArray &doc, const QByteArray &key = QByteArray())
{
    TVirtualXML xml;
    try {
        xml.LoadFromBytes(doc, key);
    } catch (const EVirtualException &e) {
        // A failed load must leave no half-built tree. A root that is still there gives a text
        // that no expected message equals, so every error row checks this too.
        if (xml.Root)
            return QStringLiteral("root kept after an error");
        return e.Message;
    }
    return QString();
}

// Builds the complete error text: the one-based line and column of the offending character, the
// line's text before it, then the message proper.
QString wrapped(int line, int column, const QString &text, const QString &message)
{
    // The text and message go in through one two-argument call, which fills %3 and %4 in a single
    // pass. A percent sign with a digit inside the quoted document text is therefore not taken for
    // another place marker.
    return QStringLiteral("Error while parsing XML document at:\r\n[%1, %2] %3\r\n%4")
        .arg(line)
        .arg(column)
        .arg(text, message);
}

// The version is 0 for PHP 4 and 1 for PHP 5, as in the rows of loader_data. The buffer reads from
// memory and ends with this call.
bool load(TCodeBuiltInContainer &c, const QByteArray &doc, int version,
          const QByteArray &key = QByteArray())
{
    QBuffer buffer;
    buffer.setData(doc);
    buffer.open(QIODevice::ReadOnly);
    return c.LoadBuiltInDefinitions(&buffer, version, key);
}

// Gives null for an unknown name, and reads the index only after FindName has reported a hit.
// Tests that dereference the result directly crash instead of failing cleanly when the item is
// missing.
TCodeItem *find(const TCodeItemSortedList &list, const char *name)
{
    int index;
    return list.FindName(QByteArrayView(name), index) ? list.Get(index) : nullptr;
}

// Keywords hold the ids from 0 up to KeywordCount in the name table. Counting those that exist in
// the version gives the size the loaded keyword list must have, without a fixed number here that a
// new keyword would outdate.
int keywordCount(int version)
{
    int n = 0;
    for (int id = 0; id < TWebPhpNames::KeywordCount; ++id)
        n += TWebPhpNames::existsIn(id, version) ? 1 : 0;
    return n;
}

// One small store that reaches each branch the loader test looks at: functions for one version or
// both, a name index of -1 that leaves the written name in force, a text escaped twice, optional
// and by-reference parameters, and a class with static and plain members. The class members carry
// no version attributes.
const QByteArray Fixture =
    "<?xml version=\"1.0\"?>\n"
    "<p>\n"
    " <c><k>E_ALL</k><k>PHP_EOL</k></c>\n"
    " <f>\n"
    "  <m v4=\"1\" v5=\"1\"><n i=\"-1\">both_fn</n>\n"
    "   <d> a &amp;lt; b &gt; c &amp; d &quot; </d>\n"
    "   <p><t>string</t><a>$s</a></p>\n"
    "   <p o=\"1\" r=\"1\"><t>array</t><a>&amp;$list = []</a></p>\n"
    "  </m>\n"
    "  <m v5=\"1\"><n>five_only</n></m>\n"
    "  <m v4=\"1\"><n>four_only</n></m>\n"
    " </f>\n"
    " <o>\n"
    "  <x n=\"Widget\"><c><k>SIZE</k></c><v><k s=\"1\">count</k><k>name</k></v>\n"
    "   <f><m s=\"1\"><n>make</n><p><t>int</t><a>$n</a></p></m>"
    "<m><n>draw</n></m></f></x>\n"
    " </o>\n"
    "</p>\n";

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. Each test builds its own manager and container, so nothing passes from
// one to the next.
class TestBuiltIns : public QObject
{
    Q_OBJECT

private slots:
    void readerAcceptsAndBuilds()
    {
        TVirtualXML xml;
        // The attribute a is given twice on purpose: the lookup below must return the first value,
        // 1, and not 3. Both quote styles, a CR LF after the prolog and blanks after the root must
        // be accepted as well.
        xml.LoadFromBytes("<?xml encoding='utf-8' other=\"x\"?>\r\n<root a=\"1\" b-c='two' a=\"3\">"
                          "<empty/><text>  raw &amp; text </text><e></e></root>\n\t");
        QCOMPARE(xml.Version, QByteArray()); // no version attribute: emptied
        QCOMPARE(xml.Encoding, QByteArray("utf-8"));
        QVERIFY(xml.Root);
        QCOMPARE(xml.Root->Name, "root");
        QCOMPARE(xml.Root->NodeType, vxnElement);
        QCOMPARE(xml.Root->ChildCount, 3);
        QCOMPARE(TVirtualXML::GetAttribute(xml.Root, "a", "d"), "1");
        QCOMPARE(TVirtualXML::GetAttribute(xml.Root, "b-c", "d"), "two");
        // Attribute names are case-sensitive, so B-C is not found and the caller's default comes
        // back.
        QCOMPARE(TVirtualXML::GetAttribute(xml.Root, "B-C", "d"), "d");
        const TVirtualXmlNode *empty = xml.Root->FirstChild;
        const TVirtualXmlNode *text = empty->NextSibling;
        QCOMPARE(empty->NodeType, vxnEmpty);
        QCOMPARE(text->NodeType, vxnText);
        // The reader keeps outer blanks and entities as written. Decoding is a separate step, done
        // by DecodeXmlText for the texts that need it.
        QCOMPARE(text->Text, "  raw &amp; text ");
        QCOMPARE(text->PrevSibling, empty);
        QCOMPARE(text->Parent, xml.Root);
        QCOMPARE(xml.Root->LastChild->Name, "e");
        // An element closed by its own end tag with nothing between counts as empty, just like the
        // self-closing form.
        QCOMPARE(xml.Root->LastChild->NodeType, vxnEmpty);

        TVirtualXML plain;
        plain.LoadFromBytes("<a/>");
        // Without a prolog the defaults stay in place, whereas a prolog that lacks the version
        // attribute empties it, as checked above.
        QCOMPARE(plain.Version, QByteArray("1.0"));
        QCOMPARE(plain.Encoding, QByteArray("iso-8859-1"));

        // Scrambled bytes are read back with the key; a NUL ends the document.
        QByteArray scrambled("<k>v</k>\0<<<", 12);
        const QByteArray key("\x15\x2a\x7f", 3);
        // XOR with the same repeating key undoes itself, so this loop scrambles exactly as the
        // reader unscrambles. The byte at index 8, the NUL, meets key byte 8 % 3 = 2 and is a NUL
        // again after reading; the three characters behind it would be an error if they were
        // parsed.
        for (int i = 0; i < scrambled.size(); ++i)
            scrambled[i] = char(scrambled[i] ^ key[i % key.size()]);
        TVirtualXML keyed;
        keyed.LoadFromBytes(scrambled, key);
        QCOMPARE(keyed.Root->Text, "v");
    }

    // The expected column is that of the first character the reader can't accept, and the quoted
    // text stops just before it. In "<a/>x" four characters are fine, so the x is reported at
    // column 5.
    void readerErrors_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QString>("error");
        const QString stray = QStringLiteral("Excepted #00, but found \"x\"!");
        QTest::newRow("stray after root") << QByteArray("<a/>x") << wrapped(1, 5, "<a/>", stray);
        QTest::newRow("LF lines") << QByteArray("\n\n<a/>x") << wrapped(3, 5, "<a/>", stray);
        QTest::newRow("CR LF once") << QByteArray("\r\n\r\n<a/>x") << wrapped(3, 5, "<a/>", stray);
        QTest::newRow("LF CR once") << QByteArray("\n\r\n\r<a/>x") << wrapped(3, 5, "<a/>", stray);
        QTest::newRow("CR lines") << QByteArray("\r\r<a/>x") << wrapped(3, 5, "<a/>", stray);
        QTest::newRow("LF, LF CR, CR")
            << QByteArray("\n\n\r\r<a/>x") << wrapped(4, 5, "<a/>", stray);
        // The stray character stands at column 42, after 41 accepted ones. Only the last 30 of
        // these are quoted, from the k at column 12 on, behind the dots; the column still counts
        // from the real start of the line.
        QTest::newRow("long line cut") << QByteArray("<abcdefghijklmnopqrstuvwxyz a='1' b='2'/>!")
                                       << wrapped(1, 42, "... klmnopqrstuvwxyz a='1' b='2'/>",
                                                  "Excepted #00, but found \"!\"!");
        QTest::newRow("data after child")
            << QByteArray("<a><b/>text</a>")
            << wrapped(1, 8, "<a><b/>", "Child node cannot have any data!");
        // The closing name is read whole before it is compared, so the error stands at the
        // character after the b, column 8, and not at the b itself.
        QTest::newRow("closing tag")
            << QByteArray("<a>t</b>") << wrapped(1, 8, "<a>t</b", "Excepted \"a\" closing tag!");
        // Where a name or a quote is expected, the character found is shown by its hexadecimal
        // code: 3e is the closing angle bracket, and 63 in the next row is the letter c.
        QTest::newRow("no name") << QByteArray("<>")
                                 << wrapped(1, 2, "<", "Ident excepted but found #3e!");
        QTest::newRow("unquoted") << QByteArray("<a b=c/>")
                                  << wrapped(1, 6,
                                             "<a b=", "Excepted quoted string but found #63!");
        QTest::newRow("unclosed quote")
            << QByteArray("<a b=\"c\n\"/>")
            << wrapped(1, 8, "<a b=\"c", "Excepted \"\"\", but found #0a!");
        QTest::newRow("prolog name")
            << QByteArray("<?xmx?><a/>") << wrapped(1, 6, "<?xmx", "Excepted \"xml\" ident!");
        // The length is passed because the literal would otherwise end at its NUL. Inside an
        // element the NUL counts as the end of the document, hence the complaint about a missing
        // tag.
        QTest::newRow("NUL inside") << QByteArray("<a>x\0</a>", 9)
                                    << wrapped(1, 5, "<a>x", "Excepted \"<\", but found #00!");
        QTest::newRow("no equals") << QByteArray("<a b \"1\"/>")
                                   << wrapped(1, 6, "<a b ", "Excepted \"=\", but found \"\"\"!");
        QTest::newRow("empty") << QByteArray()
                               << wrapped(1, 1, "", "Excepted \"<\", but found #00!");
        // Each of the 5000 characters becomes an opening tag, which gives 5000 elements inside one
        // another. The reader must stop with an error instead of exhausting the stack.
        QTest::newRow("deep") << QByteArray(5000, '<').replace('<', "<a>") << QString("nested");
    }
    void readerErrors()
    {
        QFETCH(QByteArray, doc);
        QFETCH(QString, error);
        const QString got = parseError(doc);
        // Only the ending is compared, since the position depends on the depth at which the reader
        // gives up.
        if (error == "nested")
            QVERIFY2(got.endsWith("Elements nested too deeply!"), qPrintable(got));
        else
            QCOMPARE(got, error);
    }

    void decodeXmlText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("decoded");
        QTest::newRow("three") << QByteArray("a &lt;b&gt; &amp; c") << QByteArray("a <b> & c");
        // The result of one replacement is not decoded again: the ampersand entity becomes a plain
        // ampersand, and the "lt;" behind it stays as text.
        QTest::newRow("one pass") << QByteArray("&amp;lt;") << QByteArray("&lt;");
        QTest::newRow("others kept") << QByteArray("&quot;&#65;&") << QByteArray("&quot;&#65;&");
        // Without its semicolon an entity is ordinary text, even at the very end of the input.
        QTest::newRow("cut entity") << QByteArray("x&amp") << QByteArray("x&amp");
    }
    void decodeXmlText()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, decoded);
        QCOMPARE(TCodeBuiltInContainer::DecodeXmlText(text), decoded);
    }

    // These lists come from the constructor alone; no definitions are loaded here.
    void fixedLists()
    {
        TCodeItemManager manager;
        TCodeBuiltInContainer c(&manager);
        QCOMPARE(c.LongArrays.Count(), 7);
        QCOMPARE(c.MagicMethods.Count(), 7);
        QCOMPARE(find(c.MagicMethods, "__toString")->Flags, quint8(cifPublic));
        QCOMPARE(c.DocTags.Count(), 28);
        QCOMPARE(find(c.DocTags, "staticvar")->Kind, quint8(cikDocTag));
        // "assign" is a tag first and a method later: listed once, as a tag.
        TCodeItem *assign = find(c.SmartyItems, "assign");
        QVERIFY(assign);
        QCOMPARE(assign->Kind, quint8(cikSmartyTag));
        // The later item of the same name hangs on the first one's Next link, so it can still be
        // reached although the list shows the name once.
        QVERIFY(assign->Next && assign->Next->Kind == cikSmartyMethod);
        int assigns = 0;
        for (TCodeItem *item : c.SmartyItems)
            assigns += item->NameView() == "assign";
        QCOMPARE(assigns, 1);
        QCOMPARE(find(c.SmartyItems, "$debug_tpl")->Kind, quint8(cikSmartyVariable));
        QCOMPARE(c.Functions.Capacity(), 4397);
        // The total is 7 before any load. The loader test adds the same fixed 7 to the sizes of
        // the lists that a load fills.
        QCOMPARE(c.Count, 7);
    }

    void loader_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("PHP 4") << 0;
        QTest::newRow("PHP 5") << 1;
    }
    void loader()
    {
        QFETCH(int, version);
        TCodeItemManager manager;
        TCodeBuiltInContainer c(&manager);
        QVERIFY(load(c, Fixture, version));
        QCOMPARE(c.Keywords.Count(), keywordCount(version));
        QCOMPARE(bool(find(c.Functions, "five_only")), version == 1);
        QCOMPARE(bool(find(c.Functions, "four_only")), version == 0);
        TCodeItem *fn = find(c.Functions, "both_fn");
        QVERIFY(fn);
        QCOMPARE(fn->Flags, quint8(0));
        QCOMPARE(fn->Doc->Kind, quint8(cikDoc));
        // The raw text holds an ampersand entity followed by "lt;", which one decoding pass turns
        // into the entity shown here. The quote entity is not among the three decoded ones, and
        // the outer blanks are trimmed.
        QCOMPARE(fn->Doc->NameText(), QStringLiteral("a &lt; b > c & d &quot;"));
        TCodeItem *p1 = fn->FirstParam();
        // A parameter is one item whose name joins the type and the variable with a blank.
        QCOMPARE(p1->NameView(), "string $s");
        QVERIFY(!p1->Optional() && !p1->ByRef());
        TCodeItem *p2 = p1->Next;
        QCOMPARE(p2->NameView(), "array &amp;$list = []"); // parameters stay raw
        QVERIFY(p2->Optional() && p2->ByRef());
        QVERIFY(!p2->Next);
        QCOMPARE(find(c.Constants, "PHP_EOL")->Flags, quint8(cifPublic));
        // The fixture does not contain these names; a successful load adds the superglobals
        // itself.
        for (const char *g : {"GLOBALS", "_SERVER", "_SESSION"})
            QVERIFY2(find(c.Variables, g), g);

        // Class members load in both versions, with their flags and owner.
        TCodeItem *cls = find(c.Classes, "Widget");
        QVERIFY(cls);
        auto *members = static_cast<TCodeClassContainer *>(cls->Members());
        TCodeItem *make = find(members->Functions, "make");
        QVERIFY(make && find(members->Functions, "draw"));
        QCOMPARE(make->Flags, quint8(cifPublic | cifStatic));
        QCOMPARE(make->FunctionOwner(), members);
        QCOMPARE(find(members->Functions, "draw")->Flags, quint8(cifPublic));
        QCOMPARE(find(members->Variables, "count")->Flags, quint8(cifPublic | cifStatic));
        QCOMPARE(find(members->Variables, "name")->MemberOwner(), members);
        QCOMPARE(find(members->Constants, "SIZE")->Flags, quint8(cifPublic));
        // Methods of this class live only in the class's own list, so they can't be mistaken for
        // global functions.
        QVERIFY(!find(c.Functions, "make"));
        QCOMPARE(c.Count, c.Functions.Count() + c.Variables.Count() + c.Constants.Count() +
                              c.Classes.Count() + 7 + c.Keywords.Count());

        // A second load replaces the first.
        const int items = manager.ItemCount();
        QVERIFY(load(c, Fixture, version));
        // An unchanged item count shows that the first load's items were released and not just
        // dropped from the lists.
        QCOMPARE(manager.ItemCount(), items);
    }

    void loaderNameTable()
    {
        // A name with an index comes from the engine's table, unowned, also inside a class.
        const int id = TWebPhpNames::FirstFunctionId + 1;
        // The written names differ from the table's, so a hit under the table's name proves that
        // the index decided. The class element here is z where the fixture has x, and its method
        // is found in the container's own function list.
        const QByteArray doc = "<p><f><m v5=\"1\"><n i=\"" + QByteArray::number(id) +
                               "\">ignored</n></m></f><o><z n=\"K\"><f><m><n i=\"" +
                               QByteArray::number(id + 1) + "\">x</n></m></f></z></o></p>";
        TCodeItemManager manager;
        TCodeBuiltInContainer c(&manager);
        QVERIFY(load(c, doc, 1));
        TCodeItem *top = find(c.Functions, TWebPhpNames::name(id));
        QVERIFY(top);
        QCOMPARE(top->Name, TWebPhpNames::name(id));
        QVERIFY(!top->OwnsName());
        TCodeItem *method = find(c.Functions, TWebPhpNames::name(id + 1));
        QVERIFY(method);
        QCOMPARE(method->Flags, quint8(cifPublic));
        // Clear takes away what a load brought, keywords included, but leaves the fixed lists of
        // the constructor, such as the doc tags.
        c.Clear();
        QCOMPARE(c.Functions.Count(), 0);
        QCOMPARE(c.Keywords.Count(), 0);
        QCOMPARE(c.DocTags.Count(), 28);
    }

    // The result and the superglobals are separate columns because they can differ: a well-formed
    // document with another root counts as loaded, yet brings neither functions nor superglobals.
    void loaderFailures_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("superGlobals");
        QTest::newRow("other root")
            << QByteArray("<q><f><m v5='1'><n>f</n></m></f></q>") << true << false;
        // The root is never closed. The function before the damage was complete, but it must not
        // appear, since a failed load leaves no functions behind.
        QTest::newRow("damaged") << QByteArray("<p><f><m v5='1'><n>f</n></m></f>") << false
                                 << false;
        QTest::newRow("stray after root") << QByteArray("<p/>x") << false << false;
        QTest::newRow("text after child") << QByteArray("<p><c/>t</p>") << false << false;
        QTest::newRow("NUL inside")
            << QByteArray("<p><c><k>A\0B</k></c></p>", 25) << false << false;
        // Functions without a name are skipped, and the rest of the load goes on to its normal
        // end.
        QTest::newRow("nameless function")
            << QByteArray("<p><f><m v5='1'><d>x</d></m><m v5='1'/></f></p>") << true << true;
    }
    void loaderFailures()
    {
        QFETCH(QByteArray, doc);
        QFETCH(bool, result);
        QFETCH(bool, superGlobals);
        TCodeItemManager manager;
        TCodeBuiltInContainer c(&manager);
        QCOMPARE(load(c, doc, 1), result);
        // The keywords come from the name table and not from the document, so they are there even
        // after a failed load.
        QCOMPARE(c.Keywords.Count(), keywordCount(1));
        QCOMPARE(c.Functions.Count(), 0);
        QCOMPARE(bool(find(c.Variables, "_GET")), superGlobals);
    }

    // The number is far above the 4397 places reserved at the start, so the list has to grow. The
    // elements are siblings, which the reader's depth limit must not count as nesting.
    void loaderManyFunctions()
    {
        QByteArray doc = "<p><f>";
        for (int i = 0; i < 100000; ++i)
            doc +=
                "<m v5=\"1\"><n>f" + QByteArray::number(i) + "</n><p><t>int</t><a>$a</a></p></m>";
        doc += "</f></p>";
        TCodeItemManager manager;
        TCodeBuiltInContainer c(&manager);
        QVERIFY(load(c, doc, 1));
        QCOMPARE(c.Functions.Count(), 100000);
    }

    void shippedStore()
    {
        TWebCodeManager manager;
        QVERIFY(!manager.BuiltInDefinitionsLoaded());
        manager.SetPhpVersion(spvPhp4);
        manager.LoadDefinitions(spvPhp4);
        QVERIFY(manager.BuiltInDefinitionsLoaded());
        TCodeBuiltInContainer *c = manager.BuiltInContainer();
        const int php4 = c->Functions.Count();
        QVERIFY(find(c->Functions, "strlen"));
        QVERIFY(!find(c->Functions, "str_contains")); // newer than the name table: PHP 5 only
        QVERIFY(find(c->Classes, "ArrayObject"));     // classes load for every version
        manager.SetPhpVersion(spvPhp5);
        // Changing the version makes the loaded definitions stale; they count as loaded again only
        // after the next LoadDefinitions.
        QVERIFY(!manager.BuiltInDefinitionsLoaded());
        manager.LoadDefinitions(spvPhp5);
        // The container pointer taken before the switch is still used here, as the reload refills
        // the same object. The PHP 4 count had to be copied beforehand for that reason.
        QVERIFY(c->Functions.Count() > php4);
        QVERIFY(find(c->Functions, "str_contains"));
        QVERIFY(find(c->Variables, "_SERVER"));
        QVERIFY(find(c->Constants, "E_ALL"));
    }

    // The store describes the functions of the extensions PHP developers call most, whatever
    // this machine's PHP loads: each has its signature (the parameter count of PHP 8.2).
    void shippedStoreCommonExtensions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("parameters");
        QTest::newRow("xml") << "xml_parser_create" << 1;
        QTest::newRow("simplexml") << "simplexml_load_string" << 5;
        QTest::newRow("mbstring") << "mb_strlen" << 2;
        QTest::newRow("curl") << "curl_init" << 1;
        QTest::newRow("gd") << "imagecreatetruecolor" << 2;
        QTest::newRow("intl") << "intl_get_error_code" << 0;
        QTest::newRow("intl with parameters") << "grapheme_strlen" << 1;
        QTest::newRow("mysqli") << "mysqli_query" << 3;
        QTest::newRow("pgsql") << "pg_connect" << 2;
        QTest::newRow("zip") << "zip_open" << 1;
        QTest::newRow("bcmath") << "bcadd" << 3;
        QTest::newRow("ldap") << "ldap_bind" << 3;
    }
    void shippedStoreCommonExtensions()
    {
        QFETCH(QString, name);
        QFETCH(int, parameters);
        TWebCodeManager manager;
        manager.LoadDefinitions(spvPhp5);
        TCodeItem *fn = find(manager.BuiltInContainer()->Functions, qPrintable(name));
        QVERIFY2(fn, qPrintable(name));
        // A function listed by name only would also count zero parameters, which is the right
        // answer for the intl_get_error_code row. Requiring the description keeps such an entry
        // from passing.
        QVERIFY2(fn->Doc, "described by the interpreter");
        int count = 0;
        for (TCodeItem *a = fn->FirstParam(); a; a = a->Next)
            ++count;
        QCOMPARE(count, parameters);
    }

    // Every function that both the store describes (it has a signature there) and this PHP has:
    // the parameter count and the optional and by-reference flags match the interpreter's
    // reflection. Which extensions this PHP loads does not matter: a function the store names
    // without a signature, or that this PHP lacks, is not compared.
    void shippedStoreMatchesReflection()
    {
        const QString php = QStandardPaths::findExecutable("php");
        if (php.isEmpty())
            QSKIP("php is not installed");
        QProcess p;
        // The script encodes each parameter as two characters, o or a dash for optional and r or a
        // dash for by-reference. A required value followed by an optional reference gives "--or".
        p.start(
            php,
            {"-dxdebug.mode=off", "-r",
             "$o = [];"
             "foreach (get_defined_functions()['internal'] as $f) {"
             "  $r = new ReflectionFunction($f); $s = '';"
             "  foreach ($r->getParameters() as $a)"
             "    $s .= ($a->isOptional() ? 'o' : '-') . ($a->isPassedByReference() ? 'r' : '-');"
             "  $o[strtolower($f)] = $s; }"
             "echo json_encode(['version' => PHP_VERSION, 'f' => $o]);"});
        QVERIFY(p.waitForFinished(60000));
        // Output that is not valid JSON gives an empty object, whose version is empty, so the test
        // is then skipped by the version check.
        const QJsonObject out = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        if (!out.value("version").toString().startsWith("8.2"))
            QSKIP("the store is made from PHP 8.2");
        const QJsonObject reflected = out.value("f").toObject();

        TWebCodeManager manager;
        manager.LoadDefinitions(spvPhp5);
        int compared = 0;
        QStringList differing;
        for (TCodeItem *fn : manager.BuiltInContainer()->Functions) {
            // The script lowers its keys, so the store's names must be lowered too or mixed-case
            // ones would be passed over without comparison.
            const QString name = fn->NameText().toLower();
            if (!fn->Doc || !reflected.contains(name))
                continue;
            // Builds the same two-character code from the store, so one string comparison covers
            // the count, the order and both flags.
            QString flags;
            for (TCodeItem *a = fn->FirstParam(); a; a = a->Next)
                flags += QString(a->Optional() ? "o" : "-") + (a->ByRef() ? "r" : "-");
            const QString expected = reflected.value(name).toString();
            // Differences are collected so that one run names them all instead of stopping at the
            // first.
            if (flags != expected)
                differing << QString("%1: store \"%2\", PHP \"%3\"").arg(name, flags, expected);
            ++compared;
        }
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join("; ")));
        // Without this floor the test would pass with nothing compared, for example if the store
        // had lost its descriptions.
        QVERIFY2(compared > 1000, qPrintable(QString::number(compared)));
    }
};

// The tests need no window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestBuiltIns)
#include "test_builtins.moc"
