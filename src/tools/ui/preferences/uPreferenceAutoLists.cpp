/*
 * Runs the auto-correction list and the auto-completion tree of the preferences dialog, using
 * controls looked up by name among the dialog's pages. A page-opening method loads each list from
 * the user data folder; buttons, double clicks and Enter then lead to the same add and edit
 * handlers. The two lists are stored differently. Corrections are edited in FAutoCorrect, which
 * the list box mirrors row for row, and reach the disk only through SaveAutoCorrect. Completions
 * live in the tree items alone, and each accepted addition or edit writes the whole tree out at
 * once.
 */
#include "tools/ui/preferences/uPreferenceAutoLists.h"

#include "authoring/uPhpInsertTexts.h"
#include "authoring/ui/dialogs/dlgAutoComplete.h"
#include "shell/dlgConstants.h"
#include "shell/document/uFileIO.h"
#include "shell/settings/uRegistry.h"
#include "shell/settings/uUserData.h"
#include "shell/settings/uUserDataFiles.h"
#include "shell/uAutoCorrect.h"
#include "shell/uXmlLists.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "tools/ui/preferences/dlgPreferences.h"
#include "tools/ui/preferences/uPreferencePages.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>

// Both sort values are static, so the column and direction outlast one dialog and carry over to
// the next. With these starting values a first click on column 0 flips the direction and sorts
// ascending, while a first click on column 1 keeps it and sorts descending.
int TPreferenceAutoLists::LastSortedColumn = 0;
bool TPreferenceAutoLists::SortAscending = false;

namespace {

// An auto-correction row: the original at the left, the correction from the middle on.
class TAutoCorrectDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the whole row itself, background included, because one item text has to appear as two
    // columns. The base class paint is not called, so anything else a row should show must be
    // drawn here.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &p = option.palette;
        painter->fillRect(option.rect, selected ? p.highlight() : p.base());
        painter->setPen(selected ? p.color(QPalette::HighlightedText) : p.color(QPalette::Text));
        const TAutoCorrectEntry e = SplitAutoCorrectEntry(index.data().toString());
        // The split follows the width of the whole list, so the corrections line up in every row.
        // With a list 400 wide and a row starting at 0, half is 200: the original gets 2 to 197
        // and the correction starts at 202.
        const int half = option.widget ? option.widget->width() / 2 : option.rect.width() / 2;
        QRect left = option.rect.adjusted(2, 0, 0, 0);
        left.setWidth(half - 4);
        QRect right = option.rect;
        right.setLeft(option.rect.left() + 2 + half);
        painter->drawText(left, Qt::AlignLeft | Qt::AlignTop, e.Original);
        painter->drawText(right, Qt::AlignLeft | Qt::AlignTop, e.Correction);
    }
};

// Builds the one-line form in which an entry is kept, shown and saved: "teh" and "the" become
// "teh", a tab, "the". SplitAutoCorrectEntry takes it apart again for painting and editing.
QString joinEntry(const QString &original, const QString &correction)
{
    return original + QLatin1Char('\t') + correction;
}

} // namespace

