#pragma once

#include <QDialog>

class QTabWidget;
class QTreeWidget;

// The about box of Help > About: the program's name and version, the libraries it is built
// with, the legal notices, the translators and the licence agreement. Its links and list rows
// open their web addresses.
class Tdlg_about : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_about(QWidget *parent = nullptr);

    QTabWidget *pgContents;
    QTreeWidget *copyrights;
    QTreeWidget *Contributors;

    void copyrightsDblClick();
    void ContributorsDblClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
