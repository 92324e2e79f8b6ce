#include "app/docking/uToolbarCustomizer.h"

#include "app/docking/dlgCustomize.h"
#include "app/mainform/uMainActions.h"
#include "shell/settings/uRegistry.h"
#include "shell/ui/docking/uThemes.h"

#include <QAction>
#include <QHash>
#include <QLayout>
#include <QMainWindow>
#include <QSet>
#include <QToolBar>

#include <algorithm>

namespace {

const QString kToolbarsGroup = QStringLiteral("Toolbars");
const QString kItems = QStringLiteral("Items");
const QString kExtraOptions = QStringLiteral("ExtraOptions");
const QString kLayouts = QStringLiteral("Toolbars/Layouts");
const QString kToolbarPrefix = QStringLiteral("Toolbar.");
const QString kShortcutPrefix = QStringLiteral("Shortcut.");
const QString kThemeOption = QStringLiteral("Theme=");

QString toolbarLayoutKey(const QString &name)
{
    return kToolbarsGroup + QStringLiteral("/LayoutsList/") + name;
}

// Whether anything is stored under `group`. A list written there at every save, `listInGroup`,
// answers by its count when present: looking for any key of the group reads all its keys.
bool storedUnder(QSettings &store, const QString &group, const QString &listInGroup)
{
    return store.contains(listInGroup + QStringLiteral("/Count")) ||
           TRegistry::KeyExists(store, group);
}

bool isArea(int area)
{
    return area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea ||
           area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
}

} // namespace

TToolbarCustomizer::TToolbarCustomizer(QMainWindow *window, const QList<QToolBar *> &toolbars,
                                       TMainActions *actions, TThemeSwitcher *themes)
    : QObject(window), FWindow(window), FToolbars(toolbars), FActions(actions), FThemes(themes)
{
    setObjectName(QStringLiteral("SpTBXCustomizer1"));
}

QToolBar *TToolbarCustomizer::toolbar(const QString &name) const
{
    for (QToolBar *tb : FToolbars) {
        if (tb->objectName() == name)
            return tb;
    }
    return nullptr;
}

QString TToolbarCustomizer::PlaceText(const TToolbarPlace &place)
{
    return QStringLiteral("%1,%2,%3,%4")
        .arg(place.area)
        .arg(place.line)
        .arg(place.index)
        .arg(place.visible ? 1 : 0);
}

bool TToolbarCustomizer::ParsePlace(const QString &name, const QString &text, TToolbarPlace *place)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    if (!isArea(values[0]) || values[1] < 0 || values[2] < 0 || (values[3] != 0 && values[3] != 1))
        return false;
    place->name = name;
    place->area = values[0];
    place->line = values[1];
    place->index = values[2];
    place->visible = values[3] == 1;
    return true;
}

QList<TToolbarPlace> TToolbarCustomizer::Capture() const
{
    // Qt tells the area and the line breaks but not the order; the geometry does, for toolbars
    // on the screen.
    QList<TToolbarPlace> places;
    for (Qt::ToolBarArea area :
         {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea}) {
        const bool horizontal = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
        QList<QToolBar *> inArea;
        QList<QToolBar *> hidden;
        for (QToolBar *tb : FToolbars) {
            if (FWindow->toolBarArea(tb) != area || tb->isFloating())
                continue;
            if (tb->isVisibleTo(FWindow))
                inArea.append(tb);
            else
                hidden.append(tb);
        }
        auto across = [horizontal](QToolBar *tb) {
            return horizontal ? tb->geometry().top() : tb->geometry().left();
        };
        auto along = [horizontal](QToolBar *tb) {
            return horizontal ? tb->geometry().left() : tb->geometry().top();
        };
        std::stable_sort(inArea.begin(), inArea.end(), [&](QToolBar *a, QToolBar *b) {
            if (across(a) != across(b))
                return across(a) < across(b);
            return along(a) < along(b);
        });
        int line = 0;
        int index = 0;
        for (int i = 0; i < inArea.size(); ++i) {
            QToolBar *tb = inArea[i];
            if (i > 0 && (across(tb) != across(inArea[i - 1]) || FWindow->toolBarBreak(tb))) {
                ++line;
                index = 0;
            }
            places.append({tb->objectName(), int(area), line, index++, true});
        }
        // A hidden toolbar has no place on the screen; it comes back at the end of the last line
        // rather than on a line of its own.
        for (QToolBar *tb : std::as_const(hidden))
            places.append({tb->objectName(), int(area), line, index++, false});
    }
    // A floating toolbar is kept on the top line when it comes back.
    for (QToolBar *tb : FToolbars) {
        if (tb->isFloating())
            places.append(
                {tb->objectName(), int(Qt::TopToolBarArea), 0, 1000, tb->isVisibleTo(FWindow)});
    }
    return places;
}