// The dialog must have built its pages before this runs: FPages is taken from it here, and the
// controls found by name are used straight away.
TPreferenceAutoLists::TPreferenceAutoLists(Tdlg_preferences *dialog)
    : QObject(dialog), FDialog(dialog), FPages(dialog->Pages())
{
    auto control = [this](const char *name) { return FPages->Control(QLatin1String(name)); };
    lbxItems = qobject_cast<QListWidget *>(control("lbxItems"));
    btnAdd = qobject_cast<QPushButton *>(control("btnAdd"));
    btnEdit = qobject_cast<QPushButton *>(control("btnEdit"));
    btnDelete = qobject_cast<QPushButton *>(control("btnDelete"));
    lvAutoComplete = qobject_cast<QTreeWidget *>(control("lvAutoComplete"));
    btn_autocomplete_new = qobject_cast<QPushButton *>(control("btn_autocomplete_new"));
    btn_autocomplete_edit = qobject_cast<QPushButton *>(control("btn_autocomplete_edit"));
    btn_autocomplete_delete = qobject_cast<QPushButton *>(control("btn_autocomplete_delete"));

    lbxItems->setItemDelegate(new TAutoCorrectDelegate(lbxItems));
    connect(lbxItems, &QListWidget::itemSelectionChanged, this,
            &TPreferenceAutoLists::lbxItemsClick);
    connect(btnAdd, &QPushButton::clicked, this, &TPreferenceAutoLists::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TPreferenceAutoLists::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TPreferenceAutoLists::btnDeleteClick);
    // Mouse events arrive at a view's viewport but key events at the view itself, so the filter
    // has to sit on both.
    lbxItems->viewport()->installEventFilter(this);
    lbxItems->installEventFilter(this);

    connect(lvAutoComplete, &QTreeWidget::itemSelectionChanged, this,
            &TPreferenceAutoLists::lvAutoCompleteChange);
    connect(btn_autocomplete_new, &QPushButton::clicked, this,
            &TPreferenceAutoLists::btn_autocomplete_newClick);
    connect(btn_autocomplete_edit, &QPushButton::clicked, this,
            &TPreferenceAutoLists::btn_autocomplete_editClick);
    connect(btn_autocomplete_delete, &QPushButton::clicked, this,
            &TPreferenceAutoLists::btn_autocomplete_deleteClick);
    connect(lvAutoComplete->header(), &QHeaderView::sectionClicked, this,
            &TPreferenceAutoLists::lvAutoCompleteColumnClick);
    lvAutoComplete->viewport()->installEventFilter(this);
    lvAutoComplete->installEventFilter(this);
}

QString TPreferenceAutoLists::LegacyAutoCorrectKey()
{
    return QStringLiteral("Software/Korvadel/user/AutoCorrect");
}

