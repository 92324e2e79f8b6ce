#pragma once

#include <QList>
#include <QString>

class QAction;
class QObject;

// The actions below `root` named `name` (every action when the name is empty), without looking
// inside `skip`. The main window passes its document area as `skip`: every open document holds
// editors and menus of its own, and walking them on each caret move made each new document
// slower to open and to type in than the one before.
QList<QAction *> FindItems(const QObject *root, const QObject *skip, const QString &name = {});
