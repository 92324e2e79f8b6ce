/*
 * Edits a piece of text with its font, size, colour, styles and spacing, and builds the markup for
 * it. ExecuteFontDialog() puts the editor's selection into the channel's FontHolder, and the
 * constructor starts the text box from it. The font and size lists merely fill the line edits
 * beside them, which are what Fields() reads. Fields() copies all input into one TFontFields, and
 * BuildText() leaves the choice of tags and styles to FontText().
 */
#include "authoring/ui/dialogs/dlgFont.h"

#include "authoring/ui/controls/uColorDialog.h"
#include "authoring/ui/controls/uDunFontListBox2000.h"
#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/uInsertionChannel.h"
#include "shell/ui/editor/uCodeEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Checking one box of the pair unchecks the other; unchecking changes nothing.
void exclusive(QCheckBox *a, QCheckBox *b)
{
    // Unchecking b sends toggled(false), which the other handler ignores, so the pair cannot call
    // each other in a loop. Both boxes may be unchecked, unlike with radio buttons.
    QObject::connect(a, &QCheckBox::toggled, b, [b](bool on) {
        if (on)
            b->setChecked(false);
    });
    QObject::connect(b, &QCheckBox::toggled, a, [a](bool on) {
        if (on)
            a->setChecked(false);
    });
}

} // namespace

