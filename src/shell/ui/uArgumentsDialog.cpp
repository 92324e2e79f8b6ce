/*
 * Lets the user type or pick run arguments in an editable combo box that holds a working copy of
 * the caller's history. The constructor fills the box, and done() copies its items back to the
 * list on closing. Clearing therefore changes only the box until then. Ask() wraps the whole round
 * for callers that just want the text.
 */
#include "shell/ui/uArgumentsDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// The history pointer is kept and dereferenced here and in done(), so it must not be null and must
// outlive the dialog.
Tdlg_arguments::Tdlg_arguments(QStringList *history, QWidget *parent, TKind kind)
    : QDialog(parent), FHistory(history)
{
    setObjectName(QStringLiteral("dlg_arguments"));
    setWindowTitle(tr("Debug with Parameters"));
    setWindowFlag(Qt::Tool);
    resize(512, 95);

    auto *layout = new QVBoxLayout(this);
    // The label has a buddy, so a single ampersand would mark a shortcut key; the doubled one
    // shows as one.
    auto *label =
        new QLabel(kind == Query ? tr("Enter argument(s), separate arguments with &&:")
                                 : tr("Enter argument(s), separate arguments with blanks; "
                                      "quote one that holds blanks (\"a b\" or 'a b'):"),
                   this);
    cb_arguments = new QComboBox(this);
    cb_arguments->setObjectName(QStringLiteral("cb_arguments"));
    cb_arguments->setEditable(true);
    // Enter would otherwise insert the text by itself; done() alone decides where it goes.
    cb_arguments->setInsertPolicy(QComboBox::NoInsert);
    cb_arguments->addItems(*FHistory);
    // The field starts empty instead of showing the latest history entry.
    cb_arguments->setCurrentIndex(-1);
    cb_arguments->setEditText(QString());
    label->setBuddy(cb_arguments);
    layout->addWidget(label);
    layout->addWidget(cb_arguments);

    auto *buttons = new QHBoxLayout;
    btnClear = new QPushButton(tr("Clear"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    // Without this, Enter could press Clear while it has the focus.
    btnClear->setAutoDefault(false);
    BtnOk = new QPushButton(tr("Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(tr("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setAutoDefault(false);
    buttons->addWidget(btnClear);
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);

    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClear, &QPushButton::clicked, this, &Tdlg_arguments::btnClearClick);
}

QString Tdlg_arguments::Arguments() const
{
    return cb_arguments->currentText();
}

bool Tdlg_arguments::Ask(QWidget *parent, QStringList *history, QString *arguments, TKind kind)
{
    Tdlg_arguments dialog(history, parent, kind);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // After a cancel the caller's text stays untouched, though the history may have changed.
    if (ok && arguments)
        *arguments = dialog.Arguments();
    return ok;
}

// Every close (Ok, Cancel, Escape, the close box) brings the typed text to the top of the
// history, once, whatever its letter case was before.
void Tdlg_arguments::done(int result)
{
    const QString text = cb_arguments->currentText();
    if (!text.isEmpty()) {
        // This match compares whole texts without regard to case: with "a=1" and "B=2" in the
        // list, typing "b=2" leaves "b=2", "a=1".
        const int at = cb_arguments->findText(text, Qt::MatchFixedString);
        if (at >= 0)
            cb_arguments->removeItem(at);
        cb_arguments->insertItem(0, text);
        // Changing the items can alter the edit field, so the typed text is put back for
        // Arguments(), which Ask() reads after closing.
        cb_arguments->setCurrentIndex(0);
        cb_arguments->setEditText(text);
    }
    // This runs for an empty text too, so a cleared history reaches the caller even after Cancel.
    QStringList items;
    for (int i = 0; i < cb_arguments->count(); ++i)
        items << cb_arguments->itemText(i);
    *FHistory = items;
    QDialog::done(result);
}

void Tdlg_arguments::btnClearClick()
{
    if (QMessageBox::warning(
            this, windowTitle(), tr("You are about to clear the history of arguments. Continue?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    // clear() empties the edit field as well, so the text being typed is saved and restored.
    const QString text = cb_arguments->currentText();
    cb_arguments->clear();
    cb_arguments->setEditText(text);
}
