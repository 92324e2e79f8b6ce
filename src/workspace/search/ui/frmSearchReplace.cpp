/*
 * Builds the modeless find-and-replace window and carries its state between the widgets and the
 * search settings. ShowSearchReplaceDialog makes or reuses a window, stores the settings pointer
 * and the callback, and fills the widgets; from then on edits and clicks run UpdateControls, which
 * decides what is enabled. An operation button leads to ExecuteOperation, which updates the
 * histories, writes the widgets back to the settings and then calls the callback with the
 * operation's number. Both closeEvent and done pass through formClose, which stores the position
 * once and signals when no operation was run. The settings are held by a bare pointer, so they
 * must outlive the window.
 */
#include "workspace/search/ui/frmSearchReplace.h"

#include "shell/dlgConstants.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/search/uSearchEngineSettings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// formClose writes these keys, and PlaceWindow and the constructor read them back.
// btnResetFindDialogClick in uMainFormSearchCommands.cpp spells out the two position keys again,
// so a renamed key has to change there as well.
constexpr char kPosTop[] = "edt_search_pos_top.Text";
constexpr char kPosLeft[] = "edt_search_pos_left.Text";
constexpr char kCloseDialog[] = "cbCloseDialog.Checked";

QComboBox *historyBox(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    // Qt would otherwise add the typed text to the list by itself on Enter, past the duplicate
    // check and the length limit of PushHistory.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(20);
    return box;
}

// Reads the list from top to bottom, so the newest entry comes first; text that is only typed in
// the edit field is not included.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

void fillBox(QComboBox *box, const QString &text, const QStringList &items)
{
    box->clear();
    box->addItems(items);
    // Set last, because adding items to an empty box makes the first one current and puts it in
    // the edit field.
    box->setEditText(text);
}

} // namespace

// LoadFromSettings looks for this exact string in the stored masks, so after a change here an
// older stored copy counts as a different entry and stays in the list beside the new one.
const char *const TfrmSearchReplace::kDefaultMasks =
    "*.php;*.php3;*.php4;*.php5;*.phtml;*.inc;*.sql;*.txt;*.html;*.htm;*.xhtml;*.shtml;*.shtm;"
    "*.css;*.xml;*.xsd;*.xsl;*.xslt;*.dtd;";

void PushHistory(QComboBox *box)
{
    // Copied before the list changes, since removing or inserting items can alter the edit field.
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    // With the list foo, Bar, baz and the text "bar", found becomes 1; Bar is taken out and put
    // back on top, giving Bar, foo, baz, while the edit field still reads "bar". At 0 the entry is
    // already on top and the list stays as it is.
    int found = -1;
    for (int i = 0; i < box->count() && found < 0; ++i)
        if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            found = i;
    if (found < 0) {
        box->insertItem(0, text);
    } else if (found > 0) {
        const QString entry = box->itemText(found);
        box->removeItem(found);
        box->insertItem(0, entry);
    }
    // A loop rather than a single removal, because a list loaded from the settings can be more
    // than one entry over the limit.
    while (box->count() > TfrmSearchReplace::kHistorySize)
        box->removeItem(box->count() - 1);
    // Undoes what the list changes above may have done to the edit field.
    box->setEditText(text);
}

