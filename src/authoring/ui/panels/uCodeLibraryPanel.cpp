/*
 * Builds the code library panel on demand and turns the entries of its tree into editor
 * insertions. createControls() runs through TDeferredPanel and fills FControls; handlers that go
 * through Controls() bring that about, while those that test controlsMade() do nothing until it
 * has happened. Library nodes carry a record and the search results node has none, which is how
 * the two are told apart. Typing restarts a timer whose timeout runs the search. A search hit
 * shares the record of its library entry, so inserting works alike from both places.
 */
#include "authoring/ui/panels/uCodeLibraryPanel.h"

#include "authoring/uCodeLibrary.h"
#include "authoring/ui/uInsertionChannel.h"
#include "shell/dlgConstants.h"
#include "shell/settings/uUserData.h"
#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCodeLibTree.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Enter in a widget runs a handler and is consumed.
class TLibraryEnterKey : public QObject
{
public:
    // The parent owns the filter. Callers pass the watched widget itself, so filter and handler go
    // when the widget goes.
    TLibraryEnterKey(QObject *parent, std::function<bool()> handler)
        : QObject(parent), FHandler(std::move(handler))
    {}

protected:
    // The handler decides: true swallows the key press, false lets it go on to the widget.
    // Key_Return is the main key, Key_Enter the one on the keypad.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FHandler())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> FHandler;
};

// A click (the button's release) in a widget runs a handler; the widget still gets it.
class TLibrarySearchClick : public QObject
{
public:
    TLibrarySearchClick(QObject *parent, std::function<void()> handler)
        : QObject(parent), FHandler(std::move(handler))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The type is tested first, since the cast holds for mouse events alone. Other buttons are
        // left out, so a right click does not move the tree.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            FHandler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FHandler;
};

// The hidden library items and their files.
const char *const kHiddenLibraries[][3] = {
    {"ToolboxCodelibPHP", "PHP", "codelib_php.xml"},
    {"ToolboxCodelibPEAR", "PEAR", "codelib_php.xml"},
    {"ToolboxCodelibPHPDoc", "PHPDOC", "codelib_phpdocumentor.xml"},
    {"ToolboxCodelibSMARTY", "SMARTY", "codelib_smarty.xml"},
    {"ToolboxCodelibHTML", "HTML", "codelib_html.xml"},
    {"ToolboxCodelibCSS", "CSS", "codelib_css.xml"},
    {"ToolboxCodelibSQL", "SQL", "codelib_sql.xml"},
};

} // namespace

// Creates no tree or field yet, just the timer and the container. LibraryFolder is declared before
// FHost and so initialised first, which is why it reads the host parameter and not the member.
TCodeLibraryPanel::TCodeLibraryPanel(THost &host, TInsertionChannel *channel)
    : QObject(host.Workbench.Window()),
      LibraryFolder(ProgramDataFolder(host.Workbench.ProgramFolder()) +
                    QStringLiteral("Libraries/")),
      FHost(host), FChannel(channel)
{
    setObjectName(QStringLiteral("CodeLibraryPanel"));
    CodeLibFilter = new QTimer(this);
    CodeLibFilter->setObjectName(QStringLiteral("CodeLibFilter"));
    // Keys at 0, 200 and 400 ms restart the timer twice and lead to one search, at 900 ms.
    CodeLibFilter->setInterval(500);
    CodeLibFilter->setSingleShot(true);
    connect(CodeLibFilter, &QTimer::timeout, this, &TCodeLibraryPanel::btnCodeLibSearchClick);

    // The panel the code library dock window adopts; its controls are made when it is seen.
    Panel = new TDeferredPanel(FHost.Workbench.Window(), QStringLiteral("PanelContainerCodeLib"),
                               [this](QWidget *panel) { createControls(panel); });
}

const TCodeLibraryControls &TCodeLibraryPanel::Controls()
{
    // The guarded pointer turns null when the dock window takes the panel with it, so Ensure() is
    // not called on a deleted widget.
    if (Panel)
        Panel->Ensure();
    return FControls;
}

bool TCodeLibraryPanel::controlsMade() const
{
    // Both are needed: FControls holds plain pointers that are not cleared when the widgets go, so
    // Panel tells whether they still count.
    return Panel && FControls.CodeLib;
}

