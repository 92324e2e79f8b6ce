// The PHP declarations parser: snippets and the declarations they give, the details of each kind
// of declaration, doc comments and types, the completion scope at a caret, and input that ends
// early or is not PHP at all.

#include "../BorrowedText.h"
#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/CodeModelText.h"
#include "codeintel/CodeParser.h"
#include "syntax/WebLineSource.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Feeds PHP snippets to the declarations parser and compares the resulting model with expected
// text. TParsed parses its source on construction and then turns the model into rows, which the
// table tests compare whole, while the detail tests look up single items and check their fields.
// The completion tests call ParseForCompletion() themselves with a caret and read the scope object
// it fills. Later tests keep one parser and container across many inputs, clearing the container
// between them. Many tests end by clearing the containers and expecting the manager's item count
// to be zero, which catches leaked items.
struct TParsed
{
    // Declared first because the parser and the container are built with its address. Members are
    // destroyed in reverse order, so the manager outlives both.
    TCodeItemManager manager;
    TCodeParser parser{&manager};
    TCodeFileContainer file{&manager};

    explicit TParsed(const QString &source)
    {
        // The list of lines is a temporary that is gone once this statement ends, so what rows()
        // and find() read later has to be held by the model itself.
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
            // A function without parameters gets no parentheses here, whereas detailedRows()
            // prints "()" for it.
            if (!r.Parameters.isEmpty())
                row += QStringLiteral(" (") + r.Parameters + QLatin1Char(')');
            out << row;
        }
        return out;
    }
    // The rows with what the model holds beyond them: flags, type, each parameter as
    // "&$name:TYPE=default" ("[$name]" when optional without a default), a class's parent and
    // interfaces.
    QStringList detailedRows() const
    {
        QStringList out;
        for (const TCodeDeclarationRow &r : CodeDeclarations(file)) {
            const TCodeItem *item = r.Item;
            QString row = QStringLiteral("%1 %2").arg(r.Kind, r.Name);
            if (!r.Owner.isEmpty())
                row += QStringLiteral(" @") + r.Owner;
            row += QStringLiteral(" %1:%2").arg(r.Line).arg(r.Column);
            QStringList flags;
            // Flags are listed in bit order, not in the order of the source: "final public const
            // A" comes out as "public,final", and "abstract protected function" as
            // "protected,abstract".
            for (int bit = 0; bit < 7; ++bit) {
                if (item->Flags & (1 << bit))
                    flags << CodeFlagName(bit);
            }
            if (!flags.isEmpty())
                row += QLatin1Char(' ') + flags.join(QLatin1Char(','));
            if (item->TypeItem)
                row += QStringLiteral(" :") + item->TypeItem->NameText();
            if (item->Kind == cikFunction) {
                QStringList params;
                // Parameters are a chain linked by Next, in the order they were declared; a null
                // first parameter means there are none.
                for (const TCodeItem *p = item->FirstParam(); p; p = p->Next) {
                    QString t =
                        (p->ByRef() ? QStringLiteral("&$") : QStringLiteral("$")) + p->NameText();
                    if (p->TypeItem)
                        t += QLatin1Char(':') + p->TypeItem->NameText();
                    // The default value decides first, so the brackets are left for a parameter
                    // that is optional without one. "?Foo $y = null" gives "$y:FOO=null", and the
                    // variadic "Foo ...$rest" gives "[$rest:FOO]".
                    if (p->HasDefaultValue())
                        t += QLatin1Char('=') + p->DefaultValueText();
                    else if (p->Optional())
                        t = QLatin1Char('[') + t + QLatin1Char(']');
                    params << t;
                }
                row += QStringLiteral(" (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');
            }
            // The kind has to be checked before the cast, since static_cast does not verify that
            // the container really is a class container. Traits and enums also arrive here, as the
            // model holds them as classes.
            if (item->Kind == cikClass) {
                const auto *c = static_cast<const TCodeClassContainer *>(item->Members());
                // The names of parents and interfaces are kept without their namespace: "extends
                // \Base\Model" is expected as "extends Model".
                if (!c->ParentName.isEmpty())
                    row += QStringLiteral(" extends ") + c->ParentName;
                if (!c->Names.isEmpty())
                    row += QStringLiteral(" implements ") + c->Names.join(QLatin1Char(','));
            } else if (item->Kind == cikInterface && !item->Members()->Names.isEmpty()) {
                // For an interface the same Names list holds the interfaces it extends, hence the
                // different word in the row.
                row += QStringLiteral(" extends ") + item->Members()->Names.join(QLatin1Char(','));
            }
            out << row;
        }
        return out;
    }
    // Gives the first declaration in text order with this kind and this exact name, or null. The
    // item belongs to the model, so the pointer is good until the container is cleared or parsed
    // into again.
    const TCodeItem *find(const QString &kind, const QString &name) const
    {
        for (const TCodeDeclarationRow &r : CodeDeclarations(file)) {
            if (r.Kind == kind && r.Name == name)
                return r.Item;
        }
        return nullptr;
    }
    // Null when the source has no such class, which modernConstructs() uses to skip rows without a
    // class C. Interfaces are not found here because their kind differs.
    const TCodeClassContainer *members(const QString &className) const
    {
        const TCodeItem *c = find(QStringLiteral("class"), className);
        return c ? static_cast<const TCodeClassContainer *>(c->Members()) : nullptr;
    }
};

// An absent item and an item without a doc comment both give an empty string, so a test that
// expects an empty result does not show that the item exists.
QString docOf(const TCodeItem *item)
{
    return item && item->Doc ? item->Doc->NameText() : QString();
}

