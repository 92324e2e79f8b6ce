/*
 * Shows declaration search results in a dialog, narrows them as the user types and hands the
 * focused one back to the caller. prepare() turns the search records into entries with upper-case
 * keys; FilterChange() puts the indexes of the matching entries into the table model, sorts them
 * and focuses the first row. The model reads the form's entry vector through a pointer and holds
 * indexes into it, so the rows must be emptied before the entries go. FReady keeps the change
 * handlers quiet while the two entry points fill the fields and after the dialog has closed.
 */
#include "codeintel/ui/uGlobalCodeFilterForm.h"

#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItem.h"
#include "codeintel/ui/uCodeImages.h"
#include "shell/ui/uGeneralUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

// ---- the list's rows
// ---------------------------------------------------------------------------

void TDeclarationListModel::SetRows(std::vector<int> rows)
{
    // The reset makes the view forget its current row and selection, so the caller has to focus a
    // row again afterwards.
    beginResetModel();
    FRows = std::move(rows);
    endResetModel();
}

// Orders the row indexes and leaves the entries where they are. Descending swaps the two sides of
// the comparison instead of reversing the result, so rows with equal keys keep their earlier order
// both ways. Persistent indexes are not moved along: the view's current index stays on its row
// number, which may then show another entry, and the caller has to find the old one again.
void TDeclarationListModel::Sort(int column, Qt::SortOrder order)
{
    if (!FEntries)
        return;
    // Returns a reference into the entry, so a comparison copies no strings. A column other than 1
    // or 2 sorts by name.
    const auto key = [this, column](int entry) -> const QString & {
        const TDeclarationEntry &e = (*FEntries)[entry];
        return column == 1 ? e.TypeKey : column == 2 ? e.PlaceKey : e.DisplayKey;
    };
    emit layoutAboutToBeChanged();
    std::stable_sort(FRows.begin(), FRows.end(), [&](int a, int b) {
        return order == Qt::AscendingOrder ? key(a) < key(b) : key(b) < key(a);
    });
    emit layoutChanged();
}

int TDeclarationListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a table cell, which has no children; answering with the row count there
    // would make the tree view nest the list under each row.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TDeclarationListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant TDeclarationListModel::data(const QModelIndex &index, int role) const
{
    // EntryAt() answers -1 for a row outside the list, which also covers an invalid index with its
    // row of -1.
    const int entry = EntryAt(index.row());
    if (entry < 0 || !FEntries)
        return QVariant();
    const TDeclarationEntry &e = (*FEntries)[entry];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return e.DisplayName;
        case 1:
            return e.TypeText;
        default:
            return e.Rec.FileName;
        }
    }
    // An entry of an unknown kind carries image -1, for which VSTImage() gives an empty icon.
    if (role == Qt::DecorationRole && index.column() == 0)
        return VSTImage(e.Image);
    // The view shortens long texts in the middle, so the tooltip is where a long path can be read
    // whole.
    if (role == Qt::ToolTipRole && index.column() == 2)
        return e.Rec.FileName;
    return QVariant();
}

QVariant TDeclarationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return TGlobalCodeFilterForm::tr("Name");
    case 1:
        return TGlobalCodeFilterForm::tr("Type");
    default:
        return TGlobalCodeFilterForm::tr("Path");
    }
}

// ---- the dialog
// ---------------------------------------------------------------------------

