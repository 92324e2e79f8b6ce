/*
 * Keeps nine check boxes and a three-digit text in step and gives the result as a nine-letter
 * string or a number. The boxes hold the state and the digits are derived from them, so
 * Permissions and Mode read the boxes alone. A click goes through UpdateDigits to the text; typing
 * goes through ePermChange to the boxes. The index arithmetic rests on the order fixed by boxes():
 * owner, group, public, with read, write, execute in each.
 */
#include "workspace/ftp/ui/uPermissionDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Box i takes letter i % 3, so the letters must stand in the order read, write, execute.
const char kLetters[] = "rwx";

} // namespace

TPermissionDialog::TPermissionDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PermissionDialog"));
    setWindowTitle(tr("Change Permissions"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    const struct
    {
        const char *caption;
        const char *prefix;
    } groups[] = {{QT_TR_NOOP("Owner permissions "), "chk_owner_"},
                  {QT_TR_NOOP("Group permissions "), "chk_group_"},
                  {QT_TR_NOOP("Public permissions "), "chk_public_"}};
    // Filled group by group: made[0] to made[2] are the owner's boxes, the next three the group's
    // and the last three the public's. Reordering either table would attach the members to the
    // wrong boxes.
    QList<QCheckBox *> made;
    for (const auto &group : groups) {
        auto *box = new QGroupBox(tr(group.caption), this);
        auto *row = new QHBoxLayout(box);
        const struct
        {
            const char *caption;
            const char *suffix;
        } kinds[] = {{QT_TR_NOOP("Read"), "read"},
                     {QT_TR_NOOP("Write"), "write"},
                     {QT_TR_NOOP("Execute"), "execute"}};
        for (const auto &kind : kinds) {
            auto *check = new QCheckBox(tr(kind.caption), box);
            check->setObjectName(QLatin1String(group.prefix) + QLatin1String(kind.suffix));
            // clicked comes from a user's click and not from setChecked, so boxes set by code do
            // not rewrite the digits from here.
            connect(check, &QCheckBox::clicked, this, [this] {
                if (!FUpdating)
                    UpdateDigits();
            });
            row->addWidget(check);
            made.append(check);
        }
        layout->addWidget(box);
    }
    chk_owner_read = made[0];
    chk_owner_write = made[1];
    chk_owner_execute = made[2];
    chk_group_read = made[3];
    chk_group_write = made[4];
    chk_group_execute = made[5];
    chk_public_read = made[6];
    chk_public_write = made[7];
    chk_public_execute = made[8];

    ePerm = new QLineEdit(this);
    ePerm->setObjectName(QStringLiteral("ePerm"));
    connect(ePerm, &QLineEdit::textChanged, this, &TPermissionDialog::ePermChange);
    layout->addWidget(ePerm);

    auto *ok = new QPushButton(tr("Ok"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

QList<QCheckBox *> TPermissionDialog::boxes() const
{
    return {chk_owner_read,  chk_owner_write,  chk_owner_execute,
            chk_group_read,  chk_group_write,  chk_group_execute,
            chk_public_read, chk_public_write, chk_public_execute};
}

void TPermissionDialog::SetPermissions(const QString &nine)
{
    const QList<QCheckBox *> all = boxes();
    // A text shorter than nine leaves the remaining boxes unchecked, as does any character other
    // than the expected letter. UpdateDigits must follow, because setChecked emits no clicked.
    for (int i = 0; i < all.size(); ++i)
        all[i]->setChecked(i < nine.size() && nine.at(i) == QLatin1Char(kLetters[i % 3]));
    UpdateDigits();
}

QString TPermissionDialog::Permissions() const
{
    QString text;
    const QList<QCheckBox *> all = boxes();
    for (int i = 0; i < all.size(); ++i)
        text += all[i]->isChecked() ? QLatin1Char(kLetters[i % 3]) : QLatin1Char('-');
    return text;
}

int TPermissionDialog::digit(int group) const
{
    const QList<QCheckBox *> all = boxes();
    return (all[group * 3]->isChecked() ? 4 : 0) + (all[group * 3 + 1]->isChecked() ? 2 : 0) +
           (all[group * 3 + 2]->isChecked() ? 1 : 0);
}

// A decimal number that only looks like the octal mode: rwxr-xr-- gives the digits 7, 5 and 4, so
// 754 and not 492.
int TPermissionDialog::Mode() const
{
    return digit(0) * 100 + digit(1) * 10 + digit(2);
}

void TPermissionDialog::UpdateDigits()
{
    // Without the block, setText would emit textChanged and ePermChange would set the boxes again
    // from their own digits.
    const QSignalBlocker block(ePerm);
    ePerm->setText(QString::number(digit(0)) + QString::number(digit(1)) +
                   QString::number(digit(2)));
}

void TPermissionDialog::ePermChange(const QString &text)
{
    static const QRegularExpression octal(QStringLiteral("^[0-7][0-7][0-7]$"));
    const QString digits = text.trimmed();
    // Half-typed text such as "75" leaves the boxes as they were, so they keep the last complete
    // mode.
    if (!octal.match(digits).hasMatch())
        return;
    FUpdating = true;
    const QList<QCheckBox *> all = boxes();
    for (int group = 0; group < 3; ++group) {
        const int value = digits.at(group).digitValue();
        all[group * 3]->setChecked(value & 4);
        all[group * 3 + 1]->setChecked(value & 2);
        all[group * 3 + 2]->setChecked(value & 1);
    }
    FUpdating = false;
}

void TPermissionDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Text left incomplete when the dialog was last closed gives way here to the digits of the
    // boxes.
    if (!FUpdating)
        UpdateDigits();
}
