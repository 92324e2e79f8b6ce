// The PHP declarations parser: snippets and the declarations they give, the details of each kind
// of declaration, doc comments and types, the completion scope at a caret, and input that ends
// early or is not PHP at all.

#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/CodeModelText.h"
#include "codeintel/CodeParser.h"
#include "syntax/WebLineSource.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

struct TParsed
{
    TCodeItemManager manager;
    TCodeParser parser{&manager};
    TCodeFileContainer file{&manager};

    explicit TParsed(const QString &source)
    {
        parser.ParseFile(TWebLineList::SplitLines(source), &file);
    }
    // "kind name owner line:column params" per declaration, in text order
    QStringList rows() const
    {
        QStringList out;
        for (const TCodeDeclarationRow &r : CodeDeclarations(file)) {
            QString row = QStringLiteral("%1 %2").arg(r.Kind, r.Name);
            if (!r.Owner.isEmpty())
                row += QStringLiteral(" @") + r.Owner;
            row += QStringLiteral(" %1:%2").arg(r.Line).arg(r.Column);
            if (!r.Parameters.isEmpty())
                row += QStringLiteral(" (") + r.Parameters + QLatin1Char(')');
            out << row;
        }
        return out;
    }
    const TCodeItem *find(const QString &kind, const QString &name) const
    {
        for (const TCodeDeclarationRow &r : CodeDeclarations(file)) {
            if (r.Kind == kind && r.Name == name)
                return r.Item;
        }
        return nullptr;
    }
    const TCodeClassContainer *members(const QString &className) const
    {
        const TCodeItem *c = find(QStringLiteral("class"), className);
        return c ? static_cast<const TCodeClassContainer *>(c->Members()) : nullptr;
    }
};

QString docOf(const TCodeItem *item)
{
    return item && item->Doc ? item->Doc->NameText() : QString();
}

QString typeOf(const TCodeItem *item)
{
    return item && item->TypeItem ? item->TypeItem->NameText() : QString();
}

} // namespace

class TestCodeParser : public QObject
{
    Q_OBJECT

private slots:
    void declarations_data();
    void declarations();
    void classDetails();
    void functionDetails();
    void interfaceMembers();
    void docCommentsAndTypes();
    void includes_data();
    void includes();
    void completionScope_data();
    void completionScope();
    void completionLocals();
    void badInput_data();
    void badInput();
    void randomBytesNeverCrash();
    void containerIsReusedAndFreed();
};

