/*
 * Runs a panel's fill function at most once, on the first Ensure, and brings forward the dock
 * window around a panel.
 */
#include "shell/ui/docking/uDeferredPanel.h"

#include <QDockWidget>

TDeferredPanel::TDeferredPanel(QWidget *mainWindow, const QString &panelName, TFill fill)
    : QWidget(mainWindow), m_fill(std::move(fill))
{
    setObjectName(panelName);
    hide();
}

void TDeferredPanel::Ensure()
{
    if (m_filled)
        return;
    // Set before the fill runs, so a fill that calls Ensure again returns at once.
    m_filled = true;
    if (m_fill)
        m_fill(this);
}

void ShowPanelDock(QWidget *panel)
{
    for (QWidget *w = panel ? panel->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *dock = qobject_cast<QDockWidget *>(w)) {
            dock->setVisible(true);
            dock->raise();
            return;
        }
    }
}
