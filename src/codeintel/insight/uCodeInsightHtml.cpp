/*
 * Offers completion in markup: tags, attributes, entities and ready-made templates. Prepare takes
 * the markup version from the highlighter, scans to the caret and chooses a filler by token kind,
 * range and trigger; the filler sets FCompletionMode and stores table indexes as items. The
 * display, typing and accept methods all switch on that mode, since the same index means a
 * different name in each table. Accept lets the base class put in the name and then adds the
 * punctuation that the mode calls for, looking first at what already follows the caret.
 */
#include "codeintel/insight/uCodeInsightHtml.h"

#include "syntax/WebHighlighter.h"
#include "syntax/WebRangeWord.h"
#include "syntax/tables/WebMLTables.h"

using namespace WebMLTables;

// The offset is negative and counts from the end. The comment template has 9 characters, so -4
// leaves 5 before the caret and puts it between the two spaces.
const TCodeHtmlTemplate TCodeInsightHtml::Templates[TemplateCount] = {
    {"<?php\r\n\r\n\r\n\r\n?>", -6},
    {"<? ; ?>", -4},
    {"<?= ; ?>", -4},
    {"<script language=\"php\">\r\n\r\n\r\n\r\n</script>", -13},
    {"<script language=\"javascript\" type=\"text/javascript\">\r\n\r\n\r\n\r\n</script>", -13},
    {"<style type=\"text/css\">\r\n\r\n\r\n\r\n</style>", -12},
    {"<!--  -->", -4},
};

TCodeInsightHtml::TCodeInsightHtml() : TCodeInsight(1)
{
    SetCapacity(EntityCount);
    FCompletionMode = ccmHtmlOpenTag;
}

bool TCodeInsightHtml::NeedsClosingTag(const QString &tagName) const
{
    const QByteArray name = tagName.toLatin1().toLower();
    if (name.isEmpty() || name.size() != tagName.size())
        return false;
    for (int id = 0; id < TagCount; ++id) {
        // Entries for XML declarations are passed over even if the name matches. The first
        // remaining match of the current version settles the answer by its TagEmpty bit.
        if ((MLTagMasks[id] & (1u << FMLVersion)) && (MLTagMasks[id] & TagXmlDecl) == 0 &&
            qstricmp(MLTagNames[id], name.constData()) == 0)
            return (MLTagMasks[id] & TagEmpty) == 0;
    }
    return false;
}

void TCodeInsightHtml::FillEntities()
{
    FCompletionMode = ccmHtmlSpecialEntity;
    Clear();
    for (int id = 0; id < EntityCount; ++id) {
        if (MLEntityMasks[id] & (1u << FMLVersion))
            AddItem(quintptr(id));
    }
}

void TCodeInsightHtml::FillTags(bool closing)
{
    FCompletionMode = closing ? ccmHtmlCloseTag : ccmHtmlOpenTag;
    Clear();
    for (int id = 0; id < TagCount; ++id) {
        const quint32 mask = MLTagMasks[id];
        // Empty elements have no end tag, so they are left out of the closing list but stay in the
        // opening one.
        if ((mask & (1u << FMLVersion)) && !(mask & TagXmlDecl) && !(closing && (mask & TagEmpty)))
            AddItem(quintptr(id));
    }
}

void TCodeInsightHtml::FillAttributes(int tagId)
{
    FCompletionMode = ccmHtmlAttribute;
    Clear();
    // Kept one higher than the tag id, so 0 means no tag. An unknown tag, or a version from
    // WebMLVersionXml on, leaves the list empty, and Prepare then reports false.
    FContextId = tagId + 1;
    if (tagId < 0 || FMLVersion >= WebMLVersionXml)
        return;
    for (int id = 0; id < AttrCount; ++id) {
        if (AttrAllowed(id, FMLVersion, tagId))
            AddItem(quintptr(id));
    }
}

void TCodeInsightHtml::FillTemplates()
{
    FCompletionMode = ccmHtmlTemplate;
    Clear();
    for (int i = 0; i < TemplateCount; ++i)
        AddItem(quintptr(i));
    // Unlike the other fillers this one also filters, so its callers must not expect a typed
    // prefix to narrow the templates.
    Filter(QString());
}

