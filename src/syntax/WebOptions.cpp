/*
 * Edits a TWebOptions record through setters that keep the derived markup version in step and
 * report changes to the owner. While an engine's record is followed, the setters for versions and
 * PHP tags do nothing, and UpdateFromEngineOptions copies those values in instead. The descendants
 * differ in how they derive MLVersion and in which properties they publish. A separate helper
 * converts text to the 8-bit form that the scanners read.
 */
#include "syntax/WebOptions.h"

// Resets the whole record, so values put in it earlier are lost. A virtual call made here would
// reach only the base's empty UpdateMLVersion, so descendants that derive MLVersion call it in
// their own constructors.
TWebOptionsBase::TWebOptionsBase(TWebOptions *record) : FRecord(record)
{
    *FRecord = TWebOptions{};
}

void TWebOptionsBase::SetHtmlVersion(TWebHtmlVersion v)
{
    if (FollowsEngine())
        return;
    FRecord->HtmlVersion = v;
    // Runs before DoChange, so the change handler finds MLVersion already matching the new
    // version.
    UpdateMLVersion();
    DoChange();
}

void TWebOptionsBase::SetWmlVersion(TWebWmlVersion v)
{
    if (FollowsEngine())
        return;
    FRecord->WmlVersion = v;
    UpdateMLVersion();
    DoChange();
}

void TWebOptionsBase::SetCssVersion(TWebCssVersion v)
{
    if (FollowsEngine())
        return;
    FRecord->CssVersion = v;
    DoChange();
}

void TWebOptionsBase::SetPhpVersion(TWebPhpVersion v)
{
    if (FollowsEngine())
        return;
    FRecord->PhpVersion = v;
    DoChange();
}

void TWebOptionsBase::SetPhpShortOpenTag(bool on)
{
    if (FollowsEngine())
        return;
    FRecord->PhpShortOpenTag = on;
    DoChange();
}

void TWebOptionsBase::SetPhpAspTags(bool on)
{
    if (FollowsEngine())
        return;
    FRecord->PhpAspTags = on;
    DoChange();
}

void TWebOptionsBase::SetPhpEmbeded(bool on)
{
    FRecord->PhpEmbeded = on;
    DoChange();
}

void TWebOptionsBase::SetCssEmbeded(bool on)
{
    FRecord->CssEmbeded = on;
    DoChange();
}

void TWebOptionsBase::SetEsEmbeded(bool on)
{
    FRecord->EsEmbeded = on;
    DoChange();
}

void TWebOptionsBase::SetUseEngineOptions(bool on)
{
    if (on == FUseEngineOptions)
        return;
    FUseEngineOptions = on;
    // Copies only when following has just begun. When it is switched off, the record keeps the
    // values last copied from the engine, and the setters work on them again.
    UpdateFromEngineOptions();
    DoChange();
}

void TWebOptionsBase::SetEngineOptions(const TWebOptions *engineRecord)
{
    // Compares addresses, not contents: after a change inside the same engine record,
    // UpdateFromEngineOptions has to be called instead.
    if (engineRecord == FEngineRecord)
        return;
    FEngineRecord = engineRecord;
    // On detaching this is false, so the last copied values stay and no change is reported.
    if (FollowsEngine()) {
        UpdateFromEngineOptions();
        DoChange();
    }
}

void TWebOptionsBase::UpdateFromEngineOptions()
{
    if (!FollowsEngine())
        return;
    FRecord->HtmlVersion = FEngineRecord->HtmlVersion;
    FRecord->WmlVersion = FEngineRecord->WmlVersion;
    // MLVersion is derived again, not copied, because each class works it out in its own way. No
    // change is reported from this method; the setters that call it do that themselves.
    UpdateMLVersion();
    FRecord->CssVersion = FEngineRecord->CssVersion;
    FRecord->PhpVersion = FEngineRecord->PhpVersion;
    FRecord->PhpShortOpenTag = FEngineRecord->PhpShortOpenTag;
    FRecord->PhpAspTags = FEngineRecord->PhpAspTags;
}

void TWebOptionsBase::AssignTo(TWebOptionsBase &dest) const
{
    if (&dest == this)
        return;
    const TWebOptions src = *FRecord; // the destination's change handlers may touch ours
    // Each setter reports its own change, so the destination's handler can run several times and
    // see a half-copied state.
    dest.SetHtmlVersion(src.HtmlVersion);
    dest.SetWmlVersion(src.WmlVersion);
    dest.SetCssVersion(src.CssVersion);
    dest.SetPhpVersion(src.PhpVersion);
    dest.SetPhpShortOpenTag(src.PhpShortOpenTag);
    dest.SetPhpAspTags(src.PhpAspTags);
    dest.SetPhpEmbeded(src.PhpEmbeded);
    dest.SetCssEmbeded(src.CssEmbeded);
    dest.SetEsEmbeded(src.EsEmbeded);
    // Comes last: switched on earlier, with an engine attached, it would make the destination
    // ignore the version and PHP tag setters.
    dest.SetUseEngineOptions(FUseEngineOptions);
}

