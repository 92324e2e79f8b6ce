/*
 * Lets the user view and change the colours and font styles of twelve languages, with a live
 * sample of each. Stock languages are edited in a private set of highlighters (FPage), web
 * languages directly in the program's own highlighters (FMain), and a table entry per language
 * hides the difference from most of the code. Choosing a language writes every scheme file, fills
 * the attribute list and reads the files back, so edits held in memory reach the disk at that
 * moment. Changes to the controls go through SetAttribute, and cbxAttrSelectChange brings the
 * stored values back to the controls. FFilling must be set while code refills a combo box, or its
 * signal would run the change handlers on a half-filled list.
 */
#include "tools/ui/preferences/uPreferenceColorPage.h"

#include "shell/document/uFileIO.h"
#include "shell/settings/uUserDataFiles.h"
#include "shell/uColorSchemeDefaults.h"
#include "shell/ui/uColors.h"
#include "syntax/WebAttribute.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/WebLexer.h"
#include "tools/ui/preferences/dlgPreferences.h"
#include "tools/ui/preferences/uPreferencePages.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

namespace {

// What the sample editor shows for each stock highlighter.
QString stockSample(TStockLanguage language)
{
    // A click in the sample selects the attribute under it, so each kind of token left out of a
    // text here is one the user can no longer pick by clicking.
    switch (language) {
    case stCSharp:
        return QStringLiteral("// Syntax highlighting\nusing System;\n\nnamespace Sample\n{\n"
                              "    class Hello\n    {\n        static void Main()\n        {\n"
                              "            int number = 12345;\n"
                              "            Console.WriteLine(\"Hello \" + number);\n"
                              "        }\n    }\n}\n");
    case stJava:
        return QStringLiteral("/**\n * Syntax highlighting\n */\npublic class Hello {\n"
                              "  // a comment\n  public static void main(String[] args) {\n"
                              "    int number = 12345;\n"
                              "    System.out.println(\"Hello \" + number); # invalid\n  }\n}\n");
    case stVb:
        return QStringLiteral("' Syntax highlighting\nFunction PrintNumber\n"
                              "  Dim Number\n  Number = 12345\n"
                              "  Document.Write(\"The number is \" + Number)\nEnd Function\n");
    case stPerl:
        return QStringLiteral("#!/usr/bin/perl\n# Syntax highlighting\nuse strict;\n\n"
                              "my $number = 12345;\nmy @list = (1, 2, 3);\n"
                              "print \"The number is $number\\n\";\n");
    case stPython:
        return QStringLiteral("# Syntax highlighting\n\ndef hello(name):\n"
                              "    \"\"\"Greets someone.\"\"\"\n    number = 12345 + 0x1F\n"
                              "    print(\"Hello %s\" % name, number)\n    return None\n");
    case stRuby:
        return QStringLiteral("# Syntax highlighting\nclass Hello\n  def initialize(name)\n"
                              "    @name = name\n    number = 12345\n"
                              "    puts \"Hello #{@name}\" if number > 0\n  end\nend\n");
    case stSql:
        return QStringLiteral("-- Syntax highlighting\nSELECT name, COUNT(*) AS total\n"
                              "FROM customers\nWHERE city = 'Berlin' AND id > 12345\n"
                              "GROUP BY name;\n");
    case stUri:
        return QStringLiteral("Syntax highlighting of addresses:\n\nhttp://www.example.com/\n"
                              "mailto:someone@example.com\nftp://ftp.example.org/\n");
    default:
        break;
    }
    // Reached for stCount, the value web entries carry; their text comes from GetSampleSource()
    // instead.
    return QString();
}

// A colour number as a panel shows it: no colour as white.
QColor panelColor(qint32 color)
{
    const QColor c = WinColorToQColor(color);
    return c.isValid() ? c : QColor(Qt::white);
}

} // namespace

