/*
 * Runs the preferences dialog: a fixed navigation tree selects a page in a stacked widget, and a
 * table of mirrors ties the controls to keys in the settings store. FormCreate copies the settings
 * into the controls, and ButtonOKClick copies them back and then calls the services that apply
 * them, in a set order. Cancel skips that copy, but done() rewrites and reloads the colour schemes
 * on every close. The colour, auto-completion and auto-correction pages fill on first visit, and
 * their flags record it. Callers choose the opening page through the static OpenAtFlags, which
 * FormActivate uses up.
 */
#include "tools/ui/preferences/dlgPreferences.h"

#include "shell/document/uCodePages.h"
#include "shell/document/uDocumentWriter.h"
#include "shell/document/uFileIO.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "shell/ui/host/uAuthoringService.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHelpService.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uTreeHelpers.h"
#include "syntax/WebEngine.h"
#include "syntax/WebOptions.h"
#include "syntax/ui/editor/uMainHighlighters.h"
#include "tools/ui/ATXPtask.h"
#include "tools/ui/preferences/uPreferenceAutoLists.h"
#include "tools/ui/preferences/uPreferenceColorPage.h"
#include "tools/ui/preferences/uPreferenceDefaults.h"
#include "tools/ui/preferences/uPreferenceHandlers.h"
#include "tools/ui/preferences/uPreferencePages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One entry of the navigation tree. parent is the index of another entry in kNodes, or -1 for a
// top-level group; page is the index in the stacked widget and is unrelated to the entry's own
// position.
struct TNavigationNode
{
    const char *text;
    const char *label; // after "lblNavigation"
    int parent;
    int page;
};

// The order matters in three ways. A parent must stand before its children, because
// buildNavigation looks it up among the items already made. The rows must follow the tree from top
// to bottom, because actTranslateNavigationExecute walks both side by side. And the positions are
// node numbers used elsewhere, such as 6 for Syntax Highlighters, so an inserted row shifts them.
// The count of 30 is repeated in the loops and range checks. As an example, Config Path is node 4
// and shows page 21.
const TNavigationNode kNodes[30] = {
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "General"), "General", -1, 0},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "On Startup"), "OnStartup", 0, 1},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Document Types"), "DocumentTypes", 0, 2},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Program Update"), "ProgramUpdate", 0, 3},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Config Path"), "ConfigPath", 0, 21},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Editor"), "Editor", -1, 4},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Syntax Highlighters"), "SyntaxHighlighters", 5, 5},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Intelligent Highlighting"), "IntelligentHighlighting",
     6, 29},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Highlighter Versions"), "HighlighterVersions", 6, 30},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Code Explorer"), "CodeExplorer", 5, 17},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Code Completions"), "CodeCompletions", 5, 15},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Code Tip"), "CodeTip", 5, 18},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Auto Completions"), "AutoCompletions", 5, 7},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Auto Corrections"), "AutoCorrections", 5, 8},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Matching Tokens"), "MatchingTokens", 5, 23},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Print"), "Print", 5, 6},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Inline Todo/Bug"), "InlineTodoBug", 5, 19},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Templates"), "Templates", 5, 20},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Debugger"), "Debugger", -1, 9},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Profiler"), "Profiler", 18, 26},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Syntax Check"), "SyntaxCheck", 18, 24},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Run"), "Run", 18, 27},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Localhost"), "Localhost", 18, 25},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Integrations"), "Integrations", -1, 11},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "PHP Manual"), "PHPManual", 23, 12},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Other Manuals"), "OtherManuals", 23, 16},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Web Search"), "WebSearch", 23, 13},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "TortoiseSVN"), "TortoiseSVN", 23, 22},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Browsers"), "Browsers", 23, 10},
    {QT_TRANSLATE_NOOP("Tdlg_preferences", "Panels"), "Panels", -1, 28},
};

// The open-at flags in the order the dialog honours them, with the word each one looks for in
// the navigation tree and the page names callers use for it.
struct TOpenAtRow
{
    Tdlg_preferences::TOpenAtFlag flag;
    // Lower case, because FlagOfPage lowers the caller's name before comparing it with this word.
    const char *word;
    // A second accepted name, or null when there is none.
    const char *alias;
};

