#pragma once

#include "app/mainform/Main.h"
#include "shell/ui/host/uMainItems.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>

// The menu of the main window's item of that name (null when there is no such item or it holds
// no menu).
inline QMenu *MainItemMenu(TMainForm *form, const char *name)
{
    QAction *item = FindItems(form, form->MDIArea(), QLatin1String(name)).value(0);
    return item ? item->menu() : nullptr;
}