// The dialog becomes the QObject parent and this object the parent of FPage, so neither needs an
// explicit delete. main may be null; the page then has no languages to offer.
TPreferenceColorPage::TPreferenceColorPage(Tdlg_preferences *dialog, TMainHighlighters *main)
    : QObject(dialog), FDialog(dialog), FPages(dialog->Pages()), FMain(main),
      FPage(new TMainHighlighters(this))
{
    cbxHighlighterSelect = FPages->Combo(QStringLiteral("cbxHighlighterSelect"));
    cbxAttrSelect = FPages->Combo(QStringLiteral("cbxAttrSelect"));
    const char *const boxes[4] = {"cbStyleBold", "cbStyleItalic", "cbStyleUnderline",
                                  "cbStyleStrikeOut"};
    // The position in this array is the bit number in a scheme's Style value: 0 bold, 1 italic, 2
    // underline, 3 strike-out. Reordering the names would change the meaning of the styles.
    for (int i = 0; i < 4; ++i)
        FStyleBoxes[i] = FPages->Check(QLatin1String(boxes[i]));
    // Controls are found by name and cast to their class. A cast to the wrong class gives null,
    // and the connections below use the pointers unchecked, so names and classes here must match
    // the page.
    auto control = [this](const char *name) { return FPages->Control(QLatin1String(name)); };
    cbxAttrForegroundPanel = qobject_cast<QFrame *>(control("cbxAttrForegroundPanel"));
    cbxAttrBackgroundPanel = qobject_cast<QFrame *>(control("cbxAttrBackgroundPanel"));
    cbxAttrForegroundSel = qobject_cast<QToolButton *>(control("cbxAttrForegroundSel"));
    cbxAttrBackgroundSel = qobject_cast<QToolButton *>(control("cbxAttrBackgroundSel"));
    SynEditor = qobject_cast<QsciScintilla *>(control("SynEditor"));
    btnResetCurrentHighlighter = qobject_cast<QPushButton *>(control("btnResetCurrentHighlighter"));
    btnResetExportHighlighter = qobject_cast<QPushButton *>(control("btnResetExportHighlighter"));
    btnResetImportHighlighter = qobject_cast<QPushButton *>(control("btnResetImportHighlighter"));
    btnResetFolderHighlighter = qobject_cast<QPushButton *>(control("btnResetFolderHighlighter"));

    // The page's stock highlighters draw in the editor's font like the documents' do.
    if (FMain)
        FPage->SetEditorStyle(FMain->EditorFont(), Qt::black, Qt::white);

    using S = TSchemeDefaults;
    // Offset 0 with Count -1 means that the attribute list shows the whole scheme.
    auto stock = [](const char *language, const char *file, TStockLanguage l, S d) {
        return TEntry{
            QLatin1String(language), QLatin1String(file), l, nullptr, int(d), 0, -1, QString()};
    };
    // A web language shows just a slice of its scheme. Both ends of the slice belong to it, hence
    // the + 1: First 10 and Last 14 give Offset 10 and Count 5. The prefix is cut from the names
    // shown to the user.
    auto web = [](const char *language, const char *file, TWebBase *h, TWebSchemeSlice slice,
                  const char *prefix) {
        return TEntry{QLatin1String(language),
                      QLatin1String(file),
                      stCount,
                      h,
                      int(S::Web),
                      slice.First,
                      slice.Last - slice.First + 1,
                      QLatin1String(prefix)};
    };
    // Without the main highlighters the table stays empty, so Current() returns null and the
    // handlers that depend on a chosen language do nothing. A language added here also needs its
    // name in kFileOrder, or its file is neither loaded nor saved with the others.
    if (FMain) {
        // Sorted by language name without regard to case.
        FEntries = {
            stock("C#", "syntax_csharp.dat", stCSharp, S::CSharp),
            web("CSS", "syntax_css2.dat", FMain->WebCSS, WebSliceCss, "Css: "),
            web("HTML/XHTML/XML", "syntax_html2.dat", FMain->WebHtml2, WebSliceMarkup, "ML: "),
            stock("Java", "syntax_java.dat", stJava, S::Java),
            web("JavaScript", "syntax_js2.dat", FMain->WebJS, WebSliceEs, ""),
            stock("MS VBScript", "syntax_vb.dat", stVb, S::VBScript),
            stock("Perl", "syntax_perl.dat", stPerl, S::Perl),
            web("PHP", "syntax_php2.dat", FMain->WebPHP, WebSlicePhp, "PHP: "),
            stock("Python", "syntax_python.dat", stPython, S::Python),
            stock("Ruby", "syntax_ruby.dat", stRuby, S::Ruby),
            stock("SQL", "syntax_sql.dat", stSql, S::Sql),
            stock("URI", "syntax_uri.dat", stUri, S::Uri),
        };
    }

    connect(cbxHighlighterSelect, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling)
            cbxHighlighterSelectChange();
    });
    connect(cbxAttrSelect, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling)
            cbxAttrSelectChange();
    });
    // clicked is sent for user action but not for setChecked(), so showing an attribute's styles
    // does not write them back. One slot serves all four boxes because it reads them together.
    for (QCheckBox *box : FStyleBoxes)
        connect(box, &QCheckBox::clicked, this, &TPreferenceColorPage::cbStyleBoldClick);
    connect(cbxAttrForegroundSel, &QToolButton::clicked, this,
            &TPreferenceColorPage::cbxAttrForegroundSelClick);
    connect(cbxAttrBackgroundSel, &QToolButton::clicked, this,
            &TPreferenceColorPage::cbxAttrBackgroundSelClick);
    cbxAttrForegroundPanel->installEventFilter(this);
    cbxAttrBackgroundPanel->installEventFilter(this);
    // Mouse events of a scroll area arrive at its viewport, so a filter on the editor itself would
    // not see clicks in the text.
    SynEditor->viewport()->installEventFilter(this);
    connect(btnResetCurrentHighlighter, &QPushButton::clicked, this,
            &TPreferenceColorPage::btnResetCurrentHighlighterClick);
    connect(btnResetExportHighlighter, &QPushButton::clicked, this,
            &TPreferenceColorPage::btnResetExportHighlighterClick);
    connect(btnResetImportHighlighter, &QPushButton::clicked, this,
            &TPreferenceColorPage::btnResetImportHighlighterClick);
    connect(btnResetFolderHighlighter, &QPushButton::clicked, this,
            &TPreferenceColorPage::btnResetFolderHighlighterClick);
    // A stock colour change shows in the sample at once.
    connect(FPage, &TMainHighlighters::stockChanged, this, [this] {
        // An adapter takes its colours when it is made, so a new one is attached. Web entries are
        // left alone, as FPage does not hold their colours.
        const TEntry *entry = Current();
        if (entry && !entry->Web)
            attachSample(entry);
    });
    setEditing(false);
}