bool TCodeInsightHtml::fillTagsByDirection()
{
    const TWebInstance &state = FHighlighter->Instance();
    if (state.Language != slML)
        return false;
    FillTags(WebRange::get(state.Range, WebRange::MLRange) == srsMLTagClose);
    return true;
}

bool TCodeInsightHtml::Prepare(ICodeInsightEditor *editor, int trigger)
{
    // Starts as the base class's answer; the trigger checks below can raise it to true when the
    // matching option is set, but do not lower it.
    bool result = TCodeInsight::Prepare(editor, trigger);
    // Must be set before a filler runs, because the fillers test their tables against FMLVersion.
    FMLVersion = FHighlighter->Instance().Options.MLVersion;
    FContextId = 0;
    const int column = editor->CaretColumn();
    ScanToCaret(column, editor->CaretLine());
    const QString prefix = TokenTextToCaret(column);
    const TWebInstance &state = FHighlighter->Instance();
    // The range stores the tag id one higher, so a stored 0 becomes -1, which FillAttributes
    // treats as no tag. Outside markup the id is -1 as well.
    const int tagId =
        state.Language == slML ? int(WebRange::get(state.Range, WebRange::MLTagId)) - 1 : -1;
    const int mlRange = int(WebRange::get(state.Range, WebRange::MLRange));
    // Opens the list on a typed character: the token at the caret, the trigger and the option must
    // all agree, so a slash typed elsewhere than in "</" has no effect here.
    auto tagTrigger = [&](const QString &token) {
        if (token == QLatin1String("<") && trigger == '<' && (FOptions & ccoHtmlTriggerTagOpen))
            result = true;
        else if (token == QLatin1String("</") && trigger == '/' &&
                 (FOptions & ccoHtmlTriggerTagClose))
            result = true;
    };
    switch (FCaretTokenKind) {
    case stkMLComment:
    case stkMLTagKeyValue:
    case stkMLTagKeyValueQuoted:
        return false;
    case stkMLTagName:
    case stkMLTagNameUndef:
        if (!fillTagsByDirection())
            return false;
        Filter(prefix);
        break;
    case stkMLTagKey:
    case stkMLTagKeyUndef:
        FillAttributes(tagId);
        Filter(prefix);
        break;
    case stkMLTag:
        if (trigger == '>')
            return false;
        // The caret is at the end of a finished tag, where new content may begin, so templates are
        // offered instead of tag names.
        if (FCaretToken == QLatin1String(">") || FCaretToken == QLatin1String("/>")) {
            FillTemplates();
        } else {
            if (!fillTagsByDirection())
                return false;
            Filter(QString());
            tagTrigger(FCaretToken);
        }
        break;
    default:
        // A null token gets through in other languages too, so that a place without a token can
        // still reach the template branch below.
        if (state.Language != slML && FCaretTokenKind != stkNull)
            return false;
        // Inside a tag but not on a token handled above: between attributes or around the equals
        // sign, the attributes of that tag are listed unfiltered.
        if (mlRange == srsMLTagKey || mlRange == srsMLTagKeyEq) {
            FillAttributes(tagId);
            Filter(QString());
        } else if (mlRange > 0) {
            // An entity that is already complete is not offered again. For "&amp;" at position 0
            // with the caret at column 6, 5 >= 0 + 5 holds and the branch is skipped; at column 4
            // it is taken and the filter gets "am".
            return false;
        } else if (FCaretToken.startsWith(QLatin1Char('&')) &&
                   !(FCaretToken.endsWith(QLatin1Char(';')) &&
                     column - 1 >= FCaretTokenPos + FCaretToken.size())) {
            FillEntities();
            // The entity table has names without the ampersand, so it is cut off the prefix before
            // matching.
            Filter(prefix.mid(1));
            if (trigger == '&' && (FOptions & ccoHtmlTriggerSpecialEntity))
                result = true;
        } else if (FCaretToken == QLatin1String("<") || FCaretToken == QLatin1String("</")) {
            // Two characters mean "</", hence the closing tags.
            FillTags(FCaretToken.size() == 2);
            Filter(QString());
            tagTrigger(FCaretToken);
        } else if (trigger == TriggerShortcut) {
            FillTemplates();
        } else {
            return false;
        }
        break;
    }
    return result && FItemCount > 0;
}

