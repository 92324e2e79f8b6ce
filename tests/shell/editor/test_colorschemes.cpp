// Colour scheme files of the "Syntax" folder: written when missing, never overwritten, read back
// key by key; damaged files keep what they lack. Colour numbers are Windows colour values.

#include "shell/uColorScheme.h"
#include "shell/ui/docking/uThemes.h"
#include "shell/ui/uColors.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/WebLexer.h"
#include "syntax/ui/editor/uMainHighlighters.h"

#include <Qsci/qscilexer.h>

#include <QtTest>

#include <memory>

namespace {

// Checks how colour schemes travel between highlighters, files and lexers. TMainHighlighters
// writes a folder of scheme files, loads them back over its defaults, and hands the result to the
// lexers that colour an editor. The tests compare file bytes, whole schemes or single attributes,
// each with fresh highlighters and, where files are involved, its own temporary folder. Numbers in
// the files hold red in the low byte, whereas TWebColor::fromRgb takes it in the high byte, so
// expected values look reversed between the two.
const QStringList kFiles = {"syntax_csharp.dat", "syntax_css2.dat",   "syntax_html2.dat",
                            "syntax_java.dat",   "syntax_js2.dat",    "syntax_perl.dat",
                            "syntax_php2.dat",   "syntax_python.dat", "syntax_ruby.dat",
                            "syntax_sql.dat",    "syntax_vb.dat",     "syntax_xml.dat"};

// Replaces earlier content, since WriteOnly truncates; the file is flushed and closed when the
// QFile goes out of scope. A failed QVERIFY leaves only this helper, but still marks the running
// test as failed.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty.
QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestColorSchemes : public QObject
{
    Q_OBJECT

private slots:
    void colourNumbers_data();
    void colourNumbers();
    void firstStartWritesEveryFile();
    void existingFilesAreKept();
    void readAppliesPresentKeys_data();
    void readAppliesPresentKeys();
    void stockSchemeReachesNewEditors();
    void folderThatCannotBeMade();
    void themesKeepEditorColoursReadable();
};

void TestColorSchemes::colourNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QColor>("color");
    // Red sits in the low byte: a breakpoint line (255) is red, the execution point blue.
    QTest::newRow("red") << 255 << QColor(255, 0, 0);
    QTest::newRow("blue") << 0xFF0000 << QColor(0, 0, 255);
    QTest::newRow("gutter") << 16316664 << QColor(0xF8, 0xF8, 0xF8);
    // Three different bytes reveal a swapped channel: 0x12 is red, 0x34 green and 0x56 blue.
    QTest::newRow("mixed") << 0x00563412 << QColor(0x12, 0x34, 0x56);
    QTest::newRow("none") << int(WinColorNone) << QColor();
}

void TestColorSchemes::colourNumbers()
{
    QFETCH(int, number);
    QFETCH(QColor, color);
    QCOMPARE(WinColorToQColor(number), color);
    // "None" converts to an invalid QColor, so the way back is checked only for real colours.
    if (color.isValid())
        QCOMPARE(QColorToWinColor(color), number);
    // System colours come from the palette.
    QPalette p;
    // An unlikely colour proves that the lookup uses the palette passed in and not the
    // application's.
    p.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(1, 2, 3));
    // The high byte 0xFF marks a system colour and the low byte 0x18 is its index, the tooltip
    // background. As a signed number this is -16777192, the form seen in the scheme files.
    QCOMPARE(WinColorToQColor(qint32(0xFF000018u), p), QColor(1, 2, 3));
}

void TestColorSchemes::firstStartWritesEveryFile()
{
    QTemporaryDir tmp;
    // Neither "user" nor "Syntax" exists yet, so the call has to create the parent folder as well.
    const QString folder = tmp.filePath("user/Syntax");
    TMainHighlighters hl;
    QVERIFY(hl.actSetSyntaxExecute(folder));
    QStringList files = QDir(folder).entryList(QDir::Files);
    // Sorting removes any dependence on directory order; the expected list must therefore stay in
    // alphabetical order.
    files.sort();
    QCOMPARE(files, kFiles);

    // The engine's defaults as colour numbers: teal #008080 is 0x808000, the ruleset whitespace
    // the tooltip background system colour.
    const QString php = QString::fromUtf8(readFile(folder + "/syntax_php2.dat"));
    QVERIFY(php.contains("[PHP: Variable]\r\nBackground=536870911\r\nForeground=8421376\r\n"
                         "Style=0"));
    QVERIFY(php.contains("[PHP: DocComment]\r\nBackground=536870911\r\nForeground=32768\r\n"
                         "Style=3"));
    const QString css = QString::fromUtf8(readFile(folder + "/syntax_css2.dat"));
    QVERIFY(css.contains("[Css: Ruleset whitespace]\r\nBackground=-16777192\r\n"));

    // Written then read gives the same colours.
    TMainHighlighters other;
    // Loading goes into a second object, so the comparison spans two separate sets of
    // highlighters.
    other.actLoadSyntaxExecute(folder);
    QCOMPARE(TMainHighlighters::WebScheme(*other.WebPHP), TMainHighlighters::WebScheme(*hl.WebPHP));
    QCOMPARE(other.StockScheme(stSql), hl.StockScheme(stSql));
}

