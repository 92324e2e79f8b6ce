/*
 * Builds the project edit dialog and moves a set of project values into its controls and back out.
 * SetValues fills the controls, Values reads them, and EditProject runs the dialog between the two
 * and writes the result to the project after OK. Filter rows sit under the group rows of a tree;
 * the data in column 0 is the source, and updateRow derives the other columns' texts and the bold
 * font from it. Edits in the tree reach updateRow through itemChanged, and FUpdatingRow keeps its
 * own writes from calling it again.
 */
#include "workspace/projects/ui/uProjectEditForm.h"
#include "shell/ui/uGeneralUi.h"

#include "workspace/projects/ui/uComboboxEditLink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int GroupRole = Qt::UserRole;

// A group row's count, or a regular-expression row's error.
QString secondTextOf(const QModelIndex &index)
{
    const QModelIndex first = index.siblingAtColumn(0);
    if (!first.parent().isValid())
        return QStringLiteral("(%1)").arg(first.model()->rowCount(first));
    // Method 1 is the regular expression. An empty result makes paint add nothing beside the
    // pattern.
    if (first.data(TComboboxEditLink::MethodRole).toInt() == 1)
        return RegExprError(first.data(Qt::DisplayRole).toString());
    return QString();
}

// Draws the pattern column with its second text beside it (blue on group rows, red on filter
// rows and on the focused group row), and marks a row changed when its pattern is edited to
// another text.
class TFilterPatternDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QString second = secondTextOf(index);
        if (second.isEmpty())
            return;
        QStyleOptionViewItem opt = option;
        // The option passed in does not yet carry the cell's text and font; initStyleOption takes
        // them from the model, and the measuring below needs both.
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        // The second text starts after the pattern plus a gap of half a line height: a pattern 60
        // pixels wide in a font 16 high moves the left edge by 68.
        const int used = opt.fontMetrics.horizontalAdvance(opt.text) + opt.fontMetrics.height() / 2;
        QRect rect = textRect.adjusted(used, 0, 0, 0);
        if (rect.width() <= 0)
            return;
        const bool group = !index.parent().isValid();
        const bool focused = option.state & QStyle::State_HasFocus;
        painter->save();
        painter->setPen(group && !focused ? QColor(0, 0, 255) : QColor(255, 0, 0));
        painter->setFont(opt.font);
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(second, Qt::ElideRight, rect.width()));
        painter->restore();
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit)
            return QStyledItemDelegate::setModelData(editor, model, index);
        // The same text changes nothing.
        if (edit->text() == index.data(Qt::DisplayRole).toString())
            return;
        // These writes raise itemChanged, which leads to updateRow; it reads the changed mark and
        // turns the row bold.
        model->setData(index, edit->text(), Qt::DisplayRole);
        model->setData(index, true, TComboboxEditLink::ChangedRole);
    }
};

} // namespace

