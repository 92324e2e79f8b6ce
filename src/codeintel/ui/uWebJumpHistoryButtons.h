#pragma once

#include <QObject>

class QToolButton;
class TWebJumpHistoryManager;

// The Back and Forward drop-down buttons of the navigation history: a click steps once, the
// drop-down lists the places of the button's list, newest first, and choosing one steps there
// at once. A button is enabled exactly while its list has entries.
class TWebJumpHistoryButtons : public QObject
{
    Q_OBJECT

public:
    explicit TWebJumpHistoryButtons(TWebJumpHistoryManager *manager, QObject *parent = nullptr);

    // The button's own click is replaced by the history's step; its menu is the history's list.
    void SetBackButton(QToolButton *button);
    void SetForwardButton(QToolButton *button);
    QToolButton *BackButton() const { return FBackButton; }
    QToolButton *ForwardButton() const { return FForwardButton; }

private:
    void bind(QToolButton *button, bool back);
    void rebuildMenus();

    TWebJumpHistoryManager *FManager;
    QToolButton *FBackButton = nullptr;
    QToolButton *FForwardButton = nullptr;
};
