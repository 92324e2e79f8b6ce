#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QTreeWidget;

// The special character dialog: the named entities with their characters and descriptions,
// sorted by character; OK or a double click inserts the selected row's entity.
class Tdlg_specialCharacters : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_specialCharacters(TInsertionChannel *channel, QWidget *parent = nullptr);

    QTreeWidget *lvCharacters = nullptr;

    // The selected row's entity; empty without a selected row.
    QString BuildText() const override;
};
