/*
 * Builds and styles the syntax lexers for the editors and keeps their colour schemes. Web
 * languages go through highlighters sharing one engine and wrapped in a TWebLexer; the stock
 * languages use QScintilla-style lexers coloured from the attribute lists in FStock. CreateLexer
 * picks the kind by item name and styles the new lexer from the stored editor font, colours and
 * scheme, so these should be set before lexers are created. ApplySettings does that in order:
 * editor style, engine options, writing the scheme files that are absent, then reading them all
 * back. Changes to stock schemes or the SQL dialect are announced through stockChanged, while web
 * attributes are changed in place.
 */
#include "syntax/ui/editor/uMainHighlighters.h"

#include "shell/settings/uSettingsStore.h"
#include "shell/uColorSchemeDefaults.h"
#include "shell/ui/uColors.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebOptions.h"
#include "syntax/ui/StockLexers.h"
#include "syntax/ui/UriLexer.h"
#include "syntax/ui/WebLexer.h"

#include <Qsci/qscilexercsharp.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexerruby.h>
#include <Qsci/qscilexerxml.h>

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <memory>

namespace {

// Colour numbers of the engine's colours.
constexpr qint32 kWinInfoBk = qint32(0xFF000018u);
// Both constants have the top bit set and so are negative as qint32; webColorOf must compare with
// them before its test for negative values.
constexpr qint32 kWinInactiveCaptionText = qint32(0xFF000013u);

// Turns an engine colour into the number stored in settings and scheme files. Engine colours hold
// red in the high byte and the stored ones blue, so the outer bytes swap: 0xFF8000 becomes
// 0x0080FF. The two system colours keep their identity instead of being frozen to an RGB value, so
// webColorOf can restore them.
qint32 winColorOf(TWebColor c)
{
    switch (c.kind) {
    case TWebColor::Rgb:
        return qint32(((c.rgb & 0xFF) << 16) | (c.rgb & 0xFF00) | ((c.rgb >> 16) & 0xFF));
    case TWebColor::SystemTooltipBase:
        return kWinInfoBk;
    case TWebColor::SystemInactiveCaptionText:
        return kWinInactiveCaptionText;
    case TWebColor::None:
        break;
    }
    // Reached for TWebColor::None, which webColorOf maps back to none.
    return WinColorNone;
}

// The reverse of winColorOf. The order of the tests matters: the special values have to be picked
// out before the general rules for negative numbers and plain RGB.
TWebColor webColorOf(qint32 v)
{
    if (v == kWinInfoBk)
        return TWebColor::system(TWebColor::SystemTooltipBase);
    if (v == kWinInactiveCaptionText)
        return TWebColor::system(TWebColor::SystemInactiveCaptionText);
    if (v == WinColorNone || v == WinColorDefault)
        return TWebColor::none();
    // A system colour taken over as RGB here is written back by winColorOf as a plain number, so
    // its link to the system colour ends at this point.
    if (v < 0) {
        // Another system colour: the engine keeps colours as RGB, so take today's value.
        const QColor c = WinColorToQColor(v);
        return c.isValid() ? TWebColor::fromRgb(c.rgb()) : TWebColor::none();
    }
    // The same byte swap as in winColorOf: 0x0080FF gives 0xFF8000. Bits above the low 24 are
    // dropped.
    const quint32 u = quint32(v);
    return TWebColor::fromRgb(((u & 0xFF) << 16) | (u & 0xFF00) | ((u >> 16) & 0xFF));
}

// Packs the font flags into the bits that ApplyEditorStyle unpacks: 1 bold, 2 italic, 4 underline,
// 8 strike-out. A bold underlined font gives 5. Both places have to agree on the bits.
int fontStyleOf(const QFont &f)
{
    return (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) |
           (f.strikeOut() ? 8 : 0);
}

// Creates the bare lexer of a language, without the editor's font or scheme; CreateStockLexer adds
// those. The dialect matters for SQL alone. With a null parent the caller owns the result, as the
// constructor does with its prototypes.
QsciLexer *newStockLexer(TStockLanguage language, int sqlDialect, QObject *parent)
{
    switch (language) {
    case stXml:
        return new QsciLexerXML(parent);
    case stSql:
        return new TSqlLexer(sqlDialect, parent);
    case stPerl:
        return new QsciLexerPerl(parent);
    case stJava:
        return new QsciLexerJava(parent);
    case stCSharp:
        return new QsciLexerCSharp(parent);
    case stVb:
        return new TVBScriptLexer(parent);
    case stPython:
        return new QsciLexerPython(parent);
    case stRuby:
        return new QsciLexerRuby(parent);
    case stIni:
        return new QsciLexerProperties(parent);
    case stUri:
        return new TUriLexer(parent);
    case stCount:
        break;
    }
    // stCount stands for "no stock language", so callers have to check for null.
    return nullptr;
}

// The attributes of the stock highlighters under their stored names, each with the editor styles
// it colours; the colours start from the built-in defaults.
struct TStockMap
{
    // The constructor takes the attribute's name from the built-in defaults, so this one only
    // tells the reader which default entry the row belongs to.
    const char *name;
    std::initializer_list<int> styles;
};

// The rows have to stand in the order of the built-in defaults, since the constructor pairs them
// by index. A row with an empty style list, such as "Assembler", stays in the scheme and its file
// but colours nothing in the editor.
const TStockMap kCSharpMap[] = {
    {"Assembler", {}},
    {"Comment", {1, 2, 3, 15, 17, 18, 23, 24}},
    {"Identifier", {11, 16, 19}},
    {"Illegal Char", {12}},
    {"Number", {4}},
    {"Preprocessor", {9}},
    {"Reserved Word", {5}},
    {"Space", {0}},
    {"String", {6, 7, 13, 14, 20, 21, 22}},
    {"Symbol", {10}},
};
// The Java and C# lexers share the C++ lexer's style numbers, but the grouping differs: 3, 15, 17
// and 18 are "Documentation" here and part of "Comment" in the C# map.
const TStockMap kJavaMap[] = {
    {"Comment", {1, 2, 23, 24}},
    {"Documentation", {3, 15, 17, 18}},
    {"Identifier", {9, 11, 16, 19}},
    {"Invalid Symbol", {12}},
    {"Number", {4}},
    {"Reserved Word", {5}},
    {"Space", {0}},
    {"String", {6, 7, 13, 14, 20, 21, 22}},
    {"Symbol", {10}},
};
const TStockMap kVbMap[] = {
    {"Comment", {1}}, {"Identifier", {5, 7}}, {"Number", {2, 8}}, {"Reserved Word", {3}},
    {"Space", {0}},   {"String", {4, 9}},     {"Symbol", {6}},
};
// A style number found in no row, such as 21 here, keeps the plain editor font and colours that
// ApplyEditorStyle sets first.
const TStockMap kPerlMap[] = {
    {"Comment", {2, 3, 31}},
    {"Identifier", {11, 41}},
    {"Illegal Char", {1}},
    {"Number", {4}},
    {"Operator", {10}},
    {"Pragma", {}},
    {"Reserved Word", {5}},
    {"Space", {0}},
    {"String", {6,  7,  17, 18, 20, 22, 23, 24, 25, 26, 27, 28, 29,
                30, 42, 43, 44, 54, 55, 57, 61, 62, 64, 65, 66}},
    {"Symbol", {15, 40}},
    {"Variable", {12, 13, 14}},
};
// The four rows without styles or with a single one still count for the pairing by index; removing
// one would shift the colours of all rows after it.
const TStockMap kPythonMap[] = {
    {"Comment", {1, 12}},
    {"Documentation", {6, 7}},
    {"Float", {}},
    {"Hexadecimal", {}},
    {"Identifier", {8, 9, 11}},
    {"Non-reserved Keyword", {14}},
    {"Number", {2}},
    {"Octal", {}},
    {"Reserved Word", {5}},
    {"Space", {0}},
    {"String", {3, 4, 16, 17, 18, 19}},
    {"Symbol", {10}},
    {"Syntax Error", {13}},
    {"System Functions and Variables", {15}},
};
const TStockMap kRubyMap[] = {
    {"Comment", {2, 3}},
    {"Identifier", {8, 9, 11, 13, 15, 16, 17}},
    {"Number", {4}},
    {"Reserved Word", {5}},
    {"Second Reserved Word", {29}},
    {"Space", {0}},
    {"String", {6, 7, 12, 18, 20, 21, 24, 25, 26, 27, 28}},
    {"Symbol", {10, 14}},
};
// The separate word groups of the SQL lexer each have a style of their own (16 and 19 to 22), so
// their colours can be changed independently.
const TStockMap kSqlMap[] = {
    {"Comment", {1, 2, 3, 13, 15, 17, 18}},
    {"Data Type", {19}},
    {"Default Packages", {20}},
    {"Exception", {21}},
    {"Function", {22}},
    {"Identifier", {11, 23}},
    {"Number", {4}},
    {"PL/SQL Reserved Word", {16}},
    {"Reserved Word", {5}},
    {"Space", {0}},
    {"SQL*Plus Command", {8, 9}},
    {"String", {6, 7}},
    {"Symbol", {10, 24}},
    {"Table Name", {}},
    {"Variable", {}},
};
const TStockMap kUriMap[] = {
    {"URI", {1}},
    {"Visited URI", {2}},
};

// Joins a language to its built-in defaults and its style map. The defaults need at least as many
// entries as the map has rows, because the constructor reads them by the row's index.
struct TStockTable
{
    TStockLanguage language;
    TSchemeDefaults defaults;
    const TStockMap *map;
    // Kept beside the pointer because the pointer no longer carries the array's length.
    size_t count;
};
// XML and INI have no row here; the constructor fills them from the lexers' own styles. A language
// added to this table must not also be in that loop, or its attributes would be appended twice.
const TStockTable kStockTables[] = {
    {stCSharp, TSchemeDefaults::CSharp, kCSharpMap, std::size(kCSharpMap)},
    {stJava, TSchemeDefaults::Java, kJavaMap, std::size(kJavaMap)},
    {stVb, TSchemeDefaults::VBScript, kVbMap, std::size(kVbMap)},
    {stPerl, TSchemeDefaults::Perl, kPerlMap, std::size(kPerlMap)},
    {stPython, TSchemeDefaults::Python, kPythonMap, std::size(kPythonMap)},
    {stRuby, TSchemeDefaults::Ruby, kRubyMap, std::size(kRubyMap)},
    {stSql, TSchemeDefaults::Sql, kSqlMap, std::size(kSqlMap)},
    {stUri, TSchemeDefaults::Uri, kUriMap, std::size(kUriMap)},
};

// Ties a syntax item name to a stock language. INI and URI have no item of their own: CreateLexer
// chooses between them for the "none" item.
struct TStockItemRow
{
    const char *item;
    TStockLanguage stock;
};

const TStockItemRow kStockItems[] = {
    {cmd::SyntaxItemXML, stXml},       {cmd::SyntaxItemSQL, stSql},
    {cmd::SyntaxItemPerl, stPerl},     {cmd::SyntaxItemJava, stJava},
    {cmd::SyntaxItemCSharp, stCSharp}, {cmd::SyntaxItemVB, stVb},
    {cmd::SyntaxItemPython, stPython}, {cmd::SyntaxItemRuby, stRuby},
};

} // namespace

