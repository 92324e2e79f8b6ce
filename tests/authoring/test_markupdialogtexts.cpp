// The texts of the markup insertion dialogs, built from their fields without widgets, and the
// XHTML and HTML ones read back by xmllint.
#include "authoring/uFormatDialogTexts.h"
#include "authoring/uMarkupDialogTexts.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The rows fill only the fields they are about; the rest keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

class TestMarkupDialogTexts : public QObject
{
    Q_OBJECT

private slots:
    // Checks the helpers that the dialogs have in common: the items offered for access keys and
    // directions, and the trimming.
    void commonItems();
    void fileDialogFilters();
    // Qt Test pairs a function with the one of the same name ending in _data and runs it once for
    // each row filled there.
    void texts_data();
    void texts();
    // Needs its own data function because of that pairing, although it fills in the same rows as
    // texts.
    void xmllint_data();
    void xmllint();

private:
    // Kept out of the private slots, since Qt Test would otherwise run it as a test of its own.
    void addFormatRows();
};

// The definitions stay out of the meta-object compiler's sight: it cannot read raw strings.
#ifndef Q_MOC_RUN

namespace {

// The document types handed to the text builders. In the rows below, tags without contents end in
// ">" for this one and in " />" for Xhtml.
constexpr int Html401 = 0;
constexpr int Xhtml = 3;

// How a row's text is checked by xmllint.
enum Check
{
    // For texts that are not markup as they stand: escaped or quoted for use inside program code,
    // or holding raw characters such as "<" and "&".
    NoParse,
    // The text must be well-formed inside a root element, and the row's values are read back from
    // its outermost element.
    XmlParse,
    // Only the absence of errors is checked. Nothing is read back, so these rows have an empty
    // list of values.
    HtmlParse
};

// A different value in each field, so that two attributes swapped by mistake would show in the
// text.
const TCommonAttributes AllCommon{.Style = "color:red",
                                  .Class = "c",
                                  .Name = "n",
                                  .Id = "i",
                                  .Language = "en",
                                  .AccessKey = "k",
                                  .TabIndex = "2",
                                  .Dir = "RTL",
                                  .Title = "t"};
// The same attributes in the order they are written, without a blank at either end; a row that
// uses this supplies the blank before it itself.
const char *const AllCommonText = R"(style="color:red" class="c" name="n" id="i" lang="en" )"
                                  R"(accesskey="k" tabindex="2" dir="RTL" title="t")";
// The same attributes once more as pairs for the reading back; a change to AllCommon has to be
// made in all three places.
const QStringList AllCommonValues{"style=color:red", "class=c",    "name=n",  "id=i",   "lang=en",
                                  "accesskey=k",     "tabindex=2", "dir=RTL", "title=t"};

// Joins with CR LF and puts none at the end. A text that does end with a line break is given "" as
// its last line: {"</ol>", ""} becomes "</ol>\r\n".
QString Lines(const QStringList &lines)
{
    return lines.join("\r\n");
}

struct TXmllintRun
{
    // Stays at -1 if the program did not start or finish, so a check for exit code 0 cannot take
    // such a run for a success.
    int Exit = -1;
    QString Out;
    QString Err;
};

// Runs the program once, waits for it and collects both output streams. The arguments go as a list
// without a shell, so the quotes and brackets in an XPath need no care.
TXmllintRun Xmllint(const QStringList &arguments)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable("xmllint"), arguments);
    TXmllintRun run;
    // Gives up after 30 seconds and returns the untouched result; the process object kills a
    // program still running when it goes out of scope.
    if (!process.waitForFinished(30000))
        return run;
    run.Exit = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

void TestMarkupDialogTexts::commonItems()
{
    const QStringList &keys = AccessKeyItems();
    // The keys make up 40 entries: 21 before "v", the ten listed in the check below, and nine more
    // that end with "9".
    QCOMPARE(keys.size(), 40);
    // The list has no "w": "v" is followed directly by "x".
    QVERIFY(!keys.contains("w"));
    QCOMPARE(keys.mid(21, 10), QStringList({"v", "x", "y", "z", "æ", "ø", "å", "ä", "ü", "ö"}));
    QCOMPARE(keys.last(), QString("9"));
    QCOMPARE(DirectionItems(), QStringList({"LTR", "RTL"}));
    // Tab, line break and blanks are taken off the front. At the end stands a no-break space,
    // which is not trimmed and so also protects the \x01 and the blank before it. QString::trimmed
    // would remove that last character.
    QCOMPARE(TrimControlChars(QString("\t\r\n a b\x01 ") + QChar(0xA0)),
             QString("a b\x01 ") + QChar(0xA0));
}

// The browse dialogs' filters in the same order, "*.*" as every file.
void TestMarkupDialogTexts::fileDialogFilters()
{
    // The input alternates description and patterns, split by "|". A description that already
    // shows its pattern does not get it twice, "Pictures" has its patterns added with blanks in
    // place of semicolons, and "*.*" turns into "*", which also matches names without a dot.
    QCOMPARE(
        FileDialogNameFilters("CompuServe GIF Image (*.gif)|*.gif|Pictures|*.jpg;*.jpeg|"
                              "All Files (*.*)|*.*"),
        QStringList({"CompuServe GIF Image (*.gif)", "Pictures (*.jpg *.jpeg)", "All Files (*)"}));
    // An empty filter gives an empty list and not a list with one blank entry.
    QVERIFY(FileDialogNameFilters("").isEmpty());
}

