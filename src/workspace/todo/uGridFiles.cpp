/*
 * Converts a grid table to and from its stored forms. LoadGridLayout and LoadGridRows fill a table
 * whose columns the caller has already defined, matching settings and cells to columns by index,
 * while the savers and GridToHtml only read it. Rows come in through decodeRows and a parser that
 * goes character by character, and go out through escapeCell and appendUtf16LE. The two sides must
 * agree on the quoting, and a file must be loaded with the separator and line break it was saved
 * with.
 */
#include "workspace/todo/uGridFiles.h"

#include "shell/settings/uIniFile.h"

#include <QStringDecoder>

#include <algorithm>
#include <numeric>

namespace {

// LoadGridLayout and SaveGridLayout share these section names; renaming one makes the settings in
// existing files fall back to their defaults.
const QString kCommon = QStringLiteral("Common");
const QString kSortKind = QStringLiteral("Columns Sort Kind");
const QString kVisible = QStringLiteral("Visible Columns");
const QString kSorted = QStringLiteral("Sorted");
const QString kPositions = QStringLiteral("Positions");
const QString kSizes = QStringLiteral("Columns Sizes");

// The key carries the column's index, not its name, so index 2 gives "Column2". Inserting or
// reordering columns in the grid's definition therefore hands stored settings to other columns.
QString columnKey(int index)
{
    return QStringLiteral("Column%1").arg(index);
}

// An integer value of the layout, `fallback` when the key is missing or holds no number.
int readInt(const TIniFile &ini, const QString &section, int index, int fallback)
{
    bool ok = false;
    // An empty text or a number beyond the range of int fails like letters do and gives the
    // fallback.
    const int value = ini.ReadString(section, columnKey(index)).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The cast matters where char is signed: the byte 0xE9 would be negative there and pass as less
// than 0x80.
bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A surrogate without its partner.
bool hasBrokenPair(const QString &text)
{
    // A complete pair is stepped over as a whole, so its low half is not met on the next turn and
    // taken for a lone one.
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

// The characters of a rows file and whether they could be decoded as they stand.
QString decodeRows(const QByteArray &bytes, QString *problem)
{
    const auto decode16 = [&](QStringConverter::Encoding encoding) {
        QByteArray body = bytes.mid(2);
        // The odd last byte is cut off so that the rest still decodes. This reason is set first
        // and is kept over the one for broken characters below.
        if (body.size() % 2) {
            *problem = QStringLiteral("the 16-bit text ends in half a character");
            body.chop(1);
        }
        // A first half of a pair as the last character has nothing after it to pair with.
        const qsizetype size = body.size();
        // The high byte of the last unit is the last byte in little-endian text and the one before
        // it in big-endian. The values D8 to DB mark a first half: a little-endian body ending in
        // 3D D8 has D8 & FC = D8 and counts as cut.
        const bool cutPair =
            size >= 2 && (static_cast<unsigned char>(
                              body[encoding == QStringConverter::Utf16LE ? size - 1 : size - 2]) &
                          0xFC) == 0xD8;
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        const QString text = decoder(body);
        if ((decoder.hasError() || cutPair || hasBrokenPair(text)) && problem->isEmpty())
            *problem = QStringLiteral("the 16-bit text holds broken characters");
        return text;
    };
    if (bytes.startsWith("\xFF\xFE"))
        return decode16(QStringConverter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return decode16(QStringConverter::Utf16BE);
    // ASCII bytes read the same in both encodings, so they go straight to the 8-bit path.
    if (!isAscii(bytes)) {
        // Earlier builds wrote the rows as UTF-8; any other unmarked file is 8-bit text.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8(bytes);
        // A leading U+FEFF is removed, or it would become part of the first cell.
        if (!utf8.hasError())
            return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    }
    // Each byte maps to one character here, so this path cannot fail and reports no problem.
    return QString::fromLatin1(bytes);
}

// A cell as the rows file holds it.
QString escapeCell(const QString &text, QChar separator, QChar lineBreak)
{
    // With ';' and '|', the text a;b"c becomes "a;b""c", and x CR LF y becomes x|y. No CR or LF is
    // left in the result, which lets LoadGridRows take each LF as the end of a row.
    QString cell;
    cell.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            cell += lineBreak;
        } else if (c == u'\n') {
            // The LF of a CR LF is dropped; a line broken by LF alone keeps its break.
            if (i == 0 || text.at(i - 1) != u'\r')
                cell += lineBreak;
        } else if (c == u'"') {
            // Quotes are doubled here and the cell is enclosed below; the parser needs both to get
            // a single quote back.
            cell += QStringLiteral("\"\"");
        } else if (c.isNull()) {
            // A NUL (from a damaged file) would make the file unreadable next time.
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cell += c;
            cell += text.at(++i);
        } else if (c.isSurrogate()) {
            cell += QChar(QChar::ReplacementCharacter); // half a pair, from a damaged file
        } else {
            cell += c;
        }
    }
    if (cell.contains(separator) || cell.contains(u'"'))
        return u'"' + cell + u'"';
    return cell;
}

// Writes the low byte first whatever the machine's own byte order: U+20AC becomes AC 20.
void appendUtf16LE(QByteArray &out, const QString &text)
{
    for (const QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
}

const char *alignmentText(TGridAlignment alignment)
{
    switch (alignment) {
    case TGridAlignment::Right:
        return "right";
    case TGridAlignment::Center:
        return "center";
    case TGridAlignment::Left:
        break;
    }
    return "left";
}

// Escaping comes first, or the inserted <br> tags would be escaped too. CR LF is replaced before
// the single characters so that it gives one break, not two.
QString htmlText(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    escaped.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return escaped;
}

} // namespace

// The row gets one cell per column, hidden ones included, so it can be indexed by column index.
QStringList TGridTable::NewRow() const
{
    QStringList row;
    row.reserve(Columns.size());
    for (const TGridColumn &column : Columns)
        row.append(column.DefaultValue);
    return row;
}

// Columns with equal positions stay in index order. Visible columns with the positions 2, 0, 1
// give the order 1, 2, 0.
QList<int> TGridTable::DisplayOrder() const
{
    QList<int> order;
    for (int i = 0; i < Columns.size(); ++i) {
        if (Columns.at(i).Visible)
            order.append(i);
    }
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return Columns.at(a).Position < Columns.at(b).Position;
    });
    return order;
}

