#pragma once

#include <QDialog>
#include <QList>

class QAction;
class QKeySequenceEdit;
class QListWidget;
class QTableWidget;
class QToolBar;
class TMainActions;

// The customizing dialog: every command with its key, and which toolbars show. OK applies both;
// Cancel leaves everything as it was.
class TdlgCustomize : public QDialog
{
    Q_OBJECT

public:
    TdlgCustomize(TMainActions *actions, const QList<QToolBar *> &toolbars,
                  QWidget *parent = nullptr);

    QTableWidget *CommandTable() const { return FTable; }
    QListWidget *ToolbarList() const { return FToolbarList; }
    QKeySequenceEdit *KeyEdit(int row) const;

    void accept() override;

private:
    QList<QAction *> FActions;
    QList<QToolBar *> FToolbars;
    QTableWidget *FTable;
    QListWidget *FToolbarList;
};