TGlobalCodeFilterForm::TGlobalCodeFilterForm(QStringList *history, QWidget *parent)
    : QDialog(parent), HeaderPanel(NewDialogHeader(tr("Jump to Declaration"))),
      lblSearch(new QLabel(tr("Search:"), this)), Filter(new QComboBox(this)),
      lblFilename(new QLabel(tr("Filename:"), this)), FileFilter(new QComboBox(this)),
      gbFilter(new QGroupBox(tr(" Filter "), this)),
      cbFunctions(new QCheckBox(tr("Functions"), gbFilter)),
      cbClasses(new QCheckBox(tr("Classes/Interfaces"), gbFilter)),
      cbConstants(new QCheckBox(tr("Constants"), gbFilter)),
      cbVariables(new QCheckBox(tr("Variables"), gbFilter)), VST(new QTreeView(this)),
      lblItems(new QLabel(tr("Items:"), this)), lblCount(new QLabel(this)),
      lblFile(new QLabel(this)),
      lblHint(new QLabel(
          tr("Loading the project is still in progress, so not all items are included here."),
          this)),
      btnOK(new QPushButton(tr("OK"), this)), btnCancel(new QPushButton(tr("Cancel"), this)),
      btnClear(new QPushButton(tr("Clear"), this)), FHistory(history),
      FModel(new TDeclarationListModel(this))
{
    setObjectName(QStringLiteral("frmJumpToDeclaration"));
    setWindowTitle(tr("Jump to Declaration"));
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(560, 460);

    HeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
    HeaderPanel->setMargin(6);

    for (QComboBox *box : {Filter, FileFilter}) {
        // Has to come before the line edit is used below: a box that is not editable has none.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // The list filters on what was typed, not on a completion of it.
        box->setCompleter(nullptr);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The box and its inner line edit can both be handed a key press, so both are watched for
        // the keys that drive the list.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    Filter->setObjectName(QStringLiteral("Filter"));
    FileFilter->setObjectName(QStringLiteral("FileFilter"));
    if (FHistory)
        Filter->addItems(*FHistory);
    // Adding items to an empty box makes the first one current and shows its text. It is emptied
    // here, or the latest history entry would act as a filter.
    Filter->setEditText(QString());

    auto *kinds = new QHBoxLayout(gbFilter);
    for (QCheckBox *box : {cbFunctions, cbClasses, cbConstants, cbVariables}) {
        box->setChecked(true);
        kinds->addWidget(box);
        // clicked, unlike toggled, is not emitted by setChecked(), so setting the boxes from code
        // does not run cbKindClick().
        connect(box, &QCheckBox::clicked, this, [this, box] { cbKindClick(box); });
    }

    VST->setObjectName(QStringLiteral("VST"));
    VST->setModel(FModel);
    VST->setRootIsDecorated(false);
    VST->setUniformRowHeights(true);
    VST->setAllColumnsShowFocus(true);
    VST->setSelectionBehavior(QAbstractItemView::SelectRows);
    VST->setSelectionMode(QAbstractItemView::SingleSelection);
    VST->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VST->setTextElideMode(Qt::ElideMiddle);
    VST->header()->setSortIndicatorShown(true);
    // Matches the starting values of FSortColumn and FSortOrder, by which the first FilterChange()
    // sorts.
    VST->header()->setSortIndicator(0, Qt::AscendingOrder);
    VST->header()->setSectionsClickable(true);
    VST->header()->setMinimumSectionSize(50);
    VST->header()->setStretchLastSection(true);
    VST->setColumnWidth(0, 175);
    VST->setColumnWidth(1, 60);
    VST->setColumnWidth(2, 240);
    VST->installEventFilter(this);
    // The model keeps the address of the vector object, which stays the same while its contents
    // are cleared and refilled.
    FModel->SetEntries(&FEntries);
    connect(VST->header(), &QHeaderView::sectionClicked, this,
            &TGlobalCodeFilterForm::VSTHeaderClick);
    // Holds the name column between 50 and 600 pixels. Setting the width emits this signal again,
    // and the second call ends it: dragged to 700, the column is set to 600, and 600 is within the
    // range.
    connect(VST->header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (section == 0 && (size < 50 || size > 600))
            VST->setColumnWidth(0, qBound(50, size, 600));
    });
    // setModel() gives the view a new selection model, so this connection must be made after it.
    connect(VST->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TGlobalCodeFilterForm::VSTFocusChanged);
    connect(VST, &QAbstractItemView::doubleClicked, this, &QDialog::accept);

    lblFile->setWordWrap(true);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);
    QPalette grey = lblHint->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    lblHint->setPalette(grey);
    lblHint->hide();

    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnClear->setObjectName(QStringLiteral("btnClear"));
    // With auto-default off, Return on a focused button does not click it; the key travels on to
    // keyPressEvent(), which accepts the dialog.
    for (QPushButton *button : {btnOK, btnCancel, btnClear})
        button->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClear, &QPushButton::clicked, this, &TGlobalCodeFilterForm::btnClearClick);
    connect(Filter, &QComboBox::editTextChanged, this, &TGlobalCodeFilterForm::FilterChange);
    connect(FileFilter, &QComboBox::editTextChanged, this,
            &TGlobalCodeFilterForm::FileFilterChange);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(HeaderPanel);
    auto *fields = new QGridLayout;
    fields->setContentsMargins(8, 4, 8, 0);
    fields->addWidget(lblSearch, 0, 0);
    fields->addWidget(Filter, 0, 1);
    fields->addWidget(btnClear, 0, 2);
    fields->addWidget(lblFilename, 1, 0);
    fields->addWidget(FileFilter, 1, 1, 1, 2);
    fields->addWidget(gbFilter, 2, 0, 1, 3);
    layout->addLayout(fields);
    auto *list = new QVBoxLayout;
    list->setContentsMargins(8, 0, 8, 0);
    list->addWidget(VST, 1);
    auto *count = new QHBoxLayout;
    count->addWidget(lblItems);
    count->addWidget(lblCount);
    count->addStretch(1);
    list->addLayout(count);
    list->addWidget(lblFile);
    list->addWidget(lblHint);
    layout->addLayout(list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Centres the dialog on its parent's screen, using the size set above. On a free area of 1920
    // by 1080 at the origin the centre is (959, 539), the dialog's own centre (279, 229), and it
    // moves to (680, 310). Without a parent the window system places it.
    if (const QScreen *screen = parent ? parent->screen() : nullptr)
        move(screen->availableGeometry().center() - rect().center());
}

