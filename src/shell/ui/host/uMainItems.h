#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVarLengthArray>

#include <utility>

class QAction;

// The actions below `root` named `name` (every action when the name is empty), without looking
// inside `skip`. The main window passes its document area as `skip`: every open document holds
// editors and menus of its own, and walking them on each caret move made each new document
// slower to open and to type in than the one before. A root with a TItemIndex is answered from
// its index; any other is walked.
QList<QAction *> FindItems(const QObject *root, const QObject *skip, const QString &name = {});

// Gives an action a new name once it may have been looked up: the indexes hear of it. (Indexes do
// not listen to each of a window's hundreds of actions for the rare rename; naming an action
// that has just been made, before the next lookup, needs nothing of this.)
void SetItemName(QAction *action, const QString &name);

// The actions below a root (outside `skip`) by name, in the order a walk of the tree finds them,
// kept for FindItems so that a lookup costs the items found rather than the whole tree. Actions
// that joined the tree are added at the next lookup, each in its place in the walk among the
// others of its name; the index is made again at the first lookup after an action (or an object
// holding actions) leaves the tree or moves among its siblings, or an indexed action is renamed
// with SetItemName. Lives no longer than its root.
class TItemIndex : public QObject
{
public:
    TItemIndex(const QObject *root, const QObject *skip);
    ~TItemIndex() override;

    QList<QAction *> Items(const QString &name) const;
    const QObject *Skip() const { return FSkip; }
    void Invalidate() { FValid = false; }
    // An object joined or left the tree. It is looked at by the next lookup, once it is whole (it
    // joins while its constructor runs): only actions change the index, and most objects coming
    // and going are not (the main window's layout adds an animation to each tool bar it moves).
    void ChildChanged(QObject *child);
    // An object left the tree: true when the index stays as it is (the object joined after the
    // last lookup and so was never in it).
    bool ChildLeft(QObject *child);

private:
    void build() const;
    void addJoined() const;
    bool inTree(const QObject *object) const;
    // Adds an action at the end of the walk, or, asked to, among the others of its name where a
    // walk of the tree finds it.
    void add(QAction *action, bool inWalkOrder = false) const;
    // The position of each object on the way down from the root to `object`.
    QVarLengthArray<int, 16> walkPath(const QObject *object) const;

    const QObject *FRoot;
    const QObject *FSkip;
    mutable bool FValid = false;
    mutable QList<QPointer<QObject>> FChanged;
    // The actions in the walk's order; for each, the position of the next one of its name (-1
    // after the last); and for each name the positions of its first and last action: no list of
    // its own for each of the window's names.
    mutable QList<QPointer<QAction>> FAll;
    mutable QList<int> FNext;
    mutable QHash<QString, std::pair<int, int>> FByName;
    // False once an action joined among others of its name: the list of all is made again.
    mutable bool FAllInWalkOrder = true;
};
