#include "shell/ui/docking/uDockBaseForm.h"

#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/docking/uDockForms.h"
#include "shell/ui/uCommandNames.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>

QList<TfrmDockBase *> DockWindowList;

TfrmDockBase::TfrmDockBase(const QString &className, const QString &componentName,
                           const QString &caption, QWidget *parent)
    : TDockableForm(componentName, caption, parent), m_className(className)
{
    resize(182, 291);
}

void TfrmDockBase::showEvent(QShowEvent *event)
{
    TDockableForm::showEvent(event);
    FormShow();
    emit shown();
}

void TfrmDockBase::resizeEvent(QResizeEvent *event)
{
    TDockableForm::resizeEvent(event);
    FormResize();
}

void TfrmDockBase::CreateContent()
{
    if (auto *panel = qobject_cast<TDeferredPanel *>(AdoptedPanel.data())) {
        panel->Ensure();
        // The controls just made are sized as a resize of the panel sizes them.
        PanelResize();
    }
}

bool TfrmDockBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == AdoptedPanel) {
        // The panel's layout has placed its controls by now.
        PanelResize();
    }
    return TDockableForm::eventFilter(watched, event);
}

void AdoptPanel(TfrmDockBase *window, QWidget *panel)
{
    if (!window || !panel)
        return;
    window->AdoptedPanel = panel;
    window->PreviousParent = panel->parentWidget();
    window->Content()->layout()->addWidget(panel);
    panel->installEventFilter(window);
    if (window->isVisible()) {
        panel->show();
        return;
    }
    // Shown as show() leaves a child of a hidden window (no longer hidden, shown on purpose),
    // without polishing every control and laying it out now: that happens when the window is
    // first shown, and most dock windows stay hidden for a whole session.
    panel->setAttribute(Qt::WA_WState_ExplicitShowHide);
    panel->setAttribute(Qt::WA_WState_Hidden, false);
}

void ReleasePanel(TfrmDockBase *window)
{
    if (!window || !window->AdoptedPanel)
        return;
    QWidget *panel = window->AdoptedPanel;
    panel->removeEventFilter(window);
    panel->hide();
    window->Content()->layout()->removeWidget(panel);
    panel->setParent(window->PreviousParent);
    window->AdoptedPanel = nullptr;
}

namespace {

struct DockFormRow
{
    const char *className;
    const char *componentName;
    const char *caption;
    const char *panel;
};

constexpr DockFormRow kDockForms[] = {
    {"TfrmDockCodeExplorer", "frmDockCodeExplorer",
     QT_TRANSLATE_NOOP("TfrmDockBase", "PHP Code Explorer"), wnd::PanelContainerDocBrowser},
    {"TfrmDockCodeLibraries", "frmDockCodeLibraries",
     QT_TRANSLATE_NOOP("TfrmDockBase", "Code Libraries"), "PanelContainerCodeLib"},
    {"TfrmDockCodeSnippets", "frmDockCodeSnippets",
     QT_TRANSLATE_NOOP("TfrmDockBase", "Code Snippets"), "PanelContainerCodeSnippets"},
    {"TfrmDockFileBrowser", "frmDockFileBrowser", QT_TRANSLATE_NOOP("TfrmDockBase", "File Browser"),
     "TaskPanelMainBrowser"},
    {"TfrmDockProjects", "frmDockProjects", QT_TRANSLATE_NOOP("TfrmDockBase", "Projects"),
     "PanelContainerProject"},
    {"TfrmDockTemplates", "frmDockTemplates", QT_TRANSLATE_NOOP("TfrmDockBase", "Templates"),
     "PanelContainerTemplates"},
    {"TfrmDockDatabaseConnections", "frmDockDatabaseConnections",
     QT_TRANSLATE_NOOP("TfrmDockBase", "Database Connections"),
     wnd::PanelContainerDatabaseConnections},
    {"TfrmDockDB", wnd::frmDockDB_1, QT_TRANSLATE_NOOP("TfrmDockBase", "Database Management"),
     wnd::PanelContainerDB},
    {"TfrmDockFTP", "frmDockFTP_1", QT_TRANSLATE_NOOP("TfrmDockBase", "FTP"), "PanelContainerFTP"},
    {"TfrmDockTodo", "frmDockTodo_1", QT_TRANSLATE_NOOP("TfrmDockBase", "Todo"),
     "PanelContainerTodo"},
    {"TfrmDockBug", "frmDockBug_1", QT_TRANSLATE_NOOP("TfrmDockBase", "Bug"), "PanelContainerBug"},
    {"TfrmDockDebugPHP", "frmDockDebugPHP_1", QT_TRANSLATE_NOOP("TfrmDockBase", "Messages :: PHP"),
     "PanelContainerDebugPHP"},
    {"TfrmDockDebugPHPdoc", "frmDockDebugPHPdoc_1",
     QT_TRANSLATE_NOOP("TfrmDockBase", "Messages :: phpDocumentor"), "PanelContainerDebugPHPdoc"},
    {"TfrmDockDebugTidy", "frmDockDebugTidy",
     QT_TRANSLATE_NOOP("TfrmDockBase", "Messages :: HTML Tidy"), "PanelContainerDebugTidy"},
    {"TfrmDockHelp", "frmDockHelp_1", QT_TRANSLATE_NOOP("TfrmDockBase", "PHP Manual"),
     "PanelContainerHelp"},
    {"TfrmDockProjectOverview", "frmDockProjectOverview_1",
     QT_TRANSLATE_NOOP("TfrmDockBase", "Projects"), "PanelContainerProjectOverview"},
    {"TfrmDockFileSnapShots", "frmDockFileSnapShots_1",
     QT_TRANSLATE_NOOP("TfrmDockBase", "File Browser - Snapshots"), "PanelContainerFileSnapshots"},
    {"TfrmDockInlineTodo", "frmDockInlineTodo_1", QT_TRANSLATE_NOOP("TfrmDockBase", "Inline Todo"),
     wnd::PanelContainerInlineTodo},
    {"TfrmDockInlineBug", "frmDockInlineBug_1", QT_TRANSLATE_NOOP("TfrmDockBase", "Inline Bug"),
     wnd::PanelContainerInlineBug},
};

} // namespace

void CreateDockForms(QMainWindow *mainWindow)
{
    for (const DockFormRow &row : kDockForms) {
        TfrmDockBase *window =
            NewDockForm(QString::fromLatin1(row.className), QString::fromLatin1(row.componentName),
                        TfrmDockBase::tr(row.caption), mainWindow);
        DockWindowList.append(window);
        const QString panelName = QString::fromLatin1(row.panel);
        QWidget *panel = mainWindow->findChild<QWidget *>(panelName, Qt::FindDirectChildrenOnly);
        if (!panel)
            panel = CreateHostedPanel(mainWindow, panelName);
        AdoptPanel(window, panel);
    }
}

void ReleaseDockPanels()
{
    for (TfrmDockBase *window : std::as_const(DockWindowList))
        ReleasePanel(window);
}

void FreeDockForms()
{
    const QList<TfrmDockBase *> windows = DockWindowList;
    DockWindowList.clear();
    qDeleteAll(windows);
}

TfrmDockBase *FindDockForm(const QString &componentName)
{
    for (TfrmDockBase *window : std::as_const(DockWindowList)) {
        if (window->objectName() == componentName)
            return window;
    }
    return nullptr;
}
