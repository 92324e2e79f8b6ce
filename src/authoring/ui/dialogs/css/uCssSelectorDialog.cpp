/*
 * Lays out the common page of the selector dialogs and turns their selector into an inserted CSS
 * rule. Derived constructors add their rows to Form through the two Add methods. BuildText() and
 * accept() both ask the virtual Selector() for the result, so a derived class supplies nothing
 * more than its rows and that method.
 */
#include "authoring/ui/dialogs/css/uCssSelectorDialog.h"

#include "authoring/uScriptStyleInsertTexts.h"
#include "authoring/ui/uInsertionChannel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

// Form exists when this constructor ends, so derived constructors can add rows at once.
TCssSelectorDialog::TCssSelectorDialog(TInsertionChannel *channel, const QString &section,
                                       QWidget *parent)
    : TMarkupDialog(channel, tr("CSS: Create Selector"), parent)
{
    auto *layout = new QVBoxLayout(AddPlainPage());
    SectionLabel = new QLabel(section);
    SectionLabel->setObjectName(QStringLiteral("SectionLabel"));
    QFont font = SectionLabel->font();
    font.setBold(true);
    SectionLabel->setFont(font);
    layout->addWidget(SectionLabel);
    Form = new QFormLayout;
    layout->addLayout(Form);
}

QTreeWidget *TCssSelectorDialog::AddElementList(const char *name, const QString &label)
{
    auto *list = new QTreeWidget;
    list->setObjectName(QLatin1String(name));
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The item's constructor appends it to the list, which then owns it.
    for (const QString &element : CssSelectorElements())
        new QTreeWidgetItem(list, {element});
    Form->addRow(label, list);
    return list;
}

QLineEdit *TCssSelectorDialog::AddSelectorField(const char *name, const QString &label)
{
    auto *field = new QLineEdit;
    field->setObjectName(QLatin1String(name));
    Form->addRow(label, field);
    return field;
}

QString TCssSelectorDialog::SelectedEntry(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

QString TCssSelectorDialog::BuildText() const
{
    QString selector;
    return Selector(&selector) ? selector : QString();
}

// An incomplete selector returns before QDialog::accept(), so the dialog stays open with its
// input. Otherwise the rule's two halves go around the selection and the dialog closes.
void TCssSelectorDialog::accept()
{
    QString selector;
    if (!Selector(&selector))
        return;
    const TInsertWrapText rule = CssRuleText(selector, Channel->IndentText());
    Channel->WrapSelection(rule.Before, rule.After);
    QDialog::accept();
}
