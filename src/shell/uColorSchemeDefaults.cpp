/*
 * Supplies the built-in colours of each highlighter and builds the INI text that puts part of the
 * web scheme back to them. DefaultColorScheme turns static tables into entry lists.
 * WebSchemeResetText compares such a list by name with the current entries and writes a section
 * for every current entry, reset or not, with the keys ReadColorScheme reads. The inactive section
 * differs: its foreground comes from the caller's colour rather than from a table.
 */
#include "shell/uColorSchemeDefaults.h"

namespace {

constexpr qint32 N = WinColorNone;
// As a qint32 this is -16777211, a negative number and so a system colour rather than a
// blue-green-red value.
constexpr qint32 kWindow = qint32(0xFF000005u);

// The foreground stands before the background here, the reverse of TColorSchemeEntry, so a row
// must not be copied into an entry by position.
struct TRow
{
    const char *name;
    qint32 fg;
    qint32 bg;
    int style;
};

// Colours are 0x00BBGGRR written in decimal: 33023 is 0x0080FF, red 255, green 128 and blue 0.
// Style bits add up, so 5 is bold with underline. WebSchemeResetText finds rows by name, so a
// renamed row no longer resets its entry.
const TRow kWeb[] = {
    {"Css: Class selector", 8388736, N, 0},
    {"Css: Comment", 33023, N, 0},
    {"Css: Error", 255, N, 4},
    {"Css: Id selector", 8388736, N, 0},
    {"Css: Number value", 16711680, N, 0},
    {"Css: Property", 4194432, N, 0},
    {"Css: Ruleset whitespace", N, N, 0},
    {"Css: Selector", 8388736, N, 1},
    {"Css: Special", N, N, 0},
    {"Css: String value", 16711680, N, 0},
    {"Css: Symbol", 16711680, N, 0},
    {"Css: Undefined property", 255, N, 4},
    {"Css: Undefined selector", 255, N, 0},
    {"Css: Undefined value", 255, N, 4},
    {"Css: Value", 16711680, N, 0},
    {"Css: Whitespace", N, N, 0},
    {"Es: Comment", 33023, N, 0},
    {"Es: Error", 255, N, 5},
    {"Es: Identifier", 16711680, N, 0},
    {"Es: Key", N, N, 1},
    {"Es: Number", 32768, N, 0},
    {"Es: String", 255, N, 0},
    {"Es: Symbol", N, N, 0},
    {"Es: Whitespace", N, N, 0},
    {"Global: Inactive", 8421504, 16777215, 0},
    {"ML: Comment", 33023, N, 0},
    {"ML: Error", 255, N, 4},
    {"ML: Escaped amps", 4227327, N, 0},
    {"ML: Key", 5803053, N, 0},
    {"ML: Quoted value", N, N, 0},
    {"ML: Symbol", N, N, 0},
    {"ML: Tag", 8388608, N, 0},
    {"ML: Tag name", 11432766, N, 0},
    {"ML: Text", N, N, 0},
    {"ML: Undefined key", 255, N, 4},
    {"ML: Undefined tag name", 255, N, 4},
    {"ML: Value", 16711935, N, 0},
    {"ML: Whitespace", N, N, 0},
    {"PHP: Comment", 10855845, N, 0},
    {"PHP: Constant", 16711808, N, 0},
    {"PHP: DocComment", 33023, N, 0},
    {"PHP: DocComment Tag", 16711680, N, 0},
    {"PHP: Error", 170, N, 4},
    {"PHP: Function", 32768, N, 1},
    {"PHP: Identifier", 32768, N, 0},
    {"PHP: Inline text", N, N, 0},
    {"PHP: Keyword", 12255232, N, 0},
    {"PHP: Method", 16744448, N, 0},
    {"PHP: Number", 12255232, N, 0},
    {"PHP: String", 221, 14803425, 0},
    {"PHP: String special", 1842431, 14803425, 1},
    {"PHP: Symbol", N, N, 0},
    {"PHP: Variable", 13395456, N, 0},
    {"PHP: Whitespace", N, N, 0},
};

// These rows differ in style alone, apart from Space, whose foreground is the system colour.
const TRow kCSharp[] = {
    {"Assembler", N, N, 0},     {"Comment", N, N, 2},     {"Identifier", N, N, 0},
    {"Illegal Char", N, N, 0},  {"Number", N, N, 0},      {"Preprocessor", N, N, 0},
    {"Reserved Word", N, N, 1}, {"Space", kWindow, N, 0}, {"String", N, N, 0},
    {"Symbol", N, N, 0},
};

const TRow kJava[] = {
    {"Comment", N, N, 2},        {"Documentation", N, N, 2}, {"Identifier", N, N, 0},
    {"Invalid Symbol", N, N, 0}, {"Number", N, N, 0},        {"Reserved Word", N, N, 1},
    {"Space", kWindow, N, 0},    {"String", N, N, 0},        {"Symbol", N, N, 0},
};

const TRow kVb[] = {
    {"Comment", N, N, 2}, {"Identifier", N, N, 0}, {"Number", N, N, 0}, {"Reserved Word", N, N, 1},
    {"Space", N, N, 0},   {"String", N, N, 0},     {"Symbol", N, N, 0},
};

const TRow kPerl[] = {
    {"Comment", N, N, 2},       {"Identifier", N, N, 0},  {"Illegal Char", N, N, 0},
    {"Number", N, N, 0},        {"Operator", N, N, 0},    {"Pragma", N, N, 1},
    {"Reserved Word", N, N, 1}, {"Space", kWindow, N, 0}, {"String", N, N, 0},
    {"Symbol", N, N, 0},        {"Variable", N, N, 1},
};

const TRow kPython[] = {
    {"Comment", 8421504, N, 2},  {"Documentation", 8421376, N, 0},
    {"Float", 16711680, N, 0},   {"Hexadecimal", 16711680, N, 0},
    {"Identifier", N, N, 0},     {"Non-reserved Keyword", 8388608, N, 1},
    {"Number", 16711680, N, 0},  {"Octal", 16711680, N, 0},
    {"Reserved Word", N, N, 1},  {"Space", N, N, 0},
    {"String", 16711680, N, 0},  {"Symbol", N, N, 0},
    {"Syntax Error", 255, N, 0}, {"System Functions and Variables", N, N, 1},
};

const TRow kRuby[] = {
    {"Comment", 128, N, 0},
    {"Identifier", N, N, 0},
    {"Number", 32768, N, 0},
    {"Reserved Word", 16711680, N, 0},
    {"Second Reserved Word", N, N, 0},
    {"Space", N, N, 0},
    {"String", 8388736, N, 0},
    {"Symbol", 16711680, N, 0},
};

// A foreground of 0 is black, a fixed colour, unlike N, which leaves the choice to the editor.
const TRow kSql[] = {
    {"Comment", 8421504, N, 2},
    {"Data Type", 8404992, N, 1},
    {"Default Packages", N, N, 1},
    {"Exception", 4210688, N, 2},
    {"Function", 4194432, N, 1},
    {"Identifier", 16744448, N, 0},
    {"Number", 0, N, 0},
    {"PL/SQL Reserved Word", N, N, 1},
    {"Reserved Word", 4194432, N, 1},
    {"Space", N, N, 0},
    {"SQL*Plus Command", N, N, 1},
    {"String", 0, N, 0},
    {"Symbol", 0, N, 0},
    {"Table Name", N, N, 0},
    {"Variable", 16711808, N, 0},
};

const TRow kUri[] = {
    {"URI", 16711680, N, 4},
    {"Visited URI", 8388736, N, 4},
};

// Taking the array by reference lets the compiler supply its length, so a row added to a table
// needs no count elsewhere.
template <size_t n> QList<TColorSchemeEntry> entries(const TRow (&rows)[n])
{
    QList<TColorSchemeEntry> list;
    list.reserve(qsizetype(n));
    for (const TRow &r : rows)
        list.append({QLatin1String(r.name), r.bg, r.fg, r.style});
    return list;
}

// The foreground comes as text because the inactive section writes a colour name or hexadecimal
// there and the others a decimal number; e.Foreground is not used.
QString sectionText(const TColorSchemeEntry &e, const QString &foreground)
{
    // One arg call fills all four places in a single pass, so a percent sign in a name is not
    // taken for a place marker.
    return QStringLiteral("[%1]\r\nBackground=%2\r\nForeground=%3\r\nStyle=%4\r\n")
        .arg(e.Name, QString::number(e.Background), foreground, QString::number(e.Style));
}

} // namespace

