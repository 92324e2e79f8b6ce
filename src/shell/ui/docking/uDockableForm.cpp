#include "shell/ui/docking/uDockableForm.h"

#include <QMetaObject>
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

void TDockableForm::EnsureContent()
{
    if (m_contentCreated)
        return;
    m_contentCreated = true;
    CreateContent();
}

void TDockableForm::showEvent(QShowEvent *event)
{
    QDockWidget::showEvent(event);
    // A floating window is seen at once. A docked one is looked at once the main window has
    // placed it: a tab behind others is shown too, but kept off the window's area.
    if (isFloating())
        EnsureContent();
    else
        queueSeenCheck();
}

void TDockableForm::moveEvent(QMoveEvent *event)
{
    QDockWidget::moveEvent(event);
    // A tab brought to the front is moved onto the window's area.
    if (isVisible())
        queueSeenCheck();
}

void TDockableForm::queueSeenCheck()
{
    if (m_contentCreated || m_seenCheckQueued)
        return;
    m_seenCheckQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_seenCheckQueued = false;
            createWhenSeen();
        },
        Qt::QueuedConnection);
}

void TDockableForm::createWhenSeen()
{
    if (m_contentCreated || !isVisible())
        return;
    const QRect place = geometry();
    if (!isFloating() && (place.right() < 0 || place.bottom() < 0))
        return;
    EnsureContent();
}