void TCodeLibraryPanel::createControls(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *selector = new QComboBox(panel);
    selector->setObjectName(QStringLiteral("cb_lib_selector"));
    selector->setToolTip(tr("Code libraries"));
    // The items follow the order of CodeLibraries(), so a selector index is also the index
    // LibraryFile() looks up.
    for (const TCodeLibraryInfo &library : CodeLibraries())
        selector->addItem(QLatin1String(library.Caption));
    selector->setMaxVisibleItems(selector->count());
    selector->setCurrentIndex(clPHP);
    layout->addWidget(selector);
    auto *search = new QLineEdit(panel);
    search->setObjectName(QStringLiteral("edtCodeLibSearch"));
    search->setClearButtonEnabled(true);
    layout->addWidget(search);
    auto *toolbar = new QToolBar(panel);
    toolbar->setObjectName(QStringLiteral("ToolbarCodelib"));
    // Neither the bar nor its actions are shown; the actions can still be found by object name and
    // triggered, which loads their file.
    toolbar->hide();
    // A QActionGroup is exclusive by default: checking one hidden library unchecks the one before.
    auto *group = new QActionGroup(toolbar);
    for (const auto &row : kHiddenLibraries) {
        QAction *item = toolbar->addAction(QLatin1String(row[1]));
        item->setObjectName(QLatin1String(row[0]));
        item->setCheckable(true);
        item->setVisible(false);
        group->addAction(item);
        // Captured by value below, as this string ends with the loop pass. PHP and PEAR name the
        // same file, so both items load the same library.
        const QString file = QLatin1String(row[2]);
        connect(item, &QAction::triggered, this, [this, file] { LoadHiddenLibrary(file); });
    }
    layout->addWidget(toolbar);
    auto *tree = new QTreeWidget(panel);
    tree->setObjectName(QStringLiteral("CodeLib"));
    tree->setHeaderHidden(true);
    // Without this policy customContextMenuRequested is not emitted and the popup below would not
    // open.
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(tree, 1);
    // From here on controlsMade() is true, which LoadDefaultLibrary() at the end of this method
    // relies on.
    FControls.cb_lib_selector = selector;
    FControls.edtCodeLibSearch = search;
    FControls.CodeLib = tree;

    // A change of the text, also by the clear button, puts the search off by another full
    // interval.
    connect(search, &QLineEdit::textChanged, this, [this] {
        CodeLibFilter->stop();
        CodeLibFilter->start();
    });
    // Enter in an empty field is not consumed. With a text it is, even when a node is focused and
    // nothing runs; the pending timer is left alone and still brings its search.
    search->installEventFilter(new TLibraryEnterKey(search, [this, search, tree] {
        if (search->text().isEmpty())
            return false;
        // Search again has nothing to do; without a focused node the filter runs now.
        if (!tree->currentItem())
            btnCodeLibSearchClick();
        return true;
    }));
    search->installEventFilter(
        new TLibrarySearchClick(search, [this] { edtCodeLibSearchClick(); }));
    tree->installEventFilter(new TLibraryEnterKey(tree, [this] {
        CodeLibOldDblClick();
        return true;
    }));
    // The item is made current first because CodeLibOldDblClick() takes its entry from
    // currentItem().
    connect(tree, &QTreeWidget::itemDoubleClicked, this, [this, tree](QTreeWidgetItem *item) {
        tree->setCurrentItem(item);
        CodeLibOldDblClick();
    });
    // activated comes from the user's choice, not from setCurrentIndex(), so the index set above
    // loads nothing. It also comes when the current entry is picked again, which reloads that
    // library.
    connect(selector, &QComboBox::activated, this, &TCodeLibraryPanel::cb_lib_selectorChange);

    auto *popup = new QMenu(tree);
    popup->setObjectName(QStringLiteral("popup_codelib"));
    // Made without a caption; popup_codelibPopup() writes it from the focused entry when the menu
    // opens.
    QAction *lookup = popup->addAction(QString());
    lookup->setObjectName(QStringLiteral("btn_codelib_lookup"));
    popup->addSeparator();
    QAction *insert = popup->addAction(tr("Insert"));
    insert->setObjectName(QStringLiteral("btn_codelib_insert"));
    FControls.popup_codelib = popup;
    FControls.btn_codelib_lookup = lookup;
    FControls.btn_codelib_insert = insert;
    connect(lookup, &QAction::triggered, this, &TCodeLibraryPanel::btn_codelib_lookupClick);
    connect(insert, &QAction::triggered, this, &TCodeLibraryPanel::CodeLibOldDblClick);
    connect(popup, &QMenu::aboutToShow, this, &TCodeLibraryPanel::popup_codelibPopup);
    // For a scroll area the point is in viewport coordinates; mapping it through the tree itself
    // would shift the menu by the frame.
    connect(tree, &QWidget::customContextMenuRequested, this,
            [popup, tree](const QPoint &at) { popup->popup(tree->viewport()->mapToGlobal(at)); });

    // Made as the window is seen, the tree shows the PHP library.
    LoadDefaultLibrary();
}

