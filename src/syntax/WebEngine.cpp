#include "syntax/WebEngine.h"

#include "syntax/WebCssScanner.h"
#include "syntax/WebEsScanner.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebOptions.h"
#include "syntax/WebPhpScanner.h"

#include <QDebug>

#include "syntax/tables/WebMLTables.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    FOptions->SetChangeEvent([this] { NotifyHighlighters(); });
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
        a->SetChangeEvent([this] { NotifyHighlighters(); });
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

namespace {

// The scanners read one byte per character: NUL becomes a blank and a character above U+00FF a
// letter, so the scan stops only at the line's end and such characters read as part of a name.
inline uchar engineByte(char16_t u)
{
    return u == 0 ? uchar(' ') : (u <= 0xFF ? uchar(u) : uchar('a'));
}

void narrowEngineLine(const QChar *text, qsizetype length, uchar *d)
{
    const auto *u = reinterpret_cast<const char16_t *>(text);
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen characters at a time, each block taken at once when none is NUL or above U+00FF
    // (nearly always); the last block of a line overlaps the one before, and a line shorter
    // than that takes eight at once.
    const __m128i zero = _mm_setzero_si128();
    const __m128i highByte = _mm_set1_epi16(short(0xFF00));
    const auto plain = [&](__m128i v) {
        return _mm_movemask_epi8(
                   _mm_or_si128(_mm_cmpeq_epi16(v, zero), _mm_and_si128(v, highByte))) == 0;
    };
    const auto block16 = [&](qsizetype at) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + at));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + at + 8));
        if (plain(a) && plain(b)) {
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d + at), _mm_packus_epi16(a, b));
            return;
        }
        for (qsizetype j = at; j < at + 16; ++j)
            d[j] = engineByte(u[j]);
    };
    for (; i + 16 <= length; i += 16)
        block16(i);
    if (i < length && length >= 16) {
        block16(length - 16);
        return;
    }
    if (i + 8 <= length) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i));
        if (plain(a)) {
            _mm_storel_epi64(reinterpret_cast<__m128i *>(d + i), _mm_packus_epi16(a, zero));
            i += 8;
        }
    }
#endif
    for (; i < length; ++i)
        d[i] = engineByte(u[i]);
}

} // namespace