TGlobalCodeFilterForm::~TGlobalCodeFilterForm() = default;

TDeclarationEntry TGlobalCodeFilterForm::Describe(const TCodeSearchRec &rec)
{
    TDeclarationEntry e;
    e.Rec = rec;
    const TCodeItem *item = rec.Item;
    QString owner;
    switch (item ? item->Kind : 0) {
    case cikFunction:
        e.KindFlag = kfFunctions;
        e.TypeText = tr("Function");
        e.Image = 6;
        if (item->FunctionOwner())
            owner = item->FunctionOwner()->OwnerName();
        break;
    case cikVariable:
    case cikConstant:
        e.KindFlag = item->Kind == cikVariable ? kfVariables : kfConstants;
        e.TypeText = item->Kind == cikVariable ? tr("Variable") : tr("Constant");
        e.Image = 8;
        if (item->MemberOwner())
            owner = item->MemberOwner()->OwnerName();
        break;
    case cikInterface:
    case cikClass:
        e.KindFlag = kfClasses;
        e.TypeText = item->Kind == cikInterface ? tr("Interface") : tr("Class");
        e.Image = 5;
        break;
    // A kind not listed above keeps KindFlag 0 and image -1. No kind box matches such an entry, so
    // it shows only while nothing at all is filtered.
    default:
        break;
    }
    e.DisplayName = owner.isEmpty() ? rec.Name : QStringLiteral("%1::%2").arg(owner, rec.Name);
    e.Place = tr("%1 (Ln %2: Col %3)").arg(rec.FileName).arg(rec.Line).arg(rec.Char);
    // The keys are made once per result, so that filtering at each key press and sorting compare
    // without regard to case and without converting the texts again.
    e.DisplayKey = e.DisplayName.toUpper();
    e.FileKey = rec.FileName.toUpper();
    e.PlaceKey = e.Place.toUpper();
    e.TypeKey = e.TypeText.toUpper();
    return e;
}

