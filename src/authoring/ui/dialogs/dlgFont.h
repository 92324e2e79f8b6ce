#pragma once

#include "authoring/uFormatDialogTexts.h"
#include "authoring/ui/dialogs/uMarkupDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QSpinBox;
class TDunFontListBox2000;

// The font editor: the text captured at opening (the channel's FontHolder) formatted with a font
// or p element, phrase elements and a span of letter and spacing styles.
class Tdlg_font : public TMarkupDialog
{
    Q_OBJECT

public:
    explicit Tdlg_font(TInsertionChannel *channel, QWidget *parent = nullptr);

    QPlainTextEdit *memo_text = nullptr;
    QLineEdit *edt_font = nullptr;
    TDunFontListBox2000 *lb_fontlist = nullptr;
    QCheckBox *chk_preview = nullptr;
    QLineEdit *size = nullptr;
    QListWidget *lb_size = nullptr;
    QLineEdit *edt_colorvalue = nullptr;
    QCheckBox *chk_bold = nullptr;
    QCheckBox *chk_italic = nullptr;
    QCheckBox *chk_underline = nullptr;
    QCheckBox *chk_strike = nullptr;
    QCheckBox *chk_sup = nullptr;
    QCheckBox *chk_sub = nullptr;
    QCheckBox *chk_blink = nullptr;
    QCheckBox *chk_smallcaps = nullptr;
    QCheckBox *chk_allcaps = nullptr;
    QCheckBox *chk_capitalize = nullptr;
    QCheckBox *chk_hidden = nullptr;
    QCheckBox *chk_strong = nullptr;
    QCheckBox *chk_em = nullptr;
    QCheckBox *chk_sample = nullptr;
    QCheckBox *chk_def = nullptr;
    QCheckBox *chk_citation = nullptr;
    QCheckBox *chk_var = nullptr;
    QCheckBox *chk_kbd = nullptr;
    QCheckBox *chk_code = nullptr;
    QComboBox *ComboBox1 = nullptr; // position
    QComboBox *ComboBox2 = nullptr; // spacing
    QSpinBox *Edit1 = nullptr;      // spacing points
    QComboBox *cbOutput = nullptr;
    QLineEdit *edt_pointsize = nullptr;

    TFontFields Fields() const;
    QString BuildText() const override;

private:
    QCheckBox *styleBox(const char *name, const QString &caption);
};

// The font editor on the active document: its selection becomes the text to format.
void ExecuteFontDialog(TInsertionChannel *channel, QWidget *parent = nullptr);
