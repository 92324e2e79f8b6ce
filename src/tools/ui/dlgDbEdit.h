#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;

// The properties of one database connection: name, server, user name, password, database and
// port. "Ok" is enabled only while the connection has a name.
class Tdlg_db_edit : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_db_edit(QWidget *parent = nullptr);

    QLineEdit *edt_name;
    QLineEdit *edt_server;
    QLineEdit *edt_username;
    QLineEdit *edt_password;
    QLineEdit *edt_db;
    QLineEdit *edt_port;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    // The six fields in the list's order (name, server, user name, password, database, port).
    QStringList Connection() const;
    void SetConnection(const QStringList &connection);

    void edt_nameChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
