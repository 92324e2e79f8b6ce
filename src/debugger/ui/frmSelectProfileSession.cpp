/*
 * Runs a modal dialog with one row per profiler file and hands back the chosen row as an index
 * into the caller's list. Rows are added in list order and stay so, which is why the row number
 * can serve as the index. The OK button, a double-click and Enter in the list all end in accept.
 */
#include "debugger/ui/frmSelectProfileSession.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSelectProfileSession::TfrmSelectProfileSession(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectProfileSession"));
    setWindowTitle(tr("Select Xdebug Profiler"));
    setWindowFlag(Qt::Tool);
    resize(360, 162);
    lbFiles = new QListWidget(this);
    lbFiles->setObjectName(QStringLiteral("lbFiles"));
    lbFiles->installEventFilter(this);
    btnOk = new QPushButton(tr("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(tr("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbFiles, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbFiles);
    layout->addLayout(buttons);
}

bool TfrmSelectProfileSession::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbFiles && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return is the main key and Enter the one on the keypad. Returning true keeps the list
        // from handling the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool SelectProfileFile(const QList<TProfileFile> &files, int &index, QWidget *parent)
{
    // Set before anything else, so that every early return leaves -1.
    index = -1;
    if (files.isEmpty())
        return false;
    TfrmSelectProfileSession dialog(parent);
    for (const TProfileFile &file : files)
        dialog.lbFiles->addItem(QLocale::system().toString(file.Time, QLocale::ShortFormat));
    // With the first row current, OK pressed at once gives index 0.
    dialog.lbFiles->setCurrentRow(0);
    if (dialog.exec() != QDialog::Accepted || dialog.lbFiles->currentRow() < 0)
        return false;
    index = dialog.lbFiles->currentRow();
    return true;
}
