#pragma once

#include "authoring/uMarkupDialogTexts.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TCommonAttributeFields;
class TInsertionChannel;
class TOutputOptionsPage;

// "Ok" (the default button) and "Cancel" of a dialog, accepting and rejecting it.
QDialogButtonBox *NewOkCancelButtons(QDialog *dialog, QPushButton **ok, QPushButton **cancel);

// The shape every markup insertion dialog shares: a header bar with the dialog's caption, a page
// control, "Ok" (the default button) and "Cancel". It is a tool window in the centre of the
// screen above the other windows, made per command and freed when it closes. Escape closes it as
// Cancel does. OK builds the dialog's text and hands it to the insertion buffer, which puts it at
// the active document's caret in place of the selection.
class TMarkupDialog : public QDialog
{
    Q_OBJECT

public:
    TMarkupDialog(TInsertionChannel *channel, const QString &caption, QWidget *parent = nullptr);

    QLabel *HeaderPanel = nullptr;
    QTabWidget *PageControl = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    // The common fields (Advanced and CSS pages) and the Output page, where the dialog has them.
    TCommonAttributeFields *Common = nullptr;
    TOutputOptionsPage *Output = nullptr;
    // The escape check box, on the Output page or below the pages.
    QCheckBox *chk_escape = nullptr;

    // The finished text of the fields as they stand.
    virtual QString BuildText() const = 0;

    void accept() override;

protected:
    // A new page of the page control.
    QWidget *AddPage(const QString &caption);
    // The one page of a dialog without tabs.
    QWidget *AddPlainPage();
    void AddCommonPages();
    void AddOutputPage(bool trimFollowsQuotes);
    // The escape check box below the pages.
    void AddEscapeBelow(const QString &caption);
    // The empty-element ending of the markup version setting.
    int HtmlVersion() const;

    void showEvent(QShowEvent *event) override;

    TInsertionChannel *Channel;

private:
    QVBoxLayout *FLayout;
};