Tdlg_font::Tdlg_font(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("Font Editor"), parent)
{
    // The one insertion dialog that does not stay above the other windows.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    auto *general = new QVBoxLayout(AddPage(tr(" General ")));
    auto *fields = new QGridLayout;
    general->addLayout(fields);

    // FontHolder must be set before the dialog is constructed, since it is read here once. Later
    // edits stay in memo_text.
    memo_text = new QPlainTextEdit(Channel->FontHolder);
    memo_text->setObjectName(QStringLiteral("memo_text"));
    fields->addWidget(new QLabel(tr("Text:")), 0, 0, 1, 3);
    // The text box spans the three grid columns that the font, size and colour blocks share in the
    // row below.
    fields->addWidget(memo_text, 1, 0, 1, 3);

    auto *fontColumn = new QVBoxLayout;
    fontColumn->addWidget(new QLabel(tr("Font:")));
    edt_font = new QLineEdit;
    edt_font->setObjectName(QStringLiteral("edt_font"));
    fontColumn->addWidget(edt_font);
    lb_fontlist = new TDunFontListBox2000;
    lb_fontlist->setObjectName(QStringLiteral("lb_fontlist"));
    fontColumn->addWidget(lb_fontlist);
    chk_preview = new QCheckBox(tr("Font Preview"));
    chk_preview->setObjectName(QStringLiteral("chk_preview"));
    fontColumn->addWidget(chk_preview);
    fields->addLayout(fontColumn, 2, 0);

    auto *sizeColumn = new QVBoxLayout;
    sizeColumn->addWidget(new QLabel(tr("Size:")));
    // Free text, so a size that is not in lb_size can be typed.
    size = new QLineEdit;
    size->setObjectName(QStringLiteral("size"));
    sizeColumn->addWidget(size);
    lb_size = new QListWidget;
    lb_size->setObjectName(QStringLiteral("lb_size"));
    lb_size->addItems(FontSizeItems());
    sizeColumn->addWidget(lb_size);
    fields->addLayout(sizeColumn, 2, 1);

    auto *colorColumn = new QVBoxLayout;
    colorColumn->addWidget(new QLabel(tr("Color:")));
    auto *colorRow = new QHBoxLayout;
    edt_colorvalue = new QLineEdit;
    edt_colorvalue->setObjectName(QStringLiteral("edt_colorvalue"));
    // The button is given edt_colorvalue to work with, so the line edit has to be created before
    // it.
    QPushButton *btnBrowseColor = NewColorButton(edt_colorvalue, "btnBrowseColor", this);
    colorRow->addWidget(edt_colorvalue);
    colorRow->addWidget(btnBrowseColor);
    colorColumn->addLayout(colorRow);
    colorColumn->addStretch();
    fields->addLayout(colorColumn, 2, 2);

    auto *styleGroup = new QGroupBox(tr("Style"));
    auto *styles = new QGridLayout(styleGroup);
    // The initializer creates the boxes, assigns the members and records their order in one go.
    // The order decides the place in the grid, so moving an entry moves its box, while Fields() is
    // unaffected because it goes by member.
    const QList<QCheckBox *> boxes{
        chk_bold = styleBox("chk_bold", tr("Bold")),
        chk_italic = styleBox("chk_italic", tr("Italic")),
        chk_underline = styleBox("chk_underline", tr("Underline")),
        chk_strike = styleBox("chk_strike", tr("Strike")),
        chk_sup = styleBox("chk_sup", tr("Superscript")),
        chk_sub = styleBox("chk_sub", tr("Subscript")),
        chk_blink = styleBox("chk_blink", tr("Blink")),
        chk_smallcaps = styleBox("chk_smallcaps", tr("Small Caps")),
        chk_allcaps = styleBox("chk_allcaps", tr("All Caps")),
        chk_capitalize = styleBox("chk_capitalize", tr("Capitalize")),
        chk_hidden = styleBox("chk_hidden", tr("Hidden")),
        chk_strong = styleBox("chk_strong", tr("Strong")),
        chk_em = styleBox("chk_em", tr("Emphasis")),
        chk_sample = styleBox("chk_sample", tr("Sample")),
        chk_def = styleBox("chk_def", tr("Defination")),
        chk_citation = styleBox("chk_citation", tr("Citation")),
        chk_var = styleBox("chk_var", tr("Variable")),
        chk_kbd = styleBox("chk_kbd", tr("Keyboard")),
        chk_code = styleBox("chk_code", tr("Code")),
    };
    // Four boxes to a row: chk_sub at index 5 lands in row 1, column 1, and chk_code at index 18
    // in row 4, column 2.
    for (int i = 0; i < boxes.size(); ++i)
        styles->addWidget(boxes.at(i), i / 4, i % 4);
    general->addWidget(styleGroup);
    // Just these two pairs exclude each other; the other styles combine freely.
    exclusive(chk_sup, chk_sub);
    exclusive(chk_allcaps, chk_capitalize);

    auto *spacingGroup = new QGroupBox(tr("Spacing"));
    auto *spacing = new QFormLayout(spacingGroup);
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->addItems(FontPositionItems());
    // Adding items to an empty combo box selects the first one. This undoes that, so the position
    // is empty until the user picks or types one.
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(QString());
    spacing->addRow(tr("Position:"), ComboBox1);
    ComboBox2 = new QComboBox;
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(FontSpacingItems());
    // With no item selected currentText() is empty, so Fields() reports no spacing until one is
    // chosen.
    ComboBox2->setCurrentIndex(-1);
    Edit1 = new QSpinBox;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setRange(0, 100);
    // The number has a value from the start and is passed on as text, "1" if untouched, even while
    // ComboBox2 is empty.
    Edit1->setValue(1);
    auto *spacingRow = new QHBoxLayout;
    spacingRow->addWidget(ComboBox2);
    spacingRow->addWidget(Edit1);
    spacingRow->addWidget(new QLabel(tr("pt")));
    spacing->addRow(tr("Spacing:"), spacingRow);
    general->addWidget(spacingGroup);

    auto *outputRow = new QFormLayout;
    cbOutput = new QComboBox;
    cbOutput->setObjectName(QStringLiteral("cbOutput"));
    // The order matters: Fields() takes index 1 as the paragraph output, and the first entry is
    // the one preselected.
    cbOutput->addItems({QStringLiteral("<font>"), QStringLiteral("<p>")});
    outputRow->addRow(tr("Output Tag:"), cbOutput);
    auto *note = new QLabel(
        tr("The World Wide Web Consortium (W3C) has deprecated the <font> tag in the latest "
           "versions of HTML (HTML 4 and XHTML) in future versions style sheets (CSS) will be "
           "used to define the layout."));
    // The note contains "<font>", which rich text would treat as a tag instead of showing it.
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    outputRow->addRow(note);
    general->addLayout(outputRow);

    // Must come before the lines below, which use Common and its pages.
    AddCommonPages();
    // The tab is looked up by its page, so the renaming does not depend on the order of the tabs.
    PageControl->setTabText(PageControl->indexOf(Common->AdvancedPage), tr(" Advanced "));
    PageControl->setTabText(PageControl->indexOf(Common->CssPage), tr(" CSS"));
    // Relies on the advanced page being laid out with a QFormLayout; for another layout type the
    // cast gives null. The point size then joins the common fields on that page.
    auto *advanced = qobject_cast<QFormLayout *>(Common->AdvancedPage->layout());
    edt_pointsize = AddFormEdit(advanced, "edt_pointsize", tr("Point-size:"));
    AddEscapeBelow(tr("Escape all double quotes \""));

    // A click copies the entry into the line edit, replacing what was typed. Nothing flows back,
    // so typing does not move the list's selection.
    connect(lb_fontlist, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { edt_font->setText(item->text()); });
    connect(lb_size, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { size->setText(item->text()); });
    // The check box state goes straight to the list as its argument, and it changes the preview
    // alone, not the inserted text.
    connect(chk_preview, &QCheckBox::toggled, lb_fontlist, &TDunFontListBox2000::SetUseItemFont);
}

