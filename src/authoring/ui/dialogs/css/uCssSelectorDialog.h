#pragma once

#include "authoring/ui/dialogs/uMarkupDialog.h"

class QFormLayout;
class QLineEdit;
class QTreeWidget;

// The shape of the selector wizards: the header "CSS: Create Selector", a bold section label and
// lists of element names. OK puts an empty rule with the built selector around the selection
// (the selection becomes the rule's body), or does nothing while the selector is incomplete.
class TCssSelectorDialog : public TMarkupDialog
{
    Q_OBJECT

public:
    TCssSelectorDialog(TInsertionChannel *channel, const QString &section, QWidget *parent);

    QLabel *SectionLabel = nullptr;

    // The selector to insert; false while the dialog cannot insert.
    virtual bool Selector(QString *selector) const = 0;
    QString BuildText() const override;
    void accept() override;

protected:
    // The page's form, for the lists and fields.
    QFormLayout *Form = nullptr;
    // A list of the element names, nothing selected, under its label.
    QTreeWidget *AddElementList(const char *name, const QString &label);
    QLineEdit *AddSelectorField(const char *name, const QString &label);
    // The text of the entry selected in a list; empty without one.
    static QString SelectedEntry(const QTreeWidget *list);
};
