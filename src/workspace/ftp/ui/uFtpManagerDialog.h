#pragma once

#include "shell/uXmlLists.h"
#include "workspace/ftp/uFtpClient.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// "FTP Properties": one account, edited as a row of the FTP Manager (name, user name, host,
// password, port, passive "-1"/"0", initial folder). It checks nothing.
class Tdlg_ftp_edit : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_ftp_edit(QWidget *parent = nullptr);

    void SetRow(const QStringList &row);
    QStringList Row() const;

    QLineEdit *edt_name;
    QLineEdit *edt_host;
    QLineEdit *edt_remotedir;
    QLineEdit *edt_port;
    QLineEdit *edt_username;
    QLineEdit *edt_password;
    QCheckBox *chk_passive;
};

// "FTP Manager": the list of FTP accounts read from "ftp.xml" when it opens and written back
// whenever it closes. "Connect" closes it accepted with the selected account.
class Tdlg_ftp_overview : public QDialog
{
    Q_OBJECT

public:
    // Reads the accounts of `folder` (the user data folder).
    explicit Tdlg_ftp_overview(const QString &folder, QWidget *parent = nullptr);

    // The rows as shown, in order: each the account name followed by the six further values.
    TItemList Rows() const;
    // The selected row; empty when none is selected.
    QStringList SelectedRow() const;
    // The account of the selected row; false when none is selected.
    bool SelectedAccount(TFtpAccount *account) const;
    // Why the file could not be read when the dialog opened (kept beside as "ftp.xml.bak").
    QString LoadError() const { return FLoadError; }

    void btn_newClick();
    void btn_editClick();
    void btn_duplicateClick();
    void btn_deleteClick();
    void btn_sortClick();
    void btn_upClick();
    void btn_downClick();
    void UpdateButtons();

    // Closing writes the rows back; a row whose port is not a number keeps the dialog open.
    void done(int result) override;

    QTreeWidget *ListViewFTP;
    QPushButton *btn_connect;
    QPushButton *btn_close;
    QPushButton *btn_new;
    QPushButton *btn_edit;
    QPushButton *btn_duplicate;
    QPushButton *btn_delete;
    QPushButton *btn_sort;
    QPushButton *btn_up;
    QPushButton *btn_down;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTreeWidgetItem *addRow(const QStringList &row, int index = -1);
    static void setRow(QTreeWidgetItem *item, const QStringList &row);
    static QStringList rowOf(const QTreeWidgetItem *item);
    void moveSelected(int step);

    QString FFolder;
    QString FLoadError;
    bool FLoadErrorShown = false;
};
