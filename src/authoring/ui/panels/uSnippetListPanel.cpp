/*
 * Fills a container with a category tree and an item list, for the snippet panel, the template
 * panel or the start page, told apart by Kind. Choosing a category reads its XML file into FItems,
 * and the list widget is rebuilt from FItems in the same order, so a row number is an index into
 * both. A change is made in FItems, saved at once and taken back when saving fails; afterChange()
 * then redraws the list and has the Twin reload. Using an item inserts a snippet into the active
 * document or opens a new document from a template.
 */
#include "authoring/ui/panels/uSnippetListPanel.h"

#include "authoring/uSnippetCategories.h"
#include "authoring/ui/dialogs/dlgSnippet.h"
#include "authoring/ui/uInsertionChannel.h"
#include "shell/dlgConstants.h"
#include "shell/document/uFileIO.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/uTextCommands.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorInsertion.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "shell/ui/uTreeHelpers.h"
#include "syntax/ui/editor/uMainHighlighters.h"

#include <Qsci/qscilexer.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// The role under which a category node carries its key; SelectedCategory() and SelectCategory()
// read it back.
constexpr int kSnippetKeyRole = Qt::UserRole + 1;

struct TPanelNames
{
    const char *Categories;
    const char *List;
    const char *New;
    const char *Edit;
    const char *Use;
    const char *Delete;
    // Null for the start page, which builds no toolbar and so does not read it.
    const char *Export;
    const char *Popup;
};

// Indexed by the panel's kind, so the rows have to stay in the order of the TKind values.
const TPanelNames kNames[] = {
    {"ListSnippetCatagories", "ListSnippet", "btn_snippetNew", "btn_snippetEdit",
     "btn_snippetInsert", "btn_snippetDelete", "TBXButton1", "popupSnippet"},
    {"NewDocumentPanelTreeview", "ListPanelTemplate", "btn_template_panel_new",
     "btn_template_panel_edit", "btn_template_panel_use", "btn_template_panel_delete", "TBXButton3",
     "popupTemplates2"},
    {"TemplateTreeview", "ListTemplate", "btn_template_new", "btn_template_edit",
     "btn_template_use", "btn_template_delete", nullptr, "PopupTemplates"},
};

// Enter in a widget runs a handler and is consumed.
class TSnippetEnterKey : public QObject
{
public:
    TSnippetEnterKey(QObject *parent, std::function<void()> handler)
        : QObject(parent), FHandler(std::move(handler))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Consumed whatever the handler did, so the tree does not act on the same key as well.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                FHandler();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FHandler;
};

// A double click on a widget's own background runs a handler.
class TDoubleClick : public QObject
{
public:
    // The parent doubles as the widget to react to: eventFilter() compares the watched object with
    // parent(), so the filter has to be installed on the object passed here.
    TDoubleClick(QObject *parent, std::function<void()> handler)
        : QObject(parent), FHandler(std::move(handler))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick && watched == parent()) {
            FHandler();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FHandler;
};

