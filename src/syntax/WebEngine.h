#pragma once

// TWebEngine: the scanner of the web syntax engine. It holds the scan procedures of the four
// languages, the keyword tables, the token attributes, its own options and the highlighters
// attached to it; it keeps no scan state of its own. Before each step a highlighter points the
// engine at its TWebInstance, so one engine serves any number of highlighters, one step at a time
// (and one thread at a time: every thread that scans owns its own engine).
//
// The engine is split by language: the markup scanner is part of the engine (the ML* steps);
// the CSS, JavaScript and PHP scanners are classes of their own (TWebCssScanner, TWebEsScanner,
// TWebPhpScanner) that the engine owns and reaches through the hook points below.

#include "syntax/WebAttribute.h"
#include "syntax/WebInstance.h"
#include "syntax/WebRangeWord.h"
#include "syntax/WebTypes.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TWebBase;
class TWebEngineOptions;
class TWebCssScanner;
class TWebEsScanner;
class TWebPhpScanner;

// The engine's attributes in creation order (the order of the colour settings table).
enum class TWebAttri : quint8
{
    MLWhitespace,
    MLComment,
    MLText,
    MLEscape,
    MLSymbol,
    MLTag,
    MLTagName,
    MLTagNameUndef,
    MLTagKey,
    MLTagKeyUndef,
    MLTagKeyValue,
    MLTagKeyValueQuoted,
    MLError,
    CssWhitespace,
    CssRulesetWhitespace,
    CssSelector,
    CssSelectorUndef,
    CssSelectorClass,
    CssSelectorId,
    CssSpecial,
    CssComment,
    CssProp,
    CssPropUndef,
    CssVal,
    CssValUndef,
    CssValString,
    CssValNumber,
    CssSymbol,
    CssError,
    EsWhitespace,
    EsIdentifier,
    EsKey,
    EsComment,
    EsString,
    EsNumber,
    EsSymbol,
    EsError,
    PhpWhitespace,
    PhpCliInlineText,
    PhpIdentifier,
    PhpKey,
    PhpFunction,
    PhpVariable,
    PhpConst,
    PhpMethod,
    PhpString,
    PhpStringSpecial,
    PhpComment,
    PhpDocComment,
    PhpDocCommentTag,
    PhpSymbol,
    PhpNumber,
    PhpError,
    Inactive,
    Count
};

inline constexpr int WebAttriCount = int(TWebAttri::Count);
static_assert(WebAttriCount == 54);

class TWebEngine : public QObject
{
    Q_OBJECT

public:
    explicit TWebEngine(QObject *owner = nullptr);
    ~TWebEngine() override;

    // ---- options and highlighters ------------------------------------------------------------
    TWebEngineOptions *Options() const { return FOptions.get(); }
    const TWebOptions &OptionsRecord() const { return FOptionsRecord; }

    void RegisterHighlighter(TWebBase *h);
    void UnregisterHighlighter(TWebBase *h);
    // Every registered highlighter reloads its options and repaints, in registration order.
    void NotifyHighlighters();
    const QList<TWebBase *> &Highlighters() const { return FHighlighters; }

    // ---- attributes ----------------------------------------------------------------------------
    TWebAttribute *Attri(TWebAttri a) const { return FAttributes[size_t(a)].get(); }
    TWebAttribute *InactiveAttri() const { return Attri(TWebAttri::Inactive); }
    // Writing an attribute takes over its colours and style.
    void SetAttri(TWebAttri a, const TWebAttribute &value) { Attri(a)->Assign(value); }
    // The registry: every attribute, sorted by name without regard to case.
    int AttributeCount() const { return int(FRegistry.size()); }
    TWebAttribute *AttributeAt(int index) const;
    TWebAttribute *AttributeByName(const QString &name) const;
    // Adds to the registry; refuses (false) a name that is already there.
    bool AddAttribute(TWebAttribute *attribute);
    // The attribute that paints a token kind (none for stkNull or an unknown kind).
    TWebAttribute *KindAttribute(int kind) const
    {
        return uint(kind) < uint(WebTokenKindCount) ? FKindTable[size_t(kind)] : nullptr;
    }
    // Entry 13 (stkCssWhitespace) follows the CSS range: the CSS scanner rewrites it.
    void SetKindAttribute(int kind, TWebAttribute *attribute);

    // Heredoc identifiers the PHP scanner codes by index (sorted, case-sensitive).
    const QStringList &PhpHereDocList() const { return FPhpHereDocList; }

    // ---- the scan cycle (all on the current instance)
    // ---------------------------------------------
    void SetInstance(TWebInstance *instance) { I = instance; }
    TWebInstance *Instance() const { return I; }

