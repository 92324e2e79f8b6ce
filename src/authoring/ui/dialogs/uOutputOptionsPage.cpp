/*
 * Shows how the finished text is to be written out: escaped or not, enclosed in quotes or not, and
 * with which trim. Two exclusive button groups hold the quote and trim choices, both starting at
 * None, and enableTrim ties the second to the first. Options turns the checked buttons into a
 * TOutputOptions for the dialogs' Fields methods.
 */
#include "authoring/ui/dialogs/uOutputOptionsPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The group makes the buttons exclusive and the layout only places them; the group box behind the
// layout becomes their parent.
QRadioButton *addRadio(QVBoxLayout *layout, QButtonGroup *group, const char *name,
                       const QString &caption)
{
    auto *button = new QRadioButton(caption);
    button->setObjectName(QLatin1String(name));
    group->addButton(button);
    layout->addWidget(button);
    return button;
}

} // namespace

TOutputOptionsPage::TOutputOptionsPage(const QString &escapeCaption, bool trimFollowsQuotes)
{
    auto *layout = new QVBoxLayout(this);
    chk_escape = new QCheckBox(escapeCaption);
    chk_escape->setObjectName(QStringLiteral("chk_escape"));
    layout->addWidget(chk_escape);

    auto *enclosed = new QGroupBox(tr(" Enclosed with  "));
    auto *enclosedLayout = new QVBoxLayout(enclosed);
    // Quotes and trims need separate groups, or choosing a trim would clear the quote choice.
    auto *quotes = new QButtonGroup(this);
    rb_output_none = addRadio(enclosedLayout, quotes, "rb_output_none", tr("None"));
    rb_output_single_quotes =
        addRadio(enclosedLayout, quotes, "rb_output_single_quotes", tr("Single quotes"));
    rb_output_double_quotes =
        addRadio(enclosedLayout, quotes, "rb_output_double_quotes", tr("Double quotes"));
    rb_output_none->setChecked(true);

    auto *trim = new QGroupBox(tr(" Trim "));
    auto *trimLayout = new QVBoxLayout(trim);
    auto *trims = new QButtonGroup(this);
    rb_output_trim_none = addRadio(trimLayout, trims, "rb_output_trim_none", tr("None"));
    rb_output_trim_tab = addRadio(trimLayout, trims, "rb_output_trim_tab", tr("Tab \\t"));
    rb_output_trim_line = addRadio(trimLayout, trims, "rb_output_trim_line", tr("New line \\n"));
    rb_output_trim_return =
        addRadio(trimLayout, trims, "rb_output_trim_return", tr("Carriage return \\r"));
    rb_output_trim_none->setChecked(true);
    // The trim box sits inside the quote box, below its three buttons.
    enclosedLayout->addWidget(trim);
    layout->addWidget(enclosed);
    layout->addStretch();

    // Must follow the setChecked calls, since enableTrim reads rb_output_none; with None checked,
    // the trim buttons start disabled.
    enableTrim();
    if (trimFollowsQuotes)
        connect(quotes, &QButtonGroup::buttonToggled, this, [this] { enableTrim(); });
}

void TOutputOptionsPage::enableTrim()
{
    // Disabling leaves the check marks alone, so an earlier trim choice is still there when the
    // buttons are enabled again.
    const bool on = !rb_output_none->isChecked();
    for (QRadioButton *button :
         {rb_output_trim_none, rb_output_trim_tab, rb_output_trim_line, rb_output_trim_return})
        button->setEnabled(on);
}

TOutputOptions TOutputOptionsPage::Options() const
{
    // Quote and Trim keep the defaults of TOutputOptions unless a button other than None is
    // checked. Double quotes with New line, for example, gives TOutputQuote::Double and
    // TOutputTrim::NewLine.
    TOutputOptions options;
    options.Escape = chk_escape->isChecked();
    if (rb_output_single_quotes->isChecked())
        options.Quote = TOutputQuote::Single;
    else if (rb_output_double_quotes->isChecked())
        options.Quote = TOutputQuote::Double;
    // Tested apart from the quotes, because the two choices are separate fields of the result.
    if (rb_output_trim_tab->isChecked())
        options.Trim = TOutputTrim::Tab;
    else if (rb_output_trim_line->isChecked())
        options.Trim = TOutputTrim::NewLine;
    else if (rb_output_trim_return->isChecked())
        options.Trim = TOutputTrim::Return;
    return options;
}
