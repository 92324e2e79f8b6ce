#include "shell/ui/uProgressThreadForm.h"

#include "shell/ui/TGradientBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>

#include <climits>
#include <stdexcept>

namespace {

QString trProgress(const char *text)
{
    return QCoreApplication::translate("frmFTPProgress", text);
}

QString formatFixed(double value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

// The window the dialog is centred on: the main window when there is one.
QWidget *centreWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return QApplication::activeWindow();
}

// The progress windows shown by RunProgressTask and not yet closed.
QList<QPointer<TfrmProgress>> gShownProgress;

} // namespace

QList<TfrmProgress *> RunningProgressWindows()
{
    QList<TfrmProgress *> running;
    for (const QPointer<TfrmProgress> &form : std::as_const(gShownProgress))
        if (form && !form->TaskFinished())
            running.append(form);
    return running;
}

QString FormatTransferSize(qint64 Count)
{
    constexpr qint64 KB = 1024;
    constexpr qint64 MB = 1024 * KB;
    constexpr qint64 GB = 1024 * MB;
    if (Count < KB)
        return trProgress("%1 bytes").arg(Count);
    if (Count < MB)
        return trProgress("%1 kB").arg(formatFixed(double(Count) / KB));
    if (Count < GB)
        return trProgress("%1 MB").arg(formatFixed(double(Count) / MB));
    return trProgress("%1 GB").arg(formatFixed(double(Count) / GB));
}

// --- TProgressTask

TProgressTask::TProgressTask() : TThreadTask(true) {}

const QMetaObject *TProgressTask::GetFormClass() const
{
    return &TfrmProgress::staticMetaObject;
}

void TProgressTask::Abort()
{
    Aborted = true;
}

void TProgressTask::SetText(const QString &Value)
{
    Text = Value;
    RefreshForm();
}

void TProgressTask::SetMax(qint64 Value)
{
    Max = Value;
    RefreshForm();
}

void TProgressTask::SetPosition(qint64 Value)
{
    Position = Value;
    RefreshForm();
}

void TProgressTask::SetCanAbort(bool Value)
{
    CanAbort = Value;
    RefreshForm();
}

void TProgressTask::RefreshForm()
{
    if (!Form)
        return;
    if (TThreadWorker::IsMainThread())
        UpdateForm();
    else
        TThreadWorker::CallSynchronized(this, [this] { UpdateForm(); });
}

void TProgressTask::UpdateForm()
{
    Form->lInfo->setText(Text);
    Form->SetBarMax(Max);
    Form->SetPosition(Position);
    Form->btnAbort->setEnabled(CanAbort && !Form->TaskFailed());
    Form->pbProgress->repaint();
}

bool RunProgressTask(TProgressTask *Task)
{
    if (!Task)
        return false;
    std::unique_ptr<TfrmProgress> form;
    if (const QMetaObject *formClass = Task->GetFormClass()) {
        QObject *created = formClass->newInstance();
        form.reset(qobject_cast<TfrmProgress *>(created));
        if (!form)
            delete created;
    }
    if (!form)
        form = std::make_unique<TfrmProgress>();
    form->SetTask(Task);
    Task->Form = form.get();
    Task->RefreshForm();
    // The modal progress window's loop. A local one rather than exec(): offering the close
    // button re-creates the window, and hiding it for that must not end the wait.
    QEventLoop loop;
    bool closed = false;
    QObject::connect(form.get(), &QDialog::finished, &loop, [&] {
        closed = true;
        loop.quit();
    });
    form->setWindowModality(Qt::ApplicationModal);
    gShownProgress.append(form.get());
    const auto forget = qScopeGuard([shown = form.get()] { gShownProgress.removeAll(shown); });
    form->show();
    if (!closed)
        loop.exec(QEventLoop::DialogExec);
    // The wait can also end with the task still running (the application quits): that is no
    // success.
    return form->TaskFinished() && !form->TaskFailed();
}

// --- TProgressThread

TProgressThread::TProgressThread()
    : TThreadWorker(true, false, QStringLiteral("TProgressFormThread"))
{}

TProgressThread::~TProgressThread()
{
    Shutdown();
}

void TProgressThread::ExecuteTask(TThreadTask *Task)
{
    auto *task = dynamic_cast<TProgressTask *>(Task);
    if (!task)
        throw std::invalid_argument("not a progress task");
    task->Run();
}

// --- TfrmProgress

