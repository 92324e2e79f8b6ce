/*
 * Wires the authoring aids into the main window: insert commands, code library, snippet and
 * template panels, auto-completion and the new-file dialog. CreateCommands makes one insertion
 * channel and hands it to the command objects and panels, so they share one way into the active
 * document. The dock panels for snippets and templates are built on demand, so their users go
 * through Snippets() and Templates() instead of the fields. Auto-complete entries are parsed once,
 * given to the open documents and kept for windows created later.
 */
#include "authoring/ui/uMainFormAuthoringCommands.h"

#include "app/document/MainCld.h"
#include "app/document/uDocumentContextMenu.h"
#include "app/mainform/Main.h"
#include "authoring/uAutoCompleteList.h"
#include "authoring/uSnippetCategories.h"
#include "authoring/ui/controls/uColorDialog.h"
#include "authoring/ui/dialogs/dlgNewFile.h"
#include "authoring/ui/panels/uCodeLibraryPanel.h"
#include "authoring/ui/panels/uSnippetListPanel.h"
#include "authoring/ui/uHtmlInsertCommands.h"
#include "authoring/ui/uInsertionChannel.h"
#include "authoring/ui/uPhpInsertCommands.h"
#include "authoring/ui/uScriptStyleInsertCommands.h"
#include "authoring/ui/uSynAutoComplete.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "shell/dlgConstants.h"
#include "shell/settings/uUserData.h"
#include "shell/uXmlLists.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/uCodeLibTree.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Enter in a tree runs an action instead of reaching the tree.
class TEnterRunsAction : public QObject
{
public:
    TEnterRunsAction(QObject *parent, std::function<void()> run)
        : QObject(parent), FRun(std::move(run))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Return is the main key and Enter the keypad's. Modifiers are not looked at, so
            // Shift+Enter runs the action as well.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                FRun();
                // True stops the event here, so the tree does not act on the key too.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FRun;
};

} // namespace

TMainFormAuthoringCommands::TMainFormAuthoringCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm)
{}

void TMainFormAuthoringCommands::actLoadAutoCompleteExecute()
{
    TItemList entries;
    LoadAutoCompleteXml(&entries, TMainForm::UserDataFolder(),
                        QLatin1String(UserDataFile::AutoComplete));
    SetAutoCompleteItems(entries);
}

// Replaces the list in its three forms together: the items, the definition text and the parsed
// entries. Windows already open get the parsed entries here; later ones take them from
// FCompletionEntries in DocumentCreated, so the forms must not be updated separately.
void TMainFormAuthoringCommands::SetAutoCompleteItems(const TItemList &entries)
{
    AutoCompleteItems = entries;
    AutoCompleteLoad = AutoCompleteDefinitionText(entries);
    FCompletionEntries = CompletionEntriesFromItems(entries);
    for (TMainChildForm *window : FMainForm->Documents()) {
        if (TSynAutoComplete *completion = AutoCompleteOf(window))
            completion->SetEntries(FCompletionEntries);
    }
}

// The completion object is made as a child of the window, which is where AutoCompleteOf looks for
// it.
void TMainFormAuthoringCommands::DocumentCreated(TMainChildForm *window)
{
    auto *completion = new TSynAutoComplete(window);
    completion->SetEditor(window->EditMemo());
    completion->SetEntries(FCompletionEntries);
    completion->AddEditor(window->EditMemo());
    connectSnippetCommands(window);
    // "Edit color..." asks through "More Colors".
    if (TDocumentContextMenu *menu = window->ContextMenu())
        menu->AskColor = [window](QColor *colour) { return ExecuteColorDialog(*colour, window); };
}

// Each callback asks Snippets() when it runs, not now, so opening a document does not build the
// snippet panel. They count on CreateCommands having run, since that sets the panel up.
void TMainFormAuthoringCommands::connectSnippetCommands(TMainChildForm *window)
{
    TDocumentContextMenu *menu = window->ContextMenu();
    if (!menu)
        return;
    // The document's "make a snippet of the selection" items go to the snippet panel: its
    // categories, its list and file, its dialog.
    menu->SelectSnippetCategory = [this](const QString &caption) {
        // The caption is lowered before the lookup. An unknown one gives false, and the && then
        // leaves the panel and its category untouched.
        const TSnippetCategory *category = FindSnippetCategory(caption.toLower());
        return category && Snippets()->SelectCategory(QLatin1String(category->Key));
    };
    menu->SelectedSnippetCategory = [this] {
        const TSnippetCategory *category = Snippets()->SelectedCategory();
        return category ? QString::fromLatin1(category->Caption) : QString();
    };
    menu->SnippetList = [this] { return Snippets()->WritableItems(); };
    menu->SnippetFolder = [this] { return Snippets()->Folder; };
    menu->AskSnippet = [this](QString *name, QString *text) {
        // Without a writable list the dialog is not opened, and the caller gets false as if
        // nothing had been entered.
        return Snippets()->WritableItems() &&
               Snippets()->AskItem(TfrmConstants::Text(TMsg::lblSnippetHeaderNew), name, text);
    };
    menu->SnippetsChanged = [this] { Snippets()->LoadList(); };
}

TSynAutoComplete *TMainFormAuthoringCommands::AutoCompleteOf(TMainChildForm *window)
{
    return window ? window->findChild<TSynAutoComplete *>(wnd::FAutoComplete,
                                                          Qt::FindDirectChildrenOnly)
                  : nullptr;
}

void TMainFormAuthoringCommands::UpdateCommandState(int documentCount)
{
    // The command objects are null until CreateCommands has run, so an earlier call passes without
    // effect.
    if (PhpCommands)
        PhpCommands->UpdateCommandState(documentCount);
    if (HtmlCommands)
        HtmlCommands->UpdateCommandState(documentCount);
}

