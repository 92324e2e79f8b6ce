#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QMainWindow;
class QSettings;
class QToolBar;
class TMainActions;
class TThemeSwitcher;

// Where a toolbar sits: its dock area, the line within the area, its place on the line, and
// whether it shows.
struct TToolbarPlace
{
    QString name;
    int area = 0; // Qt::ToolBarArea
    int line = 0;
    int index = 0;
    bool visible = true;

    bool operator==(const TToolbarPlace &o) const = default;
};

// Keeps the toolbar half of the arrangement under the store's "Toolbars" key: the toolbars'
// places, the theme name, the command shortcuts and the named toolbar layouts.
//
//   Toolbars/Items          list: "Toolbar.<name>=<area>,<line>,<index>,<visible>" and
//                                  "Shortcut.<action>=<key>"
//   Toolbars/ExtraOptions   list: "Theme=<name>"
//   Toolbars/Layouts        list of layout names
//   Toolbars/LayoutsList/<layout>/Items, .../ExtraOptions
class TToolbarCustomizer : public QObject
{
    Q_OBJECT

public:
    TToolbarCustomizer(QMainWindow *window, const QList<QToolBar *> &toolbars,
                       TMainActions *actions, TThemeSwitcher *themes);

    static QString LastLayoutName() { return QStringLiteral("LastLayout"); }

    // Everything: places, theme, shortcuts, the layout list, then the layout "LastLayout".
    // A missing key leaves the toolbars as they are.
    void Load();
    // Everything, and the current places as the layout "LastLayout".
    void Save();

    QStringList Layouts() const { return FLayouts; }
    void SaveLayout(const QString &name);
    // False when no toolbar half of that name is stored.
    bool LoadLayout(const QString &name);
    void DeleteLayout(const QString &name);

    // The current places of every toolbar, and putting them back.
    QList<TToolbarPlace> Capture() const;
    void Apply(const QList<TToolbarPlace> &places);

    // The theme name the store held when it was last read ("" when none).
    QString StoredTheme() const { return FStoredTheme; }

    // Shows the customizing dialog; closed() follows when it closes, whatever the answer.
    void Show(QWidget *parent);

    static QString PlaceText(const TToolbarPlace &place);
    static bool ParsePlace(const QString &name, const QString &text, TToolbarPlace *place);

signals:
    void closed();

private:
    void writeItems(QSettings &store, const QString &key, bool withShortcuts) const;
    // The places stored under the key (and its shortcuts, when asked); false when it has none.
    bool readItems(QSettings &store, const QString &key, bool withShortcuts,
                   QList<TToolbarPlace> *places);
    QToolBar *toolbar(const QString &name) const;
    // The toolbars of each area (by Qt::ToolBarArea), line by line, in their order on the line.
    QHash<int, QList<QList<QToolBar *>>> currentLines() const;
    static bool sameToolbars(QList<QToolBar *> a, QList<QToolBar *> b);
    // Puts the toolbars of a line of `area`, standing in the order `now`, in the order `asked`.
    void reorderLine(Qt::ToolBarArea area, const QList<QToolBar *> &now,
                     const QList<QToolBar *> &asked);

    QMainWindow *FWindow;
    QList<QToolBar *> FToolbars;
    TMainActions *FActions;
    TThemeSwitcher *FThemes;
    QStringList FLayouts;
    QString FStoredTheme;
};