// When several flags are set, the row further down wins, since FormActivate searches for each in
// turn: with OpenAtEditor and OpenAtPrint the dialog ends on Print.
const TOpenAtRow kOpenAt[] = {
    {Tdlg_preferences::OpenAtEditor, "editor", nullptr},
    {Tdlg_preferences::OpenAtPhpManual, "php manual", "phpmanual"},
    {Tdlg_preferences::OpenAtOtherManuals, "other manuals", nullptr},
    {Tdlg_preferences::OpenAtBrowsers, "browsers", nullptr},
    {Tdlg_preferences::OpenAtDebugger, "debugger", nullptr},
    {Tdlg_preferences::OpenAtRun, "run", nullptr},
    {Tdlg_preferences::OpenAtPrint, "print", nullptr},
    {Tdlg_preferences::OpenAtIntegration, "integration", "integrations"},
    {Tdlg_preferences::OpenAtOnStartup, "on startup", nullptr},
    {Tdlg_preferences::OpenAtWebSearch, "web search", nullptr},
    {Tdlg_preferences::OpenAtSyntaxHighlighters, "syntax highlighters", nullptr},
    {Tdlg_preferences::OpenAtSearch, "search", nullptr},
    {Tdlg_preferences::OpenAtCodeExplorer, "code explorer", nullptr},
};

// The manual languages: the list's captions and the codes the settings keep.
const std::pair<const char *, const char *> kManualLanguages[] = {
    {"EN - English", "en"},
    {"BR - Brazilian Portuguese", "pt_BR"},
    {"ZH - Chinese (Simplified)", "zh"},
    {"HK - Chinese (Hong Kong Cantonese)", "hk"},
    {"TW - Chinese (Traditional)", "tw"},
    {"CS - Czech", "cs"},
    {"NL - Dutch", "nl"},
    {"FI - Finnish", "fi"},
    {"FR - French", "fr"},
    {"DE - German", "de"},
    {"EL - Greek", "el"},
    {"HE - Hebrew", "he"},
    {"HU - Hungarian", "hu"},
    {"IT - Italian", "it"},
    {"JA - Japanese", "ja"},
    {"KR - Korean", "kr"},
    {"PL - Polish", "pl"},
    {"RO - Romanian", "ro"},
    {"RU - Russian", "ru"},
    {"SK - Slovak", "sk"},
    {"ES - Spanish", "es"},
    {"SV - Swedish", "sv"},
    {"DA - Danish", "da"},
};

// The colour holders and the settings they mirror, in the pages' holder order.
const char *const kHolderSettings[] = {
    "colEditorActiveLineColor.SelectedColor",
    "colEditorEdgeColor.SelectedColor",
    "colEditorGutter.SelectedColor",
    "colEditorBackground.SelectedColor",
    "colEditorBookmarkPanel.Color",
    "colEditorMarkColorPanel.Color",
    "colEditorIntelligentHighlighter.SelectedColor",
    "colEditorBracketColor.SelectedColor",
    "colEditorBracketColorUnmatchedPanel.Color",
    "colEditorSyntaxErrorColorPanel.Color",
};

// The mere presence of this file turns the splash screen off; copyIn looks for it in the user data
// folder and in the program folder.
const QString kSplashMarker = QStringLiteral("nosplashscreen.dat");

// The nodes whose pages fill themselves when first shown.
constexpr int kColourNode = 6;
constexpr int kAutoCompleteNode = 12;
constexpr int kAutoCorrectNode = 13;

// A radio button set from code: checking it clears the others of its group; clearing it leaves
// the group without a checked button.
void setRadio(QRadioButton *button, bool checked)
{
    // Checking a button, or clearing one that is already clear, needs no special handling.
    if (checked || !button->isChecked()) {
        button->setChecked(checked);
        return;
    }
    // Qt refuses to uncheck the checked button of an exclusive group, so the exclusiveness is
    // lifted for the moment of clearing and then put back.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

// A dock window that does not exist counts as not visible, so the caller's refresh step is
// skipped.
bool dockVisible(const IWorkbench &workbench, const char *name)
{
    QDockWidget *dock = workbench.DockableWindow(QLatin1String(name));
    return dock && dock->isVisible();
}

} // namespace

Tdlg_preferences::TOpenAtFlags Tdlg_preferences::OpenAtFlags;

Tdlg_preferences::TOpenAtFlag Tdlg_preferences::FlagOfPage(const QString &page)
{
    const QString name = page.trimmed().toLower();
    for (const TOpenAtRow &row : kOpenAt) {
        // The null test matters for an empty page name: a null alias would compare equal to it and
        // the first row would be returned. With it, " PHPManual " is trimmed and lowered to
        // "phpmanual" and gives OpenAtPhpManual, while an unknown name falls through to
        // OpenAtNone.
        if (name == QLatin1String(row.word) || (row.alias && name == QLatin1String(row.alias)))
            return row.flag;
    }
    return OpenAtNone;
}

// Translates a tree position into a stack index, for example node 15, Print, into page 6. Numbers
// outside 0 to 29 give -1.
int Tdlg_preferences::PageOfNode(int node)
{
    return node >= 0 && node < 30 ? kNodes[node].page : -1;
}

