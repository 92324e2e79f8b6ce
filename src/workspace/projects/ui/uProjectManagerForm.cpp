/*
 * Shows the list of projects and lets the user add, edit, delete, order, open and close them. The
 * dialog keeps no project data of its own: its handlers change FList, and fillList then rebuilds
 * the visible lines and the selection from it. The user's selection travels the other way, from
 * the list widget to FList.Select, after which UpdateActions sets what can be pressed. Open, close
 * and OK end in acOkExecute, and ShowProjectManager then has FList finish the job and returns its
 * result.
 */
#include "workspace/projects/ui/uProjectManagerForm.h"
#include "shell/ui/uGeneralUi.h"

#include "workspace/projects/ui/uProjectEditForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a button that triggers the action and copies its enabled state whenever the action
// changes. The state at the time of the call is not copied, so the actions must be set after their
// buttons exist, as the constructor does through fillList at its end.
QPushButton *buttonFor(QAction *action)
{
    auto *button = new QPushButton(action->text());
    // An auto-default button in a QDialog answers Enter, which here belongs to the project list.
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
    return button;
}

} // namespace

TfrmProjectConfiguration::TfrmProjectConfiguration(const IXMLProjectsType &projects,
                                                   const IXMLProjectType &open, QWidget *parent)
    : QDialog(parent), lbProjects(new QListWidget), FList(projects, open)
{
    setObjectName(QStringLiteral("frmProjectManager"));
    setWindowTitle(tr("Project Manager"));
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(420, 340);

    acAdd = AddDialogAction(this, tr("New"), QKeySequence(Qt::Key_Insert));
    acEdit = AddDialogAction(this, tr("Edit"), QKeySequence(Qt::CTRL | Qt::Key_Return));
    acDelete = AddDialogAction(this, tr("Delete"), QKeySequence(Qt::Key_Delete));
    acSort = AddDialogAction(this, tr("Sort"));
    acMoveUp = AddDialogAction(this, tr("Move up"));
    acMoveDown = AddDialogAction(this, tr("Move down"));
    acLoadProject = AddDialogAction(this, tr("Open project"));
    acUnloadProject = AddDialogAction(this, tr("Close project"));
    acOk = AddDialogAction(this, tr("OK"));
    acCancel = AddDialogAction(this, tr("Cancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NewDialogHeader(tr("Project Manager")));
    layout->addWidget(new QLabel(tr("Projects:")));
    auto *row = new QHBoxLayout;
    row->addWidget(lbProjects, 1);
    auto *side = new QVBoxLayout;
    for (QAction *action : {acAdd, acEdit, acDelete, acSort, acMoveUp, acMoveDown})
        side->addWidget(buttonFor(action));
    side->addStretch(1);
    side->addWidget(buttonFor(acLoadProject));
    side->addWidget(buttonFor(acUnloadProject));
    row->addLayout(side);
    layout->addLayout(row, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(buttonFor(acOk));
    bottom->addWidget(buttonFor(acCancel));
    layout->addLayout(bottom);

    lbProjects->setSelectionMode(QAbstractItemView::SingleSelection);
    lbProjects->setContextMenuPolicy(Qt::CustomContextMenu);
    // Key presses arrive at the list and mouse events at its viewport, so eventFilter has to watch
    // both.
    lbProjects->installEventFilter(this);
    lbProjects->viewport()->installEventFilter(this);

    connect(acAdd, &QAction::triggered, this, &TfrmProjectConfiguration::acAddExecute);
    connect(acEdit, &QAction::triggered, this, &TfrmProjectConfiguration::acEditExecute);
    connect(acDelete, &QAction::triggered, this, &TfrmProjectConfiguration::acDeleteExecute);
    connect(acSort, &QAction::triggered, this, &TfrmProjectConfiguration::acSortExecute);
    connect(acMoveUp, &QAction::triggered, this, &TfrmProjectConfiguration::acMoveUpExecute);
    connect(acMoveDown, &QAction::triggered, this, &TfrmProjectConfiguration::acMoveDownExecute);
    connect(acLoadProject, &QAction::triggered, this,
            &TfrmProjectConfiguration::acLoadProjectExecute);
    connect(acUnloadProject, &QAction::triggered, this,
            &TfrmProjectConfiguration::acUnloadProjectExecute);
    connect(acOk, &QAction::triggered, this, &TfrmProjectConfiguration::acOkExecute);
    connect(acCancel, &QAction::triggered, this, &QDialog::reject);
    // The chosen line is the highlighted one: the list's current row alone (which the list sets
    // to the first line when it gets the focus, without highlighting it) chooses nothing.
    connect(lbProjects, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> selected = lbProjects->selectedItems();
        FList.Select(selected.isEmpty() ? -1 : lbProjects->row(selected.first()));
        UpdateActions();
    });
    connect(lbProjects, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(lbProjects);
        menu.addAction(acLoadProject);
        menu.setDefaultAction(acLoadProject);
        menu.addSeparator();
        menu.addAction(acAdd);
        menu.addAction(acEdit);
        menu.addAction(acDelete);
        menu.addSeparator();
        menu.addAction(acSort);
        menu.exec(lbProjects->viewport()->mapToGlobal(at));
    });
    fillList();
}

void TfrmProjectConfiguration::fillList()
{
    // Refilling changes the list's selection, and the handler would pass that on to FList and
    // could lose the selection to be restored. With signals blocked, UpdateActions has to be
    // called by hand below.
    const QSignalBlocker blocker(lbProjects);
    lbProjects->clear();
    for (const TProjectManagerList::TLine &line : FList.Lines())
        lbProjects->addItem(line.Title);
    lbProjects->setCurrentRow(FList.Selected());
    if (FList.Selected() < 0)
        lbProjects->clearSelection();
    UpdateActions();
}

void TfrmProjectConfiguration::UpdateActions()
{
    const bool selected = FList.Selected() >= 0;
    for (QAction *action : {acEdit, acDelete, acSort, acLoadProject})
        action->setEnabled(selected);
    acMoveUp->setEnabled(FList.CanMoveUp());
    acMoveDown->setEnabled(FList.CanMoveDown());
    acUnloadProject->setEnabled(FList.CloseEnabled());
}

void TfrmProjectConfiguration::acAddExecute()
{
    // The project is made before the dialog opens, but its line is added after OK; on Cancel no
    // line appears in the list.
    int index = -1;
    const IXMLProjectType project = FList.NewProject(&index);
    if (!EditProject(this, project))
        return;
    FList.AddLine(index);
    fillList();
}

void TfrmProjectConfiguration::acEditExecute()
{
    const int line = FList.Selected();
    if (line < 0)
        return;
    // A line's place in the list and its project's place in the working copy are separate numbers,
    // so the project is looked up by the line's Index.
    const IXMLProjectType project = FList.WorkingCopy().Project(FList.Lines().at(line).Index);
    if (!EditProject(this, project))
        return;
    // Lines hold their own title, so a renamed project has to be copied into its line before the
    // refill.
    FList.SetLineTitle(line, project.Title());
    fillList();
}

void TfrmProjectConfiguration::acDeleteExecute()
{
    FList.DeleteSelected();
    fillList();
}

void TfrmProjectConfiguration::acSortExecute()
{
    FList.Sort();
    fillList();
}

void TfrmProjectConfiguration::acMoveUpExecute()
{
    FList.MoveUp();
    fillList();
}

void TfrmProjectConfiguration::acMoveDownExecute()
{
    FList.MoveDown();
    fillList();
}

void TfrmProjectConfiguration::acLoadProjectExecute()
{
    if (!acLoadProject->isEnabled())
        return;
    // The result code is set before acOkExecute, which calls FList.Ok and closes the dialog;
    // ShowProjectManager goes on to Finish after that.
    FList.SetResultCode(pmrSavedOpen);
    acOkExecute();
}

void TfrmProjectConfiguration::acUnloadProjectExecute()
{
    if (!acUnloadProject->isEnabled())
        return;
    FList.SetResultCode(pmrSavedClose);
    acOkExecute();
}

void TfrmProjectConfiguration::acOkExecute()
{
    FList.Ok();
    accept();
}

// Decides by FList's selection, so eventFilter clears that first for a double click beside the
// lines.
void TfrmProjectConfiguration::lbProjectsDblClick()
{
    if (FList.Selected() >= 0)
        acLoadProject->trigger();
    else
        acAdd->trigger();
}

bool TfrmProjectConfiguration::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbProjects && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return with a modifier passes through, since Ctrl+Return is the shortcut of Edit.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            acLoadProject->trigger();
            return true;
        }
    }
    if (watched == lbProjects->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // A double click off the lines leaves no line selected.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!lbProjects->itemAt(mouse->position().toPoint())) {
            FList.Select(-1);
            fillList();
        }
        lbProjectsDblClick();
        // Handled here, so the list does not act on the double click as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Runs the manager and returns the result code. Both pointers must be set, as they are
// dereferenced at once. If storeOpenState is given and a project is open, it is called before the
// dialog is shown, so it has run even if the user then cancels. Cancel gives pmrNothing and leaves
// both pointers alone; after OK, Finish receives them and its result is returned.
int ShowProjectManager(QWidget *parent, std::unique_ptr<IXMLProjectsType> *projects,
                       IXMLProjectType *project,
                       const std::function<void(const IXMLProjectType &)> &storeOpenState)
{
    TfrmProjectConfiguration dialog(**projects, *project, parent);
    if (storeOpenState && dialog.List().OpenIndex() >= 0)
        storeOpenState(dialog.List().OpenProject());
    if (dialog.exec() != QDialog::Accepted)
        return pmrNothing;
    return dialog.List().Finish(projects, project);
}
