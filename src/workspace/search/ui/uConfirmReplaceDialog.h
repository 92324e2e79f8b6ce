#pragma once

#include <QDialog>

class QLabel;

// The "Confirm replace" question of a replace run: Yes, No, Cancel or Yes to all.
class TConfirmReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    // The dialog's results besides Accepted/Rejected.
    enum TResult
    {
        mrYes = 6,
        mrNo = 7,
        mrCancel = 2,
        mrYesToAll = 10,
    };

    explicit TConfirmReplaceDialog(QWidget *parent = nullptr);

    // Asks about the text; the coordinates are not used.
    void SetMatchText(const QString &text, int x, int y);
    QString Question() const;

private:
    QLabel *lblConfirmation;
};