// Empty for an index out of range, such as the -1 of a selector without a choice. loadFile() finds
// no such file, warns and leaves the tree alone.
QString TCodeLibraryPanel::LibraryFile(int index) const
{
    const QList<TCodeLibraryInfo> &libraries = CodeLibraries();
    if (index < 0 || index >= libraries.size())
        return QString();
    return LibraryFolder + QLatin1String(libraries.at(index).File);
}

bool TCodeLibraryPanel::visible() const
{
    // The panel itself: controls made while it is on the screen are shown a moment later.
    return Panel && Panel->isVisibleTo(FHost.Workbench.Window());
}

// The icons are told apart by position alone, so a row put into the middle of the table shifts the
// meaning of those after it.
QList<QIcon> TCodeLibraryPanel::images() const
{
    // Group, open group, function, selected function, tag, attribute, keyword, property,
    // documentation tag, value, template function, template special.
    static const struct
    {
        QRgb colour;
        char letter;
    } kinds[] = {{0xd8a93b, ' '}, {0xe8c05a, ' '}, {0x3b6fd8, 'f'}, {0x2050b0, 'f'},
                 {0xd0602a, 't'}, {0x3a9a4a, 'a'}, {0x7a4ab0, 'k'}, {0x2a8a9a, 'p'},
                 {0x808080, '@'}, {0x5a7a2a, 'v'}, {0xb03a7a, 's'}, {0x9a2a2a, '*'}};
    static QList<QIcon> icons;
    // Painted on the first call, not at program start, since a QPixmap needs the application
    // object; later calls return the same list.
    if (icons.isEmpty()) {
        for (const auto &kind : kinds) {
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(kind.colour));
            painter.setPen(QColor(kind.colour).darker(140));
            // The half pixels put the one-pixel outline squarely on whole pixels: 1.5 and 1.5 + 13
            // = 14.5 hit columns 1 and 14, 2.5 and 2.5 + 11 = 13.5 hit rows 2 and 13. The letter
            // is centred in that same area.
            painter.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
            if (kind.letter != ' ') {
                painter.setPen(Qt::white);
                QFont font = painter.font();
                font.setPixelSize(10);
                font.setBold(true);
                painter.setFont(font);
                painter.drawText(QRect(1, 2, 14, 12), Qt::AlignCenter,
                                 QString(QLatin1Char(kind.letter)));
            }
            // The painter is ended before the icon takes the pixmap, as a pixmap should not be
            // copied while it is being painted on.
            painter.end();
            icons.append(QIcon(pixmap));
        }
    }
    return icons;
}