// Sets up the engine, the highlighters and the default schemes. Everything created with this
// object as parent is deleted with it, so lexers wrapping a highlighter must not be used after
// this object is gone.
TMainHighlighters::TMainHighlighters(QObject *parent) : QObject(parent)
{
    WebEngine1 = new TWebEngine(this);
    WebHtml = new TWebHtmlSyn(this);
    WebHtml2 = new TWebHtmlSyn(this);
    WebCSS = new TWebCssSyn(this);
    WebJS = new TWebEsSyn(this);
    WebPHP = new TWebPhpCliSyn(this);
    WebSmartySyn1 = new TWebSmartySyn(this);
    WebXmlSyn1 = new TWebXmlSyn(this);
    for (TWebBase *h : {static_cast<TWebBase *>(WebHtml), static_cast<TWebBase *>(WebHtml2),
                        static_cast<TWebBase *>(WebCSS), static_cast<TWebBase *>(WebJS),
                        static_cast<TWebBase *>(WebPHP), static_cast<TWebBase *>(WebSmartySyn1)}) {
        // The engine is attached first, then the highlighter is told to follow the engine's
        // options, which ApplyWebEngineOptions later sets in one place.
        h->SetEngine(WebEngine1);
        h->BaseOptions()->SetUseEngineOptions(true);
    }
    // The XML highlighter keeps its own options (no short open tag, any tag name).
    WebXmlSyn1->SetEngine(WebEngine1);

    FEditorFont = QFont(QStringLiteral("Courier New"));
    FEditorFont.setStyleHint(QFont::Monospace);
    // 13 pixels at 96 dpi are 13 * 0.75 = 9.75 points, the same conversion as in FontOf.
    FEditorFont.setPointSizeF(13 * 0.75); // Scintilla sizes its styles in points

    // The stock schemes of the named languages start from their built-in defaults; XML and INI
    // from the editor component's own colours, one attribute per style.
    for (const TStockTable &table : kStockTables) {
        const QList<TColorSchemeEntry> defaults = DefaultColorScheme(table.defaults);
        for (size_t i = 0; i < table.count; ++i) {
            // Row i of the map supplies the styles and entry i of the defaults supplies the name
            // and colours, so C# row 1 gives styles 1, 2, 3 and so on the look of the second
            // default entry.
            const TColorSchemeEntry &d = defaults.at(qsizetype(i));
            FStock[table.language].append(
                {d.Name, QList<int>(table.map[i].styles), d.Foreground, d.Background, d.Style});
        }
    }
    for (TStockLanguage l : {stXml, stIni}) {
        // A throwaway lexer, read only for its defaults. It has no parent, so the unique_ptr is
        // its sole owner.
        std::unique_ptr<QsciLexer> proto(newStockLexer(l, sqlStandard, nullptr));
        for (int s = 0; s < 128; ++s) {
            // An empty description is how a QScintilla lexer says that it does not use a style
            // number, so such numbers get no attribute.
            const QString name = proto->description(s);
            if (name.isEmpty())
                continue;
            FStock[l].append({name,
                              {s},
                              QColorToWinColor(proto->defaultColor(s)),
                              QColorToWinColor(proto->defaultPaper(s)),
                              fontStyleOf(proto->defaultFont(s))});
        }
    }
}

