/*
 * Offers the current moment in several text forms, or a single date from a picker, as the text to
 * insert. The two radio buttons choose the source: modeChanged() enables the matching control and
 * BuildText() reads it. List rows stand for TDateRow values by their position, which ties
 * FillList() to BuildText(). The list texts are a preview, as the chosen row is computed again
 * when the text is built.
 */
#include "authoring/ui/dialogs/dlgDatetime.h"

#include "authoring/uUnitDate.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

Tdlg_datetime::Tdlg_datetime(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Date & Time"), parent)
{
    setWindowTitle(tr("Date & Time"));
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *modes = new QHBoxLayout;
    // The doubled ampersand shows as one; a single one would mark a shortcut key.
    rd_datetime = new QRadioButton(tr("Date && Time"));
    rd_datetime->setObjectName(QStringLiteral("rd_datetime"));
    rd_datetime->setChecked(true);
    rd_date = new QRadioButton(tr("Date"));
    rd_date->setObjectName(QStringLiteral("rd_date"));
    modes->addWidget(rd_datetime);
    modes->addWidget(rd_date);
    layout->addLayout(modes);
    ListboxDateTime = new QListWidget;
    ListboxDateTime->setObjectName(QStringLiteral("ListboxDateTime"));
    // Key presses in the list pass through eventFilter() first, which is how Enter gets handled
    // there.
    ListboxDateTime->installEventFilter(this);
    layout->addWidget(ListboxDateTime);
    auto *pickerRow = new QHBoxLayout;
    // The picker starts at this fixed date, not at today, and stays disabled until the date mode
    // is chosen.
    DateTimePicker1 = new QDateEdit(QDate(2005, 1, 1));
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setEnabled(false);
    pickerRow->addWidget(DateTimePicker1, 1);
    btnUpdate = new QPushButton(tr("&Update"));
    btnUpdate->setObjectName(QStringLiteral("btnUpdate"));
    btnUpdate->setAutoDefault(false);
    pickerRow->addWidget(btnUpdate);
    layout->addLayout(pickerRow);
    // No pages: the fields stand in place of the page control.
    PageControl->addTab(page, QString());
    PageControl->tabBar()->hide();

    // btn_ok and btn_cancel are second names for the base dialog's buttons, not new widgets. The
    // object names change with them, so a lookup by name must use the new ones.
    btn_ok = btnOk;
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setEnabled(false);
    btn_cancel = btnCancel;
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));

    // One connection covers both directions, since the radio buttons exclude each other and each
    // switch toggles rd_datetime.
    connect(rd_datetime, &QRadioButton::toggled, this, &Tdlg_datetime::modeChanged);
    connect(btnUpdate, &QPushButton::clicked, this, &Tdlg_datetime::FillList);
    // This turns OK on and never off. The empty check matters because losing the selection sends
    // the same signal.
    connect(ListboxDateTime, &QListWidget::itemSelectionChanged, this, [this] {
        if (!ListboxDateTime->selectedItems().isEmpty())
            btn_ok->setEnabled(true);
    });
    connect(ListboxDateTime, &QListWidget::itemDoubleClicked, this, &Tdlg_datetime::accept);
    FillList();
}

void Tdlg_datetime::FillList()
{
    ListboxDateTime->clear();
    // The clock is read once, so all rows describe the same moment.
    const QDateTime now = DateClock();
    // Rows must be added in TDateRow order from 0, because BuildText() turns the row number back
    // into a TDateRow.
    for (int row = 0; row < kDateRowCount; ++row)
        ListboxDateTime->addItem(DateRowText(TDateRow(row), now));
}

// A picker holds a date at all times, so the date mode enables OK straight away. Going back to the
// list does not disable it again.
void Tdlg_datetime::modeChanged()
{
    const bool date = rd_date->isChecked();
    DateTimePicker1->setEnabled(date);
    ListboxDateTime->setEnabled(!date);
    if (date)
        btn_ok->setEnabled(true);
}

// In date mode the list is ignored. Otherwise no selected row gives an empty text.
QString Tdlg_datetime::BuildText() const
{
    if (rd_date->isChecked())
        return DateShortText(DateTimePicker1->date());
    const QList<QListWidgetItem *> chosen = ListboxDateTime->selectedItems();
    if (chosen.isEmpty())
        return QString();
    // Reads the clock anew: a list filled at 10:15 and confirmed at 10:17 gives the row's text for
    // 10:17.
    return DateRowText(TDateRow(ListboxDateTime->row(chosen.first())), DateClock());
}

bool Tdlg_datetime::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the list presses OK, also while OK is still disabled.
    if (watched == ListboxDateTime && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Returning true ends the
        // event here, so the list does not handle the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return TMarkupDialog::eventFilter(watched, event);
}

void ExecuteDateTimeDialog(TInsertionChannel *channel, QWidget *parent)
{
    (new Tdlg_datetime(channel, parent))->exec();
}