void TestColorSchemes::existingFilesAreKept()
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath("Syntax");
    TMainHighlighters hl;
    QVERIFY(hl.actSetSyntaxExecute(folder));
    // These bytes are the reference for the file that is deleted and written again below.
    const QByteArray java = readFile(folder + "/syntax_java.dat");
    // A scheme with a single key stands in for a user's own file; it must not be filled up with
    // the default keys.
    writeFile(folder + "/syntax_sql.dat", "[Comment]\r\nForeground=255\r\n");
    QVERIFY(QFile::remove(folder + "/syntax_java.dat"));

    // The second call meets one edited file, one missing file and otherwise untouched ones, and
    // must still report success.
    QVERIFY(hl.actSetSyntaxExecute(folder));
    QCOMPARE(readFile(folder + "/syntax_sql.dat"), QByteArray("[Comment]\r\nForeground=255\r\n"));
    QCOMPARE(readFile(folder + "/syntax_java.dat"), java);
}

void TestColorSchemes::readAppliesPresentKeys_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("foreground"); // of "PHP: Variable", as RGB
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("keyForeground"); // of "PHP: Keyword"
    // The defaults of the two attributes, which a row expects wherever its file gives no usable
    // value.
    const int teal = 0x008080, blue = 0x0000FF;
    QTest::newRow("style only") << QByteArray("[PHP: Variable]\nStyle=1\n") << teal << 1 << blue;
    // 255 in the file is red in Windows order, hence 0xFF0000 in the RGB column.
    QTest::newRow("colour only") << QByteArray("[PHP: Variable]\r\nForeground=255\r\n") << 0xFF0000
                                 << 0 << blue;
    // A key belongs to the nearest header above it, so the 0 reaches the keyword and the variable
    // stays teal.
    QTest::newRow("empty section")
        << QByteArray("[PHP: Variable]\n[PHP: Keyword]\nForeground=0\n") << teal << 0 << 0;
    // A header without its closing bracket opens no section, but the complete section before it
    // still counts.
    QTest::newRow("truncated") << QByteArray("[PHP: Keyword]\nForeground=0\n[PHP: Vari") << teal
                               << 0 << 0;
    // A key with nothing after the equals sign is ignored; reading it as 0 would turn the variable
    // black.
    QTest::newRow("cut in a value")
        << QByteArray("[PHP: Variable]\nStyle=2\nForeground=") << teal << 2 << blue;
    // Keys under an unknown section must not spill into a known one, and an unknown key does not
    // stop the keys after it.
    QTest::newRow("unknown names") << QByteArray("[No such]\nForeground=0\n[PHP: Variable]\n"
                                                 "Colour=0\nStyle=4\n")
                                   << teal << 4 << blue;
    QTest::newRow("not numbers") << QByteArray("[PHP: Variable]\nForeground=red\nStyle=x\n") << teal
                                 << 0 << blue;
    // The length is explicit because the data begins with a zero byte, where a conversion from a C
    // string would stop. The nine bytes are the eight written ones and the literal's terminating
    // zero.
    QTest::newRow("binary junk") << QByteArray("\x00\xff\xfe[\n=\n\x01", 9) << teal << 0 << blue;
    QTest::newRow("empty file") << QByteArray() << teal << 0 << blue;
}

void TestColorSchemes::readAppliesPresentKeys()
{
    QFETCH(QByteArray, file);
    QFETCH(int, foreground);
    QFETCH(int, style);
    QFETCH(int, keyForeground);
    QTemporaryDir tmp;
    const QString name = tmp.filePath("syntax_php2.dat");
    writeFile(name, file);
    TMainHighlighters hl;
    // The loader changes the attributes behind the PHP highlighter, which are the same ones the
    // engine hands out below.
    TMainHighlighters::LoadWebFile(name, *hl.WebPHP);
    const TWebAttribute *var = hl.WebEngine1->Attri(TWebAttri::PhpVariable);
    QCOMPARE(var->Foreground(), TWebColor::fromRgb(quint32(foreground)));
    // No row sets a background, so it has to stay "none" whatever the file contains.
    QCOMPARE(var->Background(), TWebColor::none());
    QCOMPARE(int(var->Style()), style);
    QCOMPARE(hl.WebEngine1->Attri(TWebAttri::PhpKey)->Foreground(),
             TWebColor::fromRgb(quint32(keyForeground)));
    // Everything else keeps its default.
    QCOMPARE(hl.WebEngine1->Attri(TWebAttri::PhpString)->Foreground(),
             TWebColor::fromRgb(0xFF00FF));

    // A missing file changes nothing.
    TMainHighlighters fresh;
    // The snapshot is taken before the load, so even one altered attribute would show.
    const auto before = TMainHighlighters::WebScheme(*fresh.WebPHP);
    TMainHighlighters::LoadWebFile(tmp.filePath("missing.dat"), *fresh.WebPHP);
    QCOMPARE(TMainHighlighters::WebScheme(*fresh.WebPHP), before);
}