TMainHighlighters::~TMainHighlighters() = default;

// Returns stCount when the item is not a stock language, which covers the web items and the "none"
// item.
TStockLanguage TMainHighlighters::StockLanguageOf(const QString &itemName)
{
    for (const TStockItemRow &row : kStockItems) {
        if (itemName == QLatin1String(row.item))
            return row.stock;
    }
    return stCount;
}

QString TMainHighlighters::StockLanguageName(TStockLanguage language)
{
    // Indexed by the enum's value, so the names must follow the order of TStockLanguage; the test
    // below keeps stCount from reading past the end.
    static const char *const names[stCount] = {"XML",      "SQL",    "Perl", "Java", "C#",
                                               "VBScript", "Python", "Ruby", "INI",  "URI"};
    return language < stCount ? QString::fromLatin1(names[language]) : QString();
}

// The two multi-language items share WebHtml, while the plain HTML item has WebHtml2, so the
// embedding options can differ between them. Null means that the item is not a web language, and
// CreateLexer then tries the stock ones.
TWebBase *TMainHighlighters::WebHighlighterOf(const QString &item) const
{
    if (item == cmd::SyntaxItemMulti2 || item == cmd::SyntaxItemMulti)
        return WebHtml;
    if (item == cmd::SyntaxItemPHP)
        return WebPHP;
    if (item == cmd::SyntaxItemHTML)
        return WebHtml2;
    if (item == cmd::SyntaxItemCSS)
        return WebCSS;
    if (item == cmd::SyntaxItemJS)
        return WebJS;
    if (item == cmd::SyntaxItemSmarty)
        return WebSmartySyn1;
    return nullptr;
}

