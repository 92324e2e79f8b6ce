#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The texts the markup insertion dialogs build from their fields. Each dialog fills one of the
// plain structs below; the builders return the finished text that goes into the document. Line
// breaks are CR LF (the insertion channel turns them into the document's own). Values are
// copied as typed: nothing is trimmed, checked or escaped for HTML.

// The nine attributes most element dialogs share, written in this order at the element's end.
struct TCommonAttributes
{
    QString Style;
    QString Class;
    QString Name;
    QString Id;
    QString Language; // lang
    QString AccessKey;
    QString TabIndex;
    QString Dir;
    QString Title;
};

// The 40 access keys offered: "a" to "z" without "w", six accented letters, "1" to "9".
const QStringList &AccessKeyItems();
// "LTR", "RTL".
const QStringList &DirectionItems();

enum class TOutputQuote
{
    None,
    Single,
    Double
};
enum class TOutputTrim
{
    None,
    Tab,
    NewLine,
    Return
};

// The escape and quoting options: the escape puts a backslash before every double quote; the
// quoting encloses the text and puts the two characters of the Trim suffix before the closing
// quote.
struct TOutputOptions
{
    bool Escape = false;
    TOutputQuote Quote = TOutputQuote::None;
    TOutputTrim Trim = TOutputTrim::None;
};

// Removes the leading and trailing characters whose code is 32 or below.
QString TrimControlChars(const QString &text);
// Every double quote preceded by a backslash, in one pass.
QString EscapeDoubleQuotes(const QString &text);
// The same when the escape option is on; the text itself when it is off.
QString EscapeDoubleQuotesIf(const QString &text, bool escape);
// The quoting of the Output tab (no escape).
QString QuoteOutput(const QString &text, TOutputQuote quote, TOutputTrim trim);
// The escape when asked, then the quoting.
QString ApplyOutput(const QString &text, const TOutputOptions &output);

// An element's start tag built by the attribute rule: the head, then each attribute whose value is
// not empty, then the tag is trimmed (Text()).
class TAttributeWriter
{
public:
    explicit TAttributeWriter(const QString &head);
    TAttributeWriter &Attribute(const char *name, const QString &value);
    // Writes the fixed text `name="name"` when on.
    TAttributeWriter &Flag(const char *name, bool on);
    TAttributeWriter &Common(const TCommonAttributes &common);
    // The trimmed tag so far, without its closing.
    QString Text() const;

private:
    QString FText;
};

// A file filter written "Description|*.a;*.b|Description|*.c" as the name filters of a file
// dialog, in the same order: "Description (*.a *.b)". "*.*" means every file.
QStringList FileDialogNameFilters(const QString &filter);

// The link: href = scheme + address.
struct THyperlinkFields
{
    QString Description;
    QString Scheme;
    QString Address;
    QString Target;
    TCommonAttributes Common;
    TOutputOptions Output;
};
const QStringList &HyperlinkSchemes(); // the scheme box's items, an empty one first
const QStringList &HyperlinkTargets();
QString HyperlinkText(const THyperlinkFields &f);

struct TPictureFields
{
    QString Address; // src, always written
    QString AlternativeText;
    QString MapName; // usemap="#…"
    QString Height;
    QString Width;
    QString Border;
    QString VSpace;
    QString HSpace;
    QString Align;
    TCommonAttributes Common;
    TOutputOptions Output;
};
const QStringList &PictureAlignItems(); // "left" to "center"
QString PictureText(const TPictureFields &f, int htmlVersion);

struct TTableFields
{
    QList<QStringList> Rows{{QString()}}; // the grid's cells, row by row
    QString Width;
    bool WidthPercent = false;
    QString Height;
    bool HeightPercent = false;
    QString Align;
    QString CellPadding;
    QString CellSpacing;
    QString Border;
    QString BgColor;
    QString BorderColor;
    QString BorderLight;
    QString BorderDark;
    QString BgImage;
    QString DataPageSize;
    QString Summary;
    TCommonAttributes Common;
    bool Escape = false; // the opening line only
};
QString TableText(const TTableFields &f);

struct TDivContainerFields
{
    QString Id; // written also when empty
    QString Position = QStringLiteral("absolute");
    QString Top;
    QString Left;
    QString Width;
    QString Height;
    QString ZIndex;
    QString Selection;   // the selected text the div wraps
    bool Escape = false; // the opening tag only
};
const QStringList &DivPositionItems();
QString DivContainerText(const TDivContainerFields &f);

