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
    for (const QString &path : paths)
        FPending.append({path, open, {}});
    FPending.last().Done = done;
    run();
}

QStringList TDocumentOpenQueue::TakePending()
{
    QStringList paths;
    for (const TPending &pending : std::as_const(FPending))
        paths.append(pending.Path);
    FPending.clear();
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
        next.Open(next.Path);
        if (next.Done) {
            emit sliceEnded();
            next.Done();
            emit sliceBegun();
        }
        if (slice.elapsed() >= kSliceMs)
            break;
    }
    emit sliceEnded();
    FRunning = false;
    if (!FPending.isEmpty())
        FNext->start();
}
