/*
 * Builds the markup for the font, Flash and meta dialogs as plain strings from the field structs.
 * FontText works from the inside out: fontElement makes the core element, the phrase table wraps
 * it, and a style span goes around the result if it has content. Escaping is applied to separate
 * pieces there, but to the whole text for Flash and meta. The item functions return lists that are
 * built on first use and then shared.
 */
#include "uFormatDialogTexts.h"

#include "uInsertCrLf.h"
#include "uPhpInsertTexts.h"

namespace {

// The font or p element around the text.
QString fontElement(const TFontFields &f)
{
    // A copy, because the paragraph branch moves the style into the head and must then clear it
    // without changing the caller's fields.
    TCommonAttributes common = f.Common;
    QString head;
    if (f.Paragraph) {
        head = QStringLiteral("<p style=\"");
        if (!f.Font.isEmpty())
            head += QStringLiteral("font-family:") + f.Font + QStringLiteral("; ");
        if (!f.Size.isEmpty())
            head += QStringLiteral("font-size:") + f.Size + QStringLiteral("; ");
        if (!f.Color.isEmpty())
            head += QStringLiteral("color:") + f.Color + QStringLiteral("; ");
        if (!common.Style.isEmpty())
            head += common.Style + QLatin1Char(' ');
        // Trimming drops the space after the last declaration, so font "Arial" and size "12pt"
        // give style="font-family:Arial; font-size:12pt;". The space after the closing quote
        // separates the next attribute. With no values the style attribute is still written,
        // empty.
        head = TrimControlChars(head) + QStringLiteral("\" ");
        // Otherwise Common() below would write a second style attribute.
        common.Style.clear();
    } else {
        head = QStringLiteral("<font ");
    }
    TAttributeWriter tag(head);
    if (!f.Paragraph)
        tag.Attribute("face", f.Font).Attribute("size", f.Size).Attribute("color", f.Color);
    tag.Common(common).Attribute("point-size", f.PointSize);
    const QString end = f.Paragraph ? QStringLiteral("</p>") : QStringLiteral("</font>");
    // Only the opening tag is escaped; the text is added afterwards and stays as typed.
    return EscapeDoubleQuotesIf(tag.Text(), f.Escape) + QLatin1Char('>') + f.Text + end;
}

// Pairs a checkbox field with its element name, so that FontText can handle all phrase elements in
// one loop.
struct TPhrase
{
    bool TFontFields::*Checked;
    const char *Element;
};

// In wrapping order: the first is innermost.
const TPhrase kPhrases[] = {
    {&TFontFields::Bold, "b"},         {&TFontFields::Italic, "i"},
    {&TFontFields::Underline, "u"},    {&TFontFields::Strike, "strike"},
    {&TFontFields::Blink, "blink"},    {&TFontFields::Superscript, "sup"},
    {&TFontFields::Subscript, "sub"},  {&TFontFields::Strong, "strong"},
    {&TFontFields::Emphasis, "em"},    {&TFontFields::Sample, "samp"},
    {&TFontFields::Definition, "dfn"}, {&TFontFields::Citation, "cite"},
    {&TFontFields::Variable, "var"},   {&TFontFields::Keyboard, "kbd"},
    {&TFontFields::Code, "code"},
};

// Each Style ends in "; " so that several can be joined without further separators.
struct TSpanStyle
{
    bool TFontFields::*Checked;
    const char *Style;
};

// The order shows in the result: with AllCaps and Capitalize both set, two text-transform
// declarations are written, and by the CSS rules the later one, capitalize, wins.
const TSpanStyle kSpanStyles[] = {
    {&TFontFields::SmallCaps, "font-variant: small-caps; "},
    {&TFontFields::AllCaps, "text-transform: uppercase; "},
    {&TFontFields::Capitalize, "text-transform: capitalize; "},
    {&TFontFields::Hidden, "visibility:hidden; "},
};

} // namespace

