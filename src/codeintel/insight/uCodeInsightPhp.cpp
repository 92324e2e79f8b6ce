/*
 * Presents PHP and Smarty code items for completion and works out what stands before the caret.
 * Prepare only judges whether a trigger should open the list; GetContextChain finds the names
 * leading up to the caret, the separator between them, the prefix and the kind of context. The
 * items are pointers to TCodeItem, which SortItems orders, Filter narrows into the shown list and
 * Accept writes into the editor. Scanning moves the shared highlighter, so the token fields
 * describe the caret only after ScanToCaret has run. FParenthesis carries a typed "(" from
 * IsWordBreakChar to Accept.
 */
#include "codeintel/insight/uCodeInsightPhp.h"

#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItem.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"

#include <algorithm>

namespace {

constexpr int ChainLookBack = 20;

bool isPhpBreakCode(ushort u)
{
    if (u > 0xFF)
        return false; // characters above 0xFF scan as letters
    // The gaps in these ranges are the characters a PHP name may hold: digits, letters, the
    // underscore (95) and codes from 127 up.
    return u <= 47 || (u >= 58 && u <= 64) || (u >= 91 && u <= 94) || u == 96 ||
           (u >= 123 && u <= 126);
}

// The counterpart of isPhpBreakCode for reading a word backwards out of a string or comment; the
// two must agree on what belongs to a name.
bool isWordCode(ushort u)
{
    if (u > 0xFF)
        return true;
    const ushort b = u & 0xFF;
    return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' ||
           b >= 127;
}

bool isNameKind(int kind)
{
    return kind == stkPhpIdentifier || kind == stkPhpFunction || kind == stkPhpConst ||
           kind == stkPhpMethod;
}

bool isSkippedKind(int kind)
{
    // A null token is skipped like a blank or a comment, so a chain may run over several lines
    // with comments in between.
    return kind == stkPhpWhitespace || kind == stkPhpComment || kind == stkPhpDocComment ||
           kind == stkPhpDocCommentTag || kind == stkNull;
}

bool isVariableKind(quint8 kind)
{
    return kind == cikVariable || kind == cikParameter;
}

QString modifierWords(quint8 flags)
{
    // The order follows the bits of the flags, so it must not be rearranged. Flags of 9 have bits
    // 0 and 3 set and give "public static ". Each word brings its own trailing space, and no flags
    // give an empty text.
    static const char *const words[] = {"public", "protected", "private",
                                        "static", "abstract",  "final"};
    QString text;
    for (int bit = 0; bit < 6; ++bit) {
        if (flags & (1u << bit))
            text += QLatin1String(words[bit]) + QLatin1Char(' ');
    }
    return text;
}

// Walks the significant tokens from some lines above the caret up to the token that reaches it.
class TChainWalker
{
public:
    // Keeps references to the highlighter and the lines, so both must outlive the walker. It moves
    // the highlighter as it goes, and whoever used it must scan to the caret again afterwards.
    TChainWalker(TWebBase &h, const IWebLineSource &lines, int caretLine, int caretColumn)
        : FH(h), FLines(lines), FCaretLine(caretLine), FCaretColumn(caretColumn)
    {}

    // Puts the walker on the first line; false when its first token already reaches the caret.
    bool Start(int line, quint32 range)
    {
        FLine = line;
        FH.SetRange(range);
        // Lines count from 1 here, while the highlighter and the line source take an index from 0.
        FH.SetLine(lineText(FLine), FLine - 1);
        if (reachesCaret())
            return false;
        if (FH.GetEol() || isSkippedKind(FH.GetTokenKindOrdinal()))
            return Advance();
        return true;
    }

    // The next significant token; false when the token reached touches the caret.
    bool Advance()
    {
        for (;;) {
            FH.Next();
            // A loop rather than a single step, because several empty lines may follow one
            // another. It stops at the caret's line or at the last line, whichever comes first.
            while (FH.GetEol()) {
                if (FLine >= FCaretLine || FLine >= FLines.LineCount())
                    return false;
                ++FLine;
                FH.SetLine(lineText(FLine), FLine - 1);
            }
            if (reachesCaret())
                return false;
            if (!isSkippedKind(FH.GetTokenKindOrdinal()))
                return true;
        }
    }

    // The token touching the caret (where Advance stopped) is the separator.
    bool AtCaretIs(int symbol) const
    {
        // Relies on the highlighter still standing on the token where Advance stopped, so ask
        // before moving on.
        return FLine == FCaretLine && !FH.GetEol() && FH.GetPhpSymbolId() == symbol;
    }