void TCodeLibraryPanel::showWarning(const QString &text)
{
    // open() returns at once, so the box has to outlive this method: it is made on the heap and
    // deletes itself when closed.
    auto *box = new QMessageBox(QMessageBox::Warning, FHost.Workbench.Title(), text,
                                QMessageBox::Ok, FHost.Workbench.Window());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool TCodeLibraryPanel::loadFile(const QString &fileName)
{
    // Tested before the loader touches the tree, so a missing file leaves the old library in
    // place. True as a result says that the file was there and was handed to the loader.
    if (!QFileInfo(fileName).isFile()) {
        showWarning(TfrmConstants::Text(TMsg::lblCodeLibNotInstalled));
        return false;
    }
    LoadTreeFromXml(FControls.CodeLib, fileName, images());
    if (QTreeWidgetItem *top = FControls.CodeLib->topLevelItem(0))
        top->setExpanded(true);
    return true;
}

void TCodeLibraryPanel::cb_lib_selectorChange()
{
    // A choice made while the panel is not shown loads nothing.
    if (!controlsMade() || !visible())
        return;
    FControls.CodeLib->setEnabled(false);
    loadFile(LibraryFile(FControls.cb_lib_selector->currentIndex()));
    FControls.CodeLib->setEnabled(true);
    // The fresh nodes know nothing of the filter text, so the search is run again. After a failed
    // load it repeats the search on the tree that was kept.
    btnCodeLibSearchClick();
}

void TCodeLibraryPanel::LoadDefaultLibrary()
{
    // Controls made through Controls() for a panel that is not shown leave the tree empty here; a
    // later call fills it. A tree with any top node is left as it is, so a library already chosen
    // is not replaced.
    if (!controlsMade() || !visible() || FControls.CodeLib->topLevelItemCount() > 0)
        return;
    loadFile(LibraryFile(clPHP));
}

void TCodeLibraryPanel::LoadHiddenLibrary(const QString &file)
{
    if (!controlsMade())
        return;
    loadFile(LibraryFolder + file);
}

QTreeWidgetItem *TCodeLibraryPanel::SearchResults() const
{
    QTreeWidget *tree = controlsMade() ? FControls.CodeLib : nullptr;
    // Without controls the tree is null, the loop does not start and the result is null.
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = tree->topLevelItem(i);
        if (!GetTreeNodeRecord(tree, node))
            return node;
    }
    return nullptr;
}

// Counts the parents: a top node gives 0, its grandchild 2. Null gives 0 as well, so a caller for
// whom that matters tests the node first.
int TCodeLibraryPanel::Level(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

void TCodeLibraryPanel::btnCodeLibSearchClick()
{
    const TCodeLibraryControls &controls = Controls();
    QTreeWidget *tree = controls.CodeLib;
    const QString text = controls.edtCodeLibSearch->text();
    const bool html = controls.cb_lib_selector->currentIndex() == clHTML;
    // Painting is held back while nodes come and go. Both ways out, the early return included,
    // have to switch it on again.
    tree->setUpdatesEnabled(false);
    QTreeWidgetItem *results = nullptr;
    QList<QTreeWidgetItem *> library;
    // Runs backwards because deleting an item takes it out of the tree and moves up those behind
    // it. Prepending restores the tree's order in the list.
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *node = tree->topLevelItem(i);
        if (GetTreeNodeRecord(tree, node)) {
            node->setHidden(!text.isEmpty());
            library.prepend(node);
        } else if (text.isEmpty()) {
            delete node;
        } else {
            results = node;
        }
    }
    if (text.isEmpty()) {
        tree->setUpdatesEnabled(true);
        return;
    }
    // An existing results node is emptied and used again, so repeated searches do not pile up
    // results nodes.
    if (results) {
        qDeleteAll(results->takeChildren());
    } else {
        results = new QTreeWidgetItem;
        tree->addTopLevelItem(results);
    }
    // Each value once, compared without regard to case.
    QSet<QString> added;
    // A std::function, since the lambda has to call itself by name.
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *node) {
        TVirtualTreeNode *record = GetTreeNodeRecord(tree, node);
        if (!record)
            return;
        // A leaf is an entry. In the HTML library a node whose first child is a leaf is one too:
        // in a branch A > B > C, with C the leaf, B and C can match and A cannot. The leaf test
        // comes first, so child(0) is not asked of a node without children.
        const bool entry = node->childCount() == 0 || (html && node->child(0)->childCount() == 0);
        if (entry && record->Caption.contains(text, Qt::CaseInsensitive)) {
            // Echo and echo fold to the same key, so the one met first in tree order is listed and
            // the later one dropped.
            const QString key = record->Caption.toCaseFolded();
            if (!added.contains(key)) {
                added.insert(key);
                AddTreeNodeLink(results, record);
            }
        }
        // The walk goes on below a match too, so an HTML node and its children can both be listed.
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (QTreeWidgetItem *node : std::as_const(library))
        walk(node);
    // The caption is asked for after the walk, when the node has its final children.
    results->setText(0, TreeNodeText(tree, results));
    results->setExpanded(true);
    tree->setUpdatesEnabled(true);
}

