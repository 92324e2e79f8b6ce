/*
 * Buffers log lines and shows them newest first in a list model. Add collects lines in m_pending
 * and starts a single-shot timer; Refresh moves them to m_lines in one insertion and drops old
 * lines beyond the limit. m_lines is stored oldest first, so data mirrors the row numbers. While
 * m_dropped is above zero, one extra last row shows that count.
 */
#include "debugger/ui/uXdebugEventLogModel.h"

#include <algorithm>

TXdebugEventLogModel::TXdebugEventLogModel(QObject *parent) : QAbstractListModel(parent)
{
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(RefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &TXdebugEventLogModel::Refresh);
}

void TXdebugEventLogModel::Add(const QString &line)
{
    // A message of several lines reads on its one row.
    QString row = line;
    // The pair is replaced first, so a Windows line end becomes one space and leaves no stray
    // return character.
    row.replace(QLatin1String("\r\n"), QLatin1String(" "))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_pending.append(row);
    // A running timer is not restarted, so a steady stream of lines cannot keep pushing the
    // refresh back.
    if (!m_refresh.isActive())
        m_refresh.start();
}

void TXdebugEventLogModel::Refresh()
{
    m_refresh.stop();
    if (m_pending.isEmpty())
        return;
    // More new lines than are kept: the oldest of them never become rows.
    if (m_pending.size() > MaxLines) {
        const qsizetype excess = m_pending.size() - MaxLines;
        m_dropped += excess;
        m_pending.remove(0, excess);
    }
    const int shown = int(m_lines.size());
    const bool countShown = m_dropped > 0;
    // Room for the new lines, a tenth more at once so the oldest are not dropped at every
    // refresh.
    const qsizetype over = qsizetype(m_lines.size()) + m_pending.size() - MaxLines;
    if (over > 0) {
        // With 50000 lines shown and 10 waiting, over is 10 and 5010 lines go, which makes 45000
        // after the insertion. The oldest lines are at the front of m_lines but at the bottom of
        // the view, hence the different ranges below.
        const int drop = int(std::min<qsizetype>(shown, over + MaxLines / 10));
        beginRemoveRows(QModelIndex(), shown - drop, shown - 1);
        m_lines.erase(m_lines.begin(), m_lines.begin() + drop);
        m_dropped += drop;
        endRemoveRows();
    }
    if (!countShown && m_dropped > 0) {
        beginInsertRows(QModelIndex(), int(m_lines.size()), int(m_lines.size()));
        endInsertRows();
    } else if (countShown) {
        const QModelIndex last = index(rowCount() - 1);
        emit dataChanged(last, last, {Qt::DisplayRole});
    }
    beginInsertRows(QModelIndex(), 0, int(m_pending.size()) - 1);
    for (QString &line : m_pending)
        m_lines.push_back(std::move(line));
    m_pending.clear();
    endInsertRows();
}

void TXdebugEventLogModel::Clear()
{
    beginResetModel();
    m_lines.clear();
    m_pending.clear();
    m_dropped = 0;
    m_refresh.stop();
    endResetModel();
}

QStringList TXdebugEventLogModel::Lines() const
{
    QStringList lines;
    lines.reserve(m_pending.size() + qsizetype(m_lines.size()));
    // Waiting lines are newer than those in m_lines, so they come first.
    for (auto it = m_pending.crbegin(); it != m_pending.crend(); ++it)
        lines.append(*it);
    for (auto it = m_lines.crbegin(); it != m_lines.crend(); ++it)
        lines.append(*it);
    return lines;
}

QString TXdebugEventLogModel::Newest() const
{
    if (!m_pending.isEmpty())
        return m_pending.last();
    return m_lines.empty() ? QString() : m_lines.back();
}

int TXdebugEventLogModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_lines.size()) + (m_dropped > 0 ? 1 : 0);
}

QVariant TXdebugEventLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return QVariant();
    const int lines = int(m_lines.size());
    if (index.row() == lines)
        return tr("(%1 older lines dropped)").arg(m_dropped);
    // With 3 lines, row 0 reads m_lines[2] and row 2 reads m_lines[0].
    return m_lines[std::size_t(lines - 1 - index.row())];
}