    int Kind() const { return FH.GetTokenKindOrdinal(); }
    QString Text() const { return FH.GetToken(); }

private:
    QString lineText(int line) const
    {
        // A line outside the text reads as empty, so a caret beyond the last line does no harm to
        // the walk.
        return line >= 1 && line <= FLines.LineCount() ? FLines.Line(line - 1) : QString();
    }
    bool reachesCaret() const
    {
        // Token positions count from 0 and columns from 1. In "$a->" the arrow starts at 2 and is
        // 2 long; with the caret at column 5, 4 >= 4 holds, so a token ending right at the caret
        // counts as reaching it.
        return FLine == FCaretLine && !FH.GetEol() &&
               FH.GetTokenPos() + FH.GetTokenLen() >= FCaretColumn - 1;
    }

    TWebBase &FH;
    const IWebLineSource &FLines;
    int FCaretLine;
    int FCaretColumn;
    int FLine = 1;
};

// Tells GetContextChain how to go on after a chain has been tried.
enum TCollect
{
    collectStop,
    collectContinue, // go on with the current token
    collectAdvance,  // go on after the current token
};

// Gathers names joined by one kind of separator, starting at the current token. With the caret at
// the end of "Foo::Bar::" the chain is Foo, Bar; in "Foo::ba" it is Foo, since the word being
// typed is the prefix and not part of the chain.
TCollect collectChain(TChainWalker &walker, int separator, QStringList &chain)
{
    for (;;) {
        chain.append(walker.Text());
        // The caret was reached right after a name. The chain counts only if the token there is
        // the separator; anything else means the name stood by itself.
        if (!walker.Advance()) {
            if (!walker.AtCaretIs(separator))
                chain.clear();
            return collectStop;
        }
        if (walker.Kind() != stkPhpSymbol ||
            walker.Text() != (separator == TCodeInsightPhp::SymbolArrow ? QLatin1String("->")
                                                                        : QLatin1String("::"))) {
            // Another token breaks the chain, even the bracket of a call as in "$a->b()->". The
            // token is not skipped, because it may begin a chain of its own.
            chain.clear();
            return collectContinue;
        }
        if (!walker.Advance())
            return collectStop;
        // A keyword is accepted as a member name after the separator. With any other token the
        // caller goes on from there and clears the names gathered so far.
        if (!isNameKind(walker.Kind()) && walker.Kind() != stkPhpKey)
            return collectContinue;
    }
}

} // namespace

TCodeInsightPhp::TCodeInsightPhp(std::function<void()> closed) : TCodeInsight(2, std::move(closed))
{
    FCompletionMode = ccmPhpScope;
}

// Gives the parameter as it reads in a declaration, with square brackets around an optional one: a
// by-reference x with the default 1 becomes "[&$x = 1]". The dollar sign is added only if the name
// has none.
QString TCodeInsightPhp::ParameterText(const TCodeItem *param)
{
    QString name = param->NameText();
    if (!name.contains(QLatin1Char('$')))
        name.prepend(QLatin1Char('$'));
    QString text = param->ByRef() ? QLatin1Char('&') + name : name;
    if (param->HasDefaultValue())
        text += QLatin1String(" = ") + param->DefaultValueText();
    return param->Optional() ? QLatin1Char('[') + text + QLatin1Char(']') : text;
}

