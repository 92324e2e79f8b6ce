/*
 * Holds the parts that completion providers share: the item arrays, the prefix filter, the
 * acceptance of an item and helpers that read the text at the caret. Prepare has to run first,
 * because it sets the editor and highlighter that the helpers use without a check. Items then go
 * into one array, and Filter copies the matching ones into a second, whose indexes the accept
 * methods take. Filter also stores the prefix, and Accept relies on its length to find where the
 * typed text begins.
 */
#include "codeintel/insight/uCodeInsight.h"

#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"

#include <QCoreApplication>

#include <stdexcept>

QString CodeCompletionCaption(TCodeCompletionCaption caption)
{
    // Indexed by the enum value, so the order must match TCodeCompletionCaption. The macro only
    // marks the words for translation; the lookup happens at each call.
    static const char *const captions[] = {
        QT_TRANSLATE_NOOP("TCodeInsight", "function"),
        QT_TRANSLATE_NOOP("TCodeInsight", "var"),
        QT_TRANSLATE_NOOP("TCodeInsight", "const"),
        QT_TRANSLATE_NOOP("TCodeInsight", "interface"),
        QT_TRANSLATE_NOOP("TCodeInsight", "class"),
        QT_TRANSLATE_NOOP("TCodeInsight", "extends"),
        QT_TRANSLATE_NOOP("TCodeInsight", "implements"),
        QT_TRANSLATE_NOOP("TCodeInsight", "abstract"),
        QT_TRANSLATE_NOOP("TCodeInsight", "final"),
        QT_TRANSLATE_NOOP("TCodeInsight", "keyword"),
        QT_TRANSLATE_NOOP("TCodeInsight", "phpDocumentor"),
        QT_TRANSLATE_NOOP("TCodeInsight", "smarty tag"),
        QT_TRANSLATE_NOOP("TCodeInsight", "smarty var"),
        QT_TRANSLATE_NOOP("TCodeInsight", "smarty function"),
    };
    return QCoreApplication::translate("TCodeInsight", captions[caption]);
}

TCodeInsight::TCodeInsight(quint8 providerKind, std::function<void()> closed)
    : FProviderKind(providerKind), FClosed(std::move(closed))
{}

void TCodeInsight::Closed()
{
    // The callback is optional, and calling an empty std::function would throw.
    if (FClosed)
        FClosed();
}

TCodeInsight::~TCodeInsight()
{
    SetCapacity(0);
}

// Both arrays get the same size, which lets Filter write the shown items without a check of its
// own: it never shows more than there are items.
void TCodeInsight::SetCapacity(int n)
{
    n = std::max(n, 0);
    FItems.resize(size_t(n));
    FShown.resize(size_t(n));
    FItemCount = std::min(n, FItemCount);
    FShownCount = std::min(n, FShownCount);
}

void TCodeInsight::AddItem(quintptr item)
{
    // Room grows from 16 to 32 to 64 and so on, so that adding many items seldom reallocates.
    if (FItemCount >= Capacity())
        SetCapacity(std::max(16, Capacity() * 2));
    FItems[size_t(FItemCount++)] = item;
}

void TCodeInsight::Clear()
{
    FItemCount = 0;
    FShownCount = 0;
}

// Starts again from the full item array, so a shorter prefix brings items back. Case is ignored:
// "str" over strlen, STR and substr shows the first two and selects index 1, as STR matches in
// full length. Without a full match the first shown item is selected, and -1 remains when nothing
// is shown.
void TCodeInsight::Filter(const QString &prefix)
{
    FShownCount = 0;
    FSelectedIndex = -1;
    FPrefix = prefix;
    const QString upper = prefix.toUpper();
    const qsizetype n = prefix.size();
    for (int i = 0; i < FItemCount; ++i) {
        const QString text = GetItemText(i);
        if (n > 0 && text.left(n).toUpper() != upper)
            continue;
        if (n > 0 && FSelectedIndex < 0 && text.size() == n)
            FSelectedIndex = FShownCount;
        FShown[size_t(FShownCount++)] = FItems[size_t(i)];
    }
    if (FSelectedIndex < 0 && FShownCount > 0)
        FSelectedIndex = 0;
}

bool TCodeInsight::Prepare(ICodeInsightEditor *editor, int trigger)
{
    FItemCount = 0;
    FShownCount = 0;
    FEditor = editor;
    // A null editor ends in the same exception as one without a highlighter.
    FHighlighter = editor ? editor->Highlighter() : nullptr;
    if (!FHighlighter)
        throw std::runtime_error("Editor.Highlighter is not TWebBase!");
    if (!FHighlighter->Engine())
        throw std::runtime_error("Highlighter.Engine must not be nil!");
    // Typed characters are refused here; a provider that wants to open on them has to override
    // this.
    return trigger == TriggerShortcut || trigger == TriggerTimer;
}

