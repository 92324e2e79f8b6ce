#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// "Change Permissions": the read, write and execute boxes of owner, group and public, kept in
// step with the three octal digits of ePerm both ways.
class TPermissionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TPermissionDialog(QWidget *parent = nullptr);

    // Nine characters "rwxr-xr--": box i is checked when character i is its letter.
    void SetPermissions(const QString &nine);
    QString Permissions() const;
    // The mode as owner × 100 + group × 10 + public, each digit read 4, write 2, execute 1.
    int Mode() const;

    // Boxes to digits.
    void UpdateDigits();
    // Digits to boxes: a trimmed text of three octal digits sets every box; other text nothing.
    void ePermChange(const QString &text);

    QCheckBox *chk_owner_read;
    QCheckBox *chk_owner_write;
    QCheckBox *chk_owner_execute;
    QCheckBox *chk_group_read;
    QCheckBox *chk_group_write;
    QCheckBox *chk_group_execute;
    QCheckBox *chk_public_read;
    QCheckBox *chk_public_write;
    QCheckBox *chk_public_execute;
    QLineEdit *ePerm;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<QCheckBox *> boxes() const;
    int digit(int group) const;

    bool FUpdating = false;
};
