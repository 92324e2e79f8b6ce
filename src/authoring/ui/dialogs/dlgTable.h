#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
class TDunCombobox2000;
class TFileBrowseField;
class TUpDownBox;

// The table editor: the cells typed into a grid sized by the up-down arrows (never below one row
// and one column), the table's properties with colour buttons, the common fields, and the escape
// of the opening line.
class Tdlg_table : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_table(TInsertionChannel *channel, QWidget *parent = nullptr);

    QTableWidget *TableGrid = nullptr;
    TUpDownBox *edt_cols = nullptr;
    TUpDownBox *edt_rows = nullptr;
    QLineEdit *edt_width = nullptr;
    QCheckBox *CheckBox2 = nullptr; // width in %
    QLineEdit *edt_height = nullptr;
    QCheckBox *CheckBox1 = nullptr; // height in %
    TDunCombobox2000 *cb_align = nullptr;
    QLineEdit *edt_cellpadding = nullptr;
    QLineEdit *edt_cellspacing = nullptr;
    QLineEdit *edt_border = nullptr;
    QLineEdit *edt_bgcolor = nullptr;
    QLineEdit *edt_bordercolor = nullptr;
    QLineEdit *edt_borderlight = nullptr;
    QLineEdit *edt_borderdark = nullptr;
    QLineEdit *edt_bgimage = nullptr;
    TFileBrowseField *BrowseImage = nullptr;
    QLineEdit *edt_datapagesize = nullptr;
    QLineEdit *edt_summary = nullptr;

    TTableFields Fields() const;
    QString BuildText() const override;

private:
    QLineEdit *colorRow(class QFormLayout *form, const char *name, const char *button,
                        const QString &label);
};
