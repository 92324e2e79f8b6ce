#pragma once

// The web highlighters: one class per kind of document, each attached to one TWebEngine and
// holding its own scan state and options. They are plain engine objects; the editor adapter
// drives them line by line:
//
//   h.SetRange(previous line's stored range, or h.ResetRange() on the first line);
//   h.SetLine(text, lineNumber);            // the first token is ready
//   while (!h.GetEol()) { ...GetTokenPos(), GetTokenLen(), GetTokenKind()...; h.Next(); }
//   store h.GetRange() for the next line.

#include "syntax/WebInstance.h"
#include "syntax/WebOptions.h"
#include "syntax/WebTypes.h"

#include <QObject>
#include <QString>

#include <climits>
#include <memory>
#include <vector>

class TWebAttribute;
class TWebEngine;

class TWebBase : public QObject
{
    Q_OBJECT

public:
    ~TWebBase() override;

    TWebEngine *Engine() const { return FEngine; }
    // Detaches from the old engine, attaches to the new one (nullptr: none) and its options.
    void SetEngine(TWebEngine *engine);

    bool ActiveHighlighterSwitch() const { return FActiveHighlighterSwitch; }
    void SetActiveHighlighterSwitch(bool on);
    TWebLanguages ActiveLanguages() const { return FActiveLanguages; }
    void SetActiveLanguages(TWebLanguages languages) { FActiveLanguages = languages; }

    TWebOptionsBase *BaseOptions() const { return FOptions.get(); }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool on);
    QString DefaultFilter() const { return FDefaultFilter; }
    void SetDefaultFilter(const QString &filter) { FDefaultFilter = filter; }
    quint8 BaseLanguage() const { return FInstance.BaseLanguage; }

    // ---- the editor's highlighter interface
    // --------------------------------------------------------
    int GetAttribCount() const;
    TWebAttribute *GetAttribute(int index) const;
    // 0 comment, 3 string, 4 whitespace attribute of the current language; others none.
    TWebAttribute *GetDefaultAttribute(int index) const;
    QString GetSampleSource() const { return GetSampleSourceText(); }
    virtual QString GetSampleSourceText() const = 0;
    virtual QString GetLanguageName() const = 0;
    QString GetFriendlyLanguageName() const { return GetLanguageName(); }

    // Takes a line and scans its first token.
    void SetLine(const QString &line, int lineNumber);
    // The same, and on a long line read before from the same range with the same text and
    // options, on at once to the state kept there at the last token that starts before `column`
    // (0-based): reading on with Next gives the tokens a read from the line's start would, from
    // that token on. For a look at a point far along a long line, which would otherwise read
    // every token before it again.
    void SetLineBefore(const QString &line, int lineNumber, int column);
    void DoSetLine(const QString &line, int lineNumber);
    // Lets go of the last line handed in and of the states kept along it. A reader whose lines
    // borrow their characters from a text (the parser's lines point into the file's text) calls
    // it before that text goes; the next SetLine reads on as usual.
    void DropLine();
    void Next();
    // Scans the next token from a column inside the current token instead of after it, in the
    // state the current token left: a reader that takes the token differently (PHP 8 reads "#["
    // as the start of an attribute, not of a comment) reads the rest of it again as code.
    void RescanFrom(int column);
    // Takes the "#" of an attribute ("#[", PHP 5 setting) and the rest of its line as one line
    // comment, as PHP read "#[" before attributes: for a reader that keeps such lines as they
    // stand. Any other token stays.
    void ReadAttributeAsComment();
    bool GetEol() const { return FInstance.TokenKind == stkNull; }
    quint32 GetRange() const { return FInstance.Range; }
    // Before SetLine, the range the line starts in. Inside a line it changes the scan, which
    // then keeps no state along the line.
    void SetRange(quint32 range)
    {
        FInstance.Range = range;
        FKeepAt = INT_MAX;
    }
    virtual void ResetRange() = 0;
    virtual void ResetActiveLanguages() = 0;

    TWebAttribute *GetTokenAttribute() const;
    TWebTokenKind GetTokenKind() const { return TWebTokenKind(FInstance.TokenKind); }
    int GetTokenKindOrdinal() const { return FInstance.TokenKind; }
    int GetTokenPos() const { return FInstance.TokenPos; }
    int GetTokenLen() const { return FInstance.Run - FInstance.TokenPos; }
    // The token's text from the line as handed in (characters above 0xFF included).
    QString GetToken() const;

    // ---- token queries (the state after the current token) --------------------------------------
    quint8 GetLanguage() const { return FInstance.Language; }
    int GetPhpKeywordId() const;
    int GetPhpFunctionId() const;
    int GetPhpSymbolId() const;
    int GetMLRange() const;
    int GetCssRange() const;
    int GetEsRange() const;
    int GetPhpRange() const;
    int GetCssPropertyId() const;
    // The language at a 1-based column of a line that starts in `range`, as a set: one language
    // for markup, CSS and JavaScript, all three PHP languages for PHP. Leaves the scan state at
    // that line.
    TWebLanguages GetActiveLanguagesAt(quint32 range, const QString &line, int lineNumber,
                                       int column);

    // Copies the engine's versions (when following it), re-derives the compare table, repaints.
    void ReloadOptions();

    // The scan state (tests, matching and the editor adapter read it).
    const TWebInstance &Instance() const { return FInstance; }
    // How many states are kept along the last long line read (tests).
    int KeptStates() const { return int(FKept.size()); }

