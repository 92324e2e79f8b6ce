/*
 * Turns the field structs of the markup dialogs into HTML, CSS and script text. Most element
 * functions collect attributes in a TAttributeWriter, take its text, which is still without the
 * closing ">", and add the ending and any contents themselves. Input elements share a short chain
 * of helpers, from InputTag to ClosedInput, which also applies the output options. Escaping comes
 * after the text it covers is complete and must run once only; quoting follows it. Values are not
 * encoded for HTML on the way.
 */
#include "uMarkupDialogTexts.h"

#include "uInsertCrLf.h"
#include "uPhpInsertTexts.h"

namespace {

// Text() has removed the trailing space, so the ending follows the last attribute directly and the
// version alone decides about a space and slash.
QString ClosedEmpty(const TAttributeWriter &tag, int htmlVersion)
{
    return tag.Text() + EmptyElementEnding(htmlVersion);
}

// The type is part of the head and so is always written. The space at the end is needed because
// the writer appends the next attribute without one in front.
TAttributeWriter InputTag(const QString &type)
{
    return TAttributeWriter(QStringLiteral("<input type=\"") + type + QStringLiteral("\" "));
}

// An input element: its own attributes, then the common ones, closed as an empty element and
// given the output options.
QString ClosedInput(TAttributeWriter &tag, const TCommonAttributes &common, int htmlVersion,
                    const TOutputOptions &output)
{
    // This appends to the caller's writer, so a second call with the same tag would repeat the
    // common attributes.
    tag.Common(common);
    return ApplyOutput(ClosedEmpty(tag, htmlVersion), output);
}

// The shared body of radio buttons and checkboxes, which differ only in their type.
QString CheckedInputText(const QString &type, const TCheckedInputFields &f, int htmlVersion)
{
    TAttributeWriter tag = InputTag(type);
    tag.Attribute("value", f.Value).Attribute("align", f.Align).Flag("checked", f.Checked);
    return ClosedInput(tag, f.Common, htmlVersion, f.Output);
}

} // namespace

const QStringList &AccessKeyItems()
{
    // Gives 40 keys: 25 letters, as "w" is left out, then six accented letters and the digits 1 to
    // 9 without 0.
    static const QStringList items = [] {
        QStringList list;
        for (char c = 'a'; c <= 'z'; ++c)
            if (c != 'w')
                list << QString(QChar(c));
        list << QStringLiteral("æ") << QStringLiteral("ø") << QStringLiteral("å")
             << QStringLiteral("ä") << QStringLiteral("ü") << QStringLiteral("ö");
        for (char c = '1'; c <= '9'; ++c)
            list << QString(QChar(c));
        return list;
    }();
    return items;
}

const QStringList &DirectionItems()
{
    static const QStringList items{QStringLiteral("LTR"), QStringLiteral("RTL")};
    return items;
}

