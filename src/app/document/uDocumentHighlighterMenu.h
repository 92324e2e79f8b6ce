#pragma once

#include <QObject>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class TElidedToolButton;
class TSettingsStore;

// The document window's highlighter menu: the toolbar button btn_syntax with its drop-down
// PopupEditorHighlighters (one radio group of highlighter items, the SQL dialect submenu and
// "Configure highlighters..."), the check mark and bold caption of the chosen item, and the
// button's caption, hint and width from the language versions of the settings (actSetSyntax).
// The drop-down's items are made when it first opens (or an item is asked for); until then the
// chosen item and dialect are kept as names.
class TDocumentHighlighterMenu : public QObject
{
    Q_OBJECT

public:
    TDocumentHighlighterMenu(QToolBar *toolbar, const TSettingsStore *settings,
                             QObject *parent = nullptr);

    QMenu *PopupEditorHighlighters = nullptr;
    TElidedToolButton *btn_syntax = nullptr;

    // Shows the chosen item: checked (every other item not), its caption bold, the button's
    // caption, then actSetSyntax. A width above 0 is the button's width before actSetSyntax.
    void ItemChosen(const QString &item, int buttonWidth = 0);
    // The button's hint, caption and width and the version captions of the items.
    void actSetSyntax();
    // Checks the dialect item of the shared SQL dialect.
    void ShowSqlDialect(int dialect);

    // An item of the drop-down by name; the items are made if they were not.
    QAction *Item(const QString &name);
    // The checked item's name; empty when none is checked.
    QString CheckedItem() const;
    // The caption the button shows (the doubled ampersand of the intelligent caption as one).
    QString ButtonCaption() const;

signals:
    // A click on an item ("SyntaxItemPHP", ...): the window attaches its highlighter.
    void ChooseItem(const QString &item);
    // A SQL dialect item (0 Standard .. 7 Sybase).
    void ChooseSqlDialect(int dialect);
    // "Configure highlighters...".
    void Configure();

private:
    void makeItems();
    // An item's caption, as the made item shows it; empty for a name that is no item.
    QString itemText(const QString &name) const;
    QAction *addItem(QMenu *menu, const char *name, const QString &caption);
    QString version(const char *setting, const QStringList &names, int defaultIndex) const;

    const TSettingsStore *FSettings;
    QActionGroup *FGroup = nullptr;
    QActionGroup *FSqlGroup = nullptr;
    QMenu *FSqlMenu = nullptr;
    // Before the items are made: the checked item and the checked dialect.
    QString FChecked;
    int FSqlDialect = 0;
};