// FSettings and FCallback are still empty after construction; ShowSearchReplaceDialog supplies
// them. A window made directly, as btnResetFindDialogClick does, therefore stays hidden and
// unfilled until it is first shown that way.
TfrmSearchReplace::TfrmSearchReplace(QWidget *mainForm, TSettingsStore *store)
    : QDialog(mainForm, Qt::Tool), FStore(store)
{
    setObjectName(wnd::frmSearchReplace);
    setWindowTitle(tr("Find and Replace"));
    // The closed window is deleted later by the event loop, not inside close, so between the two
    // it still exists with FClosed set. ShowSearchReplaceDialog relies on that flag to avoid
    // reusing it.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    cbSearch = historyBox(this, "cbSearch");
    cbReplace = historyBox(this, "cbReplace");
    auto *lSearch = new QLabel(tr("Text to find:"), this);
    lSearch->setBuddy(cbSearch);
    auto *lReplace = new QLabel(tr("Replace &with:"), this);
    lReplace->setBuddy(cbReplace);
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Buttons in a dialog are auto-default, so the focused one would take Enter away from
        // Find.
        b->setAutoDefault(false);
        return b;
    };
    btnFind = button("btnFind", tr("&Find"));
    btnFind->setDefault(true);
    btnFindAll = button("btnFindAll", tr("Find &all"));
    btnReplace = button("btnReplace", tr("&Replace"));
    btnReplaceAll = button("btnReplaceAll", tr("Replace a&ll"));
    btnClose = button("btnClose", tr("&Close"));

    auto *texts = new QGridLayout;
    texts->addWidget(lSearch, 0, 0);
    texts->addWidget(cbSearch, 1, 0);
    texts->addWidget(lReplace, 2, 0);
    texts->addWidget(cbReplace, 3, 0);
    texts->setColumnStretch(0, 1);
    auto *buttons = new QGridLayout;
    buttons->addWidget(btnFind, 0, 0);
    buttons->addWidget(btnFindAll, 0, 1);
    buttons->addWidget(btnReplace, 1, 0);
    buttons->addWidget(btnReplaceAll, 1, 1);
    auto *top = new QHBoxLayout;
    top->addLayout(texts, 1);
    top->addLayout(buttons);

    // Radio buttons exclude one another by parent widget. The scopes under gbScope and the search
    // methods under gbOptions are thus two independent groups, and a button given the wrong parent
    // would join the wrong one.
    auto radio = [](QWidget *parent, const char *name, const QString &caption) {
        auto *r = new QRadioButton(caption, parent);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    auto check = [](QWidget *parent, const char *name, const QString &caption) {
        auto *c = new QCheckBox(caption, parent);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    gbScope = new QGroupBox(tr(" Find where "), this);
    gbScope->setObjectName(QStringLiteral("gbScope"));
    rbSelectedText = radio(gbScope, "rbSelectedText", tr("Selecte&d text"));
    rbCurrentCaret = radio(gbScope, "rbCurrentCaret", tr("C&urrent document (from caret)"));
    rbCurrentGlobal = radio(gbScope, "rbCurrentGlobal", tr("Current document (&global)"));
    rbAllOpened = radio(gbScope, "rbAllOpened", tr("All o&pened documents"));
    rbProjectFiles = radio(gbScope, "rbProjectFiles", tr("Project file&s"));
    rbSelectedDirectory = radio(gbScope, "rbSelectedDirectory", tr("Custom director&y"));
    // One button of the group has to start checked, since LoadFromSettings leaves the choice alone
    // when the stored scope is out of range.
    rbSelectedText->setChecked(true);
    cbDirectory = historyBox(gbScope, "cbDirectory");
    btnBrowse = new QPushButton(QStringLiteral("..."), gbScope);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setAutoDefault(false);
    btnBrowse->setFixedWidth(28);
    cbIncludeSubDir = check(gbScope, "cbIncludeSubDir", tr("Include subdirectories"));
    cbMasks = historyBox(gbScope, "cbMasks");
    cbMasks->setToolTip(tr("Use \";\" as separator. Example: *.php;*.htm*;*.inc"));
    auto *lMasks = new QLabel(tr("File &masks:"), gbScope);
    lMasks->setBuddy(cbMasks);
    auto *scope = new QGridLayout(gbScope);
    // The six scopes take rows 0 to 5, the directory line row 6 and the subdirectory box row 7;
    // the masks label and box share row 8.
    int row = 0;
    for (QRadioButton *r : {rbSelectedText, rbCurrentCaret, rbCurrentGlobal, rbAllOpened,
                            rbProjectFiles, rbSelectedDirectory})
        scope->addWidget(r, row++, 0, 1, 2);
    auto *folder = new QHBoxLayout;
    folder->addWidget(cbDirectory, 1);
    folder->addWidget(btnBrowse);
    scope->addLayout(folder, row++, 0, 1, 2);
    scope->addWidget(cbIncludeSubDir, row++, 0, 1, 2);
    scope->addWidget(lMasks, row, 0);
    scope->addWidget(cbMasks, row, 1);
    scope->setColumnStretch(1, 1);

    gbOptions = new QGroupBox(tr(" Options "), this);
    gbOptions->setObjectName(QStringLiteral("gbOptions"));
    cbCaseSensitive = check(gbOptions, "cbCaseSensitive", tr("Case s&ensitive"));
    cbWholeWordsOnly = check(gbOptions, "cbWholeWordsOnly", tr("Whole words &only"));
    cbBackward = check(gbOptions, "cbBackward", tr("Search &backward"));
    cbMarkResults = check(gbOptions, "cbMarkResults", tr("Mark results"));
    cbCloseDialog = check(gbOptions, "cbCloseDialog", tr("Close dialog"));
    lSearchMethod = new QLabel(tr("Search method:"), gbOptions);
    lSearchMethod->setObjectName(QStringLiteral("lSearchMethod"));
    rbPlainText = radio(gbOptions, "rbPlainText", tr("Plain &text"));
    rbWildcards = radio(gbOptions, "rbWildcards", tr("W&ildcards (*, ?)"));
    rbRegExpr = radio(gbOptions, "rbRegExpr", tr("Regular e&xpression"));
    rbPlainText->setChecked(true);
    auto *options = new QVBoxLayout(gbOptions);
    // The list type is spelled out because the elements are of different widget classes and no
    // common type could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{
             cbCaseSensitive, cbWholeWordsOnly, cbBackward, cbMarkResults, cbCloseDialog,
             lSearchMethod, rbPlainText, rbWildcards, rbRegExpr})
        options->addWidget(w);
    options->addStretch();

    auto *groups = new QHBoxLayout;
    groups->addWidget(gbScope, 3);
    groups->addWidget(gbOptions, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups, 1);
    layout->addLayout(bottom);
    // The fixed size also gives PlaceWindow a valid width and height before the window has ever
    // been shown.
    setFixedSize(600, 382);

    // FormCreate: "Close dialog" follows the main window's setting.
    cbCloseDialog->setChecked(FStore && FStore->Checked(QLatin1String(kCloseDialog)));

    // editTextChanged also fires for changes made by code, so UpdateControls runs several times
    // while LoadFromSettings is only half done; the call at the end of that method settles the
    // final state.
    for (QComboBox *box : {cbSearch, cbReplace, cbDirectory, cbMasks})
        connect(box, &QComboBox::editTextChanged, this, &TfrmSearchReplace::UpdateControls);
    // clicked comes from the user and not from setChecked, so the buttons UpdateControls checks by
    // itself do not call it again.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             rbSelectedText, rbCurrentCaret, rbCurrentGlobal, rbAllOpened, rbProjectFiles,
             rbSelectedDirectory, cbCaseSensitive, cbWholeWordsOnly, cbBackward, cbMarkResults,
             cbCloseDialog, rbPlainText, rbWildcards, rbRegExpr})
        connect(b, &QAbstractButton::clicked, this, &TfrmSearchReplace::UpdateControls);
    // The numbers go unchanged to the callback, where RunSearch compares them with the engine's
    // operation constants, so both sides must agree. Replace all, number 4, is the one that asks
    // first.
    connect(btnFind, &QPushButton::clicked, this, [this] { ExecuteOperation(1); });
    connect(btnFindAll, &QPushButton::clicked, this, [this] { ExecuteOperation(2); });
    connect(btnReplace, &QPushButton::clicked, this, [this] { ExecuteOperation(3); });
    connect(btnReplaceAll, &QPushButton::clicked, this, &TfrmSearchReplace::btnReplaceAllClick);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmSearchReplace::btnBrowseClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSearchReplace::close);
    // Enter in a text box runs the default button (the editable boxes keep the key otherwise).
    for (QComboBox *box : {cbSearch, cbReplace})
        connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this] {
            if (btnFind->isEnabled())
                btnFind->click();
        });
}

