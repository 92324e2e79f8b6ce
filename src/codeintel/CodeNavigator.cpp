/*
 * Answers caret questions from the code manager's model of a document and writes comment blocks
 * into its text. A command first obtains the model entry through lockParsedEntry, which leaves the
 * manager's queue locked, reads or walks the items, edits through ICodeNavigatorEditor, and
 * unlocks at the end. The model gives only the position of a declaration's name, so the start of
 * the statement is worked out from keyword lengths and the end by scanning tokens again with the
 * highlighter. Inserting text leaves the positions in the model as they were, so bulk edits run
 * from the bottom of the text upwards.
 */
#include "codeintel/CodeNavigator.h"

#include "codeintel/CodeContainer.h"
#include "codeintel/WebCodeManager.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"
#include "syntax/WebTypes.h"

#include <algorithm>

namespace {

// Strict order by line, then column. Equal positions give false both ways, so "!before(a, b)"
// reads as "a is at or after b", which the searches below rely on.
bool before(int line1, int char1, int line2, int char2)
{
    return line1 < line2 || (line1 == line2 && char1 < char2);
}

void addHeads(const TCodeItemSortedList &list, QList<TCodeItem *> &out)
{
    for (TCodeItem *item : list)
        out.append(item);
}

// Kinds is a bit mask, and each set bit adds one list. The order of the tests is the order a
// caller sees when it does not ask for sorting.
void addContainer(const TCodeContainer &c, quint32 kinds, QList<TCodeItem *> &out)
{
    if (kinds & cskFunction)
        addHeads(c.Functions, out);
    if (kinds & cskClass)
        addHeads(c.Classes, out);
    if (kinds & cskInterface)
        addHeads(c.Interfaces, out);
    if (kinds & cskConstant)
        addHeads(c.Constants, out);
    if (kinds & cskVariable)
        addHeads(c.Variables, out);
}

// Where a declaration's statement begins: its name's column less its keyword and modifiers.
int functionStart(const TCodeItem *fn)
{
    // Each length is that of the keyword alone; the blank after it is added where the length is
    // used.
    static const struct
    {
        quint8 flag;
        int length;
    } words[] = {{cifPublic, 6}, {cifProtected, 9}, {cifPrivate, 7},
                 {cifStatic, 6}, {cifAbstract, 8},  {cifFinal, 5}};
    // Nine is the length of "function " with its blank. For "public static function foo" the name
    // is at column 24: 24 - 9 = 15, less 7 for "public " is 8, less 7 for "static " is 1. The sum
    // takes one blank between words on one line; a declaration laid out otherwise can give a
    // column below 1, which still compares correctly as a number.
    int start = fn->Char - 9;
    for (const auto &w : words)
        if (fn->Flags & w.flag)
            start -= w.length + 1;
    return start;
}

int classStart(const TCodeItem *cls)
{
    // Six is "class " with its blank. ClassModifier 1 takes off the 9 of "abstract " and 2 the 6
    // of "final ", the values ParseModifiers in the parser hands over. "abstract class Foo" has
    // its name at column 16, and 16 - 6 - 9 = 1.
    int start = cls->Char - 6;
    if (const auto *members = static_cast<const TCodeClassContainer *>(cls->Members())) {
        if (members->ClassModifier == 1)
            start -= 9;
        else if (members->ClassModifier == 2)
            start -= 6;
    }
    return start;
}

// Walks the tokens from the declaration's name to the "}" that closes its body (or the end of
// the text): true when the caret lies at or before that end.
bool caretInBody(const ICodeNavigatorEditor &editor, const TCodeItem *item, int caretLine,
                 int caretColumn, bool *hasReturn)
{
    const IWebLineSource *lines = editor.Lines();
    TWebBase *h = editor.Highlighter();
    if (!lines || !h)
        return false;
    // Model lines count from 1, source lines from 0. A position outside the present text gives
    // false rather than a scan.
    int index = item->Line - 1;
    if (index < 0 || index >= lines->LineCount())
        return false;
    // A line can only be tokenized from the highlighter state in force at its start: the reset
    // state for the first line, otherwise the range word stored for the line before.
    quint32 range;
    if (index == 0) {
        h->ResetRange();
        range = h->GetRange();
    } else {
        range = lines->LineRange(index - 1);
    }
    int depth = 0;
    int endLine = index + 1;
    int endColumn = 1;
    bool first = true;
    for (; index < lines->LineCount(); ++index) {
        const QString text = lines->Line(index);
        QList<TWebToken> tokens;
        range = WebScanLine(*h, range, text, index, &tokens);
        for (const TWebToken &t : std::as_const(tokens)) {
            // On the declaration's own line the scan starts at the name, so braces and keywords to
            // its left do not count. Token positions are 0-based and Char is 1-based, hence the +
            // 1.
            if (first && t.pos + 1 < item->Char)
                continue;
            // Remembers the start of the last token seen, which serves as the end when the text
            // stops before the body closes.
            endLine = index + 1;
            endColumn = t.pos + 1;
            if (t.kind == stkPhpKey) {
                // A return anywhere before the closing brace counts, one behind the caret or in a
                // nested closure included. The flag is only ever raised, so the caller must pass
                // it in as false.
                if (hasReturn &&
                    QStringView(text).mid(t.pos, t.len).compare(u"return", Qt::CaseInsensitive) ==
                        0)
                    *hasReturn = true;
            } else if (t.kind == stkPhpSymbol) {
                // One symbol token may hold several characters, so each is looked at. A "}" before
                // the first "{" is ignored through the depth > 0 test.
                for (int i = t.pos; i < t.pos + t.len; ++i) {
                    if (text[i] == u'{') {
                        ++depth;
                    } else if (text[i] == u'}' && depth > 0 && --depth == 0) {
                        endColumn = i + 1;
                        return !before(endLine, endColumn, caretLine, caretColumn);
                    }
                }
            }
        }
        first = false;
    }
    return !before(endLine, endColumn, caretLine, caretColumn);
}

} // namespace