QHash<int, QList<QList<QToolBar *>>> TToolbarCustomizer::currentLines() const
{
    // The window's layout holds the toolbars area by area and line by line, in their order
    // along each line, whether or not it has placed them on the screen yet.
    QHash<int, QList<QList<QToolBar *>>> lines;
    QLayout *layout = FWindow->layout();
    if (!layout)
        return lines;
    for (int i = 0; QLayoutItem *item = layout->itemAt(i); ++i) {
        auto *tb = qobject_cast<QToolBar *>(item->widget());
        if (!tb || tb->parentWidget() != FWindow)
            continue;
        QList<QList<QToolBar *>> &area = lines[int(FWindow->toolBarArea(tb))];
        if (area.isEmpty() || FWindow->toolBarBreak(tb))
            area.append(QList<QToolBar *>());
        area.last().append(tb);
    }
    return lines;
}

void TToolbarCustomizer::Apply(const QList<TToolbarPlace> &places)
{
    QList<QPair<TToolbarPlace, QToolBar *>> known;
    for (const TToolbarPlace &place : places) {
        QToolBar *tb = toolbar(place.name);
        if (tb && isArea(place.area) &&
            std::none_of(known.begin(), known.end(),
                         [tb](const auto &k) { return k.second == tb; }))
            known.append({place, tb});
    }
    std::stable_sort(known.begin(), known.end(), [](const auto &a, const auto &b) {
        if (a.first.area != b.first.area)
            return a.first.area < b.first.area;
        if (a.first.line != b.first.line)
            return a.first.line < b.first.line;
        return a.first.index < b.first.index;
    });

    // Moving a toolbar costs a relayout of its area: an area whose toolbars stand on the lines
    // asked for, in that order, keeps them; the others are made again. A floating toolbar counts
    // as out of place in the area it comes from and the one it goes to.
    QHash<int, QList<QList<QToolBar *>>> wanted;
    int previousArea = -1;
    int previousLine = -1;
    for (const auto &[place, tb] : std::as_const(known)) {
        QList<QList<QToolBar *>> &area = wanted[place.area];
        if (place.area != previousArea || place.line != previousLine)
            area.append(QList<QToolBar *>());
        area.last().append(tb);
        previousArea = place.area;
        previousLine = place.line;
    }
    const QHash<int, QList<QList<QToolBar *>>> current = currentLines();
    QSet<int> floating;
    for (const auto &[place, tb] : std::as_const(known)) {
        if (tb->isFloating()) {
            floating.insert(place.area);
            floating.insert(int(FWindow->toolBarArea(tb)));
        }
    }
    QSet<int> changed = floating;
    for (int area : {int(Qt::LeftToolBarArea), int(Qt::RightToolBarArea), int(Qt::TopToolBarArea),
                     int(Qt::BottomToolBarArea)}) {
        const QList<QList<QToolBar *>> now = current.value(area);
        const QList<QList<QToolBar *>> asked = wanted.value(area);
        if (now == asked)
            continue;
        // One line holding the same toolbars in another order (hidden toolbars come back at the
        // end of the line): only those out of order move.
        if (!floating.contains(area) && now.size() == 1 && asked.size() == 1 &&
            sameToolbars(now.first(), asked.first()))
            reorderLine(Qt::ToolBarArea(area), now.first(), asked.first());
        else
            changed.insert(area);
    }

    for (const auto &[place, tb] : std::as_const(known)) {
        if (changed.contains(int(FWindow->toolBarArea(tb))) || changed.contains(place.area))
            FWindow->removeToolBar(tb);
    }
    previousArea = -1;
    previousLine = -1;
    for (const auto &[place, tb] : std::as_const(known)) {
        const auto area = Qt::ToolBarArea(place.area);
        if (changed.contains(place.area)) {
            if (place.area == previousArea && place.line != previousLine)
                FWindow->addToolBarBreak(area);
            FWindow->addToolBar(area, tb);
            tb->setVisible(place.visible);
        } else if (tb->isHidden() == place.visible) {
            tb->setVisible(place.visible);
        }
        previousArea = place.area;
        previousLine = place.line;
    }
}

