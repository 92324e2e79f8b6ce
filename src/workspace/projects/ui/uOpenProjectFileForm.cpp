/*
 * Shows a modal picker over a list of file paths and hands back indexes into the caller's list,
 * not paths. Typing rebuilds the rows from FEntries, and each row carries its entry's index,
 * because row numbers stop matching once the list is narrowed. The search box keeps the keyboard
 * focus while an event filter passes its navigation keys to the list. The button, a double click
 * and Enter all go through acOpen, whose enabled state follows the selection. The two free
 * functions at the end run the dialog, one for a single entry and one for several.
 */
#include "workspace/projects/ui/uOpenProjectFileForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The part after the last "/", and the folder with its "/".
QString namePart(const QString &path)
{
    // Without a "/" lastIndexOf gives -1, so the whole string is the name and folderPart is empty;
    // "/srv/a/index.php" splits into "index.php" and "/srv/a/".
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folderPart(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

TfrmOpenProjectFile::TfrmOpenProjectFile(const QList<TOpenFileEntry> &entries, QWidget *parent)
    : QDialog(parent), eSearch(new QLineEdit(this)), VT(new QTreeWidget(this)),
      btnOk(new QPushButton(tr("Open"), this)), btnClose(new QPushButton(tr("Close"), this)),
      acOpen(new QAction(tr("Open"), this)), FEntries(entries)
{
    setObjectName(QStringLiteral("frmOpenProjectFile"));
    setWindowTitle(tr("Select Files..."));
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(527, 514);
    VT->setHeaderLabels({tr("Filename"), tr("Path")});
    VT->setColumnWidth(0, 200);
    VT->setColumnWidth(1, 299);
    VT->header()->setStretchLastSection(true);
    VT->header()->setSectionsMovable(true);
    VT->setRootIsDecorated(false);
    VT->setUniformRowHeights(true);
    VT->setSelectionBehavior(QAbstractItemView::SelectRows);
    VT->setSelectionMode(QAbstractItemView::SingleSelection);
    VT->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(eSearch);
    layout->addWidget(VT, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    connect(acOpen, &QAction::triggered, this, &QDialog::accept);
    connect(btnOk, &QPushButton::clicked, acOpen, &QAction::trigger);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(acOpen, &QAction::changed, this, [this] { btnOk->setEnabled(acOpen->isEnabled()); });
    connect(eSearch, &QLineEdit::textChanged, this, &TfrmOpenProjectFile::eSearchChange);
    connect(VT, &QTreeWidget::itemDoubleClicked, acOpen, &QAction::trigger);
    connect(VT, &QTreeWidget::itemSelectionChanged, this, &TfrmOpenProjectFile::acOpenUpdate);
    eSearch->installEventFilter(this);
    VT->installEventFilter(this);
    // Push buttons in a QDialog are auto-default, so Enter could press one of them; Enter is left
    // to the event filter instead.
    btnOk->setAutoDefault(false);
    btnClose->setAutoDefault(false);
    // With the search box still empty this lists every entry and selects the first.
    eSearchChange();
}

void TfrmOpenProjectFile::SetMultiSelect(bool multi)
{
    FMultiSelect = multi;
    VT->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                               : QAbstractItemView::SingleSelection);
}

void TfrmOpenProjectFile::eSearchChange()
{
    const QString text = eSearch->text().toUpper();
    VT->setUpdatesEnabled(false);
    VT->clear();
    for (int i = 0; i < FEntries.size(); ++i) {
        const QString path = FEntries.at(i).FileName;
        const QString name = namePart(path);
        // Only the file name is compared, so text that occurs just in the folder does not match.
        if (!text.isEmpty() && !name.toUpper().contains(text))
            continue;
        auto *item = new QTreeWidgetItem(VT, {name, folderPart(path)});
        // With a.php, b.css and c.php and "php" typed, the second row is c.php and stores 2, its
        // place in FEntries.
        item->setData(0, Qt::UserRole, i);
        if (FEntries.at(i).Marked) {
            item->setForeground(0, QColor(0, 0, 255));
            item->setForeground(1, QColor(0, 0, 255));
        }
    }
    VT->setUpdatesEnabled(true);
    // The rebuild dropped the former selection; choosing the first match lets Enter open it at
    // once. With no match nothing is selected and acOpenUpdate disables opening.
    if (VT->topLevelItemCount() > 0) {
        VT->setCurrentItem(VT->topLevelItem(0));
        VT->topLevelItem(0)->setSelected(true);
    }
    acOpenUpdate();
}

void TfrmOpenProjectFile::acOpenUpdate()
{
    acOpen->setEnabled(!VT->selectedItems().isEmpty());
    btnOk->setEnabled(acOpen->isEnabled());
}

void TfrmOpenProjectFile::moveTo(int row)
{
    // A row outside the list gives null, and the selection stays as it is.
    QTreeWidgetItem *item = VT->topLevelItem(row);
    if (!item)
        return;
    // The several-choice picker keeps what was selected; the single-choice one moves.
    VT->setCurrentItem(item, 0,
                       FMultiSelect
                           ? QItemSelectionModel::Select | QItemSelectionModel::Rows
                           : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    VT->scrollToItem(item);
}

bool TfrmOpenProjectFile::eSearchKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const QTreeWidgetItem *focused = VT->currentItem();
    // Keys with Shift, Ctrl or Alt go on to the search box, so selecting text and shortcuts still
    // work there; so does every key while the list is empty.
    if (!focused || (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const int row = VT->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(focused));
    const int last = VT->topLevelItemCount() - 1;
    // The lower bound of 1 keeps the division below from dividing by zero when no row height is
    // known.
    const int rowHeight = qMax(1, VT->sizeHintForRow(0));
    const int page = VT->viewport()->height() / rowHeight;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (acOpen->isEnabled())
            acOpen->trigger();
        return true;
    case Qt::Key_Up:
        if (row > 0)
            moveTo(row - 1);
        return true;
    case Qt::Key_Down:
        if (row < last)
            moveTo(row + 1);
        return true;
    case Qt::Key_PageUp:
        // A page step is one row more than fits the view: with a 400 pixel view and 20 pixel rows,
        // Page Down goes from row 3 to row 24, or to the last row if that comes first.
        moveTo(qMax(0, row - 1 - page));
        return true;
    case Qt::Key_PageDown:
        moveTo(qMin(last, row + 1 + page));
        return true;
    case Qt::Key_Home:
        moveTo(0);
        return true;
    case Qt::Key_End:
        moveTo(last);
        return true;
    default:
        return false;
    }
}

bool TfrmOpenProjectFile::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == eSearch)
            return eSearchKeyDown(key->key(), key->modifiers());
        // The list handles its other keys itself; Enter is caught here so that it takes the same
        // path as in the search box.
        if (watched == VT && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (acOpen->isEnabled())
                acOpen->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TfrmOpenProjectFile::FocusedEntry() const
{
    const QTreeWidgetItem *item = VT->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

QList<int> TfrmOpenProjectFile::SelectedEntries() const
{
    // Only rows left by the current search text are looked at. Rows are added in FEntries order,
    // so the indexes come out ascending.
    QList<int> chosen;
    for (int i = 0; i < VT->topLevelItemCount(); ++i) {
        if (VT->topLevelItem(i)->isSelected())
            chosen.append(VT->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    }
    return chosen;
}

int SelectOpenFile(QWidget *parent, const QString &title, const QList<TOpenFileEntry> &entries)
{
    TfrmOpenProjectFile dialog(entries, parent);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.FocusedEntry();
}

bool SelectProjectFiles(QWidget *parent, const QString &title, const QList<TOpenFileEntry> &entries,
                        QList<int> *chosen)
{
    // Cleared before the dialog runs, so a cancelled choice leaves no old indexes behind.
    chosen->clear();
    TfrmOpenProjectFile dialog(entries, parent);
    dialog.setWindowTitle(title);
    dialog.SetMultiSelect(true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *chosen = dialog.SelectedEntries();
    return !chosen->isEmpty();
}