// The sample's adapters belong to the sample editor and take their colours when made, so they
// need nothing of the page's highlighters once made.
TPreferenceColorPage::~TPreferenceColorPage() = default;

// Turns clicks on the two colour panels into clicks on their buttons, and clicks in the sample
// into an attribute choice. The event is passed on afterwards, so the editor still places its
// cursor.
bool TPreferenceColorPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == cbxAttrForegroundPanel && cbxAttrForegroundPanel->isEnabled())
            cbxAttrForegroundSelClick();
        else if (watched == cbxAttrBackgroundPanel && cbxAttrBackgroundPanel->isEnabled())
            cbxAttrBackgroundSelClick();
        else if (watched == SynEditor->viewport()) {
            const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
            // The CLOSE variant answers -1 when the point is not near a character, so a click in
            // the empty area leaves the choice as it is.
            const long pos = SynEditor->SendScintilla(QsciScintilla::SCI_POSITIONFROMPOINTCLOSE,
                                                      long(p.x()), long(p.y()));
            if (pos >= 0)
                SynEditorMouseDown(int(pos));
        }
    }
    return QObject::eventFilter(watched, event);
}

// Returns the entry of the chosen language, or null for "(none)" in row 0 and for an empty combo
// box at -1. The match is by text, so the rows need not follow the table. The pointer leads into
// FEntries and would dangle if that list were changed while it is in use.
const TPreferenceColorPage::TEntry *TPreferenceColorPage::Current() const
{
    const QString text = cbxHighlighterSelect->currentText();
    if (cbxHighlighterSelect->currentIndex() <= 0)
        return nullptr;
    for (const TEntry &e : FEntries) {
        if (e.Language == text)
            return &e;
    }
    return nullptr;
}

QString TPreferenceColorPage::FileOf(const TEntry &entry) const
{
    return FDialog->UserDataPath + QLatin1String(UserDataFile::SyntaxFolder) + QLatin1Char('/') +
           entry.File;
}

