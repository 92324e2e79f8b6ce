/*
 * Works out which PHP call surrounds the caret and turns the functions of that name into lines for
 * the hint window. FindCall scans tokens forward from some lines above and keeps a stack of open
 * parentheses; the entry left on top gives the name, argument index and position. Build takes that
 * entry, looks the name up in the containers and writes a line per fitting signature. SplitParts
 * takes such lines apart again, so the quoting in both must change together. Build keeps its
 * candidates while the name stays the same, so Forget has to run when the model changes.
 */
#include "codeintel/insight/CodeParamHint.h"

#include "codeintel/CodeContainer.h"
#include "codeintel/insight/uCodeInsight.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"

#include <QRegularExpression>

namespace {

bool isSkipped(int kind)
{
    // These tokens leave the pending name alone, so a blank or comment between a name and its "("
    // does not break the call.
    return kind == stkPhpWhitespace || kind == stkPhpComment || kind == stkPhpDocComment ||
           kind == stkPhpDocCommentTag || kind == stkNull;
}

// A required parameter gives $a, one with the default 1 gives [$a='1'], and an optional one
// without a default gives [$a].
QString hintParameter(const TCodeItem *param)
{
    QString name = param->NameText();
    if (!name.contains(QLatin1Char('$')))
        name.prepend(QLatin1Char('$'));
    QString text;
    if (!param->Optional() && !param->HasDefaultValue())
        text = name;
    else if (param->HasDefaultValue())
        text = QStringLiteral("[%1='%2']").arg(name, param->DefaultValueText());
    else
        text = QStringLiteral("[%1]").arg(name);
    // Double quotes delimit the parts of a hint line, so one left inside a default value would
    // make SplitParts cut the parameter in two.
    return text.replace(QLatin1Char('"'), QLatin1Char('\''));
}

// The doc text in one line of at most 120 characters (a run of line breaks counts as one),
// with the line breaks shown as a bold slash.
QString shortDescription(const QString &doc)
{
    static const QString slash =
        QStringLiteral("\\color{clBlack}\\style{B+} / \\style{B-}\\color{clGray}");
    QString out;
    int counted = 0;
    for (qsizetype i = 0; i < doc.size(); ++i) {
        if (counted >= 120) {
            out += QLatin1String("...");
            break;
        }
        const QChar c = doc.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            qsizetype j = i;
            while (j < doc.size() &&
                   (doc.at(j) == QLatin1Char('\r') || doc.at(j) == QLatin1Char('\n')))
                ++j;
            // Line breaks at the very end of the text get no slash, as nothing follows them.
            if (j < doc.size())
                out += slash;
            // The loop's own increment then lands on the first character after the run.
            i = j - 1;
        } else {
            out += c;
        }
        ++counted;
    }
    return out;
}

} // namespace

void TCodeParamHint::pushCall(const QString &name, bool isMethod, int column, int line)
{
    // Slots are reused after a pop, so the argument index has to be set back to 0 here along with
    // the other fields.
    if (FTop + 1 >= int(FStack.size()))
        FStack.resize(FStack.size() + StackStep);
    TCodeParamStackItem &item = FStack[size_t(++FTop)];
    item.Name = name;
    item.ArgIndex = 0;
    item.IsMethod = isMethod;
    item.Column = column;
    item.Line = line;
}

