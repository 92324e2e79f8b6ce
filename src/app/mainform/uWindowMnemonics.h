#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QKeySequence;
class QWidget;
class TShortcutRouter;

// The program's other windows that stay open beside the main window (Find and Replace, the
// markup and tool windows) keep their own Alt keys: while one of them is active, an Alt key
// that names one of its controls (a button's or a label's underlined letter) chooses that
// control, and no command of the main window that has the same key runs. Qt counts a tool
// window's parent's keys as the window's own and would otherwise take neither. A letter whose
// control is off or hidden, and a letter of a main-window menu title, do nothing there: the
// main window's menus never open from another window.
// In the main window a command's key comes before a menu title's underlined letter: an Alt key
// that both name runs the command while it is enabled, and opens the menu otherwise (Qt would
// take neither).
class TWindowMnemonics : public QObject
{
public:
    // Watches the application's keys; the main window's commands hold their keys through
    // `router`.
    TWindowMnemonics(QWidget *mainWindow, const TShortcutRouter *router);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The control of the window that the Alt key names, after the one that has the focus when
    // several do; null when none does.
    static QWidget *controlFor(QWidget *window, int key);
    static void choose(QWidget *control);
    // Whether a control of the window, on or off, shown or not, underlines the key's letter.
    static bool namesControl(QWidget *window, const QKeySequence &key);
    // Whether a title of the main window's menu bar underlines the key's letter.
    bool namesMenuTitle(const QKeySequence &key) const;
    // The enabled command of the main window that holds the key when a title of its menu bar
    // underlines the same letter; null otherwise.
    QAction *commandOverMenuTitle(const QKeySequence &key) const;

    QWidget *FMainWindow;
    const TShortcutRouter *FRouter;
    // The command outside the router's items that holds each Alt key looked up (null: none), as
    // of the router's `FHoldersApplied`th application of keys.
    mutable QHash<int, QPointer<QAction>> FHolders;
    mutable int FHoldersApplied = -1;
    // The control, or the command, an accepted Alt key chooses when its press arrives.
    QPointer<QWidget> FPending;
    QPointer<QAction> FPendingCommand;
    int FPendingKey = 0;
    // The press of an Alt key taken for nothing is dropped too.
    bool FSwallowed = false;
};
