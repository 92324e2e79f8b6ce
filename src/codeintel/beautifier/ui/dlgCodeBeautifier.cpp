/*
 * Runs a modal dialog for editing the profiles of a code format document. A table built from the
 * option list gives each option a reader and a writer, and buildOptions joins these to a check box
 * or spin box, so that showing and saving a profile are one loop over the controls. The document's
 * last profile name tells which profile the controls stand for. Handlers that add, duplicate,
 * delete, move or pick a profile change the document first and then call FillProfiles, which
 * rebuilds the combo box from it and shows the last profile.
 */
#include "codeintel/beautifier/ui/dlgCodeBeautifier.h"

#include "codeintel/beautifier/uCodeFormatProfiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <climits>
#include <type_traits>

namespace {

// How each option is read from and written into a profile, by its element name.
struct TOptionAccess
{
    const char *Element;
    bool IsBool;
    // Stands in when the profile cannot give a value; a bool is held as 0 or 1.
    int Default;
    // Plain function pointers, to which the table's lambdas convert because they capture nothing.
    // Values pass as int, so bools and numbers share one path.
    int (*Read)(const IXMLCodeFormatProfileType &);
    void (*Write)(IXMLCodeFormatProfileType &, int);
};

// Searches the table for an exact match, letter case included, and gives null for a name outside
// the option list. The table is static, so the pointer returned stays valid.
const TOptionAccess *optionAccess(const char *element)
{
    // CODE_FORMAT_OPTIONS applies the macro to each of its options, so an option added there gets
    // a row here. The name in prop must exist both as a getter and, with Set in front, as a
    // setter.
    static const TOptionAccess table[] = {
#define OPTION_ACCESS(prop, element, type, def)                                                    \
    {#element, std::is_same_v<type, bool>, int(def),                                               \
     [](const IXMLCodeFormatProfileType &p) { return int(p.prop()); },                             \
     [](IXMLCodeFormatProfileType &p, int v) { p.Set##prop(type(v)); }},
        CODE_FORMAT_OPTIONS(OPTION_ACCESS)
#undef OPTION_ACCESS
    };
    for (const TOptionAccess &a : table) {
        if (qstrcmp(a.Element, element) == 0)
            return &a;
    }
    return nullptr;
}

// The option controls by group, in the order they stand.
struct TControlRow
{
    // Must equal an element of the option list letter for letter, odd spellings included, as
    // optionAccess looks it up by this text.
    const char *Element;
    const char *Name;
    const char *Caption;
};

struct TControlGroup
{
    const char *Title;
    int Row, Column;
    QList<TControlRow> Rows;
};

// Lays the groups out on three rows and two columns. The list is built once and holds untranslated
// text: QT_TRANSLATE_NOOP only marks it for the translation tools, and buildOptions translates it
// with tr. The context has to stay Tdlg_cb to match the class whose tr is called.
const QList<TControlGroup> &controlGroups()
{
    static const QList<TControlGroup> groups = {
        {QT_TRANSLATE_NOOP("Tdlg_cb", "Indention"),
         0,
         0,
         {{"indentAsTabs", "cb_chk_IndentAsTabs", QT_TRANSLATE_NOOP("Tdlg_cb", "Indent as tabs")},
          {"indentLen", "cb_edt_IndentLen", QT_TRANSLATE_NOOP("Tdlg_cb", "Indent length")},
          {"initialIndentComments", "cb_chk_InitialIndentComments",
           QT_TRANSLATE_NOOP("Tdlg_cb", "Initial indent comments")},
          {"initialIndent", "cb_edt_InitialIndent",
           QT_TRANSLATE_NOOP("Tdlg_cb", "Initial indent length")},
          {"initialIndentAsTabs", "cb_chk_InitialIndentAsTabs",
           QT_TRANSLATE_NOOP("Tdlg_cb", "Initial indent as tabs")}}},
        {QT_TRANSLATE_NOOP("Tdlg_cb", "New Lines"),
         1,
         0,
         {{"newLineAfterPhpStart", "cb_edt_NewLineAfterPhpStart",
           QT_TRANSLATE_NOOP("Tdlg_cb", "After PHP start*")},
          {"newLineBeforePhpEnd", "cb_edt_NewLineBeforePhpEnd",
           QT_TRANSLATE_NOOP("Tdlg_cb", "Before PHP end*")},
          {"maxEmpytLines", "cb_edt_MaxEmpytLines",
           QT_TRANSLATE_NOOP("Tdlg_cb", "Max empty lines*")},
          {"addNewLineBeforeBrace", "cb_chk_AddNewLineBeforeBrace",
           QT_TRANSLATE_NOOP("Tdlg_cb", "before Braces")},
          {"addNewLineBeforeElse", "cb_chk_AddNewLineElse",
           QT_TRANSLATE_NOOP("Tdlg_cb", "'if/else'")},
          {"addNewLineBeforeElseIf", "cb_chk_AddNewLineElseIf",
           QT_TRANSLATE_NOOP("Tdlg_cb", "'elseif'")},
          {"keepSingleIfInstrInSingleLine", "cb_chk_keepsingleline",
           QT_TRANSLATE_NOOP("Tdlg_cb", "Keep single lines")},
          {"oneTrueBrace", "cb_chk_brace_pear",
           QT_TRANSLATE_NOOP("Tdlg_cb", "Brace (PEAR standard)")}}},
        {QT_TRANSLATE_NOOP("Tdlg_cb", "Spaces"),
         0,
         1,
         {{"spaceAfterIf", "cb_chk_SpaceAfterIf", QT_TRANSLATE_NOOP("Tdlg_cb", "after 'if'")},
          {"spaceAfterElseIf", "cb_chk_SpaceAfterElseIf",
           QT_TRANSLATE_NOOP("Tdlg_cb", "after 'elseif'")},
          {"spaceAfterElse", "cb_chk_SpaceAfterElse", QT_TRANSLATE_NOOP("Tdlg_cb", "after 'else'")},
          {"spaceAfterWhile", "cb_chk_SpaceAfterWhile",
           QT_TRANSLATE_NOOP("Tdlg_cb", "after 'while'")},
          {"spaceAfterDo", "cb_chk_SpaceAfterDo", QT_TRANSLATE_NOOP("Tdlg_cb", "after 'do'")},
          {"spaceAfterFor", "cb_chk_SpaceAfterFor", QT_TRANSLATE_NOOP("Tdlg_cb", "after 'for'")},
          {"spaceAfterForeach", "cb_chk_SpaceAfterForeach",
           QT_TRANSLATE_NOOP("Tdlg_cb", "after 'foreach'")},
          {"spaceAfterSwitch", "cb_chk_SpaceAfterSwitch",
           QT_TRANSLATE_NOOP("Tdlg_cb", "after 'switch'")},
          {"spaceAfterExclamation", "cb_chk_SpaceAfterExclamation",
           QT_TRANSLATE_NOOP("Tdlg_cb", "after Exclamation")},
          {"spaceAfterOpenParentheses", "cb_chk_SpaceAfterOpenParentheses",
           QT_TRANSLATE_NOOP("Tdlg_cb", "after Opened parentheses")},
          {"spaceBeforeCloseParentheses", "cb_chk_SpaceBeforeCloseParentheses",
           QT_TRANSLATE_NOOP("Tdlg_cb", "before Closed parentheses")},
          {"spaceBeforeSemiColon", "cb_chk_SpaceBeforeSemiColon",
           QT_TRANSLATE_NOOP("Tdlg_cb", "before Semicolon")},
          {"spaceAfterComma", "cb_chk_SpaceAfterComma",
           QT_TRANSLATE_NOOP("Tdlg_cb", "after Comma")},
          {"spaceAroundQuestionMark", "cb_chk_SpaceAroundQuestionMark",
           QT_TRANSLATE_NOOP("Tdlg_cb", "around Question Marks")},
          {"spaceAroundColon", "cb_chk_SpaceAroundColon",
           QT_TRANSLATE_NOOP("Tdlg_cb", "around Colon")},
          {"spaceAroundPeriod", "cb_chk_SpaceAroundPeriod",
           QT_TRANSLATE_NOOP("Tdlg_cb", "around Periods")}}},
        {QT_TRANSLATE_NOOP("Tdlg_cb", "Wordwrap"),
         1,
         1,
         {{"wordwrapStart", "cb_edt_WordwrapStart",
           QT_TRANSLATE_NOOP("Tdlg_cb", "Minimum line length")},
          {"wordwrapAfter", "cb_edt_WordwrapAfter",
           QT_TRANSLATE_NOOP("Tdlg_cb", "Maximum line length")},
          {"wordwrapIndentCount", "cb_chk_WordwrapIdentCount",
           QT_TRANSLATE_NOOP("Tdlg_cb", "To indentation length")},
          {"wordwrapObjectMethods", "cb_chk_WordwrapObjectMethods",
           QT_TRANSLATE_NOOP("Tdlg_cb", "Object methods")}}},
        {QT_TRANSLATE_NOOP("Tdlg_cb", "Comments"),
         2,
         0,
         {{"removeComments", "cb_chk_RemoveComments",
           QT_TRANSLATE_NOOP("Tdlg_cb", " Remove comments")},
          {"removeDocComments", "cb_chk_RemoveDocComments",
           QT_TRANSLATE_NOOP("Tdlg_cb", " Remove doc-comments")},
          {"addStarInMultiLineComment", "cb_chk_AddStarInMultiLineComment",
           QT_TRANSLATE_NOOP("Tdlg_cb", "Add star in multiline comments")},
          {"addStarInMultiLineDocComment", "cb_chk_AddStarInMultiLineDocComment",
           QT_TRANSLATE_NOOP("Tdlg_cb", "Add star in doc-comments")}}},
        {QT_TRANSLATE_NOOP("Tdlg_cb", "Lowercase"),
         2,
         1,
         {{"lowerCaseKeywords", "cb_chk_LowerCaseKeywords",
           QT_TRANSLATE_NOOP("Tdlg_cb", "Keywords")}}},
    };
    return groups;
}

} // namespace

// Builds the window from top to bottom and then loads the profiles. The document is kept as a bare
// pointer and read at once, so it must not be null and must outlive the dialog.
Tdlg_cb::Tdlg_cb(IXMLCodeFormatType *document, QWidget *parent)
    : QDialog(parent, Qt::Tool), FDocument(document)
{
    setObjectName(QStringLiteral("dlg_cb"));
    setWindowTitle(tr("PHP Code Beautifier"));
    resize(622, 614);
    auto *layout = new QVBoxLayout(this);

    auto *header = new QLabel(tr("PHP Code Beautifier"), this);
    QFont bold = header->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    header->setFont(bold);
    layout->addWidget(header);

    auto *profileRow = new QHBoxLayout;
    profileRow->addWidget(new QLabel(tr("Select profile:"), this));
    cbProfiles = new QComboBox(this);
    cbProfiles->setObjectName(QStringLiteral("cbProfiles"));
    cbProfiles->setEditable(false);
    profileRow->addWidget(cbProfiles, 1);
    layout->addLayout(profileRow);

    auto *toolbar = new QToolBar(this);
    auto makeAction = [&](const char *name, const QString &text) {
        auto *a = toolbar->addAction(text);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(text);
        return a;
    };
    acAdd = makeAction("acAdd", tr("Add new profile"));
    acDelete = makeAction("acDelete", tr("Delete selected profile"));
    acDuplicate = makeAction("acDuplicate", tr("Duplicate current profile"));
    acUp = makeAction("acUp", tr("Move up"));
    acDown = makeAction("acDown", tr("Move down"));
    layout->addWidget(toolbar);

    auto *grid = new QGridLayout;
    buildOptions(grid);
    layout->addLayout(grid, 1);

    // These two actions end the dialog. The buttons below take their text from them and trigger
    // them, so what each choice does stands in one place.
    acCurrentDoc = new QAction(tr("&Current File"), this);
    acCurrentDoc->setObjectName(QStringLiteral("acCurrentDoc"));
    acAllDocs = new QAction(tr("&All files"), this);
    acAllDocs->setObjectName(QStringLiteral("acAllDocs"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btn_cancel = new QPushButton(tr("Close"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_ok = new QPushButton(acCurrentDoc->text(), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setDefault(true);
    Button1 = new QPushButton(acAllDocs->text(), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    buttons->addWidget(btn_cancel);
    buttons->addWidget(btn_ok);
    buttons->addWidget(Button1);
    layout->addLayout(buttons);

    // activated comes only from a choice made by the user, so the setCurrentIndex calls in
    // FillProfiles and moveSelected do not run cbProfilesChange.
    connect(cbProfiles, &QComboBox::activated, this, &Tdlg_cb::cbProfilesChange);
    connect(acAdd, &QAction::triggered, this, &Tdlg_cb::acAddExecute);
    connect(acDelete, &QAction::triggered, this, &Tdlg_cb::acDeleteExecute);
    connect(acDuplicate, &QAction::triggered, this, &Tdlg_cb::acDuplicateExecute);
    connect(acUp, &QAction::triggered, this, &Tdlg_cb::acUpExecute);
    connect(acDown, &QAction::triggered, this, &Tdlg_cb::acDownExecute);
    // FAction has to be set before accept, because Execute reads it as soon as exec returns.
    connect(acCurrentDoc, &QAction::triggered, this, [this] {
        FAction = 1;
        accept();
    });
    connect(acAllDocs, &QAction::triggered, this, [this] {
        FAction = 2;
        accept();
    });
    connect(btn_ok, &QPushButton::clicked, acCurrentDoc, &QAction::trigger);
    connect(Button1, &QPushButton::clicked, acAllDocs, &QAction::trigger);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it sets the option controls and enables the move actions, which have to
    // exist by now.
    FillProfiles();
}

// Records each control in FControls with its reader, writer and default. ShowProfile and
// WriteProfile go through that list, so an option missing from it would be neither shown nor
// saved.
void Tdlg_cb::buildOptions(QGridLayout *grid)
{
    for (const TControlGroup &group : controlGroups()) {
        auto *box = new QGroupBox(tr(group.Title), this);
        auto *form = new QGridLayout(box);
        int row = 0;
        for (const TControlRow &r : group.Rows) {
            const TOptionAccess *access = optionAccess(r.Element);
            Q_ASSERT(access);
            TOptionControl control;
            control.Default = access->Default;
            control.Read = access->Read;
            control.Write = access->Write;
            // Just one of Check and Spin is set; the other stays null, and the loops over
            // FControls tell the two kinds apart by that.
            if (access->IsBool) {
                control.Check = new QCheckBox(tr(r.Caption), box);
                control.Check->setObjectName(QLatin1String(r.Name));
                form->addWidget(control.Check, row++, 0, 1, 2);
            } else {
                control.Spin = new QSpinBox(box);
                control.Spin->setObjectName(QLatin1String(r.Name));
                // A spin box starts with a range of 0 to 99 and clamps what it is given. With the
                // full int range a stored 120 stays 120 instead of being shown, and later saved,
                // as 99.
                control.Spin->setRange(INT_MIN, INT_MAX);
                form->addWidget(new QLabel(tr(r.Caption), box), row, 0);
                form->addWidget(control.Spin, row++, 1);
            }
            FControls.append(control);
        }
        // row is now the first empty row, for example 5 after the five options of Indention.
        // Giving it the stretch keeps the options together at the top of the box.
        form->setRowStretch(row, 1);
        grid->addWidget(box, group.Row, group.Column);
    }
}

int Tdlg_cb::Execute()
{
    FAction = 0;
    const int result = exec() == QDialog::Accepted ? FAction : 0;
    // Runs after accept and reject alike, so edits are kept even when the dialog is just closed.
    SaveProfile(cbProfiles->currentText());
    return result;
}

// Selects the first profile that bears the last profile name, or the first profile of all if none
// does. An empty document gets a default profile, so there is one to show. Callers choose what is
// selected by setting the last profile name beforehand.
void Tdlg_cb::FillProfiles()
{
    // Refilling moves the combo box's current index several times; its signals stay blocked until
    // the function returns.
    const QSignalBlocker blocker(cbProfiles);
    cbProfiles->clear();
    IXMLCodeFormatProfilesType profiles = FDocument->CodeFormatProfiles();
    const QString last = FDocument->LastProfileName();
    int selected = -1;
    for (int i = 0; i < profiles.Count(); ++i) {
        const QString name = profiles.Get(i).ProfileName();
        cbProfiles->addItem(name);
        if (selected < 0 && name == last)
            selected = i;
    }
    if (selected < 0) {
        // profiles is a handle on the document's list, not a copy: Get(0) below reads the default
        // profile that was added after the handle was taken.
        if (profiles.Count() == 0) {
            AddDefaultCodeFormatProfile(*FDocument);
            cbProfiles->addItem(profiles.Get(0).ProfileName());
        } else {
            FDocument->SetLastProfileName(profiles.Get(0).ProfileName());
        }
        selected = 0;
    }
    cbProfiles->setCurrentIndex(selected);
    // This also sets the last profile name, which the branch for an empty document leaves to it.
    ShowProfile(profiles.Get(selected));
    updateActions();
}

// Changes the last profile name together with the values shown; cbProfilesChange depends on the
// two matching when it saves. Defaults shown for missing values are written out with the rest at
// the next save.
void Tdlg_cb::ShowProfile(const IXMLCodeFormatProfileType &profile)
{
    FDocument->SetLastProfileName(profile.ProfileName());
    // A value the profile cannot give shows the option's default.
    for (const TOptionControl &c : FControls) {
        int value = c.Default;
        // When Read throws, the assignment does not take place and value still holds the default,
        // so the loop goes on with the next option. Other exceptions pass through.
        try {
            value = c.Read(profile);
        } catch (const EXMLCodeFormatValue &) {
        }
        if (c.Check)
            c.Check->setChecked(value != 0);
        else
            c.Spin->setValue(value);
    }
}

// Writes each option, changed or not, but leaves the profile's name alone; callers that add a
// profile set it themselves.
void Tdlg_cb::WriteProfile(IXMLCodeFormatProfileType &profile) const
{
    for (const TOptionControl &c : FControls)
        c.Write(profile, c.Check ? int(c.Check->isChecked()) : c.Spin->value());
}

// Stores the shown values in the first profile of the given name, or in a new one if there is
// none, and makes it the last profile. The values come from the controls whatever the name, which
// is how acDuplicateExecute makes a copy.
void Tdlg_cb::SaveProfile(const QString &name)
{
    FDocument->SetLastProfileName(name);
    IXMLCodeFormatProfilesType profiles = FDocument->CodeFormatProfiles();
    for (int i = 0; i < profiles.Count(); ++i) {
        IXMLCodeFormatProfileType p = profiles.Get(i);
        if (p.ProfileName() == name) {
            WriteProfile(p);
            return;
        }
    }
    IXMLCodeFormatProfileType p = profiles.Add();
    p.SetProfileName(name);
    WriteProfile(p);
}

// Asks until there is a usable name or the user gives up. name is both the first suggestion and
// the result. True can also mean that an existing profile may be overwritten, so callers have to
// handle a name already in use. After false, name may hold a refused answer.
bool Tdlg_cb::AskProfileName(const QString &caption, QString &name)
{
    for (;;) {
        bool ok = false;
        const QString answer =
            QInputDialog::getText(this, caption, tr("Profile name"), QLineEdit::Normal, name, &ok);
        if (!ok)
            return false;
        // name is not changed yet, so the next round offers the previous suggestion again.
        if (answer.isEmpty())
            continue;
        name = answer;
        bool exists = false;
        IXMLCodeFormatProfilesType profiles = FDocument->CodeFormatProfiles();
        // The comparison heeds letter case: Default and default are two names.
        for (int i = 0; i < profiles.Count() && !exists; ++i)
            exists = profiles.Get(i).ProfileName() == name;
        if (!exists)
            return true;
        const auto reply = QMessageBox::warning(
            this, windowTitle(), tr("Profile already exists. Do you want to overwrite it?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (reply == QMessageBox::Yes)
            return true;
        // No starts another round with the refused name ready for editing, while Cancel gives up.
        if (reply != QMessageBox::No)
            return false;
    }
}

// The combo box already shows the new choice here, but the controls still hold the old profile's
// values. They are therefore saved under the last profile name, not under the current text.
void Tdlg_cb::cbProfilesChange(int index)
{
    const QString chosen = cbProfiles->itemText(index);
    SaveProfile(FDocument->LastProfileName());
    // SaveProfile has just made the old profile the last one, so the chosen name is set after it;
    // in the other order FillProfiles would select the old profile again.
    FDocument->SetLastProfileName(chosen);
    FillProfiles();
}

void Tdlg_cb::acAddExecute()
{
    QString name = QStringLiteral("Default");
    if (!AskProfileName(tr("New profile"), name))
        return;
    // Has to come before the new name is set, since SaveProfile itself changes the last profile
    // name. If the shown profile is the one to be overwritten, the defaults written below replace
    // what is saved here.
    SaveProfile(cbProfiles->currentText());
    FDocument->SetLastProfileName(name);
    IXMLCodeFormatProfilesType profiles = FDocument->CodeFormatProfiles();
    IXMLCodeFormatProfileType target;
    // The loop stops at the first match, so a target that is still null afterwards means a new
    // name.
    for (int i = 0; i < profiles.Count() && target.IsNull(); ++i) {
        if (profiles.Get(i).ProfileName() == name)
            target = profiles.Get(i);
    }
    if (target.IsNull()) {
        target = profiles.Add();
        target.SetProfileName(name);
    }
    WriteDefaultCodeFormatProfile(target);
    FillProfiles();
}

// Saves the controls twice: under the current name, so that edits to the original are kept, and
// then under the new one. The second call makes the copy the last profile, which FillProfiles then
// selects.
void Tdlg_cb::acDuplicateExecute()
{
    QString name = tr("Copy of ") + cbProfiles->currentText();
    if (!AskProfileName(tr("Duplicate current profile"), name))
        return;
    SaveProfile(cbProfiles->currentText());
    SaveProfile(name);
    FillProfiles();
}

void Tdlg_cb::acDeleteExecute()
{
    int index = cbProfiles->currentIndex();
    if (index < 0)
        return;
    if (QMessageBox::warning(this, windowTitle(),
                             tr("Are you sure you want to delete this profile?"),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    IXMLCodeFormatProfilesType profiles = FDocument->CodeFormatProfiles();
    profiles.Delete(index);
    // The profile that moves into the gap is selected next. With three profiles, deleting index 2
    // leaves two and index becomes 1. Deleting the only profile makes it -1; no name is set then,
    // and FillProfiles adds a default profile.
    if (index >= profiles.Count())
        --index;
    if (index >= 0 && index < profiles.Count())
        FDocument->SetLastProfileName(profiles.Get(index).ProfileName());
    FillProfiles();
}

// Deletes the shown profile and inserts a new one at the target position. The combo box index is
// used for the document's list too, which works because FillProfiles adds the names in document
// order.
void Tdlg_cb::moveSelected(int offset)
{
    const int index = cbProfiles->currentIndex();
    IXMLCodeFormatProfilesType profiles = FDocument->CodeFormatProfiles();
    // Refuses to go past either end: index 0 with offset -1 gives -1, and index 2 of 3 with offset
    // 1 gives 3.
    if (index < 0 || index + offset < 0 || index + offset >= profiles.Count())
        return;
    const QString name = FDocument->LastProfileName();
    profiles.Delete(index);
    // One formula fits both directions because the old profile is already gone. In A, B, C, moving
    // B down leaves A, C and inserting at 2 gives A, C, B; moving it up inserts at 0 and gives B,
    // A, C.
    IXMLCodeFormatProfileType moved = profiles.Insert(index + offset);
    moved.SetProfileName(name);
    // The moved profile is rebuilt from the values shown.
    WriteProfile(moved);
    FDocument->SetLastProfileName(name);
    FillProfiles();
    // FillProfiles selects by name and could stop at an earlier profile of the same name, so the
    // position is set again and the move actions are brought in line with it.
    cbProfiles->setCurrentIndex(index + offset);
    updateActions();
}

void Tdlg_cb::acUpExecute()
{
    moveSelected(-1);
}

void Tdlg_cb::acDownExecute()
{
    moveSelected(1);
}

void Tdlg_cb::acUpUpdate()
{
    acUp->setEnabled(cbProfiles->count() > 0 && cbProfiles->currentIndex() > 0);
}

void Tdlg_cb::acDownUpdate()
{
    // With a single profile both the index and count - 1 are 0, so neither move action is enabled.
    acDown->setEnabled(cbProfiles->count() > 0 &&
                       cbProfiles->currentIndex() < cbProfiles->count() - 1);
}

void Tdlg_cb::updateActions()
{
    acUpUpdate();
    acDownUpdate();
}

void Tdlg_cb::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves by the same path as the Close button.
    if (event->key() == Qt::Key_Escape) {
        btn_cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

int ShowCodeBeautifierDialog(IXMLCodeFormatType *document, QWidget *parent)
{
    // Has to be tested before the dialog is built, as its constructor already reads the document.
    if (!document)
        return 0;
    Tdlg_cb dialog(document, parent);
    return dialog.Execute();
}
