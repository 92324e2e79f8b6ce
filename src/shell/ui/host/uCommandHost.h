#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class TCommandBinder;

// The main window's commands as the subsystems reach them: binding a handler to an item, the
// items' state, the menus, and the window-wide keys. Items are named once, in
// shell/ui/uCommandNames.h.
class ICommands : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Binds the handlers of the window's menu, toolbar and popup items.
    virtual TCommandBinder *Binder() const = 0;
    // The window's items of a name (menus, toolbars, popups; not the documents' own), and the
    // first of them.
    virtual QList<QAction *> Items(const QString &name) const = 0;
    QAction *Item(const QString &name) const { return Items(name).value(0); }
    // The menu of the item of that name; null when there is none.
    QMenu *Menu(const QString &name) const;
    virtual QMenuBar *MenuBar() const = 0;
    // Every item of that name; missing items are skipped.
    virtual void SetItemEnabled(const char *name, bool enabled) = 0;
    virtual void SetItemChecked(const char *name, bool checked) = 0;
    virtual void SetItemVisible(const char *name, bool visible) = 0;
    // An action whose key works anywhere in the main window.
    virtual void AddWindowAction(QAction *action) = 0;
    // Brings the command state up to date for this many open documents (-1: count them).
    virtual void UpdateCommandState(int count) = 0;
    // The key of the completion command.
    virtual QKeySequence CompletionShortcut() const = 0;

signals:
    // The command state was brought up to date for this many open documents.
    void commandStateUpdated(int count);
    // The completion key changed.
    void completionShortcutChanged(const QKeySequence &key);
};
