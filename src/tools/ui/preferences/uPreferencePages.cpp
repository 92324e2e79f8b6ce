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
        if (ms == 5500)
            items.append(QString::number(ms));
    }
    for (int ms = 11000; ms <= 20000; ms += 1000)
        items.append(QString::number(ms));
    return items;
}

QStringList steps(int from, int to, int step)
{
    QStringList items;
    for (int v = from; v <= to; v += step)
        items.append(QString::number(v));
    return items;
}

} // namespace

// Adds controls to one page: a heading, then rows in one or two columns, with group boxes.
class TPageBuilder
{
public:
    TPageBuilder(TPreferencePages *pages, QStackedWidget *stack, int index) : FPages(pages)
    {
        auto *scroll = new QScrollArea(stack);
        scroll->setFrameShape(QFrame::NoFrame);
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
        outer->addStretch(1);
        for (QVBoxLayout *&column : FColumns) {
            column = new QVBoxLayout;
            columns->addLayout(column, 1);
        }
        FLayout = FColumns[0];
    }
    ~TPageBuilder()
    {
        FColumns[0]->addStretch(1);
        FColumns[1]->addStretch(1);
    }

    void column() { FLayout = FColumns[1]; }

    void group(const char *caption, bool hidden = false)
    {
        auto *box = new QGroupBox(tr(caption), FPage);
        insert(box);
        if (hidden)
            box->hide();
        FGroupLayout = new QVBoxLayout(box);
        FGroup = FPages->FRadioGroups.size();
        FPages->FRadioGroups.append(QStringList());
    }
    void endGroup()
    {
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
        if (mirrored)
            mirror(name, TPreferencePages::pkChecked);
        FLast = box;
        return box;
    }
    QRadioButton *radio(const char *name, const char *caption)
    {
        auto *button = new QRadioButton(tr(caption), FPage);
        named(button, name);
        insert(button);
        Q_ASSERT(FGroup >= 0);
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
        if (mirrored)
            mirror(name, TPreferencePages::pkText);
        return field;
    }
    QComboBox *combo(const char *name, const char *caption, const QStringList &items,
                     TPreferencePages::TKind kind = TPreferencePages::pkItemIndex)
    {
        auto *box = new QComboBox(FPage);
        named(box, name);
        box->addItems(items);
        box->setEditable(kind == TPreferencePages::pkComboText);
        row(caption, box);
        mirror(name, kind);
        return box;
    }
    QSpinBox *spin(const char *name, const char *caption, int low, int high)
    {
        auto *box = new QSpinBox(FPage);
        named(box, name);
        box->setRange(low, high);
        row(caption, box);
        mirror(name, TPreferencePages::pkPosition);
        return box;
    }
    void colour(const char *holder, const char *caption)
    {
        auto *swatch = new QFrame(FPage);
        named(swatch, (QLatin1String(holder) + QLatin1String("Panel")).toLatin1());
        swatch->setFrameShape(QFrame::Box);
        swatch->setFixedSize(40, 18);
        swatch->setAutoFillBackground(true);
        row(caption, swatch);
        auto *pick = new QToolButton(FPage);
        named(pick, (QLatin1String(holder) + QLatin1String("Sel")).toLatin1());
        pick->setArrowType(Qt::DownArrow);
        FRow->addWidget(pick);
        FRow->addStretch(1);
        FPages->FHolders.append(QLatin1String(holder));
    }
    // A browse button at the end of the last row.
    void browse(const char *name, const char *field, bool folder = false)
    {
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
        FPages->FLinks.append({QLatin1String(name), QLatin1String(address)});
        return label;
    }
    // A label that reacts to clicks (hand cursor); placed in a flowing row when asked.
    QLabel *clickable(const char *name, const QString &text, QHBoxLayout *line = nullptr)
    {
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
        auto *line = new QHBoxLayout;
        insert(line);
        return line;
    }
    // Hides the last row or control.
    void hide() { FLast->hide(); }
    QWidget *page() const { return FPage; }
    void insert(QWidget *w) { FGroupLayout ? FGroupLayout->addWidget(w) : FLayout->addWidget(w); }
    void insert(QLayout *l) { FGroupLayout ? FGroupLayout->addLayout(l) : FLayout->addLayout(l); }

private:
    void named(QWidget *w, const char *name)
    {
        w->setObjectName(QLatin1String(name));
        FPages->add(w);
    }
    void mirror(const char *name, TPreferencePages::TKind kind)
    {
        static const char *const properties[] = {".Checked", ".Text", ".ItemIndex", ".Text",
                                                 ".Position"};
        FPages->FMirrors.append(
            {QLatin1String(name), kind, QLatin1String(name) + QLatin1String(properties[kind])});
    }
    void row(const char *caption, QWidget *control)
    {
        auto *holder = new QWidget(FPage);
        FRow = new QHBoxLayout(holder);
        FRow->setContentsMargins(0, 0, 0, 0);
        if (caption && *caption) {
            auto *label = new QLabel(tr(caption), holder);
            label->setMinimumWidth(110);
            FRow->addWidget(label);
        }
        control->setParent(holder);
        FRow->addWidget(control, 1);
        insert(holder);
        FLast = holder;
    }

    TPreferencePages *FPages;
    QWidget *FPage;
    QVBoxLayout *FColumns[2] = {};
    QVBoxLayout *FLayout = nullptr;
    QVBoxLayout *FGroupLayout = nullptr;
    QHBoxLayout *FRow = nullptr;
    QWidget *FLast = nullptr;
    int FGroup = -1;
};

QString TPreferencePages::PageCaption(int page)
{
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
    return page >= 0 && page < 31 ? tr(captions[page]) : QString();
}

