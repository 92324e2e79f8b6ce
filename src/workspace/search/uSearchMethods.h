#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringMatcher>

#include <memory>

// One match: 0-based start and length in UTF-16 code units of the searched text; for regular
// expressions also the captured texts (0 the whole match).
struct TSearchMatch
{
    int Start = 0;
    int Length = 0;
    QStringList Captures;
};

// A search method: finds every match of a pattern in a text and gives the text that replaces
// a match. One object per method is made once and reused; only the chosen one is configured.
// After configuration FindAll may be called from any thread.
class TSearchEngineObject
{
public:
    virtual ~TSearchEngineObject() = default;

    // Match case; whole words: a match must not have a letter, digit or "_" next to it.
    void SetOptions(bool matchCase, bool wholeWord);
    // False when the pattern cannot be used (an invalid regular expression): it then finds
    // nothing, and PatternError says why.
    virtual bool SetPattern(const QString &pattern) = 0;
    QString PatternError() const { return FError; }
    // Every match in the text, in order and not overlapping; empty matches are not counted.
    virtual void FindAll(QStringView text, QList<TSearchMatch> *matches) const = 0;
    // The text that replaces a match.
    virtual QString Replacement(const TSearchMatch &match, const QString &replaceText) const;
    // True when no match can contain a line break, so a whole text may be searched at once.
    virtual bool SingleLine() const = 0;

protected:
    virtual void optionsChanged() {}
    bool isWholeWord(QStringView text, int start, int length) const;

    bool FMatchCase = false;
    bool FWholeWord = false;
    QString FPattern;
    QString FError;
};

// Finds the text as it is.
class TPlainTextSearch : public TSearchEngineObject
{
public:
    bool SetPattern(const QString &pattern) override;
    void FindAll(QStringView text, QList<TSearchMatch> *matches) const override;
    bool SingleLine() const override;

protected:
    void optionsChanged() override;

private:
    QStringMatcher FMatcher;
};

// A regular expression; "$0" to "$9" and "${n}" in the replacement stand for captured texts.
class TRegexSearch : public TSearchEngineObject
{
public:
    bool SetPattern(const QString &pattern) override;
    void FindAll(QStringView text, QList<TSearchMatch> *matches) const override;
    QString Replacement(const TSearchMatch &match, const QString &replaceText) const override;
    bool SingleLine() const override { return false; }

protected:
    void optionsChanged() override;
    // The expression searched for a pattern.
    virtual QString expressionOf(const QString &pattern) const { return pattern; }
    bool FSubstitutes = true;

private:
    QRegularExpression FExpression;
};

// Wildcards: "*" any run of characters, "?" one character or none; everything else stands for
// itself. The replacement is taken as it is.
class TWildcardSearch : public TRegexSearch
{
public:
    TWildcardSearch() { FSubstitutes = false; }
    static QString WildcardToRegExpr(const QString &pattern);

protected:
    QString expressionOf(const QString &pattern) const override
    {
        return WildcardToRegExpr(pattern);
    }
};
