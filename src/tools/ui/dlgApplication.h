#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPushButton;
class QTreeWidget;

// The Application Manager: the user's list of external programs (name, program, parameters) kept
// in "applications.xml" of the user data folder and rewritten on every change; "Run" starts the
// selected one, its parameters holding the active document's path in place of "-$activefile".
class Tdlg_application : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_application(QWidget *parent, const QString &folder);

    // The path that replaces the placeholder (empty when there is no saved active document).
    QString ActiveFile;

    QTreeWidget *List() const { return ListViewApplication; }

    // The parameter text split into words (quotes group words), the first "-$activefile"
    // (any case) replaced inside its word by the active file; a word that was only the
    // placeholder and became empty is left out.
    static QStringList RunArguments(const QString &parameters, const QString &activeFile);

    void ListViewApplicationChange();
    void btnAddClick();
    void btnEditClick();
    void btnRemoveClick();
    void btnOkClick();
    void ListViewApplicationDblClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void save();

    QString FFolder;
    QTreeWidget *ListViewApplication;
    QPushButton *btnOk;
    QPushButton *btnAdd;
    QPushButton *btnEdit;
    QPushButton *btnRemove;
    QPushButton *btnClose;
};