// Type names come back in upper case, as the manager stores them, so the tests expect SHOP for a
// class written Shop.
QString typeOf(const TCodeItem *item)
{
    return item && item->TypeItem ? item->TypeItem->NameText() : QString();
}

// PHP of today, each row a file that PHP 8.2 compiles (php -l), except where the row says
// otherwise: what the model holds of each construct (see detailedRows()), and that nothing
// around it is lost or filed under the wrong owner.
struct TModernRow
{
    // A plain C string because QTest::newRow() takes one. The tags are literals, so they remain
    // valid after the list of rows is gone.
    const char *Tag;
    QString Source;
    QStringList Expected;
    bool Lint;
};

// Feeds three tests: the comparison of rows, the caret walk and the cuts. A new row is therefore
// also parsed once per character in the latter two, and long sources slow them down. In the
// expected text the column is the number of characters before the name, so "class R" gives 6 and
// "$after" at the start of a line gives 1.
QList<TModernRow> modernRows()
{
    return {
        {"return types", R"(<?php
class R {
    function a(): int { $x = 1; return $x; }
    function b(): ?R { return $this; }
    static function c(): static { return new static(); }
    function d(): int|string|null { return 1; }
    function e(): \Countable&\Traversable { return new \ArrayIterator([]); }
    function f(): never { throw new \Exception(); }
    function &g(): \Foo\Bar { return $this->x; }
}
$after = 1;
)",
         QStringList{"class R 2:6", "function a @R 3:13 public ()", "function b @R 4:13 public ()",
                     "function c @R 5:20 public,static ()", "function d @R 6:13 public ()",
                     "function e @R 7:13 public ()", "function f @R 8:13 public ()",
                     "function g @R 9:14 public ()", "variable after 11:1"},
         true},
        {"parameter types", R"(<?php
function p(?int $a, int|string $b, \Foo\Bar $c, A&B $d, (A&B)|null $e, array &$f, Foo ...$rest) {}
function v(&...$refs) {}
function w(int|array $x = [], ?Foo $y = null) {}
)",
         QStringList{"function p 2:9 ($a:INT, $b, $c:BAR, $d, $e, &$f:ARRAY, [$rest:FOO])",
                     "function v 3:9 ([&$refs])", "function w 4:9 ($x=[], $y:FOO=null)"},
         true},
        {"defaults holding new", R"(<?php
function n($a = new Foo(1, [2, 3]), $b = [1, 'x' => 2], $c = PHP_EOL, $d = \Foo\Bar::BAZ) {}
)",
         QStringList{"function n 2:9 ($a=new Foo(1,[2,3]), $b=[1,'x'=>2], $c=PHP_EOL, "
                     "$d=\\Foo\\Bar::BAZ)"},
         true},
        {"typed properties and class constants", R"(<?php
class P {
    private ?string $nick = null;
    public static int $count = 0;
    protected readonly array $list;
    public \Foo\Bar|int $u, $v = 1;
    var ?P $next;
    final public const A = 1;
    private const B = [1, 2], C = 3;
    const D = 'd';
}
)",
         QStringList{"class P 2:6", "variable nick @P 3:21 private :STRING",
                     "variable count @P 4:23 public,static :INT",
                     "variable list @P 5:30 protected :ARRAY", "variable u @P 6:25 public",
                     "variable v @P 6:29 public", "variable next @P 7:12 public,var :P",
                     "constant A @P 8:23 public,final", "constant B @P 9:18 private",
                     "constant C @P 9:30 private", "constant D @P 10:10 public"},
         true},
        // Typed class constants come with PHP 8.3: read all the same.
        {"typed class constants", R"(<?php
class T83 {
    public const int MAX = 1;
    const ?string NAME = null, OTHER = 'x';
    const \Foo\Bar|int Q = 1;
}
)",
         QStringList{"class T83 2:6", "constant MAX @T83 3:21 public",
                     "constant NAME @T83 4:18 public", "constant OTHER @T83 4:31 public",
                     "constant Q @T83 5:23 public"},
         false},
        {"constructor promotion", R"(<?php
class C {
    public function __construct(private int $x, protected readonly ?C $y = null, $plain = 1) {}
}
final readonly class RO {
    public function __construct(public int $a) {}
}
)",
         QStringList{
             "class C 2:6", "function __construct @C 3:20 public ($x:INT, $y:C=null, $plain=1)",
             "variable x @C 3:45 private :INT", "variable y @C 3:71 protected :C", "class RO 5:21",
             "function __construct @RO 6:20 public ($a:INT)", "variable a @RO 6:44 public :INT"},
         true},
        {"imports", R"(<?php
namespace App\Models;
use function strlen;
use const PHP_EOL as EOL;
use Foo\{A, B as C};
use Foo\Bar, Baz;
function f() {}
)",
         QStringList{"function f 7:9 ()"}, true},
        {"closures and arrow functions", R"(<?php
$double = fn($n) => $n * 2;
$sum = function ($a, &$b) use ($double, &$total): int { $tmp = $a; return $tmp; };
$s = static fn(int $z): int => $z;
$m = array_map(fn($q) => [$q, fn() => $q], [1]);
function after() {}
)",
         QStringList{"variable double 2:1", "variable sum 3:1", "variable s 4:1", "variable m 5:1",
                     "function after 6:9 ()"},
         true},
        {"attributes", R"(<?php
#[Attribute(Attribute::TARGET_CLASS)]
final class Attr {
    #[Deprecated]
    public function one(#[\SensitiveParameter] string $secret, #[Foo(1), Bar] $x): void {}
    #[
        Multi(
            'line]'
        )
    ]
    public int $p = 1;
}
#[A] #[B] function two() {}
)",
         QStringList{"class Attr 3:12", "function one @Attr 5:20 public ($secret:STRING, $x)",
                     "variable p @Attr 11:16 public :INT", "function two 13:19 ()"},
         true},
        {"qualified names", R"(<?php
class Q extends \Base\Model implements Foo\Bar, \Baz {
    function m() { $o = new \Foo\Thing(); return $o instanceof \Foo\Bar; }
}
interface I2 extends \Foo\Bar, Baz {}
$g = new \Foo\Thing();
$h = new Exception();
)",
         QStringList{"class Q 2:6 extends Model implements Bar,Baz", "function m @Q 3:13 public ()",
                     "interface I2 5:10 extends Bar,Baz", "variable g 6:1 :THING",
                     "variable h 7:1 :EXCEPTION"},
         true},
        {"traits", R"(<?php
trait T {
    public $tp;
    public function tm() {}
    abstract protected function ta(): int;
}
class U {
    use T;
    use A, B { A::x insteadof B; B::x as protected y; }
    public function own() {}
}
)",
         QStringList{"class T 2:6", "variable tp @T 3:12 public", "function tm @T 4:20 public ()",
                     "function ta @T 5:32 protected,abstract ()", "class U 7:6",
                     "function own @U 10:20 public ()"},
         true},
        {"enums", R"(<?php
enum Suit: string implements HasLabel {
    use Labels;
    case Hearts = 'H';
    case Spades = 'S';
    const Wild = self::Spades;
    public function label(): string { return ucfirst($this->value); }
    public static function fromChar(string $c): self { return self::from($c); }
}
enum Plain { case A; case B; }
)",
         QStringList{"class Suit 2:5 implements HasLabel", "constant Hearts @Suit 4:9 public",
                     "constant Spades @Suit 5:9 public", "constant Wild @Suit 6:10 public",
                     "function label @Suit 7:20 public ()",
                     "function fromChar @Suit 8:27 public,static ($c:STRING)", "class Plain 10:5",
                     "constant A @Plain 10:18 public", "constant B @Plain 10:26 public"},
         true},
        {"anonymous classes", R"(<?php
$o = new class(1) extends Base implements I {
    public $inner;
    public function __construct(private int $x) {}
    public function method() { $y = 1; }
};
class Outer {
    public function make() { return new class { public function inside() {} }; }
    public function later() {}
}
)",
         QStringList{"variable o 2:1", "class Outer 7:6", "function make @Outer 8:20 public ()",
                     "function later @Outer 9:20 public ()"},
         true},
        {"match, named arguments, nullsafe", R"(<?php
function m(?object $o) {
    $r = match (true) { $o instanceof Foo => 1, default => 2 };
    $s = $o?->name?->first(default: 1, class: 'x');
    return foo(array: [], new: 1, function: 2, include: 3);
}
class After {}
)",
         QStringList{"function m 2:9 ($o:OBJECT)", "class After 7:6"}, true},
        {"heredoc and nowdoc with indented closers", R"(<?php
function h() {
    return <<<EOT
        text {$x}
        EOT;
}
function n() {
    return [<<<'SQL'
        SELECT 1
        SQL, 2];
}
function after() {}
)",
         QStringList{"function h 2:9 ()", "function n 7:9 ()", "function after 12:9 ()"}, true},
        {"keywords as method names", R"(<?php
class K {
    public function list() {}
    public static function print(): void {}
    function new() {}
}
)",
         QStringList{"class K 2:6", "function list @K 3:20 public ()",
                     "function print @K 4:27 public,static ()", "function new @K 5:13 public ()"},
         true},
    };
}

} // namespace

