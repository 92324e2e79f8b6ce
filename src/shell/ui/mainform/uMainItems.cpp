/*
 * Gathers the actions below a root by walking its child objects depth first, parents before their
 * children, in creation order.
 */
#include "shell/ui/mainform/uMainItems.h"

#include <QAction>

namespace {

void collect(const QObject *object, const QObject *skip, const QString &name, QList<QAction *> *out)
{
    for (QObject *child : object->children()) {
        // Skipping here leaves out the whole subtree, not just the object itself.
        if (child == skip)
            continue;
        if (auto *action = qobject_cast<QAction *>(child)) {
            if (name.isEmpty() || action->objectName() == name)
                out->append(action);
        }
        collect(child, skip, name, out);
    }
}

} // namespace

QList<QAction *> FindItems(const QObject *root, const QObject *skip, const QString &name)
{
    // A null root gives an empty list.
    QList<QAction *> items;
    if (root)
        collect(root, skip, name, &items);
    return items;
}
