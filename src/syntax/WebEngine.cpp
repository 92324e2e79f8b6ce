#include "syntax/WebEngine.h"

#include "syntax/WebCssScanner.h"
#include "syntax/WebEsScanner.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebOptions.h"
#include "syntax/WebPhpScanner.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

namespace {

struct AttriDefault
{
    const char *name;
    TWebColor fg;
    TWebColor bg;
    quint8 style;
};

constexpr TWebColor none = TWebColor::none();
constexpr TWebColor rgb(quint32 v)
{
    return TWebColor::fromRgb(v);
}
constexpr quint8 kB = wfsBold, kI = wfsItalic, kU = wfsUnderline;

// In TWebAttri order.
const AttriDefault kAttriDefaults[WebAttriCount] = {
    {"ML: Whitespace", none, none, 0},
    {"ML: Comment", rgb(0xA0A0A4), none, 0},
    {"ML: Text", none, none, 0},
    {"ML: Escaped amps", rgb(0x008080), none, 0},
    {"ML: Symbol", rgb(0x000000), none, 0},
    {"ML: Tag", rgb(0x000080), none, 0},
    {"ML: Tag name", rgb(0x0000FF), none, 0},
    {"ML: Undefined tag name", rgb(0x0000FF), none, kU},
    {"ML: Key", rgb(0xFF0000), none, 0},
    {"ML: Undefined key", rgb(0xFF0000), none, kU},
    {"ML: Value", rgb(0xFF00FF), none, 0},
    {"ML: Quoted value", rgb(0xFF00FF), none, 0},
    {"ML: Error", rgb(0xFF0000), none, kB | kU},
    {"Css: Whitespace", none, rgb(0xFFFFF0), 0},
    {"Css: Ruleset whitespace", none, TWebColor::system(TWebColor::SystemTooltipBase), 0},
    {"Css: Selector", rgb(0x0000FF), none, kB},
    {"Css: Undefined selector", rgb(0x0000FF), none, kB | kU},
    {"Css: Class selector", rgb(0x0080C0), none, kB},
    {"Css: Id selector", rgb(0x008000), none, kB},
    {"Css: Special", rgb(0x000080), none, 0},
    {"Css: Comment", rgb(0xA0A0A4), none, kI},
    {"Css: Property", rgb(0x0000FF), none, 0},
    {"Css: Undefined property", rgb(0x0000FF), none, kU},
    {"Css: Value", rgb(0xFF0000), none, 0},
    {"Css: Undefined value", rgb(0xFF0000), none, kU},
    {"Css: String value", rgb(0xFF00FF), none, 0},
    {"Css: Number value", rgb(0x008000), none, 0},
    {"Css: Symbol", rgb(0x000000), none, 0},
    {"Css: Error", rgb(0xFF0000), none, kB | kU},
    {"Es: Whitespace", none, rgb(0xF0F0FF), 0},
    {"Es: Identifier", rgb(0x0000FF), none, 0},
    {"Es: Key", none, none, kB},
    {"Es: Comment", rgb(0x008000), none, 0},
    {"Es: String", rgb(0xFF0000), none, 0},
    {"Es: Number", rgb(0xFF00FF), none, 0},
    {"Es: Symbol", none, none, 0},
    {"Es: Error", rgb(0xFF0000), none, kB | kU},
    {"PHP: Whitespace", none, rgb(0xF5F5F5), 0},
    {"PHP: Inline text", none, none, 0},
    {"PHP: Identifier", rgb(0x800000), none, 0},
    {"PHP: Keyword", rgb(0x0000FF), none, 0},
    {"PHP: Function", rgb(0xFF0000), none, 0},
    {"PHP: Variable", rgb(0x008080), none, 0},
    {"PHP: Constant", rgb(0xFF8000), none, 0},
    {"PHP: Method", rgb(0x0080FF), none, 0},
    {"PHP: String", rgb(0xFF00FF), none, 0},
    {"PHP: String special", rgb(0xFF00FF), rgb(0xEAEAEA), 0},
    {"PHP: Comment", rgb(0x008000), none, kI},
    {"PHP: DocComment", rgb(0x008000), none, kB | kI},
    {"PHP: DocComment Tag", rgb(0x0000FF), none, kB | kI},
    {"PHP: Symbol", none, none, 0},
    {"PHP: Number", rgb(0x800080), none, 0},
    {"PHP: Error", rgb(0xFF0000), none, kB | kU},
    {"Global: Inactive", TWebColor::system(TWebColor::SystemInactiveCaptionText), none, 0},
};

// The attribute that paints each token kind (stkCssWhitespace is rewritten by the CSS scanner).
constexpr TWebAttri kKindAttri[WebTokenKindCount - 1] = {
    TWebAttri::MLWhitespace,
    TWebAttri::MLText,
    TWebAttri::MLEscape,
    TWebAttri::MLComment,
    TWebAttri::MLSymbol,
    TWebAttri::MLTag,
    TWebAttri::MLTagName,
    TWebAttri::MLTagNameUndef,
    TWebAttri::MLTagKey,
    TWebAttri::MLTagKeyUndef,
    TWebAttri::MLTagKeyValue,
    TWebAttri::MLTagKeyValueQuoted,
    TWebAttri::MLError,
    TWebAttri::CssWhitespace,
    TWebAttri::CssSelector,
    TWebAttri::CssSelectorUndef,
    TWebAttri::CssSelectorClass,
    TWebAttri::CssSelectorId,
    TWebAttri::CssSpecial,
    TWebAttri::CssComment,
    TWebAttri::CssProp,
    TWebAttri::CssPropUndef,
    TWebAttri::CssVal,
    TWebAttri::CssValUndef,
    TWebAttri::CssValString,
    TWebAttri::CssValNumber,
    TWebAttri::CssSymbol,
    TWebAttri::CssError,
    TWebAttri::EsWhitespace,
    TWebAttri::EsIdentifier,
    TWebAttri::EsKey,
    TWebAttri::EsString,
    TWebAttri::EsComment,
    TWebAttri::EsSymbol,
    TWebAttri::EsNumber,
    TWebAttri::EsError,
    TWebAttri::PhpWhitespace,
    TWebAttri::PhpCliInlineText,
    TWebAttri::PhpIdentifier,
    TWebAttri::PhpKey,
    TWebAttri::PhpFunction,
    TWebAttri::PhpVariable,
    TWebAttri::PhpConst,
    TWebAttri::PhpString,
    TWebAttri::PhpStringSpecial,
    TWebAttri::PhpComment,
    TWebAttri::PhpMethod,
    TWebAttri::PhpDocComment,
    TWebAttri::PhpDocCommentTag,
    TWebAttri::PhpSymbol,
    TWebAttri::PhpNumber,
    TWebAttri::PhpError,
};

bool nameLess(const TWebAttribute *a, const QString &name)
{
    return QString::compare(a->Name(), name, Qt::CaseInsensitive) < 0;
}

} // namespace

