#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

// Files handed to the program all at once (dropped, chosen together in the open dialog or a file
// panel, named to it by another start of the program, or left open by the last session) open in
// order over the event loop's passes, as many at a time as fit in a short slice, so that a long
// list keeps the window painting and answering between its documents instead of freezing it
// until the last one is open.
class TDocumentOpenQueue : public QObject
{
    Q_OBJECT

public:
    // How long one pass may open documents, in milliseconds (at least one opens per pass): the
    // window still answers ten times a second, and each pass's end (the front document made
    // whole and painted) is paid a few times for a long list instead of once for every few
    // documents.
    static constexpr int kSliceMs = 100;

    explicit TDocumentOpenQueue(QObject *parent = nullptr);

    // Queues the paths, each to be handed to `open`, and opens the first slice at once; `done`
    // runs once the last of them was handed over (at once for no paths; never when the queue is
    // cleared first).
    void Add(const QStringList &paths, const std::function<void(const QString &)> &open,
             const std::function<void()> &done = {});
    bool IsEmpty() const { return FPending.isEmpty(); }
    // What is still waiting, in order, taken out of the queue (the program is closing).
    QStringList TakePending();

signals:
    // A slice's documents open between these two, with nothing painted in between: what only
    // the active document shows (its status, its commands' state) can wait for the slice's end.
    // A list's `done` runs after the slice's end.
    void sliceBegun();
    void sliceEnded();

private:
    void run();

    // A queued path and the list it came in; the list's last path runs its `done`.
    struct TPending
    {
        QString Path;
        quint64 List = 0;
        bool Last = false;
    };
    QList<TPending> FPending;
    // What each list still waiting hands its paths to, and what runs after its last.
    QHash<quint64, std::function<void(const QString &)>> FOpen;
    QHash<quint64, std::function<void()>> FDone;
    quint64 FLists = 0;
    QTimer *FNext;
    bool FRunning = false;
};