class TestCodeParser : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row.
    // The slots without such a partner run once.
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
    void modernConstructs_data();
    void modernConstructs();
    void modernScopes();
    void modernCutsAndMutations();
    void containerIsReusedAndFreed();
    void linesBorrowedFromFreedText();
};

void TestCodeParser::declarations_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected");

    // "$local" is missing because variables in a function body are not declarations of the file.
    // In global code each mention counts, so "$x" is listed twice, at columns 1 and 9, and "echo
    // $y" lists y although nothing is assigned to it.
    QTest::newRow("global function and variables")
        << "<?php\nfunction f($a, $b = 1) { $local = 2; }\n$x = 1; $x++; echo $y;\n"
        << QStringList{"function f 2:9 ($a, $b = 1)", "variable x 3:1", "variable x 3:9",
                       "variable y 3:20"};
    // One const statement gives an item per name, each with its own column, and all the members
    // carry the class as owner.
    QTest::newRow("class with members")
        << "<?php\nclass A {\n  var $v;\n  const C = 1, D = 2;\n  static function s() {}\n}\n"
        << QStringList{"class A 2:6", "variable v @A 3:7", "constant C @A 4:8",
                       "constant D @A 4:15", "function s @A 5:18"};
    // Functions and classes inside a condition or another function are filed without an owner,
    // since PHP makes them global once that code has run. The variable tested by the "if" is
    // listed too.
    QTest::newRow("nested and conditional declarations")
        << "<?php\nif (!function_exists('g')) {\n  function g() {\n    function inner() {}\n"
           "  }\n}\nif ($c) { class K {} }\n"
        << QStringList{"function g 3:11", "function inner 4:13", "variable c 7:5", "class K 7:16"};
    // Modifiers may come in front of both classes and members without moving the reported position
    // away from the name: "abstract class Base" gives column 15.
    QTest::newRow("abstract and final classes, abstract and static members")
        << "<?php\nabstract class Base {\n  abstract protected function run($x);\n"
           "  public static $count = 0;\n}\nfinal class Leaf extends Base {}\n"
        << QStringList{"class Base 2:15", "function run @Base 3:30 ($x)",
                       "variable count @Base 4:17", "class Leaf 6:12"};
    // The type hint is left out of the parameter text, and blanks between tokens of a default go,
    // so "array('a' => 1)" becomes "array('a'=>1)". The blank inside the string "x y" has to stay.
    QTest::newRow("references and defaults")
        << "<?php\nfunction &ref(array &$list, $n = null, $m = array('a' => 1), $s = \"x y\") {}\n"
        << QStringList{"function ref 2:10 (&$list, $n = null, $m = array('a'=>1), $s = \"x y\")"};
    // The constant belongs to the file even when the call is inside a function body. Its column
    // points behind the opening quote: 19 characters before "define", 7 for "define(" and 1 for
    // the quote make 27.
    QTest::newRow("define anywhere goes to the file")
        << "<?php\nfunction setup() { define('DB_HOST', 'localhost'); }\ndefine(\"X\", 1);\n"
        << QStringList{"function setup 2:9", "constant DB_HOST 2:27", "constant X 3:8"};
    // Both items share one slot in the container's list and are linked by Next, so whatever
    // collects the rows has to follow that chain.
    QTest::newRow("same name declared twice keeps both")
        << "<?php\nfunction dup() {}\nfunction dup() {}\n"
        << QStringList{"function dup 2:9", "function dup 3:9"};
    // "$b" is outside the PHP blocks and must not be listed. The short tags "<?" and "<?=" open a
    // block like the long one, and columns count from the start of the line, markup included,
    // hence 13 for "$a".
    QTest::newRow("markup around PHP blocks")
        << "<html><?php $a = 1; ?><p>$b</p>\n<? $c = 2 ?>\n<?= $d ?>\n"
        << QStringList{"variable a 1:13", "variable c 2:4", "variable d 3:5"};
    // The text ends before the parameter list is closed, yet the class, the finished property and
    // the half-read function with its first parameter are kept.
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
    // The parameter whose default was being read is kept, but without the unfinished default text.
    QTest::newRow("ends inside a default value")
        << "<?php\nfunction f($a, $b = array(1," << QStringList{"function f 2:9 ($a, $b)"};
    // A doc comment waits for the declaration after it. With none following, it must neither
    // create a row nor disturb the class before it.
    QTest::newRow("ends inside a doc comment") << "<?php\nclass A {}\n/** for the next one\n"
                                               << QStringList{"class A 2:6"};
    // A class keyword without a name after it must not leave a nameless item behind.
    QTest::newRow("ends after the class keyword")
        << "<?php\n$before = 1;\nclass" << QStringList{"variable before 2:1"};
    // "$item" belongs to the closure, so it is listed neither as a parameter nor as a variable of
    // the file.
    QTest::newRow("closure parameters and body stay local")
        << "<?php\n$cb = function($item) { return $item; };\n"
        << QStringList{"variable cb 2:1"};
    // Closing braces with nothing open must not upset the nesting: the function behind them is
    // still read as global code.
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
    // The modifier is a number, not a set of flags: 0 for a plain class, 1 for abstract and 2 for
    // final.
    QCOMPARE(a->ClassModifier, quint8(0));
    const TCodeItem *x = p.find("variable", "x");
    const TCodeItem *y = p.find("variable", "y");
    // One "public" covers the whole comma-separated list, so y gets the flag as well, while
    // Assigned() is kept per name.
    QCOMPARE(x->Flags, quint8(cifPublic));
    QCOMPARE(y->Flags, quint8(cifPublic));
    QVERIFY(x->Assigned());
    QVERIFY(!y->Assigned());
    // Both sides are turned into plain addresses, so the comparison does not depend on the static
    // types of the two pointers.
    QCOMPARE(static_cast<const void *>(x->MemberOwner()), static_cast<const void *>(a));
    const TCodeItem *ctor = p.find("function", "__construct");
    QCOMPARE(a->Constructor, ctor);
    // No visibility is written on this method; inside a class that means public, and the model
    // stores it explicitly.
    QCOMPARE(ctor->Flags, quint8(cifPublic));
    QCOMPARE(ctor->FunctionOwner(), a);
    const TCodeItem *pa = ctor->FirstParam();
    const TCodeItem *pb = pa->Next;
    QCOMPARE(pa->NameText(), QStringLiteral("a"));
    QVERIFY(!pa->ByRef() && !pa->Optional());
    QCOMPARE(pb->NameText(), QStringLiteral("b"));
    // These are separate facts about a parameter: the ampersand sets ByRef(), the default sets
    // Optional().
    QVERIFY(pb->ByRef() && pb->Optional());
    // The default is stored as tokens without the blanks between them, so "array(1, 2)" is held as
    // "array(1,2)".
    QCOMPARE(pb->DefaultValueText(), QStringLiteral("array(1,2)"));
    QVERIFY(!pa->HasDefaultValue());
    QCOMPARE(pb->Next, nullptr);
    QCOMPARE(a->Destructor, p.find("function", "__destruct"));
    QCOMPARE(p.find("function", "hidden")->Flags, quint8(cifPrivate));

    // a method named like its class (exact case) is the constructor
    const TCodeClassContainer *old = p.members("Old");
    QVERIFY(old->Constructor);
    QCOMPARE(old->Constructor->NameText(), QStringLiteral("Old"));
    // The position proves which of the two methods was taken: "Old" and "old" differ only in case,
    // and the second must not replace the first.
    QCOMPARE(old->Constructor->Line, 8);
    // Char counts from 1, while the column in the rows counts from 0. Twenty-one characters
    // precede this name, so Char is 22.
    QCOMPARE(old->Constructor->Char, 22);

    TParsed mods("<?php\nabstract class P { final public static function f() {} var $v; }\n"
                 "final class Q {}\n");
    QCOMPARE(mods.members("P")->ClassModifier, quint8(1));
    QCOMPARE(mods.members("Q")->ClassModifier, quint8(2));
    // Modifiers add up as bits, whatever their order in the source.
    QCOMPARE(mods.find("function", "f")->Flags, quint8(cifFinal | cifPublic | cifStatic));
    // The old "var" keyword is remembered by its own bit and also makes the property public.
    QCOMPARE(mods.find("variable", "v")->Flags, quint8(cifVar | cifPublic));
}

