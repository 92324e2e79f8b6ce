/*
 * Turns a project's filter entries into eight lists, a wildcard and a regular expression list for
 * each of the file and folder includes and excludes, and answers whether a bare name is accepted.
 * Loading does the costly work once: wildcards are upper-cased and sorted by shape, and
 * expressions are compiled. A query then goes through accept, which takes the targets the includes
 * grant and removes those the excludes match. Targets travel as bits, 1 for the code parser and 2
 * for the project list, so one pass can answer for both. Queries only read the lists, so they
 * reflect the last load or clear.
 */
#include "codeintel/ProjectFilter.h"

namespace {

// Only ASCII letters change case; every other character stays as it is.
QString upperAscii(const QString &s)
{
    // Patterns folded here are compared with text folded by TUpperAsciiChar, so both must change
    // exactly the same characters or a letter could stop matching itself.
    QString r = s;
    for (QChar &c : r) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return r;
}

// The two Fold types tell matchFrom how to read a text character. Only the text side is folded;
// the pattern is compared as stored.
struct TExactChar
{
    static char16_t of(QChar c) { return c.unicode(); }
};

// The text's characters as upper-case ASCII, for a pattern stored upper-cased.
struct TUpperAsciiChar
{
    static char16_t of(QChar c)
    {
        const char16_t u = c.unicode();
        return u >= 'a' && u <= 'z' ? char16_t(u - 'a' + 'A') : u;
    }
};

// Walks pattern and text together and recurses only at a star. For "a*b" on "acbdb" the star first
// stops at the "b" at index 2, where the rest fails because "db" is left over; it then moves on to
// index 4, where the rest matches.
template <typename Fold>
bool matchFrom(const QChar *p, const QChar *pEnd, const QChar *t, const QChar *tEnd)
{
    for (;;) {
        // Must come before the end-of-text test: a single last star also matches nothing, so "a*"
        // accepts "a", while "a**" and "a?" do not.
        if (pEnd - p == 1 && *p == QLatin1Char('*'))
            return true;
        if (t == tEnd && p != pEnd)
            return false;
        if (t == tEnd && p == pEnd)
            return true;
        if (p == pEnd)
            return false;
        if (*p == QLatin1Char('*')) {
            // A plain character after the star: the rest can only begin where it stands.
            if (p + 1 != pEnd && p[1] != QLatin1Char('*') && p[1] != QLatin1Char('?')) {
                while (t != tEnd && Fold::of(*t) != p[1].unicode())
                    ++t;
                if (t == tEnd)
                    return false;
            }
            // The pattern stays on the star when this attempt fails, so the next round retries the
            // rest one character further along.
            if (matchFrom<Fold>(p + 1, pEnd, t, tEnd))
                return true;
            ++t; // the star takes one more character
            continue;
        }
        if (*p != QLatin1Char('?') && p->unicode() != Fold::of(*t))
            return false;
        ++p;
        ++t;
    }
}

template <typename Fold> bool matchWildcard(QStringView pattern, QStringView text)
{
    // Names of any length compare in full.
    return matchFrom<Fold>(pattern.data(), pattern.data() + pattern.size(), text.data(),
                           text.data() + text.size());
}

// True when the text, upper-cased as TUpperAsciiChar does, holds the upper-cased literal at `at`.
bool foldedAt(QStringView text, qsizetype at, QStringView literal)
{
    // There is no bounds check here: the caller makes sure that `at` is not negative and that the
    // literal fits in the text from there.
    const QChar *t = text.data() + at;
    for (QChar c : literal) {
        if (TUpperAsciiChar::of(*t++) != c.unicode())
            return false;
    }
    return true;
}

// The bits equal 1 << target of the public enum, so they can be masked directly with the targets a
// query passes.
int kindOf(const TProjectFilterItem &item)
{
    return (item.IsForParser ? 1 : 0) | (item.IsForProject ? 2 : 0);
}

} // namespace

bool MatchWildcard(QStringView pattern, QStringView text)
{
    return matchWildcard<TExactChar>(pattern, text);
}

TProjectFilterClass::TProjectFilterClass() = default;

void TProjectFilterClass::shapeWildcard(TEntry &entry)
{
    const QString &p = entry.Pattern;
    const bool starFirst = p.startsWith(QLatin1Char('*'));
    // The size test keeps the one star of "*" from counting as both first and last, which would
    // make the slice length below -1.
    const bool starLast = p.size() > 1 && p.endsWith(QLatin1Char('*'));
    const QStringView inner = QStringView(p).sliced(
        starFirst ? 1 : 0, p.size() - (starFirst ? 1 : 0) - (starLast ? 1 : 0));
    entry.Shape = wsGeneral;
    if (p == QLatin1String("*")) {
        // "**" does not come here: its inner text is empty, so it stays general and needs at least
        // one character.
        entry.Shape = wsAny;
    } else if (!inner.isEmpty() && !inner.contains(QLatin1Char('*')) &&
               !inner.contains(QLatin1Char('?'))) {
        entry.Shape =
            starFirst ? (starLast ? wsContains : wsSuffix) : (starLast ? wsPrefix : wsExact);
        entry.Literal = inner.toString();
    }
}

