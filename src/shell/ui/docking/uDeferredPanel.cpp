#include "shell/ui/docking/uDeferredPanel.h"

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
    m_filled = true;
    if (m_fill)
        m_fill(this);
}