QList<TColorSchemeEntry> DefaultColorScheme(TSchemeDefaults which)
{
    switch (which) {
    case TSchemeDefaults::Web:
        return entries(kWeb);
    case TSchemeDefaults::CSharp:
        return entries(kCSharp);
    case TSchemeDefaults::Java:
        return entries(kJava);
    case TSchemeDefaults::VBScript:
        return entries(kVb);
    case TSchemeDefaults::Perl:
        return entries(kPerl);
    case TSchemeDefaults::Python:
        return entries(kPython);
    case TSchemeDefaults::Ruby:
        return entries(kRuby);
    case TSchemeDefaults::Sql:
        return entries(kSql);
    case TSchemeDefaults::Uri:
        return entries(kUri);
    }
    return {};
}

QString InactiveSchemeSection(qint32 intelligentColor)
{
    // The 0 given for the foreground is not written; with the colour 8421504 the line reads
    // "Foreground=clGray".
    return sectionText({QStringLiteral("Global: Inactive"), 16777215, 0, 0},
                       ColorSchemeColorName(intelligentColor));
}

QString WebSchemeResetText(const QList<TColorSchemeEntry> &current, TWebSchemeSlice slice,
                           qint32 intelligentColor)
{
    const QList<TColorSchemeEntry> defaults = DefaultColorScheme(TSchemeDefaults::Web);
    QString text;
    for (int i = 0; i < current.size(); ++i) {
        const TColorSchemeEntry &e = current.at(i);
        // Entries at the global positions are rewritten whatever `slice` says, with the caller's
        // colour in place of their current values.
        if (i >= WebSliceGlobal.First && i <= WebSliceGlobal.Last) {
            text += InactiveSchemeSection(intelligentColor);
            continue;
        }
        TColorSchemeEntry value = e;
        // Both ends count: with `current` in the order of kWeb, a slice of 0 to 15 resets the
        // sixteen Css rows. An entry in the slice without a default of the same name keeps its
        // current values, as do the entries outside it.
        if (i >= slice.First && i <= slice.Last) {
            for (const TColorSchemeEntry &d : defaults) {
                if (d.Name.compare(e.Name, Qt::CaseInsensitive) == 0)
                    value = {e.Name, d.Background, d.Foreground, d.Style};
            }
        }
        text += sectionText(value, QString::number(value.Foreground));
    }
    return text;
}
