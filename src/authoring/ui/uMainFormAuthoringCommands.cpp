#include "authoring/ui/uMainFormAuthoringCommands.h"

#include "authoring/uAutoCompleteList.h"
#include "authoring/ui/uCodeLibraryPanel.h"
#include "authoring/ui/uInsertionChannel.h"
#include "authoring/ui/uPhpInsertCommands.h"
#include "authoring/ui/uSynAutoComplete.h"
#include "shell/dlgConstants.h"
#include "shell/uUserData.h"
#include "shell/uXmlLists.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/mainform/uCommandBinder.h"
#include "shell/ui/uCodeLibTree.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTreeWidget>
#include <QVBoxLayout>

TMainFormAuthoringCommands::TMainFormAuthoringCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm)
{}

void TMainFormAuthoringCommands::actLoadAutoCompleteExecute()
{
    TItemList entries;
    LoadAutoCompleteXml(&entries, TMainForm::UserDataFolder(),
                        QLatin1String(UserDataFile::AutoComplete));
    AutoCompleteItems = entries;
    AutoCompleteLoad = AutoCompleteDefinitionText(entries);
    const TAutoCompleteEntries parsed = CompletionEntriesFromItems(entries);
    for (TMainChildForm *window : FMainForm->Documents()) {
        if (TSynAutoComplete *completion = AutoCompleteOf(window))
            completion->SetEntries(parsed);
    }
}

void TMainFormAuthoringCommands::DocumentCreated(TMainChildForm *window)
{
    auto *completion = new TSynAutoComplete(window);
    completion->SetEditor(window->EditMemo);
    completion->SetEntries(CompletionEntriesFromItems(AutoCompleteItems));
    completion->AddEditor(window->EditMemo);
}

TSynAutoComplete *TMainFormAuthoringCommands::AutoCompleteOf(TMainChildForm *window)
{
    return window ? window->findChild<TSynAutoComplete *>(wnd::FAutoComplete,
                                                          Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void TMainFormAuthoringCommands::UpdateCommandState(int documentCount)
{
    if (PhpCommands)
        PhpCommands->UpdateCommandState(documentCount);
}

void TMainFormAuthoringCommands::CreateCommands()
{
    Channel = new TInsertionChannel(FMainForm);
    PhpCommands = new TPhpInsertCommands(FMainForm, Channel);
    PhpCommands->CreateItems();
    CodeLibrary = new TCodeLibraryPanel(FMainForm, Channel);
    if (QAction *item = FMainForm->findChild<QAction *>(cmd::itemTabCodeLib))
        FMainForm->Binder()->Bind(item, FMainForm, [this] { itemTabCodeLibClick(); });
}

void TMainFormAuthoringCommands::cb_lib_selectorChange()
{
    CodeLibrary->cb_lib_selectorChange();
}

void TMainFormAuthoringCommands::LoadDefaultCodeLibrary()
{
    CodeLibrary->LoadDefaultLibrary();
}

void TMainFormAuthoringCommands::itemTabCodeLibClick()
{
    CodeLibrary->LoadDefaultLibrary();
}

void TMainFormAuthoringCommands::FreeCodeLibrary()
{
    if (CodeLibrary)
        CodeLibrary->FreeCodeLibrary();
}