void TestCodeParser::declarations_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("global function and variables")
        << "<?php\nfunction f($a, $b = 1) { $local = 2; }\n$x = 1; $x++; echo $y;\n"
        << QStringList{"function f 2:9 ($a, $b = 1)", "variable x 3:1", "variable x 3:9",
                       "variable y 3:20"};
    QTest::newRow("class with members")
        << "<?php\nclass A {\n  var $v;\n  const C = 1, D = 2;\n  static function s() {}\n}\n"
        << QStringList{"class A 2:6", "variable v @A 3:7", "constant C @A 4:8",
                       "constant D @A 4:15", "function s @A 5:18"};
    QTest::newRow("nested and conditional declarations")
        << "<?php\nif (!function_exists('g')) {\n  function g() {\n    function inner() {}\n"
           "  }\n}\nif ($c) { class K {} }\n"
        << QStringList{"function g 3:11", "variable c 7:5", "class K 7:16"};
    QTest::newRow("abstract and final classes, abstract and static members")
        << "<?php\nabstract class Base {\n  abstract protected function run($x);\n"
           "  public static $count = 0;\n}\nfinal class Leaf extends Base {}\n"
        << QStringList{"class Base 2:15", "function run @Base 3:30 ($x)",
                       "variable count @Base 4:17", "class Leaf 6:12"};
    QTest::newRow("references and defaults")
        << "<?php\nfunction &ref(array &$list, $n = null, $m = array('a' => 1), $s = \"x y\") {}\n"
        << QStringList{"function ref 2:10 (&$list, $n = null, $m = array('a'=>1), $s = \"x y\")"};
    QTest::newRow("define anywhere goes to the file")
        << "<?php\nfunction setup() { define('DB_HOST', 'localhost'); }\ndefine(\"X\", 1);\n"
        << QStringList{"function setup 2:9", "constant DB_HOST 2:27", "constant X 3:8"};
    QTest::newRow("same name declared twice keeps both")
        << "<?php\nfunction dup() {}\nfunction dup() {}\n"
        << QStringList{"function dup 2:9", "function dup 3:9"};
    QTest::newRow("markup around PHP blocks")
        << "<html><?php $a = 1; ?><p>$b</p>\n<? $c = 2 ?>\n<?= $d ?>\n"
        << QStringList{"variable a 1:13", "variable c 2:4", "variable d 3:5"};
    QTest::newRow("ends in the middle of a class")
        << "<?php\nclass Half {\n  public $done;\n  function partial($a"
        << QStringList{"class Half 2:6", "variable done @Half 3:10",
                       "function partial @Half 4:11 ($a)"};
    QTest::newRow("interface and its implementer")
        << "<?php\ninterface I extends J {\n  const K = 1;\n  public function m(&$a, $b = "
           "array());\n}\n"
           "class C implements I { function m(&$a, $b = array()) {} }\n"
        << QStringList{"interface I 2:10", "constant K @I 3:8",
                       "function m @I 4:18 (&$a, $b = array())", "class C 6:6",
                       "function m @C 6:32 (&$a, $b = array())"};
    QTest::newRow("ends inside a default value")
        << "<?php\nfunction f($a, $b = array(1," << QStringList{"function f 2:9 ($a, $b)"};
    QTest::newRow("ends inside a doc comment") << "<?php\nclass A {}\n/** for the next one\n"
                                               << QStringList{"class A 2:6"};
    QTest::newRow("ends after the class keyword")
        << "<?php\n$before = 1;\nclass" << QStringList{"variable before 2:1"};
    QTest::newRow("anonymous function keeps its variables")
        << "<?php\n$cb = function($item) { return $item; };\n"
        << QStringList{"variable cb 2:1", "variable item 2:16", "variable item 2:32"};
    QTest::newRow("unbalanced closing braces") << "<?php\n}}}\nfunction after() {}\n"
                                               << QStringList{"function after 3:9"};
}

void TestCodeParser::declarations()
{
    QFETCH(QString, source);
    QFETCH(QStringList, expected);
    TParsed p(source);
    QCOMPARE(p.rows(), expected);
}

void TestCodeParser::classDetails()
{
    TParsed p("<?php\nclass A extends B implements I, J {\n"
              "  public $x = 1, $y;\n"
              "  function __construct($a, &$b = array(1, 2)) {}\n"
              "  function __destruct() {}\n"
              "  private function hidden() {}\n"
              "}\n"
              "class Old { function Old() {} function old() {} }\n");
    const TCodeClassContainer *a = p.members("A");
    QVERIFY(a);
    QCOMPARE(a->ParentName, QStringLiteral("B"));
    QCOMPARE(a->Names, (QStringList{"I", "J"}));
    QCOMPARE(a->ClassModifier, quint8(0));
    const TCodeItem *x = p.find("variable", "x");
    const TCodeItem *y = p.find("variable", "y");
    QCOMPARE(x->Flags, quint8(cifPublic));
    QCOMPARE(y->Flags, quint8(cifPublic));
    QVERIFY(x->Assigned());
    QVERIFY(!y->Assigned());
    QCOMPARE(static_cast<const void *>(x->MemberOwner()), static_cast<const void *>(a));
    const TCodeItem *ctor = p.find("function", "__construct");
    QCOMPARE(a->Constructor, ctor);
    QCOMPARE(ctor->Flags, quint8(cifPublic));
    QCOMPARE(ctor->FunctionOwner(), a);
    const TCodeItem *pa = ctor->FirstParam;
    const TCodeItem *pb = pa->Next;
    QCOMPARE(pa->NameText(), QStringLiteral("a"));
    QVERIFY(!pa->ByRef() && !pa->Optional());
    QCOMPARE(pb->NameText(), QStringLiteral("b"));
    QVERIFY(pb->ByRef() && pb->Optional());
    QCOMPARE(pb->DefaultValue()->NameText(), QStringLiteral("array(1,2)"));
    QCOMPARE(ctor->FirstParam->Last, pb);
    QCOMPARE(a->Destructor, p.find("function", "__destruct"));
    QCOMPARE(p.find("function", "hidden")->Flags, quint8(cifPrivate));

    // a method named like its class (exact case) is the constructor
    const TCodeClassContainer *old = p.members("Old");
    QVERIFY(old->Constructor);
    QCOMPARE(old->Constructor->NameText(), QStringLiteral("Old"));
    QCOMPARE(old->Constructor->Line, 8);
    QCOMPARE(old->Constructor->Char, 22);

    TParsed mods("<?php\nabstract class P { final public static function f() {} var $v; }\n"
                 "final class Q {}\n");
    QCOMPARE(mods.members("P")->ClassModifier, quint8(1));
    QCOMPARE(mods.members("Q")->ClassModifier, quint8(2));
    QCOMPARE(mods.find("function", "f")->Flags, quint8(cifFinal | cifPublic | cifStatic));
    QCOMPARE(mods.find("variable", "v")->Flags, quint8(cifVar | cifPublic));
}

