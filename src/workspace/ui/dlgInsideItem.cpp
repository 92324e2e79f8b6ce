/*
 * Asks for a one-line comment in a small modal dialog. Ask builds the dialog, presets the text and
 * blocks in exec, while edt_commentChange keeps Ok disabled as long as the box is empty. The
 * caller's string is written only after Ok, so a cancelled dialog leaves it as it was.
 */
#include "workspace/ui/dlgInsideItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tdlg_insideitem::Tdlg_insideitem(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), lblComment(new QLabel(this)),
      edt_comment(new QLineEdit(this)), btnOk(new QPushButton(this)),
      btnCancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("dlg_insideitem"));
    setWindowTitle(tr("Item"));
    setAttribute(Qt::WA_DeleteOnClose);
    lblComment->setText(tr("Comment:"));
    lblComment->setBuddy(edt_comment);
    edt_comment->setObjectName(QStringLiteral("edt_comment"));
    edt_comment->setMinimumWidth(300);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setText(tr("Ok"));
    btnOk->setDefault(true);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setText(tr("Cancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblComment);
    layout->addWidget(edt_comment);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(edt_comment, &QLineEdit::textChanged, this, &Tdlg_insideitem::edt_commentChange);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged is not emitted until the text differs, so this first call is what disables Ok
    // for a box that starts empty and stays so, as when Ask presets an empty comment.
    edt_commentChange();
}

void Tdlg_insideitem::edt_commentChange()
{
    btnOk->setEnabled(!edt_comment->text().isEmpty());
}

bool Tdlg_insideitem::Ask(QWidget *parent, const QString &header, QString *comment)
{
    auto *dialog = new Tdlg_insideitem(parent);
    dialog->setWindowTitle(header);
    // The pointer must not be null: it is read here for the preset and written again after Ok.
    dialog->edt_comment->setText(*comment);
    dialog->edt_comment->selectAll();
    // The dialog is gone once exec returns: the comment is taken while it is accepted.
    QString typed;
    connect(dialog, &QDialog::accepted, dialog,
            [dialog, &typed] { typed = dialog->edt_comment->text(); });
    if (dialog->exec() != QDialog::Accepted)
        return false;
    *comment = typed;
    return true;
}
