/*
 * Presents search results as a tree of three levels, a root, its files and their result lines,
 * without storing a node for any of them. Each index carries an id that tells its level and, for a
 * line, its file; the navigation methods work from that id and the row. SetResults and Clear swap
 * the shared list inside a model reset, so indexes held from before are no longer valid. Texts are
 * built on request as markup, with search texts, file names and line texts escaped.
 */
#include "workspace/search/uSearchResultsModel.h"

#include "workspace/search/uSearchEngineResults.h"

namespace {

// An index's internal id says where it is: the root line, a file line, or a result line of the
// file (its index plus kLineOfFile).
constexpr quintptr kRootId = 0;
constexpr quintptr kFileId = 1;
// Must stay the highest of the three, as each id from here up is read as a line: those of file 3
// have id 5, and FileOf takes the 2 off again.
constexpr quintptr kLineOfFile = 2;

constexpr char kCount[] = "<font color=\"#FF0000\">(%1)</font>";

QString countMarkup(qsizetype count)
{
    return QString::fromLatin1(kCount).arg(count);
}

} // namespace

TSearchResultsModel::TSearchResultsModel(QObject *parent) : QAbstractItemModel(parent) {}

void TSearchResultsModel::SetResults(std::shared_ptr<const TSearchEngineList> results,
                                     const QString &searchText, const QString &replaceText,
                                     bool isReplaceAll)
{
    beginResetModel();
    FResults = std::move(results);
    FShown = true;
    // Escaped once here, as the root line may be asked for many times.
    FSearchText = EscapeMarkup(searchText);
    FReplaceText = EscapeMarkup(replaceText);
    FIsReplaceAll = isReplaceAll;
    endResetModel();
}

void TSearchResultsModel::Clear()
{
    // Nothing is shown, so views are spared a needless reset.
    if (!FShown && !FResults)
        return;
    beginResetModel();
    FResults.reset();
    FShown = false;
    endResetModel();
}

QString TSearchResultsModel::EscapeMarkup(const QString &text)
{
    QString result = text;
    // "&" has to go first; otherwise the "&lt;" made from "<" would turn into "&amp;lt;".
    result.replace(u'&', QLatin1String("&amp;"));
    result.replace(u'<', QLatin1String("&lt;"));
    result.replace(u'>', QLatin1String("&gt;"));
    return result;
}

QModelIndex TSearchResultsModel::RootIndex() const
{
    // Invalid while nothing is shown, because the top level then has no rows.
    return index(0, 0);
}

TSearchResultsModel::TLevel TSearchResultsModel::Level(const QModelIndex &index) const
{
    // The id of another model's index means nothing here, so such an index has no level.
    if (!index.isValid() || index.model() != this)
        return TLevel::None;
    switch (index.internalId()) {
    case kRootId:
        return TLevel::Root;
    case kFileId:
        return TLevel::File;
    default:
        return TLevel::Line;
    }
}

int TSearchResultsModel::FileOf(const QModelIndex &index) const
{
    switch (Level(index)) {
    case TLevel::File:
        return index.row();
    case TLevel::Line:
        // The row of a line counts within its file, so the file comes from the id.
        return int(index.internalId() - kLineOfFile);
    default:
        return -1;
    }
}

QModelIndex TSearchResultsModel::index(int row, int column, const QModelIndex &parent) const
{
    // The row count also turns away parents that are lines or belong to another model, since both
    // have 0 rows.
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    switch (Level(parent)) {
    case TLevel::None:
        return createIndex(row, 0, kRootId);
    case TLevel::Root:
        return createIndex(row, 0, kFileId);
    case TLevel::File:
        return createIndex(row, 0, kLineOfFile + quintptr(parent.row()));
    default:
        return {};
    }
}

QModelIndex TSearchResultsModel::parent(const QModelIndex &child) const
{
    switch (Level(child)) {
    case TLevel::File:
        return createIndex(0, 0, kRootId);
    case TLevel::Line:
        // Has to equal the index that index() makes for the same file, in row, column and id, or
        // views would take them for two different items.
        return createIndex(FileOf(child), 0, kFileId);
    default:
        return {};
    }
}

