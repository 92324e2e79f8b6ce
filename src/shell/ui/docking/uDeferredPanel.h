#pragma once

#include <QWidget>

#include <functional>

// A panel of the main window whose controls are made when its dock window is first seen (shown,
// and not a tab behind others), or earlier when a command needs them (Ensure). The feature that
// owns the panel keeps its data apart from the controls and hands it over when they are made.
class TDeferredPanel : public QWidget
{
    Q_OBJECT

public:
    // Fills the panel, layout and all.
    using TFill = std::function<void(QWidget *panel)>;

    // A hidden direct child of the main window named panelName, for its dock window to adopt.
    TDeferredPanel(QWidget *mainWindow, const QString &panelName, TFill fill);

    // Makes the controls when they are not made yet.
    void Ensure();
    bool Filled() const { return m_filled; }

private:
    TFill m_fill;
    bool m_filled = false;
};

// Shows the dock window that holds the panel, on top of the windows tabbed with it.
void ShowPanelDock(QWidget *panel);