signals:
    // The editors showing this highlighter must repaint.
    void HighlightChanged();

protected:
    TWebBase(quint8 baseLanguage, QObject *parent);
    // The construction steps that need the concrete class: run by each constructor's body.
    void Construct(std::unique_ptr<TWebOptionsBase> options, bool phpEmbeded, bool cssEmbeded,
                   bool esEmbeded);
    void optionsChanged();
    void updateCompareTable();

    TWebInstance FInstance;
    std::unique_ptr<TWebOptionsBase> FOptions;

private:
    TWebEngine *FEngine = nullptr;
    bool FActiveHighlighterSwitch = false;
    TWebLanguages FActiveLanguages = WebAllLanguages;
    bool FEnabled = true;
    QString FDefaultFilter;
    QString FLineText;
    int FStalledSteps = 0;

    // States kept along the last long line read from its start, one every few thousand
    // characters (at the first token from there that leaves nothing pending), with what they
    // hold for: the line's text, the range it started in, its number and the options.
    struct TKeptState
    {
        TWebInstance State; // without the line's copy
        qptrdiff TokenStart = -1;
        TWebAttribute *CssWhitespace = nullptr;
    };
    void startKeeping(quint32 range, int lineNumber);
    void keepState();
    void resume(const TKeptState &kept);
    std::vector<TKeptState> FKept;
    QString FKeptText;
    quint32 FKeptRange = 0;
    int FKeptLineNumber = -1;
    TWebOptions FKeptOptions;
    // The column from which the read under way keeps its next state (INT_MAX: it keeps none).
    int FKeepAt = INT_MAX;
};

// Base of the four markup highlighters.
class TWebMLSyn : public TWebBase
{
    Q_OBJECT

public:
    void ResetRange() override;
    void ResetActiveLanguages() override;
    // The 0-based tag id while in a tag name, a closing tag or inside a tag; else -1.
    int GetTagId() const;
    // -1 in a closing tag, 1 elsewhere in markup, 0 without engine or outside markup.
    int GetTagDirection() const;

protected:
    using TWebBase::TWebBase;
};

class TWebHtmlSyn : public TWebMLSyn
{
    Q_OBJECT

public:
    explicit TWebHtmlSyn(QObject *parent = nullptr);
    TWebHtmlOptions *Options() const { return static_cast<TWebHtmlOptions *>(FOptions.get()); }
    QString GetLanguageName() const override { return LanguageName(); }
    QString GetSampleSourceText() const override;
    static QString LanguageName() { return QStringLiteral("HTML/XHTML/XML"); }
};

