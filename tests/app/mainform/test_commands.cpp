// The main window's items against their handlers: every menu, toolbar and popup item of the real
// window has a handler, and every handler bound by name found its item.
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Items whose commands are not built yet: they are shown (and named) so that the parts that
// will carry them out can bind them. A part that binds one takes it off this list.
const QList<const char *> kNotYetBuilt = {};

// Handlers bound ahead of their items: the window does not show these items yet.
const char *const kBoundAhead[] = {
    cmd::ItemUndo,  cmd::ItemRedo,   cmd::ItemCut,      cmd::ItemCopy,
    cmd::ItemPaste, cmd::ItemIndent, cmd::ItemUnIndent,
};

// Inside the area, or inside a dock window: a dock panel is a control of its own (the FTP
// browser, the manual) that binds its own items, as a document window does.
bool insideOf(const QObject *object, const QObject *area)
{
    for (const QObject *o = object; o; o = o->parent()) {
        if (o == area || qobject_cast<const QDockWidget *>(o))
            return true;
    }
    return false;
}

void addItems(QAction *item, QSet<QAction *> *seen, QList<QAction *> *items)
{
    if (!item || seen->contains(item))
        return;
    seen->insert(item);
    if (QMenu *menu = item->menu()) {
        // As the menu holds them once opened.
        TDeferredMenuItems::Place(menu);
        for (QAction *child : menu->actions())
            addItems(child, seen, items);
        return;
    }
    // A disabled item without a name is a notice ("no session"), not a command.
    if (item->isSeparator() || qobject_cast<QWidgetAction *>(item) ||
        (item->objectName().isEmpty() && !item->isEnabled()))
        return;
    items->append(item);
}

// Every item of the window's menu bar, toolbars (with their buttons' menus) and popup menus,
// outside `skip` and the dock panels: the window's commands.
QList<QAction *> windowItems(const QWidget *window, const QObject *skip)
{
    QSet<QAction *> seen;
    QList<QAction *> items;
    if (auto *main = qobject_cast<const QMainWindow *>(window); main && main->menuWidget()) {
        for (QAction *item : main->menuWidget()->actions())
            addItems(item, &seen, &items);
    }
    for (QToolBar *toolbar : window->findChildren<QToolBar *>()) {
        if (insideOf(toolbar, skip))
            continue;
        for (QAction *item : toolbar->actions()) {
            if (auto *button = qobject_cast<QToolButton *>(toolbar->widgetForAction(item));
                button && button->menu())
                addItems(button->menu()->menuAction(), &seen, &items);
            addItems(item, &seen, &items);
        }
    }
    for (QMenu *menu : window->findChildren<QMenu *>()) {
        if (!insideOf(menu, skip))
            addItems(menu->menuAction(), &seen, &items);
    }
    return items;
}

struct TCommandReport
{
    QStringList ItemsWithoutHandler;
    QStringList HandlersWithoutItem;
    int ItemCount = 0;
};

TCommandReport checkCommands(const QWidget *window, const QObject *skip,
                             const TCommandBinder &binder, const QStringList &notYetBuilt = {},
                             const QStringList &boundAhead = {})
{
    TCommandReport report;
    const QList<QAction *> items = windowItems(window, skip);
    report.ItemCount = int(items.size());
    for (const QAction *item : items) {
        const QString name = item->objectName().isEmpty()
                                 ? QStringLiteral("(unnamed: %1)").arg(item->text())
                                 : item->objectName();
        if (!binder.IsBound(item) && !notYetBuilt.contains(name) &&
            !report.ItemsWithoutHandler.contains(name))
            report.ItemsWithoutHandler << name;
    }
    for (const QString &name : binder.NamesWithoutItems()) {
        if (!boundAhead.contains(name))
            report.HandlersWithoutItem << name;
    }
    return report;
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    void everyItemHasAHandlerAndEveryHandlerAnItem()
    {
        TMainForm form{QStringList()};
        TMainAssembly::CreateProgramForms(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QStringList notYetBuilt;
        for (const char *name : kNotYetBuilt)
            notYetBuilt << QLatin1String(name);
        QStringList boundAhead;
        for (const char *name : kBoundAhead)
            boundAhead << QLatin1String(name);
        const TCommandReport report =
            checkCommands(&form, TMainAssembly::MDIArea(form), *TMainAssembly::Binder(form),
                          notYetBuilt, boundAhead);
        qInfo().noquote() << report.ItemCount << "items;" << notYetBuilt.size()
                          << "not built yet:" << notYetBuilt.join(QLatin1Char(' '));
        if (!report.ItemsWithoutHandler.isEmpty())
            qInfo().noquote() << "items without a handler:"
                              << report.ItemsWithoutHandler.join(QLatin1Char(' '));
        if (!report.HandlersWithoutItem.isEmpty())
            qInfo().noquote() << "handlers bound to no item:"
                              << report.HandlersWithoutItem.join(QLatin1Char(' '));
        QVERIFY(report.ItemCount > 300);
        QVERIFY2(report.ItemsWithoutHandler.isEmpty(),
                 qPrintable("items without a handler: " + report.ItemsWithoutHandler.join(' ')));
        QVERIFY2(report.HandlersWithoutItem.isEmpty(),
                 qPrintable("handlers bound to no item: " + report.HandlersWithoutItem.join(' ')));
        // An item that got its handler leaves the list of those not built yet.
        QStringList builtNow;
        for (const QAction *item : windowItems(&form, TMainAssembly::MDIArea(form))) {
            if (TMainAssembly::Binder(form)->IsBound(item) &&
                notYetBuilt.contains(item->objectName()))
                builtNow << item->objectName();
        }
        QVERIFY2(builtNow.isEmpty(),
                 qPrintable("bound now, take off the not-built list: " + builtNow.join(' ')));
        for (const QString &name : boundAhead)
            QVERIFY2(TMainAssembly::Binder(form)->Items(name.toLatin1().constData()).isEmpty(),
                     qPrintable(name + " is shown now: take it off the bound-ahead list"));
        form.close();
    }

    // A misspelt name in a table of this test (never in the program): the item it meant has no
    // handler and the handler finds no item; both are reported.
    void misspeltNameIsReported()
    {
        struct TRow
        {
            const char *item;
            const char *handler;
        };
        const TRow rows[] = {
            {"MenuItemEditUndo", "MenuItemEditUndo"},
            {"MenuItemEditGoToLine", "MenuItemEditGoToLien"},
        };
        QMainWindow window;
        QMenu *menu = window.menuBar()->addMenu(QStringLiteral("Edit"));
        for (const TRow &row : rows)
            menu->addAction(QLatin1String(row.item))->setObjectName(QLatin1String(row.item));
        TCommandBinder binder(&window, nullptr);
        int fired = 0;
        for (const TRow &row : rows)
            binder.On(row.handler, &window, [&fired] { ++fired; });

        const TCommandReport report = checkCommands(&window, nullptr, binder);
        QCOMPARE(report.ItemCount, 2);
        QCOMPARE(report.ItemsWithoutHandler, QStringList{"MenuItemEditGoToLine"});
        QCOMPARE(report.HandlersWithoutItem, QStringList{"MenuItemEditGoToLien"});
        menu->actions().first()->trigger();
        QCOMPARE(fired, 1);
    }
};

QTEST_MAIN(TestCommands)
#include "test_commands.moc"