// Replaces the entries and the choice of files, in which a file with several results appears once.
// Filling the empty file box makes its first file the current text, so both callers set the file
// text after this call. The model must hold no rows here, as they would point into the cleared
// entries.
void TGlobalCodeFilterForm::prepare(const TCodeSearchRecArray &results)
{
    FEntries.clear();
    FEntries.reserve(results.size());
    QStringList files;
    for (const TCodeSearchRec &rec : results) {
        FEntries.push_back(Describe(rec));
        files << rec.FileName;
    }
    files.sort();
    files.removeDuplicates();
    FileFilter->clear();
    FileFilter->addItems(files);
}

void TGlobalCodeFilterForm::setKindFlags(quint8 flags)
{
    // Unknown bits are dropped, so that comparing with kfAll in FilterChange() stays exact.
    FKindFlags = flags & kfAll;
    cbFunctions->setChecked(FKindFlags & kfFunctions);
    cbClasses->setChecked(FKindFlags & kfClasses);
    cbConstants->setChecked(FKindFlags & kfConstants);
    cbVariables->setChecked(FKindFlags & kfVariables);
}

bool TGlobalCodeFilterForm::PickDeclaration(const QString &name, const TCodeSearchRecArray &results,
                                            TCodeSearchRec &rec)
{
    // The fields set below emit change signals, and each would filter the list again. With FReady
    // off they are ignored, and the one FilterChange() after it does the work.
    FReady = false;
    prepare(results);
    FileFilter->setEditText(QString());
    Filter->setEditText(name);
    setKindFlags(kfAll);
    FReady = true;
    FilterChange();
    lblHint->setVisible(!FResultsComplete);
    bool chosen = false;
    // A single match is taken without exec(), so done() does not run and the name does not enter
    // the history. With no match the record is left untouched.
    if (FModel->rowCount() == 1) {
        focusRow(0);
        chosen = take(rec);
    } else if (FModel->rowCount() > 1) {
        chosen = exec() == QDialog::Accepted && take(rec);
    }
    // Must follow take(), which reads the focused entry that is dropped here.
    finish();
    return chosen;
}

bool TGlobalCodeFilterForm::ChooseDeclaration(quint8 kindFlags, const QString &fileText,
                                              TCodeSearchRec &rec,
                                              const TCodeSearchRecArray &results)
{
    FReady = false;
    prepare(results);
    Filter->setEditText(QString());
    FileFilter->setEditText(fileText);
    // Zero kinds stands for no restriction and becomes kfAll.
    setKindFlags(kindFlags ? kindFlags : quint8(kfAll));
    FReady = true;
    FilterChange();
    // With a file text given, the hint about missing items stays hidden at first;
    // FileFilterChange() shows it once that text is edited.
    lblHint->setVisible(fileText.isEmpty() && !FResultsComplete);
    const bool chosen = exec() == QDialog::Accepted && take(rec);
    finish();
    return chosen;
}

bool TGlobalCodeFilterForm::take(TCodeSearchRec &rec)
{
    // Without a focused row, as after accepting an empty list, the answer is false and the
    // caller's record is unchanged.
    const TDeclarationEntry *entry = FocusedEntry();
    if (!entry)
        return false;
    rec = entry->Rec;
    // The item may be gone by now (the file parsed again while the dialog was open).
    rec.Item = nullptr;
    return true;
}

void TGlobalCodeFilterForm::finish()
{
    // The rows go first, because the model would otherwise hold indexes into an emptied vector.
    FModel->SetRows({});
    FEntries.clear();
}

// The pointer leads into FEntries and holds until the entries are next cleared or refilled.
const TDeclarationEntry *TGlobalCodeFilterForm::FocusedEntry() const
{
    const QModelIndex current = VST->currentIndex();
    const int entry = current.isValid() ? FModel->EntryAt(current.row()) : -1;
    return entry >= 0 ? &FEntries[entry] : nullptr;
}