bool TCodeParamHint::FindCall(ICodeInsightEditor &editor, TCodeParamStackItem &call)
{
    TWebBase *h = editor.Highlighter();
    const IWebLineSource *lines = editor.Lines();
    if (!h || !lines || lines->LineCount() == 0)
        return false;
    FStack.assign(StackStep, TCodeParamStackItem());
    FTop = -1;
    const int caretLine = std::min(editor.CaretLine(), lines->LineCount());
    const int caretColumn = editor.CaretColumn();
    qsizetype characters = std::max(0, caretColumn - 1);
    // A caret too far into its own line ends the search before a single token is read.
    if (characters > LookBackChars)
        return false;
    // From the caret line up, as many whole lines as the bounds allow.
    const int topLine = std::max(1, caretLine - LookBack);
    int line = caretLine;
    while (line > topLine) {
        // Lines are 1-based here but the line source counts from 0, so line - 2 is the line above
        // the current one; the 1 added stands for its line break.
        characters += lines->LineLength(line - 2) + 1;
        if (characters > LookBackChars)
            break;
        --line;
    }
    quint32 range = 0;
    if (line > 1) {
        range = lines->LineRange(line - 2);
    } else {
        h->ResetRange();
        range = h->GetRange();
    }
    h->SetRange(range);
    h->SetLine(lines->Line(line - 1), line - 1);

    QString pending;
    bool method = false;
    bool afterFunction = false;
    bool declaration = false;
    for (;;) {
        // A loop rather than a single step, because empty lines are at their end as soon as they
        // are set.
        while (h->GetEol()) {
            if (line >= caretLine)
                break;
            ++line;
            h->SetLine(lines->Line(line - 1), line - 1);
        }
        // Token positions are 0-based: with the caret in column 5, a token starting at 4 or later
        // is no longer read, while one that starts before the caret is.
        if (h->GetEol() || (line == caretLine && h->GetTokenPos() >= caretColumn - 1))
            break;
        const int kind = h->GetTokenKindOrdinal();
        if (isSkipped(kind)) {
            h->Next();
            continue;
        }
        const QString text = h->GetToken();
        switch (kind) {
        case stkPhpIdentifier:
        case stkPhpKey:
        case stkPhpFunction:
        case stkPhpConst:
        case stkPhpMethod:
            pending = text;
            if (text != QLatin1String("$") && text != QLatin1String("$$")) {
                // The flag describes the latest name read: in "function foo(" the word function
                // sets afterFunction, and foo then turns that into declaration. A later name that
                // does not follow "function" clears it.
                declaration = afterFunction;
                afterFunction = text.compare(QLatin1String("function"), Qt::CaseInsensitive) == 0;
            }
            break;
        case stkPhpSymbol:
            if (text == QLatin1String("->") || text == QLatin1String("::")) {
                // Stays set across the name that follows, so that the "(" after it is pushed as a
                // method call.
                method = true;
                pending.clear();
                break;
            }
            if (text == QLatin1String("("))
                pushCall(pending, method, h->GetTokenPos() + 2, line);
            else if (text == QLatin1String(")") && FTop >= 0)
                --FTop;
            else if (text == QLatin1String(",") && FTop >= 0)
                ++FStack[size_t(FTop)].ArgIndex;
            pending.clear();
            method = false;
            break;
        default:
            pending.clear();
            method = false;
            break;
        }
        h->Next();
    }
    // Drops grouping parentheses still open at the caret: in "foo(1, (2" the unnamed entry goes
    // and foo remains with argument index 1.
    while (FTop >= 0 && FStack[size_t(FTop)].Name.isEmpty())
        --FTop;
    if (FTop < 0 || declaration)
        return false;
    call = FStack[size_t(FTop)];
    return true;
}

