#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;

// Asks for the arguments of a run, with the history of the arguments used before (most recent
// first). Whichever way it closes, a typed text moves to the top of the history and the history
// is written back to the list it was given.
class Tdlg_arguments : public QDialog
{
    Q_OBJECT

public:
    // How the typed text is read, which the label tells: appended to a debug session's query,
    // where "&" separates the arguments, or split into words as a shell splits them.
    enum TKind
    {
        Query,
        Words,
    };

    Tdlg_arguments(QStringList *history, QWidget *parent = nullptr, TKind kind = Query);

    QComboBox *cb_arguments = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *btnClear = nullptr;

    // The text of the edit field.
    QString Arguments() const;
    // Asks; true with the text when the dialog closed with Ok.
    static bool Ask(QWidget *parent, QStringList *history, QString *arguments, TKind kind = Query);

    void done(int result) override;

private:
    void btnClearClick();

    QStringList *FHistory;
};
