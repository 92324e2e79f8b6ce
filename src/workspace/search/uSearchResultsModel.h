#pragma once

#include <QAbstractItemModel>

#include <memory>

class TSearchEngineList;

// The results of the last find all or replace all as a tree: one root line with the search text
// and the total, under it a line per file with its count, under each file its result lines.
// Rows are read from the results when a view asks for them: nothing is made per row, so a
// result of any size is shown at once.
class TSearchResultsModel : public QAbstractItemModel
{
public:
    // The markup of a line (bold and coloured pieces, markup characters escaped).
    static constexpr int MarkupRole = Qt::UserRole + 1;
    enum class TLevel
    {
        None,
        Root,
        File,
        Line
    };

    explicit TSearchResultsModel(QObject *parent = nullptr);

    // Shows these results (a null list shows a root line alone).
    void SetResults(std::shared_ptr<const TSearchEngineList> results, const QString &searchText,
                    const QString &replaceText, bool isReplaceAll);
    // No lines at all.
    void Clear();
    const std::shared_ptr<const TSearchEngineList> &Results() const { return FResults; }

    QModelIndex RootIndex() const;
    TLevel Level(const QModelIndex &index) const;
    // The file item's index of a file or result line, -1 for others.
    int FileOf(const QModelIndex &index) const;
    QString MarkupText(const QModelIndex &index) const;
    // "&" to "&amp;", "<" to "&lt;", ">" to "&gt;".
    static QString EscapeMarkup(const QString &text);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QString lineMarkup(int file, int line) const;

    std::shared_ptr<const TSearchEngineList> FResults;
    bool FShown = false;
    QString FSearchText;
    QString FReplaceText;
    bool FIsReplaceAll = false;
};