// Cuts characters with codes up to 32 from both ends and leaves those inside alone. A non-breaking
// space, code 160, stays, which QString::trimmed would remove.
QString TrimControlChars(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    // The check against begin stops the scan in a text of blanks only, where the first loop has
    // already reached the end; the result is then empty.
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString EscapeDoubleQuotesIf(const QString &text, bool escape)
{
    return escape ? EscapeDoubleQuotes(text) : text;
}

// Puts a backslash before each double quote but does not double backslashes already there. A
// second run would turn \" into \\", so a text may pass through here only once.
QString EscapeDoubleQuotes(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return result;
}

QString QuoteOutput(const QString &text, TOutputQuote quote, TOutputTrim trim)
{
    // Without a quote the trim choice has no effect, as its suffix belongs inside a quoted string.
    if (quote == TOutputQuote::None)
        return text;
    const QString mark = quote == TOutputQuote::Single ? QStringLiteral("'") : QStringLiteral("\"");
    QString suffix;
    switch (trim) {
    case TOutputTrim::None:
        break;
    case TOutputTrim::Tab:
        // The suffix is two characters, a backslash and a letter, and not a real tab or line
        // break. With double quotes and NewLine, abc becomes "abc\n".
        suffix = QStringLiteral("\\t");
        break;
    case TOutputTrim::NewLine:
        suffix = QStringLiteral("\\n");
        break;
    case TOutputTrim::Return:
        suffix = QStringLiteral("\\r");
        break;
    }
    return mark + text + suffix + mark;
}

QString ApplyOutput(const QString &text, const TOutputOptions &output)
{
    // Escaping must come first; done after quoting, it would put backslashes before the outer
    // marks as well. With single quotes as the outer mark, single quotes inside the text are still
    // left unescaped.
    return QuoteOutput(EscapeDoubleQuotesIf(text, output.Escape), output.Quote, output.Trim);
}

// The head is the opening tag up to and including a space, because Attribute() puts its separator
// after each value and not before the name.
TAttributeWriter::TAttributeWriter(const QString &head) : FText(head) {}

TAttributeWriter &TAttributeWriter::Attribute(const char *name, const QString &value)
{
    // An empty value drops the attribute altogether, which lets callers pass unfilled fields
    // without testing them. "0" is not empty and is written. An attribute that has to appear even
    // when empty must go into the head.
    if (!value.isEmpty())
        FText += QLatin1String(name) + QStringLiteral("=\"") + value + QStringLiteral("\" ");
    return *this;
}

TAttributeWriter &TAttributeWriter::Flag(const char *name, bool on)
{
    // Written in the long form that XHTML requires, for example checked="checked".
    return on ? Attribute(name, QLatin1String(name)) : *this;
}

TAttributeWriter &TAttributeWriter::Common(const TCommonAttributes &c)
{
    // The order is fixed and these come after an element's own attributes in the callers here. A
    // caller that has already written one of these names, such as style, must clear the field
    // first.
    return Attribute("style", c.Style)
        .Attribute("class", c.Class)
        .Attribute("name", c.Name)
        .Attribute("id", c.Id)
        .Attribute("lang", c.Language)
        .Attribute("accesskey", c.AccessKey)
        .Attribute("tabindex", c.TabIndex)
        .Attribute("dir", c.Dir)
        .Attribute("title", c.Title);
}

QString TAttributeWriter::Text() const
{
    // Removes the space left by the last attribute, or by the head if none was added. The stored
    // text is not changed, so attributes can still be appended afterwards.
    return TrimControlChars(FText);
}

// Converts a filter of descriptions and patterns separated by "|" into the form Qt's file dialog
// takes: "Web (*.htm)|*.htm;*.html|All|*.*" becomes "Web (*.htm *.html)" and "All (*)".
QStringList FileDialogNameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Steps through pairs; a last description without a pattern part is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        // Drops a pattern list already shown in the description, which would otherwise appear
        // twice. The cut is at the last " (", so "Text (old) (*.txt)" keeps "Text (old)".
        if (description.endsWith(QLatin1Char(')')) && description.contains(QStringLiteral(" (")))
            description.truncate(description.lastIndexOf(QStringLiteral(" (")));
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // As a plain wildcard "*.*" asks for a dot in the name, while "*" also matches files
        // without an extension.
        for (QString &pattern : patterns)
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        result << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                      QStringLiteral(")");
    }
    return result;
}

const QStringList &HyperlinkSchemes()
{
    // The first item is empty, for addresses without a scheme. The others include their
    // punctuation, since HyperlinkText joins scheme and address with nothing between them.
    static const QStringList items{QString(),
                                   QStringLiteral("http://"),
                                   QStringLiteral("file://"),
                                   QStringLiteral("ftp://"),
                                   QStringLiteral("gopher://"),
                                   QStringLiteral("https://"),
                                   QStringLiteral("news:"),
                                   QStringLiteral("telnet:"),
                                   QStringLiteral("wais:"),
                                   QStringLiteral("mailto:")};
    return items;
}

const QStringList &HyperlinkTargets()
{
    static const QStringList items{QStringLiteral("_self"), QStringLiteral("_top"),
                                   QStringLiteral("_blank"), QStringLiteral("_parent")};
    return items;
}

QString HyperlinkText(const THyperlinkFields &f)
{
    // The href is left out only if scheme and address are both empty; "news:" with "comp.lang"
    // gives href="news:comp.lang".
    const QString tag = TAttributeWriter(QStringLiteral("<a "))
                            .Attribute("href", f.Scheme + f.Address)
                            .Attribute("target", f.Target)
                            .Common(f.Common)
                            .Text();
    // The description is inside the text given to the output options, so its double quotes are
    // escaped too.
    return ApplyOutput(tag + QStringLiteral(">") + f.Description + QStringLiteral("</a>"),
                       f.Output);
}

const QStringList &PictureAlignItems()
{
    static const QStringList items{QStringLiteral("left"),      QStringLiteral("right"),
                                   QStringLiteral("top"),       QStringLiteral("texttop"),
                                   QStringLiteral("middle"),    QStringLiteral("absmiddle"),
                                   QStringLiteral("baseline"),  QStringLiteral("bottom"),
                                   QStringLiteral("absbottom"), QStringLiteral("center")};
    return items;
}