const QStringList &FontSizeItems()
{
    static const QStringList items{"+4", "+3", "+2", "+1", "-1", "-2", "-3", "-4",
                                   "1",  "2",  "3",  "4",  "5",  "6",  "7"};
    return items;
}

const QStringList &FontPositionItems()
{
    static const QStringList items{"baseline", "sub",    "super",  "top",
                                   "text-top", "middle", "bottom", "text-bottom"};
    return items;
}

// FontText compares with "Expanded" and "Condensed" letter for letter, so a changed spelling here
// must be changed there too.
const QStringList &FontSpacingItems()
{
    static const QStringList items{"Normal", "Expanded", "Condensed"};
    return items;
}

QString FontText(const TFontFields &f)
{
    QString text = fontElement(f);
    // Each pass encloses the result of the one before: Bold and Italic give an i element around
    // the b element. These tags have no quotes and need no escaping.
    for (const TPhrase &phrase : kPhrases) {
        if (!(f.*phrase.Checked))
            continue;
        const QString name = QLatin1String(phrase.Element);
        text = QLatin1Char('<') + name + QLatin1Char('>') + text + QStringLiteral("</") + name +
               QLatin1Char('>');
    }

    QString span = QStringLiteral("<span style=\"");
    for (const TSpanStyle &style : kSpanStyles)
        if (f.*style.Checked)
            span += QLatin1String(style.Style);
    if (!f.Position.isEmpty())
        span += QStringLiteral("vertical-align:") + f.Position + QStringLiteral("; ");
    // "Normal" and an empty choice write nothing. With the default of 1 point, Expanded gives
    // "letter-spacing: 1pt;" and Condensed "letter-spacing: -1pt;".
    if (f.Spacing == QStringLiteral("Expanded"))
        span += QStringLiteral("letter-spacing: ") + f.SpacingPoints + QStringLiteral("pt; ");
    else if (f.Spacing == QStringLiteral("Condensed"))
        span += QStringLiteral("letter-spacing: -") + f.SpacingPoints + QStringLiteral("pt; ");
    span = TrimControlChars(span) + QStringLiteral("\">");
    // An exact comparison with the empty span: it depends on the trimming above and on the same
    // literals, so change them together.
    if (span == QStringLiteral("<span style=\"\">"))
        return text;
    // The inner text already has its escaped quotes. Escaping it again here would put a second
    // backslash before them.
    return EscapeDoubleQuotesIf(span, f.Escape) + text + QStringLiteral("</span>");
}

QString FlashText(const TFlashFields &f, int htmlVersion)
{
    const QString object =
        TAttributeWriter(QStringLiteral("<object type=\"application/x-shockwave-flash\" "))
            .Attribute("data", f.Url)
            .Attribute("width", f.Width)
            .Attribute("height", f.Height)
            .Text();
    const QString param = TAttributeWriter(QStringLiteral("<param name=\"movie\" "))
                              .Attribute("value", f.Name)
                              .Text();
    // The writer leaves its tags open, so the object gets its ">" here and the param its ending by
    // markup version. The quotes of both tags are escaped in one go.
    return EscapeDoubleQuotesIf(object + QLatin1Char('>') + InsertCrLf + param +
                                    EmptyElementEnding(htmlVersion) + InsertCrLf +
                                    QStringLiteral("</object>"),
                                f.Escape);
}

const QStringList &MetaTypeItems()
{
    static const QStringList items{"Description", "Author",  "Rating",        "Keywords",
                                   "Objecttype",  "Refresh", "Revisit-after", "PICS-Label",
                                   "Replay-to",   "Title",   "Expires"};
    return items;
}

QString MetaText(const QString &type, const QString &content, bool escape)
{
    // The attributes are joined by hand because TAttributeWriter would leave out an empty one.
    return EscapeDoubleQuotesIf(QStringLiteral("<meta http-equiv=\"") + type +
                                    QStringLiteral("\" content=\"") + content +
                                    QStringLiteral("\" />"),
                                escape);
}