void TCodeParamHint::Build(const TCodeParamStackItem &call,
                           const std::vector<const TCodeContainer *> &containers,
                           bool showDescription, TCodeParamHintResult &result)
{
    result = TCodeParamHintResult();
    // An empty remembered name forces a new search, which is how Forget takes effect.
    if (call.Name != FFunctionName || FFunctionName.isEmpty()) {
        FFunctionName = call.Name;
        FCandidates.Clear();
        const QByteArray name = call.Name.toUtf8();
        // Takes at most one function from a list, matching the name without regard to case.
        auto find = [&](const TCodeItemSortedList &functions) {
            int at = 0;
            if (functions.FindNameCI(name, at) && at < functions.Count())
                FCandidates.Insert(functions.Get(at));
        };
        for (const TCodeContainer *container : containers) {
            find(container->Functions);
            for (const TCodeItem *cls : container->Classes)
                if (cls->Members())
                    find(cls->Members()->Functions);
        }
    }
    // Provisional: the candidates can still be dropped below, so the value is set again from the
    // finished lines.
    result.MayShow = FCandidates.Count() > 0;
    if (!result.MayShow)
        return;
    // Part 0 of a line is the head with the function name, so argument index 0 makes part 1 bold.
    result.BoldIndex = call.ArgIndex + 1;
    result.CallLine = call.Line;
    result.CallColumn = call.Column;
    const int candidates = FCandidates.Count();
    // Runs backwards because lines are prepended, which leaves the signatures in candidate order.
    for (int i = candidates - 1; i >= 0; --i) {
        const TCodeItem *function = FCandidates.Get(i);
        const TCodeClassContainer *owner = function->FunctionOwner();
        // A call after "->" or "::" takes functions that have an owner, a plain call those without
        // one.
        if ((owner != nullptr) != call.IsMethod)
            continue;
        QString line = QStringLiteral("\"");
        if (owner)
            line += QStringLiteral("\\color{clNavy}%1\\color{clBlack}::").arg(owner->OwnerName());
        // For foo with a required $a the finished line is "\color{clGreen}foo\color{clBlack}(",
        // "$a;", ")".
        line += QStringLiteral("\\color{clGreen}%1\\color{clBlack}(\",").arg(function->NameText());
        int count = 0;
        for (const TCodeItem *param = function->FirstParam(); param; param = param->Next) {
            line += QStringLiteral(" \"%1;\",").arg(hintParameter(param));
            ++count;
        }
        if (count == 0)
            line += QStringLiteral(" \"void\", \")\"");
        else
            line += QStringLiteral(" \")\"");
        line = line.trimmed();
        // With two parameters, argument index 2 rules the signature out; one without parameters is
        // kept whatever the index.
        if (count > 0 && call.ArgIndex >= count)
            continue;
        if (result.Lines.contains(line))
            continue;
        result.Lines.prepend(line);
        if (!showDescription || !function->Doc)
            continue;
        const QString doc = function->Doc->NameText().trimmed();
        // With one or two candidates the whole doc text is shown. The count includes candidates
        // that were skipped for their owner or argument count.
        if (candidates < 3) {
            const QStringList docLines =
                doc.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
            // Index 0 holds the signature just prepended, so inserting from 1 on puts the doc
            // lines below it in their own order.
            for (int d = 0; d < docLines.size(); ++d)
                result.Lines.insert(1 + d,
                                    QStringLiteral("\"\\color{clGray}%1\"").arg(docLines.at(d)));
        } else {
            result.Lines.insert(1, QStringLiteral("\"\\color{clGray}") + shortDescription(doc) +
                                       QLatin1Char('"'));
        }
    }
    result.MayShow = !result.Lines.isEmpty();
}

QStringList TCodeParamHint::SplitParts(const QString &line)
{
    // A description line is one part from its first quotation mark to its last: the text it
    // shows keeps its own quotes (a default value "SimpleXMLElement").
    static const QString description = QStringLiteral("\"\\color{clGray}");
    if (line.startsWith(description)) {
        const qsizetype end = line.lastIndexOf(QLatin1Char('"'));
        return {end > 0 ? line.mid(1, end - 1) : line.mid(1)};
    }
    QStringList parts;
    qsizetype i = 0;
    // Pairs up the quotation marks and ignores what stands between the pairs, so "foo(", "$a;",
    // ")" gives three parts. An unclosed quote ends the scan.
    while ((i = line.indexOf(QLatin1Char('"'), i)) >= 0) {
        const qsizetype end = line.indexOf(QLatin1Char('"'), i + 1);
        if (end < 0)
            break;
        parts.append(line.mid(i + 1, end - i - 1));
        i = end + 1;
    }
    return parts;
}