void TCodeNavigator::CollectDeclarations(const TCodeFileItem *entry, quint32 kinds, bool sorted,
                                         QList<TCodeItem *> &list)
{
    // Without an entry or a model the list is left as it came in; results are appended to it,
    // never replacing what it holds.
    const TCodeFileContainer *file = entry ? entry->Container : nullptr;
    if (!file)
        return;
    if (kinds & cskInclude)
        addHeads(file->Includes, list);
    addContainer(*file, kinds, list);
    // Members are visited even when kinds does not ask for classes, so cskFunction alone also
    // yields the methods.
    for (TCodeItem *cls : file->Classes)
        if (cls->Members())
            addContainer(*cls->Members(), kinds, list);
    for (TCodeItem *intf : file->Interfaces)
        if (intf->Members())
            addContainer(*intf->Members(), kinds, list);
    // A stable sort keeps items at the same position in the order they were collected.
    if (sorted)
        std::stable_sort(list.begin(), list.end(), [](const TCodeItem *a, const TCodeItem *b) {
            return before(a->Line, a->Char, b->Line, b->Char);
        });
}

TCodeFileItem *TCodeNavigator::lockParsedEntry(const ICodeNavigatorEditor &editor,
                                               bool skipWhenParsed, bool checkOnly)
{
    if (!checkOnly)
        return FManager->LockParsedEditorFile(editor.EditorObject(), skipWhenParsed);
    // A look whether a command would act takes the model there is, whatever its age: the
    // command itself waits for the parse.
    FManager->LockQueue();
    // The lock stays held on this return. Whoever gets a non-null entry has to call UnlockQueue
    // when done with it and its items; a null return needs no unlocking.
    if (TCodeFileItem *entry = FManager->FindEditorFile(editor.EditorObject()))
        return entry;
    FManager->UnlockQueue();
    return nullptr;
}

void TCodeNavigator::GotoAdjacentDeclaration(ICodeNavigatorEditor &editor, quint32 kinds,
                                             bool backward)
{
    TCodeFileItem *entry = lockParsedEntry(editor, false, false);
    if (!entry)
        return;
    QList<TCodeItem *> list;
    CollectDeclarations(entry, kinds, true, list);
    const int line = editor.CaretLine();
    const int column = editor.CaretColumn();
    const TCodeItem *found = nullptr;
    if (!backward) {
        for (const TCodeItem *item : std::as_const(list))
            if (before(line, column, item->Line, item->Char)) {
                found = item;
                break;
            }
    } else {
        for (auto it = list.crbegin(); it != list.crend(); ++it)
            if (before((*it)->Line, (*it)->Char, line, column)) {
                found = *it;
                break;
            }
    }
    if (found) {
        // CentreLine puts the caret at the start of the line, so SetCaret has to come second to
        // reach the name.
        editor.CentreLine(found->Line);
        editor.SetCaret(found->Line, found->Char);
    }
    FManager->UnlockQueue();
}

