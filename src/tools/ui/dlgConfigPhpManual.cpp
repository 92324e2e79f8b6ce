/*
 * Shows a fixed text in a read-only box and reports the user's answer through the dialog result:
 * the button gives Accepted, Escape gives Rejected. NoticeText() builds the text without needing a
 * dialog, and the constructor puts it into the box.
 */
#include "tools/ui/dlgConfigPhpManual.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tdlg_config_phpmanual::Tdlg_config_phpmanual(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_config_phpmanual"));
    setWindowTitle(tr("The PHP manual could not be found! "));
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Memo = new QPlainTextEdit(NoticeText(), this);
    Memo->setObjectName(QStringLiteral("Memo1"));
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnOk = new QPushButton(tr("Configure Now"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo, 1);
    layout->addLayout(buttons);
    resize(519, 261);
}

QString Tdlg_config_phpmanual::NoticeText()
{
    // Each entry becomes one line of the notice and an empty string a blank line, so a sentence
    // may run over several entries. Neighbouring literals inside one tr() form a single text to
    // translate, and the web address stays outside tr() so that no translation can alter it.
    const QStringList lines = {
        tr("In order to use the contextual help with access to more than 3000 functions on the "
           "fly you must "),
        tr("download the PHP manual."),
        QString(),
        tr("The PHP manual (.chm) is available for free at: ") +
            QStringLiteral("https://www.php.net/download-docs.php"),
        QString(),
        tr("In the Preferences > PHP manual, enter the path where the PHP manual is located."),
        QString(),
        tr("Important:"),
        QStringLiteral("========"),
        tr("If you have downloaded the PHP manual (CHM) with Microsoft Internet Explorer under "
           "Windows XP "),
        tr("SP2 or later you should \"unblock\" the file after downloading it, by right-clicking "
           "on it and selecting "),
        tr("the properties menu item. Then click on the 'Unblock' button. "),
    };
    return lines.join(QLatin1Char('\n'));
}

void Tdlg_config_phpmanual::keyPressEvent(QKeyEvent *event)
{
    // Leaves with Rejected, which lets a caller tell it from a press of the button.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