class TWebSmartySyn : public TWebMLSyn
{
    Q_OBJECT

public:
    explicit TWebSmartySyn(QObject *parent = nullptr);
    TWebSmartyOptions *Options() const { return static_cast<TWebSmartyOptions *>(FOptions.get()); }
    QString GetLanguageName() const override { return LanguageName(); }
    QString GetSampleSourceText() const override;
    static QString LanguageName() { return QStringLiteral("Smarty"); }
};

class TWebWmlSyn : public TWebMLSyn
{
    Q_OBJECT

public:
    explicit TWebWmlSyn(QObject *parent = nullptr);
    TWebWmlOptions *Options() const { return static_cast<TWebWmlOptions *>(FOptions.get()); }
    QString GetLanguageName() const override { return LanguageName(); }
    QString GetSampleSourceText() const override;
    static QString LanguageName() { return QStringLiteral("TWeb: WML (+PHP)"); }
};

class TWebXmlSyn : public TWebMLSyn
{
    Q_OBJECT

public:
    explicit TWebXmlSyn(QObject *parent = nullptr);
    TWebXmlOptions *Options() const { return static_cast<TWebXmlOptions *>(FOptions.get()); }
    QString GetLanguageName() const override { return LanguageName(); }
    QString GetSampleSourceText() const override;
    static QString LanguageName() { return QStringLiteral("XML"); }
};

class TWebCssSyn : public TWebBase
{
    Q_OBJECT

public:
    explicit TWebCssSyn(QObject *parent = nullptr);
    TWebCssOptions *Options() const { return static_cast<TWebCssOptions *>(FOptions.get()); }
    void ResetRange() override;
    void ResetActiveLanguages() override;
    QString GetLanguageName() const override { return LanguageName(); }
    QString GetSampleSourceText() const override;
    static QString LanguageName() { return QStringLiteral("CSS"); }
};

class TWebEsSyn : public TWebBase
{
    Q_OBJECT

public:
    explicit TWebEsSyn(QObject *parent = nullptr);
    TWebEsOptions *Options() const { return static_cast<TWebEsOptions *>(FOptions.get()); }
    void ResetRange() override;
    void ResetActiveLanguages() override;
    QString GetLanguageName() const override { return LanguageName(); }
    QString GetSampleSourceText() const override;
    static QString LanguageName() { return QStringLiteral("JavaScript"); }
};

// A PHP file: markup language with the PHP file's base language, so text outside PHP blocks is
// inline text.
class TWebPhpCliSyn : public TWebBase
{
    Q_OBJECT

public:
    explicit TWebPhpCliSyn(QObject *parent = nullptr);
    TWebPhpCliOptions *Options() const { return static_cast<TWebPhpCliOptions *>(FOptions.get()); }
    void ResetRange() override;
    void ResetActiveLanguages() override;
    QString GetLanguageName() const override { return LanguageName(); }
    QString GetSampleSourceText() const override;
    static QString LanguageName() { return QStringLiteral("PHP"); }
};

// Plain PHP: starts inside PHP code; text after a PHP close tag is markup.
class TWebPhpPlainSyn : public TWebBase
{
    Q_OBJECT

public:
    explicit TWebPhpPlainSyn(QObject *parent = nullptr);
    TWebPhpPlainOptions *Options() const
    {
        return static_cast<TWebPhpPlainOptions *>(FOptions.get());
    }
    void ResetRange() override;
    void ResetActiveLanguages() override;
    QString GetLanguageName() const override { return LanguageName(); }
    QString GetSampleSourceText() const override;
    static QString LanguageName() { return QStringLiteral("PHP (Plain)"); }
};

// The placeable highlighter classes, in registration order (the Smarty one is not among them).
struct TWebHighlighterClass
{
    QString languageName;
    TWebBase *(*create)(QObject *parent);
};
const QList<TWebHighlighterClass> &WebHighlighterClasses();