// Tries the web highlighters, then the "none" item, then the stock languages; an unknown item
// gives null. `iniFile` counts only for the "none" item, where it selects the INI lexer in place
// of the one for URIs.
QsciLexer *TMainHighlighters::CreateLexer(const QString &itemName, bool iniFile,
                                          QObject *parent) const
{
    QsciLexer *lexer = nullptr;
    if (TWebBase *h = WebHighlighterOf(itemName))
        lexer = new TWebLexer(h, parent);
    else if (itemName == cmd::SyntaxItemNone)
        return CreateStockLexer(iniFile ? stIni : stUri, parent);
    else if (StockLanguageOf(itemName) != stCount)
        return CreateStockLexer(StockLanguageOf(itemName), parent);
    // Only web lexers get here, since CreateStockLexer has already styled the ones it returns.
    if (lexer)
        ApplyEditorStyle(lexer);
    return lexer;
}

QsciLexer *TMainHighlighters::CreateStockLexer(TStockLanguage language, QObject *parent) const
{
    QsciLexer *lexer = newStockLexer(language, FSqlDialect, parent);
    if (lexer)
        ApplyEditorStyle(lexer);
    return lexer;
}

// The dialect is handed to a SQL lexer when it is built, so the signal is needed for listeners to
// renew what they hold. Setting the current dialect again does nothing and stays silent.
void TMainHighlighters::SetSqlDialect(TSqlDialect dialect)
{
    if (dialect == FSqlDialect)
        return;
    FSqlDialect = dialect;
    emit stockChanged();
}

// Stores the style for later calls of ApplyEditorStyle; it neither restyles existing lexers nor
// sends a signal. Invalid colours become black on white, so the stored pair can always serve as a
// fallback.
void TMainHighlighters::SetEditorStyle(const QFont &font, const QColor &foreground,
                                       const QColor &background)
{
    FEditorFont = font;
    FEditorForeground = foreground.isValid() ? foreground : QColor(Qt::black);
    FEditorBackground = background.isValid() ? background : QColor(Qt::white);
}

