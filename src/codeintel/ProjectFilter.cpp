#include "codeintel/ProjectFilter.h"

namespace {

// Only ASCII letters change case; every other character stays as it is.
QString upperAscii(const QString &s)
{
    QString r = s;
    for (QChar &c : r) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return r;
}

bool matchFrom(const QChar *p, const QChar *pEnd, const QChar *t, const QChar *tEnd)
{
    for (;;) {
        if (pEnd - p == 1 && *p == QLatin1Char('*'))
            return true;
        if (t == tEnd && p != pEnd)
            return false;
        if (t == tEnd && p == pEnd)
            return true;
        if (p == pEnd)
            return false;
        if (*p == QLatin1Char('*')) {
            if (matchFrom(p + 1, pEnd, t, tEnd))
                return true;
            ++t; // the star takes one more character
            continue;
        }
        if (*p != QLatin1Char('?') && *p != *t)
            return false;
        ++p;
        ++t;
    }
}

int kindOf(const TProjectFilterItem &item)
{
    return (item.IsForParser ? 1 : 0) | (item.IsForProject ? 2 : 0);
}

} // namespace

bool MatchWildcard(const QString &pattern, const QString &text)
{
    // Names of any length compare in full.
    return matchFrom(pattern.constData(), pattern.constData() + pattern.size(), text.constData(),
                     text.constData() + text.size());
}

TProjectFilterClass::TProjectFilterClass()
{
    FRegExpr.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
}

void TProjectFilterClass::loadPair(const QList<TProjectFilterItem> &items, TEntryList &wildcards,
                                   TEntryList &regExprs)
{
    wildcards.clear();
    regExprs.clear();
    for (const TProjectFilterItem &item : items) {
        if (item.MatchPattern.isEmpty())
            continue;
        const int kind = kindOf(item);
        if (item.RegExpr) {
            FRegExpr.setPattern(item.MatchPattern);
            if (!FRegExpr.isValid())
                continue; // an expression that cannot be used is left out
            regExprs.append({item.MatchPattern, kind});
        } else {
            wildcards.append({upperAscii(item.MatchPattern), kind});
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

bool TProjectFilterClass::matches(const TEntryList &wildcards, const TEntryList &regExprs,
                                  const QString &name, int target)
{
    const int bit = 1 << target;
    if (!wildcards.isEmpty()) {
        const QString upper = upperAscii(name);
        for (const TEntry &e : wildcards) {
            if ((e.Kind & bit) && MatchWildcard(e.Pattern, upper))
                return true;
        }
    }
    for (const TEntry &e : regExprs) {
        if (!(e.Kind & bit))
            continue;
        FRegExpr.setPattern(e.Pattern);
        if (FRegExpr.match(name).hasMatch())
            return true;
    }
    return false;
}

bool TProjectFilterClass::accept(const TEntryList &includeWildcards,
                                 const TEntryList &includeRegExprs,
                                 const TEntryList &excludeWildcards,
                                 const TEntryList &excludeRegExprs, const QString &name, int target)
{
    const bool included = (includeWildcards.isEmpty() && includeRegExprs.isEmpty()) ||
                          matches(includeWildcards, includeRegExprs, name, target);
    if (!included)
        return false;
    if (excludeWildcards.isEmpty() && excludeRegExprs.isEmpty())
        return true;
    return !matches(excludeWildcards, excludeRegExprs, name, target);
}

bool TProjectFilterClass::AcceptFile(const QString &fileName, int target)
{
    return accept(FFileIncludeMasks, FFileIncludeRegExprs, FFileExcludeMasks, FFileExcludeRegExprs,
                  fileName, target);
}

bool TProjectFilterClass::AcceptFolder(const QString &folderName, int target)
{
    return accept(FFolderIncludeMasks, FFolderIncludeRegExprs, FFolderExcludeMasks,
                  FFolderExcludeRegExprs, folderName, target);
}
