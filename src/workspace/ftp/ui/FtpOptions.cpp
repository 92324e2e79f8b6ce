/*
 * Backs the FTP browser's option objects and puts up its message boxes; the Yes/No question counts
 * as agreed only when Yes is pressed, so closing the box in another way means No.
 */
#include "workspace/ftp/ui/FtpOptions.h"

#include <QMessageBox>

TOptionsBehaviour::TOptionsBehaviour(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FtpOptionsBehaviour"));
}

bool TOptionsBehaviour::Confirm(const QString &message)
{
    return QMessageBox::question(DialogParent, QString(), message,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void TOptionsBehaviour::ShowError(const QString &message)
{
    if (ShowErrorDialog)
        QMessageBox::critical(DialogParent, QString(), message, QMessageBox::Ok);
}

TOptionsView::TOptionsView(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FtpOptionsView"));
}
