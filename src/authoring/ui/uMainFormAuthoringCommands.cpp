#include "authoring/ui/uMainFormAuthoringCommands.h"

#include "authoring/uAutoCompleteList.h"
#include "authoring/ui/uInsertionChannel.h"
#include "authoring/ui/uPhpInsertCommands.h"
#include "authoring/ui/uSynAutoComplete.h"
#include "shell/dlgConstants.h"
#include "shell/uUserData.h"
#include "shell/uXmlLists.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/uCodeLibTree.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kDefaultLibrary = QStringLiteral("codelib_php.xml");

} // namespace

TMainFormAuthoringCommands::TMainFormAuthoringCommands(TMainForm *mainForm)
    : QObject(mainForm),
      LibraryFolder(TMainForm::ProgramFolder() + QStringLiteral("Data/Libraries/")),
      FMainForm(mainForm)
{
    ShowWarning = [this](const QString &text) {
        auto *box = new QMessageBox(QMessageBox::Warning, FMainForm->windowTitle(), text,
                                    QMessageBox::Ok, FMainForm);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
}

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
    return window ? window->findChild<TSynAutoComplete *>(QStringLiteral("FAutoComplete"),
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

    // The panel the code library dock window adopts.
    auto *panel = new QWidget(FMainForm);
    panel->setObjectName(QStringLiteral("PanelContainerCodeLib"));
    panel->hide();
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    cb_lib_selector = new QComboBox(panel);
    cb_lib_selector->setObjectName(QStringLiteral("cb_lib_selector"));
    layout->addWidget(cb_lib_selector);
    CodeLib = new QTreeWidget(panel);
    CodeLib->setObjectName(QStringLiteral("CodeLib"));
    CodeLib->setHeaderHidden(true);
    layout->addWidget(CodeLib, 1);
    connect(cb_lib_selector, &QComboBox::activated, this,
            &TMainFormAuthoringCommands::cb_lib_selectorChange);

    if (QAction *item = FMainForm->findChild<QAction *>(QStringLiteral("itemTabCodeLib")))
        connect(item, &QAction::triggered, FMainForm, [this] { itemTabCodeLibClick(); });
}

QStringList TMainFormAuthoringCommands::LibraryFiles() const
{
    return QDir(LibraryFolder)
        .entryList({QStringLiteral("codelib_*.xml")}, QDir::Files, QDir::Name);
}

bool TMainFormAuthoringCommands::CodeLibraryVisible() const
{
    // The tree is shown while its dock window is.
    return CodeLib && CodeLib->isVisibleTo(FMainForm);
}

void TMainFormAuthoringCommands::LoadLibrary(const QString &fileName)
{
    LoadTreeFromXml(CodeLib, fileName);
    if (QTreeWidgetItem *top = CodeLib->topLevelItem(0))
        top->setExpanded(true);
}

void TMainFormAuthoringCommands::cb_lib_selectorChange()
{
    if (!CodeLib || !cb_lib_selector || !CodeLibraryVisible())
        return;
    if (cb_lib_selector->count() == 0) {
        cb_lib_selector->addItems(LibraryFiles());
        const int php = cb_lib_selector->findText(kDefaultLibrary);
        if (php >= 0)
            cb_lib_selector->setCurrentIndex(php);
    }
    if (cb_lib_selector->currentIndex() < 0)
        return;
    const QString fileName = LibraryFolder + cb_lib_selector->currentText();
    if (QFileInfo(fileName).isFile())
        LoadLibrary(fileName);
}

void TMainFormAuthoringCommands::LoadDefaultCodeLibrary()
{
    if (!CodeLib || !CodeLibraryVisible() || CodeLib->topLevelItemCount() > 0)
        return;
    const QString fileName = LibraryFolder + kDefaultLibrary;
    if (QFileInfo(fileName).isFile())
        LoadLibrary(fileName);
    else if (ShowWarning)
        ShowWarning(TfrmConstants::Text(TMsg::lblCodeLibNotInstalled));
}

void TMainFormAuthoringCommands::itemTabCodeLibClick()
{
    LoadDefaultCodeLibrary();
}

void TMainFormAuthoringCommands::FreeCodeLibrary()
{
    if (CodeLib)
        FreeTreeNodeRecords(CodeLib);
}