// A list row shows the content on one line.
QString oneLine(QString text)
{
    // The pair goes first, or one Windows line break would become two blanks: "a\r\nb" gives "a
    // b". The text is a copy, so the item itself keeps its breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

// Builds the widgets and actions first and connects them afterwards, so the handlers find all of
// them in place. No category is chosen and no file is read here; that waits for LoadList() or for
// a choice in the tree. The object belongs to the main window, its widgets to the container.
TSnippetListPanel::TSnippetListPanel(TKind kind, QWidget *container, THost &host,
                                     TInsertionChannel *channel)
    : QObject(host.Workbench.Window()), Kind(kind), Container(container),
      Folder(host.Workbench.UserDataFolder()), FHost(host), FSettings(host.Workbench.Settings()),
      FChannel(channel)
{
    const TPanelNames &names = kNames[kind];
    const bool snippets = kind == pkSnippets;
    setObjectName(QLatin1String(names.List) + QLatin1String("Panel"));

    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(kind == pkStartPage ? 0 : 2, 2, 2, 2);
    layout->setSpacing(2);
    auto *split = new QSplitter(kind == pkStartPage ? Qt::Horizontal : Qt::Vertical, container);
    Categories = new QTreeWidget(split);
    Categories->setObjectName(QLatin1String(names.Categories));
    Categories->setHeaderHidden(true);
    Categories->setRootIsDecorated(false);
    Categories->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QIcon folder = container->style()->standardIcon(QStyle::SP_DirIcon);
    for (const TSnippetCategory &category : SnippetCategories()) {
        auto *node = new QTreeWidgetItem(Categories, {tr(category.Caption)});
        node->setIcon(0, folder);
        // The key goes with the node: a translated caption is never read back.
        node->setData(0, kSnippetKeyRole, QLatin1String(category.Key));
    }
    List = new QTreeWidget(split);
    List->setObjectName(QLatin1String(names.List));
    List->setHeaderLabels({tr("Name"), tr("Content")});
    List->setRootIsDecorated(false);
    List->setAlternatingRowColors(true);
    // Several rows can be selected: deleting takes all of them, while editing and using work on
    // the one that selectedRow() gives.
    List->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    List->header()->resizeSection(0, 140);
    if (snippets)
        List->setDragEnabled(true);
    // Index 1 is the list: it takes the extra room when the panel grows.
    split->setStretchFactor(1, 1);

    Popup = new QMenu(List);
    Popup->setObjectName(QLatin1String(names.Popup));
    auto popupItem = [this](const QString &caption) {
        QAction *item = Popup->addAction(caption);
        return item;
    };
    // The order New, Edit, Use, Delete matters: PopupPopup() pairs these items with the commands
    // by position. The toolbar below has an order of its own.
    QAction *popupNew =
        popupItem(snippets ? tr("Create a New Snippet...") : tr("Create a New Template..."));
    QAction *popupEdit = popupItem(snippets ? tr("Edit Snippet...") : tr("Edit Template..."));
    QAction *popupUse =
        popupItem(snippets ? tr("Snippet \u00bb Document") : tr("Template \u00bb New Document"));
    QAction *popupDelete = popupItem(snippets ? tr("Delete Snippet...") : tr("Delete Template..."));

    if (kind == pkStartPage) {
        // The start page's commands are the popup's items.
        NewItem = popupNew;
        EditItem = popupEdit;
        UseItem = popupUse;
        DeleteItem = popupDelete;
        NewItem->setObjectName(QLatin1String(names.New));
        EditItem->setObjectName(QLatin1String(names.Edit));
        UseItem->setObjectName(QLatin1String(names.Use));
        DeleteItem->setObjectName(QLatin1String(names.Delete));
    } else {
        auto *toolbar = new QToolBar(container);
        toolbar->setObjectName(QLatin1String(names.List) + QLatin1String("Toolbar"));
        toolbar->setIconSize(QSize(16, 16));
        toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        QStyle *style = container->style();
        auto addButton = [&](const char *name, const QString &caption,
                             QStyle::StandardPixmap icon) {
            QAction *item = toolbar->addAction(style->standardIcon(icon), caption);
            item->setObjectName(QLatin1String(name));
            item->setToolTip(caption);
            return item;
        };
        NewItem = addButton(names.New,
                            snippets ? tr("Create a new snippet") : tr("Create a New Template"),
                            QStyle::SP_FileIcon);
        UseItem =
            addButton(names.Use,
                      snippets ? tr("Snippet \u00bb Document") : tr("Template \u00bb New Document"),
                      QStyle::SP_ArrowRight);
        EditItem = addButton(names.Edit, snippets ? tr("Edit snippet") : tr("Edit Template"),
                             QStyle::SP_FileDialogDetailedView);
        DeleteItem =
            addButton(names.Delete, snippets ? tr("Delete snippet") : tr("Delete Template"),
                      QStyle::SP_TrashIcon);
        toolbar->addSeparator();
        ExportItem = addButton(names.Export, tr("Export to XML"), QStyle::SP_DialogSaveButton);
        layout->addWidget(toolbar);
        TCommandBinder *binder = host.Commands.Binder();
        // The popup items trigger the toolbar's actions and do not call the handlers, so a command
        // runs by one road from both places.
        binder->Bind(popupNew, NewItem, &QAction::trigger);
        binder->Bind(popupEdit, EditItem, &QAction::trigger);
        binder->Bind(popupUse, UseItem, &QAction::trigger);
        binder->Bind(popupDelete, DeleteItem, &QAction::trigger);
        binder->Bind(ExportItem, this, [this] { ExportClick(); });
    }
    layout->addWidget(split, 1);

    TCommandBinder *binder = host.Commands.Binder();
    // On the start page these are the popup's own items, otherwise the toolbar's actions; the
    // handlers are the same.
    binder->Bind(NewItem, this, [this] { NewClick(); });
    binder->Bind(EditItem, this, [this] { EditClick(); });
    binder->Bind(UseItem, this, [this] { UseClick(); });
    binder->Bind(DeleteItem, this, [this] { DeleteClick(); });
    connect(Popup, &QMenu::aboutToShow, this, &TSnippetListPanel::PopupPopup);
    connect(List, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { Popup->popup(List->viewport()->mapToGlobal(at)); });
    // Nothing was current before the first choice, so previous is null then, and SetTreeNodeBold()
    // has to accept that.
    connect(Categories, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *previous) {
                SetTreeNodeBold(previous, false);
                SetTreeNodeBold(current, true);
                CategoriesChange();
            });
    connect(List, &QTreeWidget::itemSelectionChanged, this, &TSnippetListPanel::ListChange);
    connect(List, &QTreeWidget::itemDoubleClicked, this, &TSnippetListPanel::ListActivated);
    List->installEventFilter(new TSnippetEnterKey(List, [this] { ListActivated(); }));
    // Enter in a category tree runs the new-document tree's command.
    const QPointer<QAction> run = FHost.Commands.Item(QLatin1String(cmd::actNewDocumentTreeRun));
    // The lambda is kept by event filters long after this constructor. The action is not this
    // panel's own, so it is held by a guarded pointer and tested before use.
    const auto runNewDocumentTree = [run] {
        if (run)
            run->trigger();
    };
    Categories->installEventFilter(new TSnippetEnterKey(Categories, runNewDocumentTree));
    // A double click on the start page's template area (not on its lists) does the same.
    if (kind == pkStartPage)
        container->installEventFilter(new TDoubleClick(container, runNewDocumentTree));

    // ListChange() follows and switches New on for both template kinds, so it is the snippet panel
    // that starts with New off until a category is chosen.
    NewItem->setEnabled(kind == pkStartPage);
    ListChange();
}

