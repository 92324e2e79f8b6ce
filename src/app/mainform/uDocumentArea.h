#pragma once

#include <QMdiArea>
#include <QPointer>

class QTabBar;

// The area the document windows are shown in, one at a time under their tabs. Its size hints
// follow the document on show only: every other document window is hidden under it, and asking
// each of them (the base class's way) made every layout pass of the main window cost as much
// as there are open documents.
//
// While the active document is maximized, the documents behind it stay maximized too, and the
// one brought to the front is maximized in its turn. The base class restores the window it
// leaves and measures every other window's title bar on each switch, so opening the 400th
// document cost far more than the first. What can be seen is the same: once the active document
// is restored or minimized, the others are restored with it.
class TDocumentArea : public QMdiArea
{
    Q_OBJECT

public:
    explicit TDocumentArea(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The bar of the documents' tabs (made by the tabbed view), found once and kept: each
    // document asks for it as it joins.
    QTabBar *TabBar() const;

    // Joins a window to the area and shows it: maximized when it is the first or the active one
    // is maximized, else in its normal state.
    void AddDocument(QMdiSubWindow *window);
    // Restores every maximized document; the active one stays the active one.
    void RestoreDocuments();
    // The base class's arrangements, of restored documents.
    void TileDocuments();
    void CascadeDocuments();
    // The windows restored side by side in the order given, each as high as the area.
    void TileDocumentsSideBySide(const QList<QMdiSubWindow *> &windows);

signals:
    // The documents are restored and about to be arranged side by side: each one to be seen
    // makes what it shows only when first seen now, before the arrangement reads its size hint.
    void arranging();

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void documentActivated(QMdiSubWindow *window);
    void documentStateChanged(QMdiSubWindow *window, Qt::WindowStates oldState,
                              Qt::WindowStates newState);
    void restorePending();
    void restoreAll();
    // The widget of the active document that has the keys, if one has.
    QWidget *documentFocus() const;
    static void giveFocusBack(QWidget *focus);
    // Every document window a window of its own, once one of them has one.
    void giveWindowsTheirOwn();

    mutable QPointer<QTabBar> FTabBar;
    QPointer<QMdiSubWindow> FShown;
    // The window whose change of state is under way: restoring a window activates it, and that
    // activation leaves it as it is going to be.
    QPointer<QMdiSubWindow> FChanging;
    bool FRestoring = false;
    bool FRestorePending = false;
    // Whether the document windows have windows of their own (see giveWindowsTheirOwn).
    bool FOwnWindows = false;
};