// Gives the full scheme as a list of its own, also for web languages that show just a slice.
// Changing the list has no effect until it is handed back through SetAttribute.
QList<TColorSchemeEntry> TPreferenceColorPage::Scheme(const TEntry &entry) const
{
    return entry.Web ? TMainHighlighters::WebScheme(*entry.Web) : FPage->StockScheme(entry.Stock);
}

// For a web language the changed entry alone is passed on and index is not used. A stock scheme is
// replaced as a whole, so it is fetched, changed at index and set again; an index outside it is
// ignored.
void TPreferenceColorPage::SetAttribute(const TEntry &entry, int index,
                                        const TColorSchemeEntry &value)
{
    if (entry.Web) {
        TMainHighlighters::SetWebScheme(*entry.Web, {value});
        return;
    }
    QList<TColorSchemeEntry> scheme = FPage->StockScheme(entry.Stock);
    if (index < 0 || index >= scheme.size())
        return;
    scheme[index] = value;
    FPage->SetStockScheme(entry.Stock, scheme);
}

void TPreferenceColorPage::loadEntry(const TEntry &entry, const QString &fileName)
{
    if (entry.Web)
        TMainHighlighters::LoadWebFile(fileName, *entry.Web);
    else
        FPage->LoadStockFile(fileName, entry.Stock);
}

bool TPreferenceColorPage::saveEntry(const TEntry &entry, const QString &fileName)
{
    return WriteColorScheme(fileName, Scheme(entry));
}

// --- Opening and choosing ------------------------------------------------------------------------

void TPreferenceColorPage::PageOpening()
{
    // The files are read first so that the page starts from what is on disk. The combo box is then
    // filled with its signal held back, and the change handler is called once by hand when the
    // list is complete.
    LoadSyntaxFromReg();
    FFilling = true;
    cbxHighlighterSelect->clear();
    cbxHighlighterSelect->addItem(tr("(none)"));
    for (const TEntry &e : FEntries)
        cbxHighlighterSelect->addItem(e.Language);
    cbxHighlighterSelect->setCurrentIndex(0);
    FFilling = false;
    cbxHighlighterSelectChange();
}

// Switches the controls that need a chosen language. The folder button is not among them, since it
// works without one. Switching off also clears the style boxes, so no styles of the previous
// language stay visible.
void TPreferenceColorPage::setEditing(bool on)
{
    // The list type is spelled out because the pointers are of different classes and no common
    // type could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{
             cbxAttrSelect, btnResetCurrentHighlighter, btnResetExportHighlighter,
             btnResetImportHighlighter, cbxAttrForegroundPanel, cbxAttrBackgroundPanel,
             cbxAttrForegroundSel, cbxAttrBackgroundSel, SynEditor})
        w->setEnabled(on);
    for (QCheckBox *box : FStyleBoxes) {
        if (!on)
            box->setChecked(false);
        box->setEnabled(on);
    }
}

// Gives the sample a new adapter for the entry, or none when entry is null. The old one is deleted
// after the editor has let go of it; the other order would leave the editor with a dangling
// pointer for a moment. Without the delete, each switch would leave one more adapter behind as a
// child of the editor.
void TPreferenceColorPage::attachSample(const TEntry *entry)
{
    QsciLexer *old = SynEditor->lexer();
    QsciLexer *lexer = nullptr;
    if (entry && entry->Web) {
        lexer = new TWebLexer(entry->Web, SynEditor);
        if (FMain)
            FMain->ApplyEditorStyle(lexer);
    } else if (entry) {
        lexer = FPage->CreateStockLexer(entry->Stock, SynEditor);
    }
    SynEditor->setLexer(lexer);
    delete old;
}

void TPreferenceColorPage::cbxHighlighterSelectChange()
{
    const TEntry *entry = Current();
    if (!entry) {
        // Clearing the list sends an index change, which must not reach cbxAttrSelectChange()
        // while the page is being emptied.
        FFilling = true;
        cbxAttrSelect->clear();
        FFilling = false;
        setEditing(false);
        attachSample(nullptr);
        SynEditor->setText(QString());
        return;
    }
    setEditing(true);
    attachSample(entry);
    SynEditor->setText(entry->Web ? entry->Web->GetSampleSource() : stockSample(entry->Stock));
    // Saving has to come before the loading below: the load reads every file, and edits not yet
    // written would be replaced by the older values on disk.
    SaveSyntaxToReg();
    FillAttributeList();
    LoadSyntaxFromReg();
    cbxAttrSelect->setFocus();
}

