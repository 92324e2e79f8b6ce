#pragma once

#include "workspace/projects/uProjectManagerList.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QListWidget;
class QPushButton;

// The "Project Manager" dialog: creates, edits, deletes, orders, opens and closes projects on a
// working copy of the projects document (TProjectManagerList); nothing reaches the caller's
// document before ShowProjectManager builds the new one.
class TfrmProjectConfiguration : public QDialog
{
    Q_OBJECT

public:
    TfrmProjectConfiguration(const IXMLProjectsType &projects, const IXMLProjectType &open,
                             QWidget *parent = nullptr);

    TProjectManagerList &List() { return FList; }

    void acAddExecute();
    void acEditExecute();
    void acDeleteExecute();
    void acSortExecute();
    void acMoveUpExecute();
    void acMoveDownExecute();
    void acLoadProjectExecute();
    void acUnloadProjectExecute();
    void acOkExecute();
    // Enables the commands by the selection.
    void UpdateActions();

    QListWidget *lbProjects;
    QAction *acAdd;
    QAction *acEdit;
    QAction *acDelete;
    QAction *acSort;
    QAction *acMoveUp;
    QAction *acMoveDown;
    QAction *acLoadProject;
    QAction *acUnloadProject;
    QAction *acOk;
    QAction *acCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The list widget from the lines, with the selection.
    void fillList();
    void lbProjectsDblClick();

    TProjectManagerList FList;
};

// Shows the project manager modally on a copy of `projects`, `project` being the open project
// or none. Before the dialog shows, `storeOpenState` (when given) gets the open project's copy,
// so the debugger's state can go into it. Returns the result code (TProjectManagerResult);
// with 1 to 3 `projects` is replaced, and `project` re-pointed (2) or cleared (3).
int ShowProjectManager(QWidget *parent, std::unique_ptr<IXMLProjectsType> *projects,
                       IXMLProjectType *project,
                       const std::function<void(const IXMLProjectType &)> &storeOpenState = {});