TWebEngine::TWebEngine(QObject *owner) : QObject(owner)
{
    FOptions = std::make_unique<TWebEngineOptions>(&FOptionsRecord);
    FOptions->OnChange = [this](TWebOptionsBase *) { NotifyHighlighters(); };
    FPhpHereDocList = {"EOF",     "eof",     "EOT",  "eot",  "EOL",     "eol",
                       "EOD",     "eod",     "HTML", "html", "CONTENT", "content",
                       "HEREDOC", "heredoc", "OUT",  "out",  "STRING",  "string"};
    std::sort(FPhpHereDocList.begin(), FPhpHereDocList.end()); // case-sensitive order
    MLInit();
    createAttributes();
    FCss = std::make_unique<TWebCssScanner>(*this);
    FEs = std::make_unique<TWebEsScanner>(*this);
    FPhp = std::make_unique<TWebPhpScanner>(*this);
    HookAttributes();
}

TWebEngine::~TWebEngine()
{
    while (!FHighlighters.isEmpty())
        FHighlighters.last()->SetEngine(nullptr);
    FRegistry.clear();
}

void TWebEngine::createAttributes()
{
    for (int a = 0; a < WebAttriCount; ++a) {
        const AttriDefault &d = kAttriDefaults[a];
        FAttributes[size_t(a)] =
            std::make_unique<TWebAttribute>(QString::fromLatin1(d.name), d.fg, d.bg, d.style);
        AddAttribute(FAttributes[size_t(a)].get());
    }
    for (int k = 0; k < WebTokenKindCount - 1; ++k)
        FKindTable[size_t(k)] = Attri(kKindAttri[k]);
    FKindTable[stkNull] = nullptr;
}