QString TCodeInsightHtml::nameOf(quintptr item) const
{
    switch (FCompletionMode) {
    case ccmHtmlSpecialEntity:
        return QString::fromLatin1(MLEntityNames[item]);
    case ccmHtmlAttribute:
        return QString::fromLatin1(MLAttrNames[item]);
    case ccmHtmlTemplate:
        return QString::fromLatin1(Templates[item].Text);
    default:
        return QString::fromLatin1(MLTagNames[item]);
    }
}

bool TCodeInsightHtml::isEmptyElement(quintptr item) const
{
    // The item has to be a tag index, so call this in the two tag modes only; in another mode the
    // index belongs to a different table.
    return (MLTagMasks[item] & TagEmpty) != 0;
}

QString TCodeInsightHtml::GetItemText(int itemIndex) const
{
    return nameOf(Item(itemIndex));
}

QString TCodeInsightHtml::GetInsertText(int shownIndex) const
{
    QString text = nameOf(ShownItem(shownIndex));
    // Templates are stored with CR LF and take on the document's own line break here. Without an
    // editor the stored breaks stay.
    if (FCompletionMode == ccmHtmlTemplate && FEditor)
        text.replace(QLatin1String("\r\n"), FEditor->LineBreak());
    return text;
}

QString TCodeInsightHtml::GetDescription(int shownIndex) const
{
    if (FCompletionMode != ccmHtmlOpenTag)
        return QString();
    const int tagId = int(ShownItem(shownIndex));
    QStringList names;
    // The same version limit as in FillAttributes: from WebMLVersionXml on no attributes are
    // looked up and the text says "(none)".
    if (FMLVersion < WebMLVersionXml) {
        for (int id = 0; id < AttrCount; ++id) {
            if (AttrAllowed(id, FMLVersion, tagId))
                names.append(QString::fromLatin1(MLAttrNames[id]));
        }
    }
    return QLatin1String("Attributes: ") +
           (names.isEmpty() ? QStringLiteral("(none)") : names.join(QLatin1String(", ")));
}

QString TCodeInsightHtml::GetDisplayText(int shownIndex) const
{
    const quintptr item = ShownItem(shownIndex);
    const QString name = nameOf(item);
    switch (FCompletionMode) {
    case ccmHtmlSpecialEntity:
        return QLatin1Char('&') + name + QLatin1Char(';');
    case ccmHtmlOpenTag:
        if (!isEmptyElement(item))
            return QLatin1Char('<') + name + QLatin1String("></") + name + QLatin1Char('>');
        // An empty element is shown as "<br />" in XML syntax and as "<br>" otherwise, matching
        // what Accept inserts.
        return QLatin1Char('<') + name +
               (IsXmlSyntaxVersion(quint8(FMLVersion)) ? QLatin1String(" />") : QLatin1String(">"));
    case ccmHtmlCloseTag:
        return QLatin1String("</") + name + QLatin1Char('>');
    case ccmHtmlAttribute:
        return name + QLatin1String(" = \"\"");
    case ccmHtmlTemplate:
        // The breaks are dropped so that a template of several lines fits in one row of the list.
        return QString(name).remove(QLatin1String("\r\n"));
    default:
        return name;
    }
}

TCodeCompletionImage TCodeInsightHtml::GetImage(int) const
{
    switch (FCompletionMode) {
    case ccmHtmlSpecialEntity:
        return cciHtmlSpecialEntity;
    case ccmHtmlOpenTag:
        return cciHtmlOpenTag;
    case ccmHtmlCloseTag:
        return cciHtmlCloseTag;
    case ccmHtmlAttribute:
        return cciHtmlAttribute;
    case ccmHtmlTemplate:
        return cciHtmlTemplate;
    default:
        return cciDefault;
    }
}

bool TCodeInsightHtml::IsWordBreakChar(QChar c)
{
    // Attribute names such as http-equiv and xml:lang contain these characters, so they must not
    // end the word.
    if (FCompletionMode == ccmHtmlAttribute && (c == QLatin1Char('-') || c == QLatin1Char(':')))
        return false;
    return TCodeInsight::IsWordBreakChar(c);
}