bool TCodeInsightPhp::Prepare(ICodeInsightEditor *editor, int trigger)
{
    const bool result = TCodeInsight::Prepare(editor, trigger);
    int column = editor->CaretColumn();
    const int line = editor->CaretLine();
    const bool blank = trigger == ' ';
    // Steps back over the blank just typed so that the scan finds the word before it: after "new "
    // the caret is at column 5 and the scan goes to 4.
    if (blank)
        --column;
    ScanToCaret(column, line);
    const int kind = FCaretTokenKind;
    if (blank) {
        static const char *const keywords[] = {"extends", "global", "implements", "instanceof",
                                               "new"};
        if ((FOptions & ccoAutoTrigger) && kind == stkPhpKey) {
            for (const char *keyword : keywords) {
                if (FCaretToken.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
        // A blank ends here, so the rules for other triggers below do not apply to it.
        return result;
    }
    // While the user merely pauses, strings and comments do not bring up the list; other triggers
    // can still do so there.
    if (trigger == TriggerTimer &&
        (kind == stkPhpString || kind == stkPhpStringSpecial || kind == stkPhpComment ||
         kind == stkPhpDocComment || kind == stkPhpDocCommentTag))
        return false;
    if (kind == stkMLTag && trigger == '{' && (FOptions & ccoAutoTrigger))
        return true;
    // A dollar sign with no name behind it is not yet a variable token, so it is recognised by its
    // text under the key and error kinds.
    if ((kind == stkPhpKey || kind == stkPhpError) && trigger == '$' &&
        (FCaretToken == QLatin1String("$") || FCaretToken == QLatin1String("$$")) &&
        (FOptions & ccoPhpTriggerVariable))
        return true;
    if ((kind == stkPhpDocComment || kind == stkPhpDocCommentTag) && trigger == '@' &&
        (FOptions & ccoAutoTrigger)) {
        const QString text = CaretLineText();
        const qsizetype at = text.indexOf(QLatin1Char('@'));
        // Only the first "@" of the line opens the list, and only with the caret right behind it:
        // in " * @" it has index 3, so the column must be 5.
        if (at >= 0 && at + 2 == column)
            return true;
    }
    if (kind == stkPhpSymbol) {
        const int symbol = FHighlighter->GetPhpSymbolId();
        if ((symbol == SymbolArrow && trigger == '>' && (FOptions & ccoPhpTriggerObjectMethod)) ||
            (symbol == SymbolDoubleColon && trigger == ':' &&
             (FOptions & ccoPhpTriggerClassMethod)))
            return true;
    }
    return result;
}

// Leaves symbol at -1 with an empty chain when no name and separator lead up to the caret. The
// prefix and FPhpContext are worked out in either case, even if the editor gives no lines.
void TCodeInsightPhp::GetContextChain(QStringList &chain, int &symbol, QString &prefix)
{
    chain.clear();
    symbol = -1;
    prefix.clear();
    const IWebLineSource *lines = FEditor->Lines();
    const int caretLine = FEditor->CaretLine();
    const int column = FEditor->CaretColumn();
    if (lines) {
        const int first = std::max(1, caretLine - ChainLookBack);
        // The highlighter state for the first line, which Start hands over so that the walk need
        // not begin at the top of the text.
        const quint32 range = StartRange(first);
        TChainWalker walker(*FHighlighter, *lines, caretLine, column);
        bool going = walker.Start(first, range);
        while (going) {
            // Each pass starts afresh, so what remains at the end is the chain that leads up to
            // the caret and not an earlier one.
            chain.clear();
            const int kind = walker.Kind();
            TCollect next = collectAdvance;
            if (isNameKind(kind)) {
                symbol = SymbolDoubleColon;
                next = collectChain(walker, SymbolDoubleColon, chain);
            } else if (kind == stkPhpKey && FHighlighter->GetPhpKeywordId() == -2) {
                if (!walker.Advance())
                    break;
                // The walker already stands on a new token, so the loop looks at that one instead
                // of advancing past it.
                if (walker.Kind() != stkPhpVariable)
                    continue;
                symbol = SymbolArrow;
                next = collectChain(walker, SymbolArrow, chain);
            }
            if (next == collectStop)
                break;
            if (next == collectAdvance)
                going = walker.Advance();
        }
    }
    // A chain that was begun and then dropped has left its separator in symbol, so it is reset
    // here.
    if (chain.isEmpty())
        symbol = -1;

    // The walk has left the highlighter wherever it stopped; this scan sets the token fields for
    // the caret again.
    ScanToCaret(column, caretLine);
    const int kind = FCaretTokenKind;
    // The highlighter's type is checked first, so a Smarty document keeps its context even when
    // the token is a doc comment.
    if (dynamic_cast<TWebSmartySyn *>(FHighlighter))
        FPhpContext = cpcSmarty;
    else if (kind == stkPhpDocComment || kind == stkPhpDocCommentTag)
        FPhpContext = cpcDocComment;
    else
        FPhpContext = cpcCode;

    const QString toCaret = TokenTextToCaret(column);
    switch (kind) {
    case stkMLTag:
    case stkPhpWhitespace:
    case stkPhpSymbol:
    case stkPhpNumber:
        break;
    case stkPhpVariable:
        // The token text lacks the dollar sign, and Filter needs it to know that variables are
        // wanted.
        prefix = QLatin1Char('$') + toCaret;
        break;
    case stkPhpError:
        if (FCaretToken == QLatin1String("$") || FCaretToken == QLatin1String("$$"))
            prefix = toCaret;
        break;
    case stkPhpString:
    case stkPhpStringSpecial:
    case stkPhpComment:
    case stkPhpDocComment:
    case stkPhpDocCommentTag: {
        const QString text = CaretLineText();
        // A string or comment token may span many words, so the prefix is read back from the caret
        // in the line itself. For "a $na" with the caret at column 6 the walk stops at index 3,
        // gives na and then puts the dollar sign in front. The minimum covers a caret beyond the
        // end of the line.
        qsizetype start = std::min<qsizetype>(column - 1, text.size());
        while (start > 0 && isWordCode(text.at(start - 1).unicode()))
            --start;
        prefix = text.mid(start, column - 1 - start);
        if (start > 0 && text.at(start - 1) == QLatin1Char('$'))
            prefix.prepend(QLatin1Char('$'));
        break;
    }
    default:
        prefix = toCaret;
        break;
    }
}

// Rebuilds the shown list from the items in their present order, so SortItems has to run first. An
// empty prefix shows all items.
void TCodeInsightPhp::Filter(const QString &prefix)
{
    FParenthesis = false;
    FShownCount = 0;
    FSelectedIndex = -1;
    FPrefix = prefix;
    QString compared = prefix;
    const bool variables = prefix.startsWith(QLatin1Char('$'));
    // Takes off at most two dollar signs, as the item names are compared without them: "$$na" is
    // matched as na, and "$" alone matches all variables.
    while (compared.startsWith(QLatin1Char('$')) && prefix.size() - compared.size() < 2)
        compared.remove(0, 1);
    const QByteArray wanted = compared.toUtf8();
    for (int i = 0; i < FItemCount; ++i) {
        const TCodeItem *item = CodeItem(i);
        if (!prefix.isEmpty()) {
            // A dollar sign admits variables only, and a prefix without one leaves them out. Among
            // members that second rule is lifted, because a property after "->" is written without
            // the sign.
            if (variables != isVariableKind(item->Kind) &&
                (variables || FCompletionMode != ccmPhpMembers))
                continue;
            // Lengths are in UTF-8 bytes on both sides. The length test comes first, so a name
            // shorter than the prefix is not compared at all.
            if (item->NameLen < wanted.size() ||
                qstrnicmp(item->Name, wanted.constData(), wanted.size()) != 0)
                continue;
            // Preselects the first name that equals the prefix in full. FShownCount is still the
            // index this item is about to get.
            if (FSelectedIndex < 0 && item->NameLen == wanted.size())
                FSelectedIndex = FShownCount;
        }
        FShown[size_t(FShownCount++)] = FItems[size_t(i)];
    }
    if (FSelectedIndex < 0 && FShownCount > 0 && (FOptions & ccoSelectFirstIfNoMatch))
        FSelectedIndex = 0;
}

bool TCodeInsightPhp::IsWordBreakChar(QChar c)
{
    // Notes the character as a side effect, so each call replaces what an earlier one left for
    // Accept.
    FParenthesis = c == QLatin1Char('(');
    // Lets a word begin with one or two dollar signs; after a letter the sign ends it.
    if (c == QLatin1Char('$') && (FPrefix.isEmpty() || FPrefix == QLatin1String("$")))
        return false;
    return isPhpBreakCode(c.unicode());
}

void TCodeInsightPhp::SortItems()
{
    // Ignores case, and where one name begins the other the shorter comes first: str before
    // strlen. Only the first FItemCount entries hold items, so the rest of the array is left out.
    std::sort(FItems.begin(), FItems.begin() + FItemCount, [](quintptr a, quintptr b) {
        const auto *x = reinterpret_cast<const TCodeItem *>(a);
        const auto *y = reinterpret_cast<const TCodeItem *>(b);
        const int common = std::min(x->NameLen, y->NameLen);
        const int c = qstrnicmp(x->Name, y->Name, common);
        return c != 0 ? c < 0 : x->NameLen < y->NameLen;
    });
}

QString TCodeInsightPhp::GetItemText(int itemIndex) const
{
    return CodeItem(itemIndex)->NameText();
}

QString TCodeInsightPhp::GetInsertText(int shownIndex) const
{
    return ShownCodeItem(shownIndex)->NameText();
}

void TCodeInsightPhp::Accept(int shownIndex)
{
    // Saved first, because the search for the word's end below calls IsWordBreakChar, which
    // overwrites FParenthesis.
    const bool parenthesis = FParenthesis;
    const TCodeItem *item = ShownCodeItem(shownIndex);
    const int line = FEditor->CaretLine();
    // The start of the prefix. From here on p counts how many characters of rest the new text will
    // replace.
    const int column = std::max(1, FEditor->CaretColumn() - int(FPrefix.size()));
    FEditor->SetCaret(line, column);
    const QString rest = CaretLineText().mid(column - 1);
    qsizetype p = 0;
    QString lead;
    const bool variable = isVariableKind(item->Kind);
    if (FCompletionMode == ccmPhpScope && variable) {
        // Keeps the one or two dollar signs already typed, so "$$na" stays a variable variable,
        // and supplies one if there is none.
        while (p < rest.size() && p < 2 && rest.at(p) == QLatin1Char('$'))
            lead += rest.at(p++);
        if (lead.isEmpty())
            lead = QStringLiteral("$");
    }
    const bool function = item->Kind == cikFunction;
    // Replaces the whole word under the caret. For a function without ccoReplaceKeyword only the
    // typed prefix goes: with str typed in front of pos, p is 3 and pos stays.
    if ((FOptions & ccoReplaceKeyword) || !function) {
        const QString savedPrefix = FPrefix;
        FPrefix = QStringLiteral("x"); // "$" ends the word from here on
        while (p < rest.size() && !IsWordBreakChar(rest.at(p)))
            ++p;
        FPrefix = savedPrefix;
    } else {
        p = std::min<qsizetype>(p + FPrefix.size(), rest.size());
    }
    const QString name = item->NameText();
    QString text;
    int back = 0;
    if (function) {
        if (FOptions & ccoPhpAddClosingBraceAtEnd) {
            const QString lineText = CaretLineText();
            FEditor->ReplaceText(line, int(lineText.size()) + 1, 0, QStringLiteral(")"));
            // The insertion was made at the end of the line, so the caret is brought back to the
            // start of the word.
            FEditor->SetCaret(line, column);
        }
        text = name;
        // After a typed "(" the bare name goes in. Otherwise the next character decides: at the
        // end of the line, or before a blank or closing sign, both brackets are added and the
        // caret steps back between them; before an existing "(" none; before anything else only
        // the opening one.
        if (!parenthesis) {
            const QChar next = p < rest.size() ? rest.at(p) : QChar(0);
            if (next.isNull() || QStringLiteral("\t )],;[}").contains(next)) {
                text += QLatin1String("()");
                back = 1;
            } else if (next != QLatin1Char('(')) {
                text += QLatin1Char('(');
            }
        }
    } else if (variable) {
        text = lead + name;
    } else if (item->Kind == cikDocTag) {
        const QString lineText = CaretLineText();
        // The column test comes first because column - 2, the index of the character before the
        // word, would be negative at column 1. An "@" already there is not written twice.
        if (column < 2 || lineText.at(column - 2) != QLatin1Char('@'))
            text = QLatin1Char('@') + name + QLatin1Char(' ');
        else
            text = name;
    } else {
        text = name;
    }
    FEditor->ReplaceText(line, column, int(p), text);
    if (back)
        FEditor->SetCaret(line, FEditor->CaretColumn() - back);
}

// Builds a row out of columns divided by CodeCompletionColumnMark. Functions and constants with an
// owner carry their modifiers and a second mark, which leaves an empty column before the name.
QString TCodeInsightPhp::GetDisplayText(int shownIndex) const
{
    const TCodeItem *item = ShownCodeItem(shownIndex);
    const QString name = item->NameText();
    const QChar esc = CodeCompletionColumnMark;
    QString text;
    switch (item->Kind) {
    case cikFunction: {
        if (item->FunctionOwner())
            text = modifierWords(item->Flags) + CodeCompletionCaption(lblCodeCompletionFunction) +
                   QLatin1Char(' ') + esc + esc;
        else
            text = CodeCompletionCaption(lblCodeCompletionFunction) + QLatin1Char(' ') + esc;
        if (item->ReturnsByRef())
            text += QLatin1Char('&');
        text += name;
        if (FOptions & ccoPhpShowFunctionParameters) {
            QStringList params;
            for (const TCodeItem *param = item->FirstParam(); param; param = param->Next)
                params.append(ParameterText(param));
            text += QLatin1Char('(') + params.join(QLatin1String(", ")) + QLatin1Char(')');
        }
        return text;
    }
    case cikVariable:
    case cikParameter:
        if (item->SlotA)
            return modifierWords(item->Flags) + CodeCompletionCaption(lblCodeCompletionVariable) +
                   esc + esc + QLatin1Char('$') + name;
        return CodeCompletionCaption(lblCodeCompletionVariable) + QLatin1Char(' ') + esc +
               QLatin1Char('$') + name;
    case cikConstant:
        if (item->MemberOwner())
            return modifierWords(item->Flags) + CodeCompletionCaption(lblCodeCompletionConst) +
                   QLatin1Char(' ') + esc + esc + name;
        return CodeCompletionCaption(lblCodeCompletionConst) + QLatin1Char(' ') + esc + name;
    case cikInterface:
        text = CodeCompletionCaption(lblCodeCompletionInterface) + QLatin1Char(' ') + esc + name;
        if (item->Members() && !item->Members()->Names.isEmpty())
            text += QLatin1Char(' ') + CodeCompletionCaption(lblCodeCompletionExtends) +
                    QLatin1Char(' ') + item->Members()->Names.join(QLatin1String(", "));
        return text;
    case cikClass: {
        // The cast holds because the item is of kind cikClass. A class without a container gives
        // null, which each use below checks for.
        const auto *members = static_cast<const TCodeClassContainer *>(item->Members());
        if (members && members->ClassModifier == 1)
            text = CodeCompletionCaption(lblCodeCompletionAbstract) + QLatin1Char(' ');
        else if (members && members->ClassModifier == 2)
            text = CodeCompletionCaption(lblCodeCompletionFinal) + QLatin1Char(' ');
        text += CodeCompletionCaption(lblCodeCompletionClass) + QLatin1Char(' ') + esc + name;
        if (members && !members->ParentName.isEmpty())
            text += QLatin1Char(' ') + CodeCompletionCaption(lblCodeCompletionExtends) +
                    QLatin1Char(' ') + members->ParentName;
        if (members && !members->Names.isEmpty())
            text += QLatin1Char(' ') + CodeCompletionCaption(lblCodeCompletionImplements) +
                    QLatin1Char(' ') + members->Names.join(QLatin1String(", "));
        return text;
    }
    case cikKeyword:
        return CodeCompletionCaption(lblCodeCompletionKeyword) + QLatin1Char(' ') + esc + name;
    case cikDocTag:
        return CodeCompletionCaption(lblCodeCompletionPhpDocumentor) + QLatin1Char(' ') + esc +
               QLatin1Char('@') + name + QLatin1Char(' ');
    case cikSmartyTag:
        return CodeCompletionCaption(lblCodeCompletionSmartyTag) + esc + name + QLatin1Char(' ');
    case cikSmartyVariable:
        return CodeCompletionCaption(lblCodeCompletionSmartyVar) + esc + name + QLatin1Char(' ');
    case cikSmartyMethod:
        return CodeCompletionCaption(lblCodeCompletionSmartyFunction) + esc + name +
               QLatin1String("() ");
    default:
        return QString();
    }
}

QString TCodeInsightPhp::GetDescription(int shownIndex) const
{
    const TCodeItem *item = ShownCodeItem(shownIndex);
    // Without a doc item the text starts empty, and a member then shows just the line naming its
    // class.
    QString text = item->Doc ? item->Doc->NameText() : QString();
    if (item->Kind == cikFunction && item->FunctionOwner())
        text.prepend(QLatin1String("Method of ") + item->FunctionOwner()->OwnerName() +
                     QLatin1String(" class.\r\n"));
    else if ((item->Kind == cikVariable || item->Kind == cikConstant) && item->MemberOwner())
        text.prepend(QLatin1String("Field of ") + item->MemberOwner()->OwnerName() +
                     QLatin1String(" class.\r\n"));
    return text;
}

TCodeCompletionImage TCodeInsightPhp::GetImage(int shownIndex) const
{
    switch (ShownCodeItem(shownIndex)->Kind) {
    case cikFunction:
        return cciPhpFunction;
    case cikVariable:
        return cciPhpVariable;
    case cikConstant:
        return cciPhpConstant;
    case cikInterface:
        return cciPhpInterface;
    case cikClass:
        return cciPhpClass;
    case cikKeyword:
        return cciPhpKeyword;
    case cikDocTag:
        return cciPhpDoc;
    case cikSmartyTag:
        return cciSmartyTag;
    case cikSmartyVariable:
        return cciSmartyVariable;
    case cikSmartyMethod:
        return cciSmartyFunction;
    default:
        return cciDefault;
    }
}
