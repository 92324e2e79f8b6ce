#pragma once

#include <QColor>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QPoint;
class QsciScintilla;
class TEditorGutter;
class TEditorMatching;
class TEditorTypingAids;
class TSettingsStore;

// What a document's context menu asks of the window it serves: the main window's items it
// forwards to, and the answers its colour, inline item and snippet items need.
class IDocumentMenuHost
{
public:
    virtual ~IDocumentMenuHost() = default;

    // The main window's item (action) of that name; null when there is none.
    virtual QAction *MainItem(const QString &name) = 0;
    // The comment of an inline todo or bug item; false on Cancel.
    virtual bool AskComment(const QString &header, QString *comment) = 0;
    // A colour from the colour dialog opened on `colour`; false on Cancel.
    virtual bool AskColor(QColor *colour) = 0;
    // The snippets panel: selects the category node of that caption (false when there is none),
    // the caption of the selected category, and its list of snippets (caption, text; null while
    // it cannot be written).
    virtual bool SelectSnippetCategory(const QString &category) = 0;
    virtual QString SelectedSnippetCategory() = 0;
    virtual QList<QStringList> *SnippetList() = 0;
    // The folder the snippet files are kept in (the user data folder).
    virtual QString SnippetFolder() = 0;
    // The snippet dialog: name and text, both pre-filled; false on Cancel.
    virtual bool AskSnippet(QString *name, QString *text) = 0;
};

// The context menu of a document's editor. Most items act on the word at the caret or the
// selection; many forward to an item of the main window so both places behave alike. The menu
// and its items are made when first asked for: most documents never show it. Until then the
// keys its items would hand to the editor run through stand-ins that make the menu and run the
// item.
class TDocumentContextMenu : public QObject
{
    Q_OBJECT

public:
    TDocumentContextMenu(QsciScintilla *editor, TEditorTypingAids *aids, TEditorMatching *matching,
                         TEditorGutter *gutter, const TSettingsStore *settings,
                         IDocumentMenuHost &host, QWidget *parent);

    // The menu, made at the first call.
    QMenu *EditPopup();
    bool MenuMade() const { return FPopup != nullptr; }

    // The menu's items by object name (btnEditColor, EditPopupLookupPHP, ...); the menu is made
    // if it was not.
    QAction *Item(const QString &name);

    // Run each time the menu opens: visibility, enabled state and captions.
    void EditPopupPopup();
    // The menu at a gutter click beside a 0-based line: only the breakpoint and bookmark items,
    // and "Configure..."; the breakpoint and bookmark toggles act on that line.
    void PopupForGutter(int line, const QPoint &globalPos);
    // The items take the shortcuts of the main window's actions. An item keeping a key that no
    // main-window item holds (Jump to Declaration on Ctrl+D, Open File at Cursor on Ctrl+Enter)
    // runs from that key in the editor.
    // `mainKeys`: every key the main window's items hold now.
    void actSetShortcutPopUp(const QList<QKeySequence> &mainKeys);
    // The document is no longer active: its items put their keys aside until the next
    // actSetShortcutPopUp. The program's shortcut list is searched whole each time any action
    // is enabled, so only the active document's items are in it.
    void HoldKeys();

    // --- Commands ---
    bool IsHexColorAtCaret() const;
    void btnEditColorClick();
    // Character case of the selection or of the whole text: every letter that has an upper- or
    // lower-case form changes ("ß" upper-cased is "SS").
    void ChangeCase(bool upper, bool entireDocument);
    static QString UpperCase(const QString &text);
    static QString LowerCase(const QString &text);
    void aUnCommentMoreLines();
    // 0 todo PHP, 1 todo HTML, 2 bug PHP, 3 bug HTML.
    void InsertInlineItem(int kind);
    // 0 PHP, then Google, Live Search, Yahoo!, Altavista, Wikipedia, Koders.
    void WebSearch(int engine);
    static QString WebSearchUrl(const TSettingsStore &settings, int engine, const QString &text);
    void actClearMarks();
    // A category item of the Snippet submenu: the snippets panel shows that category and the
    // dialog creates a snippet of the selection in it ("General" even when the panel has no such
    // category).
    void MakeSnippet(const QString &category);
    // The snippet dialog, then the new snippet saved with its category's list.
    void actSnippet();
    // "snippets_<category>.xml" for the categories that have a file; empty for any other.
    static QString SnippetFileName(const QString &category);
    void aConvertCharsToCodeAll();

signals:
    // The menu has been made: the window gives the items the state of its commands.
    void ItemsMade();
    // Jump to Declaration of a word.
    void GotoDeclaration(const QString &name);
    // The snippet list was changed and saved (the panel shows it again).
    void SnippetsChanged();

private:
    void makeMenu();
    // The key an item holds, or would hold once made.
    QKeySequence keyOf(const QString &item) const;
    // The keys the editor runs before the menu is made.
    void setStandInKeys(const QList<QKeySequence> &mainKeys);
    void dropStandIns();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption,
                     std::function<void()> run);
    void forward(const char *mainItem);
    // A submenu showing the items of a submenu of the main window.
    void mirrorMainMenu(QMenu *parent, const char *name, const QString &caption,
                        const char *mainMenu);
    QString wordAtCaret() const;
    void replaceKeepingCaret(const QString &text);

    QsciScintilla *FEditor;
    TEditorTypingAids *FAids;
    TEditorMatching *FMatching;
    TEditorGutter *FGutter;
    const TSettingsStore *FSettings;
    IDocumentMenuHost &FHost;
    QMenu *FCaseMenu = nullptr;
    QMenu *FCaseSelected = nullptr;
    QMenu *FSnippetMenu = nullptr;
    QList<QAction *> FSearchItems;
    QList<QAction *> FToggleItems;
    QList<QAction *> FGotoItems;
    QList<QAction *> FGutterHidden;
    // The line the gutter menu shows for, while it shows (-1: the caret's line).
    int FGutterLine = -1;
    QList<QPair<QPointer<QAction>, QList<QKeySequence>>> FHeldKeys;
    QMenu *FPopup = nullptr;
    QWidget *FParent;
    // Before the menu is made: the keys its items took from the main window's actions, whether
    // they are put aside, and the stand-ins the editor runs (by item name).
    QHash<QString, QKeySequence> FKeys;
    bool FKeysHeld = false;
    QList<QPair<QString, QAction *>> FStandIns;
};