void TMainFormAuthoringCommands::CreateCommands()
{
    // The channel comes first because the command objects and panels below receive the pointer
    // when they are constructed.
    Channel = new TInsertionChannel(FMainForm);
    PhpCommands = new TPhpInsertCommands(FMainForm, Channel);
    PhpCommands->CreateItems();
    ScriptStyleCommands = new TScriptStyleInsertCommands(FMainForm, Channel);
    ScriptStyleCommands->CreateItems();
    HtmlCommands = new THtmlInsertCommands(FMainForm, Channel);
    HtmlCommands->CreateItems();
    CodeLibrary = new TCodeLibraryPanel(FMainForm, Channel);
    // An inserted function shows its parameter hint a moment later.
    CodeLibrary->StartCodeHint = [this] {
        // Looked up at each call, as the code commands may be absent; the insertion then goes
        // without a hint.
        if (FMainForm->CodeCommands())
            FMainForm->CodeCommands()->StartCodeHint();
    };
    createSnippetPanels();
    if (QAction *item = FMainForm->findChild<QAction *>(cmd::itemTabCodeLib))
        FMainForm->Binder()->Bind(item, FMainForm, [this] { itemTabCodeLibClick(); });
}

void TMainFormAuthoringCommands::watchCategoryTree(TSnippetListPanel *panel)
{
    if (!panel || !panel->Categories)
        return;
    // installEventFilter takes no ownership, so the filter is made a child of the tree and goes
    // with it. The action is looked up at each key press; if there is none, the key is still
    // swallowed.
    panel->Categories->installEventFilter(new TEnterRunsAction(panel->Categories, [this] {
        if (QAction *run = FMainForm->findChild<QAction *>(cmd::actNewDocumentTreeRun))
            run->trigger();
    }));
}

TSnippetListPanel *TMainFormAuthoringCommands::Snippets()
{
    // Ensure() comes before the field is read, because the panel's build function is what sets
    // FSnippets. Before CreateCommands the result is null.
    if (FSnippetsPanel)
        FSnippetsPanel->Ensure();
    return FSnippets;
}

TSnippetListPanel *TMainFormAuthoringCommands::Templates()
{
    if (FTemplatesPanel)
        FTemplatesPanel->Ensure();
    return FTemplates;
}

void TMainFormAuthoringCommands::btn_new_fileClick()
{
    auto *dialog = new Tdlg_newfile(FMainForm);
    QString command;
    // The choice is read while the dialog signals acceptance, not after exec(), so it does not
    // depend on the dialog outliving that call. Cancelling leaves the command empty and nothing
    // runs.
    const QMetaObject::Connection taken =
        connect(dialog, &QDialog::accepted, dialog,
                [dialog, &command] { command = dialog->SelectedCommand(); });
    dialog->exec();
    // The lambda refers to the local variable, so the connection must not outlive this method.
    disconnect(taken);
    if (command.isEmpty())
        return;
    // The command is the object name of an action. Triggering a disabled action does nothing.
    if (QAction *item = FMainForm->findChild<QAction *>(command))
        item->trigger();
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
    // Allows a call before CreateCommands has made the panel.
    if (CodeLibrary)
        CodeLibrary->FreeCodeLibrary();
}

void TMainFormAuthoringCommands::createSnippetPanels()
{
    // The panels the snippet and template dock windows adopt; their lists are made when the
    // windows are first seen or a command needs them.
    FSnippetsPanel = new TDeferredPanel(
        FMainForm, QLatin1String(wnd::PanelContainerCodeSnippets), [this](QWidget *panel) {
            FSnippets =
                new TSnippetListPanel(TSnippetListPanel::pkSnippets, panel, FMainForm, Channel);
            FSnippets->ShowPanel = [this] {
                if (QAction *item = FMainForm->findChild<QAction *>(cmd::itemTabSnippets))
                    item->trigger();
            };
            watchCategoryTree(FSnippets);
        });
    FTemplatesPanel = new TDeferredPanel(
        FMainForm, QLatin1String(wnd::PanelContainerTemplates), [this](QWidget *panel) {
            FTemplates = new TSnippetListPanel(TSnippetListPanel::pkTemplatePanel, panel, FMainForm,
                                               Channel);
            // Read when the panel is built, not when this method runs, so the start page's panel
            // assigned further down is normally seen here. The link is made in both directions, or
            // left null without a start page panel.
            FTemplates->Twin = StartTemplates;
            if (StartTemplates)
                StartTemplates->Twin = FTemplates;
            watchCategoryTree(FTemplates);
        });

    // The start page's template area, below its other lists.
    QWidget *start = FMainForm->StartPage();
    // The insertions below need a box layout. Without a start page, or with another kind of
    // layout, StartTemplates stays null, which the twin link above allows for.
    auto *layout = start ? qobject_cast<QVBoxLayout *>(start->layout()) : nullptr;
    if (!layout)
        return;
    auto *area = new QWidget(start);
    area->setObjectName(QStringLiteral("PanelTemplate"));
    auto *caption = new QLabel(tr("Templates"), start);
    // Both widgets go before the layout's last item. With 4 items the caption takes index 3; the
    // count is then 5, so the area takes index 4 and the old last item ends at 5.
    layout->insertWidget(layout->count() - 1, caption);
    layout->insertWidget(layout->count() - 1, area, 1);
    StartTemplates =
        new TSnippetListPanel(TSnippetListPanel::pkStartPage, area, FMainForm, Channel);
    watchCategoryTree(StartTemplates);
    // The start page shows the general templates from the start.
    StartTemplates->LoadList();
}
