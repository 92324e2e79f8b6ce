#include "shell/ui/host/uMainItems.h"

#include <QAction>
#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>

namespace {

void collect(const QObject *object, const QObject *skip, const QString &name, QList<QAction *> *out)
{
    for (QObject *child : object->children()) {
        if (child == skip)
            continue;
        if (auto *action = qobject_cast<QAction *>(child)) {
            if (name.isEmpty() || action->objectName() == name)
                out->append(action);
        }
        collect(child, skip, name, out);
    }
}

bool holdsActions(const QObject *object)
{
    return qobject_cast<const QAction *>(object) || object->findChild<QAction *>(QString());
}

// Watches every object of the program joining or leaving a parent (or a widget moving among its
// siblings), and marks the indexes whose tree changed (a change inside an index's skipped part
// leaves that index as it is).
class TItemIndexWatcher : public QObject
{
public:
    explicit TItemIndexWatcher(QObject *application) : QObject(application)
    {
        application->installEventFilter(this);
    }

    void Add(TItemIndex *index, const QObject *root)
    {
        FRoots.insert(root, index);
        if (index->Skip())
            ++FSkips[index->Skip()];
    }

    void Remove(TItemIndex *index, const QObject *root)
    {
        FRoots.remove(root);
        if (const QObject *skip = index->Skip(); skip && --FSkips[skip] <= 0)
            FSkips.remove(skip);
    }

    TItemIndex *Index(const QObject *root) const { return FRoots.value(root); }

    void InvalidateAll()
    {
        for (TItemIndex *index : std::as_const(FRoots))
            index->Invalidate();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::ChildAdded && type != QEvent::ChildRemoved &&
             type != QEvent::ZOrderChange) ||
            FRoots.isEmpty())
            return false;
        // A widget raised or lowered reorders its parent's children, and so the walk's order: the
        // order of the actions only when it holds some (a scroll bar or a view raised over its
        // siblings moves none).
        const bool reordered = type == QEvent::ZOrderChange;
        if (reordered && !holdsActions(watched))
            return false;
        const QObject *changed = reordered ? watched->parent() : watched;
        QObject *child = reordered ? nullptr : static_cast<QChildEvent *>(event)->child();
        // A child leaving is whole (moving elsewhere) or being deleted (its own parts and
        // children gone already): it is looked at now. A child joining may still be under
        // construction: it is looked at by the next lookup.
        const bool leaving = type == QEvent::ChildRemoved;
        if (leaving && !holdsActions(child))
            return false;
        QVarLengthArray<const QObject *, 4> passed;
        for (const QObject *o = changed; o; o = o->parent()) {
            if (TItemIndex *index = FRoots.value(o); index && !passed.contains(index->Skip())) {
                if (child && !leaving)
                    index->ChildChanged(child);
                else if (!child || !index->ChildLeft(child))
                    index->Invalidate();
            }
            if (FSkips.contains(o))
                passed.append(o);
        }
        return false;
    }

private:
    QHash<const QObject *, TItemIndex *> FRoots;
    QHash<const QObject *, int> FSkips;
};

QPointer<TItemIndexWatcher> gWatcher;

TItemIndexWatcher *watcher()
{
    if (!gWatcher && QCoreApplication::instance())
        gWatcher = new TItemIndexWatcher(QCoreApplication::instance());
    return gWatcher;
}

} // namespace

QList<QAction *> FindItems(const QObject *root, const QObject *skip, const QString &name)
{
    QList<QAction *> items;
    if (!root)
        return items;
    if (gWatcher) {
        if (const TItemIndex *index = gWatcher->Index(root); index && index->Skip() == skip)
            return index->Items(name);
    }
    collect(root, skip, name, &items);
    return items;
}

void SetItemName(QAction *action, const QString &name)
{
    if (!action || action->objectName() == name)
        return;
    action->setObjectName(name);
    if (gWatcher)
        gWatcher->InvalidateAll();
}

TItemIndex::TItemIndex(const QObject *root, const QObject *skip) : FRoot(root), FSkip(skip)
{
    if (TItemIndexWatcher *w = watcher())
        w->Add(this, FRoot);
}

TItemIndex::~TItemIndex()
{
    if (gWatcher)
        gWatcher->Remove(this, FRoot);
}

void TItemIndex::ChildChanged(QObject *child)
{
    if (!FValid)
        return;
    // Past a few hundred the walk is cheaper than the looks.
    if (FChanged.size() >= 256) {
        FChanged.clear();
        FValid = false;
        return;
    }
    FChanged.append(child);
}

