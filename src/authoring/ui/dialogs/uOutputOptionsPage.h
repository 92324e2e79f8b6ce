#pragma once

#include "authoring/uMarkupDialogTexts.h"

#include <QWidget>

class QCheckBox;
class QRadioButton;

// The Output page: the escape check box, the enclosing quotes and the Trim suffix. The Trim
// buttons start disabled; where the dialog lets them follow the quotes, choosing quotes enables
// them and None disables them again (the chosen one stays chosen).
class TOutputOptionsPage : public QWidget
{
    Q_OBJECT

public:
    TOutputOptionsPage(const QString &escapeCaption, bool trimFollowsQuotes);

    QCheckBox *chk_escape = nullptr;
    QRadioButton *rb_output_none = nullptr;
    QRadioButton *rb_output_single_quotes = nullptr;
    QRadioButton *rb_output_double_quotes = nullptr;
    QRadioButton *rb_output_trim_none = nullptr;
    QRadioButton *rb_output_trim_tab = nullptr;
    QRadioButton *rb_output_trim_line = nullptr;
    QRadioButton *rb_output_trim_return = nullptr;

    TOutputOptions Options() const;

private:
    void enableTrim();
};