int TSearchResultsModel::rowCount(const QModelIndex &parent) const
{
    switch (Level(parent)) {
    case TLevel::None:
        // An invalid parent stands for the top level, with one root line or none; a valid index
        // without a level belongs to another model and has no rows.
        return parent.isValid() ? 0 : int(FShown);
    case TLevel::Root:
        return FResults ? FResults->Count() : 0;
    case TLevel::File:
        return FResults && parent.row() < FResults->Count() ? FResults->Items(parent.row())->Count()
                                                            : 0;
    default:
        return 0;
    }
}

int TSearchResultsModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool TSearchResultsModel::hasChildren(const QModelIndex &parent) const
{
    return Level(parent) != TLevel::Line && rowCount(parent) > 0;
}

QVariant TSearchResultsModel::data(const QModelIndex &index, int role) const
{
    // The lines show only their markup, painted by the view: their plain text is empty.
    if (role != MarkupRole)
        return {};
    return MarkupText(index);
}

Qt::ItemFlags TSearchResultsModel::flags(const QModelIndex &index) const
{
    switch (Level(index)) {
    case TLevel::Root:
        // The root line never takes the selection.
        return Qt::ItemIsEnabled;
    case TLevel::File:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    case TLevel::Line:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    default:
        return Qt::NoItemFlags;
    }
}

QString TSearchResultsModel::MarkupText(const QModelIndex &index) const
{
    if (!FResults)
        return QString();
    const TLevel level = Level(index);
    if (level == TLevel::Root) {
        const QString count = countMarkup(FResults->TotalMatches());
        // Both texts are filled in by one call, so a "%2" typed in the search text is not taken
        // for the place of the replacement.
        if (FIsReplaceAll)
            return QStringLiteral("<b>\"%1\"</b> -&gt; <b>\"%2\"</b> ")
                       .arg(FSearchText, FReplaceText) +
                   count;
        return QStringLiteral("<b>\"%1\"</b>  ").arg(FSearchText) + count;
    }
    const int f = FileOf(index);
    // Also catches an index without a level, for which FileOf gives -1.
    if (f < 0 || f >= FResults->Count())
        return QString();
    if (level == TLevel::File) {
        const TSearchEngineFileItem *file = FResults->Items(f);
        return EscapeMarkup(file->FileName()) + u' ' + countMarkup(file->MatchCount());
    }
    return lineMarkup(f, index.row());
}

QString TSearchResultsModel::lineMarkup(int f, int l) const
{
    const TSearchEngineFileItem *file = FResults->Items(f);
    if (l < 0 || l >= file->Count())
        return QString();
    const QString &text = file->Lines(l);
    const TSearchEngineItem &line = file->Items(l);
    QString marked;
    // The line's indentation is left out: the panel shows where the line's text begins.
    int at = 0;
    // Match starts are 1-based. Trimming stops at the first match, so one that begins in the
    // indentation is still shown. For "    int a;" with a match at 9 this is 8, the trimming ends
    // at 4, and the result is "int <b>a</b>;".
    const int firstMatch =
        line.Matches.isEmpty() ? int(text.size()) : line.Matches.first().Start - 1;
    while (at < firstMatch && at < text.size() && text[at].isSpace())
        ++at;
    for (const TSearchEngineLineItem &m : line.Matches) {
        // Clamped between the end of the previous match and the end of the text, so no piece is
        // shown twice and no length becomes negative.
        const int start = qBound(at, m.Start - 1, int(text.size()));
        const int end = qBound(start, m.Start - 1 + m.Length, int(text.size()));
        marked += EscapeMarkup(text.mid(at, start - at)) + QStringLiteral("<b>") +
                  EscapeMarkup(text.mid(start, end - start)) + QStringLiteral("</b>");
        at = end;
    }
    marked += EscapeMarkup(text.mid(at));
    // The line's text is added after arg has run, so a "%1" in it stays as it is. LineIndex counts
    // from 0, the shown number from 1.
    return QStringLiteral("Line %1 ").arg(line.LineIndex + 1) + countMarkup(line.Matches.size()) +
           QStringLiteral(": ") + marked;
}
