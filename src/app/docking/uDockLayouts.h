#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QDockWidget;
class TMainForm;

// The main window's docking layouts: the fixed first arrangement, the current arrangement kept
// between runs, and named layouts (toolbar half and docking half) saved, chosen and deleted from
// the layout toolbar.
class TDockLayouts : public QObject
{
    Q_OBJECT

public:
    explicit TDockLayouts(TMainForm *form);

    // The name under which the current arrangement is kept between two runs.
    static QString LastUsedLayoutName() { return QStringLiteral("LastUsedLayout_def"); }
    // Arranges the fixed groups, re-hides the windows the layout had collapsed, then loads the
    // layout's docking tree when one is stored under that name.
    void LoadDockLayout(const QString &name);
    void SaveDockLayout(const QString &name);
    void LoadLastUsedDockLayout();
    void SaveLastUsedDockLayout();
    // Fills the layout box with the named layouts and selects the name when present.
    void RefreshLayoutList(const QString &name);
    // Both halves of a named layout: written (replacing one of the same name) or loaded.
    // Saving refuses a name that cannot be a key of its own (false).
    bool SaveNamedLayout(const QString &name);
    void LoadNamedLayout(const QString &name);
    // Forgets the toolbar half of the layout; its docking tree stays stored.
    void DeleteNamedLayout(const QString &name);
    // The windows of the other subsystems that take part in the layouts, in their stored order,
    // and those of them the fixed arrangement keeps as one tab group at the bottom (the first in
    // front).
    void SetSubsystemWindows(const QList<QDockWidget *> &windows,
                             const QList<QDockWidget *> &bottomGroup);
    // Every window that takes part in the layouts: the dock windows, then the subsystems' windows.
    QList<QDockWidget *> DockableWindows() const;
    QDockWidget *DockableWindow(const QString &componentName) const;
    // Docks every window somewhere (hidden) so that a stored tree can place it.
    void AddDockableWindows();
    // The fixed first arrangement: the debugger windows at the bottom, the code explorer,
    // projects and file browser at the right.
    void ArrangeDockForms();
    // Before the main window is first painted: the windows it shows make their controls, and
    // the window is laid out with them, so that the first painting is the one that stays.
    void CreateSeenContent();

    // The layout toolbar's commands.
    void tLayoutsChange(int index);
    void btn_layout_saveClick();
    void btn_layout_deleteClick();
    void btnViewLayoutManagerClick();

private:
    // The windows of the fixed groups: the debugger's at the bottom, breakpoints first; the code
    // explorer, projects and file browser at the right (none when one of them is missing).
    QList<QDockWidget *> fixedBottomGroup() const;
    QList<QDockWidget *> fixedRightGroup() const;
    // Puts the fixed groups in their places as tab groups without showing them; false when the
    // bottom group's windows are not made.
    bool placeDockForms();

    TMainForm *FForm;
    QList<QDockWidget *> FSubsystemWindows;
    QList<QDockWidget *> FBottomGroup;
};
