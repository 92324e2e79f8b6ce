/*
 * Checks how a TGridTable is turned into bytes and back in three forms: the separated rows file,
 * the ini-style layout file and an HTML page. Each test builds the same three-column grid, changes
 * what it needs, then calls the save, load or export functions and compares bytes or fields. Rows
 * and layout are loaded into a grid that already has its columns, since the loaders fill in an
 * existing table. Several expectations are literal bytes or text, so a change to the written
 * format fails here even if saving and loading still agree with each other.
 */
#include "workspace/todo/uGridFiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A grid of three text columns, as the lists' files see it.
TGridTable threeColumns()
{
    // Position takes the size before the append, so the columns get places 0, 1 and 2 and display
    // order starts out equal to index order.
    TGridTable grid;
    for (const char *name : {"A", "B", "C"}) {
        TGridColumn column;
        column.Name = QLatin1String(name);
        column.Header = QLatin1String(name);
        column.Position = int(grid.Columns.size());
        grid.Columns.append(column);
    }
    return grid;
}

// Builds the expected file bytes independently of SaveGridRows: the mark FF FE, then each 16-bit
// unit with its low byte first. The euro sign U+20AC becomes AC 20. A character outside the basic
// plane is two QChars and so comes out as two units.
QByteArray utf16(const QString &text)
{
    QByteArray out("\xFF\xFE");
    for (QChar c : text)
        out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data sets up.
// The column names and types added there must match the QFETCH calls.
class TestGridFiles : public QObject
{
    Q_OBJECT

private slots:
    void rowsFileCells_data();
    void rowsFileCells();
    void rowsRoundTrip();
    void emptyGridIsTheMarkAlone();
    void rowsFileEncodings_data();
    void rowsFileEncodings();
    void rowsFileShapes_data();
    void rowsFileShapes();
    void layoutRoundTrip();
    void layoutDefaults();
    void htmlExport();
};

void TestGridFiles::rowsFileCells_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("line"); // the row's line with the cell in column B
    QTest::addColumn<QString>("readBack");
    QTest::newRow("plain") << "text"
                           << "x;text;y\r\n"
                           << "text";
    // A separator in the cell forces quotes around it; without them the line would read back as
    // four cells.
    QTest::newRow("separator") << "a;b"
                               << "x;\"a;b\";y\r\n"
                               << "a;b";
    QTest::newRow("quote inside") << "say \"hi\" now"
                                  << "x;\"say \"\"hi\"\" now\";y\r\n"
                                  << "say \"hi\" now";
    QTest::newRow("quotes at both ends") << "\"quoted\""
                                         << "x;\"\"\"quoted\"\"\";y\r\n"
                                         << "\"quoted\"";
    QTest::newRow("two quotes in a row") << "a\"\"b"
                                         << "x;\"a\"\"\"\"b\";y\r\n"
                                         << "a\"\"b";
    // Four quotes for one: the outer pair encloses the cell and the inner pair is the doubled
    // quote.
    QTest::newRow("lone quote") << "\""
                                << "x;\"\"\"\";y\r\n"
                                << "\"";
    // A line break inside a cell is stored as a bar, because a real break would end the row. The
    // bar alone does not call for quotes.
    QTest::newRow("two lines") << "one\r\ntwo"
                               << "x;one|two;y\r\n"
                               << "one\r\ntwo";
    // The bar does not record which kind of break it replaced, so a lone LF comes back as CRLF.
    QTest::newRow("LF alone keeps its break") << "one\ntwo"
                                              << "x;one|two;y\r\n"
                                              << "one\r\ntwo";
    // A typed bar is written just like a break, so this cell does not survive the round trip
    // unchanged.
    QTest::newRow("typed bar becomes a break") << "a|b"
                                               << "x;a|b;y\r\n"
                                               << "a\r\nb";
    // All the rules at once: the two quotes are doubled, the separator stays as it is inside the
    // enclosing quotes, and the trailing CRLF becomes a bar before the closing quote.
    QTest::newRow("quote and separator and break") << "\";\"\r\n"
                                                   << "x;\"\"\";\"\"|\";y\r\n"
                                                   << "\";\"\r\n";
}