void TestColorSchemes::stockSchemeReachesNewEditors()
{
    QTemporaryDir tmp;
    TMainHighlighters hl;
    // The stock attributes carry their stored names; one attribute colours several styles
    // (block, line and doc comments).
    const QList<TColorSchemeEntry> sql = hl.StockScheme(stSql);
    QCOMPARE(sql.value(0).Name, QStringLiteral("Comment"));
    // The section is in lower case although the stored name is "Comment", so names must match
    // regardless of case. 16711680 is 0xFF0000, blue in Windows order.
    writeFile(tmp.filePath("syntax_sql.dat"), "[comment]\nForeground=16711680\nStyle=1\n");
    // The spy has to be connected before the load, or the signal would be missed.
    QSignalSpy changed(&hl, &TMainHighlighters::stockChanged);
    hl.LoadStockFile(tmp.filePath("syntax_sql.dat"), stSql);
    // One signal for the whole load, although the file sets two keys.
    QCOMPARE(changed.count(), 1);
    // With no parent given, the unique_ptr is the lexer's sole owner. The lexer is created after
    // the load, so it must pick up the changed scheme.
    std::unique_ptr<QsciLexer> lexer(hl.CreateStockLexer(stSql, nullptr));
    for (int style : {1, 2, 3}) {
        // All three comment styles map to index 0, the "Comment" entry checked above.
        QCOMPARE(hl.StockAttributeOfStyle(stSql, style), 0);
        QCOMPARE(lexer->color(style), QColor(0, 0, 255));
        // Style=1 in the file means bold.
        QVERIFY(lexer->font(style).bold());
    }
    // The built-in defaults: "Identifier" is 16744448, a light blue.
    QCOMPARE(lexer->color(11), QColor(0x00, 0x80, 0xFF));
}

void TestColorSchemes::folderThatCannotBeMade()
{
    QTemporaryDir tmp;
    // A plain file occupies the place of the parent folder, so creating "file/Syntax" fails
    // whatever the user's rights.
    writeFile(tmp.filePath("file"), "x");
    TMainHighlighters hl;
    QString error;
    QVERIFY(!hl.actSetSyntaxExecute(tmp.filePath("file/Syntax"), &error));
    QCOMPARE(error, QStringLiteral("Syntax Error!"));
}

// Under every theme, dark ones included, the colours the editor takes from the desktop read well
// on the editor's own background: backgrounds in its tone, text apart from it.
void TestColorSchemes::themesKeepEditorColoursReadable()
{
    TMainHighlighters hl;
    TThemeSwitcher themes;
    for (const QString &theme : TThemeSwitcher::ThemeNames()) {
        themes.SetTheme(theme);
        // Each theme meets a light and a dark editor, so combinations where desktop and editor
        // disagree are covered too.
        for (const QColor &paper : {QColor(Qt::white), QColor(0x1e, 0x1e, 0x1e)}) {
            TWebLexer lexer(hl.WebCSS);
            // White has lightness 255 and gets black text; the dark paper has lightness 30 and
            // gets white text.
            lexer.SetBaseStyle(QFont(), paper.lightness() > 128 ? Qt::black : Qt::white, paper);
            for (int a = 0; a < WebAttriCount; ++a) {
                const TWebAttribute *attribute = hl.WebEngine1->Attri(TWebAttri(a));
                const int style = TWebLexer::StyleOfAttri(a);
                // Names the theme, paper and attribute in the failure message, since the loop
                // would otherwise hide which combination failed.
                const QString where =
                    theme + QLatin1Char(' ') + paper.name() + QLatin1Char(' ') + attribute->Name();
                // Only kinds that come after Rgb in the enumeration are checked, so its order
                // matters here; fixed RGB colours are skipped. On white a background needs a
                // lightness of at least 207, on the dark paper at most 78.
                if (attribute->Background().kind > TWebColor::Rgb)
                    QVERIFY2(qAbs(lexer.paper(style).lightness() - paper.lightness()) <= 48,
                             qPrintable(where));
                // Text must keep its distance: lightness at most 191 on white, at least 94 on the
                // dark paper.
                if (attribute->Foreground().kind > TWebColor::Rgb)
                    QVERIFY2(qAbs(lexer.color(style).lightness() - paper.lightness()) >= 64,
                             qPrintable(where));
            }
        }
    }
    // The ruleset blanks of a white editor under a dark theme: the light tooltip colour.
    themes.SetTheme(QStringLiteral("Nexos2"));
    TWebLexer lexer(hl.WebCSS);
    // The base style supplies the white paper that the tooltip colour has to suit, whatever the
    // theme's own tone.
    lexer.SetBaseStyle(QFont(), Qt::black, Qt::white);
    QCOMPARE(lexer.paper(TWebLexer::StyleOfAttri(int(TWebAttri::CssRulesetWhitespace))),
             QColor(0xff, 0xff, 0xe1));
}

// Lexers, fonts and palettes need a full GUI application object, which this macro creates.
QTEST_MAIN(TestColorSchemes)
#include "test_colorschemes.moc"
