/*
 * Moves panels between their old parents and dock windows, and keeps the list through which those
 * windows are found and deleted. AdoptPanel puts a panel into a window's layout and watches its
 * resizes; showing the window shows the panel and lets the base class call CreateContent, which
 * fills a deferred one. ReleaseDockPanels has to run before FreeDockForms, since a panel still
 * inside a window is deleted with it.
 */
#include "shell/ui/docking/uDockBaseForm.h"

#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/uCommandNames.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>

#include <utility>

QList<TfrmDockBase *> DockWindowList;

TfrmDockBase::TfrmDockBase(const QString &className, const QString &componentName,
                           const QString &caption, QWidget *parent)
    : TDockableForm(componentName, caption, parent), m_className(className)
{
    resize(182, 291);
}

void TfrmDockBase::showEvent(QShowEvent *event)
{
    // Before the window decides about its controls: the panel holds them.
    if (std::exchange(PanelShownWithWindow, false) && AdoptedPanel)
        AdoptedPanel->show();
    TDockableForm::showEvent(event);
    // A tab behind others can get here with its controls not made yet: the base class only queued
    // the check.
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
    // Read before addWidget, which makes the window's content the panel's parent.
    window->PreviousParent = panel->parentWidget();
    window->Content()->layout()->addWidget(panel);
    panel->installEventFilter(window);
    if (window->isVisible())
        panel->show();
    else
        window->PanelShownWithWindow = true;
}

void ReleasePanel(TfrmDockBase *window)
{
    if (!window || !window->AdoptedPanel)
        return;
    QWidget *panel = window->AdoptedPanel;
    panel->removeEventFilter(window);
    window->PanelShownWithWindow = false;
    panel->hide();
    window->Content()->layout()->removeWidget(panel);
    // If the previous parent has been destroyed this is null, and the panel stays hidden without a
    // parent.
    panel->setParent(window->PreviousParent);
    window->AdoptedPanel = nullptr;
}

void ReleaseDockPanels()
{
    for (TfrmDockBase *window : std::as_const(DockWindowList))
        ReleasePanel(window);
}

void FreeDockForms()
{
    const QList<TfrmDockBase *> windows = DockWindowList;
    // Emptied first, so a lookup made during the deletions finds no window half destroyed.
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