// Each row's text is built while the table is being filled, so the test functions only handle
// finished strings. The rows serve both texts and xmllint.
void TestMarkupDialogTexts::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("check");
    // The outermost element expected in the text; empty for rows that are not parsed.
    QTest::addColumn<QString>("element");
    QTest::addColumn<QStringList>("values"); // attribute=value read back by xmllint

    // Link.
    QTest::newRow("link") << HyperlinkText({.Description = "Contact",
                                            .Address = "contact.php",
                                            .Target = "_blank"})
                          << R"(<a href="contact.php" target="_blank">Contact</a>)" << int(XmlParse)
                          << "a" << QStringList{"href=contact.php", "target=_blank"};
    // An empty address leaves out href altogether, while the empty picture further down still gets
    // its src.
    QTest::newRow("link empty") << HyperlinkText({}) << "<a></a>" << int(XmlParse) << "a"
                                << QStringList();
    // Either part of the address is enough for an href; here the scheme stands alone.
    QTest::newRow("link scheme only")
        << HyperlinkText({.Scheme = "mailto:"}) << R"(<a href="mailto:"></a>)" << int(XmlParse)
        << "a" << QStringList{"href=mailto:"};
    QTest::newRow("link scheme and address")
        << HyperlinkText({.Scheme = "http://", .Address = "x.org"})
        << R"(<a href="http://x.org"></a>)" << int(XmlParse) << "a"
        << QStringList{"href=http://x.org"};
    // The link's own attributes come first and the common ones follow as a block, in the order of
    // AllCommonText.
    QTest::newRow("link common tail in order")
        << HyperlinkText({.Target = "_top", .Common = AllCommon})
        << QString(R"(<a target="_top" )") + AllCommonText + "></a>" << int(XmlParse) << "a"
        << AllCommonValues;
    // Blanks count as contents: neither the "Go " nor the title of two blanks is trimmed or
    // dropped.
    QTest::newRow("link blanks kept")
        << HyperlinkText({.Description = "Go ", .Common = {.Title = "  "}})
        << R"(<a title="  ">Go </a>)" << int(XmlParse) << "a" << QStringList{"title=  "};
    // The inner quotes get their backslashes before the outer pair is put around the text, so the
    // outer quotes remain bare.
    QTest::newRow("link escape, double quotes")
        << HyperlinkText(
               {.Address = "x.php", .Output = {.Escape = true, .Quote = TOutputQuote::Double}})
        << R"("<a href=\"x.php\"></a>")" << int(NoParse) << "" << QStringList();
    QTest::newRow("link escape over a backslash, single quotes")
        << HyperlinkText({.Common = {.Title = R"(a\"b)"},
                          .Output = {.Escape = true, .Quote = TOutputQuote::Single}})
        << R"('<a title=\"a\\"b\"></a>')" << int(NoParse) << "" << QStringList();

    // Image.
    QTest::newRow("image xhtml")
        << PictureText(
               {.Address = "a.gif", .AlternativeText = "Logo", .Height = "20", .Width = "10"},
               Xhtml)
        << R"(<img src="a.gif" alt="Logo" width="10" height="20" />)" << int(XmlParse) << "img"
        << QStringList{"src=a.gif", "alt=Logo", "width=10", "height=20"};
    // Height and width were not given and leave no attributes behind; in HTML 4.01 the tag closes
    // without a slash.
    QTest::newRow("image html") << PictureText({.Address = "a.gif", .AlternativeText = "Logo"},
                                               Html401)
                                << R"(<img src="a.gif" alt="Logo">)" << int(HtmlParse) << "img"
                                << QStringList();
    // src is written even when empty, alone among the picture's attributes.
    QTest::newRow("image empty xhtml") << PictureText({}, Xhtml) << R"(<img src="" />)"
                                       << int(XmlParse) << "img" << QStringList{"src="};
    // The same empty picture for the other document type; only the end of the tag differs.
    QTest::newRow("image empty html") << PictureText({}, Html401) << R"(<img src="">)"
                                      << int(HtmlParse) << "img" << QStringList();
    // The builder adds the "#" itself, so the field holds the bare name of the map.
    QTest::newRow("image hspace 5, usemap")
        << PictureText({.Address = "m.png", .MapName = "nav", .HSpace = "5"}, Xhtml)
        << R"(<img src="m.png" hspace="5" usemap="#nav" />)" << int(XmlParse) << "img"
        << QStringList{"hspace=5", "usemap=#nav"};
    // Designated initialisers have to follow the order of declaration, which is not the order of
    // writing: Height is declared before Width and VSpace before HSpace, yet width and hspace come
    // first in the tag. A different value for each field makes a mix-up visible.
    QTest::newRow("image order")
        << PictureText({.Address = "p",
                        .AlternativeText = "a",
                        .MapName = "m",
                        .Height = "h",
                        .Width = "w",
                        .Border = "0",
                        .VSpace = "v",
                        .HSpace = "s",
                        .Align = "left",
                        .Common = {.Title = "t"}},
                       Xhtml)
        << R"(<img src="p" border="0" alt="a" width="w" height="h" hspace="s" vspace="v" )"
           R"(align="left" usemap="#m" title="t" />)"
        << int(XmlParse) << "img" << QStringList{"vspace=v", "align=left"};

    // Table.
    QTest::newRow("table 2 x 2 at 100 %")
        << TableText({.Rows = {{"a", "b"}, {"c", "d"}},
                      .Width = "100",
                      .WidthPercent = true,
                      .Border = "1"})
        << Lines({R"(<table width="100%" border="1">)", "<tr>", "\t<td>a</td>", "\t<td>b</td>",
                  "</tr>", "<tr>", "\t<td>c</td>", "\t<td>d</td>", "</tr>", "</table>"})
        << int(XmlParse) << "table" << QStringList{"width=100%", "border=1"};
    // Without any rows given, the table still has one row with one empty cell.
    QTest::newRow("table empty") << TableText({})
                                 << Lines({"<table>", "<tr>", "\t<td></td>", "</tr>", "</table>"})
                                 << int(XmlParse) << "table" << QStringList();
    // align goes before width, and the percent flag adds its sign to the number: 50 becomes "50%".
    QTest::newRow("table centre at 50 %")
        << TableText({.Width = "50", .WidthPercent = true, .Align = "center"})
        << Lines({R"(<table align="center" width="50%">)", "<tr>", "\t<td></td>", "</tr>",
                  "</table>"})
        << int(XmlParse) << "table" << QStringList{"align=center", "width=50%"};
    // The percent flag alone writes nothing: with no width there is no attribute, and no stray "%"
    // either.
    QTest::newRow("table empty width with %")
        << TableText({.WidthPercent = true, .Height = "5", .HeightPercent = false})
        << Lines({R"(<table height="5">)", "<tr>", "\t<td></td>", "</tr>", "</table>"})
        << int(XmlParse) << "table" << QStringList{"height=5"};
    // Sets the attributes of the table together to fix their order; the dark border colour goes
    // before the light one, against the order of the fields. Only the height has its percent flag
    // set, so the result is width="1" beside height="2%".
    QTest::newRow("table order")
        << TableText({.Width = "1",
                      .Height = "2",
                      .HeightPercent = true,
                      .Align = "left",
                      .CellPadding = "3",
                      .CellSpacing = "4",
                      .Border = "5",
                      .BgColor = "#FF8000",
                      .BorderColor = "red",
                      .BorderLight = "white",
                      .BorderDark = "black",
                      .BgImage = "bg.gif",
                      .DataPageSize = "6",
                      .Summary = "s",
                      .Common = {.Id = "t"}})
        << Lines({R"(<table align="left" width="1" height="2%" cellpadding="3" cellspacing="4" )"
                  R"(bgcolor="#FF8000" background="bg.gif" border="5" bordercolor="red" )"
                  R"(bordercolordark="black" bordercolorlight="white" datapagesize="6" )"
                  R"(summary="s" id="t">)",
                  "<tr>", "\t<td></td>", "</tr>", "</table>"})
        << int(XmlParse) << "table"
        << QStringList{"bgcolor=#FF8000", "bordercolor=red", "bordercolordark=black",
                       "bordercolorlight=white"};
    // The escape ends with the opening tag; the quotes inside the cell stay as they were typed.
    QTest::newRow("table escape on the first line only")
        << TableText({.Rows = {{R"(say "hi")"}}, .Summary = "s", .Escape = true})
        << Lines({R"(<table summary=\"s\">)", "<tr>",
                  "\t"
                  R"(<td>say "hi"</td>)",
                  "</tr>", "</table>"})
        << int(NoParse) << "" << QStringList();

    // Div container.
    QTest::newRow("div empty") << DivContainerText({})
                               << R"(<div id="" style="position: absolute;"></div>)"
                               << int(XmlParse) << "div"
                               << QStringList{"id=", "style=position: absolute;"};
    // The style grows by one part for each filled field, with the unit as typed, and the selection
    // becomes the contents of the div.
    QTest::newRow("div around the selection")
        << DivContainerText({.Id = "menu", .Top = "10px", .Left = "20px", .Selection = "Links"})
        << R"(<div id="menu" style="position: absolute; top:10px; left:20px;">Links</div>)"
        << int(XmlParse) << "div"
        << QStringList{"id=menu", "style=position: absolute; top:10px; left:20px;"};
    // Numbers are taken as typed, with no unit added: a height of "1" stays "1". The id is written
    // even when empty.
    QTest::newRow("div sizes and z-index")
        << DivContainerText({.Position = "relative", .Width = "5em", .Height = "1", .ZIndex = "3"})
        << R"(<div id="" style="position: relative; width:5em; height:1; z-index:3;"></div>)"
        << int(XmlParse) << "div"
        << QStringList{"style=position: relative; width:5em; height:1; z-index:3;"};
    // The selection is text from the document and keeps its quotes; only the opening tag around it
    // is escaped.
    QTest::newRow("div escape on the opening tag only")
        << DivContainerText(
               {.Id = "x", .Position = "fixed", .Selection = R"(a "q")", .Escape = true})
        << R"(<div id=\"x\" style=\"position: fixed;\">a "q"</div>)" << int(NoParse) << ""
        << QStringList();

    // List.
    QTest::newRow("list ordered") << ListText({.OrderedType = "A", .Items = {"One", "Two"}})
                                  << Lines({R"(<ol type="A" start="1">)", "\t<li>One</li>",
                                            "\t<li>Two</li>", "</ol>", ""})
                                  << int(XmlParse) << "ol" << QStringList{"type=A", "start=1"};
    // Empty items count as well: three blank entries give three list lines. The start of 1 is the
    // preset.
    QTest::newRow("list three empty items")
        << ListText({.Items = {"", "", ""}})
        << Lines({R"(<ol start="1">)", "\t<li></li>", "\t<li></li>", "\t<li></li>", "</ol>", ""})
        << int(XmlParse) << "ol" << QStringList{"start=1"};
    // An unordered list takes UnorderedType and ignores the "a" set for the ordered kind; it also
    // writes no start, although the field still has its preset.
    QTest::newRow("list unordered")
        << ListText({.Ordered = false,
                     .OrderedType = "a",
                     .UnorderedType = "square",
                     .Picture = "dot.gif",
                     .Items = {"x"},
                     .Common = {.Class = "c"}})
        << Lines(
               {R"(<ul type="square" imagesrc="dot.gif" class="c">)", "\t<li>x</li>", "</ul>", ""})
        << int(XmlParse) << "ul" << QStringList{"type=square", "imagesrc=dot.gif", "class=c"};
    // An emptied start leaves out the attribute instead of falling back to 1. No items are given
    // either, and the list still has one empty line.
    QTest::newRow("list start cleared")
        << ListText({.Start = ""}) << Lines({"<ol>", "\t<li></li>", "</ol>", ""}) << int(XmlParse)
        << "ol" << QStringList();
    // Here the escape runs over the whole text, items included, unlike the table and the div,
    // where it ends with the opening tag.
    QTest::newRow("list escape covers the items")
        << ListText({.Items = {R"("q")"}, .Common = {.Id = "l"}, .Escape = true})
        << Lines({R"(<ol start=\"1\" id=\"l\">)",
                  "\t"
                  R"(<li>\"q\"</li>)",
                  "</ol>", ""})
        << int(NoParse) << "" << QStringList();

    // Form container and fields (XHTML unless named).
    QTest::newRow("form defaults")
        << FormText({}) << Lines({R"(<form method="get" enctype="text/plain">)", "", "</form>"})
        << int(XmlParse) << "form" << QStringList{"method=get", "enctype=text/plain"};
    // enctype is not set here and comes from the preset, placed after the target. The empty line
    // between the tags is part of the text, a place for the fields to go.
    QTest::newRow("form order")
        << FormText(
               {.Action = "go.php", .Method = "post", .Target = "_self", .Common = {.Name = "f"}})
        << Lines(
               {R"(<form action="go.php" method="post" target="_self" enctype="text/plain" name="f">)",
                "", "</form>"})
        << int(XmlParse) << "form" << QStringList{"action=go.php", "method=post", "target=_self"};
    // The type leads, then come the field's own attributes and last the common ones such as the
    // name.
    QTest::newRow("text email") << TextInputText({.Size = "30", .Common = {.Name = "email"}}, Xhtml)
                                << R"(<input type="text" size="30" name="email" />)"
                                << int(XmlParse) << "input"
                                << QStringList{"type=text", "size=30", "name=email"};
    // This and the next row give the same empty field for both document types; only the ending of
    // the tag changes.
    QTest::newRow("text empty xhtml") << TextInputText({}, Xhtml) << R"(<input type="text" />)"
                                      << int(XmlParse) << "input" << QStringList{"type=text"};
    QTest::newRow("text empty html") << TextInputText({}, Html401) << R"(<input type="text">)"
                                     << int(HtmlParse) << "input" << QStringList();
    // Written out as readonly="readonly", because XML allows no attribute without a value.
    QTest::newRow("text readonly") << TextInputText({.ReadOnly = true}, Xhtml)
                                   << R"(<input type="text" readonly="readonly" />)"
                                   << int(XmlParse) << "input" << QStringList{"readonly=readonly"};
    // Fixes the full order for a text field: align stands before size, and the length appears
    // under the name maxlength.
    QTest::newRow("text order")
        << TextInputText({.Value = "v",
                          .Align = "MIDDLE",
                          .Size = "3",
                          .Length = "9",
                          .ReadOnly = true,
                          .Common = AllCommon},
                         Xhtml)
        << QString(R"(<input type="text" value="v" align="MIDDLE" size="3" maxlength="9" )"
                   R"(readonly="readonly" )") +
               AllCommonText + " />"
        << int(XmlParse) << "input" << AllCommonValues + QStringList{"align=MIDDLE", "maxlength=9"};
    // A password field differs from a text field only in its type; value and length are handled in
    // the same way.
    QTest::newRow("password") << TextInputText({.Password = true, .Value = "pw", .Length = "8"},
                                               Xhtml)
                              << R"(<input type="password" value="pw" maxlength="8" />)"
                              << int(XmlParse) << "input"
                              << QStringList{"type=password", "value=pw", "maxlength=8"};
    // wrap is written with its preset OFF although the row does not set it. The element has a
    // closing tag, so its builder takes no document type.
    QTest::newRow("textarea with a name")
        << TextAreaText({.Common = {.Name = "note"}})
        << R"(<textarea wrap="OFF" name="note"></textarea>)" << int(XmlParse) << "textarea"
        << QStringList{"wrap=OFF", "name=note"};
    // cols goes before rows, the two switches are written out in full, and the contents stand
    // between the tags and not in a value attribute.
    QTest::newRow("textarea order and contents")
        << TextAreaText({.Contents = "Hello",
                         .Wrap = "VIRTUAL",
                         .Rows = "4",
                         .Cols = "40",
                         .Length = "99",
                         .ReadOnly = true,
                         .Disabled = true})
        << R"(<textarea cols="40" rows="4" wrap="VIRTUAL" maxlength="99" readonly="readonly" )"
           R"(disabled="disabled">Hello</textarea>)"
        << int(XmlParse) << "textarea" << QStringList{"cols=40", "rows=4", "disabled=disabled"};
    // Kind decides the type; the value is the label of the button.
    QTest::newRow("submit button")
        << ButtonText({.Kind = TButtonKind::Submit, .Value = "Send"}, Xhtml)
        << R"(<input type="submit" value="Send" />)" << int(XmlParse) << "input"
        << QStringList{"type=submit", "value=Send"};
    // Without a value the attribute is left out, and the browser then supplies its own label.
    QTest::newRow("reset button") << ButtonText({.Kind = TButtonKind::Reset}, Html401)
                                  << R"(<input type="reset">)" << int(HtmlParse) << "input"
                                  << QStringList();
    // No Kind is given, so the preset "button" applies; a picture address is written as src for
    // this kind too.
    QTest::newRow("push button with src")
        << ButtonText({.Value = "Go", .Url = "b.gif", .Common = {.Id = "b"}}, Xhtml)
        << R"(<input type="button" value="Go" src="b.gif" id="b" />)" << int(XmlParse) << "input"
        << QStringList{"type=button", "src=b.gif", "id=b"};
    // Again width is written before height, although the fields are declared the other way round.
    QTest::newRow("image button order")
        << ImageButtonText(
               {.Url = "i.gif", .Border = "0", .Height = "2", .Width = "1", .Align = "top"}, Xhtml)
        << R"(<input type="image" src="i.gif" align="top" border="0" width="1" height="2" />)"
        << int(XmlParse) << "input" << QStringList{"src=i.gif", "align=top", "border=0"};
    // checked comes after the value and before the common attributes, as the name behind it shows.
    QTest::newRow("radio button")
        << RadioButtonText({.Value = "a", .Checked = true, .Common = {.Name = "choice"}}, Xhtml)
        << R"(<input type="radio" value="a" checked="checked" name="choice" />)" << int(XmlParse)
        << "input" << QStringList{"type=radio", "value=a", "checked=checked", "name=choice"};
    // Without a value the switch follows the type directly, and the common style still comes last.
    QTest::newRow("radio button checked and style")
        << RadioButtonText({.Checked = true, .Common = {.Style = "x:y"}}, Xhtml)
        << R"(<input type="radio" checked="checked" style="x:y" />)" << int(XmlParse) << "input"
        << QStringList{"style=x:y"};
    // Uses the same order as the radio button, with align between the value and the switch.
    QTest::newRow("check box")
        << CheckboxText(
               {.Value = "yes", .Align = "LEFT", .Checked = true, .Common = {.Name = "agree"}},
               Xhtml)
        << R"(<input type="checkbox" value="yes" align="LEFT" checked="checked" name="agree" />)"
        << int(XmlParse) << "input"
        << QStringList{"type=checkbox", "checked=checked", "name=agree"};
    // An entry with an empty value gets no value attribute, so a browser would send its visible
    // text instead. The size of 1 is the preset.
    QTest::newRow("drop-down") << DropDownText({.Entries = {{"Red", "r"}, {"Green", ""}}})
                               << Lines({R"(<select size="1">)",
                                         "\t"
                                         R"(<option value="r">Red</option>)",
                                         "\t<option>Green</option>", "</select>"})
                               << int(XmlParse) << "select" << QStringList{"size=1"};
    // With no entries the closing tag follows on the next line, without the empty line that a form
    // has.
    QTest::newRow("drop-down disabled with a class")
        << DropDownText({.Disabled = true, .Common = {.Class = "c"}})
        << Lines({R"(<select size="1" disabled="disabled" class="c">)", "</select>"})
        << int(XmlParse) << "select" << QStringList{"disabled=disabled", "class=c"};
    // An emptied size drops the attribute, which leaves a tag with nothing in it.
    QTest::newRow("drop-down bare")
        << DropDownText({.Size = ""}) << Lines({"<select>", "</select>"}) << int(XmlParse)
        << "select" << QStringList();
    // As with the list, the escape covers the lines inside the element too.
    QTest::newRow("drop-down escape covers the options")
        << DropDownText({.Entries = {{"Red", "r"}}, .Escape = true})
        << Lines({R"(<select size=\"1\">)",
                  "\t"
                  R"(<option value=\"r\">Red</option>)",
                  "</select>"})
        << int(NoParse) << "" << QStringList();
    // A file field has a preset size of 20, where the plain text field has none.
    QTest::newRow("file defaults")
        << FileInputText({}, Xhtml) << R"(<input type="file" size="20" />)" << int(XmlParse)
        << "input" << QStringList{"type=file", "size=20"};
    // Setting Size to an empty string overrides that preset, so no size is written.
    QTest::newRow("file order") << FileInputText(
                                       {.Accept = "image/*", .Size = "", .Value = "a.txt"}, Html401)
                                << R"(<input type="file" accept="image/*" value="a.txt">)"
                                << int(HtmlParse) << "input" << QStringList();
    // The order of steps shows here: first the quotes in the tag are escaped, then \n is added as
    // two characters, then the outer quotes go around both. The added backslash is therefore not
    // itself escaped.
    QTest::newRow("hidden quoted, new line, escape")
        << HiddenText({.Value = "7",
                       .Common = {.Name = "id"},
                       .Output = {.Escape = true,
                                  .Quote = TOutputQuote::Double,
                                  .Trim = TOutputTrim::NewLine}},
                      Xhtml)
        << R"("<input type=\"hidden\" value=\"7\" name=\"id\" />\n")" << int(NoParse) << ""
        << QStringList();
    // The suffix does not depend on the escape, which is off here, so the inner double quotes stay
    // bare within the single ones.
    QTest::newRow("hidden single quotes, tab")
        << HiddenText({.Output = {.Quote = TOutputQuote::Single, .Trim = TOutputTrim::Tab}},
                      Html401)
        << R"('<input type="hidden">\t')" << int(NoParse) << "" << QStringList();
    // A suffix makes sense only inside a quoted string: without quotes it is dropped, and the text
    // remains markup that can be parsed.
    QTest::newRow("hidden carriage return, no quotes")
        << HiddenText({.Output = {.Trim = TOutputTrim::Return}}, Xhtml)
        << R"(<input type="hidden" />)" << int(XmlParse) << "input" << QStringList{"type=hidden"};
    // Values are copied without turning "<", "&" or quotes into entities, and the line break is
    // kept. The result is not well-formed XML, so the row is compared only as text.
    QTest::newRow("values copied as typed")
        << HiddenText({.Value = "a<&\"ü\r\nb"}, Xhtml)
        << "<input type=\"hidden\" value=\"a<&\"ü\r\nb\" />" << int(NoParse) << "" << QStringList();
    // Adds its rows to the table already begun, so it must run after the columns have been
    // declared.
    addFormatRows();
}

// The font editor, the Flash dialog and the meta dialog.
void TestMarkupDialogTexts::addFormatRows()
{
    // The font element is written even with no attributes, as the core that the other elements go
    // around.
    QTest::newRow("font bare") << FontText({}) << "<font></font>" << int(XmlParse) << "font"
                               << QStringList();
    // Shows the nesting from the outside in: the span for the letter styles, then the phrase
    // element, then the font element with the text.
    QTest::newRow("font example")
        << FontText({.Text = "Hi",
                     .Font = "Arial",
                     .Size = "+1",
                     .Color = "#FF0000",
                     .Bold = true,
                     .SmallCaps = true})
        << R"(<span style="font-variant: small-caps;"><b><font face="Arial" size="+1" )"
           R"(color="#FF0000">Hi</font></b></span>)"
        << int(XmlParse) << "span" << QStringList{"style=font-variant: small-caps;"};
    // point-size is the font's own attribute but comes after the common ones, at the very end of
    // the tag.
    QTest::newRow("font attribute order")
        << FontText(
               {.Font = "f", .Size = "1", .Color = "c", .Common = AllCommon, .PointSize = "12"})
        << QString(R"(<font face="f" size="1" color="c" )") + AllCommonText +
               R"( point-size="12"></font>)"
        << int(XmlParse) << "font"
        << QStringList{"face=f", "size=1", "color=c", "point-size=12"} + AllCommonValues;
    // In paragraph form there is no font element, and the style is written even if it is empty.
    QTest::newRow("p with a class, empty style")
        << FontText({.Paragraph = true, .Common = {.Class = "c"}})
        << R"(<p style="" class="c"></p>)" << int(XmlParse) << "p" << QStringList{"class=c"};
    // Font, size and colour turn into parts of the style. The common style is appended behind them
    // as typed, which keeps the tag to a single style attribute, and the other common attributes
    // follow.
    QTest::newRow("p style order")
        << FontText({.Text = "x",
                     .Font = "Arial",
                     .Size = "2",
                     .Color = "red",
                     .Paragraph = true,
                     .Common = {.Style = "margin:0", .Id = "i"}})
        << R"(<p style="font-family:Arial; font-size:2; color:red; margin:0" id="i">x</p>)"
        << int(XmlParse) << "p"
        << QStringList{"style=font-family:Arial; font-size:2; color:red; margin:0", "id=i"};
    // Each further phrase goes around the result so far: bold is applied first and lies closest to
    // the font element, code is applied last and lies outermost.
    QTest::newRow("phrases, first innermost")
        << FontText({.Text = "t", .Bold = true, .Italic = true, .Subscript = true, .Code = true})
        << "<code><sub><i><b><font>t</font></b></i></sub></code>" << int(XmlParse) << "code"
        << QStringList();
    // Fixes the order of 14 phrases, which in the fields runs from the innermost to the outermost.
    // Subscript is not among them; the row above places it directly outside italic.
    QTest::newRow("every phrase")
        << FontText({.Bold = true,
                     .Italic = true,
                     .Underline = true,
                     .Strike = true,
                     .Blink = true,
                     .Superscript = true,
                     .Strong = true,
                     .Emphasis = true,
                     .Sample = true,
                     .Definition = true,
                     .Citation = true,
                     .Variable = true,
                     .Keyboard = true,
                     .Code = true})
        << "<code><kbd><var><cite><dfn><samp><em><strong><sup><blink><strike><u><i><b>"
           "<font></font></b></i></u></strike></blink></sup></strong></em></samp></dfn></cite>"
           "</var></kbd></code>"
        << int(XmlParse) << "code" << QStringList();
    // Condensed makes the number of points negative: 2 gives -2pt.
    QTest::newRow("condensed 2") << FontText({.Spacing = "Condensed", .SpacingPoints = "2"})
                                 << R"(<span style="letter-spacing: -2pt;"><font></font></span>)"
                                 << int(XmlParse) << "span"
                                 << QStringList{"style=letter-spacing: -2pt;"};
    // With no points given the distance is 1pt, and for Expanded it is positive.
    QTest::newRow("expanded") << FontText({.Spacing = "Expanded"})
                              << R"(<span style="letter-spacing: 1pt;"><font></font></span>)"
                              << int(XmlParse) << "span" << QStringList();
    // Normal spacing ignores the points, and with no other letter style the span is left out
    // altogether.
    QTest::newRow("normal spacing, no span")
        << FontText({.Spacing = "Normal", .SpacingPoints = "5"}) << "<font></font>" << int(XmlParse)
        << "font" << QStringList();
    // The position alone is enough to call for a span around the font element.
    QTest::newRow("position middle")
        << FontText({.Text = "m", .Position = "middle"})
        << R"(<span style="vertical-align:middle;"><font>m</font></span>)" << int(XmlParse)
        << "span" << QStringList{"style=vertical-align:middle;"};
    // Several letter styles share one span, divided by blanks, in a fixed order: capitals,
    // visibility, position, spacing.
    QTest::newRow("letter styles in order")
        << FontText({.AllCaps = true, .Hidden = true, .Position = "top", .Spacing = "Expanded"})
        << R"(<span style="text-transform: uppercase; visibility:hidden; vertical-align:top; )"
           R"(letter-spacing: 1pt;"><font></font></span>)"
        << int(XmlParse) << "span" << QStringList();
    // The tags of the span and the font are escaped but the text between them is not, so say "hi"
    // keeps its quotes.
    QTest::newRow("escape around a span")
        << FontText({.Text = R"(say "hi")",
                     .Font = "A",
                     .Paragraph = false,
                     .Capitalize = true,
                     .Escape = true})
        << R"(<span style=\"text-transform: capitalize;\"><font face=\"A\">say "hi"</font></span>)"
        << int(NoParse) << "" << QStringList();
    // The escape works on the paragraph form as well, here on the two quotes of its empty style.
    QTest::newRow("escape of the p element")
        << FontText({.Text = "x", .Paragraph = true, .Escape = true}) << R"(<p style=\"\">x</p>)"
        << int(NoParse) << "" << QStringList();

    // The type and the movie parameter are written even with nothing filled in, but the parameter
    // has no value then. In HTML 4.01 its tag needs no slash.
    QTest::newRow("flash empty, HTML 4.01")
        << FlashText({}, Html401)
        << Lines({R"(<object type="application/x-shockwave-flash">)", R"(<param name="movie">)",
                  "</object>"})
        << int(HtmlParse) << "object" << QStringList();
    // Two fields feed two places: Url goes into the data attribute and Name into the value of the
    // movie parameter. Both hold "intro.swf" here.
    QTest::newRow("flash example")
        << FlashText({.Url = "intro.swf", .Width = "400", .Height = "300", .Name = "intro.swf"},
                     Xhtml)
        << Lines({R"(<object type="application/x-shockwave-flash" data="intro.swf" width="400" )"
                  R"(height="300">)",
                  R"(<param name="movie" value="intro.swf" />)", "</object>"})
        << int(XmlParse) << "object"
        << QStringList{"type=application/x-shockwave-flash", "data=intro.swf", "width=400",
                       "height=300"};
    // All the lines are escaped, the parameter included. With no Url there is no data attribute,
    // though the movie value is still written.
    QTest::newRow("flash escape covers all")
        << FlashText({.Name = "m", .Escape = true}, Xhtml)
        << Lines({R"(<object type=\"application/x-shockwave-flash\">)",
                  R"(<param name=\"movie\" value=\"m\" />)", "</object>"})
        << int(NoParse) << "" << QStringList();

    // The meta tag closes with " />"; its builder takes no document type and has only this form.
    QTest::newRow("meta refresh") << MetaText("Refresh", "5", false)
                                  << R"(<meta http-equiv="Refresh" content="5" />)" << int(XmlParse)
                                  << "meta" << QStringList{"http-equiv=Refresh", "content=5"};
    // Both attributes are written even when empty, unlike most optional fields of the other
    // dialogs.
    QTest::newRow("meta empty") << MetaText("", "", false) << R"(<meta http-equiv="" content="" />)"
                                << int(XmlParse) << "meta" << QStringList();
    // Quotes typed in the contents are escaped in the same way as those of the tag itself, so A
    // "B" ends in three escaped quotes counting its own two.
    QTest::newRow("meta escape") << MetaText("Author", R"(A "B")", true)
                                 << R"(<meta http-equiv=\"Author\" content=\"A \"B\"\" />)"
                                 << int(NoParse) << "" << QStringList();
    // Like the hidden field, this copies special characters and the line break unchanged, so the
    // row is not parsed.
    QTest::newRow("meta as typed") << MetaText("Keywords", "a<&\r\nü", false)
                                   << "<meta http-equiv=\"Keywords\" content=\"a<&\r\nü\" />"
                                   << int(NoParse) << "" << QStringList();
}
// Compares character by character, including blanks and CR LF line ends, so the order of
// attributes counts here; xmllint does not look at it.
void TestMarkupDialogTexts::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// Each XHTML row stands well-formed inside one root and its fields read back; each HTML 4.01
// row passes the HTML parser without errors.
void TestMarkupDialogTexts::xmllint_data()
{
    texts_data();
}

void TestMarkupDialogTexts::xmllint()
{
    QFETCH(QString, text);
    QFETCH(int, check);
    QFETCH(QString, element);
    QFETCH(QStringList, values);
    // Such rows end here as passed, before the program is looked for, so they do not need it to be
    // installed.
    if (check == NoParse)
        return;
    // A missing program is a failure with a clear message and not a skipped test, so the parsing
    // cannot drop out unnoticed.
    QVERIFY2(!QStandardPaths::findExecutable("xmllint").isEmpty(),
             "xmllint (libxml2-utils) is not installed");
    // A new directory for each row, removed together with the file when the function returns.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("row.html");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // XML needs exactly one root element, and the added one also allows a line break after the
    // text. No encoding is declared, so the parser assumes UTF-8, which is what is written.
    if (check == XmlParse)
        file.write(("<root>" + text + "</root>").toUtf8());
    else
        file.write(("<html><body>" + text + "</body></html>").toUtf8());
    // Closing writes out what is still buffered; without it the program could read a file that is
    // incomplete.
    file.close();

    if (check == HtmlParse) {
        const TXmllintRun run = Xmllint({"--html", "--noout", path});
        // The error stream has to be empty as well, since the parser can report a problem and
        // still end with 0.
        QVERIFY2(run.Exit == 0 && run.Err.isEmpty(), qPrintable(run.Err));
        return;
    }
    const TXmllintRun parse = Xmllint({"--noout", path});
    QVERIFY2(parse.Exit == 0 && parse.Err.isEmpty(), qPrintable(parse.Err));
    // Asks for the first element under the root. For nested texts this is the outermost one, so a
    // font row with letter styles expects "span".
    const TXmllintRun name = Xmllint({"--xpath", "name(/root/*[1])", path});
    QCOMPARE(name.Out.trimmed(), element);
    for (const QString &pair : values) {
        // Splits at the first "=" only, so a value may itself contain that sign; "title=  " gives
        // the name title and two blanks.
        const qsizetype equals = pair.indexOf('=');
        const QString attribute = pair.left(equals);
        // Reads the attribute from the element directly under the root, so a row can list only
        // attributes of its outermost element. string() gives the value with entities already
        // resolved.
        const TXmllintRun read =
            Xmllint({"--xpath", QString("string(/root/%1/@%2)").arg(element, attribute), path});
        QString value = read.Out;
        // Takes off just the one line break the program prints after its result. Trimming would
        // also remove blanks that belong to the value, such as the title of two blanks.
        if (value.endsWith('\n'))
            value.chop(1);
        QCOMPARE(value, pair.mid(equals + 1));
    }
}

#endif

// A main without a graphical application is enough, since the builders use no widgets, so these
// tests also run without a display.
QTEST_GUILESS_MAIN(TestMarkupDialogTexts)
#include "test_markupdialogtexts.moc"