TCodeCharAction TCodeInsightHtml::CharAction(QChar &c)
{
    // The base class has to see the real character first; the cases below may then clear it,
    // because Accept adds the same punctuation itself.
    const TCodeCharAction action = TCodeInsight::CharAction(c);
    switch (FCompletionMode) {
    case ccmHtmlSpecialEntity:
        if (c == QLatin1Char(';'))
            c = QChar(0);
        break;
    case ccmHtmlOpenTag:
        // Directly after "<" these characters begin something other than an opening tag, such as a
        // comment, an end tag or a PHP block, so the list closes.
        if (FPrefix.isEmpty() &&
            (c == QLatin1Char('!') || c == QLatin1Char('/') || c == QLatin1Char('?')))
            return ccaClose;
        if (action == ccaAccept && (c == QLatin1Char('/') || c == QLatin1Char('>')))
            c = QChar(0);
        break;
    case ccmHtmlCloseTag:
        if (c == QLatin1Char('>'))
            c = QChar(0);
        break;
    case ccmHtmlTemplate:
        // Templates are not narrowed by typing, so a typed character closes the list whatever the
        // base class answered.
        return ccaClose;
    default:
        break;
    }
    return action;
}

void TCodeInsightHtml::Accept(int shownIndex)
{
    const int line = FEditor->CaretLine();
    // Taken before the base class changes the text and moves the caret: it is the column where the
    // prefix began, and the template case counts from it.
    const int start = std::max(1, FEditor->CaretColumn() - int(FPrefix.size()));
    TCodeInsight::Accept(shownIndex);
    const quintptr item = ShownItem(shownIndex);
    // Read after the name has gone in, so that punctuation already in the text is not doubled.
    const QChar next = NextCharAfterCaret();
    switch (FCompletionMode) {
    case ccmHtmlSpecialEntity:
        if (next != QLatin1Char(';'))
            InsertAtCaret(QStringLiteral(";"));
        break;
    case ccmHtmlOpenTag:
        if (!isEmptyElement(item)) {
            // For b this adds "></b>" and sets the caret behind the first ">", between the two
            // tags. If a ">" already follows, the tag is taken as finished and no end tag is
            // added.
            if (next != QLatin1Char('>')) {
                const int column = FEditor->CaretColumn();
                InsertAtCaret(QLatin1String("></") + nameOf(item) + QLatin1Char('>'));
                FEditor->SetCaret(line, column + 1);
            }
        } else if (!IsXmlSyntaxVersion(quint8(FMLVersion))) {
            if (next != QLatin1Char('>'))
                InsertAtCaret(QStringLiteral(">"));
        } else if (next != QLatin1Char('/')) {
            InsertAtCaret(QStringLiteral(" />"));
        }
        break;
    case ccmHtmlCloseTag:
        if (next != QLatin1Char('>'))
            InsertAtCaret(QStringLiteral(">"));
        break;
    case ccmHtmlAttribute: {
        const int column = FEditor->CaretColumn();
        InsertAtCaret(QStringLiteral("=\"\""));
        // Two columns past the name is the place between the quotes: a name ending at column 12
        // leaves the caret at 14.
        FEditor->SetCaret(line, column + 2);
        break;
    }
    case ccmHtmlTemplate: {
        // The offset counts CR LF as two characters; the text went in with the document's break.
        const QString text = QString::fromLatin1(Templates[item].Text);
        // The PHP template has 15 characters, so -6 keeps 9 of them: "<?php" and two breaks, the
        // last at index 7. The caret goes two lines down to column 9 - 7 - 2 + 1 = 1. A template
        // without breaks counts on from start: 5 characters kept from column 3 give column 8.
        const QString before = text.left(text.size() + Templates[item].CaretOffset);
        const qsizetype breaks = before.count(QLatin1String("\r\n"));
        const qsizetype lastBreak = before.lastIndexOf(QLatin1String("\r\n"));
        if (breaks == 0)
            FEditor->SetCaret(line, start + int(before.size()));
        else
            FEditor->SetCaret(line + int(breaks), int(before.size() - lastBreak - 2) + 1);
        break;
    }
    default:
        break;
    }
}
