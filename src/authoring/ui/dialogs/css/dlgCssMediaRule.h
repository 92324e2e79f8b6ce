#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class TMediaTypesGroup;

// The @media dialog: the media types of an empty media rule.
class Tdlg_cssmediarule : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_cssmediarule(TInsertionChannel *channel, QWidget *parent = nullptr);

    TMediaTypesGroup *Types = nullptr;

    QString BuildText() const override;
};