// Lists the attributes of the chosen language in scheme order without skipping any;
// attributeIndex() relies on this to turn a row back into a scheme index. A slice reaching past
// the end of the scheme is cut short.
void TPreferenceColorPage::FillAttributeList()
{
    const TEntry *entry = Current();
    FFilling = true;
    cbxAttrSelect->clear();
    if (entry) {
        const QList<TColorSchemeEntry> scheme = Scheme(*entry);
        const int first = entry->Count < 0 ? 0 : entry->Offset;
        const int count = entry->Count < 0 ? int(scheme.size()) : entry->Count;
        for (int i = first; i < first + count && i < scheme.size(); ++i) {
            QString name = scheme.at(i).Name;
            if (!entry->Prefix.isEmpty() && name.startsWith(entry->Prefix))
                name.remove(0, entry->Prefix.size());
            cbxAttrSelect->addItem(name);
        }
    }
    // An empty list gets row -1, for which attributeIndex() returns -1. The handler is then called
    // by hand because the signal was held back.
    cbxAttrSelect->setCurrentIndex(cbxAttrSelect->count() > 0 ? 0 : -1);
    FFilling = false;
    cbxAttrSelectChange();
}

// Converts the chosen row into an index in the full scheme, or -1 when there is no language or
// row. With Offset 10, row 2 is index 12; for a stock language row and index are equal.
int TPreferenceColorPage::attributeIndex() const
{
    const TEntry *entry = Current();
    if (!entry || cbxAttrSelect->currentIndex() < 0)
        return -1;
    return cbxAttrSelect->currentIndex() + (entry->Count < 0 ? 0 : entry->Offset);
}

// The number itself is kept in the "tvColor" property because the palette cannot carry it: "no
// colour" and white look the same on the panel. pickColor() reads the property back.
void TPreferenceColorPage::showColor(QFrame *panel, qint32 color)
{
    panel->setProperty("tvColor", color);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, panelColor(color));
    panel->setPalette(p);
}

// Shows the chosen attribute in the controls. Without a valid one the defaults remain: white
// panels and four empty boxes. A Style of 5, for example, is 1 + 4 and checks bold and underline.
void TPreferenceColorPage::cbxAttrSelectChange()
{
    const TEntry *entry = Current();
    const int index = attributeIndex();
    TColorSchemeEntry value{QString(), WinColorNone, WinColorNone, 0};
    if (entry && index >= 0) {
        const QList<TColorSchemeEntry> scheme = Scheme(*entry);
        if (index < scheme.size())
            value = scheme.at(index);
    }
    showColor(cbxAttrForegroundPanel, value.Foreground);
    showColor(cbxAttrBackgroundPanel, value.Background);
    for (int bit = 0; bit < 4; ++bit)
        FStyleBoxes[bit]->setChecked(value.Style & (1 << bit));
}

// Builds the style anew from all four boxes, whichever was clicked: bold and strike-out give 1 + 8
// = 9. The colours are taken from the scheme and stay unchanged.
void TPreferenceColorPage::cbStyleBoldClick()
{
    const TEntry *entry = Current();
    const int index = attributeIndex();
    if (!entry || index < 0)
        return;
    QList<TColorSchemeEntry> scheme = Scheme(*entry);
    if (index >= scheme.size())
        return;
    TColorSchemeEntry value = scheme.at(index);
    value.Style = 0;
    for (int bit = 0; bit < 4; ++bit)
        value.Style |= FStyleBoxes[bit]->isChecked() ? (1 << bit) : 0;
    SetAttribute(*entry, index, value);
}

// Starts the dialog at the panel's colour, with white standing in for "no colour". Cancelling
// changes nothing. An accepted colour goes to the panel first and then into one field of the
// attribute, so its other colour and its styles are kept.
void TPreferenceColorPage::pickColor(bool foreground)
{
    QFrame *panel = foreground ? cbxAttrForegroundPanel : cbxAttrBackgroundPanel;
    QColorDialog dialog(panelColor(panel->property("tvColor").toInt()), FDialog);
    dialog.setObjectName(foreground ? QStringLiteral("cbxAttrForeground")
                                    : QStringLiteral("cbxAttrBackground"));
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
        return;
    const qint32 color = QColorToWinColor(dialog.selectedColor());
    showColor(panel, color);
    const TEntry *entry = Current();
    const int index = attributeIndex();
    if (!entry || index < 0)
        return;
    QList<TColorSchemeEntry> scheme = Scheme(*entry);
    if (index >= scheme.size())
        return;
    TColorSchemeEntry value = scheme.at(index);
    (foreground ? value.Foreground : value.Background) = color;
    SetAttribute(*entry, index, value);
}

