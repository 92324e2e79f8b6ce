#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class TFileBrowseField;
class TUpDownBox;

// The list editor: ordered or unordered, the items typed into a one-column grid sized by the
// up-down arrows (never below one row), the type, the start number or the picture.
class Tdlg_list : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_list(TInsertionChannel *channel, QWidget *parent = nullptr);

    QTableWidget *StringGrid1 = nullptr;
    TUpDownBox *sEdit1 = nullptr; // the number of items
    QRadioButton *OptionsOL = nullptr;
    QRadioButton *OptionsUL = nullptr;
    QComboBox *sComboBox1 = nullptr;   // ordered types
    QComboBox *sComboBox2 = nullptr;   // unordered types
    TUpDownBox *PlusEdit971 = nullptr; // the start number
    QLineEdit *URL = nullptr;
    TFileBrowseField *BrowsePicture = nullptr;

    TListFields Fields() const;
    QString BuildText() const override;

private:
    void typeChanged();
};