QString PictureText(const TPictureFields &f, int htmlVersion)
{
    // The address is in the head so that src is written even when empty, unlike the attributes
    // below. A map name "nav" becomes usemap="#nav"; the test for an empty name avoids a lone "#",
    // which would count as a value.
    TAttributeWriter tag(QStringLiteral("<img src=\"") + f.Address + QStringLiteral("\" "));
    tag.Attribute("border", f.Border)
        .Attribute("alt", f.AlternativeText)
        .Attribute("width", f.Width)
        .Attribute("height", f.Height)
        .Attribute("hspace", f.HSpace)
        .Attribute("vspace", f.VSpace)
        .Attribute("align", f.Align)
        .Attribute("usemap", f.MapName.isEmpty() ? QString() : QStringLiteral("#") + f.MapName)
        .Common(f.Common);
    return ApplyOutput(ClosedEmpty(tag, htmlVersion), f.Output);
}

QString TableText(const TTableFields &f)
{
    // An empty size writes nothing, whatever its unit.
    const auto sized = [](const QString &value, bool percent) {
        // A width of "50" in percent gives "50%" and in pixels "50". Adding the sign to an empty
        // value would make it non-empty, and the writer would then write width="%".
        return value.isEmpty() || !percent ? value : value + QStringLiteral("%");
    };
    QString opening = TAttributeWriter(QStringLiteral("<table "))
                          .Attribute("align", f.Align)
                          .Attribute("width", sized(f.Width, f.WidthPercent))
                          .Attribute("height", sized(f.Height, f.HeightPercent))
                          .Attribute("cellpadding", f.CellPadding)
                          .Attribute("cellspacing", f.CellSpacing)
                          .Attribute("bgcolor", f.BgColor)
                          .Attribute("background", f.BgImage)
                          .Attribute("border", f.Border)
                          .Attribute("bordercolor", f.BorderColor)
                          .Attribute("bordercolordark", f.BorderDark)
                          .Attribute("bordercolorlight", f.BorderLight)
                          .Attribute("datapagesize", f.DataPageSize)
                          .Attribute("summary", f.Summary)
                          .Common(f.Common)
                          .Text() +
                      QStringLiteral(">") + InsertCrLf;
    // Done before the rows are added, so the cells keep their quotes as they are.
    if (f.Escape)
        opening = EscapeDoubleQuotes(opening);
    QString text = opening;
    // Rows may differ in length, as no cells are filled in. With no rows the closing tag follows
    // the opening line directly.
    for (const QStringList &row : f.Rows) {
        text += QStringLiteral("<tr>") + InsertCrLf;
        for (const QString &cell : row)
            text += QStringLiteral("\t<td>") + cell + QStringLiteral("</td>") + InsertCrLf;
        text += QStringLiteral("</tr>") + InsertCrLf;
    }
    return text + QStringLiteral("</table>");
}

const QStringList &DivPositionItems()
{
    static const QStringList items{QStringLiteral("static"), QStringLiteral("relative"),
                                   QStringLiteral("absolute"), QStringLiteral("fixed")};
    return items;
}

QString DivContainerText(const TDivContainerFields &f)
{
    // The id and the position are written even when empty; the sizes and the z-index only when
    // filled.
    QString opening = QStringLiteral("<div id=\"") + f.Id +
                      QStringLiteral("\" style=\"position: ") + f.Position + QStringLiteral("; ");
    // Appends to opening through the reference, so the calls below set the order of the
    // declarations.
    const auto property = [&opening](const char *name, const QString &value) {
        if (!value.isEmpty())
            opening += QLatin1String(name) + QStringLiteral(":") + value + QStringLiteral("; ");
    };
    property("top", f.Top);
    property("left", f.Left);
    property("width", f.Width);
    property("height", f.Height);
    if (!f.ZIndex.isEmpty())
        opening += QStringLiteral("z-index:") + f.ZIndex + QStringLiteral(";");
    // Removes the space after the last declaration before the quote closes: position "absolute"
    // and top "10px" give style="position: absolute; top:10px;".
    opening = TrimControlChars(opening) + QStringLiteral("\">");
    // The selection is added after this step and stays unescaped.
    if (f.Escape)
        opening = EscapeDoubleQuotes(opening);
    return opening + f.Selection + QStringLiteral("</div>");
}