// The name must match exactly, case included; the first match wins.
int TGridTable::ColumnIndex(const QString &name) const
{
    for (int i = 0; i < Columns.size(); ++i) {
        if (Columns.at(i).Name == name)
            return i;
    }
    return -1;
}

void LoadGridLayout(TGridTable &grid, const QByteArray &ini)
{
    TIniFile file;
    file.LoadBytes(ini);
    const int count = int(grid.Columns.size());
    for (int i = 0; i < count; ++i) {
        TGridColumn &column = grid.Columns[i];
        const QString kind = file.ReadString(kSortKind, columnKey(i), QStringLiteral("Ascending"));
        // Any other text counts as descending, even "ascending" in lower case.
        column.Descending = kind.trimmed() != QLatin1String("Ascending");
        column.Visible = readInt(file, kVisible, i, 1) != 0;
        column.Sorted = readInt(file, kSorted, i, 0) != 0;
        // The fallback is the column's own index, so a file without positions leaves the columns
        // in index order.
        column.Position = readInt(file, kPositions, i, i);
        column.Width = std::max(0, readInt(file, kSizes, i, 80));
    }
    // The positions as read need not make an order of their own (an edited file, a file of a grid
    // with other columns): the columns keep their relative order and are numbered again.
    QList<int> byPosition(count);
    // Sorts the indexes, not the columns, since cells and keys depend on column indexes. Positions
    // 5, 0, 5 sort to the indexes 1, 0, 2, and the columns are then numbered 1, 0, 2.
    std::iota(byPosition.begin(), byPosition.end(), 0);
    std::stable_sort(byPosition.begin(), byPosition.end(), [&grid](int a, int b) {
        return grid.Columns.at(a).Position < grid.Columns.at(b).Position;
    });
    for (int position = 0; position < count; ++position)
        grid.Columns[byPosition.at(position)].Position = position;
    // One column at most is the one the grid is sorted by.
    bool sorted = false;
    for (TGridColumn &column : grid.Columns) {
        // The lowest index wins: flags 0, 1, 1 become 0, 1, 0. The flag must be cleared before
        // `sorted` is updated, or the first sorted column would clear itself.
        column.Sorted = column.Sorted && !sorted;
        sorted = sorted || column.Sorted;
    }
}

QByteArray SaveGridLayout(const TGridTable &grid)
{
    TIniFile file;
    // LoadGridLayout does not read this count; it goes by the grid's own columns.
    file.WriteString(kCommon, QStringLiteral("ColumnsCount"), QString::number(grid.Columns.size()));
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    for (int i = 0; i < grid.Columns.size(); ++i) {
        const TGridColumn &column = grid.Columns.at(i);
        file.WriteString(kSortKind, columnKey(i),
                         column.Descending ? QStringLiteral("Descending")
                                           : QStringLiteral("Ascending"));
        file.WriteString(kVisible, columnKey(i), flag(column.Visible));
        file.WriteString(kSorted, columnKey(i), flag(column.Sorted));
        file.WriteString(kPositions, columnKey(i), QString::number(column.Position));
        file.WriteString(kSizes, columnKey(i), QString::number(column.Width));
    }
    return file.SaveBytes();
}

