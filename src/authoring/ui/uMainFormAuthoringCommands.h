#pragma once

#include "authoring/uAutoCompleteList.h"
#include "shell/uXmlLists.h"
#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/host/uAuthoringService.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTreeWidget>

#include <functional>

class TCodeLibraryPanel;
class TInsertionChannel;
class TDocumentWindow;
class THtmlInsertCommands;
class TPhpInsertCommands;
class TScriptStyleInsertCommands;
class TSnippetListPanel;
class TSynAutoComplete;
struct THost;

// The main window's commands and start-up and closing steps that belong to the authoring aids
// subsystem. The main window creates one and calls these at their moments; the other subsystems
// and the documents' context menus reach it through its door.
class TMainFormAuthoringCommands : public QObject, public IAuthoringService
{
    Q_OBJECT

public:
    TMainFormAuthoringCommands(THost &host, QObject *parent);

    // Makes the code library panel and connects the commands once the main window's menus
    // exist (before the dock windows adopt their panels).
    void CreateCommands();

    // The code library panel (its tree, selector and filter).
    TCodeLibraryPanel *CodeLibrary = nullptr;
    // The show handler's step: while the code library dock is visible and its tree is empty,
    // loads the PHP library, or warns that the library is missing.
    void LoadDefaultCodeLibrary();
    // The View menu's "Code Libraries" item was clicked: once the window shows, as above.
    void itemTabCodeLibClick();
    // The library chosen in the selector, while the panel is shown.
    void cb_lib_selectorChange();
    // Frees the code library tree's records and clears it.
    void FreeCodeLibrary();

    // The snippet panel and the templates panel, made when their dock windows are first seen or
    // when a command needs them; the start page's template area, made with the commands.
    TSnippetListPanel *Snippets();
    TSnippetListPanel *Templates();
    TSnippetListPanel *StartTemplates = nullptr;

    // Reads "autocomplete.xml" of the user data folder again and gives its entries to every
    // document window's auto-completion.
    void actLoadAutoCompleteExecute() override;
    // Gives the open documents' completion this list, as read from the user's file.
    void SetAutoCompleteItems(const TItemList &entries);
    // The auto-complete definition text of the entries of "autocomplete.xml".
    QString AutoCompleteLoad;
    // The entries themselves, which the document windows' auto-completion takes.
    TItemList AutoCompleteItems;

    // The roads into the active document and the PHP insert commands.
    TInsertionChannel *Channel = nullptr;
    TPhpInsertCommands *PhpCommands = nullptr;
    // The JavaScript, CSS and Smarty insert commands.
    TScriptStyleInsertCommands *ScriptStyleCommands = nullptr;
    // The HTML insert commands and the markup dialogs' launchers.
    THtmlInsertCommands *HtmlCommands = nullptr;
    // The insert items follow the number of open documents.
    void UpdateCommandState(int documentCount) override;
    // A document window was created: it gets its auto-completion serving its editor.
    void DocumentCreated(TDocumentWindow *window) override;
    static TSynAutoComplete *AutoCompleteOf(TDocumentWindow *window);

    // "New...": the new-file dialog, then the new-file command of the chosen syntax.
    void btn_new_fileClick() override;

    // The documents' context menus: the colour dialog of "Edit color...", and the snippet panel
    // for "make a snippet of the selection".
    bool AskColor(QColor *colour, QWidget *parent) override;
    bool SelectSnippetCategory(const QString &caption) override;
    QString SelectedSnippetCategory() override;
    QList<QStringList> *SnippetList() override;
    QString SnippetFolder() override;
    bool AskSnippet(QString *name, QString *text) override;
    void SnippetsChanged() override;

private:
    void createSnippetPanels();
    // Enter in a panel's category tree runs the new-document tree's entry.
    void watchCategoryTree(TSnippetListPanel *panel);

    THost &FHost;
    // The entries parsed once for every document window made after them.
    TAutoCompleteEntries FCompletionEntries;
    QPointer<TDeferredPanel> FSnippetsPanel;
    QPointer<TDeferredPanel> FTemplatesPanel;
    TSnippetListPanel *FSnippets = nullptr;
    TSnippetListPanel *FTemplates = nullptr;
};