void TWebEngine::SetLine(const QChar *text, qsizetype length, int lineNumber)
{
    TWebInstance &s = *I;
    // The buffer only grows: the line ends at the NUL written after it (it holds no other).
    if (s.LineStr.size() <= length)
        s.LineStr.resize(qMax(length + 1, s.LineStr.size() * 2));
    auto *d = reinterpret_cast<uchar *>(s.LineStr.data());
    narrowEngineLine(text, length, d);
    d[length] = 0;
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

bool TWebEngine::HoldsPendingStep(const TWebInstance *instance) const
{
    return FCss->WhitespacePending(instance);
}

void TWebEngine::ResumeInstance(const TWebInstance *instance, TWebAttribute *cssWhitespace)
{
    FPhp->ForgetLine(instance);
    SetKindAttribute(stkCssWhitespace, cssWhitespace);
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

// The markup scanner: the engine's scan procedure for slML in every highlighter but the PHP file
// one. Its state is the markup part of the range word; each range has one procedure. A PHP block
// may open almost anywhere (in text, a tag, a value, a comment); the markup state is kept and
// scanning goes on in it after the block.

using namespace WebMLTables;

namespace {

enum : quint8
{
    mlSpace = 1,    // bytes 1-32
    mlLetter = 2,   // A-Z a-z
    mlName = 4,     // letters, digits, "-", ":", "_"
    mlEntName = 8,  // letters, digits, "_"
    mlHex = 16,     // 0-9 A-F a-f
    mlDigit = 32,   // 0-9
    mlTextStop = 64 // ends a text run: NUL, space class, "&", "<", ">", "{"
};

constexpr std::array<quint8, 256> makeMLClasses()
{
    std::array<quint8, 256> t{};
    for (int c = 1; c <= 32; ++c)
        t[size_t(c)] |= mlSpace | mlTextStop;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[size_t(c)] |= mlLetter | mlName | mlEntName;
    for (int c = 'a'; c <= 'z'; ++c)
        t[size_t(c)] |= mlLetter | mlName | mlEntName;
    for (int c = '0'; c <= '9'; ++c)
        t[size_t(c)] |= mlName | mlEntName | mlHex | mlDigit;
    for (int c :
         std::initializer_list<int>{'A', 'B', 'C', 'D', 'E', 'F', 'a', 'b', 'c', 'd', 'e', 'f'})
        t[size_t(c)] |= mlHex;
    t['-'] |= mlName;
    t[':'] |= mlName;
    t['_'] |= mlName | mlEntName;
    for (int c : std::initializer_list<int>{0, '&', '<', '>', '{'})
        t[size_t(c)] |= mlTextStop;
    return t;
}

constexpr std::array<quint8, 256> kMLClass = makeMLClasses();

inline bool mlIs(uchar c, quint8 cls)
{
    return kMLClass[c] & cls;
}

inline bool isXmlSyntax(quint8 mlVersion)
{
    return mlVersion >= 3;
}

// Versions 3-8: XHTML and WML, which know their names and demand "/>" on empty elements.
inline bool isXhtmlOrWml(quint8 mlVersion)
{
    return mlVersion >= 3 && mlVersion <= 8;
}

// Does the line hold `literal` at p? Stops at the first difference, so it never reads past the
// NUL that ends the line.
inline bool matchAt(const uchar *line, int p, const char *literal)
{
    for (int i = 0; literal[i]; ++i)
        if (line[p + i] != uchar(literal[i]))
            return false;
    return true;
}

inline quint32 tagMask(int t)
{
    return t >= 0 && t < TagCount ? MLTagMasks[t] : 0;
}

} // namespace

void TWebEngine::MLInit()
{
    FMLRangeProcs = {
        &TWebEngine::MLRangeTextProc,
        &TWebEngine::MLRangeCommentProc,
        &TWebEngine::MLRangeCommentCloseProc,
        &TWebEngine::MLRangeTagProc,
        &TWebEngine::MLRangeTagCloseProc,
        &TWebEngine::MLRangeDoctypeProc,
        &TWebEngine::MLRangeCDATAProc,
        &TWebEngine::MLRangeTagKeyProc,
        &TWebEngine::MLRangeTagKeyEqProc,
        &TWebEngine::MLRangeTagKeyValueProc,
        &TWebEngine::MLRangeTagKeyValueQuoted1Proc,
        &TWebEngine::MLRangeTagKeyValueQuoted2Proc,
    };
    // Build the hash tables now rather than in the middle of the first scan.
    TagFamily();
    AttrFamily();
    EntityFamily();
}

void TWebEngine::MLNext()
{
    I->TokenPos = I->Run;
    quint8 r = GetMLRange();
    if (r >= WebMLRangeCount) {
        // Not a state this scanner writes (a range word from elsewhere): start over in text.
        SetMLRange(srsMLText);
        r = srsMLText;
    }
    (this->*FMLRangeProcs[r])();
}

// ---- shared steps
// ---------------------------------------------------------------------------------

void TWebEngine::MLWhitespace()
{
    const uchar *line = I->Line;
    int run = I->Run;
    while (mlIs(line[run], mlSpace))
        ++run;
    I->Run = run;
    I->TokenKind = stkMLWhitespace;
}

// The end test, then the PHP test with enter; true when either made the token.
bool TWebEngine::MLPrologue()
{
    return CheckEol(true) || PhpCheckBegin(true);
}

// The PHP test only, at another position than Run.
bool TWebEngine::MLPhpOpensAt(int pos)
{
    const int run = I->Run;
    I->Run = pos;
    const bool opens = PhpCheckBegin(false);
    I->Run = run;
    return opens;
}

// ---- range 0: text
// ----------------------------------------------------------------------------------

void TWebEngine::MLRangeTextProc()
{
    TWebInstance &s = *I;
    const uchar c = s.Line[s.Run];
    if (c == 0) {
        SetNullToken();
    } else if (mlIs(c, mlSpace)) {
        MLWhitespace();
    } else if (c == '&') {
        MLAmpProc();
    } else if (c == '<') {
        MLLessProc();
    } else if (c == '>') {
        ++s.Run;
        s.TokenKind = stkMLError;
    } else if (c == '{') {
        if (PhpCheckBegin(true))
            return;
        ++s.Run;
        s.TokenKind = stkMLText;
    } else {
        const uchar *line = s.Line;
        int run = s.Run + 1;
        while (!mlIs(line[run], mlTextStop))
            ++run;
        s.Run = run;
        s.TokenKind = stkMLText;
    }
}

// A character or entity reference, from "&" up to ";".
void TWebEngine::MLAmpProc()
{
    TWebInstance &s = *I;
    const uchar *line = s.Line;
    bool ok = true;
    ++s.Run;
    if (line[s.Run] == '#') {
        ++s.Run;
        if (s.CompareTable[line[s.Run]] == s.CompareTable[uchar('x')]) {
            ++s.Run;
            ok = mlIs(line[s.Run], mlHex);
            while (mlIs(line[s.Run], mlHex))
                ++s.Run;
        } else {
            ok = mlIs(line[s.Run], mlDigit);
            while (mlIs(line[s.Run], mlDigit))
                ++s.Run;
        }
    } else if (mlIs(line[s.Run], mlLetter)) {
        const int start = s.Run;
        while (mlIs(line[s.Run], mlEntName))
            ++s.Run;
        ok = MLEntityLookup(start, s.Run - start) >= 0;
    } else {
        ok = false;
    }
    if (line[s.Run] == ';')
        ++s.Run;
    else
        ok = false;
    s.TokenKind = ok ? stkMLEscape : stkMLError;
}

// "<": a PHP block, a comment, CDATA, DOCTYPE, or the start of a tag.
void TWebEngine::MLLessProc()
{
    if (PhpCheckBegin(true))
        return;
    TWebInstance &s = *I;
    const uchar *line = s.Line;
    const quint8 v = s.Options.MLVersion;
    ++s.Run;
    quint32 closing = 0;
    if (line[s.Run] == '!') {
        ++s.Run;
        if (line[s.Run] == '-' && line[s.Run + 1] == '-') {
            s.Run += 2;
            SetMLRange(srsMLComment);
            s.TokenKind = stkMLComment;
            if (!CheckEol(false) && !PhpCheckBegin(false))
                MLCommentBody();
            return;
        }
        if (isXmlSyntax(v) && matchAt(line, s.Run, "[CDATA[")) {
            s.Run += 7;
            s.TokenKind = stkMLTag;
            SetMLRange(srsMLTagCDATA);
            return;
        }
        static const char doctype[] = "DOCTYPE";
        bool isDoctype = true;
        for (int i = 0; i < 7 && isDoctype; ++i)
            isDoctype = s.CompareTable[line[s.Run + i]] == s.CompareTable[uchar(doctype[i])];
        if (isDoctype && !mlIs(line[s.Run + 7], mlLetter)) {
            s.TokenKind = stkMLTag;
            SetField(WebRange::MLDoctype, 0);
            SetMLRange(srsMLTagDOCTYPE);
            return;
        }
        s.TokenKind = stkMLError;
        return;
    }
    if (line[s.Run] == '/') {
        ++s.Run;
        closing = 1;
    } else if (line[s.Run] == '?' && isXmlSyntax(v)) {
        ++s.Run;
    }
    SetField(WebRange::MLClosing, closing);
    if (mlIs(line[s.Run], mlLetter)) {
        s.TokenKind = stkMLTag;
        SetMLRange(srsMLTag);
    } else {
        s.TokenKind = stkMLError;
        SetField(WebRange::MLClosing, 0);
    }
}

// ---- ranges 3 and 4: tag name, rest of a closing tag
// -------------------------------------------------

void TWebEngine::MLRangeTagProc()
{
    TWebInstance &s = *I;
    const uchar *line = s.Line;
    if (!mlIs(line[s.Run], mlLetter)) {
        // Only a foreign range word gets here: go on as text.
        SetMLRange(srsMLText);
        MLRangeTextProc();
        return;
    }
    while (mlIs(line[s.Run], mlName))
        ++s.Run;
    const bool closing = GetField(WebRange::MLClosing);
    if (s.Options.MLVersion == WebMLVersionXml) {
        s.TokenKind = stkMLTagName;
        s.TokenID = -1;
        SetMLRange(closing ? srsMLTagClose : srsMLTagKey);
        return;
    }
    s.TokenKind = MLTagLookup();
    const quint32 mask = tagMask(s.TokenID);
    if (closing) {
        if (s.TokenID >= 0 && (mask & TagEmpty))
            s.TokenKind = stkMLError;
        SetMLRange(srsMLTagClose);
        return;
    }
    if (s.TokenID >= 0) {
        const bool afterQuestion = s.TokenPos > 0 && line[s.TokenPos - 1] == '?';
        if (afterQuestion != bool(mask & TagXmlDecl))
            s.TokenKind = stkMLError;
    }
    SetMLRange(srsMLTagKey);
}

void TWebEngine::MLRangeTagCloseProc()
{
    if (MLPrologue())
        return;
    TWebInstance &s = *I;
    const uchar *line = s.Line;
    const uchar c = line[s.Run];
    if (mlIs(c, mlSpace)) {
        MLWhitespace();
        return;
    }
    if (c == '>') {
        ++s.Run;
        s.TokenKind = stkMLTag;
        SetMLRange(srsMLText);
        return;
    }
    s.TokenKind = stkMLError;
    ++s.Run;
    for (uchar d = line[s.Run]; d != 0 && !mlIs(d, mlSpace) && d != '>'; d = line[s.Run]) {
        if ((d == '<' || d == '{') && MLPhpOpensAt(s.Run))
            break;
        ++s.Run;
    }
}

// ---- ranges 7-11: inside a tag
// -----------------------------------------------------------------------

void TWebEngine::MLRangeTagKeyProc()
{
    if (MLPrologue())
        return;
    TWebInstance &s = *I;
    const uchar *line = s.Line;
    const uchar c = line[s.Run];
    const quint8 v = s.Options.MLVersion;
    const bool closing = GetField(WebRange::MLClosing);

    if (v == WebMLVersionXml) {
        if (c == '?' && line[s.Run + 1] == '>') {
            s.Run += 2;
            s.TokenKind = stkMLTag;
            SetMLRange(srsMLText);
        } else if (mlIs(c, mlSpace)) {
            MLWhitespace();
        } else if (c == '/') {
            if (!closing && line[s.Run + 1] == '>') {
                s.Run += 2;
                s.TokenKind = stkMLTag;
                SetMLRange(srsMLText);
            } else {
                ++s.Run;
                s.TokenKind = stkMLError;
            }
        } else if (c == '>') {
            ++s.Run;
            s.TokenKind = stkMLTag;
            SetMLRange(srsMLText);
        } else if (mlIs(c, mlLetter)) {
            while (mlIs(line[s.Run], mlName))
                ++s.Run;
            s.TokenKind = stkMLTagKey;
            s.TokenID = -1;
            SetMLRange(srsMLTagKeyEq);
        } else {
            ++s.Run;
            s.TokenKind = stkMLError;
            SetMLRange(srsMLTagKeyEq);
        }
        return;
    }

    const int t = int(GetTagIdField()) - 1;
    const quint32 mask = tagMask(t);
    if (mask & TagXmlDecl) {
        if (c == '?' && line[s.Run + 1] == '>') {
            s.Run += 2;
            s.TokenKind = stkMLTag;
            SetMLRange(srsMLText);
            return;
        }
        if (c == '>') {
            ++s.Run;
            s.TokenKind = stkMLError;
            SetMLRange(srsMLText);
            return;
        }
    }
    const bool emptyElement = (mask & TagEmpty) && isXhtmlOrWml(v);
    if (mlIs(c, mlSpace)) {
        MLWhitespace();
    } else if (c == '/') {
        if (!closing && line[s.Run + 1] == '>' && emptyElement) {
            s.Run += 2;
            s.TokenKind = stkMLTag;
            SetMLRange(srsMLText);
        } else {
            ++s.Run;
            s.TokenKind = stkMLError;
        }
    } else if (c == '>') {
        ++s.Run;
        s.TokenKind = stkMLTag;
        if (emptyElement) {
            s.TokenKind = stkMLError;
            SetMLRange(srsMLText);
        } else {
            MLEndOfOpeningTag();
        }
    } else if (mlIs(c, mlLetter)) {
        while (mlIs(line[s.Run], mlName))
            ++s.Run;
        if (t < 0) {
            s.TokenID = -1;
            s.TokenKind = stkMLTagKeyUndef;
        } else {
            s.TokenKind = MLAttrLookup();
        }
        if (t == TagScript)
            SetField(WebRange::MLScriptLanguageAttr, s.TokenID == AttrLanguage);
        SetMLRange(srsMLTagKeyEq);
    } else {
        ++s.Run;
        s.TokenKind = stkMLError;
        SetMLRange(srsMLTagKeyEq);
    }
}

// After the ">" of a tag: back to text, or into CSS, JavaScript or PHP after <style>/<script>.
void TWebEngine::MLEndOfOpeningTag()
{
    TWebInstance &s = *I;
    const int gt = s.Run - 1; // the ">"
    if (GetField(WebRange::MLClosing) || (gt > 0 && s.Line[gt - 1] == '/')) {
        SetMLRange(srsMLText);
        return;
    }
    const int t = int(GetTagIdField()) - 1;
    if (t == TagStyle && s.Options.CssEmbeded) {
        SetLanguage(slCss, true, true, true);
    } else if (t == TagScript && GetField(WebRange::MLScriptIsPhp) && s.Options.PhpEmbeded) {
        s.Range &= ~WebRange::HostMask;
        PhpBegin(2);
    } else if (t == TagScript && s.Options.EsEmbeded) {
        SetLanguage(slEs, true, true, true);
    } else {
        SetMLRange(srsMLText);
    }
}

void TWebEngine::MLRangeTagKeyEqProc()
{
    if (MLPrologue())
        return;
    TWebInstance &s = *I;
    const uchar c = s.Line[s.Run];
    if (mlIs(c, mlSpace)) {
        MLWhitespace();
    } else if (c == '=') {
        ++s.Run;
        s.TokenKind = stkMLSymbol;
        SetMLRange(srsMLTagKeyValue);
    } else {
        // The attribute had no value: what follows is scanned as inside the tag.
        SetMLRange(srsMLTagKey);
        MLRangeTagKeyProc();
        if (isXmlSyntax(s.Options.MLVersion) && s.TokenKind != stkNull)
            s.TokenKind = stkMLError;
    }
}

void TWebEngine::MLRangeTagKeyValueProc()
{
    if (MLPrologue())
        return;
    TWebInstance &s = *I;
    const uchar *line = s.Line;
    const uchar c = line[s.Run];
    const quint8 v = s.Options.MLVersion;
    if (mlIs(c, mlSpace)) {
        MLWhitespace();
        return;
    }
    if (c == '\'' || c == '"') {
        ++s.Run;
        if (CheckEol(false)) {
            s.TokenKind = stkMLError;
            SetMLRange(srsMLTagKey);
            return;
        }
        SetMLRange(c == '\'' ? srsMLTagKeyValueQuoted1 : srsMLTagKeyValueQuoted2);
        s.TokenKind = stkMLTagKeyValueQuoted;
        if (!MLPhpOpensAt(s.Run))
            MLQuotedValue(c);
        return;
    }
    if (c == '>' || (c == '/' && line[s.Run + 1] == '>' && isXmlSyntax(v))) {
        s.Run += c == '>' ? 1 : 2;
        s.TokenKind = stkMLError;
        MLEndOfOpeningTag();
        return;
    }
    ++s.Run;
    for (uchar d = line[s.Run]; d != 0 && !mlIs(d, mlSpace) && d != '>'; d = line[s.Run]) {
        if ((d == '<' || d == '{') && MLPhpOpensAt(s.Run))
            break;
        if (d == '/' && line[s.Run + 1] == '>' && isXmlSyntax(v))
            break;
        ++s.Run;
    }
    s.TokenKind = isXmlSyntax(v) ? stkMLError : stkMLTagKeyValue;
    if (GetField(WebRange::MLScriptLanguageAttr))
        SetField(WebRange::MLScriptIsPhp, GetTokenText().toUpper() == "PHP");
    SetMLRange(srsMLTagKey);
}

void TWebEngine::MLRangeTagKeyValueQuoted1Proc()
{
    if (CheckEol(true)) {
        SetMLRange(srsMLTagKey); // a quoted value never continues on the next line
        return;
    }
    if (PhpCheckBegin(true))
        return;
    MLQuotedValue('\'');
}

void TWebEngine::MLRangeTagKeyValueQuoted2Proc()
{
    if (CheckEol(true)) {
        SetMLRange(srsMLTagKey);
        return;
    }
    if (PhpCheckBegin(true))
        return;
    MLQuotedValue('"');
}

// The body of a quoted value, from Run on, in the current token.
void TWebEngine::MLQuotedValue(uchar quote)
{
    TWebInstance &s = *I;
    const uchar *line = s.Line;
    for (;;) {
        const uchar c = line[s.Run];
        if (c == 0) {
            s.TokenKind = stkMLError;
            SetMLRange(srsMLTagKey);
            return;
        }
        if (c == quote) {
            ++s.Run;
            s.TokenKind = stkMLTagKeyValueQuoted;
            if (GetField(WebRange::MLScriptLanguageAttr)) {
                const char *php = quote == '\'' ? "'PHP'" : "\"PHP\"";
                SetField(WebRange::MLScriptIsPhp, GetTokenText().toUpper() == php);
            }
            SetMLRange(srsMLTagKey);
            return;
        }
        if ((c == '<' || c == '{') && MLPhpOpensAt(s.Run)) {
            s.TokenKind = stkMLTagKeyValueQuoted;
            return;
        }
        ++s.Run;
    }
}

// ---- ranges 1 and 2: comments
// -----------------------------------------------------------------------

void TWebEngine::MLRangeCommentProc()
{
    if (MLPrologue())
        return;
    MLCommentBody();
}

// The body of a comment, from Run on, in the current token.
void TWebEngine::MLCommentBody()
{
    TWebInstance &s = *I;
    const uchar *line = s.Line;
    s.TokenKind = stkMLComment;
    for (;;) {
        const uchar c = line[s.Run];
        if (c == 0)
            return;
        if (c == '-') {
            ++s.Run;
            if (line[s.Run] != '-')
                continue;
            ++s.Run;
            if (line[s.Run] == '>') {
                ++s.Run;
                SetMLRange(srsMLText);
                return;
            }
            SetMLRange(srsMLCommentClose);
            if (!CheckEol(false) && !MLPhpOpensAt(s.Run))
                MLCommentCloseBody();
            return;
        }
        if ((c == '<' || c == '{') && MLPhpOpensAt(s.Run))
            return;
        ++s.Run;
    }
}

void TWebEngine::MLRangeCommentCloseProc()
{
    if (MLPrologue())
        return;
    MLCommentCloseBody();
}

// After a "--" that was not followed by ">": everything up to the next ">" is still comment.
void TWebEngine::MLCommentCloseBody()
{
    TWebInstance &s = *I;
    const uchar *line = s.Line;
    s.TokenKind = stkMLComment;
    for (;;) {
        const uchar c = line[s.Run];
        if (c == 0)
            return;
        if (c == '>') {
            ++s.Run;
            SetMLRange(srsMLText);
            return;
        }
        if ((c == '<' || c == '{') && MLPhpOpensAt(s.Run))
            return;
        ++s.Run;
    }
}

// ---- ranges 5 and 6: DOCTYPE, CDATA
// -------------------------------------------------------------------

void TWebEngine::MLRangeDoctypeProc()
{
    TWebInstance &s = *I;
    const uchar *line = s.Line;
    switch (GetField(WebRange::MLDoctype)) {
    case 0: {
        if (CheckEol(true))
            return;
        // The keyword: seven characters, checked when "<!" was scanned.
        for (int i = 0; i < 7 && line[s.Run] != 0; ++i)
            ++s.Run;
        s.TokenKind = stkMLTagName;
        SetField(WebRange::MLDoctype, 1);
        return;
    }
    case 1: {
        if (MLPrologue())
            return;
        const uchar c = line[s.Run];
        if (mlIs(c, mlSpace)) {
            MLWhitespace();
        } else if (c == '>') {
            ++s.Run;
            s.TokenKind = stkMLTag;
            SetField(WebRange::MLDoctype, 0);
            SetMLRange(srsMLText);
        } else if (c == '\'' || c == '"') {
            ++s.Run;
            if (CheckEol(false)) {
                s.TokenKind = stkMLError;
                return;
            }
            SetField(WebRange::MLDoctype, c == '\'' ? 2 : 3);
            s.TokenKind = stkMLTagKeyValueQuoted;
            if (!MLPhpOpensAt(s.Run))
                MLDoctypeString(c);
        } else if (mlIs(c, mlLetter)) {
            while (mlIs(line[s.Run], mlLetter))
                ++s.Run;
            s.TokenKind = stkMLTagKey;
        } else {
            ++s.Run;
            s.TokenKind = stkMLError;
        }
        return;
    }
    default: {
        const uchar quote = GetField(WebRange::MLDoctype) == 2 ? '\'' : '"';
        if (CheckEol(true)) {
            SetField(WebRange::MLDoctype, 1); // strings end with their line
            return;
        }
        if (PhpCheckBegin(true))
            return;
        MLDoctypeString(quote);
        return;
    }
    }
}

// A DOCTYPE string from Run on, in the current token.
void TWebEngine::MLDoctypeString(uchar quote)
{
    TWebInstance &s = *I;
    const uchar *line = s.Line;
    for (;;) {
        const uchar c = line[s.Run];
        if (c == 0) {
            s.TokenKind = stkMLError;
            SetField(WebRange::MLDoctype, 1);
            return;
        }
        if (c == quote) {
            ++s.Run;
            s.TokenKind = stkMLTagKeyValueQuoted;
            SetField(WebRange::MLDoctype, 1);
            return;
        }
        if ((c == '<' || c == '{') && MLPhpOpensAt(s.Run)) {
            s.TokenKind = stkMLTagKeyValueQuoted;
            return;
        }
        ++s.Run;
    }
}

void TWebEngine::MLRangeCDATAProc()
{
    if (MLPrologue())
        return;
    TWebInstance &s = *I;
    const uchar *line = s.Line;
    const uchar c = line[s.Run];
    if (mlIs(c, mlSpace)) {
        MLWhitespace();
        return;
    }
    if (matchAt(line, s.Run, "]]>")) {
        s.Run += 3;
        s.TokenKind = stkMLTag;
        SetMLRange(srsMLText);
        return;
    }
    ++s.Run;
    for (uchar d = line[s.Run]; d != 0 && !mlIs(d, mlSpace) && d != ']'; d = line[s.Run]) {
        if ((d == '<' || d == '{') && MLPhpOpensAt(s.Run))
            break;
        ++s.Run;
    }
    s.TokenKind = stkMLText;
}

// ---- lookups
// -------------------------------------------------------------------------------------------

bool TWebEngine::MLTagCheck(int id)
{
    TWebInstance &s = *I;
    if (!((MLTagMasks[id] >> s.Options.MLVersion) & 1))
        return false;
    const TFamily &f = TagFamily();
    if (f.lengths[size_t(id)] != s.TokenLength)
        return false;
    const auto *name = reinterpret_cast<const uchar *>(f.names[id]);
    for (int i = 0; i < s.TokenLength; ++i)
        if (s.CompareTable[s.TokenStart[i]] != s.CompareTable[name[i]])
            return false;
    s.TokenID = id;
    return true;
}

bool TWebEngine::MLAttrCheck(int id)
{
    TWebInstance &s = *I;
    const int tag = int(GetTagIdField()) - 1;
    if (tag < 0 || !AttrAllowed(id, s.Options.MLVersion, tag))
        return false;
    const TFamily &f = AttrFamily();
    if (f.lengths[size_t(id)] != s.TokenLength)
        return false;
    const auto *name = reinterpret_cast<const uchar *>(f.names[id]);
    for (int i = 0; i < s.TokenLength; ++i)
        if (s.CompareTable[s.TokenStart[i]] != s.CompareTable[name[i]])
            return false;
    s.TokenID = id;
    return true;
}

bool TWebEngine::MLEntityCheck(int id)
{
    TWebInstance &s = *I;
    if (!((MLEntityMasks[id] >> s.Options.MLVersion) & 1))
        return false;
    const TFamily &f = EntityFamily();
    if (f.lengths[size_t(id)] != s.TokenLength)
        return false;
    const auto *name = reinterpret_cast<const uchar *>(f.names[id]);
    for (int i = 0; i < s.TokenLength; ++i)
        if (s.TokenStart[i] != name[i])
            return false;
    s.TokenID = id;
    return true;
}

quint8 TWebEngine::MLTagLookup()
{
    TWebInstance &s = *I;
    s.TokenStart = s.Line + s.TokenPos;
    s.TokenLength = s.Run - s.TokenPos;
    s.TokenID = -1;
    TagFamily().Find(s.TokenStart, s.TokenLength, [this](int id) { return MLTagCheck(id); });
    SetTagIdField(quint32(s.TokenID + 1));
    return s.TokenID >= 0 ? stkMLTagName : stkMLTagNameUndef;
}

quint8 TWebEngine::MLAttrLookup()
{
    TWebInstance &s = *I;
    s.TokenStart = s.Line + s.TokenPos;
    s.TokenLength = s.Run - s.TokenPos;
    s.TokenID = -1;
    AttrFamily().Find(s.TokenStart, s.TokenLength, [this](int id) { return MLAttrCheck(id); });
    return s.TokenID >= 0 ? stkMLTagKey : stkMLTagKeyUndef;
}

int TWebEngine::MLEntityLookup(int start, int length)
{
    TWebInstance &s = *I;
    s.TokenID = -1;
    if (s.Options.MLVersion == WebMLVersionXml)
        return 0; // XML accepts any name
    s.TokenStart = s.Line + start;
    s.TokenLength = length;
    EntityFamily().Find(s.TokenStart, s.TokenLength, [this](int id) { return MLEntityCheck(id); });
    return s.TokenID;
}