    // Starts a line: a private 8-bit copy (a NUL inside becomes a space), Run 0, the language
    // from the range word.
    void SetLine(QByteArrayView line, int lineNumber);
    // The same from UTF-16 text: each unit up to 0xFF is that byte, every other unit reads "a".
    void SetLine(const QChar *text, qsizetype length, int lineNumber);
    // Scans one token.
    void Next()
    {
        I->Switched = 0;
        (this->*(I->ScanProc))();
    }
    QByteArray GetTokenText() const;
    // Whether a scanner owes the instance's next token a step it keeps outside the instance's
    // record (the CSS whitespace attribute after leaving a ruleset): a state taken there could
    // not be gone on from alone.
    bool HoldsPendingStep(const TWebInstance *instance) const;
    // The instance goes on from a state kept along its line instead of from the line's start:
    // what the scanners keep about the line it read last is dropped, and the CSS whitespace kind
    // takes the attribute it had when the state was kept.
    void ResumeInstance(const TWebInstance *instance, TWebAttribute *cssWhitespace);
    void SetLanguage(quint8 language, bool clearRange, bool startsAfter, bool deferred);
    void InstallLanguage(bool clearRange);
    void RunDeferredSwitch();
    void SetNullToken() { I->TokenKind = stkNull; }
    // True at the NUL after the line; with makeToken the token becomes stkNull.
    bool CheckEol(bool makeToken)
    {
        if (I->Line[I->Run] != 0)
            return false;
        if (makeToken)
            SetNullToken();
        return true;
    }

    // ---- range word fields of the current instance ---------------------------------------------
    bool GetRangeBit(unsigned n) const { return WebRange::bit(I->Range, n); }
    void SetRangeBit(unsigned n, bool on) { I->Range = WebRange::setBit(I->Range, n, on); }
    quint32 GetRangeInt(unsigned len, unsigned shift) const
    {
        return WebRange::get(I->Range, WebRange::Field{shift, len});
    }
    void SetRangeInt(unsigned len, unsigned shift, quint32 value)
    {
        I->Range = WebRange::set(I->Range, WebRange::Field{shift, len}, value);
    }
    quint32 GetField(WebRange::Field f) const { return WebRange::get(I->Range, f); }
    void SetField(WebRange::Field f, quint32 value)
    {
        I->Range = WebRange::set(I->Range, f, value);
    }
    quint8 GetMLRange() const { return quint8(GetField(WebRange::MLRange)); }
    void SetMLRange(quint32 r) { SetField(WebRange::MLRange, r & 0x7F); }
    quint32 GetTagIdField() const { return GetField(WebRange::MLTagId); }
    void SetTagIdField(quint32 v) { SetField(WebRange::MLTagId, v); }

    // ---- markup keyword lookups (the current token, TokenPos up to Run) -------------------------
    quint8 MLTagLookup();
    quint8 MLAttrLookup();
    int MLEntityLookup(int start, int length);
    bool MLTagCheck(int id);
    bool MLAttrCheck(int id);
    bool MLEntityCheck(int id);

    // ---- the markup scanner ----------------------------------------------------------------
    void MLNext();

    // ---- hook points of the other scanners
    // --------------------------------------------------------- CSS (TWebCssScanner): the scan
    // procedure of slCss, and the language installation, which picks the whitespace attribute by
    // the CSS range and rewrites kind-table entry 13.
    void CssNext();
    void CssInstall();
    // JavaScript (TWebEsScanner): the scan procedure of slEs.
    void EsNext();
    // PHP (TWebPhpScanner): the scan procedure of the PHP languages, the inline text of a PHP
    // file, and the block start and end that the markup, CSS and JavaScript scanners call.
    void PhpNext();
    void PhpCliInlineText();
    bool PhpCheckBegin(bool act);
    void PhpBegin(int mode);
    void PhpEnd(bool immediate);

    TWebCssScanner &Css() const { return *FCss; }
    TWebEsScanner &Es() const { return *FEs; }
    TWebPhpScanner &Php() const { return *FPhp; }

    // The scan state being worked on. Scanners read and write it directly.
    TWebInstance *I = nullptr;

private:
    using MLRangeProc = void (TWebEngine::*)();

    void createAttributes();
    void HookAttributes();
    void MLInit();

    // markup range procedures
    void MLRangeTextProc();
    void MLRangeCommentProc();
    void MLRangeCommentCloseProc();
    void MLRangeTagProc();
    void MLRangeTagCloseProc();
    void MLRangeDoctypeProc();
    void MLRangeCDATAProc();
    void MLRangeTagKeyProc();
    void MLRangeTagKeyEqProc();
    void MLRangeTagKeyValueProc();
    void MLRangeTagKeyValueQuoted1Proc();
    void MLRangeTagKeyValueQuoted2Proc();
    void MLAmpProc();
    void MLLessProc();
    void MLWhitespace();
    bool MLPrologue();
    void MLQuotedValue(uchar quote);
    void MLCommentBody();
    void MLCommentCloseBody();
    void MLDoctypeString(uchar quote);
    void MLEndOfOpeningTag();
    bool MLPhpOpensAt(int pos);

    TWebOptions FOptionsRecord;
    std::unique_ptr<TWebEngineOptions> FOptions;
    QList<TWebBase *> FHighlighters;
    QStringList FPhpHereDocList;
    std::array<std::unique_ptr<TWebAttribute>, WebAttriCount> FAttributes;
    std::vector<TWebAttribute *> FRegistry;
    std::array<TWebAttribute *, WebTokenKindCount> FKindTable{};
    std::array<MLRangeProc, WebMLRangeCount> FMLRangeProcs{};
    std::unique_ptr<TWebCssScanner> FCss;
    std::unique_ptr<TWebEsScanner> FEs;
    std::unique_ptr<TWebPhpScanner> FPhp;
};