void TestGridFiles::rowsFileCells()
{
    QFETCH(QString, cell);
    QFETCH(QString, line);
    QFETCH(QString, readBack);
    TGridTable grid = threeColumns();
    grid.Rows = {{"x", cell, "y"}};
    const QByteArray bytes = SaveGridRows(grid);
    QCOMPARE(bytes, utf16(line));

    TGridTable in = threeColumns();
    const TGridRowsRead read = LoadGridRows(in, bytes);
    QVERIFY(!read.Damaged);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(in.Rows, (QList<QStringList>{{"x", readBack, "y"}}));
}

void TestGridFiles::rowsRoundTrip()
{
    TGridTable grid = threeColumns();
    // Covers a row of empty cells, a character that needs two 16-bit units, a cell made only of
    // quotes, and a break at a cell's end. Breaks are CRLF here because that is the form loading
    // produces.
    grid.Rows = {{"", "", ""},
                 {QString::fromUtf8("Grüße € \xF0\x9F\x98\x80"), "1;2", "\"\""},
                 {"first\r\nsecond\r\n", "", "end"}};
    TGridTable in = threeColumns();
    // Loading has to replace what the grid held, not append to it.
    in.Rows = {{"stale", "rows", "go"}};
    QVERIFY(!LoadGridRows(in, SaveGridRows(grid)).Damaged);
    QCOMPARE(in.Rows, grid.Rows);
}

void TestGridFiles::emptyGridIsTheMarkAlone()
{
    TGridTable grid = threeColumns();
    QCOMPARE(SaveGridRows(grid), QByteArray("\xFF\xFE"));
    // The grid is filled first so that loading a file with no rows has something to clear.
    grid.Rows = {{"a", "b", "c"}};
    QVERIFY(!LoadGridRows(grid, QByteArray("\xFF\xFE")).Damaged);
    QVERIFY(grid.Rows.isEmpty());
    // Input without even the mark also leaves the grid with no rows.
    LoadGridRows(grid, QByteArray());
    QVERIFY(grid.Rows.isEmpty());
}

void TestGridFiles::rowsFileEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("8-bit, byte by byte") << QByteArray("x;caf\xE9;y\r\n") << "caf\u00E9" << false;
    // C3 A9 alone would be valid UTF-8, but E9 followed by a semicolon is not, so the whole text
    // is read as one character per byte, including the first two.
    QTest::newRow("8-bit that looks like UTF-8 only in part")
        << QByteArray("x;\xC3\xA9\xE9;y\r\n") << "\u00C3\u00A9\u00E9" << false;
    QTest::newRow("unmarked UTF-8 of earlier builds")
        << QByteArray("x;caf\xC3\xA9 \xE2\x82\xAC;y\r\n") << "caf\u00E9 \u20AC" << false;
    // The explicit length is needed because the literal holds zero bytes, at which the plain
    // constructor would stop.
    QTest::newRow("16-bit big-endian")
        << QByteArray("\xFE\xFF\0x\0;\x20\xAC\0;\0y\0\r\0\n", 16) << "\u20AC" << false;
    // The 17th byte is half of a 16-bit unit: the load reports damage but still delivers the
    // complete row before it.
    QTest::newRow("16-bit cut in half a character")
        << QByteArray("\xFF\xFEx\0;\0\xAC\x20;\0y\0\r\0\n\0z", 17) << "\u20AC" << true;
    // The null QString tells the test to skip the cell comparison; only the damage flag and the
    // presence of rows are checked.
    QTest::newRow("unmarked 16-bit text")
        << QByteArray("x\0;\0b\0;\0y\0\r\0\n\0", 14) << QString() << true;
}

void TestGridFiles::rowsFileEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cell);
    QFETCH(bool, damaged);
    TGridTable grid = threeColumns();
    const TGridRowsRead read = LoadGridRows(grid, bytes);
    QCOMPARE(read.Damaged, damaged);
    QVERIFY(!grid.Rows.isEmpty());
    // isNull, unlike isEmpty, would still let a row expect an empty cell.
    if (!cell.isNull())
        QCOMPARE(grid.Rows.first().at(1), cell);
}

