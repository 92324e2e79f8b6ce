/*
 * Lets the user keep a list of FTP accounts and pick one to connect with. The manager loads the
 * rows from its folder, holds them in the items of a tree widget and writes them back when it
 * closes; between those two points the list itself is the only store. Each row is a string list
 * with the name first, and the small properties dialog turns such a row into fields and back.
 * Edits therefore travel as whole rows, and the caller reads the selected one as a row or as an
 * account.
 */
#include "workspace/ftp/ui/uFtpManagerDialog.h"

#include "workspace/ftp/uFtpAccounts.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item data role for the fields after the name, which the list must carry but not display.
constexpr int kRowRole = Qt::UserRole + 1;

// Auto-default is off so that Enter goes to the dialog's one default button (Ok or Connect)
// instead of whichever button has the focus.
QPushButton *button(QWidget *owner, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, owner);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit *edit(QWidget *owner, const char *name)
{
    auto *e = new QLineEdit(owner);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

// --- Tdlg_ftp_edit

Tdlg_ftp_edit::Tdlg_ftp_edit(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_ftp_edit"));
    setWindowTitle(tr("FTP Properties"));
    auto *tabs = new QTabWidget(this);
    auto *general = new QWidget(tabs);
    tabs->addTab(general, tr(" General "));
    auto *form = new QFormLayout(general);
    edt_name = edit(general, "edt_name");
    edt_host = edit(general, "edt_host");
    edt_remotedir = edit(general, "edt_remotedir");
    edt_port = edit(general, "edt_port");
    // The standard FTP port, offered for a new account; SetRow replaces it when an existing one is
    // edited. The field takes free text, and the port is checked only when the manager closes.
    edt_port->setText(QStringLiteral("21"));
    edt_username = edit(general, "edt_username");
    edt_password = edit(general, "edt_password");
    edt_password->setEchoMode(QLineEdit::Password);
    chk_passive = new QCheckBox(tr("Passive"), general);
    chk_passive->setObjectName(QStringLiteral("chk_passive"));
    form->addRow(tr("Name:"), edt_name);
    form->addRow(tr("Host:"), edt_host);
    form->addRow(tr("Initial directory:"), edt_remotedir);
    form->addRow(tr("Port"), edt_port);
    form->addRow(tr("Username:"), edt_username);
    form->addRow(tr("Password"), edt_password);
    form->addRow(QString(), chk_passive);

    auto *ok = button(this, "btn_ok", tr("Ok"));
    ok->setDefault(true);
    auto *cancel = button(this, "btn_cancel", tr("Cancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);
}

// The column order is that of the row, not of the form: name, username, host, password, port,
// passive, initial directory. Row must keep the same order. Columns missing from a short row
// become empty fields.
void Tdlg_ftp_edit::SetRow(const QStringList &row)
{
    edt_name->setText(row.value(0));
    edt_username->setText(row.value(1));
    edt_host->setText(row.value(2));
    edt_password->setText(row.value(3));
    edt_port->setText(row.value(4));
    bool passive = false;
    // Text that cannot be parsed leaves the box unchecked, and accepting the dialog then stores
    // "0" for it.
    chk_passive->setChecked(FtpAccountsFile::ParsePassive(row.value(5), &passive) && passive);
    edt_remotedir->setText(row.value(6));
}

// Passive is written as "-1" for on and "0" for off.
QStringList Tdlg_ftp_edit::Row() const
{
    return {
        edt_name->text(),     edt_username->text(),
        edt_host->text(),     edt_password->text(),
        edt_port->text(),     chk_passive->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"),
        edt_remotedir->text()};
}

// --- Tdlg_ftp_overview

Tdlg_ftp_overview::Tdlg_ftp_overview(const QString &folder, QWidget *parent)
    : QDialog(parent), FFolder(folder)
{
    setObjectName(QStringLiteral("dlg_ftp_overview"));
    setWindowTitle(tr("FTP Manager"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    ListViewFTP = new QTreeWidget(this);
    ListViewFTP->setObjectName(QStringLiteral("ListViewFTP"));
    ListViewFTP->setColumnCount(1);
    ListViewFTP->setHeaderHidden(true);
    ListViewFTP->setRootIsDecorated(false);
    ListViewFTP->setColumnWidth(0, 425);
    ListViewFTP->setSelectionBehavior(QAbstractItemView::SelectRows);

    btn_connect = button(this, "btn_connect", tr("Connect"));
    btn_connect->setDefault(true);
    btn_close = button(this, "btn_close", tr("Close"));
    btn_new = button(this, "btn_new", tr("New..."));
    btn_edit = button(this, "btn_edit", tr("Edit..."));
    btn_duplicate = button(this, "btn_duplicate", tr("Duplicate"));
    btn_delete = button(this, "btn_delete", tr("Delete"));
    btn_sort = button(this, "btn_sort", tr("Sort"));
    btn_up = button(this, "btn_up", tr("Up"));
    btn_down = button(this, "btn_down", tr("Down"));
    connect(btn_connect, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_new, &QPushButton::clicked, this, &Tdlg_ftp_overview::btn_newClick);
    connect(btn_edit, &QPushButton::clicked, this, &Tdlg_ftp_overview::btn_editClick);
    connect(btn_duplicate, &QPushButton::clicked, this, &Tdlg_ftp_overview::btn_duplicateClick);
    connect(btn_delete, &QPushButton::clicked, this, &Tdlg_ftp_overview::btn_deleteClick);
    connect(btn_sort, &QPushButton::clicked, this, &Tdlg_ftp_overview::btn_sortClick);
    connect(btn_up, &QPushButton::clicked, this, &Tdlg_ftp_overview::btn_upClick);
    connect(btn_down, &QPushButton::clicked, this, &Tdlg_ftp_overview::btn_downClick);
    connect(ListViewFTP, &QTreeWidget::itemSelectionChanged, this,
            &Tdlg_ftp_overview::UpdateButtons);
    // With a row selected a double click does the same as Connect; with none it starts a new
    // account.
    connect(ListViewFTP, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (ListViewFTP->selectedItems().isEmpty())
            btn_newClick();
        else
            accept();
    });

    auto *side = new QVBoxLayout;
    for (QPushButton *b : {btn_connect, btn_close, btn_new, btn_edit, btn_duplicate, btn_delete,
                           btn_sort, btn_up, btn_down})
        side->addWidget(b);
    side->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ListViewFTP, 1);
    layout->addLayout(side);
    resize(560, 320);

    TItemList rows;
    // showEvent takes an empty FLoadError to mean that loading went well, so a failure without a
    // text gets the file name, and any other result clears whatever text was left.
    if (FtpAccountsFile::Load(FFolder, &rows, &FLoadError) == TListLoadResult::Failed) {
        if (FLoadError.isEmpty())
            FLoadError = FtpAccountsFile::FileName();
    } else {
        FLoadError.clear();
    }
    for (const QStringList &row : std::as_const(rows))
        addRow(row);
    UpdateButtons();
}

// Reports a failed load once, however often the dialog is shown. The zero timer puts the message
// box off until the event loop runs again, so showing the dialog is not held up by a nested modal
// box.
void Tdlg_ftp_overview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (FLoadError.isEmpty() || FLoadErrorShown)
        return;
    FLoadErrorShown = true;
    // Told before anything rewrites the file; the error names the ".bak" copy, or why none
    // could be kept.
    QTimer::singleShot(0, this, [this] {
        QMessageBox::warning(this, windowTitle(),
                             tr("The FTP accounts could not be read; the file is kept as said "
                                "below, and is written again only once the accounts are "
                                "changed.\n\n%1")
                                 .arg(FLoadError));
    });
}

// Splits a row between the visible name and the hidden fields, padded to six. A row of three
// columns leaves two values, gets four empty ones and comes back from rowOf with seven columns.
void Tdlg_ftp_overview::setRow(QTreeWidgetItem *item, const QStringList &row)
{
    item->setText(0, row.value(0));
    QStringList values = row.mid(1);
    while (values.size() < 6)
        values.append(QString());
    item->setData(0, kRowRole, values);
}

QStringList Tdlg_ftp_overview::rowOf(const QTreeWidgetItem *item)
{
    return QStringList{item->text(0)} + item->data(0, kRowRole).toStringList();
}

// A negative index appends the row; otherwise it is inserted at that place. The list owns the new
// item.
QTreeWidgetItem *Tdlg_ftp_overview::addRow(const QStringList &row, int index)
{
    auto *item = new QTreeWidgetItem;
    setRow(item, row);
    if (index < 0)
        ListViewFTP->addTopLevelItem(item);
    else
        ListViewFTP->insertTopLevelItem(index, item);
    return item;
}

TItemList Tdlg_ftp_overview::Rows() const
{
    TItemList rows;
    for (int i = 0; i < ListViewFTP->topLevelItemCount(); ++i)
        rows.append(rowOf(ListViewFTP->topLevelItem(i)));
    return rows;
}

// An empty result means that nothing is selected. A real row is never empty, since setRow pads it,
// even when its name is blank.
QStringList Tdlg_ftp_overview::SelectedRow() const
{
    const QList<QTreeWidgetItem *> selected = ListViewFTP->selectedItems();
    return selected.isEmpty() ? QStringList() : rowOf(selected.first());
}

// Leaves the account untouched and returns false when no row is selected.
bool Tdlg_ftp_overview::SelectedAccount(TFtpAccount *account) const
{
    const QStringList row = SelectedRow();
    if (row.isEmpty())
        return false;
    *account = FtpAccountsFile::AccountOfRow(row);
    return true;
}

// Duplicate, Up and Down stay enabled without a selection; their handlers return by themselves in
// that case.
void Tdlg_ftp_overview::UpdateButtons()
{
    const bool selected = !ListViewFTP->selectedItems().isEmpty();
    for (QPushButton *b : {btn_connect, btn_edit, btn_delete})
        b->setEnabled(selected);
}

void Tdlg_ftp_overview::btn_newClick()
{
    Tdlg_ftp_edit editor(this);
    if (editor.exec() != QDialog::Accepted)
        return;
    addRow(editor.Row());
}

void Tdlg_ftp_overview::btn_editClick()
{
    QTreeWidgetItem *item = ListViewFTP->currentItem();
    // The current item can be unselected, for instance after the selection was cleared, and must
    // not be edited then.
    if (!item || !item->isSelected())
        return;
    Tdlg_ftp_edit editor(this);
    editor.SetRow(rowOf(item));
    if (editor.exec() == QDialog::Accepted)
        setRow(item, editor.Row());
}

// Appends the copy at the end: "Home" becomes "Home (copy of Home)". Names are not made unique, so
// duplicating the same row twice gives two equal names.
void Tdlg_ftp_overview::btn_duplicateClick()
{
    const QStringList row = SelectedRow();
    if (row.isEmpty())
        return;
    QStringList copy = row;
    copy[0] = row.at(0) + QStringLiteral(" (copy of ") + row.at(0) + QLatin1Char(')');
    addRow(copy);
}

void Tdlg_ftp_overview::btn_deleteClick()
{
    const QList<QTreeWidgetItem *> selected = ListViewFTP->selectedItems();
    if (selected.isEmpty())
        return;
    QApplication::beep();
    if (QMessageBox::question(this, windowTitle(),
                              tr("Are you sure you wish to delete selected ftp connection?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Deleting the item also takes it out of the list.
    delete selected.first();
    UpdateButtons();
}

// Sorts copies of the rows by name in the user's locale, and rows with equal names keep their
// order. The copies must be taken before clear, which deletes the items; the selection goes with
// them, so the buttons are recomputed.
void Tdlg_ftp_overview::btn_sortClick()
{
    TItemList rows = Rows();
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList &a, const QStringList &b) {
        return QString::localeAwareCompare(a.value(0), b.value(0)) < 0;
    });
    ListViewFTP->clear();
    for (const QStringList &row : std::as_const(rows))
        addRow(row);
    UpdateButtons();
}

// Moves the selected row by step places. At either end the target falls outside the list and the
// row stays: from 0 with step -1 the target is -1.
void Tdlg_ftp_overview::moveSelected(int step)
{
    const QList<QTreeWidgetItem *> selected = ListViewFTP->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *item = selected.first();
    const int from = ListViewFTP->indexOfTopLevelItem(item);
    const int to = from + step;
    if (to >= 0 && to < ListViewFTP->topLevelItemCount()) {
        // Taking the item out does not delete it. The target needs no correction for the gap: in
        // four rows, moving 2 to 3 leaves three rows, and inserting at 3 appends.
        ListViewFTP->takeTopLevelItem(from);
        ListViewFTP->insertTopLevelItem(to, item);
    }
    // Taking the item out loses its selection, so it is made current and selected again;
    // btn_editClick needs both. The focus returns from the button to the list, and Up or Down can
    // be repeated.
    ListViewFTP->clearSelection();
    ListViewFTP->setCurrentItem(item);
    item->setSelected(true);
    ListViewFTP->setFocus();
}

void Tdlg_ftp_overview::btn_upClick()
{
    moveSelected(-1);
}

void Tdlg_ftp_overview::btn_downClick()
{
    moveSelected(1);
}

// Both accept and reject end here, so the list is saved on Close as well as on Connect; there is
// no way to leave that discards the changes.
void Tdlg_ftp_overview::done(int result)
{
    const TItemList rows = Rows();
    // A port that is no number leaves the file as it was and the dialog open.
    if (!FtpAccountsFile::RowsValid(rows))
        return;
    QString error;
    // A failed save is told to the user but does not keep the dialog open.
    if (!FtpAccountsFile::Save(rows, FFolder, &error))
        QMessageBox::warning(this, windowTitle(), error);
    QDialog::done(result);
}