void TestCodeParser::functionDetails()
{
    TParsed p("<?php\nfunction &byRef(Foo $obj, array $list = array()) {}\n"
              "function plain() {}\n$g = 1;\n");
    const TCodeItem *f = p.find("function", "byRef");
    // The ampersand before the name says that the function returns a reference; it is apart from
    // ByRef(), which belongs to a single parameter.
    QVERIFY(f->ReturnsByRef());
    QCOMPARE(f->Flags, quint8(0)); // no class, no default visibility
    QVERIFY(!f->FunctionOwner());
    // The hints Foo and array are not part of this text; they are held as the parameters' types
    // instead.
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
    // The interfaces after "extends" are kept in source order, not sorted.
    QCOMPARE(shape->Members()->Names, (QStringList{"Drawable", "Sized"}));
    const TCodeItem *area = p.find("function", "area");
    QVERIFY(area);
    QVERIFY(!area->FunctionOwner()); // interface methods have no owner
    QCOMPARE(area->Flags, quint8(0));
    // A constant is public even in an interface, whereas the method beside it carries no flags at
    // all.
    QCOMPARE(p.find("constant", "SIDES")->Flags, quint8(cifPublic));
    // The manager registers interfaces in a list of their own, apart from Classes.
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
    // The type is the word after "@var", put in upper case; the variable name and the text behind
    // it are not part of it.
    QCOMPARE(typeOf(db), QStringLiteral("DATABASE"));
    // A tag in the middle of a one-line comment gives no type; it stays part of the doc text, and
    // the blank in front of it is lost.
    QCOMPARE(typeOf(p.find("variable", "plain")), QString());
    QCOMPARE(docOf(p.find("variable", "plain")), QStringLiteral("One line@var Ignored"));
    QCOMPARE(docOf(p.find("function", "count_things")), QStringLiteral("Counts things."));
    // With no doc comment, assigning a new object supplies the type.
    QCOMPARE(typeOf(p.find("variable", "shop")), QStringLiteral("SHOP"));
    // The property is declared without a type; the assignment through "$this" in the constructor
    // supplies it afterwards, so the parser has to find the declared member again from inside the
    // method body.
    QCOMPARE(typeOf(p.find("variable", "store")), QStringLiteral("STORE"));
    // DATABASE, SHOP and STORE. The ignored tag must not leave a fourth name behind.
    QCOMPARE(p.manager.TypeNames.Count(), 3);
}

