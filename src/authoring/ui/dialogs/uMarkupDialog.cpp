/*
 * Provides the frame and the life cycle of the markup dialogs. A derived constructor adds its
 * pages in the order the tabs should show, along with the common fields and an escape option where
 * it needs them. On Ok, accept calls the derived BuildText and passes the text to the channel's
 * MemoInsert before the dialog closes.
 */
#include "authoring/ui/dialogs/uMarkupDialog.h"

#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uOutputOptionsPage.h"
#include "authoring/ui/uInsertionChannel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Both out pointers are written without a check, so they must not be null. The captions name the
// TMarkupDialog context because a free function has no tr of its own.
QDialogButtonBox *NewOkCancelButtons(QDialog *dialog, QPushButton **ok, QPushButton **cancel)
{
    auto *buttons = new QDialogButtonBox;
    *ok = buttons->addButton(QCoreApplication::translate("TMarkupDialog", "Ok"),
                             QDialogButtonBox::AcceptRole);
    (*ok)->setObjectName(QStringLiteral("btnOk"));
    (*ok)->setDefault(true);
    *cancel = buttons->addButton(QCoreApplication::translate("TMarkupDialog", "Cancel"),
                                 QDialogButtonBox::RejectRole);
    (*cancel)->setObjectName(QStringLiteral("btnCancel"));
    // QDialog::accept is virtual, so for a TMarkupDialog this connection reaches its override and
    // the text is inserted.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

TMarkupDialog::TMarkupDialog(TInsertionChannel *channel, const QString &caption, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), Channel(channel)
{
    // The dialog frees itself on closing, so it must be created with new and not used after it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    FLayout = new QVBoxLayout(this);
    HeaderPanel = new QLabel(caption);
    HeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
    QFont font = HeaderPanel->font();
    font.setBold(true);
    HeaderPanel->setFont(font);
    FLayout->addWidget(HeaderPanel);
    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    FLayout->addWidget(PageControl);

    QDialogButtonBox *buttons = NewOkCancelButtons(this, &btnOk, &btnCancel);
    FLayout->addWidget(buttons);
}

QWidget *TMarkupDialog::AddPage(const QString &caption)
{
    auto *page = new QWidget;
    PageControl->addTab(page, caption);
    return page;
}

// Meant for a dialog with a single page: the page is still a tab, but the tab bar is hidden and
// document mode drops the frame around it.
QWidget *TMarkupDialog::AddPlainPage()
{
    QWidget *page = AddPage(QString());
    PageControl->tabBar()->hide();
    PageControl->setDocumentMode(true);
    return page;
}

void TMarkupDialog::AddCommonPages()
{
    // Common is owned by the dialog, while its two pages pass to the tab control.
    Common = new TCommonAttributeFields(this);
    PageControl->addTab(Common->AdvancedPage, tr("Advanced"));
    PageControl->addTab(Common->CssPage, tr("CSS"));
}

void TMarkupDialog::AddOutputPage(bool trimFollowsQuotes)
{
    Output =
        new TOutputOptionsPage(tr("Escape all double quotes \" characters"), trimFollowsQuotes);
    // Points at the page's own check box, so code can read chk_escape wherever it sits. A dialog
    // uses either this or AddEscapeBelow, since both set the same pointer.
    chk_escape = Output->chk_escape;
    PageControl->addTab(Output, tr("Output"));
}

void TMarkupDialog::AddEscapeBelow(const QString &caption)
{
    chk_escape = new QCheckBox(caption);
    chk_escape->setObjectName(QStringLiteral("chk_escape"));
    // The header is at index 0 and the page control at 1, so the box goes in at 2 and pushes the
    // buttons down to 3.
    FLayout->insertWidget(FLayout->indexOf(PageControl) + 1, chk_escape);
}

int TMarkupDialog::HtmlVersion() const
{
    // An ending of exactly ">" gives 0, and any other ending gives 3. It is read from the channel
    // at each call.
    return Channel->EmptyElementEnding() == QStringLiteral(">") ? 0 : 3;
}

void TMarkupDialog::accept()
{
    // The fields must be read before the base call, which closes the dialog and so leads to its
    // deletion.
    Channel->MemoInsert->SetText(BuildText());
    QDialog::accept();
}

void TMarkupDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres on the free area of the primary screen at each show. With an area of 1920 by 1040 at
    // the origin and a dialog of 400 by 300, the centres are (959, 519) and (199, 149), so it
    // moves to (760, 370).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