void TPreferencePages::PaintSwatch(QFrame *swatch, qint32 color)
{
    if (!swatch)
        return;
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, WinColorToQColor(color));
    swatch->setPalette(p);
    swatch->setProperty("tvColor", color);
}

void TPreferencePages::add(QWidget *control)
{
    FControls.insert(control->objectName(), control);
}

QStringList TPreferencePages::RadioMates(const QString &name) const
{
    const int group = FRadioGroup.value(name, -1);
    if (group < 0)
        return {};
    QStringList mates = FRadioGroups.at(group);
    mates.removeAll(name);
    return mates;
}

QCheckBox *TPreferencePages::Check(const QString &name) const
{
    return qobject_cast<QCheckBox *>(Control(name));
}

QRadioButton *TPreferencePages::Radio(const QString &name) const
{
    return qobject_cast<QRadioButton *>(Control(name));
}

QAbstractButton *TPreferencePages::Button(const QString &name) const
{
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
    return qobject_cast<QFrame *>(Control(holder + QLatin1String("Panel")));
}

TPreferencePages::TPreferencePages(QStackedWidget *stack, QWidget *dialog) : QObject(dialog)
{
    using P = TPreferencePages;
    {
        TPageBuilder b(this, stack, 0); // General
        b.group(QT_TR_NOOP("Document Tabs"));
        b.radio("rb_tab_top", QT_TR_NOOP("Tabs at the top"));
        b.radio("rb_tab_bottom", QT_TR_NOOP("Tabs at the bottom"));
        b.check("chk_tab_closebutton", QT_TR_NOOP("Close button on the tabs"));
        b.check("chk_tab_reorder", QT_TR_NOOP("Tabs can be reordered"));
        b.check("chk_tab_selectbeforeclose",
                QT_TR_NOOP("A tab's close button works on the selected tab only"));
        b.endGroup();
        b.check("chk_automatic_detect_document_changes",
                QT_TR_NOOP("Detect changes made to open files by other programs"));
        b.group(QT_TR_NOOP("Line Endings"));
        b.radio("rbFileFormatWin", QT_TR_NOOP("Windows (CR LF)"));
        b.radio("rbFileFormatUnix", QT_TR_NOOP("Unix (LF)"));
        b.radio("rbFileFormatMac", QT_TR_NOOP("Mac (CR)"));
        b.endGroup();
        b.group(QT_TR_NOOP("Open and Save Dialogs Start In"));
        b.radio("rb_filedialog_filepath", QT_TR_NOOP("The active document's folder"));
        b.radio("rb_filedialog_filebrowser", QT_TR_NOOP("The file browser's folder"));
        b.radio("rb_filedialog_project", QT_TR_NOOP("The project's root folder"));
        b.endGroup();
        b.column();
        b.group(QT_TR_NOOP("Encoding Types"));
        b.check("chk_fileencoding", QT_TR_NOOP("Encoding Types"));
        b.radio("rb_encoding_ansi", QT_TR_NOOP("ANSI"));
        b.radio("rb_encoding_utf8", QT_TR_NOOP("UTF-8"));
        b.radio("rb_encoding_utf16le", QT_TR_NOOP("UTF-16 LE"));
        b.radio("rb_encoding_utf16be", QT_TR_NOOP("UTF-16 BE"));
        b.check("chk_utf_bom", QT_TR_NOOP("Save with BOM"));
        b.endGroup();
        auto *codePages = new QComboBox(b.page());
        codePages->setObjectName(QStringLiteral("cbCodePages"));
        add(codePages);
        b.label("lblCodePages", tr("Code page for ANSI text:"));
        b.insert(codePages);
        b.group(QT_TR_NOOP("Trim on Save"));
        b.check("chk_trim_save", QT_TR_NOOP("Trim trailing and leading blanks on save"));
        b.radio("rb_trim_normal", QT_TR_NOOP("Trim"));
        b.radio("rb_trim_left", QT_TR_NOOP("Left"));
        b.radio("rb_trim_right", QT_TR_NOOP("Right"));
        b.check("chk_trim_delete_line_if_empty", QT_TR_NOOP("Delete lines left empty"), false);
        b.hide();
        b.endGroup();
        b.group(QT_TR_NOOP("File Association"), true);
        b.check("chkAss", QT_TR_NOOP("Associate the program with these extensions"));
        b.edit("edtAssExt", QT_TR_NOOP("Extensions:"));
        b.edit("edtAssIcon", QT_TR_NOOP("Icon:"));
        b.browse("btnFileAssBrowse", "edtAssIcon");
        b.check("chkFilesystemShowFile", QT_TR_NOOP("Show files in the file browser"));
        b.endGroup();
    }
    {
        TPageBuilder b(this, stack, 1); // Startup
        b.group(QT_TR_NOOP("When the Program Starts"));
        b.radio("rd_programstart_openedfiles", QT_TR_NOOP("Open the files open at closing"));
        b.radio("rd_programstart_allfiles", QT_TR_NOOP("Open all recent files"));
        b.radio("rd_programstart_lastfile", QT_TR_NOOP("Open the last file"));
        b.radio("rd_programstart_startpage", QT_TR_NOOP("Show the start page"));
        b.radio("rd_programstart_php", QT_TR_NOOP("New PHP document"));
        b.radio("rd_programstart_html", QT_TR_NOOP("New HTML document"));
        b.radio("rd_programstart_css", QT_TR_NOOP("New CSS document"));
        b.radio("rd_programstart_xml", QT_TR_NOOP("New XML document"));
        b.radio("rd_programstart_js", QT_TR_NOOP("New JavaScript document"));
        b.radio("rd_programstart_vb", QT_TR_NOOP("New VBScript document"));
        b.radio("rd_programstart_sql", QT_TR_NOOP("New SQL document"));
        b.radio("rd_programstart_perl", QT_TR_NOOP("New Perl document"));
        b.radio("rd_programstart_java", QT_TR_NOOP("New Java document"));
        b.radio("rd_programstart_csharp", QT_TR_NOOP("New C# document"));
        b.radio("rd_programstart_python", QT_TR_NOOP("New Python document"));
        b.radio("rd_programstart_ruby", QT_TR_NOOP("New Ruby document"));
        b.radio("rd_programstart_multi", QT_TR_NOOP("New document of several languages"));
        b.radio("rd_programstart_none", QT_TR_NOOP("Nothing"));
        b.endGroup();
        b.column();
        b.check("chk_programstart_splash", QT_TR_NOOP("Show splash screen on startup"));
        b.check("chk_programstart_loadproject", QT_TR_NOOP("Load last opened project on startup"));
    }
    {
        TPageBuilder b(this, stack, 2); // File Extensions
        b.edit("edt_fileext_php", QT_TR_NOOP("PHP:"));
        b.edit("edt_fileext_html", QT_TR_NOOP("HTML:"));
        b.edit("edt_fileext_xml", QT_TR_NOOP("XML:"));
        b.edit("edt_fileext_css", QT_TR_NOOP("CSS:"));
        b.edit("edt_fileext_vb", QT_TR_NOOP("VBScript:"));
        b.edit("edt_fileext_js", QT_TR_NOOP("JavaScript:"));
        b.edit("edt_fileext_perl", QT_TR_NOOP("Perl:"));
        b.edit("edt_fileext_sql", QT_TR_NOOP("SQL:"));
        b.edit("edt_fileext_csharp", QT_TR_NOOP("C#:"));
        b.edit("edt_fileext_java", QT_TR_NOOP("Java:"));
        b.edit("edt_fileext_ruby", QT_TR_NOOP("Ruby:"));
        b.edit("edt_fileext_python", QT_TR_NOOP("Python:"));
        b.edit("edt_fileext_smarty", QT_TR_NOOP("Smarty:"));
        b.edit("edtFilesystemFilter", QT_TR_NOOP("File browser filter:"));
    }
    {
        TPageBuilder b(this, stack, 3); // Update
        b.check("chkAppUpdate", QT_TR_NOOP("Check for a new version when the program starts"));
        b.button("btnCheckNewUpdate", QT_TR_NOOP("Check for new update"));
    }
    {
        TPageBuilder b(this, stack, 4); // Editor
        b.check("chkEditorShowSpecialChars", QT_TR_NOOP("Show special characters"));
        b.check("chkEditorAutoIndent", QT_TR_NOOP("Auto indent"));
        b.check("chkEditorDragDrop", QT_TR_NOOP("Drag and drop editing"));
        b.check("chkEditorGroupUndo", QT_TR_NOOP("Group undo"));
        b.check("chkEditorWordWrap", QT_TR_NOOP("Word wrap"));
        b.check("chkEditorEOL", QT_TR_NOOP("Scroll past end of line"));
        b.check("chkEditorShowGutter", QT_TR_NOOP("Show gutter"));
        b.check("chkEditorWantTabs", QT_TR_NOOP("Insert tabs"));
        b.check("chkEditorTabsToSpaces", QT_TR_NOOP("Tabs to spaces"));
        b.spin("intEditorTabWidthUpDownSmall", QT_TR_NOOP("Tab width:"), 1, 256);
        b.check("chkEditorSmartHome", QT_TR_NOOP("Smart Home key"));
        b.check("chkEditorSmartEnd", QT_TR_NOOP("Smart End key"));
        b.check("chkEditorCtrlClick", QT_TR_NOOP("Ctrl+click opens declarations"));
        b.check("chkEditorSelectComment", QT_TR_NOOP("Double click selects a whole comment"));
        b.group(QT_TR_NOOP("Gutter Click"));
        b.radio("rb_gutter_bookmark", QT_TR_NOOP("Place bookmarks"));
        b.radio("rb_gutter_line", QT_TR_NOOP("Select line"));
        b.radio("rb_gutter_none", QT_TR_NOOP("None"));
        b.radio("rb_gutter_bookmark_manager", QT_TR_NOOP("Breakpoint/bookmark"));
        b.radio("rb_gutter_breakpoint", QT_TR_NOOP("Breakpoint"));
        b.endGroup();
        b.column();
        b.spin("edtRightEdgeUpDown", QT_TR_NOOP("Right edge:"), 0, 1000);
        b.spin("intEditorMaxLeftCharUpDown", QT_TR_NOOP("Max. scroll width:"), 0, 2000);
        b.spin("intEditorMaxUndoUpDown", QT_TR_NOOP("Max. undo:"), 0, 2000);
        b.spin("intEditorExtraLineSpacingUpDown", QT_TR_NOOP("Extra line spacing:"), 0, 1000);
        const QStringList carets{QStringLiteral("Block"), QStringLiteral("HalfBlock"),
                                 QStringLiteral("HorizontalLine"), QStringLiteral("VerticalLine")};
        b.combo("selEditorInsertCaret", QT_TR_NOOP("Insert caret:"), carets);
        b.combo("selEditorOverwriteCaret", QT_TR_NOOP("Overwrite caret:"), carets);
        b.combo("cbSelectionMode", QT_TR_NOOP("Selection mode:"),
                {QStringLiteral("Column"), QStringLiteral("Line"), QStringLiteral("Normal")});
        auto *fonts = b.line();
        for (const auto &[name, caption] :
             {std::pair{"btnEditorFont", QT_TR_NOOP("Editor Font...")},
              std::pair{"btnGutterFont", QT_TR_NOOP("Gutter Font...")}}) {
            auto *button = new QPushButton(tr(caption), b.page());
            button->setObjectName(QLatin1String(name));
            add(button);
            fonts->addWidget(button);
        }
        b.colour("colEditorActiveLineColor", QT_TR_NOOP("Active line:"));
        b.colour("colEditorEdgeColor", QT_TR_NOOP("Right edge:"));
        b.colour("colEditorGutter", QT_TR_NOOP("Gutter:"));
        b.colour("colEditorBackground", QT_TR_NOOP("Background:"));
        b.colour("colEditorBookmark", QT_TR_NOOP("Bookmarks:"));
        b.colour("colEditorMarkColor", QT_TR_NOOP("Marked words:"));
    }
    {
        TPageBuilder b(this, stack, 5); // Highlighters
        b.group(QT_TR_NOOP("PHP Tags"));
        b.check("cb_tag_php1", QT_TR_NOOP("<? ?> ... <?= ?>"));
        b.check("cb_tag_php2", QT_TR_NOOP("<% %>"));
        b.endGroup();
        b.group(QT_TR_NOOP("Colours"));
        auto *select = new QComboBox(b.page());
        select->setObjectName(QStringLiteral("cbxHighlighterSelect"));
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
            auto *box = new QCheckBox(tr(caption), b.page());
            box->setObjectName(QLatin1String(name));
            add(box);
            styles->addWidget(box);
        }
        styles->addStretch(1);
        auto *line = b.line();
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
            if (QByteArray(name) == "cbxAttrForegroundPanel")
                line->addWidget(new QLabel(tr("Foreground:"), b.page()));
            else if (QByteArray(name) == "cbxAttrBackgroundPanel")
                line->addWidget(new QLabel(tr("Background:"), b.page()));
            line->addWidget(w);
        }
        line->addStretch(1);
        auto *sample = new QsciScintilla(b.page());
        sample->setObjectName(QStringLiteral("SynEditor"));
        sample->setReadOnly(true);
        sample->setMarginWidth(0, 0);
        sample->setMarginWidth(1, 0);
        sample->setMarginWidth(2, 0);
        sample->setMinimumHeight(150);
        QFont courier(QStringLiteral("Courier New"));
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
        b.endGroup();
    }
    {
        TPageBuilder b(this, stack, 6); // Print
        b.edit("edtEditorPrintTitle", QT_TR_NOOP("Title:"));
        static const char *const macros[] = {"$DATE$ ", "$TIME$", "$PAGENUM$", "$PAGECOUNT$",
                                             "$LINE$"};
        for (const char *field : {"edtEditorPrintHeader", "edtEditorPrintFooter"}) {
            const bool header = QByteArray(field).endsWith("Header");
            b.edit(field, header ? QT_TR_NOOP("Header:") : QT_TR_NOOP("Footer:"));
            QHBoxLayout *line = b.line();
            line->addSpacing(116);
            for (int i = 0; i < 5; ++i) {
                const QByteArray name = (header ? "lbl_print_header_" : "lbl_print_footer_") +
                                        QByteArray::number(i + 1);
                QLabel *label = b.clickable(name.constData(), QLatin1String(macros[i]), line);
                label->setProperty("tvTarget", QLatin1String(field));
                FMacroLabels.append(label->objectName());
            }
            line->addStretch(1);
        }
        b.check("chkEditorPrintBlackAndWhite", QT_TR_NOOP("Print in black and white"));
        b.check("chkEditorPrintUseHighlighter", QT_TR_NOOP("Print with syntax highlighting"));
        b.check("chkEditorPrintLineNumbers", QT_TR_NOOP("Print line numbers"));
        b.check("chkEditorPrintWordWrap", QT_TR_NOOP("Wrap long lines"));
        b.spin("edt_print_font_size_selector", QT_TR_NOOP("Font size:"), 1, 1000);
        auto *fontName = new QComboBox(b.page());
        fontName->setObjectName(QStringLiteral("cb_print_font_name"));
        fontName->hide();
        add(fontName);
    }
    {
        TPageBuilder b(this, stack, 7); // Auto Complete
        b.label("lblAutoCompleteHint",
                tr("Type the name of an item and press Ctrl+J to execute an auto-completion "
                   "item."));
        auto *list = new QTreeWidget(b.page());
        list->setObjectName(QStringLiteral("lvAutoComplete"));
        list->setHeaderLabels({tr("Item"), tr("Result")});
        list->setColumnWidth(0, 145);
        list->setColumnWidth(1, 220);
        list->setRootIsDecorated(false);
        list->setAllColumnsShowFocus(true);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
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
            button->setEnabled(QByteArray(name).endsWith("new"));
            add(button);
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        b.group(QT_TR_NOOP("PHP"));
        b.check("cb_phpdoc_autoinsert", QT_TR_NOOP("Insert * in phpDoc comments"));
        b.endGroup();
    }
    {
        TPageBuilder b(this, stack, 8); // Auto Correct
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
        for (const auto &[name, caption] : {std::pair{"btnAdd", QT_TR_NOOP("&New...")},
                                            std::pair{"btnEdit", QT_TR_NOOP("&Edit...")},
                                            std::pair{"btnDelete", QT_TR_NOOP("&Delete...")}}) {
            auto *button = new QPushButton(tr(caption), b.page());
            button->setObjectName(QLatin1String(name));
            button->setEnabled(QByteArray(name) == "btnAdd");
            add(button);
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        b.group(QT_TR_NOOP(" Options "));
        b.check("chkEditorAutoCorrectEnabled", QT_TR_NOOP("Correct while typing"));
        b.check("chkEditorAutoCorrectIgnoreCase", QT_TR_NOOP("Ignore case"));
        b.check("chkEditorAutoCorrectMaintainCase", QT_TR_NOOP("Maintain case"));
        b.check("chkEditorAutoCorrectCorrectOnMouseDown", QT_TR_NOOP("Correct on mouse click"));
        b.hide();
        b.endGroup();
    }
    {
        TPageBuilder b(this, stack, 9); // Debug
        b.check("chkxDebugServer", QT_TR_NOOP("Listen for debugging sessions"));
        b.check("chkxDebugShowOutput", QT_TR_NOOP("Show the script's output"));
        b.spin("up_xdebug_listenport", QT_TR_NOOP("Listen port:"), 0, 32767);
        b.edit("edt_php_debug", QT_TR_NOOP("PHP interpreter (CGI):"));
        b.browse("btn_debug_php", "edt_php_debug");
        b.edit("edt_php_configuration", QT_TR_NOOP("Configuration (php.ini):"));
        b.browse("btn_debug_configuration", "edt_php_configuration");
        b.clickable("lblDebuggerHint2", tr("Use the PHP interpreter installed with PHP CGI"));
        b.link("Label136", "https://xdebug.org/");
        b.group(QT_TR_NOOP("Hidden"), true);
        b.check("chkDebugOpenInExBrowser", QT_TR_NOOP("Open in an external browser"));
        b.radio("rbHTML", QT_TR_NOOP("HTML"));
        b.radio("rbCode", QT_TR_NOOP("Code"));
        b.endGroup();
        b.column();
        b.group(QT_TR_NOOP("Break On"));
        b.check("chkxDebugBreakWarning", QT_TR_NOOP("Warnings"));
        b.check("chkxDebugBreakNotice", QT_TR_NOOP("Notices"));
        b.check("chkxDebugBreakScrict", QT_TR_NOOP("Strict standards"));
        b.check("chkxDebugBreakParseError", QT_TR_NOOP("Parse errors"));
        b.check("chkxDebugBreakFatalError", QT_TR_NOOP("Fatal errors"));
        b.check("chkxDebugBreakCatchableError", QT_TR_NOOP("Catchable fatal errors"));
        b.check("chkxDebugBreakUnknownError", QT_TR_NOOP("Unknown errors"));
        b.endGroup();
    }
    {
        TPageBuilder b(this, stack, 10); // Browsers
        b.edit("edt_browser_ie", QT_TR_NOOP("Internet Explorer:"));
        b.browse("btnBrowse1", "edt_browser_ie");
        b.link("lblLinksIELink", "https://www.microsoft.com/windows/internet-explorer/");
        b.edit("edt_browser_firefox", QT_TR_NOOP("Firefox:"));
        b.browse("btnBrowse2", "edt_browser_firefox");
        b.link("lblLinksFirefoxLink", "https://www.mozilla.org/firefox/");
        b.edit("edt_browser_opera", QT_TR_NOOP("Opera:"));
        b.browse("btnBrowse3", "edt_browser_opera");
        b.link("lblLinksOperaLink", "https://www.opera.com/");
        b.edit("edt_browser_safari", QT_TR_NOOP("Safari:"));
        b.browse("btnBrowse4", "edt_browser_safari");
        b.link("lblLinksSafariLink", "https://www.apple.com/safari/");
        b.edit("edt_browser_netscape", QT_TR_NOOP("Netscape:"));
        b.browse("btnBrowse5", "edt_browser_netscape");
        b.hide();
        b.link("Label97", "http://browser.netscape.com/");
        b.hide();
    }
    {
        TPageBuilder b(this, stack, 11); // Integrations
        b.edit("edt_database", QT_TR_NOOP("URL to phpMyAdmin:"));
        b.link("lblPhpMyAdminLink", "https://www.phpmyadmin.net/");
        b.edit("edt_documentation", QT_TR_NOOP("Path to phpDocumentor:"));
        b.browse("btnBrowseDocumentation", "edt_documentation");
        b.link("lblDocumentationLink", "https://www.phpdoc.org/");
        b.edit("edt_ftpname", QT_TR_NOOP("FTP program name:"));
        b.edit("edt_ftp", QT_TR_NOOP("FTP program:"));
        b.browse("btnBrowseFtp", "edt_ftp");
        b.link("lblFTPLink", "https://filezilla-project.org/");
        b.edit("edt_textdiff_name", QT_TR_NOOP("Text diff name:"));
        b.edit("edt_textdiff_path", QT_TR_NOOP("Text diff program:"));
        b.browse("btnBrowseTextdiff", "edt_textdiff_path");
        b.link("lblToolsTextDiffLink", "https://sourceforge.net/projects/textdiff/");
        b.link("lblToolsWinMergeLink", "https://winmerge.org/");
        b.link("lblToolsTortoiseLink", "https://tortoisesvn.net/TortoiseMerge.html");
        b.edit("edt_testframework", QT_TR_NOOP("Test framework:"));
        b.browse("btn_browse_testframework", "edt_testframework");
        b.hide();
    }
    {
        TPageBuilder b(this, stack, 12); // Manuals
        b.edit("edtHelpPHP", QT_TR_NOOP("PHP manual:"));
        b.browse("btnBrowsePHP", "edtHelpPHP");
        b.link("lblPHPManualLinks", "https://www.php.net/download-docs.php");
        auto *language = new QComboBox(b.page());
        language->setObjectName(QStringLiteral("selPHPLanguage"));
        add(language);
        b.label("lblPHPLanguage", tr("Language:"));
        b.insert(language);
        b.check("chk_extended_phpmanual", QT_TR_NOOP("Extended PHP manual"));
        b.group(QT_TR_NOOP("Display"));
        b.radio("rb_phpmanual_display_embed", QT_TR_NOOP("In the PHP manual panel"));
        b.radio("rb_phpmanual_display_external", QT_TR_NOOP("In the help viewer"));
        b.endGroup();
    }
    {
        TPageBuilder b(this, stack, 13); // Search Engines
        b.edit("edt_onlinesearch_google", QT_TR_NOOP("Google:"));
        b.edit("edt_onlinesearch_msn", QT_TR_NOOP("Live Search:"));
        b.edit("edt_onlinesearch_yahoo", QT_TR_NOOP("Yahoo!:"));
        b.edit("edt_onlinesearch_altavista", QT_TR_NOOP("AltaVista:"));
        b.edit("edt_onlinesearch_wikipedia", QT_TR_NOOP("Wikipedia:"));
        b.edit("edt_onlinesearch_koders", QT_TR_NOOP("Koders:"));
    }
    {
        TPageBuilder b(this, stack, 14); // Search (no node)
        b.check("chk_autocomplete", QT_TR_NOOP("Auto Complete (Search History)"));
        b.group(QT_TR_NOOP("Default Search"));
        b.radio("rb_search_default_dialog", QT_TR_NOOP("Search dialog"));
        b.radio("rb_search_default_toolbar", QT_TR_NOOP("Search toolbar"));
        b.endGroup();
    }
    {
        TPageBuilder b(this, stack, 15); // CC
        b.check("chk_codemanager_completion_space", QT_TR_NOOP("Space cancels the completion"));
        b.check("chk_codemanager_completion_fullmatch", QT_TR_NOOP("Select the full match"));
        b.check("chk_codemanager_completion_autotrigger", QT_TR_NOOP("Auto trigger"));
        b.check("chk_codemanager_completion_accept_enter", QT_TR_NOOP("Accept only with Enter"));
        b.check("chk_codemanager_completion_closeifempty", QT_TR_NOOP("Close when empty"));
        b.check("chk_codemanager_completion_accepttab", QT_TR_NOOP("Accept with Tab"));
        b.check("chk_codemanager_completion_nomatch", QT_TR_NOOP("Show when nothing matches"));
        b.check("chk_codemanager_completion_trigger_html_open",
                QT_TR_NOOP("HTML: trigger at tag open"));
        b.check("chk_codemanager_completion_trigger_html_close",
                QT_TR_NOOP("HTML: trigger at tag close"));
        b.check("chk_codemanager_completion_trigger_entity", QT_TR_NOOP("HTML: trigger at &&"));
        b.check("chk_codemanager_completion_trigger_php_classes", QT_TR_NOOP("PHP: trigger at ::"));
        b.column();
        b.check("chk_codemanager_completion_trigger_php_objects", QT_TR_NOOP("PHP: trigger at ->"));
        b.check("chk_codemanager_completion_trigger_php_variables",
                QT_TR_NOOP("PHP: trigger at $"));
        b.check("chk_codemanager_completion_remove_duplicate_variables",
                QT_TR_NOOP("PHP: remove duplicate variables"));
        b.check("chk_codemanager_completion_show_php_functions_parameters",
                QT_TR_NOOP("PHP: show function parameters"));
        b.check("chk_codemanager_completion_buildin", QT_TR_NOOP("PHP: built-in constants"));
        b.check("chk_codemanager_completion_keywords", QT_TR_NOOP("PHP: keywords"));
        b.check("chk_codemanager_completion_sort", QT_TR_NOOP("Sort the list"));
        b.check("chk_codemanager_completion_keep_function", QT_TR_NOOP("Keep function names"));
        b.check("chk_codemanager_completion_keepfunction_closebrace",
                QT_TR_NOOP("Keep the closing brace"));
        b.combo("cb_codemanager_completion_filechange", QT_TR_NOOP("Delay in parse (ms):"),
                completionDelays());
        b.combo("cb_codemanager_completion_autotimer", QT_TR_NOOP("Auto timer (ms):"),
                completionDelays());
        b.combo("cb_codemanager_completion_nextparser", QT_TR_NOOP("Delay before next parse (ms):"),
                steps(0, 100, 10));
        b.combo("cb_codemanager_completion_priority", QT_TR_NOOP("Parser thread priority:"),
                {tr("Idle"), tr("Lowest"), tr("Lower"), tr("Normal"), tr("Higher"), tr("Highest"),
                 tr("Time Critical")});
    }
    {
        TPageBuilder b(this, stack, 16); // Help
        b.edit("edtHelpHTML", QT_TR_NOOP("HTML:"));
        b.browse("btnBrowseHTML", "edtHelpHTML");
        b.link("lblManualsHTMLLinks1", "http://www.w3.org/TR/html4/");
        b.edit("edtHelpCSS", QT_TR_NOOP("CSS:"));
        b.browse("btnBrowseCSS", "edtHelpCSS");
        b.link("lblManualsCSSLinks1", "http://www.w3.org/TR/2004/CR-CSS21-20040225/");
        b.edit("edtHelpSQL", QT_TR_NOOP("SQL:"));
        b.browse("btnBrowseSQL", "edtHelpSQL");
        b.link("lblManualsSQLLinks1", "https://dev.mysql.com/doc/");
        b.edit("edtHelpXML", QT_TR_NOOP("PEAR:"));
        b.browse("btnBrowsePear", "edtHelpXML");
        b.link("lblManualsPearLinks1", "https://pear.php.net/manual/");
        b.edit("edtHelpJS", QT_TR_NOOP("JavaScript:"));
        b.browse("btnBrowseJS", "edtHelpJS");
    }
    {
        TPageBuilder b(this, stack, 17); // CE
        b.check("cb_ce_autoexpand_dependencies", QT_TR_NOOP("Expand dependencies"));
        b.check("cb_ce_autoexpand_classes", QT_TR_NOOP("Expand classes"));
        b.check("cb_ce_autoexpand_functions", QT_TR_NOOP("Expand functions"));
        b.check("cb_ce_autoexpand_variables", QT_TR_NOOP("Expand variables"));
        b.check("cb_ce_autoexpand_consts", QT_TR_NOOP("Expand constants"));
        b.check("cb_ce_autoexpand_interfaces", QT_TR_NOOP("Expand interfaces"));
        b.check("cb_ce_autoexpand_classimplements", QT_TR_NOOP("Expand implemented interfaces"));
        b.check("cb_ce_autoexpand_interfaceextends", QT_TR_NOOP("Expand extended interfaces"));
        b.check("cb_ce_showfunctionparameters", QT_TR_NOOP("Show function parameters"));
        b.check("cb_ce_general_hottrack", QT_TR_NOOP("Auto expand on select"));
    }
    {
        TPageBuilder b(this, stack, 18); // CT
        b.check("chkEditorTooltip", QT_TR_NOOP("Auto trigger"));
        b.check("chkEditorTooltipExtendedInformation", QT_TR_NOOP("Show extended information"));
        b.check("chkEditorTooltipKey", QT_TR_NOOP("Trigger with the key"));
    }
    {
        TPageBuilder b(this, stack, 19); // TB
        for (const auto &[name, caption, comment] :
             {std::tuple{"edt_todo_php_prefix", QT_TR_NOOP("PHP todo:"), "//"},
              std::tuple{"edt_todo_html_prefix", QT_TR_NOOP("HTML todo:"), "<!--"},
              std::tuple{"edt_bug_php_prefix", QT_TR_NOOP("PHP bug:"), "//"},
              std::tuple{"edt_bug_html_prefix", QT_TR_NOOP("HTML bug:"), "<!--"}}) {
            QLineEdit *field = b.edit(name, caption);
            auto *shown = new QLineEdit(QLatin1String(comment), field->parentWidget());
            shown->setReadOnly(true);
            shown->setMaximumWidth(50);
            static_cast<QHBoxLayout *>(field->parentWidget()->layout())->insertWidget(1, shown);
        }
    }
    {
        TPageBuilder b(this, stack, 20); // Template
        FTemplate = new QPlainTextEdit(b.page());
        FTemplate->setObjectName(QStringLiteral("mTemplatePHP"));
        FTemplate->setMinimumHeight(240);
        add(FTemplate);
        b.insert(FTemplate);
        QHBoxLayout *line = b.line();
        for (const char *word : {"username", "email", "company", "project", "filename", "year",
                                 "month", "day", "time", "cursor"}) {
            const QByteArray name = QByteArray("lbl_template_parameter_") + word;
            QLabel *label = b.clickable(name.constData(),
                                        QStringLiteral("[$%1]").arg(QLatin1String(word)), line);
            FTemplateLabels.append(label->objectName());
        }
        line->addStretch(1);
    }
    {
        TPageBuilder b(this, stack, 21); // UserPath
        b.label("lblUserDataPath", QString());
        b.button("btnOpenConfigPath", QT_TR_NOOP("Open..."));
        b.group(QT_TR_NOOP("Config Path"), true);
        b.radio("rbUserPathDefault", QT_TR_NOOP("Default"));
        b.radio("rbUserPathCustom", QT_TR_NOOP("Custom"));
        b.edit("edtUserPath", QT_TR_NOOP("Folder:"));
        b.browse("btnBrowseUserPath", "edtUserPath", true);
        b.endGroup();
    }
    {
        TPageBuilder b(this, stack, 22); // SVN
        b.edit("edtSvnPath", QT_TR_NOOP("TortoiseSVN program:"));
        b.browse("btnBrowseSVN", "edtSvnPath");
        b.group(QT_TR_NOOP("Commands Work On"));
        b.radio("rbSvnFile", QT_TR_NOOP("The active file"));
        b.radio("rbSvnProjectRoot", QT_TR_NOOP("The project's root folder"));
        b.radio("rbSvnProjectBrowser", QT_TR_NOOP("The project browser's folder"));
        b.radio("rbSvnFileBrowser", QT_TR_NOOP("The file browser's folder"));
        b.endGroup();
    }
    {
        TPageBuilder b(this, stack, 23); // Brackets
        b.check("chkEditorBracket", QT_TR_NOOP("Highlight matching brackets"));
        b.group(QT_TR_NOOP("Style"));
        b.radio("rb_bracket_style_normal", QT_TR_NOOP("Normal"));
        b.radio("rb_bracket_style_bold", QT_TR_NOOP("Bold"));
        b.radio("rb_bracket_style_underline", QT_TR_NOOP("Underline"));
        b.radio("rb_bracket_style_bold_underline", QT_TR_NOOP("Bold and underline"));
        b.endGroup();
        b.colour("colEditorBracketColor", QT_TR_NOOP("Matching:"));
        b.colour("colEditorBracketColorUnmatched", QT_TR_NOOP("Unmatched:"));
        b.column();
        b.group(QT_TR_NOOP("Auto Close"));
        b.check("chkEditorAutoCloseBracket", QT_TR_NOOP("Auto close brackets"));
        b.check("chkAutoCloseBracket1", "{}");
        b.check("chkAutoCloseBracket2", "()");
        b.check("chkAutoCloseBracket3", "[]");
        b.check("chkAutoCloseBracket4", "\"\"");
        b.check("chkAutoCloseBracket5", "''");
        b.check("chkAutoCloseBracket6", "<>");
        b.hide();
        b.endGroup();
        b.check("chkEditorAutoIndentBracket", QT_TR_NOOP("Indent after an opening brace"));
        b.check("chkMatchingIfElse", QT_TR_NOOP("Simple if/else matching"));
        b.check("chkEditorAutoCloseTags", QT_TR_NOOP("Auto close tags"));
    }
    {
        TPageBuilder b(this, stack, 24); // SyntaxCheck
        b.check("chk_realtimesyntaxcheck", QT_TR_NOOP("Check the PHP syntax while typing"));
        b.edit("edtLiveSyntaxPHP", QT_TR_NOOP("PHP interpreter:"));
        b.browse("btnBrowseSyntaxCheckPHP", "edtLiveSyntaxPHP");
        b.check("chk_realtimesyntaxcheck_mark", QT_TR_NOOP("Mark the error line"));
        b.check("chk_realtimesyntaxcheck_html_css", QT_TR_NOOP("Also in HTML and CSS documents"));
        b.group(QT_TR_NOOP("Hint"));
        b.check("chk_realtimesyntaxcheck_silentmode", QT_TR_NOOP(" Silent mode "));
        b.radio("chk_realtimesyntaxcheck_silent", QT_TR_NOOP("Show the error in the status bar"));
        b.radio("chk_realtimesyntaxcheck_silent2", QT_TR_NOOP("Show the error as a hint"));
        b.endGroup();
        b.combo("cb_realtimesyntaxcheck_timer", QT_TR_NOOP("Display hint (ms):"), hintDelays());
        b.colour("colEditorSyntaxErrorColor", QT_TR_NOOP("Error line:"));
    }
    {
        TPageBuilder b(this, stack, 25); // Localhost
        b.edit("edt_serverpath", QT_TR_NOOP("Server address:"));
        b.edit("edt_localserverpath", QT_TR_NOOP("Local server path:"));
        b.browse("btnBrowseLocalhost", "edt_localserverpath", true);
        b.edit("edt_port", QT_TR_NOOP("Port:"));
        b.link("lblLocalhostHintLink1", "www.apachefriends.org/en/xampp.html");
        b.link("lblLocalhostHintLink2", "www.wampserver.com");
    }
    {
        TPageBuilder b(this, stack, 26); // Profiling
        b.edit("edt_xdebug_viewer", QT_TR_NOOP("Profile viewer:"));
        b.browse("btnBrowseProfilerViewer", "edt_xdebug_viewer");
        b.link("lblProfilerHintLink", "https://sourceforge.net/projects/wincachegrind/");
        b.edit("edt_xdebug_output", QT_TR_NOOP("Output folder:"));
        b.browse("btnBrowseProfilerOutput", "edt_xdebug_output", true);
        b.check("chk_profiler_configure", QT_TR_NOOP("Set the output folder for each run"));
    }
    {
        TPageBuilder b(this, stack, 27); // Run
        b.edit("editDebugPathPHPInterpreter", QT_TR_NOOP("PHP interpreter:"));
        b.browse("btnBrowserPHPInterpreter", "editDebugPathPHPInterpreter");
        b.check("chkDebugUsePHP", QT_TR_NOOP("Configuration (php.ini):"));
        b.edit("editDebugPathIni", "");
        b.browse("btnBrowsePHPIni", "editDebugPathIni");
    }
    {
        TPageBuilder b(this, stack, 28); // Panels
        QStringList items{QStringLiteral("100"), QStringLiteral("500")};
        items += steps(1000, 5000, 500);
        b.combo("cbPanelAnimation", QT_TR_NOOP("Hide Hold Timer (ms):"), items, P::pkComboText);
    }
    {
        TPageBuilder b(this, stack, 29); // Intelligent
        b.check("cb_intelligent_highlighter", QT_TR_NOOP("Intelligent highlighting"));
        b.check("cb_intelligent_highlighter_color",
                QT_TR_NOOP("Dim inactive code in PHP, HTML, CSS and JS"));
        b.colour("colEditorIntelligentHighlighter", QT_TR_NOOP("Inactive code:"));
        b.group(QT_TR_NOOP("Embedded Languages"));
        b.check("cb_embed_php_in_html", QT_TR_NOOP("PHP in HTML"));
        b.check("cb_embed_php_in_css", QT_TR_NOOP("PHP in CSS"));
        b.check("cb_embed_php_in_js", QT_TR_NOOP("PHP in JavaScript"));
        b.check("cb_embed_css_in_html", QT_TR_NOOP("CSS in HTML"));
        b.check("cb_embed_js_in_html", QT_TR_NOOP("JavaScript in HTML"));
        b.endGroup();
    }
    {
        TPageBuilder b(this, stack, 30); // Version
        b.combo("cbVersionPHP", QT_TR_NOOP("PHP:"), {tr("PHP 4"), tr("PHP 5")});
        b.combo("cbVersionHTML", QT_TR_NOOP("HTML:"),
                {tr("HTML 4.01 Strict"), tr("HTML 4.01 Transitional"), tr("HTML 4.01 Frameset"),
                 tr("XHTML 1.0 Strict"), tr("XHTML 1.0 Transitional"), tr("XHTML 1.0 Frameset")});
        b.combo("cbVersionCSS", QT_TR_NOOP("CSS:"), {tr("CSS 1"), tr("CSS 2")});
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