void TestCodeParser::includes_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("name");
    // The kinds are 0 for include, 1 for include_once, 2 for require and 3 for require_once.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("expression");
    // Counted from 1 within the statement. A literal is placed at its opening quote, which is 9 in
    // "include 'a.php'"; an expression is placed at the keyword, which is 1.
    QTest::addColumn<int>("column");

    QTest::newRow("literal") << "include 'a.php';"
                             << "a.php" << 0 << false << 9;
    QTest::newRow("literal in parentheses") << "include_once(\"lib/b.php\");"
                                            << "lib/b.php" << 1 << false << 14;
    // The parentheses around the whole argument go, those of the inner call stay, and the blanks
    // around the dot are dropped. What remains is the expression as text, not a path that could be
    // opened.
    QTest::newRow("expression") << "require_once(dirname(__FILE__) . '/c.php');"
                                << "dirname(__FILE__).'/c.php'" << 3 << true << 1;
    QTest::newRow("variable") << "require $path . 'x';"
                              << "$path.'x'" << 2 << true << 1;
    // The end tag finishes the statement in place of a semicolon and must not become part of the
    // name.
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
    // The second opening tag is needed by the rows that end with "?>", as "$after" would be plain
    // markup without it. In the other rows it appears inside PHP code and has to be passed over.
    TParsed p("<?php " + statement + "\n<?php $after = 1;\n");
    QCOMPARE(p.file.Includes.Count(), 1);
    const TCodeItem *inc = p.file.Includes.Get(0);
    QCOMPARE(inc->NameText(), name);
    QCOMPARE(int(inc->IncludeKind()), kind);
    QCOMPARE(inc->IsExpression(), expression);
    QCOMPARE(inc->Line, 1);
    // The opening "<?php " puts six characters before the statement, so a literal at column 9 is
    // found at 15.
    QCOMPARE(inc->Char, column + 6);
    // the statement after the include is still read
    QVERIFY(p.find("variable", "after"));
}

