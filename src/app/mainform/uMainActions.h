#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

class QAction;

// One row of the copy table: a menu or toolbar item and the action whose shortcut it receives.
struct TShortcutCopyRow
{
    const char *target;
    const char *source;
};

// The command actions whose shortcuts the user edits ("aNew", "aOpen", ...). They hold keys but
// sit on no widget, so they never fire themselves: the menu and toolbar items that receive their
// keys (aSetShortcut) are what the user presses.
class TMainActions : public QObject
{
    Q_OBJECT

public:
    explicit TMainActions(QObject *parent = nullptr);

    // The source actions in copy-table order, then aFind, aFindNext, aFindPrevious and
    // aAutoCompletion.
    const QList<QAction *> &Actions() const { return FActions; }
    QAction *Action(const QString &name) const { return FByName.value(name); }

    // Every action back to its shipped shortcut (none for most).
    void ResetShortcuts();

    static QList<TShortcutCopyRow> CopyTable();
    static QKeySequence DefaultShortcut(const QString &actionName);
    // Fixed further keys of a source action, which its items get beside the main key.
    static QList<QKeySequence> AlternateShortcuts(const QString &actionName);
    // The search actions and the source actions whose keys they take.
    static QList<QPair<QString, QString>> SearchActionSources();

private:
    QList<QAction *> FActions;
    QHash<QString, QAction *> FByName;
};
