#pragma once

// The options objects: each edits one TWebOptions record (a highlighter's, inside its scan state,
// or the engine's own). A highlighter's options follow the engine's record while
// UseEngineOptions is on and an engine is attached; the embedding flags and the Smarty
// delimiters always stay the highlighter's own.

#include "syntax/WebTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

class TWebOptionsBase
{
public:
    explicit TWebOptionsBase(TWebOptions *record);
    virtual ~TWebOptionsBase() = default;
    TWebOptionsBase(const TWebOptionsBase &) = delete;
    TWebOptionsBase &operator=(const TWebOptionsBase &) = delete;

    const TWebOptions &Record() const { return *FRecord; }

    quint8 MLVersion() const { return FRecord->MLVersion; }
    TWebHtmlVersion HtmlVersion() const { return FRecord->HtmlVersion; }
    TWebWmlVersion WmlVersion() const { return FRecord->WmlVersion; }
    TWebCssVersion CssVersion() const { return FRecord->CssVersion; }
    TWebPhpVersion PhpVersion() const { return FRecord->PhpVersion; }
    bool PhpShortOpenTag() const { return FRecord->PhpShortOpenTag; }
    bool PhpAspTags() const { return FRecord->PhpAspTags; }
    bool PhpEmbeded() const { return FRecord->PhpEmbeded; }
    bool CssEmbeded() const { return FRecord->CssEmbeded; }
    bool EsEmbeded() const { return FRecord->EsEmbeded; }
    bool UseEngineOptions() const { return FUseEngineOptions; }

    // Versions and PHP tag options: ignored while the options follow the engine.
    void SetHtmlVersion(TWebHtmlVersion v);
    void SetWmlVersion(TWebWmlVersion v);
    void SetCssVersion(TWebCssVersion v);
    void SetPhpVersion(TWebPhpVersion v);
    void SetPhpShortOpenTag(bool on);
    void SetPhpAspTags(bool on);
    // Embedding flags: always the highlighter's own.
    void SetPhpEmbeded(bool on);
    void SetCssEmbeded(bool on);
    void SetEsEmbeded(bool on);
    void SetUseEngineOptions(bool on);

    // Attaches the engine's record (nullptr detaches).
    void SetEngineOptions(const TWebOptions *engineRecord);
    bool FollowsEngine() const { return FUseEngineOptions && FEngineRecord; }
    // Copies versions and PHP tag options from the engine's record while following it.
    void UpdateFromEngineOptions();
    // Sets the destination's options through its setters (so their rules apply there).
    void AssignTo(TWebOptionsBase &dest) const;
    void DoChange();

    // Derives MLVersion from the class's own version field.
    virtual void UpdateMLVersion() {}
    // The properties this class publishes, in stream order.
    virtual QStringList PublishedProperties() const = 0;

    // Called after every change; set once by the owner.
    void SetChangeEvent(std::function<void()> changed) { FOnChange = std::move(changed); }

protected:
    TWebOptions *FRecord;
    const TWebOptions *FEngineRecord = nullptr;
    bool FUseEngineOptions = false;

private:
    std::function<void()> FOnChange;
};

class TWebHtmlOptions : public TWebOptionsBase
{
public:
    explicit TWebHtmlOptions(TWebOptions *record);
    void UpdateMLVersion() override;
    QStringList PublishedProperties() const override;
};

class TWebSmartyOptions : public TWebOptionsBase
{
public:
    explicit TWebSmartyOptions(TWebOptions *record);
    void UpdateMLVersion() override;
    QStringList PublishedProperties() const override;

    QString SmartyLDelim() const;
    QString SmartyRDelim() const;
    // Stored with "{" (left) or "}" (right) in front unless the value starts with it already.
    void SetSmartyLDelim(const QString &value);
    void SetSmartyRDelim(const QString &value);
};

class TWebWmlOptions : public TWebOptionsBase
{
public:
    explicit TWebWmlOptions(TWebOptions *record);
    void UpdateMLVersion() override;
    QStringList PublishedProperties() const override;
};

class TWebXmlOptions : public TWebOptionsBase
{
public:
    explicit TWebXmlOptions(TWebOptions *record);
    void UpdateMLVersion() override;
    QStringList PublishedProperties() const override;
};

class TWebCssOptions : public TWebOptionsBase
{
public:
    using TWebOptionsBase::TWebOptionsBase;
    QStringList PublishedProperties() const override;
};

class TWebEsOptions : public TWebOptionsBase
{
public:
    using TWebOptionsBase::TWebOptionsBase;
    QStringList PublishedProperties() const override;
};

class TWebPhpCliOptions : public TWebOptionsBase
{
public:
    using TWebOptionsBase::TWebOptionsBase;
    QStringList PublishedProperties() const override;
};

class TWebPhpPlainOptions : public TWebOptionsBase
{
public:
    using TWebOptionsBase::TWebOptionsBase;
    QStringList PublishedProperties() const override;
};

// The engine's own options: never follow anything.
class TWebEngineOptions : public TWebOptionsBase
{
public:
    explicit TWebEngineOptions(TWebOptions *record);
    QStringList PublishedProperties() const override;
};

// 8-bit form of a text as the scanners see it: a unit above 0xFF reads "a".
QByteArray WebTo8Bit(const QString &text);
