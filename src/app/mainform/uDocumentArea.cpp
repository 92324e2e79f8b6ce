#include "app/mainform/uDocumentArea.h"

#include <QApplication>
#include <QLayout>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>

TDocumentArea::TDocumentArea(QWidget *parent) : QMdiArea(parent)
{
    // The area's own maximizing on activation restores the window left behind; here the
    // documents behind the active one keep their state instead.
    setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    connect(this, &QMdiArea::subWindowActivated, this, &TDocumentArea::documentActivated);
}

QSize TDocumentArea::sizeHint() const
{
    // Two thirds of the screen, as the base class starts from.
    QSize size(640, 480);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = screen->virtualSize() * 2 / 3;
    if (const QMdiSubWindow *shown = currentSubWindow())
        size = size.expandedTo(shown->sizeHint());
    return size;
}

QSize TDocumentArea::minimumSizeHint() const
{
    QSize size(style()->pixelMetric(QStyle::PM_MdiSubWindowMinimizedWidth, nullptr, this),
               style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    size = size.expandedTo(QAbstractScrollArea::minimumSizeHint());
    if (const QMdiSubWindow *shown = currentSubWindow())
        size = size.expandedTo(shown->minimumSizeHint());
    return size;
}

QTabBar *TDocumentArea::TabBar() const
{
    if (!FTabBar && viewMode() == QMdiArea::TabbedView)
        FTabBar = findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
    return FTabBar;
}

void TDocumentArea::AddDocument(QMdiSubWindow *window)
{
    connect(window, &QMdiSubWindow::windowStateChanged, this,
            [this, window](Qt::WindowStates oldState, Qt::WindowStates newState) {
                documentStateChanged(window, oldState, newState);
            });
    const QMdiSubWindow *shown = currentSubWindow();
    // Moved under the area as the sub-window it is going to be: taken in as the top-level window
    // it was made, it would be moved once more as it turns into a sub-window, each move sizing
    // its contents and telling every child of the change.
    if (window->parentWidget() != viewport())
        window->setParent(viewport(),
                          (window->windowFlags() & ~Qt::WindowType_Mask) | Qt::SubWindow);
    addSubWindow(window);
    if (shown && !shown->isMaximized()) {
        window->show();
        if (FOwnWindows)
            giveWindowsTheirOwn();
        return;
    }
    // Maximizing a hidden window shows it, hides it and shows it again at its new size: its
    // contents stay out of that and are shown once, in place.
    QWidget *contents = window->widget();
    const bool holdContents = contents && !contents->isHidden();
    if (holdContents)
        contents->hide();
    window->showMaximized();
    if (holdContents) {
        contents->show();
        if (QLayout *layout = window->layout())
            layout->activate();
    }
    // Maximizing the window brought to the front brings its main window to the front as well:
    // after a dialog the keys go to the new document.
    const QWindow *top = window->window()->windowHandle();
    if (!window->isActiveWindow() || (top && !top->isActive()))
        window->activateWindow();
    if (FOwnWindows)
        giveWindowsTheirOwn();
}

QWidget *TDocumentArea::documentFocus() const
{
    QWidget *focus = QApplication::focusWidget();
    const QMdiSubWindow *active = currentSubWindow();
    return focus && active && active->isAncestorOf(focus) ? focus : nullptr;
}

void TDocumentArea::giveFocusBack(QWidget *focus)
{
    // Restoring and arranging hide and show the windows' contents, which hands the keys on to
    // the next widget in the chain (the document's toolbar): the widget that had them keeps them.
    if (focus && focus->isVisible() && QApplication::focusWidget() != focus)
        focus->setFocus(Qt::OtherFocusReason);
}

void TDocumentArea::RestoreDocuments()
{
    const QPointer<QWidget> focus(documentFocus());
    restoreAll();
    giveFocusBack(focus);
}

void TDocumentArea::restoreAll()
{
    FRestorePending = false;
    const QPointer<QMdiSubWindow> active(currentSubWindow());
    FRestoring = true;
    {
        // Restoring a window makes it the active one for a moment: the documents are not told
        // of these passing activations (each would set up the main window's commands for its
        // document), only the active one stays so.
        const QSignalBlocker quiet(this);
        for (QMdiSubWindow *window : subWindowList()) {
            if (window != active && window->isMaximized())
                window->showNormal();
        }
        if (active && currentSubWindow() != active)
            setActiveSubWindow(active);
    }
    FRestoring = false;
    if (active && active->isMaximized())
        active->showNormal();
}

void TDocumentArea::TileDocuments()
{
    const QPointer<QWidget> focus(documentFocus());
    restoreAll();
    emit arranging();
    tileSubWindows();
    giveFocusBack(focus);
}

void TDocumentArea::CascadeDocuments()
{
    const QPointer<QWidget> focus(documentFocus());
    restoreAll();
    // Cascading sizes each window by its size hint.
    emit arranging();
    cascadeSubWindows();
    giveFocusBack(focus);
}

void TDocumentArea::TileDocumentsSideBySide(const QList<QMdiSubWindow *> &windows)
{
    if (windows.isEmpty())
        return;
    const QPointer<QWidget> focus(documentFocus());
    restoreAll();
    emit arranging();
    const QRect area = viewport()->rect();
    const int width = area.width() / int(windows.size());
    for (int i = 0; i < windows.size(); ++i) {
        windows[i]->showNormal();
        windows[i]->setGeometry(i * width, 0, width, area.height());
    }
    giveFocusBack(focus);
}

bool TDocumentArea::eventFilter(QObject *object, QEvent *event)
{
    // The base class watches its windows: a change of state is seen before the window's own.
    if (event->type() == QEvent::WindowStateChange &&
        !static_cast<QWindowStateChangeEvent *>(event)->isOverride()) {
        if (auto *window = qobject_cast<QMdiSubWindow *>(object))
            FChanging = window;
    }
    if (event->type() == QEvent::WinIdChange && qobject_cast<QMdiSubWindow *>(object))
        giveWindowsTheirOwn();
    return QMdiArea::eventFilter(object, event);
}

void TDocumentArea::giveWindowsTheirOwn()
{
    // Only the document windows overlap one another: the program's other widgets stay drawn in
    // the main window's own (the application does not make a native widget's siblings native).
    // A document window that holds another process's window (an embedded page) has a window of
    // its own, which the display stacks over everything drawn in the area's; so every document
    // window gets one, and stays in front where it is in front.
    if (!FOwnWindows) {
        const QList<QMdiSubWindow *> windows = subWindowList();
        FOwnWindows = std::any_of(windows.cbegin(), windows.cend(),
                                  [](const QMdiSubWindow *w) { return w->internalWinId() != 0; });
        if (!FOwnWindows)
            return;
    }
    const QObjectList &children = viewport()->children();
    qsizetype firstMade = -1;
    for (qsizetype i = 0; i < children.size(); ++i) {
        auto *window = qobject_cast<QMdiSubWindow *>(children.at(i));
        if (window && !window->internalWinId()) {
            window->winId();
            if (firstMade < 0)
                firstMade = i;
        }
    }
    // A window made now lies on top of the others on the display: from the lowest one made up,
    // the windows are put in the order the area stacks them in (its children's, from the bottom).
    // Those below it kept their order under it.
    if (firstMade < 0)
        return;
    for (qsizetype i = firstMade; i < children.size(); ++i) {
        auto *window = qobject_cast<QMdiSubWindow *>(children.at(i));
        if (window && window->windowHandle())
            window->windowHandle()->raise();
    }
}

void TDocumentArea::documentActivated(QMdiSubWindow *window)
{
    // None: the area lost the activation; the last active window stays the one shown.
    if (!window)
        return;
    // The one left behind still maximized (or closing so): the one in front is maximized too,
    // unless it is being restored.
    if (FShown && FShown != window && FShown->isMaximized() && !window->isMaximized() &&
        window != FChanging)
        window->showMaximized();
    FShown = window;
}

void TDocumentArea::documentStateChanged(QMdiSubWindow *window, Qt::WindowStates oldState,
                                         Qt::WindowStates newState)
{
    // A change of activation alone is no change of state.
    if (!((oldState ^ newState) & ~Qt::WindowActive))
        return;
    if (window == FChanging)
        FChanging = nullptr;
    // The active document leaves the maximized state: the ones behind it come out as well, once
    // its own change is done.
    if (FRestoring || FRestorePending || window != FShown || !(oldState & Qt::WindowMaximized) ||
        (newState & Qt::WindowMaximized))
        return;
    FRestorePending = true;
    QMetaObject::invokeMethod(this, &TDocumentArea::restorePending, Qt::QueuedConnection);
}

void TDocumentArea::restorePending()
{
    // Unless the active document is maximized again by now.
    const QMdiSubWindow *active = currentSubWindow();
    if (FRestorePending && active && !active->isMaximized())
        RestoreDocuments();
    FRestorePending = false;
}