bool TSnippetListPanel::confirm(const QString &question)
{
    QApplication::beep();
    // Closing the box without an answer counts as No.
    return QMessageBox::question(FHost.Workbench.Window(), FHost.Workbench.Title(), question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString TSnippetListPanel::askExportFile(const QString &proposed)
{
    QFileDialog dialog(FHost.Workbench.Window());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("XML (*.xml)"));
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.selectFile(proposed);
    // Empty when the dialog is cancelled, which ExportClick() takes as the sign to stop. A name
    // typed without a suffix gets one: list becomes list.xml.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

void TSnippetListPanel::showError(const QString &text)
{
    QMessageBox::warning(FHost.Workbench.Window(), FHost.Workbench.Title(), text);
}

const TSnippetCategory *TSnippetListPanel::SelectedCategory() const
{
    QTreeWidgetItem *node = Categories->currentItem();
    // Null without a current node. Methods that go on to a file or its items test for that first.
    return node ? FindSnippetCategory(node->data(0, kSnippetKeyRole).toString()) : nullptr;
}

bool TSnippetListPanel::SelectCategory(const QString &key)
{
    for (int i = 0; i < Categories->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = Categories->topLevelItem(i);
        if (node->data(0, kSnippetKeyRole).toString() == key) {
            // Making the current node current again emits no signal, so the reload is called by
            // hand; for another node currentItemChanged does it. Either way the list is loaded
            // once.
            if (Categories->currentItem() == node)
                CategoriesChange();
            else
                Categories->setCurrentItem(node);
            return true;
        }
    }
    return false;
}

QString TSnippetListPanel::fileName(const TSnippetCategory &category) const
{
    return Kind == pkSnippets ? SnippetFileName(category) : TemplateFileName(category);
}

QString TSnippetListPanel::indentUnit() const
{
    // Read at the time of use, so a changed tab setting holds for the next insertion.
    const TSettingsStore &settings = FSettings;
    return SnippetIndentUnit(settings.Checked(QStringLiteral("chkEditorTabsToSpaces.Checked")),
                             settings.Int(QStringLiteral("intEditorTabWidthUpDownSmall.Position")));
}

void TSnippetListPanel::LoadList()
{
    // The items and the mark of the last category go first; without a category the list then ends
    // up empty and nothing counts as unreadable.
    FItems.clear();
    FUnreadableFile.clear();
    if (Kind == pkStartPage && !Categories->currentItem()) {
        // The start page shows the general templates when nothing is chosen.
        const QList<QTreeWidgetItem *> general = Categories->findItems(
            QStringLiteral("General"), Qt::MatchContains | Qt::MatchRecursive);
        if (!general.isEmpty()) {
            // Selecting it loads the list.
            Categories->setCurrentItem(general.first());
            // The new current node has already run CategoriesChange(), and with it this method
            // once more. Going on would read the file a second time.
            return;
        }
    }
    if (const TSnippetCategory *category = SelectedCategory()) {
        const QString file = fileName(*category);
        QString error;
        const TListLoadResult result = Kind == pkSnippets
                                           ? LoadSnippetsXml(&FItems, Folder, file, &error)
                                           : LoadTemplatesXml(&FItems, Folder, file, &error);
        // Whatever was read before the failure is dropped. The remembered name makes saveList()
        // and WritableItems() refuse this file until a list is loaded again.
        if (result == TListLoadResult::Failed) {
            FItems.clear();
            FUnreadableFile = file;
            showError(tr("The file \"%1\" could not be read, so this list is empty and the file is "
                         "left as it is (a copy was kept beside).\n%2")
                          .arg(file, error));
        }
    }
    // Reached without a category and after a failure too, so the widget does not keep the rows of
    // the category before.
    sortItems();
    fillList();
}

void TSnippetListPanel::sortItems()
{
    // Names are compared without regard to case, so beta, Alpha becomes Alpha, beta. The sort is
    // stable: items of equal name keep their order however often it runs. value(0) yields an empty
    // name for an item without fields.
    std::stable_sort(FItems.begin(), FItems.end(), [](const QStringList &a, const QStringList &b) {
        return a.value(0).compare(b.value(0), Qt::CaseInsensitive) < 0;
    });
}

void TSnippetListPanel::fillList()
{
    // clear() and the new rows would otherwise run ListChange() on a half-filled list. It is
    // called once at the end instead, when no row is selected and Edit, Use and Delete go off.
    QSignalBlocker blocker(List);
    List->clear();
    // The rows are added in the order of FItems and the widget must not sort them itself, since
    // selectedRow() is used as an index into FItems.
    for (const QStringList &item : std::as_const(FItems))
        new QTreeWidgetItem(List, {item.value(0), oneLine(item.value(1))});
    List->setVisible(true);
    blocker.unblock();
    ListChange();
}

int TSnippetListPanel::selectedRow() const
{
    QTreeWidgetItem *row = List->currentItem();
    // With extended selection the current row need not be a selected one, for instance after
    // Ctrl-click took it out. Then the first selected row counts, and without any the result is
    // -1.
    if (!row || !row->isSelected())
        row = List->selectedItems().value(0);
    return row ? List->indexOfTopLevelItem(row) : -1;
}

// Writes all of FItems to the category's file. False tells the caller to put the old items back;
// an unreadable file or a failed write has been reported by then, a missing category has not.
bool TSnippetListPanel::saveList()
{
    const TSnippetCategory *category = SelectedCategory();
    if (!category)
        return false;
    const QString file = fileName(*category);
    // FItems was emptied when this file failed to load, so saving now would replace its content
    // with little or nothing.
    if (FUnreadableFile == file) {
        showError(tr("The file \"%1\" could not be read, so it is not written over; the change "
                     "was not kept.")
                      .arg(file));
        return false;
    }
    QString error;
    const bool ok = Kind == pkSnippets ? SaveSnippetsXml(FItems, Folder, file, &error)
                                       : SaveTemplatesXml(FItems, Folder, file, &error);
    if (!ok)
        showError(error);
    return ok;
}

void TSnippetListPanel::CategoriesChange()
{
    LoadList();
    // Has to come after LoadList(), which ends in ListChange() and there switches New on for the
    // template kinds. The template panel also allows New without a category, but then only while
    // no document is open.
    NewItem->setEnabled(SelectedCategory() != nullptr ||
                        (Kind == pkTemplatePanel && FHost.Documents.Documents().isEmpty()));
    EditItem->setEnabled(false);
    UseItem->setEnabled(false);
    DeleteItem->setEnabled(false);
}

void TSnippetListPanel::ListChange()
{
    const bool selected = selectedRow() >= 0;
    // For snippets New depends on the category and not on the row, so CategoriesChange() looks
    // after it.
    if (Kind != pkSnippets)
        NewItem->setEnabled(true);
    EditItem->setEnabled(selected);
    UseItem->setEnabled(selected);
    DeleteItem->setEnabled(selected);
}

void TSnippetListPanel::PopupPopup()
{
    if (Kind == pkStartPage)
        return; // its items are the commands themselves
    const QList<QAction *> items = Popup->actions();
    const QList<QAction *> buttons = {NewItem, EditItem, UseItem, DeleteItem};
    const bool category = SelectedCategory() != nullptr;
    // Pairs by position: popup item 0 with New, 1 with Edit, 2 with Use, 3 with Delete. A new
    // popup item in between would break this.
    for (int i = 0; i < buttons.size(); ++i) {
        if (Kind == pkSnippets && !category)
            items.at(i)->setEnabled(i == 0);
        else
            items.at(i)->setEnabled(buttons.at(i)->isEnabled());
    }
}

void TSnippetListPanel::ListActivated()
{
    // Without a selected row the start page takes Enter as New; in the other kinds Use is off then
    // and nothing happens.
    if (Kind == pkStartPage && selectedRow() < 0)
        NewItem->trigger();
    else if (UseItem->isEnabled())
        UseItem->trigger();
}

// Also called after a cancelled dialog or a failed save, when FItems holds the old items again, so
// the list shows what was kept. The Twin reads from the file, so saving has to come first.
// LoadList() does not call back here, so two twins do not set each other off.
void TSnippetListPanel::afterChange()
{
    sortItems();
    fillList();
    if (Twin)
        Twin->LoadList();
}

// Hands out FItems itself, not a copy. Null in the two cases in which saveList() would refuse the
// outcome anyway: no category, or a file that could not be read.
TItemList *TSnippetListPanel::WritableItems()
{
    const TSnippetCategory *category = SelectedCategory();
    if (!category)
        return nullptr;
    if (FUnreadableFile == fileName(*category)) {
        showError(tr("The file \"%1\" could not be read, so nothing is added to it.")
                      .arg(FUnreadableFile));
        return nullptr;
    }
    return &FItems;
}

// name and content go both ways: they fill the dialog, and they are overwritten when it is
// accepted, so a cancel leaves the caller's values as they were.
bool TSnippetListPanel::AskItem(const QString &header, QString *name, QString *content,
                                bool highlighter)
{
    Tdlg_snippet dialog(FHost.Workbench.Window());
    dialog.SetHeader(header);
    dialog.SetName(*name);
    dialog.SetContent(*content);
    // useTemplate() does not look for a caret marker, so this is offered for snippets alone.
    dialog.SetCursorItemVisible(Kind == pkSnippets);
    TMainHighlighters *highlighters = FHost.Workbench.Highlighters();
    const TSnippetCategory *category = SelectedCategory();
    // EditClick() passes false for highlighter, so an existing item is edited without a lexer,
    // though still in the editor's font.
    if (highlighters && highlighter && category)
        dialog.SetLexer(
            highlighters->CreateLexer(QLatin1String(category->DialogHighlighter), false, &dialog));
    if (highlighters)
        dialog.SetEditorFont(highlighters->EditorFont());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *name = dialog.Name();
    *content = dialog.Content();
    return true;
}

// True when the dialog was accepted and the file written. The lists are refreshed in any case, and
// the snippet panel is asked to show itself even after a cancel.
bool TSnippetListPanel::AddThroughDialog(const QString &name, const QString &content)
{
    if (!SelectedCategory()) {
        // Nothing to keep the item in: the user chooses a category first.
        Categories->setFocus();
        return false;
    }
    QString newName = name;
    QString newContent = content;
    bool added = false;
    if (AskItem(TfrmConstants::Text(Kind == pkSnippets ? TMsg::lblSnippetHeaderNew
                                                       : TMsg::lblTemplateHeaderNew),
                &newName, &newContent)) {
        // A whole copy, since the sort may move the new item away from the end: removing the last
        // row would not undo the change.
        const TItemList before = FItems;
        FItems.append({newName, newContent});
        // The list keeps its rows sorted by name and is saved in that order.
        sortItems();
        added = saveList();
        if (!added)
            FItems = before;
    }
    if (Kind == pkSnippets)
        emit ShowPanelRequested();
    afterChange();
    return added;
}

void TSnippetListPanel::NewClick()
{
    AddThroughDialog(
        TfrmConstants::Text(Kind == pkSnippets ? TMsg::lblSnippet : TMsg::lblTemplateUntitled),
        QString());
}

void TSnippetListPanel::EditClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // Copies, so that the dialog's changes do not reach FItems before it is accepted.
    QString name = FItems.at(row).value(0);
    QString content = FItems.at(row).value(1);
    if (AskItem(TfrmConstants::Text(Kind == pkSnippets ? TMsg::lblSnippetHeader
                                                       : TMsg::lblTemplateHeader),
                &name, &content, false)) {
        const TItemList before = FItems;
        // Assigned before the sort, as row is an index into the old order. Renaming Alpha in row 0
        // to Zeta changes row 0 and then moves it behind the others.
        FItems[row] = {name, content};
        sortItems();
        if (!saveList())
            FItems = before;
    }
    afterChange();
}

void TSnippetListPanel::DeleteClick()
{
    // Asked before the question, so that it does not come up when there is nothing to delete.
    if (selectedRow() < 0)
        return;
    if (!confirm(TfrmConstants::Text(TMsg::lblDeleteItems)))
        return;
    QList<int> rows;
    for (QTreeWidgetItem *row : List->selectedItems())
        rows.append(List->indexOfTopLevelItem(row));
    // The highest row goes first, so a removal does not shift those still to come. Rows 1 and 3 of
    // A, B, C, D leave A, C; starting with row 1 would leave three items, and row 3 would no
    // longer exist.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    const TItemList before = FItems;
    for (int row : std::as_const(rows))
        FItems.removeAt(row);
    // One save for all rows: when it fails, all of them come back.
    if (!saveList())
        FItems = before;
    afterChange();
}

void TSnippetListPanel::UseClick()
{
    if (Kind == pkSnippets)
        insertSnippet();
    else
        useTemplate();
}

// Takes one of two roads. A selection together with a marker in the content has the text put
// around the selection; otherwise the text is inserted and the caret is placed by counting from
// the old selection start.
void TSnippetListPanel::insertSnippet()
{
    TDocumentWindow *window = FChannel->ActiveDocument();
    const int row = selectedRow();
    // An editor that is not shown in its window takes no snippet, as the user would not see the
    // change.
    if (!window || !window->EditMemo()->isVisibleTo(window) || row < 0)
        return;
    const QString content = FItems.at(row).value(1);
    TCodeEditor *editor = window->EditMemo();
    // Without a marker there is no place for the selection inside the text, so such content takes
    // the plain road below.
    if (editor->hasSelectedText() && content.contains(QLatin1String(SnippetCaretMarker))) {
        // Around the selection: tabs stay as they are on this road.
        const TSnippetWrap wrap = SnippetAroundSelection(content);
        FChannel->WrapSelection(wrap.Before, wrap.After);
        return;
    }
    const TSnippetText snippet = SnippetAtCaret(content, indentUnit());
    const QString eol = EditorLineBreak(editor);
    // Read before the insertion, which moves the selection; the caret position is counted from
    // here.
    const long start = editor->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    FChannel->InsertDirect(snippet.Text);
    // The caret where the marker stood, or back at the start of the text without one; the
    // distance is that of the text as inserted (the document's line breaks, UTF-8 bytes).
    const QString before =
        snippet.CaretOffset >= 0 ? snippet.Text.left(snippet.CaretOffset) : QString();
    // Scintilla positions are bytes. With start at 100 and "é" plus a line break before the
    // marker, a document with \r\n breaks gives 2 + 2 = 4 bytes and the caret goes to 104.
    editor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION,
                          start + long(WithLineBreak(before, eol).toUtf8().size()));
    window->InitializeEditorCaret();
    editor->setFocus();
    QPointer<TCodeEditor> guarded(editor);
    // The second call comes when the click or menu that started the command is done with, as that
    // may have moved the focus away again.
    QTimer::singleShot(0, editor, [guarded] {
        if (guarded)
            guarded->setFocus();
    });
}

