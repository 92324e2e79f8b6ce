#include "shell/ui/docking/uDockableForm.h"

#include "shell/ui/docking/uPanelKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMetaObject>
#include <QVBoxLayout>

namespace {

int gDockableFormsRearranging = 0;

} // namespace

TDockableForm::TRearranging::TRearranging()
{
    ++gDockableFormsRearranging;
}

TDockableForm::TRearranging::~TRearranging()
{
    --gDockableFormsRearranging;
}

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
    // Controls added to a window on the screen are shown at a later turn of the event loop (Qt
    // queues their showing), and laid out and painted once more then: they are shown now.
    if (m_content->isVisible()) {
        for (QWidget *control : m_content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QCoreApplication::sendPostedEvents(control, QEvent::MetaCall);
    }
}

void TDockableForm::CreateContentIfSeen()
{
    if (m_contentCreated || !isVisible())
        return;
    if (isFloating() || !sharesTabs())
        contentOnShow();
    else
        createWhenSeen();
    // The window's own layout takes the controls' sizes now, not at a later turn.
    if (m_contentCreated && layout())
        layout()->activate();
}

bool TDockableForm::event(QEvent *event)
{
    // Qt asks the focused control and its parents up to here before it runs an item for a key.
    if (event->type() == QEvent::ShortcutOverride &&
        TPanelKeys::Owns(QApplication::focusWidget(), *static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QDockWidget::event(event);
}

void TDockableForm::showEvent(QShowEvent *event)
{
    QDockWidget::showEvent(event);
    if (gDockableFormsRearranging == 0 || isFloating() || m_contentCreated) {
        contentOnShow();
        return;
    }
    if (m_showCheckQueued)
        return;
    m_showCheckQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_showCheckQueued = false;
            if (isVisible() && !m_contentCreated)
                contentOnShow();
        },
        Qt::QueuedConnection);
}

void TDockableForm::contentOnShow()
{
    // A floating window is seen at once, and so is a docked one that shares no tabs: its
    // controls are made before the main window lays it out, which gives it room by their size.
    // A tab may be shown behind others, kept off the window's area: it is looked at once the
    // main window has placed it.
    if (isFloating() || m_contentCreated) {
        EnsureContent();
    } else if (!sharesTabs()) {
        EnsureContent();
        giveRoomOfContent();
    } else {
        queueSeenCheck();
    }
}

void TDockableForm::giveRoomOfContent()
{
    // The main window placed the window by the size of its empty content before the controls
    // were made: it gets the room its controls ask for along its dock area, as it would have
    // had they been there all along.
    QMetaObject::invokeMethod(
        this,
        [this] {
            auto *window = qobject_cast<QMainWindow *>(parentWidget());
            if (!window || isFloating() || !isVisible())
                return;
            const QSize wanted = sizeHint();
            const Qt::DockWidgetArea area = window->dockWidgetArea(this);
            if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea)
                window->resizeDocks({this}, {wanted.width()}, Qt::Horizontal);
            else if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea)
                window->resizeDocks({this}, {wanted.height()}, Qt::Vertical);
        },
        Qt::QueuedConnection);
}

bool TDockableForm::sharesTabs()
{
    auto *window = qobject_cast<QMainWindow *>(parentWidget());
    return window && !window->tabifiedDockWidgets(this).isEmpty();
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
