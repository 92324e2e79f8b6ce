/*
 * Builds the completion list for style sheets out of static name tables. Prepare scans to the
 * caret, picks selectors, properties or values by the token found there or, failing that, by the
 * highlighter's CSS range, and then filters the list by the text typed so far. Items are plain
 * table indexes, so FCompletionMode decides which table an index is looked up in and must change
 * together with the list. Each filler therefore sets the mode before it adds items, and the text,
 * image and typing methods read it afterwards.
 */
#include "codeintel/insight/uCodeInsightCss.h"

#include "syntax/WebHighlighter.h"
#include "syntax/WebRangeWord.h"
#include "syntax/tables/WebCssData.h"
#include "syntax/tables/WebMLTables.h"

TCodeInsightCss::TCodeInsightCss() : TCodeInsight(0)
{
    SetCapacity(CssValCount);
    FCompletionMode = ccmCssProperty;
}

void TCodeInsightCss::FillSelectors(int mlVersion)
{
    using namespace WebMLTables;
    FCompletionMode = ccmCssTag;
    Clear();
    for (int id = 0; id < TagCount; ++id) {
        const quint32 mask = MLTagMasks[id];
        // The mask holds one bit per markup version: version 3 tests the value 8. The two flags
        // exclude an entry whatever its version bits say.
        if ((mask & (1u << mlVersion)) && !(mask & (TagXmlDecl | TagNoCssSelector)))
            AddItem(quintptr(id));
    }
}

void TCodeInsightCss::FillProperties(int cssVersion)
{
    FCompletionMode = ccmCssProperty;
    Clear();
    for (int id = 0; id < CssPropCount; ++id) {
        if (CssPropInVersion(id, cssVersion))
            AddItem(quintptr(id));
    }
}

void TCodeInsightCss::FillValues(int propertyId, int cssVersion)
{
    FCompletionMode = ccmCssPropertyValue;
    Clear();
    // Stored one higher so that 0 can mean no property: -1 gives 0 and property 0 gives 1. It is
    // set before the early return, so a negative id leaves an empty list with context 0.
    FContextId = propertyId + 1;
    if (propertyId < 0)
        return;
    for (int id = 0; id < CssValCount; ++id) {
        if (CssValAllowed(id, propertyId, cssVersion))
            AddItem(quintptr(id));
    }
}

bool TCodeInsightCss::Prepare(ICodeInsightEditor *editor, int trigger)
{
    const bool result = TCodeInsight::Prepare(editor, trigger);
    FContextId = 0;
    const TWebOptions &options = FHighlighter->Instance().Options;
    const int column = editor->CaretColumn();
    ScanToCaret(column, editor->CaretLine());
    const QString prefix = TokenTextToCaret(column);
    // Read after ScanToCaret, because the property is part of the state the highlighter has
    // reached there.
    const int propertyId = FHighlighter->GetCssPropertyId();
    switch (FCaretTokenKind) {
    case stkCssSelector:
    case stkCssSelectorUndef:
        FillSelectors(options.MLVersion);
        Filter(prefix);
        break;
    case stkCssComment:
    case stkCssValString:
        return false;
    case stkCssProp:
    case stkCssPropUndef:
        FillProperties(options.CssVersion);
        Filter(prefix);
        break;
    case stkCssVal:
    case stkCssValUndef:
        FillValues(propertyId, options.CssVersion);
        Filter(prefix);
        break;
    // The caret touches no token with a case of its own, for example blank space, so the range
    // chooses the list. There is no typed text to match, hence the empty filter.
    default:
        if (FHighlighter->Instance().Language != slCss)
            return false;
        switch (FHighlighter->GetCssRange()) {
        case 0:
            FillSelectors(options.MLVersion);
            break;
        case 4:
            FillProperties(options.CssVersion);
            break;
        case 5:
            FillValues(propertyId, options.CssVersion);
            break;
        default:
            return false;
        }
        Filter(QString());
        break;
    }
    return result && FItemCount > 0;
}

QString TCodeInsightCss::nameOf(quintptr item) const
{
    switch (FCompletionMode) {
    case ccmCssTag:
        return QString::fromLatin1(WebMLTables::MLTagNames[item]);
    case ccmCssPropertyValue:
        return QString::fromLatin1(CssValNames[item]);
    default:
        return QString::fromLatin1(CssPropNames[item]);
    }
}

QString TCodeInsightCss::GetItemText(int itemIndex) const
{
    return nameOf(Item(itemIndex));
}

QString TCodeInsightCss::GetInsertText(int shownIndex) const
{
    return nameOf(ShownItem(shownIndex));
}

QString TCodeInsightCss::GetDisplayText(int shownIndex) const
{
    const QString name = nameOf(ShownItem(shownIndex));
    return FCompletionMode == ccmCssProperty ? name + QLatin1Char(':') : name;
}

TCodeCompletionImage TCodeInsightCss::GetImage(int) const
{
    switch (FCompletionMode) {
    case ccmCssTag:
        return cciHtmlOpenTag;
    case ccmCssPropertyValue:
        return cciCssPropertyValue;
    default:
        return cciCssProperty;
    }
}

bool TCodeInsightCss::IsWordBreakChar(QChar c)
{
    // Names such as margin-top contain a hyphen, which must not end the word while properties or
    // values are listed.
    if ((FCompletionMode == ccmCssProperty || FCompletionMode == ccmCssPropertyValue) &&
        c == QLatin1Char('-'))
        return false;
    return TCodeInsight::IsWordBreakChar(c);
}

TCodeCharAction TCodeInsightCss::CharAction(QChar &c)
{
    const TCodeCharAction action = TCodeInsight::CharAction(c);
    // Accept writes the colon and semicolon itself, so the typed one is cleared once the base
    // class has chosen the action.
    if (FCompletionMode == ccmCssProperty && (c == QLatin1Char(':') || c == QLatin1Char(';')))
        c = QChar(0);
    return action;
}

void TCodeInsightCss::Accept(int shownIndex)
{
    TCodeInsight::Accept(shownIndex);
    if (FCompletionMode != ccmCssProperty)
        return;
    const int line = FEditor->CaretLine();
    const int column = FEditor->CaretColumn();
    const QString text = CaretLineText();
    // Columns count from 1, so column - 1 is the index of the character just after the caret.
    qsizetype i = column - 1;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    if (i >= text.size() || text.at(i) != QLatin1Char(':')) {
        InsertAtCaret(QStringLiteral(": ;"));
        // With the caret at column 10, the colon goes to 10, the space to 11 and the semicolon to
        // 12; the caret ends at 12, ready for the value.
        FEditor->SetCaret(line, column + 2);
    } else {
        const qsizetype second = column; // 0-based index of the second character after the caret
        const bool blank = second < text.size() && text.at(second) == QLatin1Char(' ');
        FEditor->SetCaret(line, column + (blank ? 2 : 1));
    }
}