void TGlobalCodeFilterForm::FilterChange()
{
    if (!FReady)
        return;
    const QString name = Filter->currentText().toUpper();
    const QString file = FileFilter->currentText().toUpper();
    std::vector<int> rows;
    rows.reserve(FEntries.size());
    // With nothing to filter by, the tests are skipped altogether, which also lets through the
    // entries whose kind has no flag.
    const bool everything = name.isEmpty() && file.isEmpty() && FKindFlags == kfAll;
    for (int i = 0; i < int(FEntries.size()); ++i) {
        const TDeclarationEntry &e = FEntries[i];
        // An entry must pass all three tests. The texts may match anywhere: "art::a" finds
        // "Cart::add", as both sides are in upper case.
        if (!everything &&
            (!(e.KindFlag & FKindFlags) || (!name.isEmpty() && !e.DisplayKey.contains(name)) ||
             (!file.isEmpty() && !e.FileKey.contains(file))))
            continue;
        rows.push_back(i);
    }
    // Held back so that the reset and the sort are painted as one change and the unsorted rows do
    // not flash up.
    VST->setUpdatesEnabled(false);
    FModel->SetRows(std::move(rows));
    FModel->Sort(FSortColumn, FSortOrder);
    VST->setUpdatesEnabled(true);
    // The model reset drops the current row without a currentChanged signal, so an empty list has
    // to clear the place label itself.
    if (FModel->rowCount() > 0)
        focusRow(0);
    else
        VSTFocusChanged();
    lblCount->setText(QStringLiteral("%1/%2").arg(FModel->rowCount()).arg(FEntries.size()));
}

void TGlobalCodeFilterForm::FileFilterChange()
{
    FilterChange();
    if (FReady)
        lblHint->setVisible(!FResultsComplete);
}

void TGlobalCodeFilterForm::cbKindClick(QCheckBox *box)
{
    // At least one kind stays on.
    if (!cbFunctions->isChecked() && !cbClasses->isChecked() && !cbConstants->isChecked() &&
        !cbVariables->isChecked())
        box->setChecked(true);
    if (!FReady)
        return;
    // Built from the boxes after the one just clicked may have been switched back on, so the flags
    // are not zero here and the caption below gets at least one kind.
    FKindFlags =
        (cbFunctions->isChecked() ? kfFunctions : 0) | (cbClasses->isChecked() ? kfClasses : 0) |
        (cbConstants->isChecked() ? kfConstants : 0) | (cbVariables->isChecked() ? kfVariables : 0);
    FilterChange();
    QString kinds;
    if (FKindFlags & kfFunctions)
        kinds += tr(" Function |");
    if (FKindFlags & kfClasses)
        kinds += tr(" Class | Interface |");
    if (FKindFlags & kfConstants)
        kinds += tr(" Constant |");
    if (FKindFlags & kfVariables)
        kinds += tr(" Variable |");
    // Each part begins with a space and ends with a bar, and the last bar is cut off: functions
    // and constants give " Function | Constant ".
    kinds.chop(1);
    HeaderPanel->setText(tr("Jump to") + tr("%1 Declarations ").arg(kinds));
}

