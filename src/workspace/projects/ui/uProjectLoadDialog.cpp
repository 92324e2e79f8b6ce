/*
 * Runs a piece of work on a second thread behind a modal wait dialog. Execute starts the thread
 * and then sits in the dialog's event loop, where a timer refreshes the elapsed time; when the
 * work returns, a queued call to workDone ends the loop. Cancelling or closing just emits
 * OnCancel, so the wait lasts until the work itself returns.
 */
#include "workspace/projects/ui/uProjectLoadDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <thread>

TProjectLoadDialog::TProjectLoadDialog(QWidget *parent)
    : QDialog(parent), lblText(new QLabel(tr("Scanning for project files. Please wait..."), this)),
      lblTime(new QLabel(this)), btnCancel(new QPushButton(tr("Cancel"), this)),
      FClock(new QTimer(this))
{
    setObjectName(QStringLiteral("JvThreadSimpleDialogProjectLoad"));
    setWindowTitle(tr("Loading project"));
    setModal(true);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblText);
    layout->addWidget(lblTime);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &TProjectLoadDialog::cancel);
    FClock->setInterval(100);
    connect(FClock, &QTimer::timeout, this, &TProjectLoadDialog::updateTime);
}

TProjectLoadDialog::~TProjectLoadDialog() = default;

bool TProjectLoadDialog::Execute(const std::function<void()> &work, QString *error)
{
    if (FRunning)
        return false;
    FRunning = true;
    FDone = false;
    FCancelled = false;
    btnCancel->setEnabled(true);
    FElapsed.start();
    updateTime();
    FClock->start();

    QString failure;
    bool failed = false;
    QPointer<TProjectLoadDialog> self(this);
    std::thread worker([&, self] {
        // An exception that left the thread function would end the program, so it is turned into a
        // flag and a text here.
        try {
            work();
        } catch (const std::exception &e) {
            failed = true;
            failure = QString::fromLocal8Bit(e.what());
        } catch (...) {
            failed = true;
            failure = tr("The project could not be loaded.");
        }
        // The queued call brings workDone onto the dialog's thread; if the work ends before exec
        // starts, the call waits in the event queue.
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self)
                    self->workDone();
            },
            Qt::QueuedConnection);
    });
    // The dialog can only end through workDone, so the thread has returned (or is about to)
    // when exec comes back.
    while (!FDone)
        exec();
    // The worker writes failed and failure through references to these locals, so they are read,
    // and the method left, after the join.
    worker.join();
    FClock->stop();
    FRunning = false;
    if (failed && error)
        *error = failure;
    // A run that was cancelled but returned normally gives true as well.
    return !failed;
}

// For 3725 seconds, 3725 / 3600 is 1, 62 % 60 is 2 and 3725 % 60 is 5, shown as 01:02:05.
void TProjectLoadDialog::updateTime()
{
    const qint64 seconds = FElapsed.elapsed() / 1000;
    lblTime->setText(tr("Elapsed time: %1:%2:%3")
                         .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                         .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

// One run sends OnCancel at most once.
void TProjectLoadDialog::cancel()
{
    if (!FRunning || FDone || FCancelled)
        return;
    FCancelled = true;
    btnCancel->setEnabled(false);
    emit OnCancel();
}

void TProjectLoadDialog::workDone()
{
    FDone = true;
    accept();
}

void TProjectLoadDialog::closeEvent(QCloseEvent *event)
{
    // Closing asks the work to stop; the dialog stays until it has.
    if (FRunning && !FDone) {
        event->ignore();
        cancel();
        return;
    }
    QDialog::closeEvent(event);
}

void TProjectLoadDialog::reject()
{
    if (FRunning && !FDone) {
        cancel();
        return;
    }
    QDialog::reject();
}
