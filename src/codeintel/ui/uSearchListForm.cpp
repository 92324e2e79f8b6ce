/*
 * Offers a sorted list of entries and hands back the number stored with the chosen one. The caller
 * fills it with AddEntry and reads SelectedValue afterwards; the Open button, a double click, and
 * Return or Enter in the list all end in the same accept.
 */
#include "codeintel/ui/uSearchListForm.h"

#include "shell/ui/uGeneralUi.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TSearchListForm::TSearchListForm(QWidget *parent)
    : QDialog(parent), HeaderPanel(NewDialogHeader(tr("Select File"))),
      SrcList(new QListWidget(this)), btnOk(new QPushButton(tr("Open"), this)),
      btnCancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("frmCodeExplorerSelectFile"));
    setWindowTitle(tr("Select File"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(480, 260);

    HeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
    HeaderPanel->setMargin(6);

    SrcList->setObjectName(QStringLiteral("SrcList"));
    SrcList->setSortingEnabled(true);
    SrcList->installEventFilter(this);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SrcList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(HeaderPanel);
    auto *list = new QVBoxLayout;
    list->setContentsMargins(8, 0, 8, 0);
    list->addWidget(SrcList, 1);
    layout->addLayout(list, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 0);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Relies on the resize above: 480 by 260 has its centre at (239, 129), so an available area
    // centred at (959, 519) puts the dialog at (720, 390). Without a parent no position is set.
    if (const QScreen *screen = parent ? parent->screen() : nullptr)
        move(screen->availableGeometry().center() - rect().center());
}

// The list sorts while it is filled, so a row does not tell the order of adding and the value has
// to travel with the entry. After "b" with 0 and "a" with 1, row 0 holds 1.
void TSearchListForm::AddEntry(const QString &text, int value)
{
    auto *entry = new QListWidgetItem(text);
    entry->setData(Qt::UserRole, value);
    SrcList->addItem(entry);
}

int TSearchListForm::SelectedValue() const
{
    const QListWidgetItem *entry = SrcList->currentItem();
    return entry && entry->isSelected() ? entry->data(Qt::UserRole).toInt() : -1;
}

bool TSearchListForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SrcList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