bool TToolbarCustomizer::sameToolbars(QList<QToolBar *> a, QList<QToolBar *> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

void TToolbarCustomizer::reorderLine(Qt::ToolBarArea area, const QList<QToolBar *> &now,
                                     const QList<QToolBar *> &asked)
{
    // The longest run of the asked order that stands in that order now stays; each of the others,
    // from the end, goes before the toolbar asked after it, which stands where it belongs.
    const qsizetype count = asked.size();
    QList<qsizetype> at(count);
    for (qsizetype i = 0; i < count; ++i)
        at[i] = now.indexOf(asked[i]);
    QList<int> length(count, 1);
    QList<qsizetype> previous(count, -1);
    qsizetype best = 0;
    for (qsizetype i = 0; i < count; ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (at[j] < at[i] && length[j] + 1 > length[i]) {
                length[i] = length[j] + 1;
                previous[i] = j;
            }
        }
        if (length[i] > length[best])
            best = i;
    }
    QList<bool> stays(count, false);
    for (qsizetype i = count > 0 ? best : -1; i >= 0; i = previous[i])
        stays[i] = true;
    for (qsizetype i = count - 1; i >= 0; --i) {
        if (stays[i])
            continue;
        if (i + 1 < count)
            FWindow->insertToolBar(asked[i + 1], asked[i]);
        else
            FWindow->addToolBar(area, asked[i]);
    }
}

void TToolbarCustomizer::writeItems(QSettings &store, const QString &key, bool withShortcuts) const
{
    QStringList items;
    for (const TToolbarPlace &place : Capture())
        items.append(kToolbarPrefix + place.name + QLatin1Char('=') + PlaceText(place));
    if (withShortcuts && FActions) {
        for (QAction *action : FActions->Actions()) {
            items.append(kShortcutPrefix + action->objectName() + QLatin1Char('=') +
                         action->shortcut().toString(QKeySequence::PortableText));
        }
    }
    TRegistry::WriteList(store, key + QLatin1Char('/') + kItems, items);
    const QString theme = FThemes ? FThemes->Theme() : QString();
    TRegistry::WriteList(store, key + QLatin1Char('/') + kExtraOptions, {kThemeOption + theme});
}