void TestCodeParser::completionScope_data()
{
    // "|" marks the caret
    QTest::addColumn<QString>("source");
    // Held as int so that the enum needs no metatype for the data table.
    QTest::addColumn<int>("scope");

    QTest::newRow("global code") << "<?php\n$a = 1;\n|\n" << int(ccstGlobalScope);
    QTest::newRow("in a function body") << "<?php\nfunction f($p) {\n  |\n}\n"
                                        << int(ccstLocalScope);
    QTest::newRow("after a function") << "<?php\nfunction f($p) {\n}\n|\n" << int(ccstGlobalScope);
    // A name that is being declared is new, so there is nothing to offer, even though the caret is
    // in global code.
    QTest::newRow("function name") << "<?php\nfunction fo|o() {}\n" << int(ccstNoCompletion);
    // The caret stands behind the last character of its line, and the class body starts on the
    // next one. The scope has to be fixed at the caret, before the brace changes it.
    QTest::newRow("after extends") << "<?php\nclass A extends |\n{}\n" << int(ccstClassExtends);
    QTest::newRow("after implements") << "<?php\nclass A implements |\n{}\n"
                                      << int(ccstClassImplements);
    QTest::newRow("after interface extends") << "<?php\ninterface I extends |\n{}\n"
                                             << int(ccstInterfaceExtends);
    QTest::newRow("class body") << "<?php\nclass A {\n  |\n}\n" << int(ccstClass);
    QTest::newRow("interface body") << "<?php\ninterface I {\n  |\n}\n" << int(ccstInterface);
    QTest::newRow("after new") << "<?php\n$a = new |\n" << int(ccstNewInstance);
    // The more specific position wins: inside a method this would otherwise be the local scope.
    QTest::newRow("after new in a method")
        << "<?php\nclass A {\n  function m() {\n    $x = new |\n  }\n}\n"
        << int(ccstNewInstance);
    QTest::newRow("after global") << "<?php\nfunction f() {\n  global |\n}\n" << int(ccstGlobalVar);
    // No brace and no line break follow the caret, so the scope has to be settled when the text
    // runs out. This is the usual state of a file while someone is typing.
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
    // Finds the marker and takes it out, so the parser sees the text without it. Caret positions
    // count from 1: a marker after two blanks has index 2 and gives caretX 3. Each row needs
    // exactly one marker, as without one the caret would stay at 0, 0.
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
    // Sorted by name, not in order of declaration. "this" is added with the class as its type, and
    // "$z" of the next method is absent.
    QCOMPARE(locals, (QStringList{"cart:", "qty:", "this:SHOP"}));
    // Variables assigned in the body are kept apart from the parameters, in the container's
    // Variables list.
    QCOMPARE(cs.Locals->Variables.Count(), 1);
    QCOMPARE(cs.Locals->Variables.Get(0)->NameText(), QStringLiteral("total"));
    QVERIFY(cs.CurrentClass);
    QCOMPARE(cs.CurrentClass->OwnerName(), QStringLiteral("Shop"));

    // a later parse never leaves pointers into a model that may be gone
    file.Clear();
    // CurrentClass pointed into the container that was just cleared. The new parse has to reset it
    // along with the locals, or the scope would keep a dangling pointer.
    parser.ParseForCompletion({"<?php", "$a = 1;"}, &file, &cs, 1, 2);
    QVERIFY(!cs.CurrentClass);
    QCOMPARE(cs.Locals->Count, 0);
    QCOMPARE(int(cs.ScopeType), int(ccstGlobalScope));
    file.Clear();
    // The scope's locals come from the same manager but are not in the file's container, so they
    // must be cleared separately before the count can reach zero.
    cs.Locals->Clear();
    QCOMPARE(m.ItemCount(), 0);
}

void TestCodeParser::badInput_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("survivor"); // a function declared before the trouble

    QString braces = "<?php function first() {}\n";
    // Ten thousand levels are opened and closed again. A parser that called itself per brace would
    // risk running out of stack here.
    braces += QString("{").repeated(10000) + "\n" + QString("}").repeated(10000);
    QTest::newRow("10000 nested braces") << braces << "first";
    // Here the levels are classes and methods in turn and none is closed, so the end of the text
    // has to unwind them, and clearing the model has to free the whole nest.
    QString classes = "<?php function first() {}\n";
    for (int i = 0; i < 10000; ++i)
        classes += "class C { function m() { ";
    QTest::newRow("10000 nested classes, never closed") << classes << "first";
    QTest::newRow("unclosed doc comment") << "<?php function first() {}\n/** never\n * ends"
                                          << "first";
    // The string runs to the end of the text, so nothing after it can be read as code; the
    // function before it must still be there.
    QTest::newRow("unclosed string") << "<?php function first() {}\n$s = 'never ends\n\n"
                                     << "first";
    QTest::newRow("unclosed heredoc") << "<?php function first() {}\n$h = <<<EOT\ntext\n"
                                      << "first";
    // The NULs are added as QChar because a C string literal would end at the first one.
    QTest::newRow("NUL bytes") << QString("<?php function first() {}\n$a") + QChar(0) + "= 1; " +
                                      QChar(0) + QChar(0) + " class" + QChar(0) + " X {"
                               << "first";
}

void TestCodeParser::badInput()
{
    QFETCH(QString, source);
    QFETCH(QString, survivor);
    TParsed p(source);
    // What was read before the trouble has to survive it; what the broken part yields is left open
    // on purpose, since only the clean-up is checked for it.
    QVERIFY(p.find("function", survivor));
    p.file.Clear();
    QCOMPARE(p.manager.ItemCount(), 0);
}