void TWebEngine::HookAttributes()
{
    for (TWebAttribute *a : FRegistry) {
        a->InternalSaveDefaultValues();
        a->OnChange = [this](TWebAttribute *) { NotifyHighlighters(); };
    }
}

TWebAttribute *TWebEngine::AttributeAt(int index) const
{
    if (index < 0 || index >= int(FRegistry.size()))
        return nullptr;
    return FRegistry[size_t(index)];
}

TWebAttribute *TWebEngine::AttributeByName(const QString &name) const
{
    auto it = std::lower_bound(FRegistry.begin(), FRegistry.end(), name, nameLess);
    if (it != FRegistry.end() && QString::compare((*it)->Name(), name, Qt::CaseInsensitive) == 0)
        return *it;
    return nullptr;
}

bool TWebEngine::AddAttribute(TWebAttribute *attribute)
{
    if (!attribute || AttributeByName(attribute->Name()))
        return false;
    auto it = std::lower_bound(FRegistry.begin(), FRegistry.end(), attribute->Name(), nameLess);
    FRegistry.insert(it, attribute);
    return true;
}

void TWebEngine::SetKindAttribute(int kind, TWebAttribute *attribute)
{
    if (uint(kind) < uint(stkNull))
        FKindTable[size_t(kind)] = attribute;
}

void TWebEngine::RegisterHighlighter(TWebBase *h)
{
    if (h && !FHighlighters.contains(h))
        FHighlighters.append(h);
}

void TWebEngine::UnregisterHighlighter(TWebBase *h)
{
    FHighlighters.removeAll(h);
}

void TWebEngine::NotifyHighlighters()
{
    // A copy: a reload must not be disturbed by a highlighter that detaches meanwhile.
    const QList<TWebBase *> highlighters = FHighlighters;
    for (TWebBase *h : highlighters)
        h->ReloadOptions();
}

// ---- scan cycle ---------------------------------------------------------------------------------

void TWebEngine::SetLine(QByteArrayView line, int lineNumber)
{
    TWebInstance &s = *I;
    s.LineStr.resize(line.size());
    char *d = s.LineStr.data();
    if (!line.isEmpty())
        std::memcpy(d, line.data(), size_t(line.size()));
    for (qsizetype i = 0; i < line.size(); ++i)
        if (d[i] == 0)
            d[i] = ' ';
    s.Line = reinterpret_cast<const uchar *>(s.LineStr.constData());
    s.Run = 0;
    s.LineNumber = lineNumber;
    s.Language = quint8(WebRange::get(s.Range, WebRange::Language));
    s.PrevLanguage = s.Language;
    s.Switched = 0;
    InstallLanguage(false);
}

void TWebEngine::SetLine(const QChar *text, qsizetype length, int lineNumber)
{
    TWebInstance &s = *I;
    s.LineStr.resize(length);
    auto *d = reinterpret_cast<uchar *>(s.LineStr.data());
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t u = text[i].unicode();
        d[i] = u == 0 ? uchar(' ') : (u <= 0xFF ? uchar(u) : uchar('a'));
    }
    s.Line = reinterpret_cast<const uchar *>(s.LineStr.constData());
    s.Run = 0;
    s.LineNumber = lineNumber;
    s.Language = quint8(WebRange::get(s.Range, WebRange::Language));
    s.PrevLanguage = s.Language;
    s.Switched = 0;
    InstallLanguage(false);
}