// Controls made without a parent get one once their layout or page is installed. FilterEditLink is
// built from vtFilter, so vtFilter must stay declared before it in the class: members are
// initialised in declaration order, not in the order of this list.
TfrmProjectEdit::TfrmProjectEdit(QWidget *parent)
    : QDialog(parent), PageControl(new QTabWidget(this)), eName(new QLineEdit),
      eRoot(new QLineEdit), mDesc(new QPlainTextEdit), vtFilter(new QTreeWidget),
      FilterEditLink(new TComboboxEditLink(vtFilter)), lbLibraries(new QListWidget),
      chk_projectlocalhost(new QCheckBox(QStringLiteral("Enable Localhost"))),
      edt_localhost_serverpath(new QLineEdit), edt_localhost_localpath(new QLineEdit),
      edt_localhost_port(new QLineEdit), btnBrowse2(new QPushButton(QStringLiteral("..."))),
      btnOK(new QPushButton(tr("OK"))), btnCancel(new QPushButton(tr("Cancel")))
{
    setObjectName(QStringLiteral("frmProjectEdit"));
    setWindowTitle(tr("Edit Project"));
    setWindowFlag(Qt::Tool);
    resize(520, 440);

    acOK = AddDialogAction(this, tr("OK"));
    acBrowse = AddDialogAction(this, QStringLiteral("..."));
    acFilterEdit = AddDialogAction(vtFilter, tr("Edit"), QKeySequence(Qt::Key_F2));
    acFilterAdd = AddDialogAction(vtFilter, tr("Add filter"), QKeySequence(Qt::Key_Insert));
    acFilterRemove = AddDialogAction(vtFilter, tr("Remove filter"), QKeySequence(Qt::Key_Delete));
    acFilterDefault = AddDialogAction(this, tr("Default"));
    acLibAdd = AddDialogAction(lbLibraries, tr("Add"));
    acLibDel = AddDialogAction(lbLibraries, tr("Remove"));

    // "General"
    auto *general = new QWidget;
    auto *generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(new QLabel(tr("Name:")));
    generalLayout->addWidget(eName);
    generalLayout->addWidget(new QLabel(tr("Project root:")));
    auto *rootRow = new QHBoxLayout;
    rootRow->addWidget(eRoot, 1);
    auto *browse = new QToolButton;
    browse->setDefaultAction(acBrowse);
    browse->setToolButtonStyle(Qt::ToolButtonTextOnly);
    rootRow->addWidget(browse);
    generalLayout->addLayout(rootRow);
    generalLayout->addWidget(new QLabel(tr("Description:")));
    generalLayout->addWidget(mDesc, 1);
    PageControl->addTab(general, QStringLiteral("General"));

    // "Filters"
    auto *filters = new QWidget;
    auto *filtersLayout = new QVBoxLayout(filters);
    auto *filterBar = new QToolBar;
    filterBar->addAction(acFilterEdit);
    filterBar->addAction(acFilterAdd);
    filterBar->addAction(acFilterRemove);
    filterBar->addSeparator();
    filterBar->addAction(acFilterDefault);
    filtersLayout->addWidget(filterBar);
    filtersLayout->addWidget(vtFilter, 1);
    vtFilter->setHeaderLabels({tr("Filter pattern"), tr("Kind"), tr("Match method")});
    vtFilter->setColumnWidth(0, 220);
    vtFilter->setColumnWidth(1, 120);
    vtFilter->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double click is not among the triggers because vtFilterDblClick handles it, adding a row on
    // a group and opening the editor on a filter row.
    vtFilter->setEditTriggers(QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked);
    // A view does not take ownership of a delegate, so the tree is given as its parent to have it
    // deleted with the tree.
    vtFilter->setItemDelegateForColumn(0, new TFilterPatternDelegate(vtFilter));
    vtFilter->setItemDelegateForColumn(TComboboxEditLink::KindColumn, FilterEditLink);
    vtFilter->setItemDelegateForColumn(TComboboxEditLink::MethodColumn, FilterEditLink);
    vtFilter->setContextMenuPolicy(Qt::CustomContextMenu);
    const QString groupNames[FilterGroupCount] = {tr("Include files"), tr("Exclude files"),
                                                  tr("Include directories"),
                                                  tr("Exclude directories")};
    const QStyle::StandardPixmap groupIcons[FilterGroupCount] = {
        QStyle::SP_FileIcon, QStyle::SP_FileLinkIcon, QStyle::SP_DirIcon, QStyle::SP_DirLinkIcon};
    // The rows are made in group order, so a group's number is also its top-level index, which
    // GroupItem relies on. Sorting the tree or inserting another top-level row before them would
    // break that.
    for (int group = 0; group < FilterGroupCount; ++group) {
        auto *item = new QTreeWidgetItem(vtFilter, {groupNames[group]});
        item->setData(0, GroupRole, group);
        item->setIcon(0, style()->standardIcon(groupIcons[group]));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        for (int column = 0; column < 3; ++column)
            item->setBackground(column, palette().button());
    }
    PageControl->addTab(filters, QStringLiteral("Filters"));

    // "Frameworks/Libraries"
    auto *libraries = new QWidget;
    auto *librariesLayout = new QVBoxLayout(libraries);
    auto *libraryBar = new QToolBar;
    libraryBar->addAction(acLibAdd);
    libraryBar->addAction(acLibDel);
    librariesLayout->addWidget(libraryBar);
    librariesLayout->addWidget(lbLibraries, 1);
    lbLibraries->setContextMenuPolicy(Qt::ActionsContextMenu);
    PageControl->addTab(libraries, QStringLiteral("Frameworks/Libraries"));

    // "Localhost"
    auto *localhost = new QWidget;
    auto *localLayout = new QVBoxLayout(localhost);
    localLayout->addWidget(chk_projectlocalhost);
    localLayout->addWidget(new QLabel(tr("Local path:")));
    localLayout->addWidget(edt_localhost_serverpath);
    localLayout->addWidget(new QLabel(tr("Example: http://localhost/")));
    localLayout->addWidget(new QLabel(tr("Serverpath:")));
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(edt_localhost_localpath, 1);
    pathRow->addWidget(btnBrowse2);
    localLayout->addLayout(pathRow);
    localLayout->addWidget(new QLabel(tr("Example: /var/www/html/")));
    localLayout->addWidget(new QLabel(tr("Port:")));
    localLayout->addWidget(edt_localhost_port);
    localLayout->addStretch(1);
    PageControl->addTab(localhost, QStringLiteral("Localhost"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NewDialogHeader(tr("Edit Project")));
    layout->addWidget(PageControl, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    btnOK->setDefault(true);
    PageControl->setCurrentIndex(0);

    // The button triggers the action instead of calling the handler, so a disabled acOK blocks
    // both ways in.
    connect(btnOK, &QPushButton::clicked, acOK, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(acOK, &QAction::triggered, this, &TfrmProjectEdit::acOKExecute);
    connect(acOK, &QAction::changed, this, [this] { btnOK->setEnabled(acOK->isEnabled()); });
    connect(eName, &QLineEdit::textChanged, this, &TfrmProjectEdit::acOKUpdate);
    connect(eRoot, &QLineEdit::textChanged, this, &TfrmProjectEdit::acOKUpdate);
    connect(acBrowse, &QAction::triggered, this, &TfrmProjectEdit::acBrowseExecute);
    connect(btnBrowse2, &QPushButton::clicked, this, &TfrmProjectEdit::btnBrowse2Click);
    connect(acFilterEdit, &QAction::triggered, this, &TfrmProjectEdit::acFilterEditExecute);
    connect(acFilterAdd, &QAction::triggered, this, &TfrmProjectEdit::acFilterAddExecute);
    connect(acFilterRemove, &QAction::triggered, this, &TfrmProjectEdit::acFilterRemoveExecute);
    connect(acFilterDefault, &QAction::triggered, this, &TfrmProjectEdit::acFilterDefaultExecute);
    connect(acLibAdd, &QAction::triggered, this, &TfrmProjectEdit::acLibAddExecute);
    connect(acLibDel, &QAction::triggered, this, &TfrmProjectEdit::acLibDelExecute);
    connect(lbLibraries, &QListWidget::itemSelectionChanged, this,
            [this] { acLibDel->setEnabled(!lbLibraries->selectedItems().isEmpty()); });
    connect(vtFilter, &QTreeWidget::currentItemChanged, this, &TfrmProjectEdit::acFilterUpdate);
    connect(vtFilter, &QTreeWidget::itemChanged, this, &TfrmProjectEdit::vtFilterItemChanged);
    connect(vtFilter, &QTreeWidget::itemDoubleClicked, this, &TfrmProjectEdit::vtFilterDblClick);
    connect(vtFilter, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(vtFilter);
        menu.addAction(acFilterEdit);
        menu.addAction(acFilterAdd);
        menu.addAction(acFilterRemove);
        menu.exec(vtFilter->viewport()->mapToGlobal(at));
    });
    // The connections react to later changes, so the starting state of the actions is set by hand.
    acFilterUpdate();
    acLibDel->setEnabled(false);
    acOKUpdate();
}

// The group must lie between 0 and FilterGroupCount - 1; outside the tree's rows topLevelItem
// gives null, which the callers here use without a check.
QTreeWidgetItem *TfrmProjectEdit::GroupItem(int group) const
{
    return vtFilter->topLevelItem(group);
}

bool TfrmProjectEdit::IsGroupRow(const QTreeWidgetItem *item)
{
    return item && !item->parent();
}

// The tree is two levels deep, so one step up from a filter row reaches its group. For a row under
// "Exclude files" the parent carries 1, so the answer is 1. Null, as when no row is current, gives
// -1.
int TfrmProjectEdit::GroupOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return -1;
    const QTreeWidgetItem *group = item->parent() ? item->parent() : item;
    return group->data(0, GroupRole).toInt();
}

// Gives the same text as secondTextOf does for the delegate, but from an item; a change to one has
// to be made in the other. The item must not be null.
QString TfrmProjectEdit::SecondText(const QTreeWidgetItem *item) const
{
    if (IsGroupRow(item))
        return QStringLiteral("(%1)").arg(item->childCount());
    if (item->data(0, TComboboxEditLink::MethodRole).toInt() == 1)
        return RegExprError(item->text(0));
    return QString();
}

// Stores the row's values in column 0 and then has updateRow derive the rest. The row goes to the
// end of its group, which is how SetValues keeps the order of the rows it is given.
QTreeWidgetItem *TfrmProjectEdit::addRow(int group, const TFilterRow &row)
{
    auto *item = new QTreeWidgetItem(GroupItem(group));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    // The writes below raise itemChanged; the flag holds back updateRow until the values are
    // complete.
    FUpdatingRow = true;
    item->setText(0, row.Pattern);
    item->setData(0, TComboboxEditLink::KindRole, row.Kind);
    item->setData(0, TComboboxEditLink::MethodRole, row.Method);
    item->setData(0, TComboboxEditLink::ChangedRole, row.Changed);
    FUpdatingRow = false;
    updateRow(item);
    return item;
}

// Turns the numbers held in column 0 into the texts of columns 1 and 2 and the font of the row. It
// leaves the roles alone, so running it again does no harm.
void TfrmProjectEdit::updateRow(QTreeWidgetItem *item)
{
    if (IsGroupRow(item))
        return;
    // Setting texts and fonts raises itemChanged again, which without the flag would call this
    // method from within itself.
    FUpdatingRow = true;
    // value() gives an empty text for a number that has no name, so an unexpected kind or method
    // leaves the cell blank.
    item->setText(1, TComboboxEditLink::KindNames().value(
                         item->data(0, TComboboxEditLink::KindRole).toInt()));
    item->setText(2, TComboboxEditLink::MethodNames().value(
                         item->data(0, TComboboxEditLink::MethodRole).toInt()));
    QFont font = vtFilter->font();
    font.setBold(item->data(0, TComboboxEditLink::ChangedRole).toBool());
    for (int column = 0; column < 3; ++column)
        item->setFont(column, font);
    FUpdatingRow = false;
}

void TfrmProjectEdit::vtFilterItemChanged(QTreeWidgetItem *item)
{
    if (!FUpdatingRow)
        updateRow(item);
}

void TfrmProjectEdit::SetValues(const TProjectEditValues &values)
{
    eName->setText(values.Name);
    eRoot->setText(values.Root);
    chk_projectlocalhost->setChecked(values.UseLocalhost);
    // The address goes into edt_localhost_serverpath and the folder into edt_localhost_localpath;
    // Values reads them back from the same two fields.
    edt_localhost_serverpath->setText(values.Localhost);
    edt_localhost_localpath->setText(values.Localpath);
    edt_localhost_port->setText(values.Port);
    lbLibraries->clear();
    lbLibraries->addItems(values.Libraries);
    mDesc->setPlainText(values.Description);
    for (int group = 0; group < FilterGroupCount; ++group) {
        // takeChildren hands the rows over to the caller, so they must be deleted here.
        qDeleteAll(GroupItem(group)->takeChildren());
        for (const TFilterRow &row : values.Groups[group])
            addRow(group, row);
        if (!values.Groups[group].isEmpty())
            GroupItem(group)->setExpanded(true);
    }
    // textChanged stays silent when a text is set to what it already was, so OK is checked here
    // once more.
    acOKUpdate();
}

TProjectEditValues TfrmProjectEdit::Values() const
{
    TProjectEditValues values;
    values.Name = eName->text();
    values.Root = eRoot->text();
    values.UseLocalhost = chk_projectlocalhost->isChecked();
    values.Localhost = edt_localhost_serverpath->text();
    values.Localpath = edt_localhost_localpath->text();
    values.Port = edt_localhost_port->text();
    for (int i = 0; i < lbLibraries->count(); ++i)
        values.Libraries.append(lbLibraries->item(i)->text());
    values.Description = mDesc->toPlainText();
    for (int group = 0; group < FilterGroupCount; ++group) {
        const QTreeWidgetItem *parent = GroupItem(group);
        for (int i = 0; i < parent->childCount(); ++i) {
            const QTreeWidgetItem *item = parent->child(i);
            // The braces fill TFilterRow by position: pattern, method, kind, changed. Method comes
            // before kind, although the tree shows kind first; both are numbers, so a swap would
            // compile unnoticed.
            values.Groups[group].append({item->text(0),
                                         item->data(0, TComboboxEditLink::MethodRole).toInt(),
                                         item->data(0, TComboboxEditLink::KindRole).toInt(),
                                         item->data(0, TComboboxEditLink::ChangedRole).toBool()});
        }
    }
    return values;
}

// OK needs a name and a root that is an existing folder: a path to a file or to nothing keeps it
// off.
void TfrmProjectEdit::acOKUpdate()
{
    const QString root = eRoot->text();
    acOK->setEnabled(!eName->text().isEmpty() && !root.isEmpty() && QFileInfo(root).isDir());
    btnOK->setEnabled(acOK->isEnabled());
}

void TfrmProjectEdit::acOKExecute()
{
    // The folder may have been removed since the last change of the text, which is the usual
    // moment for this check.
    acOKUpdate();
    if (!acOK->isEnabled())
        return;
    bool empty = true;
    for (int group = 0; group < FilterGroupCount; ++group)
        empty = empty && GroupItem(group)->childCount() == 0;
    if (!empty)
        return accept();
    // Yes fills in the default rows and accepts, No accepts with an empty filter, and Cancel
    // returns to the dialog with nothing changed.
    const auto answer = QMessageBox::warning(
        this, tr("Warning"),
        tr("Empty filters are not recommended. Do you want to use default filter set?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel || answer == QMessageBox::Escape)
        return;
    // The rows must be in the tree before accept, because EditProject reads Values after the
    // dialog has closed.
    if (answer == QMessageBox::Yes)
        acFilterDefaultExecute();
    accept();
}

void TfrmProjectEdit::acBrowseExecute()
{
    QString folder = eRoot->text();
    BrowseForFolder(this, tr("Project root"), QString(), folder, false, false, eRoot);
}

void TfrmProjectEdit::btnBrowse2Click()
{
    QString folder;
    if (!BrowseForFolder(this, tr("Local server path"), QString(), folder, true, false))
        return;
    // A browsed folder gets a closing slash: "/var/www/html" becomes "/var/www/html/", while a
    // path that already ends in one is left as it is.
    edt_localhost_localpath->setText(folder.endsWith(QLatin1Char('/')) ? folder : folder + u'/');
}

void TfrmProjectEdit::acFilterUpdate()
{
    const QTreeWidgetItem *focused = vtFilter->currentItem();
    acFilterAdd->setEnabled(focused != nullptr);
    acFilterEdit->setEnabled(focused && !IsGroupRow(focused));
    acFilterRemove->setEnabled(focused && !IsGroupRow(focused));
}

// Adds to the group of the current row and opens the editor on the new pattern at once. With a row
// under "Include directories" current, GroupOf gives 2 and the new row goes to the end of that
// group.
void TfrmProjectEdit::acFilterAddExecute()
{
    const int group = GroupOf(vtFilter->currentItem());
    if (group < 0)
        return;
    // Starts as pattern "*" with method 0 and kind 3. It is not marked changed, so it is shown in
    // the normal font until it is edited.
    QTreeWidgetItem *item = addRow(group, {QStringLiteral("*"), 0, 3, false});
    // The group is opened first, as an editor needs a visible row to sit on.
    GroupItem(group)->setExpanded(true);
    vtFilter->setCurrentItem(item, 0);
    vtFilter->editItem(item, 0);
    acFilterUpdate();
}

void TfrmProjectEdit::acFilterEditExecute()
{
    QTreeWidgetItem *item = vtFilter->currentItem();
    if (!item || IsGroupRow(item))
        return;
    vtFilter->editItem(item, qMax(0, vtFilter->currentColumn()));
}

void TfrmProjectEdit::acFilterRemoveExecute()
{
    QTreeWidgetItem *item = vtFilter->currentItem();
    if (!item || IsGroupRow(item))
        return;
    delete item;
    acFilterUpdate();
    // The group's count is computed while painting and not stored in the item, so the group row
    // has to be repainted: "(3)" becomes "(2)".
    vtFilter->viewport()->update();
}

// Throws away the rows of the groups, the user's own included, and puts the default rows in their
// place. acOKExecute calls it too, when the user answers Yes to the empty filter question.
void TfrmProjectEdit::acFilterDefaultExecute()
{
    const TFilterGroups groups = DefaultFilterGroups();
    for (int group = 0; group < FilterGroupCount; ++group) {
        qDeleteAll(GroupItem(group)->takeChildren());
        for (const TFilterRow &row : groups[group])
            addRow(group, row);
        if (!groups[group].isEmpty())
            GroupItem(group)->setExpanded(true);
    }
    acFilterUpdate();
}

void TfrmProjectEdit::vtFilterDblClick(QTreeWidgetItem *item)
{
    if (IsGroupRow(item)) {
        // acFilterAddExecute works on the current row, so the clicked group is made current first.
        vtFilter->setCurrentItem(item);
        acFilterAddExecute();
    } else if (item) {
        vtFilter->editItem(item, qMax(0, vtFilter->currentColumn()));
    }
}

void TfrmProjectEdit::acLibAddExecute()
{
    QString folder;
    if (!BrowseForFolder(this, tr("Add library folder"), QString(), folder, false, false))
        return;
    // Folder names are told apart by letter case, as the file system does.
    if (lbLibraries->findItems(folder, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
        lbLibraries->addItem(folder);
}

void TfrmProjectEdit::acLibDelExecute()
{
    // With no current row the pointer is null, and deleting it does nothing.
    delete lbLibraries->currentItem();
    acLibDel->setEnabled(!lbLibraries->selectedItems().isEmpty());
}

bool EditProject(QWidget *parent, const IXMLProjectType &project)
{
    TfrmProjectEdit dialog(parent);
    // Read from a copy: reading adds the children a project lacks, and Cancel must leave the
    // project as it was.
    dialog.SetValues(
        ReadProjectEdit(IXMLProjectType(project.Element().cloneNode(true).toElement())));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The controls keep their contents after the dialog has closed, so the values can still be
    // read here, and the original project is written to after OK alone.
    WriteProjectEdit(project, dialog.Values());
    return true;
}