// The caller must keep the returned pointer, since it differs from instance whenever a new window
// was needed. settings must not be null, as it is dereferenced here.
TfrmSearchReplace *TfrmSearchReplace::ShowSearchReplaceDialog(
    TfrmSearchReplace *instance, QWidget *mainForm, TSettingsStore *store,
    TXMLSearchEngineType *settings, bool hasDocument, bool hasProject, TOperationCallback callback)
{
    // A window that has begun to close counts as none: it still exists, but is already due for
    // deletion.
    TfrmSearchReplace *form =
        instance && !instance->IsClosed() ? instance : new TfrmSearchReplace(mainForm, store);
    form->FSettings = settings;
    form->FCallback = std::move(callback);
    // The scopes are enabled or disabled before the load, because the load ends in UpdateControls,
    // which moves the choice away from a disabled scope.
    for (QRadioButton *r :
         {form->rbSelectedText, form->rbCurrentCaret, form->rbCurrentGlobal, form->rbAllOpened})
        r->setEnabled(hasDocument);
    form->rbProjectFiles->setEnabled(hasProject);
    form->LoadFromSettings(*settings);
    // A window that is already visible keeps the place the user gave it; only its contents are
    // refreshed.
    if (!form->isVisible()) {
        form->PlaceWindow();
        form->show();
        // Showing a dialog the first time may centre it again.
        form->PlaceWindow();
    }
    form->raise();
    form->activateWindow();
    return form;
}