void TGlobalCodeFilterForm::btnClearClick()
{
    if (QMessageBox::question(this, windowTitle(),
                              tr("You are about to reset the search history for declarations, "
                                 "do you wish to continue?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // This empties the box alone; the caller's history list follows when done() copies the box
    // back.
    Filter->clear();
    Filter->setEditText(QString());
}

void TGlobalCodeFilterForm::VSTHeaderClick(int column)
{
    // A second click on the same column reverses the order.
    if (column == FSortColumn)
        FSortOrder = FSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        FSortOrder = Qt::AscendingOrder;
    FSortColumn = column;
    VST->header()->setSortIndicator(FSortColumn, FSortOrder);
    // The entry's index is kept and not its row, since sorting moves it: entry 7 on row 2 may end
    // up on row 5, and the loop below looks for 7.
    const int focused = FocusedEntry() ? FModel->EntryAt(VST->currentIndex().row()) : -1;
    FModel->Sort(FSortColumn, FSortOrder);
    for (int row = 0; focused >= 0 && row < FModel->rowCount(); ++row) {
        if (FModel->EntryAt(row) == focused) {
            focusRow(row);
            break;
        }
    }
}

void TGlobalCodeFilterForm::VSTFocusChanged()
{
    const TDeclarationEntry *entry = FocusedEntry();
    lblFile->setText(entry ? entry->Place : QString());
}

// Moves the list's current row through the selection model and leaves the keyboard focus where it
// is, so the user can go on typing in a filter field. A row outside the list gives an invalid
// index and changes nothing.
void TGlobalCodeFilterForm::focusRow(int row)
{
    const QModelIndex index = FModel->index(row, 0);
    if (!index.isValid())
        return;
    VST->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    VST->scrollTo(index);
}

// Lets the movement keys drive the list while a filter field has the focus. Home and End therefore
// move in the list and not in the text.
bool TGlobalCodeFilterForm::filterKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = VST->currentIndex();
    // With Shift, Ctrl or Alt the key stays with the text field, so that Shift+Home still selects
    // text. An empty list has no current row and leaves the keys alone too.
    if (!current.isValid() ||
        (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const int row = current.row();
    const int last = FModel->rowCount() - 1;
    // The rows that fit in the view, at least one; both inner limits guard against a zero height.
    // 300 pixels and rows of 20 give 15, and Page Down from row 4 goes to row 20, one more than a
    // page.
    const int page = qMax(1, VST->viewport()->height() / qMax(1, VST->sizeHintForRow(0)));
    switch (key) {
    case Qt::Key_Up:
        focusRow(qMax(0, row - 1));
        return true;
    case Qt::Key_Down:
        focusRow(qMin(last, row + 1));
        return true;
    case Qt::Key_PageUp:
        focusRow(qMax(0, row - 1 - page));
        return true;
    case Qt::Key_PageDown:
        focusRow(qMin(last, row + 1 + page));
        return true;
    case Qt::Key_Home:
        focusRow(0);
        return true;
    case Qt::Key_End:
        focusRow(last);
        return true;
    default:
        return false;
    }
}

bool TGlobalCodeFilterForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Accepts with an empty list too; take() then finds no entry and the caller gets
            // false.
            accept();
            return true;
        }
        const bool inFilter = watched == Filter || watched == Filter->lineEdit() ||
                              watched == FileFilter || watched == FileFilter->lineEdit();
        // A handled key is swallowed here, or Up and Down would also step the combo box through
        // its own items.
        if (inFilter && filterKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Receives Return from widgets without the event filter, such as the buttons and the kind boxes.
void TGlobalCodeFilterForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TGlobalCodeFilterForm::done(int result)
{
    // The list stays as it is: the caller takes the focused row after this.
    FReady = false;
    // The name typed goes to the top of the history, whichever way the dialog closes.
    const QString name = Filter->currentText();
    if (!name.isEmpty()) {
        // The whole text must match, case included, so "Cart" and "cart" are two entries. Removing
        // the old one first moves a repeated name to the top instead of listing it twice.
        const int at = Filter->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (at >= 0)
            Filter->removeItem(at);
        Filter->insertItem(0, name);
        Filter->setCurrentIndex(0);
    }
    // The caller's list is rewritten from the box, so it also takes over a history emptied by the
    // Clear button.
    if (FHistory) {
        FHistory->clear();
        for (int i = 0; i < Filter->count(); ++i)
            FHistory->append(Filter->itemText(i));
    }
    QDialog::done(result);
}
