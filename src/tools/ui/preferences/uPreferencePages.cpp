/*
 * Builds the controls of the preferences dialog from one table. The TPreferencePages constructor
 * walks its rows, makes a TPageBuilder per page and hands each row to buildField, which calls the
 * builder method for its kind. The builder creates the widget, names it, places it in the open
 * group box or the current column, and records it in the lists of TPreferencePages, where the
 * getters find it by name. Layouts that do not fit a row come from member functions reached
 * through fkBuild. Row order matters, since a row can act on the box, row or control made before
 * it.
 */
#include "tools/ui/preferences/uPreferencePages.h"

#include "shell/ui/uColors.h"
#include "shell/ui/uGeneralUi.h"
#include "tools/ui/ATXPtask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

namespace {

// Serves TPageBuilder, which is no QObject and has no tr of its own. The text is looked up in the
// dialog's context; one without a translation there comes back unchanged.
QString tr(const char *text)
{
    return QCoreApplication::translate("Tdlg_preferences", text);
}

// The items of the delay lists: "250", "500", then "1000" to "10000" in steps of 500, with
// "5500" twice.
QStringList completionDelays()
{
    QStringList items{QStringLiteral("250"), QStringLiteral("500")};
    for (int ms = 1000; ms <= 10000; ms += 500) {
        items.append(QString::number(ms));
        // The setting of these lists is the index, not the text, so the double entry counts: the
        // two "5500" are items 11 and 12 and "6000" is item 13. Dropping one would shift the
        // meaning of the stored indexes from 12 on.
        if (ms == 5500)
            items.append(QString::number(ms));
    }
    return items;
}

// "0", "250", "500", "1000" to "5500" in steps of 500, "5500" again, "6000" to "10000" in
// steps of 500, "11000" to "20000" in steps of 1000.
QStringList hintDelays()
{
    QStringList items{QStringLiteral("0"), QStringLiteral("250"), QStringLiteral("500")};
    for (int ms = 1000; ms <= 10000; ms += 500) {
        items.append(QString::number(ms));
        // As in completionDelays, the repeated item is part of the index numbering: "5500" is
        // items 12 and 13, "6000" is 14, "10000" is 22 and "11000" is 23.
        if (ms == 5500)
            items.append(QString::number(ms));
    }
    for (int ms = 11000; ms <= 20000; ms += 1000)
        items.append(QString::number(ms));
    return items;
}

// Both ends are included when the step meets them: steps(0, 100, 10) gives 11 items, "0" to "100".
// The step must be above zero, or the loop does not end; a start beyond the end gives an empty
// list.
QStringList steps(int from, int to, int step)
{
    QStringList items;
    for (int v = from; v <= to; v += step)
        items.append(QString::number(v));
    return items;
}

// The caret shapes.
QStringList caretShapes()
{
    // Stored by index for both caret lists, so new shapes belong at the end. The names are shown
    // as they are, without translation.
    return {QStringLiteral("Block"), QStringLiteral("HalfBlock"), QStringLiteral("HorizontalLine"),
            QStringLiteral("VerticalLine")};
}

// The setting is the index in this list: 0 for "Column", 1 for "Line", 2 for "Normal". Sorting or
// inserting would change what a stored value selects.
QStringList selectionModes()
{
    return {QStringLiteral("Column"), QStringLiteral("Line"), QStringLiteral("Normal")};
}

// "0" to "100" in steps of 10.
QStringList parseDelays()
{
    // The index times 10 is the delay shown, so index 3 stands for "30".
    return steps(0, 100, 10);
}

// Ordered from the lowest to the highest priority, with the index as the setting. Since the words
// are translated, only the position identifies an item.
QStringList parserPriorities()
{
    return {TPreferencePages::tr("Idle"),         TPreferencePages::tr("Lowest"),
            TPreferencePages::tr("Lower"),        TPreferencePages::tr("Normal"),
            TPreferencePages::tr("Higher"),       TPreferencePages::tr("Highest"),
            TPreferencePages::tr("Time Critical")};
}

// "100", "500", then "1000" to "5000" in steps of 500.
QStringList panelHoldTimes()
{
    // Eleven items, two and then nine from steps(). They are only proposals: the list is editable
    // and its setting is the text, so another number can be typed, and the order may change
    // freely.
    return QStringList{QStringLiteral("100"), QStringLiteral("500")} + steps(1000, 5000, 500);
}

// The handler of cbVersionPHP casts the index to TWebPhpVersion, so the items must stand in the
// order of that enum, starting at its first value.
QStringList phpVersions()
{
    return {TPreferencePages::tr("PHP 4"), TPreferencePages::tr("PHP 5")};
}

// The index is cast to TWebHtmlVersion when the user chooses an item. The order must therefore
// follow the enum from shvHtml401Strict to shvXHtml10Frameset; an item beyond that range would be
// ignored by the handler.
QStringList htmlVersions()
{
    return {TPreferencePages::tr("HTML 4.01 Strict"),
            TPreferencePages::tr("HTML 4.01 Transitional"),
            TPreferencePages::tr("HTML 4.01 Frameset"),
            TPreferencePages::tr("XHTML 1.0 Strict"),
            TPreferencePages::tr("XHTML 1.0 Transitional"),
            TPreferencePages::tr("XHTML 1.0 Frameset")};
}

// The same rule as for the other versions: the index becomes a TWebCssVersion, so item 0 has to
// match scvCss1.
QStringList cssVersions()
{
    return {TPreferencePages::tr("CSS 1"), TPreferencePages::tr("CSS 2")};
}

} // namespace

// Adds controls to one page: a heading, then rows in one or two columns, with group boxes.
class TPageBuilder
{
public:
    // Makes the empty page: a scroll area with the page widget in it, the heading, and two columns
    // side by side. Pages have to be built in ascending order, as the index is the position in the
    // stack and also picks the caption.
    TPageBuilder(TPreferencePages *pages, QStackedWidget *stack, int index) : FPages(pages)
    {
        auto *scroll = new QScrollArea(stack);
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the page widget follow the width of the scroll area; without it the widget would
        // stay at its size hint.
        scroll->setWidgetResizable(true);
        FPage = new QWidget(scroll);
        FPage->setObjectName(QStringLiteral("Page%1").arg(index));
        scroll->setWidget(FPage);
        stack->insertWidget(index, scroll);
        auto *outer = new QVBoxLayout(FPage);
        auto *heading = new TXPSectionLabel(FPage, QStringLiteral("lblPageCaption%1").arg(index));
        heading->SetCaption(TPreferencePages::PageCaption(index));
        outer->addWidget(heading);
        auto *columns = new QHBoxLayout;
        outer->addLayout(columns);
        // Takes up the spare height below the columns, so a short page stays at the top.
        outer->addStretch(1);
        // A reference to the pointer, because the loop fills the members of FColumns. Equal
        // stretch factors share the width evenly between columns in use.
        for (QVBoxLayout *&column : FColumns) {
            column = new QVBoxLayout;
            columns->addLayout(column, 1);
        }
        FLayout = FColumns[0];
    }
    // Finishes the page by pushing the controls of both columns to the top. The stretch must come
    // after the last control, which is why it is added when the builder goes out of scope.
    ~TPageBuilder()
    {
        FColumns[0]->addStretch(1);
        FColumns[1]->addStretch(1);
    }

    // Only the column changes. An open group box still takes the next controls, so a group has to
    // be ended before the column is switched.
    void column() { FLayout = FColumns[1]; }

    void group(const char *caption, bool hidden = false)
    {
        auto *box = new QGroupBox(tr(caption), FPage);
        // Inserted while FGroupLayout still belongs to the time before this group, so the box goes
        // into the column and not into itself.
        insert(box);
        if (hidden)
            box->hide();
        // From here on insert() places controls in the box. Adding them to this layout also makes
        // the box their parent, so they are hidden along with a hidden box and yet keep their
        // names and mirrors.
        FGroupLayout = new QVBoxLayout(box);
        // The size before the append is the index of the new list. A group without radio buttons
        // leaves an empty list behind, which does no harm to the numbering.
        FGroup = FPages->FRadioGroups.size();
        FPages->FRadioGroups.append(QStringList());
    }
    void endGroup()
    {
        // Sends later controls back to the column. Resetting FGroup makes a radio button outside a
        // box trip the assertion in radio().
        FGroupLayout = nullptr;
        FGroup = -1;
    }
    // A second radio group inside the same box.
    void radioSet()
    {
        FGroup = FPages->FRadioGroups.size();
        FPages->FRadioGroups.append(QStringList());
    }

