#include "shell/ui/host/uDeferredToolbarItems.h"

#include <QActionEvent>
#include <QCoreApplication>
#include <QToolBar>
#include <QWidgetAction>

namespace {

// A toolbar item whose widget its maker makes when the toolbar asks for it.
class TMadeWidgetItem : public QWidgetAction
{
public:
    TMadeWidgetItem(QObject *parent, std::function<QWidget *(QWidget *)> make)
        : QWidgetAction(parent), FMake(std::move(make))
    {}

protected:
    QWidget *createWidget(QWidget *parent) override
    {
        // As a toolbar's own widget item: disabled with its item, and enabled again with it.
        QWidget *widget = FMake(parent);
        if (!isEnabled())
            widget->setEnabled(false);
        return widget;
    }

private:
    std::function<QWidget *(QWidget *)> FMake;
};

} // namespace

TDeferredToolbarItems::TDeferredToolbarItems(QToolBar *toolbar)
    : QObject(toolbar), FToolbar(toolbar)
{
    toolbar->installEventFilter(this);
}

void TDeferredToolbarItems::Defer(QToolBar *toolbar)
{
    if (toolbar->isVisibleTo(toolbar->parentWidget()) ||
        toolbar->findChild<TDeferredToolbarItems *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new TDeferredToolbarItems(toolbar);
}

QAction *TDeferredToolbarItems::AddWidget(QToolBar *toolbar,
                                          std::function<QWidget *(QWidget *parent)> make,
                                          QAction *before)
{
    auto *item = new TMadeWidgetItem(toolbar, std::move(make));
    toolbar->insertAction(before, item);
    return item;
}

bool TDeferredToolbarItems::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FToolbar)
        return false;
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case QEvent::ActionRemoved: {
        // The toolbar's list changes as ever; the toolbar is not told, so it makes no button.
        QAction *item = static_cast<QActionEvent *>(event)->action();
        if (FToolbar->widgetForAction(item))
            return false;
        // A widget item holds its widget without a parent until a toolbar takes it in: the
        // widget waits among the toolbar's children, hidden, where the window finds it.
        auto *widgetItem =
            event->type() == QEvent::ActionAdded ? qobject_cast<QWidgetAction *>(item) : nullptr;
        if (QWidget *widget = widgetItem ? widgetItem->defaultWidget() : nullptr;
            widget && !widget->parent())
            widget->setParent(FToolbar);
        return true;
    }
    case QEvent::ShowToParent: // shown while its window is hidden (a layout read at start-up)
    case QEvent::Show:
        place();
        break;
    default:
        break;
    }
    return false;
}

void TDeferredToolbarItems::place()
{
    FToolbar->removeEventFilter(this);
    // From the last item back, so that each goes before the one after it, which has its button
    // by then.
    const QList<QAction *> items = FToolbar->actions();
    QAction *next = nullptr;
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        QAction *item = items.at(i);
        if (!FToolbar->widgetForAction(item)) {
            QActionEvent added(QEvent::ActionAdded, item, next);
            QCoreApplication::sendEvent(FToolbar, &added);
        }
        next = item;
    }
    deleteLater();
}
