#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The program's other windows that stay open beside the main window (Find and Replace, the
// markup and tool windows) keep their own Alt keys: while one of them is active, an Alt key
// that names one of its controls (a button's or a label's underlined letter) chooses that
// control, and no command of the main window that has the same key runs. Qt counts a tool
// window's parent's keys as the window's own and would otherwise take neither.
class TWindowMnemonics : public QObject
{
public:
    // Watches the application's keys; `mainWindow` keeps its own keys as they are.
    explicit TWindowMnemonics(QWidget *mainWindow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The control of the window that the Alt key names, after the one that has the focus when
    // several do; null when none does.
    static QWidget *controlFor(QWidget *window, int key);
    static void choose(QWidget *control);

    QWidget *FMainWindow;
    // The control an accepted Alt key chooses when its press arrives.
    QPointer<QWidget> FPending;
    int FPendingKey = 0;
};