// The box is created without a parent and gets one when the constructor adds it to the grid of the
// style group. The name is used for the object name, the caption for display.
QCheckBox *Tdlg_font::styleBox(const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Takes a snapshot of the input without checking it; empty fields are passed on as empty strings.
// A new style box needs a line here as well as in the constructor, or its state never reaches
// FontText().
TFontFields Tdlg_font::Fields() const
{
    TFontFields f;
    f.Text = memo_text->toPlainText();
    f.Font = edt_font->text();
    f.Size = size->text();
    f.Color = edt_colorvalue->text();
    // Goes by position, so it is tied to the order of the cbOutput items.
    f.Paragraph = cbOutput->currentIndex() == 1;
    f.Common = Common->Values();
    f.PointSize = edt_pointsize->text();
    f.Bold = chk_bold->isChecked();
    f.Italic = chk_italic->isChecked();
    f.Underline = chk_underline->isChecked();
    f.Strike = chk_strike->isChecked();
    f.Blink = chk_blink->isChecked();
    f.Superscript = chk_sup->isChecked();
    f.Subscript = chk_sub->isChecked();
    f.Strong = chk_strong->isChecked();
    f.Emphasis = chk_em->isChecked();
    f.Sample = chk_sample->isChecked();
    f.Definition = chk_def->isChecked();
    f.Citation = chk_citation->isChecked();
    f.Variable = chk_var->isChecked();
    f.Keyboard = chk_kbd->isChecked();
    f.Code = chk_code->isChecked();
    f.SmallCaps = chk_smallcaps->isChecked();
    f.AllCaps = chk_allcaps->isChecked();
    f.Capitalize = chk_capitalize->isChecked();
    f.Hidden = chk_hidden->isChecked();
    // The box is editable, so this can be typed text as well as one of the FontPositionItems().
    f.Position = ComboBox1->currentText();
    f.Spacing = ComboBox2->currentText();
    f.SpacingPoints = Edit1->text();
    f.Escape = chk_escape->isChecked();
    return f;
}

QString Tdlg_font::BuildText() const
{
    return FontText(Fields());
}

void ExecuteFontDialog(TInsertionChannel *channel, QWidget *parent)
{
    TCodeEditor *editor = channel->ActiveEditor();
    // Has to run before the constructor below, which copies FontHolder into the text box. Without
    // an active editor the dialog starts with an empty text instead of an earlier one.
    channel->FontHolder = editor ? editor->selectedText() : QString();
    auto *dialog = new Tdlg_font(channel, parent);
    dialog->exec();
}