// Gives a lexer the editor's font and colours and then, for a stock lexer, lays its scheme over
// them. The lexer must not be null. Web lexers take only the base style here.
void TMainHighlighters::ApplyEditorStyle(QsciLexer *lexer) const
{
    if (auto *web = qobject_cast<TWebLexer *>(lexer)) {
        web->SetBaseStyle(FEditorFont, FEditorForeground, FEditorBackground);
        return;
    }
    lexer->setDefaultFont(FEditorFont);
    lexer->setDefaultColor(FEditorForeground);
    lexer->setDefaultPaper(FEditorBackground);
    // Style -1 means all styles in QScintilla. This has to come before the scheme below, as it
    // would otherwise wipe out the colours of the single attributes.
    lexer->setFont(FEditorFont, -1);
    lexer->setColor(FEditorForeground, -1);
    lexer->setPaper(FEditorBackground, -1);
    // Find the language of this lexer by its class, then apply its scheme.
    TStockLanguage language = stCount;
    // qobject_cast also accepts derived classes, so if a lexer class derived from another one in
    // this chain is added, it has to be tested before its base.
    if (qobject_cast<QsciLexerXML *>(lexer))
        language = stXml;
    else if (qobject_cast<TSqlLexer *>(lexer))
        language = stSql;
    else if (qobject_cast<QsciLexerPerl *>(lexer))
        language = stPerl;
    else if (qobject_cast<QsciLexerCSharp *>(lexer))
        language = stCSharp;
    else if (qobject_cast<QsciLexerJava *>(lexer))
        language = stJava;
    else if (qobject_cast<TVBScriptLexer *>(lexer))
        language = stVb;
    else if (qobject_cast<QsciLexerPython *>(lexer))
        language = stPython;
    else if (qobject_cast<QsciLexerRuby *>(lexer))
        language = stRuby;
    else if (qobject_cast<QsciLexerProperties *>(lexer))
        language = stIni;
    else if (qobject_cast<TUriLexer *>(lexer))
        language = stUri;
    // A lexer of an unknown class keeps the uniform editor style; the return also keeps stCount
    // from being used as an index into FStock.
    if (language == stCount)
        return;
    for (const TStockAttribute &a : FStock[language]) {
        QFont f = FEditorFont;
        // The bits written by fontStyleOf: a FontStyle of 3 gives bold and italic, 0 gives the
        // plain editor font.
        f.setBold(a.FontStyle & 1);
        f.setItalic(a.FontStyle & 2);
        f.setUnderline(a.FontStyle & 4);
        f.setStrikeOut(a.FontStyle & 8);
        const QColor fg = WinColorToQColor(a.Foreground);
        const QColor bg = WinColorToQColor(a.Background);
        // A white paper is the component's "no background": the editor's background shows.
        const bool plain = !bg.isValid() || bg == QColor(Qt::white);
        // Each part falls back on its own: an attribute without a valid text colour still gets its
        // own paper and font style.
        for (int style : a.Styles) {
            lexer->setFont(f, style);
            lexer->setColor(fg.isValid() ? fg : FEditorForeground, style);
            lexer->setPaper(plain ? FEditorBackground : bg, style);
        }
    }
}

// Builds a usable font from the stored setting. A height of 13 becomes 9.75 points; zero or a
// negative height leaves Qt's default size.
QFont TMainHighlighters::FontOf(const TFontSetting &setting)
{
    // An empty face name falls back to the font the constructor starts with.
    QFont f(setting.Name.isEmpty() ? QStringLiteral("Courier New") : setting.Name);
    f.setStyleHint(QFont::Monospace);
    if (setting.Height > 0)
        f.setPointSizeF(setting.Height * 0.75); // pixels at 96 dpi; Scintilla sizes in points
    f.setBold(setting.Style.contains(QLatin1String("fsBold")));
    f.setItalic(setting.Style.contains(QLatin1String("fsItalic")));
    f.setUnderline(setting.Style.contains(QLatin1String("fsUnderline")));
    f.setStrikeOut(setting.Style.contains(QLatin1String("fsStrikeOut")));
    // The editor control asks for a face by its name alone, without the fixed-pitch hint: it is
    // given the installed face the name resolves to with the hint, so it draws that face, and
    // every reader of the setting (the font dialog too) names the face the editor draws.
    f.setFamily(QFontInfo(f).family());
    return f;
}