void TPreferenceColorPage::cbxAttrForegroundSelClick()
{
    pickColor(true);
}

void TPreferenceColorPage::cbxAttrBackgroundSelClick()
{
    pickColor(false);
}

// Finds the attribute whose style the clicked character has and selects it in the list. A name
// that is not in the list, such as one outside the language's slice, leaves the choice unchanged.
void TPreferenceColorPage::SynEditorMouseDown(int position)
{
    const TEntry *entry = Current();
    if (!entry || !SynEditor->lexer())
        return;
    // The text up to the click is styled when it was painted; style it now in case it was not.
    const int length = SynEditor->length();
    // The position after the last character has no style to ask for: a text of length 200 accepts
    // 0 to 199.
    if (position < 0 || position >= length)
        return;
    SynEditor->SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, long(length));
    const int style = int(SynEditor->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, long(position)));
    QString name;
    if (entry->Web) {
        // The cast holds because attachSample() gives each web entry a TWebLexer.
        const auto *lexer = static_cast<TWebLexer *>(SynEditor->lexer());
        TWebEngine *engine = entry->Web->Engine();
        // The loop does not stop at the first match, so if several attributes share the style, the
        // last one gives the name.
        for (int i = 0; engine && i < engine->AttributeCount(); ++i) {
            if (lexer->StyleOf(engine->AttributeAt(i)) == style)
                name = engine->AttributeAt(i)->Name();
        }
    } else {
        const int index = FPage->StockAttributeOfStyle(entry->Stock, style);
        if (index >= 0)
            name = FPage->StockScheme(entry->Stock).at(index).Name;
    }
    if (name.isEmpty())
        return;
    // The list shows names without the prefix, so it must be removed here in the same way as in
    // FillAttributeList() for the comparison to succeed.
    if (!entry->Prefix.isEmpty() && name.startsWith(entry->Prefix))
        name.remove(0, entry->Prefix.size());
    for (int i = 0; i < cbxAttrSelect->count(); ++i) {
        if (cbxAttrSelect->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
            cbxAttrSelect->setCurrentIndex(i);
            // The combo box sends its signal only when the row changes; this call also refreshes
            // the controls when the attribute was already selected.
            cbxAttrSelectChange();
            return;
        }
    }
}

// --- Reset, export, import, folder ---------------------------------------------------------------

void TPreferenceColorPage::btnResetCurrentHighlighterClick()
{
    // After confirmation, puts the defaults into the language's file and loads the highlighter
    // from it. A stock file is simply written with the default scheme; for a web language a reset
    // text is made from the current scheme and the language's slice.
    const TEntry *entry = Current();
    if (!entry)
        return;
    QMessageBox ask(QMessageBox::Information, FDialog->windowTitle(),
                    tr("Are you sure you want to reset the selected highlighter to the defaults?"),
                    QMessageBox::Yes | QMessageBox::No, FDialog);
    if (ask.exec() != QMessageBox::Yes)
        return;
    const QString file = FileOf(*entry);
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!entry->Web) {
        WriteColorScheme(file, DefaultColorScheme(TSchemeDefaults(entry->Defaults)));
    } else {
        // The scheme is read from the file next, so a missing file is first created from the
        // highlighter's present colours.
        if (!QFileInfo::exists(file))
            saveEntry(*entry, file);
        QList<TColorSchemeEntry> current = Scheme(*entry);
        ReadColorScheme(file, current);
        // Turns Offset and Count back into inclusive ends: 10 and 5 give 10 to 14.
        const TWebSchemeSlice slice{entry->Offset, entry->Offset + entry->Count - 1, ""};
        const QString text = WebSchemeResetText(
            current, slice,
            FDialog->HolderColor(QStringLiteral("colEditorIntelligentHighlighter")));
        WriteBinaryFile(file, text.toUtf8());
    }
    // The highlighter takes the reset file, the file is rewritten in full from what the
    // highlighter now holds, and that result is loaded again. The controls are refreshed last, as
    // they still show the old values.
    loadEntry(*entry, file);
    saveEntry(*entry, file);
    loadEntry(*entry, file);
    cbxAttrSelectChange();
}