QString Tdlg_preferences::NavigationLabelName(int node)
{
    // The constructor names the hidden labels with this and later lookups find them by it, so both
    // sides must build the name here. An unknown node gives an empty name.
    return node >= 0 && node < 30
               ? QStringLiteral("lblNavigation") + QLatin1String(kNodes[node].label)
               : QString();
}

// Builds the widgets first, then the pages, the navigation and the helper objects, and calls
// FormCreate last because that uses all of them. The helpers receive the dialog itself and may
// find it only partly built while they are constructed.
Tdlg_preferences::Tdlg_preferences(THost &host, QWidget *parent) : QDialog(parent), FHost(host)
{
    setObjectName(QStringLiteral("dlg_preferences"));
    setWindowTitle(tr("Preferences"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    QFont tahoma(QStringLiteral("Tahoma"));
    // The hint asks for another sans serif face where Tahoma is not installed; the point size of
    // the dialog's own font is kept.
    tahoma.setStyleHint(QFont::SansSerif);
    tahoma.setPointSize(font().pointSize());
    setFont(tahoma);

    auto *layout = new QVBoxLayout(this);
    auto *header = new TXPSectionLabel(this, QStringLiteral("HeaderPanel"));
    header->SetCaption(tr("Preferences"));
    QFont big = header->font();
    big.setPointSize(big.pointSize() + 3);
    header->setFont(big);
    layout->addWidget(header);

    auto *row = new QHBoxLayout;
    TreeViewPreferenceSelect = new QTreeWidget(this);
    TreeViewPreferenceSelect->setObjectName(QStringLiteral("TreeViewPreferenceSelect"));
    TreeViewPreferenceSelect->setHeaderHidden(true);
    TreeViewPreferenceSelect->setIndentation(19);
    TreeViewPreferenceSelect->setRootIsDecorated(false);
    TreeViewPreferenceSelect->setItemsExpandable(false);
    // No expand buttons: the tree is always fully expanded.
    TreeViewPreferenceSelect->setStyleSheet(
        QStringLiteral("QTreeView::branch:has-children { image: none; border-image: none; }"));
    TreeViewPreferenceSelect->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeViewPreferenceSelect->setFixedWidth(190);
    FTabControl = new QStackedWidget(this);
    FTabControl->setObjectName(QStringLiteral("TabControl"));
    row->addWidget(TreeViewPreferenceSelect);
    row->addWidget(FTabControl, 1);
    layout->addLayout(row, 1);

    auto *buttons = new QHBoxLayout;
    ButtonDefault = new QPushButton(tr("Default..."), this);
    ButtonDefault->setObjectName(QStringLiteral("ButtonDefault"));
    ButtonOK = new QPushButton(tr("Ok"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(tr("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addWidget(ButtonDefault);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);
    // OK goes through ButtonOKClick, which calls accept() itself once the settings are copied and
    // applied. Cancel is tied straight to reject().
    connect(ButtonOK, &QPushButton::clicked, this, &Tdlg_preferences::ButtonOKClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonDefault, &QPushButton::clicked, this, &Tdlg_preferences::ButtonDefaultClick);

    // The navigation labels carry the node texts through the interface translation.
    PanelContainer = new QWidget(this);
    PanelContainer->setObjectName(QStringLiteral("PanelContainer"));
    PanelContainer->hide();
    for (int node = 0; node < 30; ++node) {
        auto *label = new QLabel(tr(kNodes[node].text), PanelContainer);
        label->setObjectName(NavigationLabelName(node));
    }
    // Never shown: a section label and two fields nothing reads.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->hide();
    XPSectionLabel1 = new TXPSectionLabel(Panel1, QStringLiteral("XPSectionLabel1"));
    XPSectionLabel1->SetCaption(QStringLiteral(" Localhost:"));
    XPSectionLabel1->SetLine(Qt::black);
    new QLineEdit(Panel1);
    new QLineEdit(Panel1);
    new QPushButton(QStringLiteral("..."), Panel1);

    // The pages must exist before FormCreate, which reaches the controls by name through FPages.
    FPages = new TPreferencePages(FTabControl, this);
    buildNavigation();
    FHandlers = new TPreferenceHandlers(this);
    FColorPage = new TPreferenceColorPage(this, FHost.Workbench.Highlighters());
    FAutoLists = new TPreferenceAutoLists(this);

    // Calls EnableTimerTimer twice a second from here on. The timer is a child of the dialog and
    // goes with it.
    EnableTimer = new QTimer(this);
    EnableTimer->setObjectName(QStringLiteral("EnableTimer"));
    EnableTimer->setInterval(500);
    connect(EnableTimer, &QTimer::timeout, FHandlers, &TPreferenceHandlers::EnableTimerTimer);
    EnableTimer->start();

    resize(768, 581);
    FormCreate();
}

Tdlg_preferences::~Tdlg_preferences() = default;

// Draws the two tree images in code and keeps them for the life of the process, so later dialogs
// reuse them. Index 70 gives the group image and every other index the page image.
QIcon Tdlg_preferences::NavigationImage(int index)
{
    static QIcon made[2];
    const bool group = index == 70;
    QIcon &icon = made[group ? 1 : 0];
    if (!icon.isNull())
        return icon;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x3b, 0x6f, 0xb8);
    if (group) {
        // A blue box of three settings rows.
        painter.setPen(blue.darker(130));
        painter.setBrush(blue);
        painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        painter.setPen(QPen(Qt::white, 1.5));
        for (qreal y : {5.0, 8.0, 11.0})
            painter.drawLine(QPointF(4.5, y), QPointF(11.5, y));
    } else {
        // A page with a folded corner and lines of text.
        QPainterPath sheet;
        sheet.moveTo(3.5, 1.5);
        sheet.lineTo(9.5, 1.5);
        sheet.lineTo(12.5, 4.5);
        sheet.lineTo(12.5, 14.5);
        sheet.lineTo(3.5, 14.5);
        sheet.closeSubpath();
        painter.setPen(blue.darker(130));
        painter.setBrush(Qt::white);
        painter.drawPath(sheet);
        painter.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
        painter.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
        painter.setPen(QPen(blue, 1));
        for (qreal y : {7.5, 9.5, 11.5})
            painter.drawLine(QPointF(5.5, y), QPointF(10.5, y));
    }
    // Ended by hand so that the painter is no longer active on the pixmap when the icon takes it.
    painter.end();
    icon = QIcon(pixmap);
    return icon;
}

// Turns kNodes into tree items. The items list is filled in node order, so items[parent] is the
// parent's item: Intelligent Highlighting, node 7 with parent 6, is placed under Syntax
// Highlighters.
void Tdlg_preferences::buildNavigation()
{
    QTreeWidget *tree = TreeViewPreferenceSelect;
    const QIcon group = NavigationImage(70);
    const QIcon leaf = NavigationImage(69);
    QList<QTreeWidgetItem *> items;
    for (int node = 0; node < 30; ++node) {
        const int parent = kNodes[node].parent;
        auto *item = parent < 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(items[parent]);
        item->setText(0, tr(kNodes[node].text));
        // The node number travels with the item; TreeViewPreferenceSelectChange reads it to find
        // the page.
        item->setData(0, Qt::UserRole, node);
        // The images of the program's file image list: 70 for the five groups, 69 below them.
        item->setData(0, Qt::UserRole + 1, parent < 0 ? 70 : 69);
        item->setIcon(0, parent < 0 ? group : leaf);
        items.append(item);
    }
    tree->expandAll();
    // Collapsing is refused: the tree stays fully expanded.
    connect(tree, &QTreeWidget::itemCollapsed, tree,
            [tree](QTreeWidgetItem *item) { tree->expandItem(item); });
    // Connected after the tree is filled, so adding the items cannot switch pages.
    connect(tree, &QTreeWidget::currentItemChanged, this,
            &Tdlg_preferences::TreeViewPreferenceSelectChange);
}

// Copies the texts of the hidden labels onto the tree. The iterator visits a parent before its
// children, which is the order of kNodes, so the counter and the iterator stay on the same entry.
// An item whose label is not found keeps its text.
void Tdlg_preferences::actTranslateNavigationExecute()
{
    QTreeWidgetItemIterator it(TreeViewPreferenceSelect);
    for (int node = 0; node < 30 && *it; ++node, ++it) {
        if (auto *label = PanelContainer->findChild<QLabel *>(NavigationLabelName(node)))
            (*it)->setText(0, label->text());
    }
}

void Tdlg_preferences::TreeViewPreferenceSelectChange(QTreeWidgetItem *current,
                                                      QTreeWidgetItem *previous)
{
    SetTreeNodeBold(previous, false);
    // With no current item the page on show stays as it is.
    if (!current)
        return;
    SetTreeNodeBold(current, true);
    const int node = current->data(0, Qt::UserRole).toInt();
    if (node != 0) {
        const auto *label = PanelContainer->findChild<QLabel *>(NavigationLabelName(node));
        if (label)
            FindTreeNodeByText(TreeViewPreferenceSelect, label->text().toLower());
    }
    FTabControl->setCurrentIndex(PageOfNode(node));
    // The colour scheme page and the auto-completion and auto-correction lists fill themselves
    // the first time their node is chosen; their page-opened flags record it.
    if (node == kColourNode && !ColourPageOpened) {
        // The flag also guards the saving: ButtonOKClick writes the colours and the
        // auto-corrections only if their page was opened, so controls that were never filled
        // cannot overwrite stored data.
        FColorPage->PageOpening();
        ColourPageOpened = true;
    } else if (node == kAutoCompleteNode && !AutoCompletePageOpened) {
        FAutoLists->AutoCompletePageOpening();
        AutoCompletePageOpened = true;
    } else if (node == kAutoCorrectNode && !AutoCorrectPageOpened) {
        FAutoLists->AutoCorrectPageOpening();
        AutoCorrectPageOpened = true;
    }
}

// Gives the index in the stacked widget, not the node number.
int Tdlg_preferences::CurrentPage() const
{
    return FTabControl->currentIndex();
}

void Tdlg_preferences::SetHolderColor(const QString &holder, qint32 color)
{
    // The map and the swatch must change together: copyOut reads most colours from FHolders but
    // takes the syntax error colour from its swatch.
    FHolders.insert(holder, color);
    TPreferencePages::PaintSwatch(FPages->Swatch(holder), color);
}

// --- Creation: copy in ---------------------------------------------------------------------------

void Tdlg_preferences::FormCreate()
{
    // The code pages, the one in use selected.
    QComboBox *codePages = FPages->Combo(QStringLiteral("cbCodePages"));
    QList<TEncodingRecord> records;
    FillCodePageList(&records);
    for (const TEncodingRecord &record : records)
        codePages->addItem(record.Name, record.CodePage);
    // The first entry is the fallback and stays selected when the code page in use is not in the
    // list; an empty list has no selection.
    codePages->setCurrentIndex(codePages->count() > 0 ? 0 : -1);
    const int inUse = codePages->findData(AnsiCodePage());
    if (inUse >= 0)
        codePages->setCurrentIndex(inUse);

    // Set before copyIn, which looks for the splash marker there. File names are appended to this
    // path directly, so it has to end with a separator.
    UserDataPath = FHost.Workbench.UserDataFolder();
    // The languages must be in the list before copyIn, which selects one by its code.
    QComboBox *language = FPages->Combo(QStringLiteral("selPHPLanguage"));
    for (const auto &[caption, code] : kManualLanguages)
        language->addItem(QLatin1String(caption), QLatin1String(code));
    if (QLabel *folder = FPages->Label(QStringLiteral("lblUserDataPath")))
        folder->setText(UserDataPath);

    copyIn();
    FHost.Workbench.Settings().SetValue(QStringLiteral("edtCodePages.Text"),
                                        QString::number(AnsiCodePage()));

    // These handlers come after copyIn because the controls hold the stored values only from then
    // on.
    FHandlers->chk_fileencodingClick();
    FHandlers->UpdateDependentControls();
    FHandlers->actLoadDefIcon();
    FHandlers->actSetTab();
    FHandlers->actSetFileAss();
    for (const QString &holder : FPages->ColorHolders())
        TPreferencePages::PaintSwatch(FPages->Swatch(holder), FHolders.value(holder));

    // The main window's engine draws inactive code as its settings say.
    if (TMainHighlighters *highlighters = FHost.Workbench.Highlighters())
        highlighters->ApplyInactiveCodeColors(FHost.Workbench.Settings());
    actTranslateNavigationExecute();
}

// Loads the controls from the settings. Each mirror names a control, a key and a kind, and the
// kind decides the cast, so a mirror whose kind does not match its widget's class would be cast to
// the wrong type.
void Tdlg_preferences::copyIn()
{
    const TSettingsStore &s = FHost.Workbench.Settings();
    for (const TPreferencePages::TMirror &m : FPages->Mirrors()) {
        QWidget *control = FPages->Control(m.Name);
        switch (m.Kind) {
        case TPreferencePages::pkChecked:
            if (auto *radio = qobject_cast<QRadioButton *>(control)) {
                // The trim mode shows whether trimming is on; Left and Right then follow.
                const bool on = m.Name == QLatin1String("rb_trim_normal")
                                    ? s.Checked(QStringLiteral("chk_trim_save.Checked"))
                                    : s.Checked(m.Key);
                setRadio(radio, on);
            } else {
                static_cast<QCheckBox *>(control)->setChecked(s.Checked(m.Key));
            }
            break;
        case TPreferencePages::pkText:
            static_cast<QLineEdit *>(control)->setText(s.Text(m.Key));
            break;
        case TPreferencePages::pkItemIndex: {
            auto *box = static_cast<QComboBox *>(control);
            const int index = s.Int(m.Key);
            // A stored index outside the list selects nothing: with 3 entries, 2 is taken and 3
            // becomes -1.
            box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
            break;
        }
        case TPreferencePages::pkComboText:
            static_cast<QComboBox *>(control)->setCurrentText(s.Text(m.Key));
            break;
        case TPreferencePages::pkPosition:
            // The spin box limits the value to its range, so a stored number outside it is
            // replaced by the nearest limit at the next OK.
            static_cast<QSpinBox *>(control)->setValue(s.Int(m.Key));
            break;
        }
    }
    // The splash marker wins over the stored box.
    if (QFile::exists(UserDataPath + kSplashMarker) ||
        QFile::exists(FHost.Workbench.ProgramFolder() + kSplashMarker))
        FPages->Check(QStringLiteral("chk_programstart_splash"))->setChecked(false);

    // The manual language: an unknown code selects nothing.
    QComboBox *language = FPages->Combo(QStringLiteral("selPHPLanguage"));
    // Matched on the code kept as item data, not on the caption. If nothing is selected, copyOut
    // stores "en".
    language->setCurrentIndex(language->findData(s.Text(QStringLiteral("selPHPLanguage.Text")),
                                                 Qt::UserRole,
                                                 Qt::MatchExactly | Qt::MatchCaseSensitive));

    // Both lists are read by the same index, so a new holder needs its key at the same place in
    // kHolderSettings.
    for (int i = 0; i < FPages->ColorHolders().size(); ++i)
        FHolders.insert(FPages->ColorHolders().at(i), s.Color(QLatin1String(kHolderSettings[i])));

    // The fonts are kept in fields instead of mirrored controls; copyOut writes them back from
    // there.
    EditorFont = s.Font(QStringLiteral("FontDialog1.Font"));
    EditorFontOptions = s.Set(QStringLiteral("FontDialog1.Options"));
    GutterFont = s.Font(QStringLiteral("FontDialogGutter.Font"));
    // The template editor takes the editor's font without bold and italic.
    QFont templateFont = TMainHighlighters::FontOf(EditorFont);
    templateFont.setBold(false);
    templateFont.setItalic(false);
    FPages->TemplateEditor()->setFont(templateFont);
    FPages->TemplateEditor()->setPlainText(FHost.Workbench.TemplatePHP());

    // The versions the engine works with now, which a page handler may have changed.
    if (TMainHighlighters *highlighters = FHost.Workbench.Highlighters()) {
        // The option values are used directly as list positions, so the entries of each version
        // box must stand in the order of the engine's values. This comes after the mirror loop and
        // therefore decides what the boxes show.
        const TWebEngineOptions *o = highlighters->WebEngine1->Options();
        FPages->Combo(QStringLiteral("cbVersionHTML"))->setCurrentIndex(int(o->HtmlVersion()));
        FPages->Combo(QStringLiteral("cbVersionPHP"))->setCurrentIndex(int(o->PhpVersion()));
        FPages->Combo(QStringLiteral("cbVersionCSS"))->setCurrentIndex(int(o->CssVersion()));
    }
}

// --- OK: copy out and re-apply -------------------------------------------------------------------

void Tdlg_preferences::copyOut()
{
    // This is the main window's own store, not a copy, so each value counts as soon as it is set.
    // ButtonOKClick must make its comparisons with the old values before calling this.
    TSettingsStore &s = FHost.Workbench.Settings();
    for (const TPreferencePages::TMirror &m : FPages->Mirrors()) {
        QWidget *control = FPages->Control(m.Name);
        switch (m.Kind) {
        case TPreferencePages::pkChecked: {
            bool on = static_cast<QAbstractButton *>(control)->isChecked();
            // The trim mode is stored as the state of the trim box, the counterpart of what copyIn
            // shows. With trimming on and Left chosen, the key is first set to true here and then
            // to false after the loop.
            if (m.Name == QLatin1String("rb_trim_normal"))
                on = FPages->Check(QStringLiteral("chk_trim_save"))->isChecked();
            s.SetValue(m.Key, on);
            break;
        }
        case TPreferencePages::pkText:
            s.SetValue(m.Key, static_cast<QLineEdit *>(control)->text());
            break;
        case TPreferencePages::pkItemIndex:
            s.SetValue(m.Key, static_cast<QComboBox *>(control)->currentIndex());
            break;
        case TPreferencePages::pkComboText:
            s.SetValue(m.Key, static_cast<QComboBox *>(control)->currentText());
            break;
        case TPreferencePages::pkPosition:
            s.SetValue(m.Key, static_cast<QSpinBox *>(control)->value());
            break;
        }
    }
    // Left or Right, copied after the trim mode, win over it as in one radio group.
    if (s.Checked(QStringLiteral("rb_trim_left.Checked")) ||
        s.Checked(QStringLiteral("rb_trim_right.Checked")))
        s.SetValue(QStringLiteral("rb_trim_normal.Checked"), false);

    const QComboBox *language = FPages->Combo(QStringLiteral("selPHPLanguage"));
    s.SetValue(QStringLiteral("selPHPLanguage.Text"), language->currentIndex() >= 0
                                                          ? language->currentData().toString()
                                                          : QStringLiteral("en"));

    for (int i = 0; i < FPages->ColorHolders().size(); ++i) {
        const QString &holder = FPages->ColorHolders().at(i);
        // The syntax error colour is read from its swatch.
        const qint32 color = holder == QLatin1String("colEditorSyntaxErrorColor")
                                 ? FPages->Swatch(holder)->property("tvColor").toInt()
                                 : FHolders.value(holder);
        s.SetValue(QLatin1String(kHolderSettings[i]), color);
    }
    s.SetValue(QStringLiteral("FontDialog1.Font"), QVariant::fromValue(EditorFont));
    s.SetValue(QStringLiteral("FontDialog1.Options"), EditorFontOptions);
    s.SetValue(QStringLiteral("FontDialogGutter.Font"), QVariant::fromValue(GutterFont));
    // Read from AnsiCodePage() and not from the list; ButtonOKClick has already called
    // SelectCodePage by this point.
    s.SetValue(QStringLiteral("edtCodePages.Text"), QString::number(AnsiCodePage()));
}

// Notes the name of a step just before it runs, so the list shows what was started and in which
// order, not whether it succeeded. After an OK with the colour page opened, actSetSyntax and
// loadSyntax appear twice, as done() runs them again.
void Tdlg_preferences::step(const char *name)
{
    FStepsRun.append(QLatin1String(name));
}

// Applies the dialog. Order is the point here: the changes are detected against the old settings,
// copyOut then replaces them, and the services called afterwards meet the new values. A failure to
// save the corrections or the splash marker is shown to the user but does not stop the remaining
// steps or keep the dialog open.
void Tdlg_preferences::ButtonOKClick()
{
    TSettingsStore &s = FHost.Workbench.Settings();
    // The user has chosen the settings: they may now replace a settings file the program could
    // not read at start.
    ReleaseHeldFile(FHost.Workbench.SettingsFileName());
    const QComboBox *codePages = FPages->Combo(QStringLiteral("cbCodePages"));
    // With nothing selected the code page in use is left alone.
    if (codePages->currentIndex() >= 0) {
        step("SelectCodePage");
        SelectCodePage(codePages->currentData().toInt());
    }
    const QString syntaxFolder = UserDataPath + QLatin1String(UserDataFile::SyntaxFolder);
    TMainHighlighters *highlighters = FHost.Workbench.Highlighters();
    // Skipped when the colour page was never opened, as its controls then hold nothing to save.
    if (ColourPageOpened && highlighters) {
        step("SaveSyntaxToReg");
        FColorPage->SaveSyntaxToReg(true);
        step("actSetSyntax");
        highlighters->actSetSyntaxExecute(syntaxFolder);
        step("loadSyntax");
        highlighters->loadSyntaxExecute(syntaxFolder);
    }
    const QString detect = QStringLiteral("chk_automatic_detect_document_changes");
    s.SetValue(detect + QLatin1String(".Checked"), FPages->Check(detect)->isChecked());

    // What changed, taken before anything else is copied back.
    const QString database = FPages->Edit(QStringLiteral("edt_database"))->text();
    // An emptied database field does not count as a change, so the database is not loaded again
    // for it.
    const bool databaseChanged =
        database != s.Text(QStringLiteral("edt_database.Text")) && !database.isEmpty();
    const bool manualChanged = FPages->Edit(QStringLiteral("edtHelpPHP"))->text() !=
                               s.Text(QStringLiteral("edtHelpPHP.Text"));
    const QComboBox *language = FPages->Combo(QStringLiteral("selPHPLanguage"));
    // Uses the same "en" fallback as copyOut. A stored code that is not in the list, say "xx",
    // leaves the list without a selection and so counts as a change to "en" even if the user
    // touched nothing.
    const QString code =
        language->currentIndex() >= 0 ? language->currentData().toString() : QStringLiteral("en");
    const bool languageChanged = code != s.Text(QStringLiteral("selPHPLanguage.Text"));

    FHost.Workbench.TemplatePHP() = FPages->TemplateEditor()->toPlainText();
    copyOut();
    // Without a visit to the page its list was never filled, and saving it would write that
    // unfilled state.
    if (AutoCorrectPageOpened) {
        step("SaveAutoCorrect");
        QString error;
        if (!FAutoLists->SaveAutoCorrect(&error))
            QMessageBox::warning(this, FHost.Workbench.Title(), error);
    }

    step("actTabLayout");
    FHost.Workbench.actTabLayout();
    step("actLoadAutoComplete");
    FHost.Authoring->actLoadAutoCompleteExecute();
    // The file dialogs and the highlighter choice read the extension masks from the settings
    // each time they are used, so loading them takes nothing more.
    step("actLoadFileExtension");
    step("actSetCodeManagerCompletionOptions");
    FHost.Workbench.actSetCodeManagerCompletionOptionsExecute();

    // The splash marker follows the box. A marker that cannot be written or removed is reported;
    // the remaining steps still run.
    step("SplashMarker");
    const QString marker = UserDataPath + kSplashMarker;
    QString problem;
    if (FPages->Check(QStringLiteral("chk_programstart_splash"))->isChecked()) {
        // Both places are cleared because copyIn takes a marker in either one as splash off. A
        // missing marker is no failure. If both removals fail, the message names the second path
        // only.
        for (const QString &path : {marker, FHost.Workbench.ProgramFolder() + kSplashMarker}) {
            if (QFile::exists(path) && !QFile::remove(path))
                problem = tr("%1 could not be deleted.").arg(QDir::toNativeSeparators(path));
        }
    } else {
        QString reason;
        // Only the user data folder gets the marker when the splash screen is turned off; the
        // program folder is never written here.
        if (!WriteFileSafely(marker, "1", &reason))
            problem =
                tr("%1 could not be written: %2").arg(QDir::toNativeSeparators(marker), reason);
    }
    if (!problem.isEmpty())
        QMessageBox::warning(this, FHost.Workbench.Title(),
                             tr("The splash screen setting could not be kept.") +
                                 QLatin1Char('\n') + problem);

    step("UpdateCommandState");
    FHost.Commands.UpdateCommandState(-1);
    // The database is loaded again only if its panel is on screen.
    if (databaseChanged && dockVisible(FHost.Workbench, "frmDockDB_1")) {
        step("actLoadDB");
        FHost.Tools->actLoadDBExecute();
    }
    // The manual's index is opened again only when the manual or its language changed, its panel
    // is visible and the embedded display is chosen.
    if ((manualChanged || languageChanged) && dockVisible(FHost.Workbench, "frmDockHelp_1") &&
        FPages->Radio(QStringLiteral("rb_phpmanual_display_embed"))->isChecked()) {
        step("OpenPhpManualPage");
        FHost.Help->OpenPhpManualPage(QStringLiteral("index"));
    }
    // Skipped when the print preview opened the dialog, since the preview redraws its own pages
    // afterwards, and when no document is open.
    if (!OpenedFromPrintPreview && !FHost.Documents.Documents().isEmpty()) {
        step("actSetChanges");
        FHost.Workbench.actSetChangesExecute();
    }
    // Leads to done(), which writes and loads the colour schemes before the dialog is hidden.
    accept();
    OpenedFromPrintPreview = false;
}

void Tdlg_preferences::ButtonDefaultClick()
{
    // No is the preset button, so pressing Enter at once changes nothing; the reset runs only on
    // an explicit Yes.
    if (QMessageBox::warning(this, FHost.Workbench.Title(),
                             tr("You are about to reset the preferences, do you wish to continue?"),
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes)
        return;
    TPreferenceDefaults::Apply(this);
}

// --- Showing and closing -------------------------------------------------------------------------

void Tdlg_preferences::showEvent(QShowEvent *event)
{
    // Runs at every showing. FormActivate clears the flags, so a later showing moves to another
    // page only if a caller has set them again.
    QDialog::showEvent(event);
    FormActivate();
}

// Moves the tree to the page the caller asked for. With no flag set nothing is searched and the
// selection stays as it is.
void Tdlg_preferences::FormActivate()
{
    QTreeWidget *tree = TreeViewPreferenceSelect;
    tree->expandAll();
    for (const TOpenAtRow &row : kOpenAt) {
        if (!OpenAtFlags.testFlag(row.flag))
            continue;
        // Searched from the top of the tree, so a node above the one an earlier flag scrolled to
        // is found too and the later flag decides the page.
        tree->scrollToTop();
        FindTreeNodeByText(tree, QLatin1String(row.word));
    }
    // This flag has no row in kOpenAt because it names no page.
    if (OpenAtFlags.testFlag(OpenAtExpandAll))
        tree->expandAll();
    // The flags are static, so if they were left set the next dialog would open on this page too.
    OpenAtFlags = OpenAtNone;
}

// accept() and reject() both end here, so the colour scheme files are written and read again on
// Cancel as well.
void Tdlg_preferences::done(int result)
{
    // However the dialog closes, the main window's highlighters take the colour scheme files as
    // they are now.
    if (TMainHighlighters *highlighters = FHost.Workbench.Highlighters()) {
        const QString folder = UserDataPath + QLatin1String(UserDataFile::SyntaxFolder);
        step("actSetSyntax");
        QString error;
        // A failed write is reported while the dialog is still visible, and the files are loaded
        // all the same.
        if (!highlighters->actSetSyntaxExecute(folder, &error))
            QMessageBox::warning(this, FHost.Workbench.Title(),
                                 tr("The colour schemes could not be written to %1: %2")
                                     .arg(QDir::toNativeSeparators(folder), error));
        step("loadSyntax");
        highlighters->loadSyntaxExecute(folder);
    }
    QDialog::done(result);
}