// Editor style and engine options come first. The missing scheme files are then written before all
// are read, so a file that did not exist simply returns the colours already in memory.
void TMainHighlighters::ApplySettings(const TSettingsStore &settings, const QString &syntaxFolder)
{
    const TFontSetting font = settings.Font(QStringLiteral("FontDialog1.Font"));
    QFont f = FontOf(font);
    // The highlighters' attributes decide bold and italic.
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    SetEditorStyle(
        f, WinColorToQColor(font.Color),
        WinColorToQColor(settings.Color(QStringLiteral("colEditorBackground.SelectedColor"))));
    // This also covers the inactive code colours, so ApplyInactiveCodeColors needs no call of its
    // own here.
    ApplyWebEngineOptions(settings);
    actSetSyntaxExecute(syntaxFolder);
    actLoadSyntaxExecute(syntaxFolder);
}

void TMainHighlighters::ApplyInactiveCodeColors(const TSettingsStore &settings)
{
    // Every change re-styles every open document: only real changes are made.
    const bool inactiveCode =
        settings.Checked(QStringLiteral("cb_intelligent_highlighter_color.Checked"));
    // The switch belongs to WebHtml alone, whereas the colours below are set on the engine all
    // highlighters share.
    if (WebHtml->ActiveHighlighterSwitch() != inactiveCode)
        WebHtml->SetActiveHighlighterSwitch(inactiveCode);
    TWebAttribute *inactive = WebEngine1->InactiveAttri();
    // Name and style are copied from the present attribute, which is why comparing the two colours
    // is enough to detect a change. The background is the editor's own background setting, so
    // inactive code differs by its text colour.
    const TWebAttribute value(
        inactive->Name(),
        webColorOf(settings.Color(QStringLiteral("colEditorIntelligentHighlighter.SelectedColor"))),
        webColorOf(settings.Color(QStringLiteral("colEditorBackground.SelectedColor"))),
        inactive->Style());
    if (value.Foreground() != inactive->Foreground() ||
        value.Background() != inactive->Background())
        inactive->Assign(value);
}

// Copies the language versions, tag options and embedding switches from the settings. As with the
// colours, a setter is called only when the value differs.
void TMainHighlighters::ApplyWebEngineOptions(const TSettingsStore &settings)
{
    ApplyInactiveCodeColors(settings);
    TWebEngineOptions *o = WebEngine1->Options();
    const int php = settings.Int(QStringLiteral("cbVersionPHP.ItemIndex"));
    const int css = settings.Int(QStringLiteral("cbVersionCSS.ItemIndex"));
    const int html = settings.Int(QStringLiteral("cbVersionHTML.ItemIndex"));
    // An index outside the lists (-1: nothing chosen) leaves the version.
    if (php >= spvPhp4 && php <= spvPhp5 && TWebPhpVersion(php) != o->PhpVersion())
        o->SetPhpVersion(TWebPhpVersion(php));
    if (css >= scvCss1 && css <= scvCss21 && TWebCssVersion(css) != o->CssVersion())
        o->SetCssVersion(TWebCssVersion(css));
    if (html >= shvHtml401Strict && html <= shvXHtml10Frameset &&
        TWebHtmlVersion(html) != o->HtmlVersion())
        o->SetHtmlVersion(TWebHtmlVersion(html));

    const bool shortTag = settings.Checked(QStringLiteral("cb_tag_php1.Checked"));
    const bool aspTags = settings.Checked(QStringLiteral("cb_tag_php2.Checked"));
    if (shortTag != o->PhpShortOpenTag())
        o->SetPhpShortOpenTag(shortTag);
    if (aspTags != o->PhpAspTags())
        o->SetPhpAspTags(aspTags);

    // Takes a getter and setter pair of TWebOptionsBase, so one comparison serves each embedding
    // switch. The getter and setter passed together must belong to the same option.
    auto setFlag = [](auto *options, bool (TWebOptionsBase::*get)() const,
                      void (TWebOptionsBase::*set)(bool), bool value) {
        if ((options->*get)() != value)
            (options->*set)(value);
    };
    setFlag(WebHtml2->BaseOptions(), &TWebOptionsBase::PhpEmbeded, &TWebOptionsBase::SetPhpEmbeded,
            settings.Checked(QStringLiteral("cb_embed_php_in_html.Checked")));
    setFlag(WebHtml2->BaseOptions(), &TWebOptionsBase::CssEmbeded, &TWebOptionsBase::SetCssEmbeded,
            settings.Checked(QStringLiteral("cb_embed_css_in_html.Checked")));
    setFlag(WebHtml2->BaseOptions(), &TWebOptionsBase::EsEmbeded, &TWebOptionsBase::SetEsEmbeded,
            settings.Checked(QStringLiteral("cb_embed_js_in_html.Checked")));
    setFlag(WebCSS->BaseOptions(), &TWebOptionsBase::PhpEmbeded, &TWebOptionsBase::SetPhpEmbeded,
            settings.Checked(QStringLiteral("cb_embed_php_in_css.Checked")));
    setFlag(WebJS->BaseOptions(), &TWebOptionsBase::PhpEmbeded, &TWebOptionsBase::SetPhpEmbeded,
            settings.Checked(QStringLiteral("cb_embed_php_in_js.Checked")));
}