TCodeDeclarationAt TCodeNavigator::FindFunctionAtCaret(const TCodeFileItem *entry,
                                                       const ICodeNavigatorEditor &editor, int line,
                                                       int column)
{
    // File functions and class methods are candidates; interface methods are not.
    QList<TCodeItem *> functions;
    addHeads(entry->Container->Functions, functions);
    for (TCodeItem *cls : entry->Container->Classes)
        if (cls->Members())
            addHeads(cls->Members()->Functions, functions);
    TCodeItem *candidate = nullptr;
    for (TCodeItem *fn : std::as_const(functions)) {
        const int start = functionStart(fn);
        if (before(line, column, fn->Line, start))
            continue;
        if (!candidate || !before(fn->Line, start, candidate->Line, functionStart(candidate)))
            candidate = fn;
    }
    TCodeDeclarationAt result;
    if (candidate && caretInBody(editor, candidate, line, column, &result.HasReturn))
        result.Item = candidate;
    return result;
}

TCodeDeclarationAt TCodeNavigator::FindClassAtCaret(const TCodeFileItem *entry,
                                                    const ICodeNavigatorEditor &editor, int line,
                                                    int column)
{
    // Same search as for functions, over the file's class list. Traits and enums are found too,
    // because the parser stores them as classes; interfaces are not.
    TCodeItem *candidate = nullptr;
    for (TCodeItem *cls : entry->Container->Classes) {
        const int start = classStart(cls);
        if (before(line, column, cls->Line, start))
            continue;
        if (!candidate || !before(cls->Line, start, candidate->Line, classStart(candidate)))
            candidate = cls;
    }
    TCodeDeclarationAt result;
    if (candidate && caretInBody(editor, candidate, line, column, nullptr))
        result.Item = candidate;
    return result;
}

namespace {

void writeLines(const TCodeItem *item, ICodeNavigatorEditor &editor, const QStringList &lines)
{
    // The block takes over the declaration's indentation: the leading characters of its line below
    // 33, tabs and spaces as they stand.
    QString indent;
    if (const IWebLineSource *source = editor.Lines();
        source && item->Line >= 1 && item->Line <= source->LineCount()) {
        const QString text = source->Line(item->Line - 1);
        for (QChar c : text) {
            if (c.unicode() >= 33)
                break;
            indent += c;
        }
    }
    int line = item->Line;
    for (const QString &text : lines)
        editor.InsertLine(line++, indent + text);
}

// Guesses a phpDoc type from the first characters of the default value: "TRUE" gives bool, "'x'"
// string, "-5" integer. Everything else, such as null, an array or a named constant, gives mixed.
QString paramType(const TCodeItem *param)
{
    if (!param->HasDefaultValue())
        return QStringLiteral("mixed");
    const QString text = param->DefaultValueText().trimmed();
    if (text.compare(u"true", Qt::CaseInsensitive) == 0 ||
        text.compare(u"false", Qt::CaseInsensitive) == 0)
        return QStringLiteral("bool");
    if (text.startsWith(u'\'') || text.startsWith(u'"'))
        return QStringLiteral("string");
    if (!text.isEmpty() &&
        (text[0] == u'-' || text[0] == u'+' || text[0] == u'.' || text[0].isDigit()))
        return QStringLiteral("integer");
    return QStringLiteral("mixed");
}

} // namespace

void TCodeNavigator::WriteFunctionComment(const TCodeItem *function, ICodeNavigatorEditor &editor,
                                          bool hasReturn, bool withoutParameters)
{
    // For a method add($a, $b = 1) of Calc that returns something, the lines between the comment
    // marks are " * Calc::add()", " * ", " * @param mixed $a", " * @param integer $b" and " *
    // @return".
    QStringList lines{QStringLiteral("/**")};
    if (const TCodeClassContainer *owner = function->FunctionOwner())
        lines << QStringLiteral(" * %1::%2()").arg(owner->OwnerName(), function->NameText());
    else
        lines << QStringLiteral(" * %1()").arg(function->NameText());
    lines << QStringLiteral(" * ");
    if (!withoutParameters)
        for (const TCodeItem *p = function->FirstParam(); p; p = p->Next)
            lines << QStringLiteral(" * @param %1 $%2").arg(paramType(p), p->NameText());
    lines << (hasReturn ? QStringLiteral(" * @return") : QStringLiteral(" * @return void"));
    lines << QStringLiteral(" */");
    writeLines(function, editor, lines);
}