bool TItemIndex::ChildLeft(QObject *child)
{
    // One that joined since the last lookup and leaves again (a document window made in the main
    // window and then moved into the document area) never reached the index.
    return FValid && FChanged.removeAll(child) > 0;
}

QList<QAction *> TItemIndex::Items(const QString &name) const
{
    // An object gone since (deleted: its actions went before it) or holding no action leaves the
    // index as it is; the actions of one that joined are added to it.
    if (FValid && !FChanged.isEmpty())
        addJoined();
    FChanged.clear();
    if (!FValid)
        build();
    QList<QAction *> items;
    if (name.isEmpty()) {
        if (!FAllInWalkOrder)
            build();
        for (const QPointer<QAction> &action : std::as_const(FAll)) {
            if (action)
                items.append(action);
        }
        return items;
    }
    const auto named = FByName.constFind(name);
    for (int at = named == FByName.cend() ? -1 : named->first; at >= 0; at = FNext.at(at)) {
        QAction *action = FAll.at(at);
        if (!action)
            continue;
        // Renamed otherwise than with SetItemName: the index is made again.
        if (action->objectName() != name) {
            build();
            return Items(name);
        }
        items.append(action);
    }
    return items;
}

void TItemIndex::addJoined() const
{
    // Each object is walked once: one inside another that joined is found by that one's walk.
    QSet<const QObject *> pending;
    for (const QPointer<QObject> &child : std::as_const(FChanged)) {
        if (child)
            pending.insert(child);
    }
    const auto insideAnother = [&pending](const QObject *object) {
        for (const QObject *o = object->parent(); o; o = o->parent()) {
            if (pending.contains(o))
                return true;
        }
        return false;
    };
    QList<QAction *> joined;
    QSet<const QAction *> seen;
    for (const QPointer<QObject> &child : std::as_const(FChanged)) {
        if (!child || insideAnother(child) || !inTree(child))
            continue;
        QList<QAction *> found;
        if (auto *action = qobject_cast<QAction *>(child.data()))
            found.append(action);
        collect(child, FSkip, QString(), &found);
        for (QAction *action : std::as_const(found)) {
            if (!seen.contains(action)) {
                seen.insert(action);
                joined.append(action);
            }
        }
    }
    // Where a name is held already the walk's order decides which comes first: the action takes
    // its place among the others of its name.
    for (QAction *action : std::as_const(joined))
        add(action, true);
}

QVarLengthArray<int, 16> TItemIndex::walkPath(const QObject *object) const
{
    QVarLengthArray<int, 16> path;
    for (const QObject *o = object; o && o != FRoot && o->parent(); o = o->parent())
        path.append(int(o->parent()->children().indexOf(o)));
    std::reverse(path.begin(), path.end());
    return path;
}

bool TItemIndex::inTree(const QObject *object) const
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (o == FSkip)
            return false;
        if (o == FRoot)
            return true;
    }
    return false;
}

void TItemIndex::add(QAction *action, bool inWalkOrder) const
{
    const int at = int(FAll.size());
    FAll.append(action);
    FNext.append(-1);
    const QString name = action->objectName();
    if (name.isEmpty())
        return;
    auto named = FByName.find(name);
    if (named == FByName.end()) {
        FByName.insert(name, {at, at});
        return;
    }
    if (inWalkOrder) {
        // The list of all keeps the order of a walk only where no two share a name.
        FAllInWalkOrder = false;
        // Before the first of its name that a walk finds after it (a parent comes before its
        // children, siblings in their order).
        const QVarLengthArray<int, 16> path = walkPath(action);
        int previous = -1;
        for (int other = named->first; other >= 0; previous = other, other = FNext.at(other)) {
            const QAction *held = FAll.at(other);
            if (!held)
                continue;
            const QVarLengthArray<int, 16> heldPath = walkPath(held);
            if (!std::lexicographical_compare(path.begin(), path.end(), heldPath.begin(),
                                              heldPath.end()))
                continue;
            FNext[at] = other;
            if (previous < 0)
                named->first = at;
            else
                FNext[previous] = at;
            return;
        }
    }
    FNext[named->second] = at;
    named->second = at;
}

void TItemIndex::build() const
{
    QList<QAction *> all;
    collect(FRoot, FSkip, QString(), &all);
    FAll.clear();
    FNext.clear();
    FByName.clear();
    FAll.reserve(all.size());
    FNext.reserve(all.size());
    FByName.reserve(all.size());
    for (QAction *action : std::as_const(all))
        add(action);
    FValid = true;
    FAllInWalkOrder = true;
}