void TestCodeParser::functionDetails()
{
    TParsed p("<?php\nfunction &byRef(Foo $obj, array $list = array()) {}\n"
              "function plain() {}\n$g = 1;\n");
    const TCodeItem *f = p.find("function", "byRef");
    QVERIFY(f->ReturnsByRef());
    QCOMPARE(f->Flags, quint8(0)); // no class, no default visibility
    QVERIFY(!f->FunctionOwner());
    QCOMPARE(CodeParameterText(f), QStringLiteral("$obj, $list = array()"));
    QVERIFY(!p.find("function", "plain")->ReturnsByRef());
    QCOMPARE(p.find("variable", "g")->Flags, quint8(0));
}

void TestCodeParser::interfaceMembers()
{
    TParsed p("<?php\ninterface Shape extends Drawable, Sized {\n"
              "  const SIDES = 0;\n  function area();\n}\n");
    const TCodeItem *shape = p.find("interface", "Shape");
    QVERIFY(shape);
    QCOMPARE(shape->Members()->Names, (QStringList{"Drawable", "Sized"}));
    const TCodeItem *area = p.find("function", "area");
    QVERIFY(area);
    QVERIFY(!area->FunctionOwner()); // interface methods have no owner
    QCOMPARE(area->Flags, quint8(0));
    QCOMPARE(p.find("constant", "SIDES")->Flags, quint8(cifPublic));
    QCOMPARE(p.manager.Interfaces.Count(), 1);
}

void TestCodeParser::docCommentsAndTypes()
{
    TParsed p("<?php\n"
              "/**\n"
              " * Talks to the database.\n"
              " * @var Database $db the connection\n"
              " */\n"
              "$db = connect();\n"
              "/** One line @var Ignored */\n"
              "$plain = 1;\n"
              "/** Counts things. */\n"
              "function count_things() {}\n"
              "$shop = new Shop();\n"
              "class Cart {\n"
              "  public $store;\n"
              "  function __construct() { $this->store = new Store; }\n"
              "}\n");
    const TCodeItem *db = p.find("variable", "db");
    // "/**" alone on its line starts the text with a line break
    QCOMPARE(docOf(db), QStringLiteral("\r\nTalks to the database.\r\n@var Database $db the "
                                       "connection\r\n"));
    QCOMPARE(typeOf(db), QStringLiteral("DATABASE"));
    QCOMPARE(typeOf(p.find("variable", "plain")), QString());
    QCOMPARE(docOf(p.find("variable", "plain")), QStringLiteral("One line@var Ignored"));
    QCOMPARE(docOf(p.find("function", "count_things")), QStringLiteral("Counts things."));
    QCOMPARE(typeOf(p.find("variable", "shop")), QStringLiteral("SHOP"));
    QCOMPARE(typeOf(p.find("variable", "store")), QStringLiteral("STORE"));
    QCOMPARE(p.manager.TypeNames.Count(), 3);
}

void TestCodeParser::includes_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("expression");
    QTest::addColumn<int>("column");

    QTest::newRow("literal") << "include 'a.php';"
                             << "a.php" << 0 << false << 9;
    QTest::newRow("literal in parentheses") << "include_once(\"lib/b.php\");"
                                            << "lib/b.php" << 1 << false << 14;
    QTest::newRow("expression") << "require_once(dirname(__FILE__) . '/c.php');"
                                << "dirname(__FILE__).'/c.php'" << 3 << true << 1;
    QTest::newRow("variable") << "require $path . 'x';"
                              << "$path.'x'" << 2 << true << 1;
    QTest::newRow("closed by the end tag") << "include 'd.php' ?>"
                                           << "d.php" << 0 << false << 9;
    QTest::newRow("expression closed by the end tag") << "include $file ?>"
                                                      << "$file" << 0 << true << 1;
}

