/*
 * Builds a small form and leaves its data in the public edit fields. A caller may fill them before
 * exec() and reads them after it returns Accepted, so cancelling leaves the caller's record alone.
 * The form checks none of the texts: an empty name or path is accepted too.
 */
#include "tools/ui/dlgApplicationEdit.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tdlg_application_edit::Tdlg_application_edit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_application_edit"));
    setWindowTitle(tr("Application Properties"));
    setWindowFlag(Qt::Tool);
    edt_name = new QLineEdit(this);
    edt_name->setObjectName(QStringLiteral("edt_name"));
    edt_application = new QLineEdit(this);
    edt_application->setObjectName(QStringLiteral("edt_application"));
    btnBrowse = new QPushButton(QStringLiteral("..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setFixedWidth(30);
    cb_parameters = new QComboBox(this);
    cb_parameters->setObjectName(QStringLiteral("cb_parameters"));
    // Without this, setCurrentText() would ignore a text that is not in the list, and a caller
    // could not show the parameters of an existing entry.
    cb_parameters->setEditable(true);
    cb_parameters->addItem(QStringLiteral("-$activefile"));
    // The starting value for a new entry; for an existing one the caller replaces it after
    // construction.
    cb_parameters->setCurrentText(QStringLiteral("-$activefile"));
    btnOk = new QPushButton(tr("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *path = new QHBoxLayout;
    path->addWidget(edt_application, 1);
    path->addWidget(btnBrowse);
    auto *form = new QFormLayout;
    form->addRow(tr("Name:"), edt_name);
    form->addRow(tr("Application Path:"), path);
    form->addRow(tr("Parameters"), cb_parameters);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(408, 231);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnBrowse, &QPushButton::clicked, this, &Tdlg_application_edit::btnBrowseClick);
}

void Tdlg_application_edit::btnBrowseClick()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("All Files (*)"));
    // Cancelling keeps the path already in the field; a chosen file replaces the whole text.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        edt_application->setText(dialog.selectedFiles().constFirst());
}

void Tdlg_application_edit::keyPressEvent(QKeyEvent *event)
{
    // Escape counts as Cancel; other keys go to the base class, where Enter presses the default
    // button.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
