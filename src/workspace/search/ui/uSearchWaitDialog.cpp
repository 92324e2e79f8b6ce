#include "workspace/search/ui/uSearchWaitDialog.h"

#include "workspace/search/uWebSearchEngine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

TSearchWaitDialog::TSearchWaitDialog(TSearchWait &wait, QWidget *parent)
    : QDialog(parent), FWait(wait)
{
    setObjectName(QStringLiteral("SearchWaitDialog"));
    setWindowTitle(tr("Tarvelo 2008"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Search/Replace in progress. Please wait..."), this));
    FElapsed = new QLabel(this);
    layout->addWidget(FElapsed);
    auto *row = new QHBoxLayout;
    row->addStretch();
    FCancel = new QPushButton(tr("Cancel"), this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(FCancel);
    layout->addLayout(row);
    connect(FCancel, &QPushButton::clicked, this, &TSearchWaitDialog::reject);
    FClock.start();
    // The search says when it ends (from its thread: the call is queued to this dialog); the
    // timer only moves the elapsed time on.
    FWait.SetOnFinished([this] {
        QMetaObject::invokeMethod(this, &TSearchWaitDialog::poll, Qt::QueuedConnection);
    });
    auto *timer = new QTimer(this);
    timer->setInterval(250);
    connect(timer, &QTimer::timeout, this, &TSearchWaitDialog::poll);
    timer->start();
    poll();
}

TSearchWaitDialog::~TSearchWaitDialog()
{
    FWait.SetOnFinished({});
}

void TSearchWaitDialog::poll()
{
    if (FWait.Finished()) {
        done(Accepted);
        return;
    }
    const QString elapsed =
        tr("Elapsed time: %1")
            .arg(QTime(0, 0).addMSecs(int(FClock.elapsed())).toString("hh:mm:ss"));
    if (FElapsed->text() != elapsed)
        FElapsed->setText(elapsed);
}

void TSearchWaitDialog::reject()
{
    // The dialog stays until the search has stopped; it closes itself then.
    FWait.Cancel();
    FCancel->setEnabled(false);
}

void TSearchWaitDialog::Run(TSearchWait &wait, QWidget *parent)
{
    if (wait.Finished())
        return;
    TSearchWaitDialog dialog(wait, parent);
    // A search that ended while the dialog was made is over before it could be seen.
    if (!wait.Finished())
        dialog.exec();
}
