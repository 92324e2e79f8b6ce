#pragma once

#include "debugger/uXdebugProfileFiles.h"

#include <QDialog>

class QListWidget;
class QPushButton;

// Lets the user pick one of the profiler files a run left, by its time.
class TfrmSelectProfileSession : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSelectProfileSession(QWidget *parent = nullptr);

    QListWidget *lbFiles = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Shows the files' times, the first selected; true with the chosen file's index after OK, false
// (index -1) otherwise or for an empty list.
bool SelectProfileFile(const QList<TProfileFile> &files, int &index, QWidget *parent = nullptr);
