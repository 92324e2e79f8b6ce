/*
 * Flattens a parsed file's model into rows, one per declaration, and formats a row as a line of
 * tab-separated text. CodeDeclarations collects the rows container by container, using a work list
 * instead of recursion for class and interface members, and sorts them by position at the end.
 * Rows keep pointers to the model's items, so Item is valid only while the model lives.
 */
#include "codeintel/CodeModelText.h"

#include "codeintel/CodeContainer.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

QString kindName(const TCodeItem *item)
{
    switch (item->Kind) {
    case cikFunction:
        return QStringLiteral("function");
    case cikVariable:
        return QStringLiteral("variable");
    case cikConstant:
        return QStringLiteral("constant");
    case cikClass:
        return QStringLiteral("class");
    case cikInterface:
        return QStringLiteral("interface");
    case cikInclude:
        return CodeIncludeKindName(item->IncludeKind());
    default:
        return QString::number(item->Kind);
    }
}

} // namespace

// Gives text such as "&$a, $b = 1". A null function or one without parameters gives an empty
// string.
QString CodeParameterText(const TCodeItem *function)
{
    QStringList parts;
    for (const TCodeItem *p = function ? function->FirstParam() : nullptr; p; p = p->Next) {
        QString text = p->ByRef() ? QStringLiteral("&$") : QStringLiteral("$");
        text += p->NameText();
        if (p->Optional() && p->HasDefaultValue())
            text += QStringLiteral(" = ") + p->DefaultValueText();
        parts.append(text);
    }
    return parts.join(QStringLiteral(", "));
}

QList<TCodeDeclarationRow> CodeDeclarations(const TCodeFileContainer &file)
{
    QList<TCodeDeclarationRow> rows;
    struct TWork
    {
        const TCodeContainer *Container;
        QString Owner;
    };
    std::vector<TWork> work{{&file, QString()}};
    auto addList = [&rows, &work](const TCodeItemSortedList &list, const QString &owner) {
        // A list entry may head a chain of items with the same name, so the inner loop follows
        // Next to give duplicates their own rows.
        for (const TCodeItem *head : list) {
            for (const TCodeItem *item = head; item; item = item->Next) {
                TCodeDeclarationRow row;
                row.Kind = kindName(item);
                row.Name = item->NameText();
                row.Owner = owner;
                row.Line = item->Line;
                // Columns in rows count from zero: Char 5 becomes column 4.
                row.Column = item->Char - 1;
                if (item->Kind == cikFunction)
                    row.Parameters = CodeParameterText(item);
                row.Item = item;
                rows.append(row);
                if ((item->Kind == cikClass || item->Kind == cikInterface) && item->Members())
                    work.push_back({item->Members(), row.Name});
            }
        }
    };
    addList(file.Includes, QString());
    while (!work.empty()) {
        // Copied before the pop, since addList may push to work and move its elements.
        const TWork w = work.back();
        work.pop_back();
        addList(w.Container->Constants, w.Owner);
        addList(w.Container->Functions, w.Owner);
        addList(w.Container->Variables, w.Owner);
        addList(w.Container->Interfaces, w.Owner);
        addList(w.Container->Classes, w.Owner);
    }
    // Containers are taken last in, first out, so only this sort restores source order. Being
    // stable, it leaves rows at the same position in the order they were collected.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TCodeDeclarationRow &a, const TCodeDeclarationRow &b) {
                         return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
                     });
    return rows;
}

// An empty owner or parameter text still takes its place between tabs, so each field keeps its
// column.
QString CodeDeclarationLine(const QString &fileName, const TCodeDeclarationRow &row)
{
    return QStringList{fileName,
                       row.Kind,
                       row.Name,
                       row.Owner,
                       QString::number(row.Line),
                       QString::number(row.Column),
                       row.Parameters}
        .join(QLatin1Char('\t'));
}