    QCheckBox *check(const char *name, const char *caption, bool mirrored = true)
    {
        auto *box = new QCheckBox(tr(caption), FPage);
        named(box, name);
        insert(box);
        // The mirror ties the box to a setting. A box built with mirrored = false is still found
        // by name, but a walk over the mirrors passes it by.
        if (mirrored)
            mirror(name, TPreferencePages::pkChecked);
        FLast = box;
        return box;
    }
    QRadioButton *radio(const char *name, const char *caption)
    {
        auto *button = new QRadioButton(tr(caption), FPage);
        named(button, name);
        // The box's layout takes the button over as a child of the box. Qt makes radio buttons
        // with the same parent exclusive, so the box is what separates one choice from another on
        // the page.
        insert(button);
        // A radio row in the table must stand between fkGroup and fkEndGroup, because FGroup is
        // used as an index just below.
        Q_ASSERT(FGroup >= 0);
        // Kept both ways, from name to group and from group to names, so that RadioMates can go
        // from one button to the others.
        FPages->FRadioGroup.insert(button->objectName(), FGroup);
        FPages->FRadioGroups[FGroup].append(button->objectName());
        mirror(name, TPreferencePages::pkChecked);
        FLast = button;
        return button;
    }
    QLineEdit *edit(const char *name, const char *caption, bool mirrored = true)
    {
        auto *field = new QLineEdit(FPage);
        named(field, name);
        row(caption, field);
        // The setting is named after the control plus ".Text": "edtAssExt" is kept as
        // "edtAssExt.Text".
        if (mirrored)
            mirror(name, TPreferencePages::pkText);
        // Returned so that a caller can reach the row through the field's parent, as
        // inlineItemPrefixes does.
        return field;
    }
    QComboBox *combo(const char *name, const char *caption, const QStringList &items,
                     TPreferencePages::TKind kind = TPreferencePages::pkItemIndex)
    {
        auto *box = new QComboBox(FPage);
        named(box, name);
        box->addItems(items);
        // Only a list whose setting is its text may take words that are not among the items; an
        // index could not store them.
        box->setEditable(kind == TPreferencePages::pkComboText);
        row(caption, box);
        mirror(name, kind);
        return box;
    }
    QSpinBox *spin(const char *name, const char *caption, int low, int high)
    {
        auto *box = new QSpinBox(FPage);
        named(box, name);
        // The range is set at construction, so a value assigned later is held within it: for 1 to
        // 256, a 0 becomes 1.
        box->setRange(low, high);
        row(caption, box);
        mirror(name, TPreferencePages::pkPosition);
        return box;
    }
    void colour(const char *holder, const char *caption)
    {
        auto *swatch = new QFrame(FPage);
        // Swatch() finds the frame by this name, and the handlers find the pick button by the
        // holder plus "Sel". The holder itself is no control, only the common stem of the two
        // names.
        named(swatch, (QLatin1String(holder) + QLatin1String("Panel")).toLatin1());
        swatch->setFrameShape(QFrame::Box);
        swatch->setFixedSize(40, 18);
        // Needed for the colour to show: PaintSwatch changes the Window colour of the palette,
        // which a child widget does not fill in by itself.
        swatch->setAutoFillBackground(true);
        row(caption, swatch);
        auto *pick = new QToolButton(FPage);
        named(pick, (QLatin1String(holder) + QLatin1String("Sel")).toLatin1());
        pick->setArrowType(Qt::DownArrow);
        // row() has just set FRow to the swatch's row, so the button lands beside it. The stretch
        // after it keeps the two together on the left.
        FRow->addWidget(pick);
        FRow->addStretch(1);
        // The constructor replaces this list at its end with one in the order of the settings. A
        // new holder therefore has to be added there as well, or it is lost.
        FPages->FHolders.append(QLatin1String(holder));
    }
    // A browse button at the end of the last row.
    void browse(const char *name, const char *field, bool folder = false)
    {
        // FRow is the row made last, so a browse row must directly follow the field it serves.
        // FLast is not touched here, so a following fkHide removes the whole row with its button.
        auto *button = new QPushButton(QStringLiteral("..."), FPage);
        named(button, name);
        button->setFixedWidth(30);
        FRow->addWidget(button);
        (folder ? FPages->FFolderBrowsers : FPages->FFileBrowsers)
            .append({QLatin1String(name), QLatin1String(field)});
    }
    QPushButton *button(const char *name, const char *caption)
    {
        auto *button = new QPushButton(tr(caption), FPage);
        named(button, name);
        // A line of its own with a stretch keeps the button at its natural width instead of the
        // width of the column.
        auto *line = new QHBoxLayout;
        line->addWidget(button);
        line->addStretch(1);
        insert(line);
        FLast = button;
        return button;
    }
    QLabel *label(const char *name, const QString &text)
    {
        auto *label = new QLabel(text, FPage);
        named(label, name);
        // Long hints wrap within the column; unwrapped they would force the page wider.
        label->setWordWrap(true);
        insert(label);
        FLast = label;
        return label;
    }
    // An underlined label that opens the address it shows.
    QLabel *link(const char *name, const char *address)
    {
        QLabel *label = clickable(name, QString::fromLatin1(address));
        ShowAsLink(label);
        // Only recorded here. TPreferenceHandlers walks the list and attaches the click, so the
        // label does nothing until that object exists.
        FPages->FLinks.append({QLatin1String(name), QLatin1String(address)});
        return label;
    }
    // A label that reacts to clicks (hand cursor); placed in a flowing row when asked.
    QLabel *clickable(const char *name, const QString &text, QHBoxLayout *line = nullptr)
    {
        // Gives the look only; the action is attached elsewhere by name. With a line given, the
        // label goes into that row and several can stand side by side, as the print macros do.
        auto *label = new QLabel(text, FPage);
        named(label, name);
        label->setCursor(Qt::PointingHandCursor);
        if (line)
            line->addWidget(label);
        else
            insert(label);
        FLast = label;
        return label;
    }
    QHBoxLayout *line()
    {
        // For functions that fill a row themselves. Neither FRow nor FLast changes, so browse()
        // and hide() still refer to what was made before.
        auto *line = new QHBoxLayout;
        insert(line);
        return line;
    }
    // Hides the last row or control.
    void hide() { FLast->hide(); }
    QWidget *page() const { return FPage; }
    // An open group box goes before the current column. The overload for layouts follows the same
    // rule, and both leave FLast to the caller.
    void insert(QWidget *w) { FGroupLayout ? FGroupLayout->addWidget(w) : FLayout->addWidget(w); }
    void insert(QLayout *l) { FGroupLayout ? FGroupLayout->addLayout(l) : FLayout->addLayout(l); }

private:
    void named(QWidget *w, const char *name)
    {
        // The name comes first, because add() uses the object name as the key.
        w->setObjectName(QLatin1String(name));
        FPages->add(w);
    }
    void mirror(const char *name, TPreferencePages::TKind kind)
    {
        // Indexed by the kind, so the entries must stand in the order of TKind. A new kind needs
        // its property here at the same position. A check box "chkAss" gives the key
        // "chkAss.Checked", and a spin box ends in ".Position".
        static const char *const properties[] = {".Checked", ".Text", ".ItemIndex", ".Text",
                                                 ".Position"};
        FPages->FMirrors.append(
            {QLatin1String(name), kind, QLatin1String(name) + QLatin1String(properties[kind])});
    }
    void row(const char *caption, QWidget *control)
    {
        // Caption and control share one holder widget, so that both can be hidden in one step.
        auto *holder = new QWidget(FPage);
        FRow = new QHBoxLayout(holder);
        FRow->setContentsMargins(0, 0, 0, 0);
        // A null or empty caption gives a row without a label. The php.ini field on the Run page
        // uses this, as the check box above it serves as its caption.
        if (caption && *caption) {
            auto *label = new QLabel(tr(caption), holder);
            // A common minimum width lines up the fields of neighbouring rows, unless a caption is
            // longer than that.
            label->setMinimumWidth(110);
            FRow->addWidget(label);
        }
        control->setParent(holder);
        FRow->addWidget(control, 1);
        insert(holder);
        // The holder and not the control, so that hide() takes away caption, field and browse
        // button together.
        FLast = holder;
    }

    TPreferencePages *FPages;
    QWidget *FPage;
    QVBoxLayout *FColumns[2] = {};
    // The column that takes controls while no group box is open.
    QVBoxLayout *FLayout = nullptr;
    // Null outside a group box; insert() tests this to choose the place.
    QVBoxLayout *FGroupLayout = nullptr;
    // The row that browse() and colour() extend. Null until the first row of the page, so neither
    // may come before one.
    QHBoxLayout *FRow = nullptr;
    // What hide() acts on: the control made last, or the holder of its row. It starts out null, so
    // a page cannot begin with a hide row.
    QWidget *FLast = nullptr;
    // Index in FRadioGroups of the group that radio() adds to, or -1 while there is none.
    int FGroup = -1;
};

// What a field of the pages' table makes.
enum TPreferenceFieldKind
{
    fkGroup,           // a group box with the caption
    fkHiddenGroup,     // a group box never shown
    fkEndGroup,        // the group box ends
    fkRadioSet,        // a second radio group in the same box
    fkColumn,          // the rest of the page goes in the second column
    fkCheck,           // a check box mirroring its setting
    fkCheckUnmirrored, // a check box no setting keeps
    fkRadio,           // a radio button of the group box's current group
    fkEdit,            // an edit field with the caption beside it
    fkSpin,            // a spin box from Low to High
    fkCombo,           // a list of the items, its setting the index
    fkComboText,       // an editable list of the items, its setting the text
    fkColour,          // the swatch and pick button of the colour holder named
    fkBrowse,          // a file button for the field named by the caption
    fkBrowseFolder,    // a folder button for the field named by the caption
    fkButton,          // a push button
    fkLabel,           // a label showing the caption translated
    fkLink,            // a link to the address in the caption
    fkClickable,       // a label reacting to clicks
    fkHide,            // hides the last row or control
    fkBuild,           // controls made by a function of the pages
};