// --- Colour scheme files
// ---------------------------------------------------------------------------

QList<TColorSchemeEntry> TMainHighlighters::StockScheme(TStockLanguage language) const
{
    QList<TColorSchemeEntry> entries;
    if (language >= stCount)
        return entries;
    // TColorSchemeEntry is filled as name, background, foreground, style, whereas TStockAttribute
    // has the foreground first; swapping the two would compile without complaint.
    for (const TStockAttribute &a : FStock[language])
        entries.append({a.Name, a.Background, a.Foreground, a.FontStyle});
    return entries;
}

// Finds the attribute that colours an editor style, as an index into the list StockScheme returns.
// For Python, style 9 gives 4, the "Identifier" row; a style in no attribute gives -1.
int TMainHighlighters::StockAttributeOfStyle(TStockLanguage language, int style) const
{
    if (language >= stCount)
        return -1;
    for (int i = 0; i < FStock[language].size(); ++i) {
        if (FStock[language].at(i).Styles.contains(style))
            return i;
    }
    return -1;
}

// Takes over colours by attribute name. Unknown names are ignored, attributes not mentioned keep
// their colours, and the style numbers never change. If a name occurs twice in the entries, the
// later one wins.
void TMainHighlighters::SetStockScheme(TStockLanguage language,
                                       const QList<TColorSchemeEntry> &entries)
{
    if (language >= stCount)
        return;
    bool changed = false;
    for (TStockAttribute &a : FStock[language]) {
        for (const TColorSchemeEntry &e : entries) {
            if (e.Name != a.Name)
                continue;
            if (e.Background == a.Background && e.Foreground == a.Foreground &&
                e.Style == a.FontStyle)
                continue;
            a.Background = e.Background;
            a.Foreground = e.Foreground;
            a.FontStyle = e.Style;
            changed = true;
        }
    }
    // One signal for the whole scheme, and none when nothing differed, so listeners do not restyle
    // for each attribute.
    if (changed)
        emit stockChanged();
}

// Reads the attributes in the highlighter's order and converts the colours to stored numbers,
// giving web and stock schemes the same form for scheme files.
QList<TColorSchemeEntry> TMainHighlighters::WebScheme(const TWebBase &highlighter)
{
    QList<TColorSchemeEntry> entries;
    for (int i = 0; i < highlighter.GetAttribCount(); ++i) {
        const TWebAttribute *a = highlighter.GetAttribute(i);
        entries.append(
            {a->Name(), winColorOf(a->Background()), winColorOf(a->Foreground()), int(a->Style())});
    }
    return entries;
}

// The web counterpart of SetStockScheme, matching by name in the same way. It emits no
// stockChanged, as the attributes are changed in the highlighter itself.
void TMainHighlighters::SetWebScheme(TWebBase &highlighter, const QList<TColorSchemeEntry> &entries)
{
    for (int i = 0; i < highlighter.GetAttribCount(); ++i) {
        TWebAttribute *a = highlighter.GetAttribute(i);
        for (const TColorSchemeEntry &e : entries) {
            if (e.Name != a->Name())
                continue;
            // TWebAttribute takes the foreground before the background. The mask keeps bold,
            // italic and underline only, so an entry that adds nothing but strike-out counts as
            // unchanged.
            const TWebAttribute value(a->Name(), webColorOf(e.Foreground), webColorOf(e.Background),
                                      quint8(e.Style & (wfsBold | wfsItalic | wfsUnderline)));
            // Unchanged attributes send no change (every change repaints every document).
            if (value.Background() != a->Background() || value.Foreground() != a->Foreground() ||
                value.Style() != a->Style())
                a->Assign(value);
        }
    }
}

// The reader starts from a copy of the current scheme. When it reports failure the copy is dropped
// and the stored scheme stays as it was.
void TMainHighlighters::LoadStockFile(const QString &fileName, TStockLanguage language)
{
    QList<TColorSchemeEntry> entries = StockScheme(language);
    if (ReadColorScheme(fileName, entries))
        SetStockScheme(language, entries);
}