void TestGridFiles::rowsFileShapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("last line without a break")
        << "a;b;c\r\nd;e;f" << QList<QStringList>{{"a", "b", "c"}, {"d", "e", "f"}} << false;
    // Cells beyond the third are dropped and count as damage, while the short second line is
    // filled up with the default and would not.
    QTest::newRow("more cells than columns")
        << "a;b;c;extra;more\r\nd\r\n"
        << QList<QStringList>{{"a", "b", "c"}, {"d", "0", "0"}} << true;
    // The first cell is present but empty, so it stays empty; only the two missing cells take the
    // default "0".
    QTest::newRow("empty lines are rows of one empty cell")
        << "\r\n\r\n"
        << QList<QStringList>{{"", "0", "0"}, {"", "0", "0"}} << false;
    QTest::newRow("LF alone ends a row")
        << "a;b\nc" << QList<QStringList>{{"a", "b", "0"}, {"c", "0", "0"}} << false;
    // The quote is never closed, so the separators become cell text, yet the line break still ends
    // the row and no damage is reported.
    QTest::newRow("separator inside open quotes")
        << "\"a;b;c\r\n"
        << QList<QStringList>{{"a;b;c", "0", "0"}} << false;
}

void TestGridFiles::rowsFileShapes()
{
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, rows);
    QFETCH(bool, damaged);
    TGridTable grid = threeColumns();
    // Cells a line leaves out keep the column's value for new rows.
    grid.Columns[1].DefaultValue = grid.Columns[2].DefaultValue = QStringLiteral("0");
    QCOMPARE(LoadGridRows(grid, utf16(text)).Damaged, damaged);
    QCOMPARE(grid.Rows, rows);
}

void TestGridFiles::layoutRoundTrip()
{
    TGridTable grid = threeColumns();
    grid.Columns[0].Width = 200;
    grid.Columns[0].Position = 2;
    grid.Columns[1].Visible = false;
    grid.Columns[1].Position = 0;
    grid.Columns[2].Position = 1;
    grid.Columns[2].Sorted = true;
    grid.Columns[2].Descending = true;
    const QByteArray ini = SaveGridLayout(grid);
    // Column 0 is not the sorted one, yet its sort kind is written too.
    QVERIFY(ini.startsWith("[Common]\r\nColumnsCount=3\r\n[Columns Sort Kind]\r\n"
                           "Column0=Ascending\r\n"));
    QVERIFY(ini.contains("[Visible Columns]\r\nColumn0=1\r\nColumn1=0\r\nColumn2=1\r\n"));
    QVERIFY(ini.contains("[Columns Sizes]\r\nColumn0=200\r\nColumn1=80\r\nColumn2=80\r\n"));

    TGridTable in = threeColumns();
    LoadGridLayout(in, ini);
    for (int i = 0; i < 3; ++i) {
        const TGridColumn &a = grid.Columns.at(i), &b = in.Columns.at(i);
        QCOMPARE(b.Width, a.Width);
        QCOMPARE(b.Position, a.Position);
        QCOMPARE(b.Visible, a.Visible);
        QCOMPARE(b.Sorted, a.Sorted);
        QCOMPARE(b.Descending, a.Descending);
    }
    // Column 1 has place 0 but is hidden, so it is left out; column 2 at place 1 comes before
    // column 0 at place 2.
    QCOMPARE(in.DisplayOrder(), (QList<int>{2, 0}));
}