// Asks for a scheme file to write or read. Cancelling gives an empty string, which both callers
// take as "do nothing".
QString TPreferenceColorPage::chooseFile(bool save, const QString &proposed)
{
    QFileDialog dialog(FDialog, save ? tr("Export") : tr("Import"));
    dialog.setObjectName(save ? QStringLiteral("SaveDialogSyntax")
                              : QStringLiteral("OpenDialogSyntax"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!save)
        dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(tr("Syntax highlighter (*.dat)"));
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void TPreferenceColorPage::btnResetExportHighlighterClick()
{
    // Exports what the highlighter holds now, including changes not yet written to the language's
    // own file.
    const TEntry *entry = Current();
    const QString chosen = entry ? chooseFile(true, entry->File) : QString();
    if (chosen.isEmpty())
        return;
    QString error;
    if (!WriteColorScheme(chosen, Scheme(*entry), &error))
        QMessageBox::warning(FDialog, FDialog->windowTitle(), error);
}

void TPreferenceColorPage::btnResetImportHighlighterClick()
{
    const TEntry *entry = Current();
    const QString chosen = entry ? chooseFile(false, entry->File) : QString();
    if (chosen.isEmpty())
        return;
    // FMain can be used below without a check: a current entry exists only if the table was
    // filled, and that requires FMain. Stock entries have a null Web and therefore take the branch
    // that writes the imported colours to the user's own file and reads them back.
    loadEntry(*entry, chosen);
    // The markup colours stay in the shared engine until the files are next written.
    if (entry->Web != FMain->WebHtml2) {
        saveEntry(*entry, FileOf(*entry));
        loadEntry(*entry, FileOf(*entry));
    }
    cbxAttrSelectChange();
    SynEditor->recolor();
}

void TPreferenceColorPage::btnResetFolderHighlighterClick()
{
    if (!QFileInfo(FDialog->UserDataPath).isDir())
        return;
    const QString folder =
        FDialog->UserDataPath + QLatin1String(UserDataFile::SyntaxFolder) + QLatin1Char('/');
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// --- All files -----------------------------------------------------------------------------------

// The entries in the order their files are read and written.
const char *const kFileOrder[] = {"PHP", "C#",  "CSS",         "HTML/XHTML/XML", "Java",   "Perl",
                                  "SQL", "URI", "MS VBScript", "JavaScript",     "Python", "Ruby"};

// Calls step for each entry in the order of kFileOrder, not in the order of the table. rubyFirst
// swaps the last two names, so the run ends with Ruby, Python instead of Python, Ruby. Names are
// compared exactly, and one without an entry is passed over.
void TPreferenceColorPage::forEachInFileOrder(bool rubyFirst,
                                              const std::function<void(const TEntry &)> &step)
{
    QList<const char *> order(std::begin(kFileOrder), std::end(kFileOrder));
    if (rubyFirst)
        order.swapItemsAt(order.size() - 1, order.size() - 2);
    for (const char *language : order) {
        for (const TEntry &e : FEntries) {
            if (e.Language == QLatin1String(language))
                step(e);
        }
    }
}

// Reads every language's file into its highlighter, replacing unsaved changes, and then shows the
// chosen attribute again because its values may have changed.
void TPreferenceColorPage::LoadSyntaxFromReg()
{
    forEachInFileOrder(false, [this](const TEntry &e) { loadEntry(e, FileOf(e)); });
    cbxAttrSelectChange();
}

// Writes all languages, not just the chosen one. The folder is created first, since writing a file
// does not create its folder. okOrder selects the order with Ruby before Python.
void TPreferenceColorPage::SaveSyntaxToReg(bool okOrder)
{
    QDir().mkpath(FDialog->UserDataPath + QLatin1String(UserDataFile::SyntaxFolder));
    forEachInFileOrder(okOrder, [this](const TEntry &e) { saveEntry(e, FileOf(e)); });
}
