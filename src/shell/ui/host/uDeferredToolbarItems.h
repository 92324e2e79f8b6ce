#pragma once

#include <QObject>

#include <functional>

class QAction;
class QToolBar;
class QWidget;

// A toolbar that makes its buttons when it is first shown. A toolbar makes a button (or takes in
// a widget) for each item the moment the item is added, and most of the main window's toolbars
// start hidden, holding a hundred-odd buttons that most sessions never see. Until a deferred
// toolbar first shows, an item added to it joins its item list at once, in its place, so that
// `actions()`, the command states, the keys and the customizer see every item from the start;
// only the item's button waits. The first show (whatever shows it: the toolbar menus, a layout,
// the customizer) makes the buttons of every item in the order of the list, separators and
// widget items included; the toolbar is laid out again for them before it is painted.
class TDeferredToolbarItems : public QObject
{
    Q_OBJECT

public:
    // Defers the buttons of a toolbar that is hidden; a toolbar that will show with its window
    // makes its buttons as its items are added, as ever.
    static void Defer(QToolBar *toolbar);
    // A widget item whose widget is made when the toolbar makes its buttons: at once on a toolbar
    // that shows, at the first show on a deferred one. `make` makes the widget with the toolbar
    // as its parent; a disabled item disables it, as an item's own widget. Put before `before`, or
    // at the end.
    static QAction *AddWidget(QToolBar *toolbar, std::function<QWidget *(QWidget *parent)> make,
                              QAction *before = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TDeferredToolbarItems(QToolBar *toolbar);
    void place();

    QToolBar *FToolbar;
};