QString ListText(const TListFields &f)
{
    TAttributeWriter tag(f.Ordered ? QStringLiteral("<ol ") : QStringLiteral("<ul "));
    // Each kind of list reads its own fields; what was filled in for the other kind is ignored.
    if (f.Ordered)
        tag.Attribute("type", f.OrderedType).Attribute("start", f.Start);
    else
        tag.Attribute("type", f.UnorderedType).Attribute("imagesrc", f.Picture);
    tag.Common(f.Common);
    QString text = tag.Text() + QStringLiteral(">") + InsertCrLf;
    for (const QString &item : f.Items)
        text += QStringLiteral("\t<li>") + item + QStringLiteral("</li>") + InsertCrLf;
    text += (f.Ordered ? QStringLiteral("</ol>") : QStringLiteral("</ul>")) + InsertCrLf;
    // Here the items are escaped together with the tags, unlike table cells. The text also ends
    // with a line break, which the table text does not.
    return EscapeDoubleQuotesIf(text, f.Escape);
}

QString FormText(const TFormFields &f)
{
    // The two line breaks leave an empty line between the tags for the form's contents.
    const QString text = TAttributeWriter(QStringLiteral("<form "))
                             .Attribute("action", f.Action)
                             .Attribute("method", f.Method)
                             .Attribute("target", f.Target)
                             .Attribute("enctype", f.EncType)
                             .Common(f.Common)
                             .Text() +
                         QStringLiteral(">") + InsertCrLf + InsertCrLf + QStringLiteral("</form>");
    return EscapeDoubleQuotesIf(text, f.Escape);
}

const QStringList &FormAlignItems()
{
    // Derived from the picture list, so an item added there appears here in upper case as well.
    static const QStringList items = [] {
        QStringList list;
        for (const QString &item : PictureAlignItems())
            list << item.toUpper();
        return list;
    }();
    return items;
}

QString TextInputText(const TTextInputFields &f, int htmlVersion)
{
    TAttributeWriter tag =
        InputTag(f.Password ? QStringLiteral("password") : QStringLiteral("text"));
    // The length field becomes maxlength, while size is the visible width; an empty one is left
    // out and sets no limit.
    tag.Attribute("value", f.Value)
        .Attribute("align", f.Align)
        .Attribute("size", f.Size)
        .Attribute("maxlength", f.Length)
        .Flag("readonly", f.ReadOnly);
    return ClosedInput(tag, f.Common, htmlVersion, f.Output);
}

QString TextAreaText(const TTextAreaFields &f)
{
    // The contents touch both tags on purpose: a line break before the closing tag would become
    // part of the field's text.
    const QString text = TAttributeWriter(QStringLiteral("<textarea "))
                             .Attribute("cols", f.Cols)
                             .Attribute("rows", f.Rows)
                             .Attribute("wrap", f.Wrap)
                             .Attribute("maxlength", f.Length)
                             .Flag("readonly", f.ReadOnly)
                             .Flag("disabled", f.Disabled)
                             .Common(f.Common)
                             .Text() +
                         QStringLiteral(">") + f.Contents + QStringLiteral("</textarea>");
    return EscapeDoubleQuotesIf(text, f.Escape);
}

QString ButtonText(const TButtonFields &f, int htmlVersion)
{
    QString type;
    // There is no default branch, so a new button kind needs a case here or its type stays empty.
    switch (f.Kind) {
    case TButtonKind::Push:
        type = QStringLiteral("button");
        break;
    case TButtonKind::Submit:
        type = QStringLiteral("submit");
        break;
    case TButtonKind::Reset:
        type = QStringLiteral("reset");
        break;
    }
    TAttributeWriter tag = InputTag(type);
    // The src is written for any button kind once a URL is filled in.
    tag.Attribute("value", f.Value).Attribute("src", f.Url);
    return ClosedInput(tag, f.Common, htmlVersion, f.Output);
}

QString ImageButtonText(const TImageButtonFields &f, int htmlVersion)
{
    TAttributeWriter tag = InputTag(QStringLiteral("image"));
    tag.Attribute("src", f.Url)
        .Attribute("align", f.Align)
        .Attribute("border", f.Border)
        .Attribute("width", f.Width)
        .Attribute("height", f.Height);
    return ClosedInput(tag, f.Common, htmlVersion, f.Output);
}

QString RadioButtonText(const TRadioButtonFields &f, int htmlVersion)
{
    // The type passed here is the only thing that sets this apart from CheckboxText.
    return CheckedInputText(QStringLiteral("radio"), f, htmlVersion);
}

QString CheckboxText(const TCheckboxFields &f, int htmlVersion)
{
    return CheckedInputText(QStringLiteral("checkbox"), f, htmlVersion);
}

