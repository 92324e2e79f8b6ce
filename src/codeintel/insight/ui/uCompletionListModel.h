#pragma once

#include <QAbstractListModel>

class TCodeInsight;

// The shown items of a completion provider as rows of a list: a row's index is the item's index in
// the provider's shown list. The tooltip is the display text without its column marks.
class TCompletionListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void SetProvider(TCodeInsight *provider);
    TCodeInsight *Provider() const { return FProvider; }
    // The provider's shown list changed.
    void Refresh();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    TCodeInsight *FProvider = nullptr;
};
