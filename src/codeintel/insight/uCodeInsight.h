#pragma once

// Completion list providers: for one language, whether a list applies at the caret, which items
// it offers, how the characters typed while it is open filter it, how each item looks in the list
// and what an accepted item puts into the editor. A provider draws nothing and owns no window; it
// works on the editor it was prepared for and uses that editor's web highlighter as a tokenizer.
//
// Calling order for one list: Prepare(editor, trigger) -> the items are filled (PHP: by the code
// manager; HTML and CSS: by Prepare) -> Filter(prefix) -> per typed character CharAction, then
// Filter(prefix + character) or AcceptItem(shown index) -> the popup closes and calls Closed.

#include "codeintel/CodeNavigator.h"
#include "codeintel/insight/uCodeCompletionOptions.h"

#include <QString>

#include <functional>
#include <vector>

class TWebBase;

// The editor a completion list works on: the navigator's editor with the few edits acceptance
// needs. Columns and lines are 1-based, in UTF-16 code units.
class ICodeInsightEditor : public ICodeNavigatorEditor
{
public:
    // Replaces `length` characters of the line from the column by the text (which may hold the
    // document's line breaks); the caret ends after the inserted text.
    virtual void ReplaceText(int line, int column, int length, const QString &text) = 0;
    // The document's line break ("\r\n", "\n" or "\r").
    virtual QString LineBreak() const = 0;
    virtual bool ReadOnly() const = 0;
    virtual bool HasFocus() const = 0;
};

// Which list a provider holds.
enum TCodeCompletionMode : quint8
{
    ccmHtmlSpecialEntity = 0,
    ccmHtmlOpenTag = 1,
    ccmHtmlCloseTag = 2,
    ccmHtmlAttribute = 3,
    ccmHtmlTemplate = 4,
    ccmCssTag = 5,
    ccmCssProperty = 6,
    ccmCssPropertyValue = 7,
    ccmPhpScope = 8,
    ccmPhpMembers = 9,
};

enum TCodeCompletionImage : quint8
{
    cciDefault,
    cciHtmlSpecialEntity,
    cciHtmlOpenTag,
    cciHtmlCloseTag,
    cciHtmlAttribute,
    cciHtmlTemplate,
    cciCssProperty,
    cciCssPropertyValue,
    cciPhpFunction,
    cciPhpVariable,
    cciPhpConstant,
    cciPhpInterface,
    cciPhpClass,
    cciPhpKeyword,
    cciPhpDoc,
    cciSmartyTag,
    cciSmartyVariable,
    cciSmartyFunction,
};

// The kind column's words of the list (translatable captions).
enum TCodeCompletionCaption : quint8
{
    lblCodeCompletionFunction,
    lblCodeCompletionVariable,
    lblCodeCompletionConst,
    lblCodeCompletionInterface,
    lblCodeCompletionClass,
    lblCodeCompletionExtends,
    lblCodeCompletionImplements,
    lblCodeCompletionAbstract,
    lblCodeCompletionFinal,
    lblCodeCompletionKeyword,
    lblCodeCompletionPhpDocumentor,
    lblCodeCompletionSmartyTag,
    lblCodeCompletionSmartyVar,
    lblCodeCompletionSmartyFunction,
};
QString CodeCompletionCaption(TCodeCompletionCaption caption);

// The separator between a display text's kind column and its name column; two in a row widen the
// kind column.
inline constexpr QChar CodeCompletionColumnMark = QChar(27);

// A typed character's effect while a list is open.
enum TCodeCharAction : quint8
{
    ccaExtend = 0, // the prefix grows and the list is filtered again
    ccaAccept = 1, // the selected item is accepted, then the character is typed
    ccaClose = 2,  // the list closes and the character is typed
};

class TCodeInsight
{
public:
    // Triggers passed to Prepare besides a typed character.
    static constexpr int TriggerShortcut = 0;
    static constexpr int TriggerTimer = 1;

    virtual ~TCodeInsight();
    TCodeInsight(const TCodeInsight &) = delete;
    TCodeInsight &operator=(const TCodeInsight &) = delete;

