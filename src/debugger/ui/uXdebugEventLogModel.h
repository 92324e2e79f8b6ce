#pragma once

#include <QAbstractListModel>
#include <QStringList>
#include <QTimer>

#include <deque>

// The event log's lines as one column, newest first. The lines are kept in the order they came
// and shown the other way round, so a new line moves none of the others; the lines added between
// two refreshes come into the rows together, so a view lays its rows out once per refresh
// instead of once per line. At most MaxLines are kept: the oldest go, and a last row counts them.
class TXdebugEventLogModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int MaxLines = 50000;
    static constexpr int RefreshMs = 100;

    explicit TXdebugEventLogModel(QObject *parent = nullptr);

    // Adds a line; it is a row from the next refresh on.
    void Add(const QString &line);
    // The lines added since the last refresh become rows now.
    void Refresh();
    void Clear();
    // Every line kept, newest first (those waiting for the refresh too).
    QStringList Lines() const;
    // The newest line; empty when there is none.
    QString Newest() const;
    // Lines dropped as the oldest.
    qint64 Dropped() const { return m_dropped; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // Oldest first.
    std::deque<QString> m_lines;
    QStringList m_pending;
    qint64 m_dropped = 0;
    QTimer m_refresh;
};
