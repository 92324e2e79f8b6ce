/*
 * Shows the main window's commands and toolbars on two tabs and writes the user's choices back to
 * them on OK. The constructor fills a table with one key editor per action and a checkable list
 * with one entry per toolbar. Row numbers tie both to FActions and FToolbars, so accept() walks
 * them by index; until then the edits live only in the widgets.
 */
#include "app/docking/dlgCustomize.h"

#include "app/mainform/uMainActions.h"
#include "app/mainform/uShortcutRouter.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

TdlgCustomize::TdlgCustomize(TMainActions *actions, const QList<QToolBar *> &toolbars,
                             QWidget *parent)
    : QDialog(parent), FToolbars(toolbars), FTable(new QTableWidget(this)),
      FToolbarList(new QListWidget(this))
{
    setObjectName(QStringLiteral("dlgCustomize"));
    setWindowTitle(tr("Customize"));
    resize(560, 520);
    // Without an action source FActions stays empty, so the table gets no rows and only the
    // toolbar tab has content.
    if (actions)
        FActions = actions->Actions();

    FTable->setObjectName(QStringLiteral("CommandTable"));
    FTable->setColumnCount(2);
    FTable->setHorizontalHeaderLabels({tr("Command"), tr("Shortcut")});
    FTable->setRowCount(int(FActions.size()));
    FTable->verticalHeader()->hide();
    FTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    FTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    FTable->setSelectionMode(QAbstractItemView::NoSelection);
    for (int row = 0; row < FActions.size(); ++row) {
        QAction *action = FActions[row];
        QString caption = TShortcutRouter::BaseCaption(action);
        caption.remove(QLatin1Char('&'));
        // The mnemonic mark is gone by now, so "&Open" shows as "Open"; an action with no caption
        // is listed under its object name.
        auto *item = new QTableWidgetItem(caption.isEmpty() ? action->objectName() : caption);
        item->setFlags(Qt::ItemIsEnabled);
        item->setToolTip(action->objectName());
        FTable->setItem(row, 0, item);
        auto *edit = new QKeySequenceEdit(action->shortcut(), FTable);
        edit->setObjectName(action->objectName());
        edit->setClearButtonEnabled(true);
        // The table takes ownership of the editor, and KeyEdit() later finds it by this row and
        // column 1.
        FTable->setCellWidget(row, 1, edit);
    }

    FToolbarList->setObjectName(QStringLiteral("ToolbarList"));
    for (QToolBar *tb : std::as_const(FToolbars)) {
        auto *item = new QListWidgetItem(tb->windowTitle(), FToolbarList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // isVisibleTo ignores whether the main window itself is showing, so a toolbar that is
        // merely waiting for its parent still counts as checked.
        item->setCheckState(tb->isVisibleTo(tb->parentWidget()) ? Qt::Checked : Qt::Unchecked);
    }

    auto *tabs = new QTabWidget(this);
    tabs->addTab(FTable, tr("Commands"));
    tabs->addTab(FToolbarList, tr("Toolbars"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}

QKeySequenceEdit *TdlgCustomize::KeyEdit(int row) const
{
    return qobject_cast<QKeySequenceEdit *>(FTable->cellWidget(row, 1));
}

void TdlgCustomize::accept()
{
    for (int row = 0; row < FActions.size(); ++row) {
        if (QKeySequenceEdit *edit = KeyEdit(row)) {
            // One key per command, as the menus show it.
            const QKeySequence keys = edit->keySequence();
            // Only the first chord is kept: "Ctrl+K, Ctrl+C" becomes "Ctrl+K". An empty editor
            // clears the action's shortcut.
            FActions[row]->setShortcut(keys.isEmpty() ? QKeySequence() : QKeySequence(keys[0]));
        }
    }
    for (int i = 0; i < FToolbars.size() && i < FToolbarList->count(); ++i)
        FToolbars[i]->setVisible(FToolbarList->item(i)->checkState() == Qt::Checked);
    QDialog::accept();
}
