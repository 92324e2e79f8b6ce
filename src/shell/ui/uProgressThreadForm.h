#pragma once

#include "shell/uThreadManager.h"

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TGradientBar;
class TfrmProgress;

// "1023 bytes", "1.50 kB", "1.00 MB", "2.00 GB"; the decimal separator follows the locale.
QString FormatTransferSize(qint64 Count);

// A long operation (an upload, a download) that the user waits for in the modal progress dialog.
// Run works in the dialog's worker thread and reports through the setters, which update the
// dialog on the main thread and wait for it.
class TProgressTask : public TThreadTask
{
public:
    TProgressTask();

    // The dialog class to show; a task with a dialog of its own returns that class.
    virtual const QMetaObject *GetFormClass() const;
    // Asked to stop by the Abort button, on the main thread while Run works: must be
    // thread-safe. Sets Aborted here; transfers also break off their connection.
    virtual void Abort();
    virtual void Run() = 0;

    void SetText(const QString &Value);
    void SetMax(qint64 Value);
    void SetPosition(qint64 Value);
    void SetCanAbort(bool Value);
    void RefreshForm();
    void UpdateForm();

    // Written by the setters; the dialog reads them only while the setter waits for it.
    qint64 Max = 0;
    qint64 Position = 0; // bytes transferred
    QString Text;
    bool CanAbort = false;
    TfrmProgress *Form = nullptr; // set by RunProgressTask
};

// Shows Task's dialog modally while the task runs; returns true only when the task ran to its end;
// false when it failed, was aborted (its Abort button, or the dialog closed any way: Escape, the
// title bar, Alt+F4, which abort the task and wait for it to end), or the wait ended otherwise
// (the application quitting, when the task is let go once its Run returns).
bool RunProgressTask(TProgressTask *Task);

// The progress windows whose tasks still run, newest last.
QList<TfrmProgress *> RunningProgressWindows();

// The worker of the progress dialog: runs the task's Run.
class TProgressThread : public TThreadWorker
{
public:
    TProgressThread();
    ~TProgressThread() override;

protected:
    void ExecuteTask(TThreadTask *Task) override;
};

// The modal "Please wait..." dialog of a progress task.
class TfrmProgress : public QDialog
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit TfrmProgress(QWidget *parent = nullptr);
    ~TfrmProgress() override;

    void SetTask(TProgressTask *Task);
    void SetBarMax(qint64 Value);
    void SetPosition(qint64 Value);
    void TaskDone(TThreadWorker *Sender, TThreadTask *Task, bool Aborted);
    bool TaskFailed() const { return m_taskFailed; }
    bool TaskFinished() const { return m_taskFinished; }

    QLabel *lInfo = nullptr;
    QProgressBar *pbProgress = nullptr;
    QPushButton *btnAbort = nullptr;
    QLabel *lProgressTxt = nullptr;
    QWidget *pbPanel = nullptr;
    TGradientBar *pbProgress2 = nullptr;
    QTimer *tCanAbort = nullptr;

public slots:
    void WMStartTask();
    void btnAbortClick();
    void tCanAbortTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override; // the close query
    void reject() override;                       // Esc

private:
    void setBarValue(qint64 Value);

    TProgressTask *m_task = nullptr;
    std::unique_ptr<TProgressThread> m_worker;
    bool m_taskFinished = false;
    bool m_taskFailed = false;
    bool m_started = false;
    bool m_posted = false;
    qint64 m_barMax = 0;
    int m_barShift = 0; // the bar counts in 2^shift bytes when Max exceeds its int range
};
