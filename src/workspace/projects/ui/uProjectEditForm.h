#pragma once

#include "workspace/projects/uProjectEdit.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TComboboxEditLink;

// The "Edit Project" dialog: a project's name, root folder and description, its filter as four
// groups of rows, its library folders and its local web server mapping. It works on the values
// only; EditProject writes them into the project when the user confirms.
class TfrmProjectEdit : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmProjectEdit(QWidget *parent = nullptr);

    // Fills the controls from the values (every group with rows expanded).
    void SetValues(const TProjectEditValues &values);
    // The values as the controls hold them now.
    TProjectEditValues Values() const;

    // The group row of a group, and the group a row belongs to (a group row's own group).
    QTreeWidgetItem *GroupItem(int group) const;
    int GroupOf(const QTreeWidgetItem *item) const;
    static bool IsGroupRow(const QTreeWidgetItem *item);
    // The text drawn beside a row's pattern: a group's row count, a regular expression's error.
    QString SecondText(const QTreeWidgetItem *item) const;

    void acOKUpdate();
    void acOKExecute();
    void acBrowseExecute();
    void btnBrowse2Click();
    void acFilterAddExecute();
    void acFilterEditExecute();
    void acFilterRemoveExecute();
    void acFilterDefaultExecute();
    void acLibAddExecute();
    void acLibDelExecute();
    void acFilterUpdate();

    QTabWidget *PageControl;
    QLineEdit *eName;
    QLineEdit *eRoot;
    QPlainTextEdit *mDesc;
    QTreeWidget *vtFilter;
    TComboboxEditLink *FilterEditLink;
    QListWidget *lbLibraries;
    QCheckBox *chk_projectlocalhost;
    QLineEdit *edt_localhost_serverpath;
    QLineEdit *edt_localhost_localpath;
    QLineEdit *edt_localhost_port;
    QPushButton *btnBrowse2;
    QPushButton *btnOK;
    QPushButton *btnCancel;
    QAction *acOK;
    QAction *acBrowse;
    QAction *acFilterEdit;
    QAction *acFilterAdd;
    QAction *acFilterRemove;
    QAction *acFilterDefault;
    QAction *acLibAdd;
    QAction *acLibDel;

private:
    QTreeWidgetItem *addRow(int group, const TFilterRow &row);
    // A row's column texts and font from its values.
    void updateRow(QTreeWidgetItem *item);
    void vtFilterItemChanged(QTreeWidgetItem *item);
    void vtFilterDblClick(QTreeWidgetItem *item);

    bool FUpdatingRow = false;
};

// Shows the dialog on the project; true after writing the input back when the user confirmed,
// false on Cancel with the project unchanged.
bool EditProject(QWidget *parent, const IXMLProjectType &project);
