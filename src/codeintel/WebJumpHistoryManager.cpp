/*
 * Keeps two stacks of places with the current place between them, the newest or nearest entry last
 * in each list. A recorded jump pushes the origin set earlier by SetJumpOrigin, so that call has
 * to come before AddJump. A step takes the end of one list, makes it current and puts the old
 * current place on the other list. The lock count silences steps, which lets a menu click run
 * several and announce only the final one.
 */
#include "codeintel/WebJumpHistoryManager.h"

QString TWebJumpHistoryManagerItem::Caption() const
{
    return QStringLiteral("%1 [%2]").arg(FFileName).arg(FCaret.Line);
}

TWebJumpHistoryManager::TWebJumpHistoryManager(QObject *parent) : QObject(parent) {}

TWebJumpHistoryManager::~TWebJumpHistoryManager() = default;

void TWebJumpHistoryManager::SetJumpOrigin(const QString &fileName, TBufferCoord caret)
{
    FJumpOrigin.SetLocation(fileName, caret);
}

void TWebJumpHistoryManager::ClearJumpOrigin()
{
    FJumpOrigin.Clear();
}

void TWebJumpHistoryManager::AddJump(const QString &fileName, TBufferCoord caret)
{
    FForwardList.clear();
    FCurrentLocation.SetLocation(fileName, caret);
    // A jump that began with no document open has no place to go back to.
    if (FJumpOrigin.Caret().Line > 0)
        FBackList.append(FJumpOrigin);
    // The lock is not consulted here: a jump recorded while locked still rebuilds the menus.
    RebuildMenus();
}

void TWebJumpHistoryManager::step(QList<TWebJumpHistoryManagerItem> &from,
                                  QList<TWebJumpHistoryManagerItem> &to)
{
    if (from.isEmpty())
        return;
    to.append(FCurrentLocation);
    FCurrentLocation = from.takeLast();
    if (FLockCount > 0)
        return;
    // Both lists and the current place are final before either signal goes out. A handler of
    // OnExecute that called AddJump would empty the forward list.
    RebuildMenus();
    emit OnExecute(FCurrentLocation.FileName(), FCurrentLocation.Caret());
}

void TWebJumpHistoryManager::GoBack()
{
    step(FBackList, FForwardList);
}

void TWebJumpHistoryManager::GoForward()
{
    step(FForwardList, FBackList);
}

void TWebJumpHistoryManager::Lock()
{
    ++FLockCount;
}

void TWebJumpHistoryManager::Unlock(bool rebuild)
{
    if (FLockCount <= 0)
        return;
    --FLockCount;
    if (FLockCount == 0 && rebuild)
        RebuildMenus();
}

void TWebJumpHistoryManager::stepTo(int index, QList<TWebJumpHistoryManagerItem> &list,
                                    void (TWebJumpHistoryManager::*go)())
{
    if (index < 0 || index >= list.size())
        return;
    // The entries nearer than the chosen one are passed silently; the last step shows the place.
    const int silent = int(list.size()) - 1 - index;
    // With four entries and index 1, silent is 4 - 1 - 1 = 2: entries 3 and 2 are passed under the
    // lock, and the step after Unlock reaches entry 1.
    Lock();
    try {
        for (int i = 0; i < silent; ++i)
            (this->*go)();
    } catch (...) {
        Unlock(false);
        throw;
    }
    Unlock(false);
    (this->*go)();
}

void TWebJumpHistoryManager::BackItemClick(int index)
{
    stepTo(index, FBackList, &TWebJumpHistoryManager::GoBack);
}

void TWebJumpHistoryManager::ForwardItemClick(int index)
{
    stepTo(index, FForwardList, &TWebJumpHistoryManager::GoForward);
}

void TWebJumpHistoryManager::RebuildMenus()
{
    emit MenusRebuilt();
}
