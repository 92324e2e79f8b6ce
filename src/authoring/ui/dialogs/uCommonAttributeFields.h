#pragma once

#include "authoring/uMarkupDialogTexts.h"

#include <QObject>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QWidget;

// An edit box, or an editable drop-down empty at start (the box given, else a plain one), added
// to a form under its label.
QLineEdit *AddFormEdit(QFormLayout *form, const char *name, const QString &label);
QComboBox *AddFormDropDown(QFormLayout *form, const char *name, const QString &label,
                           const QStringList &items, QComboBox *box = nullptr);

// The nine attribute fields most markup dialogs share: the Advanced page (name, id, language,
// access key, tab index, direction, title) and the CSS page (style, class), empty at start.
class TCommonAttributeFields : public QObject
{
    Q_OBJECT

public:
    explicit TCommonAttributeFields(QObject *parent);

    // The two pages; their owner puts them into its tabs.
    QWidget *AdvancedPage = nullptr;
    QWidget *CssPage = nullptr;

    QLineEdit *edt_style = nullptr;
    QLineEdit *edt_class = nullptr;
    QLineEdit *edt_name = nullptr;
    QLineEdit *edt_id = nullptr;
    QLineEdit *edt_language = nullptr;
    QComboBox *edt_accesskey = nullptr;
    QLineEdit *edt_tab = nullptr;
    QComboBox *edt_dir = nullptr;
    QLineEdit *edt_title = nullptr;

    TCommonAttributes Values() const;
};