// A field of the pages' table: where it goes, what it is, the control's name (a mirrored
// control's setting is named after it) and its caption.
struct TPreferenceField
{
    // Rows of one page must stand together and the pages must ascend, as the constructor goes
    // through the table only once.
    int Page;
    TPreferenceFieldKind Kind;
    // Null for rows that make no named control, such as groups, columns and fkHide.
    const char *Name = nullptr;
    // Its meaning depends on the kind: a text to translate, for the browse kinds the name of the
    // field to fill, and for fkLink the address.
    const char *Caption = nullptr;
    // Used by spin boxes only. Rows of other kinds write 0 for both limits just to reach the
    // members after them.
    int Low = 0;
    int High = 0;
    // A function and not a finished list, so the items are made, and translated, when the page is
    // built and not when the static table is set up.
    QStringList (*Items)() = nullptr;
    // Must be set for fkBuild, which calls it without a test.
    void (TPreferencePages::*Build)(TPageBuilder &) = nullptr;
};

// Translates one table row into one builder call. It keeps no state of its own: groups, columns
// and the last row live in the builder, so the same builder must serve a page from its first row
// to its last.
void TPreferencePages::buildField(TPageBuilder &b, const TPreferenceField &field)
{
    const char *name = field.Name;
    const char *caption = field.Caption;
    switch (field.Kind) {
    case fkGroup:
        b.group(caption);
        break;
    case fkHiddenGroup:
        b.group(caption, true);
        break;
    case fkEndGroup:
        b.endGroup();
        break;
    case fkRadioSet:
        b.radioSet();
        break;
    case fkColumn:
        b.column();
        break;
    case fkCheck:
        b.check(name, caption);
        break;
    case fkCheckUnmirrored:
        b.check(name, caption, false);
        break;
    case fkRadio:
        b.radio(name, caption);
        break;
    case fkEdit:
        b.edit(name, caption);
        break;
    case fkSpin:
        b.spin(name, caption, field.Low, field.High);
        break;
    case fkCombo:
        // The item function is called without a null test, so a list row has to name one. With no
        // kind passed, the setting is the index.
        b.combo(name, caption, field.Items());
        break;
    case fkComboText:
        b.combo(name, caption, field.Items(), pkComboText);
        break;
    case fkColour:
        b.colour(name, caption);
        break;
    case fkBrowse:
        b.browse(name, caption);
        break;
    case fkBrowseFolder:
        b.browse(name, caption, true);
        break;
    case fkButton:
        b.button(name, caption);
        break;
    case fkLabel:
        // A null caption is allowed here and gives an empty label, as the one for the user data
        // path has. The pointer must not reach tr().
        b.label(name, caption ? tr(caption) : QString());
        break;
    case fkLink:
        // The address is passed on as it is, since links are not translated.
        b.link(name, caption);
        break;
    case fkClickable:
        b.clickable(name, tr(caption));
        break;
    case fkHide:
        b.hide();
        break;
    case fkBuild:
        (this->*field.Build)(b);
        break;
    }
}

// The code page list under its label.
void TPreferencePages::codePageList(TPageBuilder &b)
{
    // Made by hand because the list has no mirror: it is only registered by name. It is left empty
    // here and gets no setting key from the builder.
    auto *codePages = new QComboBox(b.page());
    codePages->setObjectName(QStringLiteral("cbCodePages"));
    add(codePages);
    // Placement follows the order of the insert calls, so the label stands above the list although
    // the list was created first.
    b.label("lblCodePages", tr("Code page for ANSI text:"));
    b.insert(codePages);
}

// The editor and gutter font buttons.
void TPreferencePages::fontButtons(TPageBuilder &b)
{
    auto *fonts = b.line();
    for (const auto &[name, caption] : {std::pair{"btnEditorFont", QT_TR_NOOP("Editor Font...")},
                                        std::pair{"btnGutterFont", QT_TR_NOOP("Gutter Font...")}}) {
        // Registered under their names for the handlers, which open the editor font dialog for one
        // and the gutter font dialog for the other.
        auto *button = new QPushButton(tr(caption), b.page());
        button->setObjectName(QLatin1String(name));
        add(button);
        fonts->addWidget(button);
    }
}

