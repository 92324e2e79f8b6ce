#pragma once

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

// The modal wait dialog of a project load: runs the work on a thread of its own and stays up,
// showing the elapsed time, until the work has finished. "Cancel" only asks the work to stop
// (OnCancel); the dialog closes when the work returns.
class TProjectLoadDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TProjectLoadDialog(QWidget *parent = nullptr);
    ~TProjectLoadDialog() override;

    // Runs the work and shows the dialog until it returns. False with the reason when the work
    // raised; a second call while one runs does nothing and gives false.
    bool Execute(const std::function<void()> &work, QString *error = nullptr);
    bool Running() const { return FRunning; }
    QLabel *lblText;
    QLabel *lblTime;
    QPushButton *btnCancel;

signals:
    // Cancel was pressed (or Esc, or the window closed) while the work runs.
    void OnCancel();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void updateTime();
    void cancel();
    void workDone();

    QTimer *FClock;
    QElapsedTimer FElapsed;
    bool FRunning = false;
    bool FDone = false;
    bool FCancelled = false;
};