// Returning true swallows the event: the view does not handle the double click as well, and Enter
// does not travel on to the dialog, where it could press the default button.
bool TPreferenceAutoLists::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == lbxItems->viewport()) {
            lbxItemsDblClick();
            return true;
        }
        if (watched == lvAutoComplete->viewport()) {
            lvAutoCompleteDblClick();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == lbxItems) {
                lbxItemsDblClick();
                return true;
            }
            if (watched == lvAutoComplete) {
                lvAutoCompleteDblClick();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- Auto Corrections ----------------------------------------------------------------------------

void TPreferenceAutoLists::AutoCorrectPageOpening()
{
    FAutoCorrect.clear();
    // The list an older version kept in the key store; normally absent.
    std::unique_ptr<QSettings> registry = TRegistry::Open();
    registry->beginGroup(LegacyAutoCorrectKey());
    // Entries are numbered from 0, so a Count of 2 reads Original0, Correction0, Original1 and
    // Correction1. A missing Count reads as 0 and skips the loop; a pair is passed over only when
    // both halves are empty.
    const int count = registry->value(QStringLiteral("Count"), 0).toInt();
    for (int n = 0; n < count; ++n) {
        const QString original = registry->value(QStringLiteral("Original%1").arg(n)).toString();
        const QString correction =
            registry->value(QStringLiteral("Correction%1").arg(n)).toString();
        if (original.isEmpty() && correction.isEmpty())
            continue;
        FAutoCorrect.append(joinEntry(original, correction));
    }
    registry->endGroup();
    const QString file = FDialog->UserDataPath + QLatin1String(AutoCorrectFileName);
    QStringList lines;
    if (QFileInfo::exists(file) && ReadTextLines(file, &lines)) {
        // A last empty line is the file's final line break, not an entry.
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        // The file replaces the entries read above, it does not add to them. They stay only when
        // the file is absent or cannot be read; a file without entries gives an empty list.
        FAutoCorrect = lines;
    }
    showAutoCorrect(-1);
}

// Refills the list box from FAutoCorrect in the same order. Edit and delete use the row number
// directly as an index into FAutoCorrect, so the box must not be sorted or filtered on its own. A
// select of -1 leaves no row chosen.
void TPreferenceAutoLists::showAutoCorrect(int select)
{
    lbxItems->clear();
    lbxItems->addItems(FAutoCorrect);
    if (select >= 0 && select < lbxItems->count())
        lbxItems->setCurrentRow(select);
    // Called directly because refilling the box need not report a selection change, and the edit
    // and delete buttons would keep their old state.
    lbxItemsClick();
}

void TPreferenceAutoLists::lbxItemsClick()
{
    const bool selected = !lbxItems->selectedItems().isEmpty();
    btnEdit->setEnabled(selected);
    btnDelete->setEnabled(selected);
}

void TPreferenceAutoLists::btnAddClick()
{
    bool ok = false;
    const QString original = QInputDialog::getText(FDialog, tr("Edit..."), tr("Original:"),
                                                   QLineEdit::Normal, QString(), &ok);
    if (!ok) {
        lbxItemsClick();
        return;
    }
    // No ok flag is needed here: a cancelled prompt returns an empty text, and the test below then
    // adds nothing.
    const QString correction =
        QInputDialog::getText(FDialog, tr("Edit..."), tr("Correction:"), QLineEdit::Normal);
    if (!original.isEmpty() && !correction.isEmpty()) {
        FAutoCorrect.append(joinEntry(original, correction));
        showAutoCorrect(-1);
    }
    lbxItemsClick();
}

void TPreferenceAutoLists::btnEditClick()
{
    // A list can have a current row while nothing is selected, so the selection is tested before
    // the current row is trusted.
    const int row = lbxItems->selectedItems().isEmpty() ? -1 : lbxItems->currentRow();
    if (row < 0 || row >= FAutoCorrect.size()) {
        QMessageBox::critical(FDialog, tr("Error"),
                              tr("Please select an item before executing this command!"));
        return;
    }
    const TAutoCorrectEntry entry = SplitAutoCorrectEntry(FAutoCorrect.at(row));
    bool ok = false;
    const QString original = QInputDialog::getText(FDialog, tr("Edit..."), tr("Original:"),
                                                   QLineEdit::Normal, entry.Original, &ok);
    if (!ok)
        return;
    bool corrected = false;
    QString correction = QInputDialog::getText(FDialog, tr("Edit..."), tr("Correction:"),
                                               QLineEdit::Normal, entry.Correction, &corrected);
    // Cancelling the second prompt keeps the old correction but not the old original. With "teh"
    // and "the", changing the original to "hte" and then cancelling stores "hte" with "the".
    if (!corrected)
        correction = entry.Correction;
    FAutoCorrect[row] = joinEntry(original, correction);
    showAutoCorrect(row);
}

void TPreferenceAutoLists::btnDeleteClick()
{
    if (QMessageBox::question(FDialog, FDialog->windowTitle(),
                              TfrmConstants::Text(TMsg::lblDeleteItem),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const int row = lbxItems->selectedItems().isEmpty() ? -1 : lbxItems->currentRow();
    if (row < 0 || row >= FAutoCorrect.size()) {
        QMessageBox::critical(FDialog, tr("Error"),
                              tr("Please select an item before executing this command!"));
        return;
    }
    FAutoCorrect.removeAt(row);
    showAutoCorrect(-1);
}

void TPreferenceAutoLists::lbxItemsDblClick()
{
    if (lbxItems->selectedItems().isEmpty())
        btnAddClick();
    else
        btnEditClick();
}

// Writes FAutoCorrect as it stands, so AutoCorrectPageOpening must have run first; otherwise the
// file would be overwritten without the entries it held. Failure is left to the caller through the
// result and error.
bool TPreferenceAutoLists::SaveAutoCorrect(QString *error) const
{
    return WriteTextLines(FDialog->UserDataPath + QLatin1String(AutoCorrectFileName), FAutoCorrect,
                          error);
}

// --- Auto Completions ----------------------------------------------------------------------------

void TPreferenceAutoLists::AutoCompletePageOpening()
{
    const QString folder = FDialog->UserDataPath;
    FDialog->Host().Workbench.WriteAutoCompleteCopy();
    if (!QFileInfo::exists(folder + QLatin1String(UserDataFile::AutoComplete)))
        return;
    TItemList items;
    QString error;
    if (LoadAutoCompleteXml(&items, folder, QLatin1String(UserDataFile::AutoComplete), &error) ==
        TListLoadResult::Failed) {
        QMessageBox::warning(FDialog, FDialog->windowTitle(), error);
        return;
    }
    // Cleared only after a successful load, so a failed one leaves the rows already shown in
    // place. Fields missing from an item come out as empty texts through value().
    lvAutoComplete->clear();
    for (const QStringList &item : items) {
        auto *row = new QTreeWidgetItem(lvAutoComplete);
        row->setText(0, item.value(0));
        row->setText(1, item.value(1));
    }
    lvAutoCompleteChange();
}

void TPreferenceAutoLists::lvAutoCompleteChange()
{
    const bool selected = !lvAutoComplete->selectedItems().isEmpty();
    btn_autocomplete_edit->setEnabled(selected);
    btn_autocomplete_delete->setEnabled(selected);
}

QString TPreferenceAutoLists::indentText() const
{
    return IndentTextFromLines(SplitMemoLines(FDialog->Host().Workbench.SessionFiles().IndentText));
}

// Writes the rows in the order shown. A column sort does not save by itself, but its order goes
// into the file with the next save.
void TPreferenceAutoLists::saveAutoComplete()
{
    TItemList items;
    for (int i = 0; i < lvAutoComplete->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = lvAutoComplete->topLevelItem(i);
        items.append({row->text(0), row->text(1)});
    }
    QString error;
    if (!SaveAutoCompleteXml(items, FDialog->UserDataPath,
                             QLatin1String(UserDataFile::AutoComplete), &error))
        QMessageBox::warning(FDialog, FDialog->windowTitle(), error);
}

void TPreferenceAutoLists::btn_autocomplete_newClick()
{
    Tdlg_autocomplete dialog(FDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    auto *row = new QTreeWidgetItem(lvAutoComplete);
    row->setText(0, dialog.edt_name->text());
    row->setText(1, dialog.memo_result->text());
    saveAutoComplete();
}

void TPreferenceAutoLists::btn_autocomplete_editClick()
{
    QTreeWidgetItem *row = lvAutoComplete->currentItem();
    // The current item may be unselected, in which case the first selected one is edited instead.
    // With no selection value(0) gives null and nothing opens.
    if (!row || !row->isSelected())
        row = lvAutoComplete->selectedItems().value(0);
    if (!row)
        return;
    Tdlg_autocomplete dialog(FDialog);
    dialog.edt_name->setText(row->text(0));
    QString result = row->text(1);
    // Tabs are shown as the session's indent text while editing; with an indent of four spaces a
    // leading tab appears as four spaces. The row is changed only if the dialog is accepted, and
    // then takes the text as edited.
    result.replace(QLatin1Char('\t'), indentText());
    dialog.memo_result->setText(result);
    if (dialog.exec() != QDialog::Accepted)
        return;
    row->setText(0, dialog.edt_name->text());
    row->setText(1, dialog.memo_result->text());
    saveAutoComplete();
}

void TPreferenceAutoLists::btn_autocomplete_deleteClick()
{
    if (lvAutoComplete->selectedItems().isEmpty())
        return;
    QApplication::beep();
    if (QMessageBox::question(
            FDialog, FDialog->windowTitle(),
            tr("You are about to delete the selected item(s). Do you wish to continue?"),
            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        qDeleteAll(lvAutoComplete->selectedItems());
    saveAutoComplete();
    lvAutoCompleteChange();
}

void TPreferenceAutoLists::lvAutoCompleteDblClick()
{
    if (lvAutoComplete->selectedItems().isEmpty())
        btn_autocomplete_newClick();
    if (!lvAutoComplete->selectedItems().isEmpty())
        btn_autocomplete_editClick();
}

void TPreferenceAutoLists::lvAutoCompleteColumnClick(int column)
{
    if (column == LastSortedColumn)
        SortAscending = !SortAscending;
    else
        LastSortedColumn = column;
    QList<QTreeWidgetItem *> rows;
    // Taking a row out passes its ownership to this method, so every row has to be handed back by
    // addTopLevelItems below or it would leak.
    while (lvAutoComplete->topLevelItemCount() > 0)
        rows.append(lvAutoComplete->takeTopLevelItem(0));
    const int c = column;
    const bool ascending = SortAscending;
    // The sort is stable, so rows equal in this column keep the order of the previous sort.
    // Comparing lower-case texts makes "For" and "for" equal. Both directions use a strict
    // comparison, since the sort requires that equal rows never count as less than each other.
    std::stable_sort(
        rows.begin(), rows.end(), [c, ascending](QTreeWidgetItem *a, QTreeWidgetItem *b) {
            const int cmp = QString::localeAwareCompare(a->text(c).toLower(), b->text(c).toLower());
            return ascending ? cmp < 0 : cmp > 0;
        });
    lvAutoComplete->addTopLevelItems(rows);
}
