#include "workspace/search/uSearchEngineResults.h"

#include <algorithm>

namespace {

// Names in the order of the list: without regard to case, then exactly, so that every name has
// one place.
bool nameBefore(const QString &a, const QString &b)
{
    // The characters both names share from the start fold alike, so the comparison without
    // regard to case starts after them (before a shared high surrogate, which folds with the
    // character after it).
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype same = std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin();
    if (same == a.size() && same == b.size())
        return false;
    if (same > 0 && a[same - 1].isHighSurrogate())
        --same;
    const int c =
        QStringView(a).sliced(same).compare(QStringView(b).sliced(same), Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

void TSearchEngineFileItem::AddLine(const QString &text, const TSearchEngineItem &item)
{
    FLines.append(text);
    FItems.append(item);
    FMatchCount += int(item.Matches.size());
}

void TSearchEngineFileItem::Clear()
{
    FLines.clear();
    FItems.clear();
    FMatchCount = 0;
}

std::size_t TSearchEngineList::lowerBound(const QString &fileName) const
{
    const auto it =
        std::lower_bound(FItems.begin(), FItems.end(), fileName,
                         [](const std::unique_ptr<TSearchEngineFileItem> &item,
                            const QString &name) { return nameBefore(item->FileName(), name); });
    return std::size_t(it - FItems.begin());
}

TSearchEngineFileItem *TSearchEngineList::FindOrAdd(const QString &fileName)
{
    const std::size_t i = lowerBound(fileName);
    if (i < FItems.size() && FItems[i]->FileName() == fileName)
        return FItems[i].get();
    auto item = std::make_unique<TSearchEngineFileItem>(fileName);
    TSearchEngineFileItem *result = item.get();
    FItems.insert(FItems.begin() + std::ptrdiff_t(i), std::move(item));
    return result;
}

void TSearchEngineList::Add(std::unique_ptr<TSearchEngineFileItem> item)
{
    const std::size_t i = lowerBound(item->FileName());
    if (i < FItems.size() && FItems[i]->FileName() == item->FileName())
        FItems[i] = std::move(item);
    else
        FItems.insert(FItems.begin() + std::ptrdiff_t(i), std::move(item));
}

void TSearchEngineList::Clear()
{
    FItems.clear();
}

int TSearchEngineList::TotalMatches() const
{
    int total = 0;
    for (const auto &item : FItems)
        total += item->MatchCount();
    return total;
}