void TCodeLibraryPanel::edtCodeLibSearchClick()
{
    const TCodeLibraryControls &controls = Controls();
    if (controls.edtCodeLibSearch->text().isEmpty())
        return;
    if (QTreeWidgetItem *focused = controls.CodeLib->currentItem())
        controls.CodeLib->scrollToItem(focused, QAbstractItemView::PositionAtTop);
    // Asked after the scrolling, so this is the node that has just come to the top of the view.
    if (QTreeWidgetItem *top = controls.CodeLib->itemAt(QPoint(0, 0)))
        top->setExpanded(true);
}

// Works on the record's own node, not on the focused one: level and collapsing then concern the
// library entry, even when a search hit was chosen. Stop leaves at once, while Nothing still
// collapses and moves the focus where that applies.
void TCodeLibraryPanel::CodeLibOldDblClick()
{
    const TCodeLibraryControls &controls = Controls();
    TVirtualTreeNode *record = GetTreeNodeRecord(controls.CodeLib, controls.CodeLib->currentItem());
    // The search results node has no record, so activating it ends here.
    if (!record || !record->Node)
        return;
    const bool hasDocument = FChannel->ActiveDocument() != nullptr;
    const TCodeLibInsertAction action =
        CodeLibInsertAction(controls.cb_lib_selector->currentIndex(), Level(record->Node),
                            record->Caption, record->ImageIndex, hasDocument);
    switch (action.Kind) {
    case TCodeLibInsertAction::Stop:
        return;
    case TCodeLibInsertAction::Wrap:
        FChannel->WrapSelection(action.Before, action.After);
        break;
    case TCodeLibInsertAction::Insert:
        FChannel->InsertDirect(action.Before);
        break;
    case TCodeLibInsertAction::Lookup:
        btn_codelib_lookupClick();
        break;
    case TCodeLibInsertAction::Nothing:
        break;
    }
    if (action.Collapse)
        record->Node->setExpanded(false);
    // The focus is set now and once more from the event loop, since the rest of the double click's
    // handling may give it back to the tree. The guarded pointer covers an editor closed in
    // between.
    if (TCodeEditor *editor = FChannel->ActiveEditor()) {
        editor->setFocus();
        QPointer<TCodeEditor> guarded(editor);
        QTimer::singleShot(0, editor, [guarded] {
            if (guarded)
                guarded->setFocus();
        });
        emit StartCodeHintRequested();
    }
}

void TCodeLibraryPanel::popup_codelibPopup()
{
    const TCodeLibraryControls &controls = Controls();
    QTreeWidgetItem *node = controls.CodeLib->currentItem();
    const TVirtualTreeNode *record = GetTreeNodeRecord(controls.CodeLib, node);
    // A search result stands for its library entry.
    const QTreeWidgetItem *entry = record && record->Node ? record->Node : node;
    // The level is counted in the library. A search hit itself sits at level 1, but its record
    // leads to the entry, which may be at level 2 and then gets the lookup.
    controls.btn_codelib_lookup->setVisible(controls.cb_lib_selector->currentIndex() == clPHP &&
                                            entry && Level(entry) == 2);
    controls.btn_codelib_insert->setEnabled(FChannel->ActiveDocument() != nullptr);
    if (record)
        controls.btn_codelib_lookup->setText(record->Caption + QStringLiteral(" \u00bb ") +
                                             tr("PHP Manual"));
}

// Goes by the record, so a search hit asks for the same name as its library entry.
void TCodeLibraryPanel::btn_codelib_lookupClick()
{
    const TCodeLibraryControls &controls = Controls();
    const TVirtualTreeNode *record =
        GetTreeNodeRecord(controls.CodeLib, controls.CodeLib->currentItem());
    if (record)
        emit Lookup(record->Caption);
}

void TCodeLibraryPanel::FreeCodeLibrary()
{
    // Goes through controlsMade() and not Controls(), so freeing does not first build the controls
    // and load a library.
    if (controlsMade())
        FreeTreeNodeRecords(FControls.CodeLib);
}