void TestGridFiles::layoutDefaults()
{
    // No sort kinds, a grid of other columns, positions that clash, values that are no numbers.
    TGridTable grid = threeColumns();
    // 150 differs from the default, so the widths of 80 expected below show that loading resets a
    // missing or unreadable size instead of keeping the old one.
    for (TGridColumn &column : grid.Columns)
        column.Width = 150;
    // Column7 lies outside the grid and must be ignored, and two columns claim to be sorted, of
    // which the lower index wins.
    LoadGridLayout(grid, "[Sorted]\r\nColumn1=1\r\nColumn2=1\r\nColumn7=1\r\n"
                         "[Positions]\r\nColumn0=1\r\nColumn1=1\r\nColumn2=x\r\n"
                         "[Columns Sizes]\r\nColumn1=66\r\nColumn2=wide\r\n"
                         "[Visible Columns]\r\nColumn0=0\r\n");
    QCOMPARE(grid.Columns[1].Sorted, true);
    QCOMPARE(grid.Columns[1].Descending, false);
    QCOMPARE(grid.Columns[2].Sorted, false); // one sorted column
    QCOMPARE(grid.Columns[0].Visible, false);
    QCOMPARE(grid.Columns[2].Visible, true);
    QCOMPARE(grid.Columns[0].Width, 80);
    QCOMPARE(grid.Columns[1].Width, 66);
    QCOMPARE(grid.Columns[2].Width, 80);
    // Column 2 keeps its own place (2), the clash of 0 and 1 at place 1 goes by index.
    QCOMPARE(grid.Columns[0].Position, 0);
    QCOMPARE(grid.Columns[1].Position, 1);
    QCOMPARE(grid.Columns[2].Position, 2);

    // The lower-case value must be understood as well, and column 2, which has no entry, counts as
    // ascending.
    LoadGridLayout(grid, "[Columns Sort Kind]\r\nColumn0=Ascending\r\nColumn1=descending\r\n");
    QCOMPARE(grid.Columns[0].Descending, false);
    QCOMPARE(grid.Columns[1].Descending, true);
    QCOMPARE(grid.Columns[2].Descending, false);
}

void TestGridFiles::htmlExport()
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    QVERIFY2(!xmllint.isEmpty(), "xmllint is needed (libxml2-utils)");
    TGridTable grid = threeColumns();
    grid.Columns[0].Header = QStringLiteral("Notes & more");
    grid.Columns[0].Position = 1;
    grid.Columns[1].Visible = false;
    grid.Columns[2].Position = 0;
    grid.Columns[2].Alignment = TGridAlignment::Center;
    grid.Columns[2].Width = 25;
    grid.Rows = {{"a <b> & c", "hidden", "0"}, {QString::fromUtf8("two\r\nlines €"), "x", "1"}};
    const QByteArray html = GridToHtml(grid, QStringLiteral("#fefefe"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("todo.html"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(html);
    // Closing flushes the buffered bytes, so that xmllint, a separate process, sees the whole
    // page.
    out.close();
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--html"), QStringLiteral("--noout"), file});
    QVERIFY(lint.waitForFinished(30000));
    // Parse complaints go to standard error, so it must be empty in addition to the exit code
    // being 0.
    QCOMPARE(QString::fromUtf8(lint.readAllStandardError()), QString());
    QCOMPARE(lint.exitCode(), 0);

    const QString page = QString::fromUtf8(html);
    QVERIFY(page.startsWith("<html>"));
    QVERIFY(page.contains("charset=utf-8"));
    QVERIFY(page.contains("<table width=\"100%\" cellspacing=\"0\" cellpading=\"1\" border=\"1\" "
                          "style=\"border-collapse: collapse; border: 1px solid #666666\">"));
    // Neither the cell nor anything else of the invisible column may reach the page.
    QVERIFY(!page.contains("hidden"));
    QVERIFY(page.contains("a &lt;b&gt; &amp; c"));
    QVERIFY(page.contains(QString::fromUtf8("two<br>lines €")));
    QVERIFY(page.contains("<td bgcolor=\"#fefefe\" align=\"center\" width=\"25\">"));
    // Header first, then the rows, each in display order (C before A).
    static const QRegularExpression cellText(
        QStringLiteral("<font [^>]*>\\r\\n([^\\r]*)\\r\\n</font>"));
    QStringList cells;
    for (auto it = cellText.globalMatch(page); it.hasNext();)
        cells.append(it.next().captured(1));
    // Three lines of two visible columns give six cells. The pattern excludes CR inside a cell, so
    // the two-line cell matches only because its break was turned into a br tag.
    QCOMPARE(cells, (QStringList{"<b>C</b>", "<b>Notes &amp; more</b>", "0", "a &lt;b&gt; &amp; c",
                                 "1", QString::fromUtf8("two<br>lines €")}));
    QVERIFY(page.trimmed().endsWith("</html>"));
}

// Runs under QCoreApplication, so the tests need no display, and the grid functions used here have
// to work without a GUI application.
QTEST_GUILESS_MAIN(TestGridFiles)
#include "test_gridfiles.moc"
