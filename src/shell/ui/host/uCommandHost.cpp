/*
 * Reaches a menu through the first item of its name.
 */
#include "shell/ui/host/uCommandHost.h"

#include <QAction>
#include <QMenu>

QMenu *ICommands::Menu(const QString &name) const
{
    QAction *item = Item(name);
    return item ? item->menu() : nullptr;
}