void TWebOptionsBase::DoChange()
{
    if (FOnChange)
        FOnChange();
}

// ---- descendants
// -----------------------------------------------------------------------------------

TWebHtmlOptions::TWebHtmlOptions(TWebOptions *record) : TWebOptionsBase(record)
{
    UpdateMLVersion();
}

void TWebHtmlOptions::UpdateMLVersion()
{
    FRecord->MLVersion = quint8(FRecord->HtmlVersion);
}

QStringList TWebHtmlOptions::PublishedProperties() const
{
    return {"HtmlVersion", "CssVersion", "PhpVersion", "PhpShortOpenTag", "PhpAspTags",
            "CssEmbeded",  "PhpEmbeded", "EsEmbeded",  "UseEngineOptions"};
}

TWebSmartyOptions::TWebSmartyOptions(TWebOptions *record) : TWebOptionsBase(record)
{
    UpdateMLVersion();
    // Set after the base constructor has reset the record, which would otherwise wipe them.
    FRecord->SmartyLDelim = "{";
    FRecord->SmartyRDelim = "}";
}

void TWebSmartyOptions::UpdateMLVersion()
{
    FRecord->MLVersion = quint8(FRecord->HtmlVersion);
}

QStringList TWebSmartyOptions::PublishedProperties() const
{
    return {"SmartyLDelim", "SmartyRDelim", "HtmlVersion", "CssVersion",
            "PhpVersion",   "CssEmbeded",   "EsEmbeded",   "UseEngineOptions"};
}

QString TWebSmartyOptions::SmartyLDelim() const
{
    return QString::fromLatin1(FRecord->SmartyLDelim);
}

QString TWebSmartyOptions::SmartyRDelim() const
{
    return QString::fromLatin1(FRecord->SmartyRDelim);
}

void TWebSmartyOptions::SetSmartyLDelim(const QString &value)
{
    QByteArray v = WebTo8Bit(value);
    // "%" is stored as "{%", while "{{" stays as it is; an empty value becomes "{", so the
    // delimiter is never empty.
    if (!v.startsWith('{'))
        v.prepend('{');
    FRecord->SmartyLDelim = v;
}

void TWebSmartyOptions::SetSmartyRDelim(const QString &value)
{
    QByteArray v = WebTo8Bit(value);
    if (!v.startsWith('}'))
        v.prepend('}');
    FRecord->SmartyRDelim = v;
}

TWebWmlOptions::TWebWmlOptions(TWebOptions *record) : TWebOptionsBase(record)
{
    UpdateMLVersion();
}

void TWebWmlOptions::UpdateMLVersion()
{
    // WML versions share one number range with the other markup versions and are shifted to their
    // place in it: WmlVersion 2 gives WebMLVersionWmlFirst + 2.
    FRecord->MLVersion = quint8(WebMLVersionWmlFirst + FRecord->WmlVersion);
}

QStringList TWebWmlOptions::PublishedProperties() const
{
    return {"WmlVersion", "PhpVersion", "PhpShortOpenTag",
            "PhpAspTags", "PhpEmbeded", "UseEngineOptions"};
}

TWebXmlOptions::TWebXmlOptions(TWebOptions *record) : TWebOptionsBase(record)
{
    UpdateMLVersion();
}

void TWebXmlOptions::UpdateMLVersion()
{
    FRecord->MLVersion = WebMLVersionXml;
}

QStringList TWebXmlOptions::PublishedProperties() const
{
    return {"PhpVersion", "PhpShortOpenTag", "PhpAspTags", "PhpEmbeded", "UseEngineOptions"};
}

QStringList TWebCssOptions::PublishedProperties() const
{
    return {"HtmlVersion", "CssVersion", "PhpVersion",      "PhpShortOpenTag",
            "PhpAspTags",  "PhpEmbeded", "UseEngineOptions"};
}

QStringList TWebEsOptions::PublishedProperties() const
{
    return {"PhpVersion", "PhpShortOpenTag", "PhpAspTags", "PhpEmbeded", "UseEngineOptions"};
}

QStringList TWebPhpCliOptions::PublishedProperties() const
{
    return {"PhpVersion", "PhpShortOpenTag", "PhpAspTags", "UseEngineOptions"};
}

QStringList TWebPhpPlainOptions::PublishedProperties() const
{
    return {"PhpVersion", "UseEngineOptions"};
}

// Keeps the base's empty UpdateMLVersion, so MLVersion stays at its default here; the options that
// follow this record derive their own.
TWebEngineOptions::TWebEngineOptions(TWebOptions *record) : TWebOptionsBase(record) {}

QStringList TWebEngineOptions::PublishedProperties() const
{
    return {"HtmlVersion", "WmlVersion",      "CssVersion",
            "PhpVersion",  "PhpShortOpenTag", "PhpAspTags"};
}

// Writes one byte for each UTF-16 unit, so positions in the bytes and in the text agree. U+00E9
// stays 0xE9, U+20AC becomes "a", and a surrogate pair becomes "aa".
QByteArray WebTo8Bit(const QString &text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        out[i] = u <= 0xFF ? char(u) : 'a';
    }
    return out;
}
