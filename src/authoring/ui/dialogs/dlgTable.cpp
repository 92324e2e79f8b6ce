/*
 * Lets the user type a table's cells into a grid and set its attributes, then turns both into
 * markup. The two number boxes drive the size of the grid, while the other inputs are simply held
 * until they are needed. Fields gathers everything into one TTableFields, taking the size from the
 * boxes and the texts from the grid, and BuildText hands that to TableText. The constructor has to
 * create each input that Fields reads, since none of them is tested for null there.
 */
#include "authoring/ui/dialogs/dlgTable.h"

#include "authoring/ui/controls/uColorDialog.h"
#include "authoring/ui/controls/uDunCombobox2000.h"
#include "authoring/ui/controls/uUpDownBox.h"
#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uFileBrowseField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The edit has no parent yet; the layout it is put into gives it one. It serves the edits that
// share a form row with another widget, while AddFormEdit is used for those with a labelled row of
// their own.
QLineEdit *newEdit(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QWidget *row(std::initializer_list<QWidget *> widgets)
{
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    // Without margins the widgets line up with the single fields in the form's other rows.
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    return holder;
}

} // namespace

Tdlg_table::Tdlg_table(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Table Editor"), parent)
{
    auto *general = new QFormLayout(AddPage(tr(" General ")));
    TableGrid = new QTableWidget(1, 1);
    TableGrid->setObjectName(QStringLiteral("TableGrid"));
    TableGrid->setTabKeyNavigation(true);
    edt_cols = new TUpDownBox(0, 100, 1);
    edt_cols->setObjectName(QStringLiteral("edt_cols"));
    edt_rows = new TUpDownBox(0, 100, 1);
    edt_rows->setObjectName(QStringLiteral("edt_rows"));
    general->addRow(tr("Cols:"), edt_cols);
    general->addRow(tr("Rows:"), edt_rows);
    general->addRow(TableGrid);
    // The grid follows the arrows at once and a typed number once it is entered (Enter, or the
    // box left), so typing "12" does not pass through one column and lose the cells beyond it.
    connect(edt_cols, &TUpDownBox::Stepped, this,
            [this](int value) { TableGrid->setColumnCount(qMax(1, value)); });
    // The lower limit of 1 matters because a box can stand at 0, which would leave a grid without
    // cells to type in.
    connect(edt_rows, &TUpDownBox::Stepped, this,
            [this](int value) { TableGrid->setRowCount(qMax(1, value)); });
    // Shrinking the grid discards the cells outside it: going from 5 columns to 3 loses the texts
    // of the last two, and growing back to 5 shows them empty.
    connect(edt_cols, &QSpinBox::editingFinished, this,
            [this] { TableGrid->setColumnCount(qMax(1, edt_cols->value())); });
    connect(edt_rows, &QSpinBox::editingFinished, this,
            [this] { TableGrid->setRowCount(qMax(1, edt_rows->value())); });

    auto *props = new QFormLayout(AddPage(tr(" Properties")));
    edt_width = newEdit("edt_width");
    CheckBox2 = new QCheckBox(QStringLiteral("%"));
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    props->addRow(tr("Width:"), row({edt_width, CheckBox2}));
    edt_height = newEdit("edt_height");
    CheckBox1 = new QCheckBox(QStringLiteral("%"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    props->addRow(tr("Height:"), row({edt_height, CheckBox1}));
    cb_align = new TDunCombobox2000;
    cb_align->setObjectName(QStringLiteral("cb_align"));
    cb_align->SetFlat(true);
    cb_align->setEditable(true);
    // The empty entry added at the end is the one selected next, so the alignment starts out
    // blank. Being editable, the box also takes a value that is not in the list.
    cb_align->addItems(PictureAlignItems() + QStringList{QString()});
    cb_align->setCurrentIndex(cb_align->count() - 1);
    props->addRow(tr("Alignment:"), cb_align);
    edt_cellpadding = AddFormEdit(props, "edt_cellpadding", tr("Cellpadding:"));
    edt_cellspacing = AddFormEdit(props, "edt_cellspacing", tr("Cellspacing:"));
    edt_border = AddFormEdit(props, "edt_border", tr("Border:"));
    edt_bgcolor = colorRow(props, "edt_bgcolor", "btn_bgcolor", tr("BG Color:"));
    edt_bordercolor = colorRow(props, "edt_bordercolor", "btn_bordercolor", tr("Border Color:"));
    edt_borderlight = colorRow(props, "edt_borderlight", "btn_borderlight", tr("Border Light:"));
    edt_borderdark = colorRow(props, "edt_borderdark", "btn_borderdark", tr("Border Dark:"));
    edt_bgimage = newEdit("edt_bgimage");
    BrowseImage = new TFileBrowseField(edt_bgimage, tr("All Files (*.*)|*.*"), this);
    props->addRow(tr("BG Image:"), BrowseImage->Row);

    // The lines below reach the pages through Common and look up their tabs by page, so this call
    // has to stay ahead of them.
    AddCommonPages();
    PageControl->setTabText(PageControl->indexOf(Common->AdvancedPage), tr(" Advanced "));
    PageControl->setTabText(PageControl->indexOf(Common->CssPage), tr(" CSS "));
    // The advanced page must keep a form layout: the cast gives null for any other kind, and two
    // rows are added through the result.
    auto *advanced = qobject_cast<QFormLayout *>(Common->AdvancedPage->layout());
    edt_datapagesize = AddFormEdit(advanced, "edt_datapagesize", tr("Datapage Size:"));
    edt_summary = AddFormEdit(advanced, "edt_summary", tr("Summary:"));
    AddEscapeBelow(tr("Escape all \" characters (PHP)"));
}

// Adds a row with an edit and its colour button, and returns the edit alone, since Fields needs
// only its text.
QLineEdit *Tdlg_table::colorRow(QFormLayout *form, const char *name, const char *button,
                                const QString &label)
{
    QLineEdit *edit = newEdit(name);
    QPushButton *choose = NewColorButton(edit, button, this);
    form->addRow(label, row({edit, choose}));
    return edit;
}

TTableFields Tdlg_table::Fields() const
{
    TTableFields f;
    // Drops whatever rows a new TTableFields starts with, so the result holds the grid's rows
    // only.
    f.Rows.clear();
    // The size the boxes say, typed or stepped: a number still being typed counts too.
    const int rows = qMax(1, edt_rows->value());
    const int columns = qMax(1, edt_cols->value());
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            // The grid has no item for a cell that was never filled, nor for one outside its
            // present size; both give an empty string. With the boxes at 2 rows and 3 columns and
            // a grid still 1 by 1, the result is two rows of three texts, of which only the first
            // can be filled.
            const QTableWidgetItem *item = TableGrid->item(r, c);
            cells << (item ? item->text() : QString());
        }
        f.Rows << cells;
    }
    f.Width = edt_width->text();
    f.WidthPercent = CheckBox2->isChecked();
    f.Height = edt_height->text();
    f.HeightPercent = CheckBox1->isChecked();
    f.Align = cb_align->currentText();
    f.CellPadding = edt_cellpadding->text();
    f.CellSpacing = edt_cellspacing->text();
    f.Border = edt_border->text();
    f.BgColor = edt_bgcolor->text();
    f.BorderColor = edt_bordercolor->text();
    f.BorderLight = edt_borderlight->text();
    f.BorderDark = edt_borderdark->text();
    f.BgImage = edt_bgimage->text();
    f.DataPageSize = edt_datapagesize->text();
    f.Summary = edt_summary->text();
    f.Common = Common->Values();
    f.Escape = chk_escape->isChecked();
    return f;
}

QString Tdlg_table::BuildText() const
{
    return TableText(Fields());
}
