#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TUpDownBox;

// The window.open dialog: the address, the window's name, its features and its size.
class Tdlg_openwindow : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_openwindow(TInsertionChannel *channel, QWidget *parent = nullptr);

    QLineEdit *Edit2 = nullptr; // the name
    QComboBox *Edit1 = nullptr; // the address
    QPushButton *btnBrowse = nullptr;
    QCheckBox *CheckBox1 = nullptr; // Toolbar
    QCheckBox *CheckBox2 = nullptr; // Menubar
    QCheckBox *CheckBox3 = nullptr; // Status Bar
    QCheckBox *CheckBox4 = nullptr; // Directories
    QCheckBox *CheckBox5 = nullptr; // Scrollbars
    QCheckBox *CheckBox6 = nullptr; // Resizeable
    QCheckBox *CheckBox7 = nullptr; // Location
    QCheckBox *CheckBox8 = nullptr; // Copy History
    TUpDownBox *sEdit1 = nullptr;   // width
    TUpDownBox *sEdit2 = nullptr;   // height

    // A file chosen with "...": its whole path becomes the address.
    void FileChosen(const QString &file);

    TOpenWindowFields Fields() const;
    QString BuildText() const override;
};