TGridRowsRead LoadGridRows(TGridTable &grid, const QByteArray &bytes, QChar separator,
                           QChar lineBreak)
{
    TGridRowsRead result;
    // The old rows go before anything is read, so empty input leaves a grid without rows.
    grid.Rows.clear();
    const QString text = decodeRows(bytes, &result.Reason);
    const int columns = int(grid.Columns.size());
    int dropped = 0;
    bool nul = false;

    QString cell;
    int quotes = 0;
    int column = 0;
    bool rowStarted = false; // a cell of the current line has been stored
    bool lineOpen = false;   // characters were read since the last line end
    const auto endCell = [&] {
        quotes = 0;
        if (!rowStarted) {
            // The row is made at its first cell and starts from the defaults, which is how a short
            // line keeps them for its missing cells.
            grid.Rows.append(grid.NewRow());
            column = 0;
            rowStarted = true;
        }
        // With two columns, the line a;b;c stores a and b and counts c as dropped.
        if (column < columns)
            grid.Rows.last()[column] = cell;
        else
            ++dropped;
        ++column;
        cell.clear();
    };
    for (const QChar c : text) {
        if (c == u'\n') {
            // LF ends the row even inside quotes. An empty line still makes a row, with an empty
            // first cell and defaults after it.
            endCell();
            rowStarted = false;
            lineOpen = false;
            continue;
        }
        lineOpen = true;
        if (c == separator) {
            // An odd count of quotes means the parser is inside a quoted cell, where the separator
            // is plain text.
            if (quotes % 2)
                cell += c;
            else
                endCell();
        } else if (c == lineBreak) {
            cell += QStringLiteral("\r\n");
        } else if (c == u'"') {
            ++quotes;
            // The opening quote is skipped because the cell is still empty, and even quotes are
            // never added. In "a""b" the third quote is kept, giving a"b. The test for 3 covers a
            // cell that begins with a quote: in """a" the cell is still empty at the third one.
            if ((quotes % 2 && !cell.isEmpty()) || quotes == 3)
                cell += c;
        } else if (c == u'\r') {
            // ignored: LF ends the line
        } else {
            // The NUL stays in the cell but marks the file as damaged; escapeCell leaves it out on
            // saving.
            nul = nul || c.isNull();
            cell += c;
        }
    }
    // The last line is a row even without its line break.
    if (lineOpen)
        endCell();

    // Only the first reason is reported: decoding problems come before NULs, and those before
    // dropped cells.
    if (result.Reason.isEmpty() && nul)
        result.Reason = QStringLiteral("the text holds NUL characters");
    if (result.Reason.isEmpty() && dropped)
        result.Reason = QStringLiteral("%1 cells beyond the list's %2 columns were left out")
                            .arg(dropped)
                            .arg(columns);
    result.Damaged = !result.Reason.isEmpty();
    return result;
}

QByteArray SaveGridRows(const TGridTable &grid, QChar separator, QChar lineBreak)
{
    QByteArray out("\xFF\xFE");
    const int columns = int(grid.Columns.size());
    QString line;
    for (const QStringList &row : grid.Rows) {
        line.clear();
        for (int i = 0; i < columns; ++i) {
            // A row shorter than the columns gives empty cells here, and cells beyond the columns
            // are not written.
            line += escapeCell(row.value(i), separator, lineBreak);
            // No separator follows the last cell, since the parser would read one more cell after
            // it.
            if (i + 1 < columns)
                line += separator;
        }
        line += QStringLiteral("\r\n");
        appendUtf16LE(out, line);
    }
    return out;
}

QByteArray GridToHtml(const TGridTable &grid, const QString &windowColor)
{
    // Header and rows both follow this order, which keeps the cells under their captions.
    const QList<int> order = grid.DisplayOrder();
    QStringList lines;
    const auto cell = [&lines](const QString &attributes, const QString &content) {
        lines << QStringLiteral("<td %1>").arg(attributes)
              << QStringLiteral("<font color=\"#000000\" face=\"Verdana, Tahoma, Arial, Helvetica, "
                                "sans-serif\" style=\"font-size: 10px\">");
        if (!content.isEmpty())
            lines << content;
        lines << QStringLiteral("</font>") << QStringLiteral("</td>");
    };
    lines << QStringLiteral("<html>") << QStringLiteral("<head>")
          << QStringLiteral(
                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">")
          << QStringLiteral("</head>") << QStringLiteral("<body>")
          << QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpading=\"1\" "
                            "border=\"1\" style=\"border-collapse: collapse; border: 1px solid "
                            "#666666\">");
    lines << QStringLiteral("<tr>");
    for (int index : order) {
        const TGridColumn &column = grid.Columns.at(index);
        // The caption is escaped before the bold tags go round it, so markup in it shows as text.
        cell(QStringLiteral("bgcolor=\"#ffffff\" width=\"%1\"").arg(column.Width),
             QStringLiteral("<b>%1</b>").arg(htmlText(column.Header)));
    }
    lines << QStringLiteral("</tr>");
    for (const QStringList &row : grid.Rows) {
        lines << QStringLiteral("<tr>");
        for (int index : order) {
            const TGridColumn &column = grid.Columns.at(index);
            cell(QStringLiteral("bgcolor=\"%1\" align=\"%2\" width=\"%3\"")
                     .arg(windowColor, QLatin1String(alignmentText(column.Alignment)))
                     .arg(column.Width),
                 htmlText(row.value(index)));
        }
        lines << QStringLiteral("</tr>");
    }
    lines << QStringLiteral("</table>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    // The encoding must match the charset named in the page's head.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}
