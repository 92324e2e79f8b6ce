/*
 * Serves the provider's shown items straight to a Qt view and keeps no copy, so a change in the
 * shown list needs Refresh before the view reads it again.
 */
#include "codeintel/insight/ui/uCompletionListModel.h"

#include "codeintel/insight/uCodeInsight.h"

void TCompletionListModel::SetProvider(TCodeInsight *provider)
{
    beginResetModel();
    FProvider = provider;
    endResetModel();
}

void TCompletionListModel::Refresh()
{
    beginResetModel();
    endResetModel();
}

int TCompletionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !FProvider ? 0 : FProvider->ShownCount();
}

QVariant TCompletionListModel::data(const QModelIndex &index, int role) const
{
    if (!FProvider || !index.isValid() || index.row() >= FProvider->ShownCount())
        return QVariant();
    // remove takes out every mark, so texts with one or two marks both come out plain.
    if (role == Qt::ToolTipRole || role == Qt::DisplayRole)
        return FProvider->GetDisplayText(index.row()).remove(CodeCompletionColumnMark);
    return QVariant();
}