void TestCodeParser::randomBytesNeverCrash()
{
    // The seed is fixed, so the same texts come up in each run and a failure can be repeated.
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
            // About one character in four is an arbitrary UTF-16 unit, which includes NUL and
            // halves of surrogate pairs. The rest are single characters from the alphabet, which
            // make up the quotes, braces and comment marks the parser reacts to.
            if (rng.bounded(4) == 0)
                text += QChar(ushort(rng.bounded(0x10000)));
            else
                text += QChar(alphabet.at(int(rng.bounded(alphabet.size()))));
        }
        const QStringList lines = TWebLineList::SplitLines(text);
        // Carets count from 1, but both values can be 0 here and the column can lie far behind the
        // end of its line, so positions outside the text are covered as well. The upper bound of
        // bounded() is exclusive, hence the + 1 to reach the last line.
        parser.ParseForCompletion(lines, &file, &cs, int(rng.bounded(20)),
                                  int(rng.bounded(lines.size() + 1)));
        // The result is dropped; the call is there to walk the model that the random text
        // produced.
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
    // A file without lines still has to clear what the last parse left in the container.
    parser.ParseFile({}, &file);
    QCOMPARE(file.Count, 0);
    QCOMPARE(m.ItemCount(), 0);
}

// The parser thread's lines point into the file's text, which goes after each parse, while the
// parser and its highlighter live on from file to file: a long first line of the next file, as
// long as the last one's, is read without touching the text that went.
void TestCodeParser::linesBorrowedFromFreedText()
{
    TCodeItemManager m;
    TCodeParser parser(&m);
    TCodeFileContainer file(&m);
    // 1 << 20 is 1048576 characters, all on the first line, where the comment follows the
    // function.
    const QString padding(1 << 20, QLatin1Char('x'));
    std::unique_ptr<TBorrowedText> text;
    auto parse = [&](const QString &name) {
        // The next file is read while the last one is parsed; the last one's text goes after.
        auto next = std::make_unique<TBorrowedText>("<?php function " + name + "() {} /* " +
                                                    padding + " */\n$v = 1;\n");
        // The assignment destroys the previous text before the new one is parsed. Both existed a
        // moment ago, so the new text cannot sit at the old address and hide a pointer that the
        // parser kept.
        text = std::move(next);
        parser.ParseFile(text->Lines(), &file);
        QStringList names;
        for (const TCodeDeclarationRow &r : CodeDeclarations(file))
            names << r.Name;
        return names;
    };
    // "one" and "two" have the same length, so the two first lines do as well, and a comparison of
    // lengths alone would not notice that the line has changed.
    QCOMPARE(parse("one"), QStringList({"one", "v"}));
    QCOMPARE(parse("two"), QStringList({"two", "v"}));
    // The text was declared after the container and is destroyed before it, so the container is
    // emptied while the text still exists.
    file.Clear();
}

void TestCodeParser::modernConstructs_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("lint");
    for (const TModernRow &row : modernRows())
        QTest::newRow(row.Tag) << row.Source << row.Expected << row.Lint;
}