bool TProjectFilterClass::matchShaped(const TEntry &entry, QStringView name)
{
    const QStringView literal(entry.Literal);
    // Negative when the name is shorter than the literal. For "*.php" on "index.php" it is 9 - 4 =
    // 5, the only place where the suffix can start.
    const qsizetype room = name.size() - literal.size();
    switch (entry.Shape) {
    case wsAny:
        return true;
    case wsExact:
        return room == 0 && foldedAt(name, 0, literal);
    case wsPrefix:
        return room >= 0 && foldedAt(name, 0, literal);
    case wsSuffix:
        return room >= 0 && foldedAt(name, room, literal);
    case wsContains:
        // From the end: a name holds the text of such a pattern ("*.php*") mostly at its end.
        for (qsizetype at = room; at >= 0; --at) {
            // Taking the first character is valid because shapeWildcard gives this shape only to a
            // non-empty literal.
            if (TUpperAsciiChar::of(name[at]) == literal.front() && foldedAt(name, at, literal))
                return true;
        }
        return false;
    case wsGeneral:
        break;
    }
    return matchWildcard<TUpperAsciiChar>(entry.Pattern, name);
}

void TProjectFilterClass::loadPair(const QList<TProjectFilterItem> &items, TEntryList &wildcards,
                                   TEntryList &regExprs)
{
    wildcards.clear();
    regExprs.clear();
    for (const TProjectFilterItem &item : items) {
        if (item.MatchPattern.isEmpty())
            continue;
        TEntry entry;
        entry.Kind = kindOf(item);
        if (item.RegExpr) {
            entry.Pattern = item.MatchPattern;
            entry.Expression =
                QRegularExpression(item.MatchPattern, QRegularExpression::CaseInsensitiveOption);
            if (!entry.Expression.isValid())
                continue; // an expression that cannot be used is left out
            // Compiled once here rather than at the first name it is tested on.
            entry.Expression.optimize();
            regExprs.append(entry);
        } else {
            // Upper-cased before shaping, since the literal is cut from the pattern and foldedAt
            // expects it folded.
            entry.Pattern = upperAscii(item.MatchPattern);
            shapeWildcard(entry);
            wildcards.append(entry);
        }
    }
}

void TProjectFilterClass::LoadFromProject(const TProjectFilterSettings &filter)
{
    loadPair(filter.FileIncludes, FFileIncludeMasks, FFileIncludeRegExprs);
    loadPair(filter.FileExcludes, FFileExcludeMasks, FFileExcludeRegExprs);
    loadPair(filter.FolderIncludes, FFolderIncludeMasks, FFolderIncludeRegExprs);
    loadPair(filter.FolderExcludes, FFolderExcludeMasks, FFolderExcludeRegExprs);
}

void TProjectFilterClass::Clear()
{
    for (TEntryList *list : {&FFileIncludeMasks, &FFileExcludeMasks, &FFolderIncludeMasks,
                             &FFolderExcludeMasks, &FFileIncludeRegExprs, &FFileExcludeRegExprs,
                             &FFolderIncludeRegExprs, &FFolderExcludeRegExprs})
        list->clear();
}

bool TProjectFilterClass::HasFilters() const
{
    for (const TEntryList *list :
         {&FFileIncludeMasks, &FFileExcludeMasks, &FFolderIncludeMasks, &FFolderExcludeMasks,
          &FFileIncludeRegExprs, &FFileExcludeRegExprs, &FFolderIncludeRegExprs,
          &FFolderExcludeRegExprs}) {
        if (!list->isEmpty())
            return true;
    }
    return false;
}

int TProjectFilterClass::matches(const TEntryList &wildcards, const TEntryList &regExprs,
                                 QStringView name, int targets) const
{
    int found = 0;
    for (const TEntry &e : wildcards) {
        // Targets already found are masked out, so an entry that could add nothing new is not
        // matched at all.
        if ((e.Kind & targets & ~found) && matchShaped(e, name)) {
            found |= e.Kind & targets;
            if (found == targets)
                return found;
        }
    }
    // An expression may match anywhere in the name unless it anchors itself: "php" also matches
    // "php.ini".
    for (const TEntry &e : regExprs) {
        if (!(e.Kind & targets & ~found))
            continue;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        if (e.Expression.matchView(name).hasMatch())
#else
        if (e.Expression.match(name).hasMatch())
#endif
        {
            found |= e.Kind & targets;
            if (found == targets)
                return found;
        }
    }
    return found;
}

int TProjectFilterClass::accept(const TEntryList &includeWildcards,
                                const TEntryList &includeRegExprs,
                                const TEntryList &excludeWildcards,
                                const TEntryList &excludeRegExprs, QStringView name,
                                int targets) const
{
    // With no include entries everything is included. The test looks at whole lists, not at single
    // targets: if the only include is "*.php" for the parser, "a.php" asked with targets 3 gives
    // 1, and the project list gets nothing.
    const int included = includeWildcards.isEmpty() && includeRegExprs.isEmpty()
                             ? targets
                             : matches(includeWildcards, includeRegExprs, name, targets);
    if (!included || (excludeWildcards.isEmpty() && excludeRegExprs.isEmpty()))
        return included;
    // Excludes win over includes and are tested only for the targets still granted: included 3
    // with an exclude matching for the parser gives 3 & ~1 = 2.
    return included & ~matches(excludeWildcards, excludeRegExprs, name, included);
}

bool TProjectFilterClass::AcceptFile(QStringView fileName, int target) const
{
    return AcceptedFileTargets(fileName, 1 << target) != 0;
}

bool TProjectFilterClass::AcceptFolder(QStringView folderName, int target) const
{
    return AcceptedFolderTargets(folderName, 1 << target) != 0;
}

int TProjectFilterClass::AcceptedFileTargets(QStringView fileName, int targets) const
{
    return accept(FFileIncludeMasks, FFileIncludeRegExprs, FFileExcludeMasks, FFileExcludeRegExprs,
                  fileName, targets);
}

int TProjectFilterClass::AcceptedFolderTargets(QStringView folderName, int targets) const
{
    return accept(FFolderIncludeMasks, FFolderIncludeRegExprs, FFolderExcludeMasks,
                  FFolderExcludeRegExprs, folderName, targets);
}