struct TListFields
{
    bool Ordered = true;
    QString OrderedType; // "1", "a", "A", "i", "I"
    QString Start = QStringLiteral("1");
    QString UnorderedType; // "disc", "square", "circle"
    QString Picture;       // imagesrc
    QStringList Items{QString()};
    TCommonAttributes Common;
    bool Escape = false;
};
QString ListText(const TListFields &f);

struct TFormFields
{
    QString Action;
    QString Method = QStringLiteral("get");
    QString Target;
    QString EncType = QStringLiteral("text/plain");
    TCommonAttributes Common;
    bool Escape = false;
};
QString FormText(const TFormFields &f);

const QStringList &FormAlignItems(); // "LEFT" to "CENTER"

// The text and password inputs.
struct TTextInputFields
{
    bool Password = false;
    QString Value;
    QString Align;
    QString Size;
    QString Length; // maxlength
    bool ReadOnly = false;
    TCommonAttributes Common;
    TOutputOptions Output;
};
QString TextInputText(const TTextInputFields &f, int htmlVersion);

struct TTextAreaFields
{
    QString Contents; // between the tags
    QString Wrap = QStringLiteral("OFF");
    QString Rows;
    QString Cols;
    QString Length;
    bool ReadOnly = false;
    bool Disabled = false;
    TCommonAttributes Common;
    bool Escape = false;
};
QString TextAreaText(const TTextAreaFields &f);

enum class TButtonKind
{
    Push,
    Submit,
    Reset
};
struct TButtonFields
{
    TButtonKind Kind = TButtonKind::Push;
    QString Value;
    QString Url; // src
    TCommonAttributes Common;
    TOutputOptions Output;
};
QString ButtonText(const TButtonFields &f, int htmlVersion);

struct TImageButtonFields
{
    QString Url;
    QString Border;
    QString Height;
    QString Width;
    QString Align;
    TCommonAttributes Common;
    TOutputOptions Output;
};
QString ImageButtonText(const TImageButtonFields &f, int htmlVersion);

// The radio button and the check box.
struct TCheckedInputFields
{
    QString Value;
    QString Align;
    bool Checked = false;
    TCommonAttributes Common;
    TOutputOptions Output;
};
using TRadioButtonFields = TCheckedInputFields;
using TCheckboxFields = TCheckedInputFields;
QString RadioButtonText(const TRadioButtonFields &f, int htmlVersion);
QString CheckboxText(const TCheckboxFields &f, int htmlVersion);

struct TDropDownEntry
{
    QString Choice;
    QString Value; // may be empty: no value attribute
};
struct TDropDownFields
{
    QList<TDropDownEntry> Entries;
    QString Size = QStringLiteral("1");
    bool Disabled = false;
    TCommonAttributes Common;
    bool Escape = false;
};
QString DropDownText(const TDropDownFields &f);

struct TFileInputFields
{
    QString Accept;
    QString Size = QStringLiteral("20");
    QString Value;
    TCommonAttributes Common;
    TOutputOptions Output;
};
QString FileInputText(const TFileInputFields &f, int htmlVersion);

struct THiddenFields
{
    QString Value;
    TCommonAttributes Common;
    TOutputOptions Output;
};
QString HiddenText(const THiddenFields &f, int htmlVersion);

// The stylesheet link: always closed with " />", whatever the markup version.
QString CssImportText(const QString &file, bool escape);

// The ten media types of the @import and @media dialogs, in the order of their check boxes.
const QStringList &CssMediaTypes();
// `@import url("file") types;`: the checked types joined by ", ", no comma before the ";".
QString CssImportRuleText(const QString &file, const QStringList &types, bool escape);
// "@media types{" CR LF CR LF "}": no blank before "{".
QString CssMediaRuleText(const QStringList &types);

// The window.open call: the name with blanks as "_", the features in a fixed order, every
// word but "toolbar" with its leading comma.
struct TOpenWindowFields
{
    QString Url;
    QString Name;
    bool Toolbar = true;
    bool Menubar = false;
    bool Status = false;
    bool Directories = false;
    bool Scrollbars = false;
    bool Resizable = false;
    bool Location = false;
    bool CopyHistory = false;
    int Width = 200;
    int Height = 200;
};
QString OpenWindowText(const TOpenWindowFields &f);
