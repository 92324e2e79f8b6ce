#pragma once

#include "shell/uXmlLists.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTreeWidget>

#include <functional>

class TInsertionChannel;
class TMainChildForm;
class TMainForm;
class TPhpInsertCommands;
class TSynAutoComplete;

// The main window's commands and start-up and closing steps that belong to the authoring aids
// subsystem. The main window creates one and calls these at their moments.
class TMainFormAuthoringCommands : public QObject
{
    Q_OBJECT

public:
    explicit TMainFormAuthoringCommands(TMainForm *mainForm);

    // Makes the code library panel and connects the commands once the main window's menus
    // exist (before the dock windows adopt their panels).
    void CreateCommands();

    // The folder of the code library files ("codelib_*.xml"), with a trailing "/": the program
    // folder's "Data/Libraries/" unless set otherwise.
    QString LibraryFolder;
    // The code library files of the folder, by name.
    QStringList LibraryFiles() const;

    // Loads the code library chosen in the library selector (filling the selector from the
    // library folder first when it is empty); only while the code library dock is visible.
    void cb_lib_selectorChange();
    // The show handler's step: while the code library dock is visible and its tree is empty,
    // loads "codelib_php.xml" of the library folder, or warns that the library is missing.
    void LoadDefaultCodeLibrary();
    // The View menu's "Code Libraries" item was clicked: once the window shows, as above.
    void itemTabCodeLibClick();
    // Frees the code library tree's records and clears it.
    void FreeCodeLibrary();

    // Reads "autocomplete.xml" of the user data folder again and gives its entries to every
    // document window's auto-completion.
    void actLoadAutoCompleteExecute();
    // The auto-complete definition text of the entries of "autocomplete.xml".
    QString AutoCompleteLoad;
    // The entries themselves, which the document windows' auto-completion takes.
    TItemList AutoCompleteItems;

    // The roads into the active document and the PHP insert commands.
    TInsertionChannel *Channel = nullptr;
    TPhpInsertCommands *PhpCommands = nullptr;
    // The insert items follow the number of open documents.
    void UpdateCommandState(int documentCount);
    // A document window was created: it gets its auto-completion serving its editor.
    void DocumentCreated(TMainChildForm *window);
    static TSynAutoComplete *AutoCompleteOf(TMainChildForm *window);

    // The panel goes with its dock window, which may be freed before these commands.
    QPointer<QTreeWidget> CodeLib;
    QPointer<QComboBox> cb_lib_selector;
    // Shows a warning without waiting for it (replaceable for tests).
    std::function<void(const QString &text)> ShowWarning;

private:
    bool CodeLibraryVisible() const;
    void LoadLibrary(const QString &fileName);

    TMainForm *FMainForm;
};
