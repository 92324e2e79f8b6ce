/*
 * Drives a list whose rows are the records themselves: the three columns of a row hold the name,
 * the program and the parameters, and no separate copy is kept. The constructor fills the rows
 * from the file, the handlers act on the first selected row, and save() turns the rows back into
 * records. Buttons, double clicks and the Enter key lead to the same handlers. ActiveFile is read
 * at the moment a program is run, so it has to be set before that.
 */
#include "tools/ui/dlgApplication.h"

#include "shell/dlgConstants.h"
#include "shell/uXmlLists.h"
#include "tools/ui/dlgApplicationEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kApplicationsFile = QStringLiteral("applications.xml");
const QString kPlaceholder = QStringLiteral("-$activefile");

} // namespace

Tdlg_application::Tdlg_application(QWidget *parent, const QString &folder)
    : QDialog(parent), FFolder(folder)
{
    setObjectName(QStringLiteral("dlg_application"));
    setWindowTitle(tr("Application Manager"));
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    ListViewApplication = new QTreeWidget(this);
    ListViewApplication->setObjectName(QStringLiteral("ListViewApplication"));
    ListViewApplication->setRootIsDecorated(false);
    ListViewApplication->setHeaderHidden(true);
    ListViewApplication->setColumnCount(3);
    ListViewApplication->setColumnWidth(0, 425);
    // The program and its parameters travel with the item without being shown.
    ListViewApplication->setColumnHidden(1, true);
    ListViewApplication->setColumnHidden(2, true);
    ListViewApplication->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Key presses reach the tree itself, but the mouse events of an item view go to its viewport,
    // so eventFilter() has to watch both.
    ListViewApplication->installEventFilter(this);
    ListViewApplication->viewport()->installEventFilter(this);

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Keeps Run the default button for Enter even while another button has the focus.
        b->setAutoDefault(false);
        return b;
    };
    btnOk = button("btnOk", tr("Run"));
    btnOk->setDefault(true);
    btnAdd = button("btnAdd", tr("New..."));
    btnEdit = button("btnEdit", tr("Edit..."));
    btnRemove = button("btnRemove", tr("Remove..."));
    btnClose = button("btnClose", tr("Close"));
    for (QPushButton *b : {btnOk, btnEdit, btnRemove})
        b->setEnabled(false);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {btnOk, btnAdd, btnEdit, btnRemove})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ListViewApplication, 1);
    layout->addLayout(buttons);
    resize(536, 318);

    connect(btnOk, &QPushButton::clicked, this, &Tdlg_application::btnOkClick);
    connect(btnAdd, &QPushButton::clicked, this, &Tdlg_application::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &Tdlg_application::btnEditClick);
    connect(btnRemove, &QPushButton::clicked, this, &Tdlg_application::btnRemoveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    TItemList entries;
    LoadApplicationsXml(&entries, FFolder, kApplicationsFile);
    for (const QStringList &entry : entries) {
        // A row needs exactly three texts: a record with two gets an empty third one, and of a
        // record with five the last two are dropped.
        QStringList fields = entry.mid(0, 3);
        while (fields.size() < 3)
            fields.append(QString());
        ListViewApplication->addTopLevelItem(new QTreeWidgetItem(fields));
    }
    // Connected after the rows are in place, so filling the list cannot reach the handler, which
    // writes the file.
    connect(ListViewApplication, &QTreeWidget::itemSelectionChanged, this,
            &Tdlg_application::ListViewApplicationChange);
    ListViewApplication->setFocus();
}

QStringList Tdlg_application::RunArguments(const QString &parameters, const QString &activeFile)
{
    // The text is split before the path goes in, so a path with spaces stays one argument. With
    // "/tmp/my file.php" active, "-n --open=-$activefile" gives "-n" and "--open=/tmp/my
    // file.php".
    QStringList words = QProcess::splitCommand(parameters);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const qsizetype at = words.at(i).indexOf(kPlaceholder, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        words[i].replace(at, kPlaceholder.size(), activeFile);
        // True only when the active file is empty and the word held nothing else; the program
        // would otherwise receive an empty argument. Removing the word shifts the later ones down,
        // which does not matter as the loop ends here.
        if (words.at(i).isEmpty())
            words.removeAt(i);
        break;
    }
    return words;
}

