#pragma once

#include "shell/uXmlLists.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TInsertionChannel;
class TSettingsStore;
class Tdlg_snippet;
struct THost;
struct TSnippetCategory;

// A category tree and the list of the selected category's snippets or templates, kept in the
// category's file of the user data folder: the snippet panel, the templates panel and the start
// page's template area. Snippets go into the active document, templates start a new one.
class TSnippetListPanel : public QObject
{
    Q_OBJECT

public:
    enum TKind
    {
        pkSnippets,
        pkTemplatePanel,
        pkStartPage,
    };
    // The widgets go into `container` (a panel a dock window adopts, or the start page's area).
    TSnippetListPanel(TKind kind, QWidget *container, THost &host, TInsertionChannel *channel);

    const TKind Kind;
    QPointer<QWidget> Container;
    // ListSnippetCatagories, NewDocumentPanelTreeview or TemplateTreeview.
    QTreeWidget *Categories = nullptr;
    // ListSnippet, ListPanelTemplate or ListTemplate.
    QTreeWidget *List = nullptr;
    // The commands: toolbar buttons of the two panels, the popup's own items on the start page.
    // UseItem inserts a snippet. The start page has no export.
    QAction *NewItem = nullptr;
    QAction *EditItem = nullptr;
    QAction *UseItem = nullptr;
    QAction *DeleteItem = nullptr;
    QAction *ExportItem = nullptr;
    QMenu *Popup = nullptr;
    // The twin whose list follows this one's changes (the templates panel and the start page,
    // which show the same files).
    QPointer<TSnippetListPanel> Twin;
    // The folder of the category files (the user data folder).
    QString Folder;

    const TSnippetCategory *SelectedCategory() const;
    // Selects the category node of that key ("c#"); false when there is none.
    bool SelectCategory(const QString &key);
    // The selected category's items in list order.
    const TItemList &Items() const { return FItems; }
    // The list the document's snippet command adds to and saves; null while the category's
    // file could not be read (it is not written over) or no category is selected.
    TItemList *WritableItems();
    // Shows the dialog with the header, filled with the name and content and the selected
    // category's highlighter; on OK true and the dialog's name and content.
    bool AskItem(const QString &header, QString *name, QString *content, bool highlighter = true);
    // Fills the list from the selected category's file, sorted by name.
    void LoadList();

    // --- Handlers (tests call them too) ---
    void CategoriesChange();
    void ListChange();
    void PopupPopup();
    void NewClick();
    void EditClick();
    void DeleteClick();
    // Inserts the selected snippet, or starts a new document from the selected template.
    void UseClick();
    void ExportClick();
    // Double click or Enter in the list.
    void ListActivated();

    // A new item of the selected category through the dialog, filled with a name and content
    // (the document's "make a snippet of the selection" command); false when nothing was added.
    bool AddThroughDialog(const QString &name, const QString &content);

signals:
    // The snippet dock window is to be shown (after a new snippet).
    void ShowPanelRequested();

private:
    // The delete question, after the question beep.
    bool confirm(const QString &question);
    // The export target, proposed under the category file's name; empty on Cancel.
    QString askExportFile(const QString &proposed);
    void showError(const QString &text);
    QString fileName(const TSnippetCategory &category) const;
    bool saveList();
    void fillList();
    void sortItems();
    void insertSnippet();
    void useTemplate();
    int selectedRow() const;
    QString indentUnit() const;
    void afterChange();

    THost &FHost;
    // The main window's settings store, which lives as long as the window.
    TSettingsStore &FSettings;
    TInsertionChannel *FChannel;
    TItemList FItems;
    // The category whose file could not be read: its file is never written from this list.
    QString FUnreadableFile;
};