// The colour scheme editor: the highlighter, its attributes, their styles and colours, the sample
// and the scheme buttons.
void TPreferencePages::highlighterColours(TPageBuilder &b)
{
    auto *select = new QComboBox(b.page());
    select->setObjectName(QStringLiteral("cbxHighlighterSelect"));
    // Has to stay the first item: EnableTimerTimer takes index 0 to mean that no highlighter is
    // chosen and switches the colour controls off.
    select->addItem(tr("(none)"));
    add(select);
    b.insert(select);
    auto *attributes = new QComboBox(b.page());
    attributes->setObjectName(QStringLiteral("cbxAttrSelect"));
    add(attributes);
    b.insert(attributes);
    auto *styles = b.line();
    for (const auto &[name, caption] : {std::pair{"cbStyleBold", QT_TR_NOOP("&Bold")},
                                        std::pair{"cbStyleItalic", QT_TR_NOOP("&Italic")},
                                        std::pair{"cbStyleUnderline", QT_TR_NOOP("&Underline")},
                                        std::pair{"cbStyleStrikeOut", QT_TR_NOOP("&Strike")}}) {
        // Created without check(), so these boxes have no mirror. They show the style of the
        // chosen attribute and not a setting of their own, and a reset through the mirrors leaves
        // them alone.
        auto *box = new QCheckBox(tr(caption), b.page());
        box->setObjectName(QLatin1String(name));
        add(box);
        styles->addWidget(box);
    }
    styles->addStretch(1);
    auto *line = b.line();
    // The names are in display order, each panel followed by its pick button. The ending decides
    // the type: "Panel" makes a swatch, anything else a tool button.
    for (const char *name : {"cbxAttrForegroundPanel", "cbxAttrForegroundSel",
                             "cbxAttrBackgroundPanel", "cbxAttrBackgroundSel"}) {
        QWidget *w = nullptr;
        if (QByteArray(name).endsWith("Panel")) {
            auto *swatch = new QFrame(b.page());
            swatch->setFrameShape(QFrame::Box);
            swatch->setFixedSize(40, 18);
            swatch->setAutoFillBackground(true);
            swatch->setCursor(Qt::PointingHandCursor);
            w = swatch;
        } else {
            auto *pick = new QToolButton(b.page());
            pick->setArrowType(Qt::DownArrow);
            w = pick;
        }
        w->setObjectName(QLatin1String(name));
        add(w);
        // The caption goes in just before its panel, so the row reads Foreground, swatch, button,
        // Background, swatch, button.
        if (QByteArray(name) == "cbxAttrForegroundPanel")
            line->addWidget(new QLabel(tr("Foreground:"), b.page()));
        else if (QByteArray(name) == "cbxAttrBackgroundPanel")
            line->addWidget(new QLabel(tr("Background:"), b.page()));
        line->addWidget(w);
    }
    line->addStretch(1);
    auto *sample = new QsciScintilla(b.page());
    sample->setObjectName(QStringLiteral("SynEditor"));
    // The sample is there to be looked at and clicked, not edited. The margins set to zero width
    // below would otherwise take space beside the text.
    sample->setReadOnly(true);
    sample->setMarginWidth(0, 0);
    sample->setMarginWidth(1, 0);
    sample->setMarginWidth(2, 0);
    sample->setMinimumHeight(150);
    QFont courier(QStringLiteral("Courier New"));
    // The hint makes the fallback a fixed-width face on systems where Courier New is not
    // installed.
    courier.setStyleHint(QFont::Monospace);
    sample->setFont(courier);
    add(sample);
    b.insert(sample);
    auto *buttons = b.line();
    for (const auto &[name, caption] :
         {std::pair{"btnResetCurrentHighlighter", QT_TR_NOOP("Reset...")},
          std::pair{"btnResetExportHighlighter", QT_TR_NOOP("Export...")},
          std::pair{"btnResetImportHighlighter", QT_TR_NOOP("Import...")},
          std::pair{"btnResetFolderHighlighter", QT_TR_NOOP("Folder...")}}) {
        auto *button = new QPushButton(tr(caption), b.page());
        button->setObjectName(QLatin1String(name));
        add(button);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
}

// The header and footer fields, each with the macros that fill it.
void TPreferencePages::printMacros(TPageBuilder &b)
{
    // Shown as the labels' texts and appended to the field on a click exactly as written, so the
    // blank at the end of the first one gets into the field too.
    static const char *const macros[] = {"$DATE$ ", "$TIME$", "$PAGENUM$", "$PAGECOUNT$", "$LINE$"};
    for (const char *field : {"edtEditorPrintHeader", "edtEditorPrintFooter"}) {
        const bool header = QByteArray(field).endsWith("Header");
        // edit() gives both fields a mirror and translates the caption, which is only marked for
        // translation here.
        b.edit(field, header ? QT_TR_NOOP("Header:") : QT_TR_NOOP("Footer:"));
        QHBoxLayout *line = b.line();
        // Slightly more than the 110 that row() reserves for a caption, so the macros start
        // roughly below the field.
        line->addSpacing(116);
        // The 5 is the number of macros and has to change with the array.
        for (int i = 0; i < 5; ++i) {
            // Numbered from 1: the third macro of the header is "lbl_print_header_3". The prefix
            // keeps the names of the two fields apart, since a name can stand for only one
            // control.
            const QByteArray name =
                (header ? "lbl_print_header_" : "lbl_print_footer_") + QByteArray::number(i + 1);
            QLabel *label = b.clickable(name.constData(), QLatin1String(macros[i]), line);
            // Tells the click handler which of the two fields to extend.
            label->setProperty("tvTarget", QLatin1String(field));
            // The handlers walk this list to make the labels work; a macro label missing from it
            // would not react.
            FMacroLabels.append(label->objectName());
        }
        line->addStretch(1);
    }
}

// The print font name, never shown.
void TPreferencePages::printFontName(TPageBuilder &b)
{
    auto *fontName = new QComboBox(b.page());
    fontName->setObjectName(QStringLiteral("cb_print_font_name"));
    // It is in no layout, so without this it would appear in the corner of the page. It is
    // registered all the same, so a lookup by name finds it.
    fontName->hide();
    add(fontName);
}

// The auto-complete items and their buttons.
void TPreferencePages::autoCompleteList(TPageBuilder &b)
{
    auto *list = new QTreeWidget(b.page());
    list->setObjectName(QStringLiteral("lvAutoComplete"));
    list->setHeaderLabels({tr("Item"), tr("Result")});
    list->setColumnWidth(0, 145);
    list->setColumnWidth(1, 220);
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    // Several items can be selected at once with Ctrl or Shift, so code that works on the
    // selection has to expect more than one row.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Makes the header report clicks on a column, which a tree view does not do unless asked or
    // sorted.
    list->header()->setSectionsClickable(true);
    list->setMinimumHeight(220);
    add(list);
    b.insert(list);
    auto *buttons = b.line();
    for (const auto &[name, caption] :
         {std::pair{"btn_autocomplete_new", QT_TR_NOOP("New...")},
          std::pair{"btn_autocomplete_edit", QT_TR_NOOP("Edit...")},
          std::pair{"btn_autocomplete_delete", QT_TR_NOOP("Delete...")}}) {
        auto *button = new QPushButton(tr(caption), b.page());
        button->setObjectName(QLatin1String(name));
        // Only New works without a selected item, so Edit and Delete start disabled. The test
        // relies on the ending of the name.
        button->setEnabled(QByteArray(name).endsWith("new"));
        add(button);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
}

// The auto-correct items and their buttons.
void TPreferencePages::autoCorrectList(TPageBuilder &b)
{
    auto *captions = b.line();
    auto *original = new QLabel(tr("&Original:"), b.page());
    auto *corrections = new QLabel(tr("&Corrections:"), b.page());
    captions->addWidget(original, 1);
    captions->addWidget(corrections, 1);
    auto *list = new QListWidget(b.page());
    list->setObjectName(QStringLiteral("lbxItems"));
    // The two captions head the list's columns: their mnemonics take the focus to it.
    original->setBuddy(list);
    corrections->setBuddy(list);
    list->setMinimumHeight(200);
    add(list);
    b.insert(list);
    auto *buttons = b.line();
    for (const auto &[name, caption] :
         {std::pair{"btnAdd", QT_TR_NOOP("&New...")}, std::pair{"btnEdit", QT_TR_NOOP("&Edit...")},
          std::pair{"btnDelete", QT_TR_NOOP("&Delete...")}}) {
        auto *button = new QPushButton(tr(caption), b.page());
        button->setObjectName(QLatin1String(name));
        // As with the auto-complete buttons, only the one that needs no selected item starts
        // enabled; here the whole name is compared.
        button->setEnabled(QByteArray(name) == "btnAdd");
        add(button);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
}

// The PHP manual language list under its label.
void TPreferencePages::manualLanguages(TPageBuilder &b)
{
    // Registered by name only, like the code page list: there is no mirror, and the items are not
    // filled in here.
    auto *language = new QComboBox(b.page());
    language->setObjectName(QStringLiteral("selPHPLanguage"));
    add(language);
    b.label("lblPHPLanguage", tr("Language:"));
    b.insert(language);
}

// The inline item prefixes, each beside the comment it goes in.
void TPreferencePages::inlineItemPrefixes(TPageBuilder &b)
{
    for (const auto &[name, caption, comment] :
         {std::tuple{"edt_todo_php_prefix", QT_TR_NOOP("PHP todo:"), "//"},
          std::tuple{"edt_todo_html_prefix", QT_TR_NOOP("HTML todo:"), "<!--"},
          std::tuple{"edt_bug_php_prefix", QT_TR_NOOP("PHP bug:"), "//"},
          std::tuple{"edt_bug_html_prefix", QT_TR_NOOP("HTML bug:"), "<!--"}}) {
        // A mirrored field, so the prefix is an ordinary setting. Its parent is the holder that
        // row() made, which is how the extra box below gets into the same row.
        QLineEdit *field = b.edit(name, caption);
        auto *shown = new QLineEdit(QLatin1String(comment), field->parentWidget());
        shown->setReadOnly(true);
        shown->setMaximumWidth(50);
        static_cast<QHBoxLayout *>(field->parentWidget()->layout())->insertWidget(1, shown);
    }
}

// The template editor and the parameters that fill it.
void TPreferencePages::templateEditor(TPageBuilder &b)
{
    // Kept in a member besides the name lookup, because TemplateEditor() hands it to the reset and
    // to the click handlers. It has no mirror, so its text is set separately.
    FTemplate = new QPlainTextEdit(b.page());
    FTemplate->setObjectName(QStringLiteral("mTemplatePHP"));
    FTemplate->setMinimumHeight(240);
    add(FTemplate);
    b.insert(FTemplate);
    QHBoxLayout *line = b.line();
    for (const char *word : {"username", "email", "company", "project", "filename", "year", "month",
                             "day", "time", "cursor"}) {
        // One word makes both name and text: "year" gives "lbl_template_parameter_year" and shows
        // "[$year]", which a click inserts into the template.
        const QByteArray name = QByteArray("lbl_template_parameter_") + word;
        QLabel *label =
            b.clickable(name.constData(), QStringLiteral("[$%1]").arg(QLatin1String(word)), line);
        // The list the handlers walk to attach the insertion.
        FTemplateLabels.append(label->objectName());
    }
    line->addStretch(1);
}

QString TPreferencePages::PageCaption(int page)
{
    // The position is the page number used in the table, so inserting a caption means renumbering
    // the rows of the pages after it. The number 31 appears here, in the check below and in the
    // constructor's loop, and the three must agree.
    static const char *const captions[31] = {
        QT_TRANSLATE_NOOP("Tdlg_preferences", "General"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "On Startup"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Document Types"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Program Update"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Editor"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Syntax Highlighters"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Print"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Auto Completions"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Auto Corrections"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Debugger"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Browsers"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Integrations"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "PHP Manual"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Web Search"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Search"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Code Completions"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Other Manuals"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Code Explorer"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Code Tip"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Inline Todo/Bug"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Templates"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Config Path"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "TortoiseSVN"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Matching Tokens"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Syntax Check"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Localhost"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Profiler"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Run"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Panels"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Intelligent Highlighting"),
        QT_TRANSLATE_NOOP("Tdlg_preferences", "Highlighter Versions"),
    };
    // A number outside 0 to 30 gives an empty text instead of reading past the array. The
    // translation happens on the call, since the array holds only marked source texts.
    return page >= 0 && page < 31 ? tr(captions[page]) : QString();
}

void TPreferencePages::PaintSwatch(QFrame *swatch, qint32 color)
{
    // Allows passing the result of Swatch() directly, which is null for an unknown holder.
    if (!swatch)
        return;
    QPalette p = swatch->palette();
    // Shows only because the swatches were created with automatic background filling.
    p.setColor(QPalette::Window, WinColorToQColor(color));
    swatch->setPalette(p);
    // Keeps the exact number of the setting. The palette holds a converted colour, from which a
    // system colour could not be told apart any more.
    swatch->setProperty("tvColor", color);
}

void TPreferencePages::add(QWidget *control)
{
    // Names must be unique over all pages: a second control with the same name would take the
    // place of the first in the lookup.
    FControls.insert(control->objectName(), control);
}

QStringList TPreferencePages::RadioMates(const QString &name) const
{
    // A name that is no radio button yields -1 and so an empty list.
    const int group = FRadioGroup.value(name, -1);
    if (group < 0)
        return {};
    // A copy, so removing the name leaves the stored group whole. For "rbFileFormatWin" the result
    // is "rbFileFormatUnix" and "rbFileFormatMac".
    QStringList mates = FRadioGroups.at(group);
    mates.removeAll(name);
    return mates;
}

QCheckBox *TPreferencePages::Check(const QString &name) const
{
    // The getters return null both for an unknown name and for a control of another type. A radio
    // button, for example, is not found here, as it is no QCheckBox.
    return qobject_cast<QCheckBox *>(Control(name));
}

QRadioButton *TPreferencePages::Radio(const QString &name) const
{
    return qobject_cast<QRadioButton *>(Control(name));
}

QAbstractButton *TPreferencePages::Button(const QString &name) const
{
    // Wider than its neighbours: push buttons, tool buttons, check boxes and radio buttons all
    // derive from QAbstractButton and are found here.
    return qobject_cast<QAbstractButton *>(Control(name));
}

QLineEdit *TPreferencePages::Edit(const QString &name) const
{
    return qobject_cast<QLineEdit *>(Control(name));
}

QComboBox *TPreferencePages::Combo(const QString &name) const
{
    return qobject_cast<QComboBox *>(Control(name));
}

QSpinBox *TPreferencePages::Spin(const QString &name) const
{
    return qobject_cast<QSpinBox *>(Control(name));
}

QLabel *TPreferencePages::Label(const QString &name) const
{
    return qobject_cast<QLabel *>(Control(name));
}

QFrame *TPreferencePages::Swatch(const QString &holder) const
{
    // Takes the holder's name and not the control's; the builder added the same ending when it
    // named the frame.
    return qobject_cast<QFrame *>(Control(holder + QLatin1String("Panel")));
}

// Fills the stack with the pages and the lists with what they contain. The stack should hold no
// pages yet, so that page numbers and stack positions agree. The dialog is the QObject parent and
// deletes this object.
TPreferencePages::TPreferencePages(QStackedWidget *stack, QWidget *dialog) : QObject(dialog)
{
    // The pages' controls, page by page, each page top to bottom (the first column, then the
    // second).
    static const TPreferenceField fields[] = {
        {0, fkGroup, nullptr, QT_TR_NOOP("Document Tabs")},
        {0, fkRadio, "rb_tab_top", QT_TR_NOOP("Tabs at the top")},
        {0, fkRadio, "rb_tab_bottom", QT_TR_NOOP("Tabs at the bottom")},
        {0, fkCheck, "chk_tab_closebutton", QT_TR_NOOP("Close button on the tabs")},
        {0, fkCheck, "chk_tab_reorder", QT_TR_NOOP("Tabs can be reordered")},
        {0, fkCheck, "chk_tab_selectbeforeclose",
         QT_TR_NOOP("A tab's close button works on the selected tab only")},
        {0, fkEndGroup},
        {0, fkCheck, "chk_automatic_detect_document_changes",
         QT_TR_NOOP("Detect changes made to open files by other programs")},
        {0, fkGroup, nullptr, QT_TR_NOOP("Line Endings")},
        {0, fkRadio, "rbFileFormatWin", QT_TR_NOOP("Windows (CR LF)")},
        {0, fkRadio, "rbFileFormatUnix", QT_TR_NOOP("Unix (LF)")},
        {0, fkRadio, "rbFileFormatMac", QT_TR_NOOP("Mac (CR)")},
        {0, fkEndGroup},
        {0, fkGroup, nullptr, QT_TR_NOOP("Open and Save Dialogs Start In")},
        {0, fkRadio, "rb_filedialog_filepath", QT_TR_NOOP("The active document's folder")},
        {0, fkRadio, "rb_filedialog_filebrowser", QT_TR_NOOP("The file browser's folder")},
        {0, fkRadio, "rb_filedialog_project", QT_TR_NOOP("The project's root folder")},
        {0, fkEndGroup},
        {0, fkColumn},
        {0, fkGroup, nullptr, QT_TR_NOOP("Encoding Types")},
        {0, fkCheck, "chk_fileencoding", QT_TR_NOOP("Encoding Types")},
        {0, fkRadio, "rb_encoding_ansi", QT_TR_NOOP("ANSI")},
        {0, fkRadio, "rb_encoding_utf8", QT_TR_NOOP("UTF-8")},
        {0, fkRadio, "rb_encoding_utf16le", QT_TR_NOOP("UTF-16 LE")},
        {0, fkRadio, "rb_encoding_utf16be", QT_TR_NOOP("UTF-16 BE")},
        {0, fkCheck, "chk_utf_bom", QT_TR_NOOP("Save with BOM")},
        {0, fkEndGroup},
        {0, fkBuild, nullptr, nullptr, 0, 0, nullptr, &TPreferencePages::codePageList},
        {0, fkGroup, nullptr, QT_TR_NOOP("Trim on Save")},
        {0, fkCheck, "chk_trim_save", QT_TR_NOOP("Trim trailing and leading blanks on save")},
        {0, fkRadio, "rb_trim_normal", QT_TR_NOOP("Trim")},
        {0, fkRadio, "rb_trim_left", QT_TR_NOOP("Left")},
        {0, fkRadio, "rb_trim_right", QT_TR_NOOP("Right")},
        {0, fkCheckUnmirrored, "chk_trim_delete_line_if_empty",
         QT_TR_NOOP("Delete lines left empty")},
        {0, fkHide},
        {0, fkEndGroup},
        {0, fkHiddenGroup, nullptr, QT_TR_NOOP("File Association")},
        {0, fkCheck, "chkAss", QT_TR_NOOP("Associate the program with these extensions")},
        {0, fkEdit, "edtAssExt", QT_TR_NOOP("Extensions:")},
        {0, fkEdit, "edtAssIcon", QT_TR_NOOP("Icon:")},
        {0, fkBrowse, "btnFileAssBrowse", "edtAssIcon"},
        {0, fkCheck, "chkFilesystemShowFile", QT_TR_NOOP("Show files in the file browser")},
        {0, fkEndGroup},
        {1, fkGroup, nullptr, QT_TR_NOOP("When the Program Starts")},
        {1, fkRadio, "rd_programstart_openedfiles", QT_TR_NOOP("Open the files open at closing")},
        {1, fkRadio, "rd_programstart_allfiles", QT_TR_NOOP("Open all recent files")},
        {1, fkRadio, "rd_programstart_lastfile", QT_TR_NOOP("Open the last file")},
        {1, fkRadio, "rd_programstart_startpage", QT_TR_NOOP("Show the start page")},
        {1, fkRadio, "rd_programstart_php", QT_TR_NOOP("New PHP document")},
        {1, fkRadio, "rd_programstart_html", QT_TR_NOOP("New HTML document")},
        {1, fkRadio, "rd_programstart_css", QT_TR_NOOP("New CSS document")},
        {1, fkRadio, "rd_programstart_xml", QT_TR_NOOP("New XML document")},
        {1, fkRadio, "rd_programstart_js", QT_TR_NOOP("New JavaScript document")},
        {1, fkRadio, "rd_programstart_vb", QT_TR_NOOP("New VBScript document")},
        {1, fkRadio, "rd_programstart_sql", QT_TR_NOOP("New SQL document")},
        {1, fkRadio, "rd_programstart_perl", QT_TR_NOOP("New Perl document")},
        {1, fkRadio, "rd_programstart_java", QT_TR_NOOP("New Java document")},
        {1, fkRadio, "rd_programstart_csharp", QT_TR_NOOP("New C# document")},
        {1, fkRadio, "rd_programstart_python", QT_TR_NOOP("New Python document")},
        {1, fkRadio, "rd_programstart_ruby", QT_TR_NOOP("New Ruby document")},
        {1, fkRadio, "rd_programstart_multi", QT_TR_NOOP("New document of several languages")},
        {1, fkRadio, "rd_programstart_none", QT_TR_NOOP("Nothing")},
        {1, fkEndGroup},
        {1, fkColumn},
        {1, fkCheck, "chk_programstart_splash", QT_TR_NOOP("Show splash screen on startup")},
        {1, fkCheck, "chk_programstart_loadproject",
         QT_TR_NOOP("Load last opened project on startup")},
        {2, fkEdit, "edt_fileext_php", QT_TR_NOOP("PHP:")},
        {2, fkEdit, "edt_fileext_html", QT_TR_NOOP("HTML:")},
        {2, fkEdit, "edt_fileext_xml", QT_TR_NOOP("XML:")},
        {2, fkEdit, "edt_fileext_css", QT_TR_NOOP("CSS:")},
        {2, fkEdit, "edt_fileext_vb", QT_TR_NOOP("VBScript:")},
        {2, fkEdit, "edt_fileext_js", QT_TR_NOOP("JavaScript:")},
        {2, fkEdit, "edt_fileext_perl", QT_TR_NOOP("Perl:")},
        {2, fkEdit, "edt_fileext_sql", QT_TR_NOOP("SQL:")},
        {2, fkEdit, "edt_fileext_csharp", QT_TR_NOOP("C#:")},
        {2, fkEdit, "edt_fileext_java", QT_TR_NOOP("Java:")},
        {2, fkEdit, "edt_fileext_ruby", QT_TR_NOOP("Ruby:")},
        {2, fkEdit, "edt_fileext_python", QT_TR_NOOP("Python:")},
        {2, fkEdit, "edt_fileext_smarty", QT_TR_NOOP("Smarty:")},
        {2, fkEdit, "edtFilesystemFilter", QT_TR_NOOP("File browser filter:")},
        {3, fkCheck, "chkAppUpdate", QT_TR_NOOP("Check for a new version when the program starts")},
        {3, fkButton, "btnCheckNewUpdate", QT_TR_NOOP("Check for new update")},
        {4, fkCheck, "chkEditorShowSpecialChars", QT_TR_NOOP("Show special characters")},
        {4, fkCheck, "chkEditorAutoIndent", QT_TR_NOOP("Auto indent")},
        {4, fkCheck, "chkEditorDragDrop", QT_TR_NOOP("Drag and drop editing")},
        {4, fkCheck, "chkEditorGroupUndo", QT_TR_NOOP("Group undo")},
        {4, fkCheck, "chkEditorWordWrap", QT_TR_NOOP("Word wrap")},
        {4, fkCheck, "chkEditorEOL", QT_TR_NOOP("Scroll past end of line")},
        {4, fkCheck, "chkEditorShowGutter", QT_TR_NOOP("Show gutter")},
        {4, fkCheck, "chkEditorWantTabs", QT_TR_NOOP("Insert tabs")},
        {4, fkCheck, "chkEditorTabsToSpaces", QT_TR_NOOP("Tabs to spaces")},
        {4, fkSpin, "intEditorTabWidthUpDownSmall", QT_TR_NOOP("Tab width:"), 1, 256},
        {4, fkCheck, "chkEditorSmartHome", QT_TR_NOOP("Smart Home key")},
        {4, fkCheck, "chkEditorSmartEnd", QT_TR_NOOP("Smart End key")},
        {4, fkCheck, "chkEditorCtrlClick", QT_TR_NOOP("Ctrl+click opens declarations")},
        {4, fkCheck, "chkEditorSelectComment", QT_TR_NOOP("Double click selects a whole comment")},
        {4, fkGroup, nullptr, QT_TR_NOOP("Gutter Click")},
        {4, fkRadio, "rb_gutter_bookmark", QT_TR_NOOP("Place bookmarks")},
        {4, fkRadio, "rb_gutter_line", QT_TR_NOOP("Select line")},
        {4, fkRadio, "rb_gutter_none", QT_TR_NOOP("None")},
        {4, fkRadio, "rb_gutter_bookmark_manager", QT_TR_NOOP("Breakpoint/bookmark")},
        {4, fkRadio, "rb_gutter_breakpoint", QT_TR_NOOP("Breakpoint")},
        {4, fkEndGroup},
        {4, fkColumn},
        {4, fkSpin, "edtRightEdgeUpDown", QT_TR_NOOP("Right edge:"), 0, 1000},
        {4, fkSpin, "intEditorMaxLeftCharUpDown", QT_TR_NOOP("Max. scroll width:"), 0, 2000},
        {4, fkSpin, "intEditorMaxUndoUpDown", QT_TR_NOOP("Max. undo:"), 0, 2000},
        {4, fkSpin, "intEditorExtraLineSpacingUpDown", QT_TR_NOOP("Extra line spacing:"), 0, 1000},
        {4, fkCombo, "selEditorInsertCaret", QT_TR_NOOP("Insert caret:"), 0, 0, &caretShapes},
        {4, fkCombo, "selEditorOverwriteCaret", QT_TR_NOOP("Overwrite caret:"), 0, 0, &caretShapes},
        {4, fkCombo, "cbSelectionMode", QT_TR_NOOP("Selection mode:"), 0, 0, &selectionModes},
        {4, fkBuild, nullptr, nullptr, 0, 0, nullptr, &TPreferencePages::fontButtons},
        {4, fkColour, "colEditorActiveLineColor", QT_TR_NOOP("Active line:")},
        {4, fkColour, "colEditorEdgeColor", QT_TR_NOOP("Right edge:")},
        {4, fkColour, "colEditorGutter", QT_TR_NOOP("Gutter:")},
        {4, fkColour, "colEditorBackground", QT_TR_NOOP("Background:")},
        {4, fkColour, "colEditorBookmark", QT_TR_NOOP("Bookmarks:")},
        {4, fkColour, "colEditorMarkColor", QT_TR_NOOP("Marked words:")},
        {5, fkGroup, nullptr, QT_TR_NOOP("PHP Tags")},
        {5, fkCheck, "cb_tag_php1", QT_TR_NOOP("<? ?> ... <?= ?>")},
        {5, fkCheck, "cb_tag_php2", QT_TR_NOOP("<% %>")},
        {5, fkEndGroup},
        {5, fkGroup, nullptr, QT_TR_NOOP("Colours")},
        {5, fkBuild, nullptr, nullptr, 0, 0, nullptr, &TPreferencePages::highlighterColours},
        {5, fkEndGroup},
        {6, fkEdit, "edtEditorPrintTitle", QT_TR_NOOP("Title:")},
        {6, fkBuild, nullptr, nullptr, 0, 0, nullptr, &TPreferencePages::printMacros},
        {6, fkCheck, "chkEditorPrintBlackAndWhite", QT_TR_NOOP("Print in black and white")},
        {6, fkCheck, "chkEditorPrintUseHighlighter", QT_TR_NOOP("Print with syntax highlighting")},
        {6, fkCheck, "chkEditorPrintLineNumbers", QT_TR_NOOP("Print line numbers")},
        {6, fkCheck, "chkEditorPrintWordWrap", QT_TR_NOOP("Wrap long lines")},
        {6, fkSpin, "edt_print_font_size_selector", QT_TR_NOOP("Font size:"), 1, 1000},
        {6, fkBuild, nullptr, nullptr, 0, 0, nullptr, &TPreferencePages::printFontName},
        {7, fkLabel, "lblAutoCompleteHint",
         QT_TR_NOOP("Type the name of an item and press Ctrl+J to execute an auto-completion "
                    "item.")},
        {7, fkBuild, nullptr, nullptr, 0, 0, nullptr, &TPreferencePages::autoCompleteList},
        {7, fkGroup, nullptr, QT_TR_NOOP("PHP")},
        {7, fkCheck, "cb_phpdoc_autoinsert", QT_TR_NOOP("Insert * in phpDoc comments")},
        {7, fkEndGroup},
        {8, fkBuild, nullptr, nullptr, 0, 0, nullptr, &TPreferencePages::autoCorrectList},
        {8, fkGroup, nullptr, QT_TR_NOOP(" Options ")},
        {8, fkCheck, "chkEditorAutoCorrectEnabled", QT_TR_NOOP("Correct while typing")},
        {8, fkCheck, "chkEditorAutoCorrectIgnoreCase", QT_TR_NOOP("Ignore case")},
        {8, fkCheck, "chkEditorAutoCorrectMaintainCase", QT_TR_NOOP("Maintain case")},
        {8, fkCheck, "chkEditorAutoCorrectCorrectOnMouseDown",
         QT_TR_NOOP("Correct on mouse click")},
        {8, fkHide},
        {8, fkEndGroup},
        {9, fkCheck, "chkxDebugServer", QT_TR_NOOP("Listen for debugging sessions")},
        {9, fkCheck, "chkxDebugShowOutput", QT_TR_NOOP("Show the script's output")},
        {9, fkSpin, "up_xdebug_listenport", QT_TR_NOOP("Listen port:"), 0, 32767},
        {9, fkEdit, "edt_php_debug", QT_TR_NOOP("PHP interpreter (CGI):")},
        {9, fkBrowse, "btn_debug_php", "edt_php_debug"},
        {9, fkEdit, "edt_php_configuration", QT_TR_NOOP("Configuration (php.ini):")},
        {9, fkBrowse, "btn_debug_configuration", "edt_php_configuration"},
        {9, fkClickable, "lblDebuggerHint2",
         QT_TR_NOOP("Use the PHP interpreter installed with PHP CGI")},
        {9, fkLink, "Label136", "https://xdebug.org/"},
        {9, fkHiddenGroup, nullptr, QT_TR_NOOP("Hidden")},
        {9, fkCheck, "chkDebugOpenInExBrowser", QT_TR_NOOP("Open in an external browser")},
        {9, fkRadio, "rbHTML", QT_TR_NOOP("HTML")},
        {9, fkRadio, "rbCode", QT_TR_NOOP("Code")},
        {9, fkEndGroup},
        {9, fkColumn},
        {9, fkGroup, nullptr, QT_TR_NOOP("Break On")},
        {9, fkCheck, "chkxDebugBreakWarning", QT_TR_NOOP("Warnings")},
        {9, fkCheck, "chkxDebugBreakNotice", QT_TR_NOOP("Notices")},
        {9, fkCheck, "chkxDebugBreakScrict", QT_TR_NOOP("Strict standards")},
        {9, fkCheck, "chkxDebugBreakParseError", QT_TR_NOOP("Parse errors")},
        {9, fkCheck, "chkxDebugBreakFatalError", QT_TR_NOOP("Fatal errors")},
        {9, fkCheck, "chkxDebugBreakCatchableError", QT_TR_NOOP("Catchable fatal errors")},
        {9, fkCheck, "chkxDebugBreakUnknownError", QT_TR_NOOP("Unknown errors")},
        {9, fkEndGroup},
        {10, fkEdit, "edt_browser_ie", QT_TR_NOOP("Internet Explorer:")},
        {10, fkBrowse, "btnBrowse1", "edt_browser_ie"},
        {10, fkLink, "lblLinksIELink", "https://www.microsoft.com/windows/internet-explorer/"},
        {10, fkEdit, "edt_browser_firefox", QT_TR_NOOP("Firefox:")},
        {10, fkBrowse, "btnBrowse2", "edt_browser_firefox"},
        {10, fkLink, "lblLinksFirefoxLink", "https://www.mozilla.org/firefox/"},
        {10, fkEdit, "edt_browser_opera", QT_TR_NOOP("Opera:")},
        {10, fkBrowse, "btnBrowse3", "edt_browser_opera"},
        {10, fkLink, "lblLinksOperaLink", "https://www.opera.com/"},
        {10, fkEdit, "edt_browser_safari", QT_TR_NOOP("Safari:")},
        {10, fkBrowse, "btnBrowse4", "edt_browser_safari"},
        {10, fkLink, "lblLinksSafariLink", "https://www.apple.com/safari/"},
        {10, fkEdit, "edt_browser_netscape", QT_TR_NOOP("Netscape:")},
        {10, fkBrowse, "btnBrowse5", "edt_browser_netscape"},
        {10, fkHide},
        {10, fkLink, "Label97", "http://browser.netscape.com/"},
        {10, fkHide},
        {11, fkEdit, "edt_database", QT_TR_NOOP("URL to phpMyAdmin:")},
        {11, fkLink, "lblPhpMyAdminLink", "https://www.phpmyadmin.net/"},
        {11, fkEdit, "edt_documentation", QT_TR_NOOP("Path to phpDocumentor:")},
        {11, fkBrowse, "btnBrowseDocumentation", "edt_documentation"},
        {11, fkLink, "lblDocumentationLink", "https://www.phpdoc.org/"},
        {11, fkEdit, "edt_ftpname", QT_TR_NOOP("FTP program name:")},
        {11, fkEdit, "edt_ftp", QT_TR_NOOP("FTP program:")},
        {11, fkBrowse, "btnBrowseFtp", "edt_ftp"},
        {11, fkLink, "lblFTPLink", "https://filezilla-project.org/"},
        {11, fkEdit, "edt_textdiff_name", QT_TR_NOOP("Text diff name:")},
        {11, fkEdit, "edt_textdiff_path", QT_TR_NOOP("Text diff program:")},
        {11, fkBrowse, "btnBrowseTextdiff", "edt_textdiff_path"},
        {11, fkLink, "lblToolsTextDiffLink", "https://sourceforge.net/projects/textdiff/"},
        {11, fkLink, "lblToolsWinMergeLink", "https://winmerge.org/"},
        {11, fkLink, "lblToolsTortoiseLink", "https://tortoisesvn.net/TortoiseMerge.html"},
        {11, fkEdit, "edt_testframework", QT_TR_NOOP("Test framework:")},
        {11, fkBrowse, "btn_browse_testframework", "edt_testframework"},
        {11, fkHide},
        {12, fkEdit, "edtHelpPHP", QT_TR_NOOP("PHP manual:")},
        {12, fkBrowse, "btnBrowsePHP", "edtHelpPHP"},
        {12, fkLink, "lblPHPManualLinks", "https://www.php.net/download-docs.php"},
        {12, fkBuild, nullptr, nullptr, 0, 0, nullptr, &TPreferencePages::manualLanguages},
        {12, fkCheck, "chk_extended_phpmanual", QT_TR_NOOP("Extended PHP manual")},
        {12, fkGroup, nullptr, QT_TR_NOOP("Display")},
        {12, fkRadio, "rb_phpmanual_display_embed", QT_TR_NOOP("In the PHP manual panel")},
        {12, fkRadio, "rb_phpmanual_display_external", QT_TR_NOOP("In the help viewer")},
        {12, fkEndGroup},
        {13, fkEdit, "edt_onlinesearch_google", QT_TR_NOOP("Google:")},
        {13, fkEdit, "edt_onlinesearch_msn", QT_TR_NOOP("Live Search:")},
        {13, fkEdit, "edt_onlinesearch_yahoo", QT_TR_NOOP("Yahoo!:")},
        {13, fkEdit, "edt_onlinesearch_altavista", QT_TR_NOOP("AltaVista:")},
        {13, fkEdit, "edt_onlinesearch_wikipedia", QT_TR_NOOP("Wikipedia:")},
        {13, fkEdit, "edt_onlinesearch_koders", QT_TR_NOOP("Koders:")},
        {14, fkCheck, "chk_autocomplete", QT_TR_NOOP("Auto Complete (Search History)")},
        {14, fkGroup, nullptr, QT_TR_NOOP("Default Search")},
        {14, fkRadio, "rb_search_default_dialog", QT_TR_NOOP("Search dialog")},
        {14, fkRadio, "rb_search_default_toolbar", QT_TR_NOOP("Search toolbar")},
        {14, fkEndGroup},
        {15, fkCheck, "chk_codemanager_completion_space",
         QT_TR_NOOP("Space cancels the completion")},
        {15, fkCheck, "chk_codemanager_completion_fullmatch", QT_TR_NOOP("Select the full match")},
        {15, fkCheck, "chk_codemanager_completion_autotrigger", QT_TR_NOOP("Auto trigger")},
        {15, fkCheck, "chk_codemanager_completion_accept_enter",
         QT_TR_NOOP("Accept only with Enter")},
        {15, fkCheck, "chk_codemanager_completion_closeifempty", QT_TR_NOOP("Close when empty")},
        {15, fkCheck, "chk_codemanager_completion_accepttab", QT_TR_NOOP("Accept with Tab")},
        {15, fkCheck, "chk_codemanager_completion_nomatch",
         QT_TR_NOOP("Show when nothing matches")},
        {15, fkCheck, "chk_codemanager_completion_trigger_html_open",
         QT_TR_NOOP("HTML: trigger at tag open")},
        {15, fkCheck, "chk_codemanager_completion_trigger_html_close",
         QT_TR_NOOP("HTML: trigger at tag close")},
        {15, fkCheck, "chk_codemanager_completion_trigger_entity",
         QT_TR_NOOP("HTML: trigger at &&")},
        {15, fkCheck, "chk_codemanager_completion_trigger_php_classes",
         QT_TR_NOOP("PHP: trigger at ::")},
        {15, fkColumn},
        {15, fkCheck, "chk_codemanager_completion_trigger_php_objects",
         QT_TR_NOOP("PHP: trigger at ->")},
        {15, fkCheck, "chk_codemanager_completion_trigger_php_variables",
         QT_TR_NOOP("PHP: trigger at $")},
        {15, fkCheck, "chk_codemanager_completion_remove_duplicate_variables",
         QT_TR_NOOP("PHP: remove duplicate variables")},
        {15, fkCheck, "chk_codemanager_completion_show_php_functions_parameters",
         QT_TR_NOOP("PHP: show function parameters")},
        {15, fkCheck, "chk_codemanager_completion_buildin", QT_TR_NOOP("PHP: built-in constants")},
        {15, fkCheck, "chk_codemanager_completion_keywords", QT_TR_NOOP("PHP: keywords")},
        {15, fkCheck, "chk_codemanager_completion_sort", QT_TR_NOOP("Sort the list")},
        {15, fkCheck, "chk_codemanager_completion_keep_function",
         QT_TR_NOOP("Keep function names")},
        {15, fkCheck, "chk_codemanager_completion_keepfunction_closebrace",
         QT_TR_NOOP("Keep the closing brace")},
        {15, fkCombo, "cb_codemanager_completion_filechange", QT_TR_NOOP("Delay in parse (ms):"), 0,
         0, &completionDelays},
        {15, fkCombo, "cb_codemanager_completion_autotimer", QT_TR_NOOP("Auto timer (ms):"), 0, 0,
         &completionDelays},
        {15, fkCombo, "cb_codemanager_completion_nextparser",
         QT_TR_NOOP("Delay before next parse (ms):"), 0, 0, &parseDelays},
        {15, fkCombo, "cb_codemanager_completion_priority", QT_TR_NOOP("Parser thread priority:"),
         0, 0, &parserPriorities},
        {16, fkEdit, "edtHelpHTML", QT_TR_NOOP("HTML:")},
        {16, fkBrowse, "btnBrowseHTML", "edtHelpHTML"},
        {16, fkLink, "lblManualsHTMLLinks1", "http://www.w3.org/TR/html4/"},
        {16, fkEdit, "edtHelpCSS", QT_TR_NOOP("CSS:")},
        {16, fkBrowse, "btnBrowseCSS", "edtHelpCSS"},
        {16, fkLink, "lblManualsCSSLinks1", "http://www.w3.org/TR/2004/CR-CSS21-20040225/"},
        {16, fkEdit, "edtHelpSQL", QT_TR_NOOP("SQL:")},
        {16, fkBrowse, "btnBrowseSQL", "edtHelpSQL"},
        {16, fkLink, "lblManualsSQLLinks1", "https://dev.mysql.com/doc/"},
        {16, fkEdit, "edtHelpXML", QT_TR_NOOP("PEAR:")},
        {16, fkBrowse, "btnBrowsePear", "edtHelpXML"},
        {16, fkLink, "lblManualsPearLinks1", "https://pear.php.net/manual/"},
        {16, fkEdit, "edtHelpJS", QT_TR_NOOP("JavaScript:")},
        {16, fkBrowse, "btnBrowseJS", "edtHelpJS"},
        {17, fkCheck, "cb_ce_autoexpand_dependencies", QT_TR_NOOP("Expand dependencies")},
        {17, fkCheck, "cb_ce_autoexpand_classes", QT_TR_NOOP("Expand classes")},
        {17, fkCheck, "cb_ce_autoexpand_functions", QT_TR_NOOP("Expand functions")},
        {17, fkCheck, "cb_ce_autoexpand_variables", QT_TR_NOOP("Expand variables")},
        {17, fkCheck, "cb_ce_autoexpand_consts", QT_TR_NOOP("Expand constants")},
        {17, fkCheck, "cb_ce_autoexpand_interfaces", QT_TR_NOOP("Expand interfaces")},
        {17, fkCheck, "cb_ce_autoexpand_classimplements",
         QT_TR_NOOP("Expand implemented interfaces")},
        {17, fkCheck, "cb_ce_autoexpand_interfaceextends",
         QT_TR_NOOP("Expand extended interfaces")},
        {17, fkCheck, "cb_ce_showfunctionparameters", QT_TR_NOOP("Show function parameters")},
        {17, fkCheck, "cb_ce_general_hottrack", QT_TR_NOOP("Auto expand on select")},
        {18, fkCheck, "chkEditorTooltip", QT_TR_NOOP("Auto trigger")},
        {18, fkCheck, "chkEditorTooltipExtendedInformation",
         QT_TR_NOOP("Show extended information")},
        {18, fkCheck, "chkEditorTooltipKey", QT_TR_NOOP("Trigger with the key")},
        {19, fkBuild, nullptr, nullptr, 0, 0, nullptr, &TPreferencePages::inlineItemPrefixes},
        {20, fkBuild, nullptr, nullptr, 0, 0, nullptr, &TPreferencePages::templateEditor},
        {21, fkLabel, "lblUserDataPath", nullptr},
        {21, fkButton, "btnOpenConfigPath", QT_TR_NOOP("Open...")},
        {21, fkHiddenGroup, nullptr, QT_TR_NOOP("Config Path")},
        {21, fkRadio, "rbUserPathDefault", QT_TR_NOOP("Default")},
        {21, fkRadio, "rbUserPathCustom", QT_TR_NOOP("Custom")},
        {21, fkEdit, "edtUserPath", QT_TR_NOOP("Folder:")},
        {21, fkBrowseFolder, "btnBrowseUserPath", "edtUserPath"},
        {21, fkEndGroup},
        {22, fkEdit, "edtSvnPath", QT_TR_NOOP("TortoiseSVN program:")},
        {22, fkBrowse, "btnBrowseSVN", "edtSvnPath"},
        {22, fkGroup, nullptr, QT_TR_NOOP("Commands Work On")},
        {22, fkRadio, "rbSvnFile", QT_TR_NOOP("The active file")},
        {22, fkRadio, "rbSvnProjectRoot", QT_TR_NOOP("The project's root folder")},
        {22, fkRadio, "rbSvnProjectBrowser", QT_TR_NOOP("The project browser's folder")},
        {22, fkRadio, "rbSvnFileBrowser", QT_TR_NOOP("The file browser's folder")},
        {22, fkEndGroup},
        {23, fkCheck, "chkEditorBracket", QT_TR_NOOP("Highlight matching brackets")},
        {23, fkGroup, nullptr, QT_TR_NOOP("Style")},
        {23, fkRadio, "rb_bracket_style_normal", QT_TR_NOOP("Normal")},
        {23, fkRadio, "rb_bracket_style_bold", QT_TR_NOOP("Bold")},
        {23, fkRadio, "rb_bracket_style_underline", QT_TR_NOOP("Underline")},
        {23, fkRadio, "rb_bracket_style_bold_underline", QT_TR_NOOP("Bold and underline")},
        {23, fkEndGroup},
        {23, fkColour, "colEditorBracketColor", QT_TR_NOOP("Matching:")},
        {23, fkColour, "colEditorBracketColorUnmatched", QT_TR_NOOP("Unmatched:")},
        {23, fkColumn},
        {23, fkGroup, nullptr, QT_TR_NOOP("Auto Close")},
        {23, fkCheck, "chkEditorAutoCloseBracket", QT_TR_NOOP("Auto close brackets")},
        {23, fkCheck, "chkAutoCloseBracket1", "{}"},
        {23, fkCheck, "chkAutoCloseBracket2", "()"},
        {23, fkCheck, "chkAutoCloseBracket3", "[]"},
        {23, fkCheck, "chkAutoCloseBracket4", "\"\""},
        {23, fkCheck, "chkAutoCloseBracket5", "''"},
        {23, fkCheck, "chkAutoCloseBracket6", "<>"},
        {23, fkHide},
        {23, fkEndGroup},
        {23, fkCheck, "chkEditorAutoIndentBracket", QT_TR_NOOP("Indent after an opening brace")},
        {23, fkCheck, "chkMatchingIfElse", QT_TR_NOOP("Simple if/else matching")},
        {23, fkCheck, "chkEditorAutoCloseTags", QT_TR_NOOP("Auto close tags")},
        {24, fkCheck, "chk_realtimesyntaxcheck", QT_TR_NOOP("Check the PHP syntax while typing")},
        {24, fkEdit, "edtLiveSyntaxPHP", QT_TR_NOOP("PHP interpreter:")},
        {24, fkBrowse, "btnBrowseSyntaxCheckPHP", "edtLiveSyntaxPHP"},
        {24, fkCheck, "chk_realtimesyntaxcheck_mark", QT_TR_NOOP("Mark the error line")},
        {24, fkCheck, "chk_realtimesyntaxcheck_html_css",
         QT_TR_NOOP("Also in HTML and CSS documents")},
        {24, fkGroup, nullptr, QT_TR_NOOP("Hint")},
        {24, fkCheck, "chk_realtimesyntaxcheck_silentmode", QT_TR_NOOP(" Silent mode ")},
        {24, fkRadio, "chk_realtimesyntaxcheck_silent",
         QT_TR_NOOP("Show the error in the status bar")},
        {24, fkRadio, "chk_realtimesyntaxcheck_silent2", QT_TR_NOOP("Show the error as a hint")},
        {24, fkEndGroup},
        {24, fkCombo, "cb_realtimesyntaxcheck_timer", QT_TR_NOOP("Display hint (ms):"), 0, 0,
         &hintDelays},
        {24, fkColour, "colEditorSyntaxErrorColor", QT_TR_NOOP("Error line:")},
        {25, fkEdit, "edt_serverpath", QT_TR_NOOP("Server address:")},
        {25, fkEdit, "edt_localserverpath", QT_TR_NOOP("Local server path:")},
        {25, fkBrowseFolder, "btnBrowseLocalhost", "edt_localserverpath"},
        {25, fkEdit, "edt_port", QT_TR_NOOP("Port:")},
        {25, fkLink, "lblLocalhostHintLink1", "www.apachefriends.org/en/xampp.html"},
        {25, fkLink, "lblLocalhostHintLink2", "www.wampserver.com"},
        {26, fkEdit, "edt_xdebug_viewer", QT_TR_NOOP("Profile viewer:")},
        {26, fkBrowse, "btnBrowseProfilerViewer", "edt_xdebug_viewer"},
        {26, fkLink, "lblProfilerHintLink", "https://sourceforge.net/projects/wincachegrind/"},
        {26, fkEdit, "edt_xdebug_output", QT_TR_NOOP("Output folder:")},
        {26, fkBrowseFolder, "btnBrowseProfilerOutput", "edt_xdebug_output"},
        {26, fkCheck, "chk_profiler_configure", QT_TR_NOOP("Set the output folder for each run")},
        {27, fkEdit, "editDebugPathPHPInterpreter", QT_TR_NOOP("PHP interpreter:")},
        {27, fkBrowse, "btnBrowserPHPInterpreter", "editDebugPathPHPInterpreter"},
        {27, fkCheck, "chkDebugUsePHP", QT_TR_NOOP("Configuration (php.ini):")},
        {27, fkEdit, "editDebugPathIni", ""},
        {27, fkBrowse, "btnBrowsePHPIni", "editDebugPathIni"},
        {28, fkComboText, "cbPanelAnimation", QT_TR_NOOP("Hide Hold Timer (ms):"), 0, 0,
         &panelHoldTimes},
        {29, fkCheck, "cb_intelligent_highlighter", QT_TR_NOOP("Intelligent highlighting")},
        {29, fkCheck, "cb_intelligent_highlighter_color",
         QT_TR_NOOP("Dim inactive code in PHP, HTML, CSS and JS")},
        {29, fkColour, "colEditorIntelligentHighlighter", QT_TR_NOOP("Inactive code:")},
        {29, fkGroup, nullptr, QT_TR_NOOP("Embedded Languages")},
        {29, fkCheck, "cb_embed_php_in_html", QT_TR_NOOP("PHP in HTML")},
        {29, fkCheck, "cb_embed_php_in_css", QT_TR_NOOP("PHP in CSS")},
        {29, fkCheck, "cb_embed_php_in_js", QT_TR_NOOP("PHP in JavaScript")},
        {29, fkCheck, "cb_embed_css_in_html", QT_TR_NOOP("CSS in HTML")},
        {29, fkCheck, "cb_embed_js_in_html", QT_TR_NOOP("JavaScript in HTML")},
        {29, fkEndGroup},
        {30, fkCombo, "cbVersionPHP", QT_TR_NOOP("PHP:"), 0, 0, &phpVersions},
        {30, fkCombo, "cbVersionHTML", QT_TR_NOOP("HTML:"), 0, 0, &htmlVersions},
        {30, fkCombo, "cbVersionCSS", QT_TR_NOOP("CSS:"), 0, 0, &cssVersions},
    };
    // One pointer runs through the table across all pages and is not reset, so each row is built
    // once.
    const TPreferenceField *field = std::begin(fields);
    for (int page = 0; page < 31; ++page) {
        // Lives for one turn of the loop, so the page is finished before the next begins, and no
        // open group, row or column carries over. A page without rows would still get its heading
        // and its place in the stack.
        TPageBuilder b(this, stack, page);
        // Stops at the first row of another page. A row out of order would hold the pointer there,
        // and that row and the rest of the table would not be built.
        for (; field != std::end(fields) && field->Page == page; ++field)
            buildField(b, *field);
    }
    // The holders in the order the settings name them.
    FHolders = {QStringLiteral("colEditorActiveLineColor"),
                QStringLiteral("colEditorEdgeColor"),
                QStringLiteral("colEditorGutter"),
                QStringLiteral("colEditorBackground"),
                QStringLiteral("colEditorBookmark"),
                QStringLiteral("colEditorMarkColor"),
                QStringLiteral("colEditorIntelligentHighlighter"),
                QStringLiteral("colEditorBracketColor"),
                QStringLiteral("colEditorBracketColorUnmatched"),
                QStringLiteral("colEditorSyntaxErrorColor")};
}