void TCodeInsight::AcceptItem(int shownIndex)
{
    if (!FEditor || shownIndex < 0 || shownIndex >= FShownCount)
        return;
    // The block joins the edits of Accept, which a provider may override, into one undo step.
    FEditor->BeginEditBlock();
    Accept(shownIndex);
    FEditor->EndEditBlock();
}

// The caret is taken to stand right after the prefix. With "str" typed in front of "len(" and the
// caret in column 4, the replacement starts in column 1 and covers 3 characters, or with
// ccoReplaceKeyword 6, up to the parenthesis.
void TCodeInsight::Accept(int shownIndex)
{
    const int line = FEditor->CaretLine();
    const int column = std::max(1, FEditor->CaretColumn() - int(FPrefix.size()));
    FEditor->SetCaret(line, column);
    int length = int(FPrefix.size());
    if (FOptions & ccoReplaceKeyword) {
        const QString text = CaretLineText();
        length = 0;
        while (column - 1 + length < text.size() && !IsWordBreakChar(text.at(column - 1 + length)))
            ++length;
    }
    FEditor->ReplaceText(line, column, length, GetInsertText(shownIndex));
}

bool TCodeInsight::IsEditorWordBreak(QChar c)
{
    const ushort u = c.unicode();
    if (u > 0xFF)
        return false;
    // The gaps in the ranges keep digits, letters, "$" (36) and "_" (95) inside a word. Characters
    // above 0xFF never break one.
    return u <= 35 || (u >= 37 && u <= 47) || (u >= 58 && u <= 64) || (u >= 91 && u <= 94) ||
           u == 96 || (u >= 123 && u <= 126) || u == 167 || u == 176 || u == 180;
}

bool TCodeInsight::IsWordBreakChar(QChar c)
{
    return IsEditorWordBreak(c);
}

TCodeCharAction TCodeInsight::CharAction(QChar &c)
{
    return IsWordBreakChar(c) ? ccaAccept : ccaExtend;
}

QString TCodeInsight::GetDescription(int) const
{
    return QString();
}

TCodeCompletionImage TCodeInsight::GetImage(int) const
{
    return cciDefault;
}

quint32 TCodeInsight::StartRange(int line) const
{
    // The line source counts from 0, so line - 2 is the line before, whose stored range is the
    // state this line begins in.
    if (line > 1 && FEditor->Lines())
        return FEditor->Lines()->LineRange(line - 2);
    FHighlighter->ResetRange();
    return FHighlighter->GetRange();
}

bool TCodeInsight::ScanToCaret(int column, int line)
{
    const quint32 range = StartRange(line);
    const IWebLineSource *lines = FEditor->Lines();
    const QString text =
        lines && line >= 1 && line <= lines->LineCount() ? lines->Line(line - 1) : QString();
    FHighlighter->SetRange(range);
    FHighlighter->SetLineBefore(text, line - 1, column - 1);
    // Stops at the first token whose end reaches the caret, so a caret between two tokens picks
    // the left one: in "foo->" with the caret in column 4 that is foo.
    while (!FHighlighter->GetEol() &&
           FHighlighter->GetTokenPos() + FHighlighter->GetTokenLen() < column - 1)
        FHighlighter->Next();
    if (column <= 1 || FHighlighter->GetEol()) {
        FCaretToken.clear();
        FCaretTokenKind = stkNull;
        FCaretTokenPos = std::max(0, column - 1);
        return false;
    }
    FCaretToken = FHighlighter->GetToken();
    FCaretTokenKind = FHighlighter->GetTokenKindOrdinal();
    FCaretTokenPos = FHighlighter->GetTokenPos();
    return true;
}

QString TCodeInsight::TokenTextToCaret(int column) const
{
    // Uses the token of the last ScanToCaret: for strlen at position 2 and column 6 it returns
    // "str". A column at or before the token's start gives an empty text.
    return FCaretToken.left(std::max(0, column - 1 - FCaretTokenPos));
}

QString TCodeInsight::CaretLineText() const
{
    const IWebLineSource *lines = FEditor->Lines();
    const int line = FEditor->CaretLine();
    return lines && line >= 1 && line <= lines->LineCount() ? lines->Line(line - 1) : QString();
}

QChar TCodeInsight::NextCharAfterCaret() const
{
    const QString text = CaretLineText();
    // The 1-based caret column less 1 is the index of the character right after the caret. The
    // search stays on this line.
    for (qsizetype i = FEditor->CaretColumn() - 1; i >= 0 && i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char(' ') && text.at(i) != QLatin1Char('\t'))
            return text.at(i);
    }
    return QChar(0);
}

void TCodeInsight::InsertAtCaret(const QString &text)
{
    FEditor->ReplaceText(FEditor->CaretLine(), FEditor->CaretColumn(), 0, text);
}
