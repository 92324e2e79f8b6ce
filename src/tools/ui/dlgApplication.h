#pragma once

#include <QDialog>

class QTreeWidget;

// The external-applications dialog: the entries of "applications.xml" of the user data folder
// (name, program, parameters), read when it opens and written back on OK.
class Tdlg_application : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_application(QWidget *parent, const QString &folder);

    QTreeWidget *List() const { return FList; }
    void accept() override;

private:
    QString FFolder;
    QTreeWidget *FList;
};