    virtual void Filter(const QString &prefix);
    // Item count and shown count become 0; the arrays keep their room.
    virtual void Clear();
    // Binds the editor and its highlighter and decides whether a list applies at the caret. Throws
    // std::runtime_error for an editor without a web highlighter.
    virtual bool Prepare(ICodeInsightEditor *editor, int trigger);
    // Puts the shown item into the editor as one undoable step.
    void AcceptItem(int shownIndex);
    virtual bool IsWordBreakChar(QChar c);
    // May set the character to 0 to swallow it.
    virtual TCodeCharAction CharAction(QChar &c);
    virtual QString GetItemText(int itemIndex) const = 0;
    virtual QString GetInsertText(int shownIndex) const = 0;
    virtual QString GetDescription(int shownIndex) const;
    virtual QString GetDisplayText(int shownIndex) const = 0;
    virtual TCodeCompletionImage GetImage(int shownIndex) const;

    // Reserves room for n items; the counts are cut to it.
    void SetCapacity(int n);
    int Capacity() const { return int(FItems.size()); }
    // Appends an item, growing the arrays when it does not fit.
    void AddItem(quintptr item);

    const QString &Prefix() const { return FPrefix; }
    TCodeCompletionMode CompletionMode() const { return FCompletionMode; }
    void SetCompletionMode(TCodeCompletionMode mode) { FCompletionMode = mode; }
    TWebBase *Highlighter() const { return FHighlighter; }
    ICodeInsightEditor *Editor() const { return FEditor; }
    int ItemCount() const { return FItemCount; }
    int ShownCount() const { return FShownCount; }
    quintptr Item(int index) const { return FItems[size_t(index)]; }
    quintptr ShownItem(int index) const { return FShown[size_t(index)]; }
    // 0 CSS, 1 HTML, 2 PHP.
    quint8 ProviderKind() const { return FProviderKind; }
    TCodeCompletionOptions Options() const { return FOptions; }
    void SetOptions(TCodeCompletionOptions options) { FOptions = options; }
    // The shown index the popup selects first; -1 none.
    int SelectedIndex() const { return FSelectedIndex; }
    // Attribute list: tag id + 1; value list: property id + 1; 0 without.
    int ContextId() const { return FContextId; }

    // The popup closed this provider's list, or an empty provider was handed to it: runs what
    // the provider was made with for that moment.
    void Closed();

    // The editor control's own word-break test.
    static bool IsEditorWordBreak(QChar c);

protected:
    explicit TCodeInsight(quint8 providerKind, std::function<void()> closed = {});
    // Replaces the typed prefix (or with ccoReplaceKeyword the whole word) by the insert text.
    virtual void Accept(int shownIndex);

    // Puts the highlighter on the token that reaches the 1-based caret. False (with the token read
    // as an empty end of line) when the caret is in column 1.
    bool ScanToCaret(int column, int line);
    // The range the line (1-based) starts in.
    quint32 StartRange(int line) const;
    // The current token's text up to the caret column (1-based).
    QString TokenTextToCaret(int column) const;
    QString CaretLineText() const;
    // The first character at or after the caret that is neither a tab nor a blank (0 at the end).
    QChar NextCharAfterCaret() const;
    void InsertAtCaret(const QString &text);

    QString FPrefix;
    TCodeCompletionMode FCompletionMode = ccmPhpScope;
    TWebBase *FHighlighter = nullptr;
    ICodeInsightEditor *FEditor = nullptr;
    int FItemCount = 0;
    int FShownCount = 0;
    std::vector<quintptr> FItems;
    std::vector<quintptr> FShown;
    quint8 FProviderKind;
    TCodeCompletionOptions FOptions;
    int FSelectedIndex = -1;
    int FContextId = 0;
    // ScanToCaret's token: its text (whole) and kind.
    QString FCaretToken;
    int FCaretTokenKind = 52;
    int FCaretTokenPos = 0;

private:
    std::function<void()> FClosed;
};
