#pragma once

#include "workspace/ftp/ui/FtpListView.h"

#include <QItemSelectionModel>
#include <QStringList>

#include <algorithm>

// What a test reads of the FTP list's rows, and how it selects one without the mouse.

// The text a row shows in a column.
inline QString shownText(const TFtpListView &list, int row, int column)
{
    return list.Model()->index(row, column).data().toString();
}

// The names the rows show, top to bottom.
inline QStringList names(const TFtpListView &list)
{
    QStringList result;
    for (int i = 0; i < list.Count(); ++i)
        result.append(shownText(list, i, TFtpListView::colName));
    return result;
}

inline bool isSelected(const TFtpListView &list, int row)
{
    return row >= 0 && list.selectionModel()->isRowSelected(row);
}

// Adds a row to the selection.
inline void selectRow(TFtpListView &list, int row)
{
    list.selectionModel()->select(list.IndexOf(row),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Where a row is in the list's viewport.
inline QRect rowRect(const TFtpListView &list, int row)
{
    return list.visualRect(list.IndexOf(row));
}

// Scrolls a row into the list's view; true once it is shown there, with the point to click it:
// near the start of the row, as a very long name makes the row wider than the list. The list
// may lay itself out anew meanwhile, so a test asks again until it holds (QTRY_VERIFY).
inline bool showRow(TFtpListView &list, int row, QPoint *at)
{
    list.scrollTo(list.IndexOf(row));
    const QRect shown = rowRect(list, row);
    *at = QPoint(std::max(shown.left(), 0) + 8, shown.center().y());
    return list.viewport()->rect().contains(*at);
}