bool TToolbarCustomizer::readItems(QSettings &store, const QString &key, bool withShortcuts,
                                   QList<TToolbarPlace> *places)
{
    const QString itemsKey = key + QLatin1Char('/') + kItems;
    if (!storedUnder(store, itemsKey, itemsKey))
        return false;
    for (const QString &item : TRegistry::ReadList(store, itemsKey)) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = item.left(eq);
        const QString value = item.mid(eq + 1);
        if (name.startsWith(kToolbarPrefix)) {
            TToolbarPlace place;
            if (ParsePlace(name.mid(kToolbarPrefix.size()), value, &place))
                places->append(place);
        } else if (withShortcuts && FActions && name.startsWith(kShortcutPrefix)) {
            QAction *action = FActions->Action(name.mid(kShortcutPrefix.size()));
            const QKeySequence key = QKeySequence::fromString(value, QKeySequence::PortableText);
            // A key text this Qt cannot read is dropped rather than turned into a wrong key.
            bool readable = !key.isEmpty();
            for (int i = 0; i < key.count(); ++i)
                readable = readable && key[i].key() != Qt::Key_unknown;
            if (action && (value.isEmpty() || readable))
                action->setShortcut(key);
        }
    }
    return true;
}

void TToolbarCustomizer::Load()
{
    auto store = TRegistry::Open();
    if (!storedUnder(*store, kToolbarsGroup, kToolbarsGroup + QLatin1Char('/') + kItems))
        return;
    QList<TToolbarPlace> places;
    readItems(*store, kToolbarsGroup, true, &places);
    FStoredTheme.clear();
    for (const QString &option :
         TRegistry::ReadList(*store, kToolbarsGroup + '/' + kExtraOptions)) {
        if (option.startsWith(kThemeOption))
            FStoredTheme = option.mid(kThemeOption.size());
    }
    if (FThemes && TThemeSwitcher::IsKnown(FStoredTheme))
        FThemes->SetTheme(FStoredTheme);
    FLayouts.clear();
    for (const QString &name : TRegistry::ReadList(*store, kLayouts)) {
        if (TRegistry::IsValidKeyName(name) && !FLayouts.contains(name))
            FLayouts.append(name);
    }
    // The last layout's places follow. Moving a toolbar costs a relayout of its area, so the
    // first places are skipped when the layout places every toolbar they name, as it does when
    // both were written at the same closing.
    QList<TToolbarPlace> last;
    if (readItems(*store, toolbarLayoutKey(LastLayoutName()), false, &last)) {
        const bool covered = std::all_of(places.cbegin(), places.cend(), [&](const auto &place) {
            return std::any_of(last.cbegin(), last.cend(),
                               [&](const auto &l) { return l.name == place.name; });
        });
        if (!covered)
            Apply(places);
        Apply(last);
    } else {
        Apply(places);
    }
}

void TToolbarCustomizer::Save()
{
    {
        auto store = TRegistry::Open();
        writeItems(*store, kToolbarsGroup, true);
    }
    SaveLayout(LastLayoutName());
}

void TToolbarCustomizer::SaveLayout(const QString &name)
{
    if (!TRegistry::IsValidKeyName(name))
        return;
    auto store = TRegistry::Open();
    if (!FLayouts.contains(name))
        FLayouts.append(name);
    store->remove(toolbarLayoutKey(name) + QLatin1Char('/') + kItems);
    writeItems(*store, toolbarLayoutKey(name), false);
    TRegistry::WriteList(*store, kLayouts, FLayouts);
}

bool TToolbarCustomizer::LoadLayout(const QString &name)
{
    if (!TRegistry::IsValidKeyName(name))
        return false;
    auto store = TRegistry::Open();
    QList<TToolbarPlace> places;
    if (!readItems(*store, toolbarLayoutKey(name), false, &places))
        return false;
    Apply(places);
    return true;
}

void TToolbarCustomizer::DeleteLayout(const QString &name)
{
    if (!TRegistry::IsValidKeyName(name))
        return;
    FLayouts.removeAll(name);
    auto store = TRegistry::Open();
    store->remove(toolbarLayoutKey(name));
    TRegistry::WriteList(*store, kLayouts, FLayouts);
}

void TToolbarCustomizer::Show(QWidget *parent)
{
    TdlgCustomize dialog(FActions, FToolbars, parent);
    dialog.exec();
    emit closed();
}
