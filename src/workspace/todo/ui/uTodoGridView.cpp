/*
 * Turns mouse actions on the grid and its two headers into calls on the model. A header click
 * picks a direction and sorts, and a dragged row indicator becomes a move of the model's row. A
 * click on the delete mark is only reported by a signal; the owner decides what happens to the
 * row. The view keeps the row header's visual order equal to the model's order, which the row
 * numbers used here depend on.
 */
#include "workspace/todo/ui/uTodoGridView.h"

#include "workspace/todo/ui/uTodoGridModel.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

TTodoGridView::TTodoGridView(TTodoGridModel *model, QWidget *parent)
    : QTableView(parent), FModel(model)
{
    setModel(model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setShowGrid(true);
    // Without tracking, mouseMoveEvent would come only while a button is held and the hand cursor
    // would not follow the pointer.
    setMouseTracking(true);
    setWordWrap(false);

    QHeaderView *header = horizontalHeader();
    header->setSectionsMovable(false);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    connect(header, &QHeaderView::sectionClicked, this, &TTodoGridView::headerClicked);

    // The row indicator: rows are moved by dragging it.
    QHeaderView *rows = verticalHeader();
    rows->setSectionsMovable(true);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    rows->setFixedWidth(14);
    connect(rows, &QHeaderView::sectionMoved, this, &TTodoGridView::rowDragged);

    for (int column = 0; column < model->columnCount(); ++column)
        setColumnWidth(column, model->Table().Columns.at(column).Width);
}

int TTodoGridView::SelectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TTodoGridView::SelectRow(int row)
{
    // A row out of range clears the selection; the panel passes -1 after deleting the last
    // remaining row.
    if (row < 0 || row >= FModel->rowCount()) {
        clearSelection();
        return;
    }
    // Stays in the current column; with no current cell the column is -1 and becomes 0.
    const QModelIndex index = FModel->index(row, qMax(0, currentIndex().column()));
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
}

void TTodoGridView::headerClicked(int section)
{
    QHeaderView *header = horizontalHeader();
    // Read before the indicator changes: the first click on a column sorts ascending, the second
    // descending, the third ascending again.
    const bool again = header->isSortIndicatorShown() && header->sortIndicatorSection() == section;
    const Qt::SortOrder order = again && header->sortIndicatorOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    header->setSortIndicatorShown(true);
    header->setSortIndicator(section, order);
    FModel->sort(section, order);
}

void TTodoGridView::rowDragged(int logical, int oldVisual, int newVisual)
{
    Q_UNUSED(logical);
    // The header only shows where the row went: the model moves it, and the indicator's
    // order goes back to the rows' own.
    QHeaderView *rows = verticalHeader();
    {
        // Moving the section back emits sectionMoved too, which would call this slot again.
        const QSignalBlocker block(rows);
        rows->moveSection(newVisual, oldVisual);
    }
    // The model wants the row to insert before: dragging row 1 down to 3 passes 4, dragging row 3
    // up to 1 passes 1.
    FModel->moveRow(QModelIndex(), oldVisual, QModelIndex(),
                    newVisual > oldVisual ? newVisual + 1 : newVisual);
    SelectRow(newVisual);
}

void TTodoGridView::paintEvent(QPaintEvent *event)
{
    // The message goes on top of what the base class has painted.
    QTableView::paintEvent(event);
    if (FModel->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     tr("There are no items to show."));
}

void TTodoGridView::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.column() == FModel->ImageColumn())
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    QTableView::mouseMoveEvent(event);
}

void TTodoGridView::mouseReleaseEvent(QMouseEvent *event)
{
    // The cell is looked up before the base class handles the release, and the signal goes out
    // after it, so a slot that deletes the row runs once the view is done with the event.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && index.isValid() &&
        index.column() == FModel->ImageColumn())
        emit deleteCellClicked(index.row());
}