void TSnippetListPanel::useTemplate()
{
    const int row = selectedRow();
    const TSnippetCategory *category = SelectedCategory();
    if (row < 0 || !category)
        return;
    QString content = FItems.at(row).value(1);
    // Replaces tabs wherever they stand, not just at line starts. content is a copy, so the stored
    // template keeps its tabs.
    content.replace(QLatin1Char('\t'), indentUnit());
    TDocumentWindow *window = FHost.Documents.New();
    // Without a new document there is nothing to fill, and the command ends quietly.
    if (!window)
        return;
    TCodeEditor *editor = window->EditMemo();
    editor->LoadText(WithLineBreak(content, EditorLineBreak(editor)));
    // Comes after the loading, so that a document fresh from a template counts as unchanged until
    // the user edits it.
    editor->SetModified(false);
    // Takes both the category's flag and the user's setting; if either is off, the category's own
    // syntax item is chosen.
    if (category->Intelligent &&
        FSettings.Checked(QStringLiteral("cb_intelligent_highlighter.Checked")))
        window->SelectHighlighterItem(QLatin1String(cmd::SyntaxItemMulti2));
    else
        window->SelectHighlighterItem(QLatin1String(category->SyntaxItem));
    editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, 0);
    window->InitializeEditorCaret();
    editor->setFocus();
    QPointer<TCodeEditor> guarded(editor);
    QTimer::singleShot(0, editor, [guarded] {
        if (guarded)
            guarded->setFocus();
    });
}

// Saves the list first and then copies the category's file byte for byte, so the export matches
// the rows shown and has the same format as the panel's own file.
void TSnippetListPanel::ExportClick()
{
    const TSnippetCategory *category = SelectedCategory();
    if (!category)
        return;
    const QString file = fileName(*category);
    // The file as the panel's list stands (an unreadable one is refused there).
    if (!saveList())
        return;
    QByteArray bytes;
    // Read before a target is asked for: a failure shows up before the user has picked a name, and
    // the bytes are in memory even if the target is this same file.
    if (!ReadBinaryFile(Folder + file, &bytes)) {
        showError(tr("The file \"%1\" could not be read.").arg(file));
        return;
    }
    const QString target = askExportFile(file);
    if (target.isEmpty())
        return;
    QString error;
    if (!WriteBinaryFile(target, bytes, &error))
        showError(error);
}