QString DropDownText(const TDropDownFields &f)
{
    QString text = TAttributeWriter(QStringLiteral("<select "))
                       .Attribute("size", f.Size)
                       .Flag("disabled", f.Disabled)
                       .Common(f.Common)
                       .Text() +
                   QStringLiteral(">") + InsertCrLf;
    for (const TDropDownEntry &entry : f.Entries) {
        // Without a value attribute a browser submits the option's own text, so an empty value is
        // left out and not written as value="", which would submit nothing.
        if (entry.Value.isEmpty())
            text += QStringLiteral("\t<option>");
        else
            text += QStringLiteral("\t<option value=\"") + entry.Value + QStringLiteral("\">");
        text += entry.Choice + QStringLiteral("</option>") + InsertCrLf;
    }
    text += QStringLiteral("</select>");
    // Covers the entries too, so quotes in values and choices are escaped along with those of the
    // tags.
    return EscapeDoubleQuotesIf(text, f.Escape);
}

QString FileInputText(const TFileInputFields &f, int htmlVersion)
{
    TAttributeWriter tag = InputTag(QStringLiteral("file"));
    tag.Attribute("accept", f.Accept).Attribute("size", f.Size).Attribute("value", f.Value);
    return ClosedInput(tag, f.Common, htmlVersion, f.Output);
}

QString HiddenText(const THiddenFields &f, int htmlVersion)
{
    TAttributeWriter tag = InputTag(QStringLiteral("hidden"));
    // With an empty value the element has no value attribute at all.
    tag.Attribute("value", f.Value);
    return ClosedInput(tag, f.Common, htmlVersion, f.Output);
}

QString CssImportText(const QString &file, bool escape)
{
    // The ending is fixed with a slash and does not follow the markup version, so there is no
    // version parameter.
    const QString text = QStringLiteral("<link href=\"") + file +
                         QStringLiteral("\" rel=\"stylesheet\" type=\"text/css\" />");
    return escape ? EscapeDoubleQuotes(text) : text;
}

const QStringList &CssMediaTypes()
{
    static const QStringList items{QStringLiteral("all"),        QStringLiteral("aural"),
                                   QStringLiteral("braille"),    QStringLiteral("embossed"),
                                   QStringLiteral("handheld"),   QStringLiteral("print"),
                                   QStringLiteral("projection"), QStringLiteral("screen"),
                                   QStringLiteral("tty"),        QStringLiteral("tv")};
    return items;
}

namespace {

// Leaves ", " after the last type as well; both callers trim the space and then replace the
// leftover comma together with the character they append.
QString typeList(const QStringList &types)
{
    QString text;
    for (const QString &type : types)
        text += type + QStringLiteral(", ");
    return text;
}

} // namespace

QString CssImportRuleText(const QString &file, const QStringList &types, bool escape)
{
    QString text =
        QStringLiteral("@import url(\"") + file + QStringLiteral("\") ") + typeList(types);
    // For print and screen the trimmed text ends in "print, screen,", the semicolon makes that
    // ",;", and the replacement leaves "print, screen;". Without types the trim removes the space
    // after the url part and no comma is left to replace.
    text = TrimControlChars(text) + QLatin1Char(';');
    text.replace(QStringLiteral(",;"), QStringLiteral(";"));
    return escape ? EscapeDoubleQuotes(text) : text;
}

QString CssMediaRuleText(const QStringList &types)
{
    // The brace is added straight after the trimmed list so that ",{" can be found below; a space
    // between them would leave the last comma standing. The two line breaks make an empty line for
    // the rules.
    QString text = TrimControlChars(QStringLiteral("@media ") + typeList(types)) +
                   QStringLiteral("{") + InsertCrLf + InsertCrLf + QStringLiteral("}");
    text.replace(QStringLiteral(",{"), QStringLiteral("{"));
    return text;
}

QString OpenWindowText(const TOpenWindowFields &f)
{
    QString name = f.Name;
    // Replaces the spaces in the window name, so "My Window" becomes "My_Window"; the caller's
    // field is not changed.
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    QString features;
    const std::pair<bool, const char *> words[] = {
        {f.Toolbar, "toolbar"},        {f.Menubar, ",menubar"},
        {f.Status, ",status"},         {f.Directories, ",directories"},
        {f.Scrollbars, ",scrollbars"}, {f.Resizable, ",resizable"},
        {f.Location, ",location"},     {f.CopyHistory, ",copyhistory"}};
    for (const auto &[on, word] : words) {
        if (on)
            features += QLatin1String(word);
    }
    features += QStringLiteral(",height=") + QString::number(f.Height) + QStringLiteral(",width=") +
                QString::number(f.Width);
    // Gives the bare call without a semicolon. The URL and the name go between double quotes as
    // they are.
    return QStringLiteral("window.open(\"") + f.Url + QStringLiteral("\", \"") + name +
           QStringLiteral("\",\"") + features + QStringLiteral("\")");
}