void Tdlg_application::save()
{
    // Writes the rows in their order, with the columns in the order in which the constructor reads
    // them. If writing fails, the rows stay as they are, so the next save tries the whole list
    // again.
    TItemList entries;
    for (int i = 0; i < ListViewApplication->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = ListViewApplication->topLevelItem(i);
        entries.append({item->text(0), item->text(1), item->text(2)});
    }
    QString error;
    if (!SaveApplicationsXml(entries, FFolder, kApplicationsFile, &error))
        QMessageBox::warning(this, windowTitle(), error);
}

void Tdlg_application::ListViewApplicationChange()
{
    // Run, Edit and Remove need a selected row, so they follow the selection; clearing it disables
    // them and writes nothing.
    const bool selected = !ListViewApplication->selectedItems().isEmpty();
    for (QPushButton *b : {btnOk, btnEdit, btnRemove})
        b->setEnabled(selected);
    if (selected)
        save();
}

void Tdlg_application::btnAddClick()
{
    Tdlg_application_edit dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The tree takes ownership of the item. The new row is not selected here, so the saving cannot
    // be left to the selection handler.
    ListViewApplication->addTopLevelItem(
        new QTreeWidgetItem({dialog.edt_name->text(), dialog.edt_application->text(),
                             dialog.cb_parameters->currentText()}));
    save();
}

void Tdlg_application::btnEditClick()
{
    // For an empty selection value(0) yields a null pointer, which the check below catches.
    QTreeWidgetItem *item = ListViewApplication->selectedItems().value(0);
    if (!item)
        return;
    Tdlg_application_edit dialog(this);
    dialog.edt_name->setText(item->text(0));
    dialog.edt_application->setText(item->text(1));
    dialog.cb_parameters->setCurrentText(item->text(2));
    if (dialog.exec() != QDialog::Accepted)
        return;
    item->setText(0, dialog.edt_name->text());
    item->setText(1, dialog.edt_application->text());
    item->setText(2, dialog.cb_parameters->currentText());
    save();
}

void Tdlg_application::btnRemoveClick()
{
    QTreeWidgetItem *item = ListViewApplication->selectedItems().value(0);
    if (!item)
        return;
    QApplication::beep();
    if (QMessageBox::question(this, windowTitle(), TfrmConstants::Text(TMsg::lblDeleteApplication),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Deleting an item also takes it out of the tree, so it has to happen before save() collects
    // the rows.
    delete item;
    save();
}

void Tdlg_application::btnOkClick()
{
    const QTreeWidgetItem *item = ListViewApplication->selectedItems().value(0);
    if (!item)
        return;
    const QString program = item->text(1);
    // The arguments go to the process as a list, so a word with spaces needs no quoting. The
    // process is detached and goes on running after the dialog closes.
    const QStringList arguments = RunArguments(item->text(2), ActiveFile);
    // A start that fails is not reported.
    QProcess::startDetached(program, arguments);
    accept();
}

void Tdlg_application::ListViewApplicationDblClick()
{
    // The selection decides, not what lies under the pointer: a double click with nothing selected
    // offers a new entry.
    if (!ListViewApplication->selectedItems().isEmpty())
        btnOkClick();
    else
        btnAddClick();
}

bool Tdlg_application::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListViewApplication->viewport() &&
        event->type() == QEvent::MouseButtonDblClick) {
        ListViewApplicationDblClick();
        return true;
    }
    if (watched == ListViewApplication && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is consumed even without a selection, so it does not travel on to the dialog
            // and its default button.
            if (!ListViewApplication->selectedItems().isEmpty())
                btnOkClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tdlg_application::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