void TestCodeParser::modernConstructs()
{
    QFETCH(QString, source);
    QFETCH(QStringList, expected);
    QFETCH(bool, lint);
    // The lint step checks the test's own source: if PHP does not accept a row, its expectations
    // say nothing about real code. Rows that need a newer PHP turn it off.
    if (lint) {
        const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
        QVERIFY2(!php.isEmpty(), "php (Debian php8.2-cli) is needed on the PATH");
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("row.php")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(source.toUtf8());
        // Closing writes out the buffered text before PHP opens the file by its name.
        f.close();
        QProcess p;
        // "-n" ignores php.ini, so local settings cannot change the result, and "-l" checks the
        // syntax without running the code.
        p.start(php, {QStringLiteral("-n"), QStringLiteral("-l"), f.fileName()});
        QVERIFY(p.waitForFinished(30000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardOutput().constData());
    }
    TParsed p(source);
    QCOMPARE(p.detailedRows(), expected);
    // A promoted parameter leaves the constructor its parameters.
    if (const TCodeClassContainer *c = p.members(QStringLiteral("C")))
        QCOMPARE(c->Constructor, p.find(QStringLiteral("function"), QStringLiteral("__construct")));
    p.file.Clear();
    QCOMPARE(p.manager.ItemCount(), 0);
}

// Completion in a closure sees its parameters, the variables it takes and "this"; an arrow
// function leaves the scope around it as it was; a caret anywhere in modern code is safe.
void TestCodeParser::modernScopes()
{
    const QStringList lines = {
        "<?php",
        "class Shop {",
        "    public function buy(int $qty): ?Cart {",
        "        $cb = function (Item $item, &$out) use ($qty, &$total): void {",
        "            ",
        "        };",
        "        $f = fn($z) => $z;",
        "        ",
        "    }",
        "}"};
    TCodeItemManager m;
    TCodeParser parser(&m);
    TCodeFileContainer file(&m);
    TCodeCompletionScope cs(&m);
    // Lists the parameters with their types first and then the assigned variables by bare name.
    // Each group is sorted by itself, which is why "cb" can come after "this".
    auto locals = [&cs] {
        QStringList out;
        for (TCodeItem *item : cs.Locals->Locals)
            out << item->NameText() + ":" + (item->TypeItem ? item->TypeItem->NameText() : "");
        for (TCodeItem *item : cs.Locals->Variables)
            out << item->NameText();
        return out;
    };
    parser.ParseForCompletion(lines, &file, &cs, 13, 5);
    QCOMPARE(int(cs.ScopeType), int(ccstLocalScope));
    // Parameters and the names after "use" are both visible, with "this" from the method around
    // the closure. "qty" comes through "use" without its type, and "cb" is absent because a
    // closure does not see the variables outside it.
    QCOMPARE(locals(), (QStringList{"item:ITEM", "out:", "qty:", "this:SHOP", "total:"}));
    file.Clear();
    parser.ParseForCompletion(lines, &file, &cs, 9, 8);
    QCOMPARE(int(cs.ScopeType), int(ccstLocalScope));
    // "qty" has its type again, as the parameter of buy() is meant here. Neither the closure's
    // names nor "$z" of the arrow function may have leaked out.
    QCOMPARE(locals(), (QStringList{"qty:INT", "this:SHOP", "cb", "f"}));
    file.Clear();
    cs.Locals->Clear();
    QCOMPARE(m.ItemCount(), 0);

    // The caret anywhere in any modern row: the pass ends and leaves nothing behind.
    for (const TModernRow &row : modernRows()) {
        const QStringList rowLines = TWebLineList::SplitLines(row.Source);
        for (int y = 1; y <= rowLines.size(); ++y) {
            // Runs to one past the length, which is the caret behind the last character; an empty
            // line therefore still gets one position.
            for (int x = 1; x <= rowLines.at(y - 1).size() + 1; ++x) {
                parser.ParseForCompletion(rowLines, &file, &cs, x, y);
                // Takes ccstNoCompletion as the highest scope value, so a scope added after it in
                // the enum would need a new bound here.
                QVERIFY(int(cs.ScopeType) <= int(ccstNoCompletion));
                // Both containers are emptied after each caret position, so an item still counted
                // at the end belongs to neither of them and has leaked.
                file.Clear();
                cs.Locals->Clear();
            }
        }
    }
    QCOMPARE(m.ItemCount(), 0);
}

// Every modern row cut at every character, and with every single character deleted: no crash,
// no hang, nothing leaked, and every declaration whose name ends before the cut (before the line
// of the deleted character) is still there with its owner and position.
void TestCodeParser::modernCutsAndMutations()
{
    TCodeItemManager m;
    TCodeParser parser(&m);
    TCodeFileContainer file(&m);
    // "kind name owner line:column" of each declaration whose name ends before the offset
    auto before = [&file](const QString &text, qsizetype offset) {
        // Offsets at which the lines begin, starting with 0 for the first. They turn a row's line
        // and column into an offset in the text.
        QList<qsizetype> lineStarts{0};
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('\n'))
                lineStarts << i + 1;
        }
        QStringList out;
        for (const TCodeDeclarationRow &r : CodeDeclarations(file)) {
            // Lines count from 1 and columns from 0. In "<?php\nclass K {" the second line starts
            // at 6 and K is at 2:6, so its name ends at 6 + 6 + 1 = 13.
            const qsizetype end = lineStarts.value(r.Line - 1) + r.Column + r.Name.size();
            // Strictly less, so a name that ends exactly at the cut does not count: with the
            // character behind it gone, nothing shows that the name was complete.
            if (end < offset)
                out << QStringLiteral("%1 %2 %3 %4:%5")
                           .arg(r.Kind, r.Name, r.Owner)
                           .arg(r.Line)
                           .arg(r.Column);
        }
        return out;
    };
    // A cut may leave a word that could still be a name ("const int" cut after "int"): more
    // declarations than before are allowed, none fewer.
    auto keeps = [](const QStringList &got, const QStringList &wanted) {
        // Tests inclusion, not equality, and ignores how often a row occurs; the expected rows are
        // distinct by position anyway.
        for (const QString &row : wanted) {
            if (!got.contains(row))
                return false;
        }
        return true;
    };
    for (const TModernRow &row : modernRows()) {
        const QString &source = row.Source;
        parser.ParseFile(TWebLineList::SplitLines(source), &file);
        // One list per offset, taken from the uncut source, so whole.at(n) is what must survive
        // when the first n characters are intact. It has to be filled before the container is
        // cleared, because the lambda reads the rows from it.
        QList<QStringList> whole;
        for (qsizetype at = 0; at <= source.size(); ++at)
            whole << before(source, at);
        file.Clear();
        for (qsizetype at = 0; at < source.size(); ++at) {
            const QString cut = source.left(at);
            parser.ParseFile(TWebLineList::SplitLines(cut), &file);
            // The offsets may be taken from the full source, since the cut text is its beginning
            // and positions up to the cut are the same in both.
            QVERIFY2(keeps(before(source, at), whole.at(at)),
                     qPrintable(row.Tag + (" cut: " + cut)));
            file.Clear();
            // A character gone may change how its own statement reads; the lines above stay.
            const QString mutated = source.left(at) + source.mid(at + 1);
            parser.ParseFile(TWebLineList::SplitLines(mutated), &file);
            // The start of the line that holds the deleted character. Offset 0 is handled apart
            // because a start index of -1 makes lastIndexOf() search from the end. With no line
            // break before it, the result -1 + 1 gives 0. If the deleted character is itself a
            // line break, the search begins before it, so the line it ended counts as changed.
            const qsizetype lineStart =
                at == 0 ? 0 : source.lastIndexOf(QLatin1Char('\n'), at - 1) + 1;
            // Nothing before lineStart was touched, so rows above it must match in position as
            // well as in name and owner.
            QVERIFY2(keeps(before(mutated, lineStart), whole.at(lineStart)),
                     qPrintable(row.Tag + (" without one character: " + mutated)));
            file.Clear();
        }
    }
    // Taken once, after the cuts and deletions of all rows, so an item lost by a single parse
    // would still show up here.
    QCOMPARE(m.ItemCount(), 0);
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestCodeParser)
#include "test_codeparser.moc"
