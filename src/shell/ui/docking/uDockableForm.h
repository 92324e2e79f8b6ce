#pragma once

#include <QDockWidget>

// A window that lives as long as the program and takes part in the docking layouts. It is known
// by its component name (the object name), which stored layouts use.
//
// The window itself is made at start-up, so that layouts, menus and commands know it; its
// controls are made by CreateContent when the window is first seen (shown, and not a tab behind
// others) or first needed (EnsureContent), since most windows stay hidden for a whole session.
class TDockableForm : public QDockWidget
{
    Q_OBJECT

public:
    TDockableForm(const QString &componentName, const QString &caption, QWidget *parent = nullptr);

    // The window's content; subclasses and the features that own it fill it.
    QWidget *Content() const { return m_content; }

    // Makes the window's controls when they are not made yet.
    void EnsureContent();
    bool ContentCreated() const { return m_contentCreated; }
    // Makes the controls now if the window is seen: shown on its own or floating, or the front
    // tab of its group once the main window has placed it. The main window asks every window
    // before its first painting, so that the controls are in it rather than in a second one.
    void CreateContentIfSeen();

    // While one lives, the main window is rearranging its docks (restoring a stored tree): a
    // window shown meanwhile decides about its controls once the rearranging is done, when it
    // knows whether it is a tab behind others. Without it every window of a tab group is shown
    // alone for a moment and made at once.
    class TRearranging
    {
    public:
        TRearranging();
        ~TRearranging();
        TRearranging(const TRearranging &) = delete;
        TRearranging &operator=(const TRearranging &) = delete;
    };

protected:
    // Makes the window's controls in Content(); called once.
    virtual void CreateContent() {}

    // A key the focused control handles itself is its own: no window's item runs for it.
    bool event(QEvent *event) override;

    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // Makes the controls of a window just shown, or waits until it is seen.
    void contentOnShow();
    // Whether the window is docked as one of several tabs.
    bool sharesTabs();
    // Sizes the window by its controls once the main window has placed it.
    void giveRoomOfContent();
    void queueSeenCheck();
    // Makes the controls once the window is on the screen.
    void createWhenSeen();

    QWidget *m_content;
    bool m_contentCreated = false;
    bool m_seenCheckQueued = false;
    bool m_showCheckQueued = false;
};
