#pragma once

#include <QTableView>

class TTodoGridModel;

// The todo or bug grid: rows selected whole and edited on a second click, moved by dragging their
// row indicator, sorted by a click on a column's header (by the column's kind), the delete mark
// under a hand cursor, and "There are no items to show." while empty.
class TTodoGridView : public QTableView
{
    Q_OBJECT

public:
    TTodoGridView(TTodoGridModel *model, QWidget *parent = nullptr);

    TTodoGridModel *Model() const { return FModel; }
    // The selected row, -1 when none.
    int SelectedRow() const;
    void SelectRow(int row);

signals:
    // A click on a cell of the Delete column.
    void deleteCellClicked(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void headerClicked(int section);
    void rowDragged(int logical, int oldVisual, int newVisual);

    TTodoGridModel *FModel;
};
