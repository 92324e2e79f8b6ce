#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The todo and bug lists as plain tables of text cells with indexed columns, and the files they
// are kept in: the column layout (INI text), the rows (16-bit text, one line a row, also the CSV
// export) and the HTML export.

enum class TGridAlignment
{
    Left,
    Right,
    Center
};

struct TGridColumn
{
    QString Name;         // the column's component name, e.g. "NxProgressColumn1"
    QString Header;       // the caption shown in the header
    QString DefaultValue; // the text a new row's cell starts with
    int Width = 80;       // pixels
    int Position = 0;     // display position, from 0
    bool Visible = true;
    bool Sorted = false;     // the grid is sorted by this column
    bool Descending = false; // its sort kind
    TGridAlignment Alignment = TGridAlignment::Left;
};

struct TGridTable
{
    QList<TGridColumn> Columns;
    QList<QStringList> Rows; // each row holds one cell per column, by column index

    // A row of the columns' default values.
    QStringList NewRow() const;
    // The visible columns' indexes in display order.
    QList<int> DisplayOrder() const;
    // The index of the column with that component name, -1 when there is none.
    int ColumnIndex(const QString &name) const;
};

// What reading a rows file found beyond the rows it gave.
struct TGridRowsRead
{
    // Something of the file could not be taken over as it stands (broken 16-bit text, NUL
    // characters, more cells in a line than the grid has columns): the rows are what could be
    // read, and the file deserves keeping before it is written over.
    bool Damaged = false;
    QString Reason;
};

// Applies the layout held by `ini` to the grid's columns, by index: sort kind, visibility,
// sorted flag, display position and width, each with its default where the file has no value.
// Keys of columns the grid does not have are ignored.
void LoadGridLayout(TGridTable &grid, const QByteArray &ini);
// The layout file (UTF-8 INI text) of the grid's columns.
QByteArray SaveGridLayout(const TGridTable &grid);

// Replaces the grid's rows by those of a rows file. Text with the mark FF FE is 16-bit
// little-endian, with FE FF big-endian; unmarked text is UTF-8 when it is valid UTF-8 holding
// other than ASCII, else one character per byte. Cells beyond the grid's columns are dropped; a
// line with fewer cells keeps the columns' defaults for the rest.
TGridRowsRead LoadGridRows(TGridTable &grid, const QByteArray &bytes, QChar separator = u';',
                           QChar lineBreak = u'|');
// The rows file of the grid: the mark FF FE, then per row the escaped cells in column-index
// order (hidden columns included) joined by `separator`, each row ended by CR LF, all 16-bit
// little-endian.
QByteArray SaveGridRows(const TGridTable &grid, QChar separator = u';', QChar lineBreak = u'|');

// The HTML page of the grid's visible columns in display order, UTF-8. `windowColor` ("#RRGGBB")
// is the background of the cells.
QByteArray GridToHtml(const TGridTable &grid,
                      const QString &windowColor = QStringLiteral("#ffffff"));
