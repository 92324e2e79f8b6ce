#include "shell/ui/docking/uDeferredPanel.h"

#include <QVBoxLayout>

TDeferredPanel::TDeferredPanel(QWidget *mainWindow, const QString &panelName, TFill fill)
    : QWidget(mainWindow), m_fill(std::move(fill))
{
    setObjectName(panelName);
    hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TDeferredPanel::Ensure()
{
    if (m_filled)
        return;
    m_filled = true;
    if (m_fill)
        m_fill(this);
}
