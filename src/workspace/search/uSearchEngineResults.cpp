#include "workspace/search/uSearchEngineResults.h"

#include <algorithm>

namespace {

// Names in the order of the list: without regard to case, then exactly, so that every name has
// one place.
bool nameBefore(const QString &a, const QString &b)
{
    // The characters both names share from the start fold alike, so the comparison without
    // regard to case starts after them (before a shared high surrogate, which folds with the
    // character after it). ASCII letters fold to lower case; from the first other character on
    // the comparison is Qt's.
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = std::mismatch(a.begin(), a.begin() + n, b.begin()).first - a.begin();
    if (i == a.size() && i == b.size())
        return false;
    if (i > 0 && a[i - 1].isHighSurrogate())
        --i;
    int c = 0;
    for (; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80) {
            c = QStringView(a).sliced(i).compare(QStringView(b).sliced(i), Qt::CaseInsensitive);
            break;
        }
        x = x >= u'A' && x <= u'Z' ? char16_t(x + 32) : x;
        y = y >= u'A' && y <= u'Z' ? char16_t(y + 32) : y;
        if (x != y) {
            c = x < y ? -1 : 1;
            break;
        }
    }
    if (i == n && c == 0)
        c = a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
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

void TSearchEngineList::AddAll(std::vector<std::unique_ptr<TSearchEngineFileItem>> items)
{
    auto before = [](const std::unique_ptr<TSearchEngineFileItem> &x,
                     const std::unique_ptr<TSearchEngineFileItem> &y) {
        return nameBefore(x->FileName(), y->FileName());
    };
    // Names all in ASCII sort by their lower-case bytes, then exactly, as nameBefore orders them;
    // the keys are made once instead of at every comparison.
    std::vector<std::pair<QByteArray, std::size_t>> keys;
    keys.reserve(items.size());
    for (std::size_t i = 0; i < items.size() && keys.size() == i; ++i) {
        const QString &name = items[i]->FileName();
        QByteArray key(name.size(), Qt::Uninitialized);
        bool ascii = true;
        for (qsizetype c = 0; c < name.size() && ascii; ++c) {
            const char16_t u = name[c].unicode();
            ascii = u < 0x80;
            key[c] = char(u >= u'A' && u <= u'Z' ? u + 32 : u);
        }
        if (ascii)
            keys.emplace_back(std::move(key), i);
    }
    if (keys.size() == items.size()) {
        std::stable_sort(keys.begin(), keys.end(), [&items](const auto &x, const auto &y) {
            if (x.first != y.first)
                return x.first < y.first;
            return items[x.second]->FileName() < items[y.second]->FileName();
        });
        std::vector<std::unique_ptr<TSearchEngineFileItem>> sorted;
        sorted.reserve(items.size());
        for (const auto &key : keys)
            sorted.push_back(std::move(items[key.second]));
        items = std::move(sorted);
    } else {
        std::stable_sort(items.begin(), items.end(), before);
    }
    std::vector<std::unique_ptr<TSearchEngineFileItem>> merged;
    merged.reserve(FItems.size() + items.size());
    auto old = FItems.begin();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Of entries with one name the one added last stays.
        if (i + 1 < items.size() && items[i + 1]->FileName() == items[i]->FileName())
            continue;
        while (old != FItems.end() && before(*old, items[i]))
            merged.push_back(std::move(*old++));
        if (old != FItems.end() && (*old)->FileName() == items[i]->FileName())
            ++old;
        merged.push_back(std::move(items[i]));
    }
    while (old != FItems.end())
        merged.push_back(std::move(*old++));
    FItems = std::move(merged);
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