TfrmProgress::TfrmProgress(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(trProgress("Please wait..."));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setModal(true);
    setFixedSize(521, 86);

    lInfo = new QLabel(this);
    lInfo->setObjectName(QStringLiteral("lInfo"));
    lInfo->setGeometry(8, 8, 505, 17);

    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setGeometry(8, 30, 416, 20);
    pbProgress->setTextVisible(false);
    pbProgress->setRange(0, 1);
    pbProgress->setValue(0);

    pbPanel = new QWidget(this);
    pbPanel->setObjectName(QStringLiteral("pbPanel"));
    pbPanel->hide();
    pbProgress2 = new TGradientBar(pbPanel);
    pbProgress2->setObjectName(QStringLiteral("pbProgress2"));

    btnAbort = new QPushButton(trProgress("Abort"), this);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    btnAbort->setGeometry(432, 27, 81, 26);
    btnAbort->setEnabled(false);
    btnAbort->setAutoDefault(false);
    connect(btnAbort, &QPushButton::clicked, this, &TfrmProgress::btnAbortClick);

    lProgressTxt = new QLabel(this);
    lProgressTxt->setObjectName(QStringLiteral("lProgressTxt"));
    lProgressTxt->setGeometry(8, 58, 416, 17);

    tCanAbort = new QTimer(this);
    tCanAbort->setObjectName(QStringLiteral("tCanAbort"));
    tCanAbort->setInterval(15000);
    connect(tCanAbort, &QTimer::timeout, this, &TfrmProgress::tCanAbortTimer);
    tCanAbort->start();

    m_worker = std::make_unique<TProgressThread>();
    m_worker->SetTaskDoneEvents([this](TThreadWorker *Sender, TThreadTask *Task, bool Aborted) {
        TaskDone(Sender, Task, Aborted);
    });
}

TfrmProgress::~TfrmProgress()
{
    // Never wait here for a task that still runs.
    if (m_posted && !m_taskFinished)
        m_worker->KillWorker();
    m_worker.reset();
    // A task that never reached the worker is still ours to let go.
    if (m_task && !m_posted && m_task->FreeOnDone)
        delete m_task;
}

void TfrmProgress::SetTask(TProgressTask *Task)
{
    m_task = Task;
}

void TfrmProgress::SetBarMax(qint64 Value)
{
    m_barMax = Value;
    m_barShift = 0;
    while ((Value >> m_barShift) > INT_MAX)
        ++m_barShift;
    // An empty range would turn the bar into a busy indicator: keep it an empty bar instead.
    pbProgress->setRange(0, qMax<qint64>(1, Value >> m_barShift));
}

void TfrmProgress::setBarValue(qint64 Value)
{
    pbProgress->setValue(
        int(qBound<qint64>(0, Value >> m_barShift, qint64(pbProgress->maximum()))));
}

void TfrmProgress::SetPosition(qint64 Value)
{
    if (pbPanel->isHidden()) {
        if (m_barMax < Value) {
            // From now on the size is unknown: a moving bar in place of the progress bar.
            pbPanel->setGeometry(pbProgress->geometry());
            pbProgress2->setGeometry(0, 0, pbPanel->width(), pbPanel->height());
            pbProgress2->Start();
            pbPanel->show();
            pbProgress->hide();
        } else {
            setBarValue(Value);
        }
    }
    lProgressTxt->setText(trProgress("Transfered %1").arg(FormatTransferSize(Value)));
    tCanAbort->stop();
    tCanAbort->start();
}

void TfrmProgress::TaskDone(TThreadWorker *Sender, TThreadTask *Task, bool Aborted)
{
    Q_UNUSED(Sender);
    m_taskFinished = true;
    const bool failed = Aborted || (Task && Task->Failed);
    if (failed)
        m_taskFailed = true;
    else {
        pbProgress->setRange(0, 1);
        pbProgress->setValue(1);
        pbProgress->repaint();
    }
    // The worker lets the task go after this returns: nothing may reach it from here on.
    m_task = nullptr;
    btnAbort->setEnabled(false);
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

void TfrmProgress::WMStartTask()
{
    TThreadWorker::TPostTaskMethod post;
    if (m_task && m_worker->TryAcquireWorker(post)) {
        m_posted = true;
        post(m_task);
    }
}

void TfrmProgress::btnAbortClick()
{
    btnAbort->setEnabled(false);
    m_taskFailed = true;
    if (m_task)
        m_task->Abort();
}

void TfrmProgress::tCanAbortTimer()
{
    const Qt::WindowFlags flags =
        windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (flags == windowFlags())
        return;
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown)
        show();
}

void TfrmProgress::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    QWidget *centre = centreWindow();
    const QRect area = centre && centre != this ? centre->frameGeometry()
                       : screen()               ? screen()->availableGeometry()
                                                : QRect();
    if (area.isValid())
        move(area.center() - rect().center());
    QMetaObject::invokeMethod(this, &TfrmProgress::WMStartTask, Qt::QueuedConnection);
}

void TfrmProgress::closeEvent(QCloseEvent *event)
{
    if (!m_taskFinished && m_posted) {
        // Closed by the user (the title bar, Alt+F4, Escape) while the task still runs: that
        // is its Abort, when it has one. The window stays until the task has ended, and closes
        // then: what the task did is over before anyone is told.
        event->ignore();
        if (btnAbort->isEnabled())
            btnAbortClick();
        return;
    }
    if (!m_taskFinished) {
        // Closed before the task reached the worker: it never runs.
        m_taskFailed = true;
        if (m_task && m_task->FreeOnDone)
            delete m_task;
        m_task = nullptr;
        TaskDone(m_worker.get(), nullptr, true);
    }
    event->accept();
    done(m_taskFailed ? QDialog::Rejected : QDialog::Accepted);
}

void TfrmProgress::reject()
{
    // Escape ends the task as a close does.
    close();
}
