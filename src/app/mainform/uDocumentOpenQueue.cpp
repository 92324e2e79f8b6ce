/*
 * Hands queued paths to their list's callback in order, in timed slices. Add appends a list and
 * enters run directly; run works until its time is used up and leaves the rest to a zero-interval
 * timer. The callbacks are kept by list number and leave the tables with the list's last path.
 */
#include "app/mainform/uDocumentOpenQueue.h"

#include <QElapsedTimer>
#include <QTimer>

TDocumentOpenQueue::TDocumentOpenQueue(QObject *parent) : QObject(parent), FNext(new QTimer(this))
{
    FNext->setSingleShot(true);
    FNext->setInterval(0);
    connect(FNext, &QTimer::timeout, this, &TDocumentOpenQueue::run);
}

void TDocumentOpenQueue::Add(const QStringList &paths,
                             const std::function<void(const QString &)> &open,
                             const std::function<void()> &done)
{
    if (paths.isEmpty()) {
        if (done)
            done();
        return;
    }
    const quint64 list = ++FLists;
    for (const QString &path : paths)
        FPending.append({path, list, false});
    FPending.last().Last = true;
    FOpen.insert(list, open);
    if (done)
        FDone.insert(list, done);
    // Called from inside an open, this returns at once and the outer loop reaches the new paths in
    // turn.
    run();
}

QStringList TDocumentOpenQueue::TakePending()
{
    QStringList paths;
    for (const TPending &pending : std::as_const(FPending))
        paths.append(pending.Path);
    FPending.clear();
    FOpen.clear();
    FDone.clear();
    return paths;
}

void TDocumentOpenQueue::run()
{
    // An open that asks the user something runs the event loop: the slice under way goes on
    // after it.
    if (FRunning)
        return;
    FRunning = true;
    QElapsedTimer slice;
    slice.start();
    emit sliceBegun();
    while (!FPending.isEmpty()) {
        const TPending next = FPending.takeFirst();
        // Held in locals, because the callback may itself call Add or TakePending and change the
        // tables.
        const auto open = next.Last ? FOpen.take(next.List) : FOpen.value(next.List);
        const auto done = next.Last ? FDone.take(next.List) : std::function<void()>();
        if (open)
            open(next.Path);
        if (done) {
            emit sliceEnded();
            done();
            emit sliceBegun();
        }
        // Tested after the open, so a document that takes 250 ms still opens and then ends the
        // slice.
        if (slice.elapsed() >= kSliceMs)
            break;
    }
    emit sliceEnded();
    FRunning = false;
    if (!FPending.isEmpty())
        FNext->start();
}
