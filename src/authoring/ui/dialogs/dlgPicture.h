#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class TFileBrowseField;

// The image dialog: src (always written), alt, size, spacing, alignment and the map name, with a
// preview of the picture chosen by browsing, whose size fills the width and height boxes.
class Tdlg_picture : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_picture(TInsertionChannel *channel, QWidget *parent = nullptr);

    QLineEdit *edt_url = nullptr;
    TFileBrowseField *Browse = nullptr;
    QLineEdit *edt_alternativetext = nullptr;
    QLineEdit *edt_mapname = nullptr;
    QLineEdit *edt_height = nullptr;
    QLineEdit *edt_width = nullptr;
    QLineEdit *edt_border = nullptr;
    QLineEdit *edt_vspace = nullptr;
    QLineEdit *edt_hspace = nullptr;
    QComboBox *cb_align = nullptr;
    QLabel *Image1 = nullptr;

    TPictureFields Fields() const;
    QString BuildText() const override;

    // The picture filter of the browse dialogs.
    static QString PictureFilter();
    // Loads a chosen picture into the preview and its size into the boxes; false (nothing
    // changed) when the file is no picture.
    static bool LoadPicture(const QString &file, QLabel *preview, QLineEdit *width,
                            QLineEdit *height);
};