QByteArray TWebEngine::GetTokenText() const
{
    return QByteArray(reinterpret_cast<const char *>(I->Line + I->TokenPos),
                      qMax(0, I->Run - I->TokenPos));
}

void TWebEngine::SetLanguage(quint8 language, bool clearRange, bool startsAfter, bool deferred)
{
    TWebInstance &s = *I;
    if (deferred) {
        s.PendingLanguage = language;
        s.PendingClear = clearRange;
        s.PendingStartsAfter = startsAfter;
        s.ScanProc = &TWebEngine::RunDeferredSwitch;
        return;
    }
    s.StartsAfterToken = startsAfter;
    s.Switched = 1;
    s.PrevLanguage = s.Language;
    s.Language = language;
    s.Range = WebRange::set(s.Range, WebRange::Language, language);
    InstallLanguage(clearRange);
}

void TWebEngine::InstallLanguage(bool clearRange)
{
    TWebInstance &s = *I;
    switch (s.Language) {
    case slML:
        if (clearRange)
            s.Range &= ~WebRange::HostMask;
        if (s.BaseLanguage == 3) {
            TWebAttribute *inline_ = Attri(TWebAttri::PhpCliInlineText);
            s.CommentAttri = s.StringAttri = s.WhitespaceAttri = inline_;
            s.ScanProc = &TWebEngine::PhpCliInlineText;
        } else {
            s.CommentAttri = Attri(TWebAttri::MLComment);
            s.StringAttri = Attri(TWebAttri::MLTagKeyValueQuoted);
            s.WhitespaceAttri = Attri(TWebAttri::MLWhitespace);
            s.ScanProc = &TWebEngine::MLNext;
        }
        break;
    case slCss:
        if (clearRange)
            s.Range &= ~WebRange::HostMask;
        s.CommentAttri = Attri(TWebAttri::CssComment);
        s.StringAttri = Attri(TWebAttri::CssValString);
        s.ScanProc = &TWebEngine::CssNext;
        CssInstall();
        break;
    case slEs:
        if (clearRange)
            s.Range &= ~WebRange::HostMask;
        s.CommentAttri = Attri(TWebAttri::EsComment);
        s.StringAttri = Attri(TWebAttri::EsString);
        s.WhitespaceAttri = Attri(TWebAttri::EsWhitespace);
        s.ScanProc = &TWebEngine::EsNext;
        break;
    default:
        // 3-5 are the PHP languages. 6 and 7 never occur in a word the engine wrote; a stored
        // word from elsewhere that holds them is scanned as PHP rather than left without a
        // scan procedure.
        if (clearRange)
            s.Range &= ~WebRange::PhpMask;
        s.CommentAttri = Attri(TWebAttri::PhpComment);
        s.StringAttri = Attri(TWebAttri::PhpString);
        s.WhitespaceAttri = Attri(TWebAttri::PhpWhitespace);
        s.ScanProc = &TWebEngine::PhpNext;
        break;
    }
}

void TWebEngine::RunDeferredSwitch()
{
    TWebInstance &s = *I;
    SetLanguage(s.PendingLanguage, s.PendingClear, s.PendingStartsAfter, false);
    const int run = s.Run;
    Next();
    if (s.Run == run)
        Next();
    s.Switched = 1;
}

// ---- hook points
// ----------------------------------------------------------------------------------

void TWebEngine::CssNext()
{
    FCss->Next();
}

void TWebEngine::CssInstall()
{
    FCss->Install();
}

void TWebEngine::EsNext()
{
    FEs->Next();
}

void TWebEngine::PhpNext()
{
    FPhp->Next();
}

void TWebEngine::PhpCliInlineText()
{
    FPhp->CliInlineText();
}

bool TWebEngine::PhpCheckBegin(bool act)
{
    return FPhp->CheckBegin(act);
}

void TWebEngine::PhpBegin(int mode)
{
    FPhp->Begin(mode);
}

void TWebEngine::PhpEnd(bool immediate)
{
    FPhp->End(immediate);
}