void TMainHighlighters::LoadWebFile(const QString &fileName, TWebBase &highlighter)
{
    QList<TColorSchemeEntry> entries = WebScheme(highlighter);
    if (ReadColorScheme(fileName, entries))
        SetWebScheme(highlighter, entries);
}

// Writes a scheme file for each listed language that has none, from the colours now in memory. If
// the folder cannot be created it returns false, with a message when `error` is given, before
// touching any file.
bool TMainHighlighters::actSetSyntaxExecute(const QString &syntaxFolder, QString *error)
{
    // mkpath also succeeds when the folder already exists, so repeated calls are fine.
    if (!QDir().mkpath(syntaxFolder)) {
        if (error)
            *error = tr("Syntax Error!");
        return false;
    }
    const QString dir = QDir(syntaxFolder).absolutePath() + QLatin1Char('/');
    auto writeMissing = [&](const char *file, const QList<TColorSchemeEntry> &entries) {
        const QString name = dir + QLatin1String(file);
        // An existing file is left alone, which keeps the user's colours from being overwritten at
        // every start of ApplySettings.
        if (!QFileInfo::exists(name))
            WriteColorScheme(name, entries);
    };
    writeMissing("syntax_php2.dat", WebScheme(*WebPHP));
    writeMissing("syntax_csharp.dat", StockScheme(stCSharp));
    writeMissing("syntax_css2.dat", WebScheme(*WebCSS));
    writeMissing("syntax_html2.dat", WebScheme(*WebHtml));
    writeMissing("syntax_html2.dat", WebScheme(*WebHtml2));
    writeMissing("syntax_java.dat", StockScheme(stJava));
    writeMissing("syntax_perl.dat", StockScheme(stPerl));
    writeMissing("syntax_sql.dat", StockScheme(stSql));
    writeMissing("syntax_vb.dat", StockScheme(stVb));
    writeMissing("syntax_js2.dat", WebScheme(*WebJS));
    writeMissing("syntax_xml.dat", StockScheme(stXml));
    writeMissing("syntax_ruby.dat", StockScheme(stRuby));
    writeMissing("syntax_python.dat", StockScheme(stPython));
    return true;
}

// Applies the files one after another, so each stock file that changes something emits its own
// stockChanged, and a file that cannot be read does not stop the ones after it.
void TMainHighlighters::actLoadSyntaxExecute(const QString &syntaxFolder)
{
    const QString dir = QDir(syntaxFolder).absolutePath() + QLatin1Char('/');
    auto f = [&](const char *file) { return dir + QLatin1String(file); };
    LoadWebFile(f("syntax_php2.dat"), *WebPHP);
    LoadStockFile(f("syntax_csharp.dat"), stCSharp);
    LoadWebFile(f("syntax_css2.dat"), *WebCSS);
    LoadWebFile(f("syntax_html2.dat"), *WebHtml2);
    LoadStockFile(f("syntax_java.dat"), stJava);
    LoadStockFile(f("syntax_perl.dat"), stPerl);
    LoadStockFile(f("syntax_sql.dat"), stSql);
    LoadStockFile(f("syntax_vb.dat"), stVb);
    LoadWebFile(f("syntax_js2.dat"), *WebJS);
    LoadStockFile(f("syntax_xml.dat"), stXml);
    LoadStockFile(f("syntax_python.dat"), stPython);
    LoadStockFile(f("syntax_ruby.dat"), stRuby);
}

// Reads the one HTML scheme file into both HTML highlighters, so the multi-language and the plain
// HTML items end up with the same colours from it.
void TMainHighlighters::loadSyntaxExecute(const QString &syntaxFolder)
{
    const QString dir = QDir(syntaxFolder).absolutePath() + QLatin1Char('/');
    auto f = [&](const char *file) { return dir + QLatin1String(file); };
    LoadStockFile(f("syntax_csharp.dat"), stCSharp);
    LoadStockFile(f("syntax_xml.dat"), stXml);
    LoadWebFile(f("syntax_html2.dat"), *WebHtml);
    LoadWebFile(f("syntax_html2.dat"), *WebHtml2);
    LoadWebFile(f("syntax_css2.dat"), *WebCSS);
    LoadWebFile(f("syntax_php2.dat"), *WebPHP);
    LoadStockFile(f("syntax_sql.dat"), stSql);
    LoadWebFile(f("syntax_js2.dat"), *WebJS);
    LoadStockFile(f("syntax_perl.dat"), stPerl);
    LoadStockFile(f("syntax_java.dat"), stJava);
    LoadStockFile(f("syntax_vb.dat"), stVb);
    LoadStockFile(f("syntax_csharp.dat"), stCSharp);
}