void TestCodeParser::includes()
{
    QFETCH(QString, statement);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, expression);
    QFETCH(int, column);
    TParsed p("<?php " + statement + "\n<?php $after = 1;\n");
    QCOMPARE(p.file.Includes.Count(), 1);
    const TCodeItem *inc = p.file.Includes.Get(0);
    QCOMPARE(inc->NameText(), name);
    QCOMPARE(int(inc->IncludeKind()), kind);
    QCOMPARE(inc->IsExpression(), expression);
    QCOMPARE(inc->Line, 1);
    QCOMPARE(inc->Char, column + 6);
    // the statement after the include is still read
    QVERIFY(p.find("variable", "after"));
}

void TestCodeParser::completionScope_data()
{
    // "|" marks the caret
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("scope");

    QTest::newRow("global code") << "<?php\n$a = 1;\n|\n" << int(ccstGlobalScope);
    QTest::newRow("in a function body") << "<?php\nfunction f($p) {\n  |\n}\n"
                                        << int(ccstLocalScope);
    QTest::newRow("after a function") << "<?php\nfunction f($p) {\n}\n|\n" << int(ccstGlobalScope);
    QTest::newRow("function name") << "<?php\nfunction fo|o() {}\n" << int(ccstNoCompletion);
    QTest::newRow("after extends") << "<?php\nclass A extends |\n{}\n" << int(ccstClassExtends);
    QTest::newRow("after implements") << "<?php\nclass A implements |\n{}\n"
                                      << int(ccstClassImplements);
    QTest::newRow("after interface extends") << "<?php\ninterface I extends |\n{}\n"
                                             << int(ccstInterfaceExtends);
    QTest::newRow("class body") << "<?php\nclass A {\n  |\n}\n" << int(ccstClass);
    QTest::newRow("interface body") << "<?php\ninterface I {\n  |\n}\n" << int(ccstInterface);
    QTest::newRow("after new") << "<?php\n$a = new |\n" << int(ccstNewInstance);
    QTest::newRow("after new in a method")
        << "<?php\nclass A {\n  function m() {\n    $x = new |\n  }\n}\n"
        << int(ccstNewInstance);
    QTest::newRow("after global") << "<?php\nfunction f() {\n  global |\n}\n" << int(ccstGlobalVar);
    QTest::newRow("unclosed function at the end of the text")
        << "<?php\nfunction f($p) {\n  $q = 1;\n  |" << int(ccstLocalScope);
}

void TestCodeParser::completionScope()
{
    QFETCH(QString, source);
    QFETCH(int, scope);
    const QStringList lines = TWebLineList::SplitLines(source);
    int caretY = 0;
    int caretX = 0;
    QStringList clean = lines;
    for (int i = 0; i < lines.size(); ++i) {
        const int at = lines.at(i).indexOf('|');
        if (at >= 0) {
            caretY = i + 1;
            caretX = at + 1;
            clean[i].remove(at, 1);
        }
    }
    TCodeItemManager m;
    TCodeParser parser(&m);
    TCodeFileContainer file(&m);
    TCodeCompletionScope cs(&m);
    parser.ParseForCompletion(clean, &file, &cs, caretX, caretY);
    QCOMPARE(int(cs.ScopeType), scope);
}