void TfrmSearchReplace::PlaceWindow()
{
    // Both flags stay false without a store, which leads to the centred position.
    bool okTop = false, okLeft = false;
    const QString topText = FStore ? FStore->Text(QLatin1String(kPosTop)) : QString();
    // toInt fails on an empty text, so the empty values left by btnResetFindDialogClick also lead
    // to centring.
    const int top = topText.trimmed().toInt(&okTop);
    const int left = FStore ? FStore->Text(QLatin1String(kPosLeft)).trimmed().toInt(&okLeft) : 0;
    // The window's caption must land on some screen to be reachable.
    if (okTop && okLeft && QGuiApplication::screenAt(QPoint(left + 40, top + 10))) {
        // For a stored left of 100 and top of 50 the point tested is 140, 60. If the screen that
        // held it is gone, the window is centred instead.
        move(left, top);
        return;
    }
    const QWidget *owner = parentWidget();
    const QRect area =
        owner ? owner->frameGeometry() : QGuiApplication::primaryScreen()->availableGeometry();
    // With the fixed size of 600 by 382 the corner goes 300 pixels left of the centre and 191
    // above it.
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void TfrmSearchReplace::LoadFromSettings(const TXMLSearchEngineType &s)
{
    // The lists are refilled, so showing the window again does not repeat the histories.
    fillBox(cbSearch, s.SearchText, s.SearchTextHistory.Items());
    // The search text is empty when, for instance, the active document has no selection; the
    // newest history entry is then offered.
    if (cbSearch->currentText().isEmpty() && cbSearch->count() > 0)
        cbSearch->setEditText(cbSearch->itemText(0));
    // Unlike the search text, an empty replacement gets no history entry in its place, since that
    // would change what a replace writes.
    fillBox(cbReplace, s.ReplaceText, s.ReplaceTextHistory.Items());
    cbCaseSensitive->setChecked(s.CaseSensitivy);
    cbWholeWordsOnly->setChecked(s.WholeWordsOnly);
    cbBackward->setChecked(s.SearchBackward);
    cbMarkResults->setChecked(s.MarkResults);
    const QList<QRadioButton *> methods{rbPlainText, rbWildcards, rbRegExpr};
    // An unknown number leaves the button that is checked now, so a method is still selected.
    if (s.SearchMethod >= 0 && s.SearchMethod < methods.size())
        methods[s.SearchMethod]->setChecked(true);
    // The position in this list is the stored scope number, and it differs from the order on
    // screen: global is 1 and from caret is 2, though the caret button is shown first.
    // SaveToSettings holds the same list, and the two must change together.
    const QList<QRadioButton *> scopes{rbSelectedText, rbCurrentGlobal, rbCurrentCaret,
                                       rbAllOpened,    rbProjectFiles,  rbSelectedDirectory};
    if (s.SearchScope >= 0 && s.SearchScope < scopes.size())
        scopes[s.SearchScope]->setChecked(true);
    fillBox(cbDirectory, s.DirectoryPath, s.DirectoryPathHistory.Items());
    // The default masks go on top only when the list lacks them. Once a run has saved them they
    // stay wherever PushHistory has moved them, and they return if the length limit pushed them
    // out.
    QStringList masks = s.DirectoryMasksHistory.Items();
    if (!masks.contains(QLatin1String(kDefaultMasks)))
        masks.prepend(QLatin1String(kDefaultMasks));
    fillBox(cbMasks, s.DirectoryMasks, masks);
    cbIncludeSubDir->setChecked(s.IncludeSubDir);
    // Needed although the text boxes have already triggered it, because checking buttons from code
    // sends no clicked signal.
    UpdateControls();
}

void TfrmSearchReplace::UpdateControls()
{
    // The three fallbacks run in this order so that one pass is enough. With no document and no
    // project, a checked "Selected text" moves to the caret scope, from there to the project files
    // and finally to the custom directory, which is not disabled here.
    if (rbSelectedText->isChecked() && !rbSelectedText->isEnabled())
        rbCurrentCaret->setChecked(true);
    for (QRadioButton *r : {rbCurrentGlobal, rbCurrentCaret, rbAllOpened})
        if (r->isChecked() && !r->isEnabled())
            rbProjectFiles->setChecked(true);
    if (rbProjectFiles->isChecked() && !rbProjectFiles->isEnabled())
        rbSelectedDirectory->setChecked(true);

    const bool directory = rbSelectedDirectory->isChecked();
    // The folder is looked up again at each change, so a half-typed path keeps the operations off
    // until it names an existing directory.
    const bool canRun = !cbSearch->currentText().isEmpty() &&
                        (!directory || (!cbDirectory->currentText().isEmpty() &&
                                        QFileInfo(cbDirectory->currentText()).isDir()));
    const bool inDocument = rbSelectedText->isChecked() || rbCurrentCaret->isChecked();
    // A disabled option keeps its check mark, and SaveToSettings stores it as it stands, so the
    // choice comes back when the scope or method allows it again.
    cbBackward->setEnabled(inDocument);
    cbWholeWordsOnly->setEnabled(rbPlainText->isChecked());
    cbMarkResults->setEnabled(inDocument || rbCurrentGlobal->isChecked() ||
                              rbAllOpened->isChecked());
    // Find and Replace step through a single document, so they need one of the three scopes of the
    // current document; the two "all" operations work in each scope.
    const bool editorScope = inDocument || rbCurrentGlobal->isChecked();
    btnFind->setEnabled(canRun && editorScope);
    btnReplace->setEnabled(canRun && editorScope);
    btnFindAll->setEnabled(canRun);
    btnReplaceAll->setEnabled(canRun);
    cbDirectory->setEnabled(directory);
    btnBrowse->setEnabled(directory);
    cbMasks->setEnabled(directory || rbProjectFiles->isChecked());
    cbIncludeSubDir->setEnabled(directory || rbProjectFiles->isChecked());
}

// Text and history are stored separately, so PushHistory has to run first for the new text to be
// in the saved lists.
void TfrmSearchReplace::SaveToSettings(TXMLSearchEngineType &s) const
{
    s.SearchText = cbSearch->currentText();
    s.SearchTextHistory.SetItems(itemsOf(cbSearch));
    s.ReplaceText = cbReplace->currentText();
    s.ReplaceTextHistory.SetItems(itemsOf(cbReplace));
    s.CaseSensitivy = cbCaseSensitive->isChecked();
    s.WholeWordsOnly = cbWholeWordsOnly->isChecked();
    s.SearchBackward = cbBackward->isChecked();
    s.MarkResults = cbMarkResults->isChecked();
    const QList<QRadioButton *> methods{rbPlainText, rbWildcards, rbRegExpr};
    for (int i = 0; i < methods.size(); ++i)
        if (methods[i]->isChecked())
            s.SearchMethod = i;
    // Must keep the order used in LoadFromSettings, or a scope saved here would come back as
    // another one.
    const QList<QRadioButton *> scopes{rbSelectedText, rbCurrentGlobal, rbCurrentCaret,
                                       rbAllOpened,    rbProjectFiles,  rbSelectedDirectory};
    for (int i = 0; i < scopes.size(); ++i)
        if (scopes[i]->isChecked())
            s.SearchScope = i;
    s.DirectoryPath = cbDirectory->currentText();
    s.DirectoryPathHistory.SetItems(itemsOf(cbDirectory));
    s.DirectoryMasks = cbMasks->currentText();
    s.DirectoryMasksHistory.SetItems(itemsOf(cbMasks));
    s.IncludeSubDir = cbIncludeSubDir->isChecked();
}

void TfrmSearchReplace::ExecuteOperation(int operation)
{
    // Set before the run, so that closing is not reported as unused; that signal would put the
    // earlier texts back over the ones just searched for.
    FOperationRun = true;
    for (QComboBox *box : {cbSearch, cbReplace, cbDirectory})
        PushHistory(box);
    // Without the spaces "*.php; *.inc" and "*.php;*.inc" become one history entry. The box is
    // changed first because PushHistory reads from it.
    cbMasks->setEditText(cbMasks->currentText().remove(u' '));
    PushHistory(cbMasks);
    // The callback gets only the operation number, so the settings must already hold everything
    // the search needs.
    if (FSettings)
        SaveToSettings(*FSettings);
    if (FCallback)
        FCallback(operation);
    // Closing waits for the callback, so messages shown during the run can still stand in front of
    // this window.
    if (cbCloseDialog->isChecked())
        close();
}

void TfrmSearchReplace::btnReplaceAllClick()
{
    QMessageBox box(QMessageBox::Warning, TfrmConstants::ProgramTitle(),
                    TfrmConstants::Text(TMsg::lblSearchReplace) + QStringLiteral(" \"") +
                        cbSearch->currentText() + QStringLiteral("\" ") +
                        TfrmConstants::Text(TMsg::lblSearchReplaceWith) + QStringLiteral(" \"") +
                        cbReplace->currentText() + QStringLiteral("\" ") +
                        TfrmConstants::Text(TMsg::lblSearchReplaceContinue),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    // The texts show as they are: no markup, no access keys.
    box.setTextFormat(Qt::PlainText);
    // No, Cancel and closing the box all end here, with the histories and settings untouched.
    if (box.exec() == QMessageBox::Yes)
        ExecuteOperation(4);
}

void TfrmSearchReplace::btnBrowseClick()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Custom directory"), cbDirectory->currentText());
    // An empty result means the folder picker was cancelled; the typed path is kept.
    if (folder.isEmpty())
        return;
    cbDirectory->setEditText(QDir::toNativeSeparators(folder));
    UpdateControls();
}

// One closing can come here twice: closeEvent calls it, and the base closeEvent then rejects a
// visible dialog, which arrives in done. FClosed lets only the first call through, so the signal
// is sent at most once.
void TfrmSearchReplace::formClose()
{
    if (FClosed)
        return;
    FClosed = true;
    if (!FOperationRun)
        emit OnClosedWithoutOperation();
    if (FStore) {
        // x and y include the window frame, as does the position move takes in PlaceWindow, so the
        // window returns to the same spot.
        FStore->SetValue(QLatin1String(kPosTop), QString::number(y()));
        FStore->SetValue(QLatin1String(kPosLeft), QString::number(x()));
        FStore->SetValue(QLatin1String(kCloseDialog), cbCloseDialog->isChecked());
    }
}

void TfrmSearchReplace::closeEvent(QCloseEvent *event)
{
    formClose();
    QDialog::closeEvent(event);
}

void TfrmSearchReplace::done(int result)
{
    // Esc closes the window like its Close button.
    formClose();
    QDialog::done(result);
}
