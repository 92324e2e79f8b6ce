/*
 * Edits one connection record as six plain texts. SetConnection() spreads a list over the fields
 * and Connection() gathers them again in the same order, so a record passes through unchanged when
 * the user edits nothing. Changes of the name field, typed or set by code, decide whether the
 * record can be accepted.
 */
#include "tools/ui/dlgDbEdit.h"

#include "shell/ui/uGeneralUi.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tdlg_db_edit::Tdlg_db_edit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_db_edit"));
    setWindowTitle(tr("Database Connection Properties"));
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    const auto edit = [this](const char *name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    edt_name = edit("edt_name");
    edt_server = edit("edt_server");
    edt_username = edit("edt_username");
    edt_password = edit("edt_password");
    // Masks the display only; text(), and with it Connection(), still returns what was typed.
    edt_password->setEchoMode(QLineEdit::Password);
    edt_db = edit("edt_db");
    edt_port = edit("edt_port");
    edt_port->setToolTip(tr("MySQL: 3306 (default)\nPostGreSQL: 5432 (default)\nMSSQL: 1433 "
                            "(default)\nOracle: 1521 (default)\nDB2: 50000 (default)"));
    btnOk = new QPushButton(tr("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    // The name starts empty and textChanged fires only on a change, so the button has to start out
    // disabled.
    btnOk->setEnabled(false);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *form = new QFormLayout;
    form->addRow(tr("Name:"), edt_name);
    form->addRow(tr("Server:"), edt_server);
    form->addRow(tr("Username:"), edt_username);
    form->addRow(tr("Password:"), edt_password);
    form->addRow(tr("Database:"), edt_db);
    form->addRow(tr("Port"), edt_port);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NewDialogHeader(tr("Database Connection Properties")));
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(edt_name, &QLineEdit::textChanged, this, &Tdlg_db_edit::edt_nameChange);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList Tdlg_db_edit::Connection() const
{
    return {edt_name->text(),     edt_server->text(), edt_username->text(),
            edt_password->text(), edt_db->text(),     edt_port->text()};
}

void Tdlg_db_edit::SetConnection(const QStringList &connection)
{
    // Must keep the order used in Connection(). Past the end of a short list value(i) gives an
    // empty string: a list of two sets name and server and clears the other four fields. Entries
    // after the sixth are ignored.
    const QList<QLineEdit *> edits = {edt_name,     edt_server, edt_username,
                                      edt_password, edt_db,     edt_port};
    for (int i = 0; i < edits.size(); ++i)
        edits.at(i)->setText(connection.value(i));
}

void Tdlg_db_edit::edt_nameChange()
{
    // The name is not trimmed, so a single space already counts as a name.
    btnOk->setEnabled(!edt_name->text().isEmpty());
}

void Tdlg_db_edit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
