#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QLineEdit;
class TFileBrowseField;
class TMediaTypesGroup;

// The @import dialog: a file, the media types and the escape option.
class Tdlg_cssimportrule : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_cssimportrule(TInsertionChannel *channel, QWidget *parent = nullptr);

    QLineEdit *edt_url = nullptr;
    TFileBrowseField *Browse = nullptr;
    TMediaTypesGroup *Types = nullptr;

    QString BuildText() const override;
};