void TestCodeParser::completionLocals()
{
    const QStringList lines = {
        "<?php", "class Shop {", "  function buy($qty, &$cart) {", "    $total = 0;",
        "    ",  "  }",          "  function other($z) {}",        "}"};
    TCodeItemManager m;
    TCodeParser parser(&m);
    TCodeFileContainer file(&m);
    TCodeCompletionScope cs(&m);
    parser.ParseForCompletion(lines, &file, &cs, 5, 5);
    QCOMPARE(int(cs.ScopeType), int(ccstLocalScope));
    QStringList locals;
    for (TCodeItem *item : cs.Locals->Locals)
        locals << item->NameText() + ":" + (item->TypeItem ? item->TypeItem->NameText() : "");
    QCOMPARE(locals, (QStringList{"cart:", "qty:", "this:SHOP"}));
    QCOMPARE(cs.Locals->Variables.Count(), 1);
    QCOMPARE(cs.Locals->Variables.Get(0)->NameText(), QStringLiteral("total"));
    QVERIFY(cs.CurrentClass);
    QCOMPARE(cs.CurrentClass->OwnerName(), QStringLiteral("Shop"));

    // a later parse never leaves pointers into a model that may be gone
    file.Clear();
    parser.ParseForCompletion({"<?php", "$a = 1;"}, &file, &cs, 1, 2);
    QVERIFY(!cs.CurrentClass);
    QCOMPARE(cs.Locals->Count, 0);
    QCOMPARE(int(cs.ScopeType), int(ccstGlobalScope));
    file.Clear();
    cs.Locals->Clear();
    QCOMPARE(m.ItemCount(), 0);
}

void TestCodeParser::badInput_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("survivor"); // a function declared before the trouble

    QString braces = "<?php function first() {}\n";
    braces += QString("{").repeated(10000) + "\n" + QString("}").repeated(10000);
    QTest::newRow("10000 nested braces") << braces << "first";
    QString classes = "<?php function first() {}\n";
    for (int i = 0; i < 10000; ++i)
        classes += "class C { function m() { ";
    QTest::newRow("10000 nested classes, never closed") << classes << "first";
    QTest::newRow("unclosed doc comment") << "<?php function first() {}\n/** never\n * ends"
                                          << "first";
    QTest::newRow("unclosed string") << "<?php function first() {}\n$s = 'never ends\n\n"
                                     << "first";
    QTest::newRow("unclosed heredoc") << "<?php function first() {}\n$h = <<<EOT\ntext\n"
                                      << "first";
    QTest::newRow("NUL bytes") << QString("<?php function first() {}\n$a") + QChar(0) + "= 1; " +
                                      QChar(0) + QChar(0) + " class" + QChar(0) + " X {"
                               << "first";
}

void TestCodeParser::badInput()
{
    QFETCH(QString, source);
    QFETCH(QString, survivor);
    TParsed p(source);
    QVERIFY(p.find("function", survivor));
    p.file.Clear();
    QCOMPARE(p.manager.ItemCount(), 0);
}

void TestCodeParser::randomBytesNeverCrash()
{
    QRandomGenerator rng(15);
    const QByteArray alphabet = "<?php$ {}()=;,&'\"/*@var\n\tclass function new extends abc";
    TCodeItemManager m;
    TCodeParser parser(&m);
    TCodeFileContainer file(&m);
    TCodeCompletionScope cs(&m);
    for (int round = 0; round < 200; ++round) {
        QString text = "<?php ";
        const int n = int(rng.bounded(400));
        for (int i = 0; i < n; ++i) {
            if (rng.bounded(4) == 0)
                text += QChar(ushort(rng.bounded(0x10000)));
            else
                text += QChar(alphabet.at(int(rng.bounded(alphabet.size()))));
        }
        const QStringList lines = TWebLineList::SplitLines(text);
        parser.ParseForCompletion(lines, &file, &cs, int(rng.bounded(20)),
                                  int(rng.bounded(lines.size() + 1)));
        CodeDeclarations(file);
        file.Clear();
        cs.Locals->Clear();
        QCOMPARE(m.ItemCount(), 0);
    }
}

void TestCodeParser::containerIsReusedAndFreed()
{
    TCodeItemManager m;
    TCodeParser parser(&m);
    TCodeFileContainer file(&m);
    parser.ParseFile({"<?php class A { function f($x = 1) {} }"}, &file);
    QCOMPARE(m.Classes.Count(), 1);
    parser.ParseFile({"<?php $only = 1;"}, &file); // a parse starts by clearing the container
    QCOMPARE(m.Classes.Count(), 0);
    QCOMPARE(file.Variables.Count(), 1);
    parser.ParseFile({}, &file);
    QCOMPARE(file.Count, 0);
    QCOMPARE(m.ItemCount(), 0);
}

QTEST_GUILESS_MAIN(TestCodeParser)
#include "test_codeparser.moc"