void TCodeNavigator::WriteClassComment(const TCodeItem *cls, ICodeNavigatorEditor &editor,
                                       const QString &access, const QString &version,
                                       const QString &copyright, const QString &author,
                                       const QString &package)
{
    // A fixed block of nine lines. The texts are inserted as given, so an empty one leaves its tag
    // with nothing after it.
    writeLines(cls, editor,
               {QStringLiteral("/**"), QStringLiteral(" * %1").arg(cls->NameText()),
                QStringLiteral(" * "), QStringLiteral(" * @package %1").arg(package),
                QStringLiteral(" * @author %1").arg(author),
                QStringLiteral(" * @copyright %1").arg(copyright),
                QStringLiteral(" * @version %1").arg(version),
                QStringLiteral(" * @access %1").arg(access), QStringLiteral(" */")});
}

bool TCodeNavigator::CommentFunction(ICodeNavigatorEditor &editor, bool checkOnly,
                                     bool withoutParameters)
{
    // Finding the body's end needs the web highlighter, so a document without one is turned away
    // before any lock is taken.
    if (!editor.Highlighter())
        return false;
    const int line = editor.CaretLine();
    const int column = editor.CaretColumn();
    TCodeFileItem *entry = lockParsedEntry(editor, false, checkOnly);
    if (!entry)
        return false;
    const TCodeDeclarationAt found = FindFunctionAtCaret(entry, editor, line, column);
    if (found.Item && !checkOnly) {
        const int declarationLine = found.Item->Line;
        editor.BeginEditBlock();
        WriteFunctionComment(found.Item, editor, found.HasReturn, withoutParameters);
        editor.EndEditBlock();
        editor.CentreLine(std::max(1, declarationLine - 1));
    }
    FManager->UnlockQueue();
    // After unlocking, the item pointer is only tested for null and not followed.
    return found.Item;
}

bool TCodeNavigator::CommentClass(ICodeNavigatorEditor &editor, bool checkOnly,
                                  const QString &access, const QString &version,
                                  const QString &copyright, const QString &author,
                                  const QString &package)
{
    if (!editor.Highlighter())
        return false;
    const int line = editor.CaretLine();
    const int column = editor.CaretColumn();
    TCodeFileItem *entry = lockParsedEntry(editor, true, checkOnly);
    if (!entry)
        return false;
    const TCodeDeclarationAt found = FindClassAtCaret(entry, editor, line, column);
    if (found.Item && !checkOnly) {
        const int declarationLine = found.Item->Line;
        editor.BeginEditBlock();
        WriteClassComment(found.Item, editor, access, version, copyright, author, package);
        editor.EndEditBlock();
        editor.CentreLine(std::max(1, declarationLine - 1));
    }
    FManager->UnlockQueue();
    return found.Item;
}

bool TCodeNavigator::commentAll(ICodeNavigatorEditor &editor, bool checkOnly, quint32 kind,
                                const std::function<void(const TCodeItem *)> &write)
{
    TCodeFileItem *entry = lockParsedEntry(editor, false, checkOnly);
    if (!entry)
        return false;
    QList<TCodeItem *> list;
    CollectDeclarations(entry, kind, true, list);
    if (!list.isEmpty() && !checkOnly) {
        editor.BeginEditBlock();
        const int line = editor.CaretLine();
        const int column = editor.CaretColumn();
        // Written from the last declaration to the first, so that an insertion moves only lines
        // already dealt with. With functions at 5 and 20, writing 20 first leaves 5 valid; the
        // other way round, a six-line block at 5 would move the second one to 26.
        for (auto it = list.crbegin(); it != list.crend(); ++it)
            write(*it);
        editor.SetCaret(line, column);
        editor.EndEditBlock();
    }
    FManager->UnlockQueue();
    return !list.isEmpty();
}

bool TCodeNavigator::CommentAllFunctions(ICodeNavigatorEditor &editor, bool checkOnly,
                                         bool withoutParameters)
{
    // The bodies are not scanned here, so hasReturn is passed as true and every block gets a bare
    // "@return". Capturing by reference works because commentAll calls the function before it
    // returns.
    return commentAll(editor, checkOnly, cskFunction, [&](const TCodeItem *fn) {
        WriteFunctionComment(fn, editor, true, withoutParameters);
    });
}

bool TCodeNavigator::CommentAllClasses(ICodeNavigatorEditor &editor, bool checkOnly,
                                       const QString &access, const QString &version,
                                       const QString &copyright, const QString &author,
                                       const QString &package)
{
    return commentAll(editor, checkOnly, cskClass, [&](const TCodeItem *cls) {
        WriteClassComment(cls, editor, access, version, copyright, author, package);
    });
}
