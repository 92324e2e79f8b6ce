#pragma once

#include "codeintel/WebJumpHistory.h"

#include <QList>
#include <QObject>
#include <QString>

// One place in the history: a file and a caret (1-based character and line).
class TWebJumpHistoryManagerItem
{
public:
    TWebJumpHistoryManagerItem() = default;
    TWebJumpHistoryManagerItem(const QString &fileName, TBufferCoord caret)
        : FFileName(fileName), FCaret(caret)
    {}

    void SetLocation(const QString &fileName, TBufferCoord caret)
    {
        FFileName = fileName;
        FCaret = caret;
    }
    void Clear() { SetLocation(QString(), TBufferCoord{}); }

    const QString &FileName() const { return FFileName; }
    TBufferCoord Caret() const { return FCaret; }
    // "file [line]", as the drop-down lists show it.
    QString Caption() const;

    friend bool operator==(const TWebJumpHistoryManagerItem &,
                           const TWebJumpHistoryManagerItem &) = default;

private:
    QString FFileName;
    TBufferCoord FCaret;
};

// The back and forward history of the user's jumps between places in the documents. Each
// recorded jump puts the place the caret left on the back list; stepping back or forward moves
// the current place between the lists and fires OnExecute, whose handler brings the file up and
// sets the caret: the history never moves the caret itself. Nothing is limited, merged or saved.
// The Back and Forward buttons follow MenusRebuilt. Main thread only.
class TWebJumpHistoryManager : public QObject, public IWebJumpHistory
{
    Q_OBJECT

public:
    explicit TWebJumpHistoryManager(QObject *parent = nullptr);
    ~TWebJumpHistoryManager() override;

    // --- Recording (the main window's jump helpers) ---
    void SetJumpOrigin(const QString &fileName, TBufferCoord caret) override;
    void ClearJumpOrigin() override;
    // Empties the forward list and makes the place current; the origin, when it has a line, goes
    // onto the back list (and stays the origin).
    void AddJump(const QString &fileName, TBufferCoord caret) override;

    // --- Stepping ---
    // One step; nothing (no event) when the list is empty. Unless locked, the menus are rebuilt
    // and OnExecute fires with the place reached.
    void GoBack();
    void GoForward();
    // While locked, steps neither rebuild the menus nor fire OnExecute. Unlocking the last lock
    // rebuilds the menus when asked.
    void Lock();
    void Unlock(bool rebuild);
    // The drop-down entry for index t of the back (forward) list: steps silently to just before
    // it, then once more, so OnExecute fires once, for that entry. An index outside the list is
    // ignored.
    void BackItemClick(int index);
    void ForwardItemClick(int index);
    // The buttons' own click: one step.
    void BackButtonClick() { GoBack(); }
    void ForwardButtonClick() { GoForward(); }

    // Tells the buttons to refill their drop-down lists.
    void RebuildMenus();

    // The lists, oldest first: the last back entry is the newest, the last forward entry the
    // nearest.
    const QList<TWebJumpHistoryManagerItem> &BackList() const { return FBackList; }
    const QList<TWebJumpHistoryManagerItem> &ForwardList() const { return FForwardList; }
    const TWebJumpHistoryManagerItem &JumpOrigin() const { return FJumpOrigin; }
    const TWebJumpHistoryManagerItem &CurrentLocation() const { return FCurrentLocation; }
    int LockCount() const { return FLockCount; }

signals:
    // A step reached the place: its handler brings the file up and sets the caret.
    void OnExecute(const QString &fileName, TBufferCoord caret);
    // The lists changed as far as the drop-down lists are concerned.
    void MenusRebuilt();

private:
    void step(QList<TWebJumpHistoryManagerItem> &from, QList<TWebJumpHistoryManagerItem> &to);
    void stepTo(int index, QList<TWebJumpHistoryManagerItem> &list,
                void (TWebJumpHistoryManager::*go)());

    QList<TWebJumpHistoryManagerItem> FBackList;
    QList<TWebJumpHistoryManagerItem> FForwardList;
    int FLockCount = 0;
    TWebJumpHistoryManagerItem FJumpOrigin;
    TWebJumpHistoryManagerItem FCurrentLocation;
};
