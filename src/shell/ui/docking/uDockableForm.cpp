#include "shell/ui/docking/uDockableForm.h"

#include <QVBoxLayout>

TDockableForm::TDockableForm(const QString &componentName, const QString &caption, QWidget *parent)
    : QDockWidget(caption, parent), m_content(new QWidget(this))
{
    setObjectName(componentName);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    setWidget(m_content);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    hide();
}
