#pragma once

#include "authoring/ui/dialogs/css/uCssSelectorDialog.h"

class QRadioButton;

// The class or id selector wizard: an element with a class or an id name.
class Tdlg_css_selector_class : public TCssSelectorDialog
{
    Q_OBJECT

public:
    explicit Tdlg_css_selector_class(TInsertionChannel *channel, QWidget *parent = nullptr);

    QTreeWidget *cssCLASS = nullptr;
    QLineEdit *cssCLASSedit1 = nullptr; // the selector
    QRadioButton *RadioClass = nullptr;
    QRadioButton *RadioId = nullptr;
    QLineEdit *cssCLASSedit2 = nullptr; // the class or id name

    // The selected entry with "." or "#" and the name; nothing without a selected entry.
    void actClassExecute();
    // Inserts whatever the selector field holds.
    bool Selector(QString *selector) const override;
};
