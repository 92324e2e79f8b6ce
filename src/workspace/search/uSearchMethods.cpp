/*
 * Finds every match of a pattern in a text and builds the text that replaces one. Setting options
 * or a pattern prepares the matcher or compiles the expression; FindAll then reads that state and
 * appends to the caller's list. Wildcards are translated to a regular expression and run through
 * the same regex code. A change of options compiles the stored pattern again, so the two setters
 * may come in either order.
 */
#include "workspace/search/uSearchMethods.h"

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

void TSearchEngineObject::SetOptions(bool matchCase, bool wholeWord)
{
    FMatchCase = matchCase;
    FWholeWord = wholeWord;
    optionsChanged();
}

QString TSearchEngineObject::Replacement(const TSearchMatch &match,
                                         const QString &replaceText) const
{
    Q_UNUSED(match);
    return replaceText;
}

bool TSearchEngineObject::isWholeWord(QStringView text, int start, int length) const
{
    if (start > 0 && isWordChar(text[start - 1]))
        return false;
    const int end = start + length;
    // Both ends of the text count as word boundaries. "cat" at 0 in "cat_1" is refused because of
    // the "_" at index 3.
    return end >= text.size() || !isWordChar(text[end]);
}

bool TPlainTextSearch::SetPattern(const QString &pattern)
{
    FPattern = pattern;
    FMatcher.setPattern(pattern);
    return true;
}

void TPlainTextSearch::optionsChanged()
{
    FMatcher.setCaseSensitivity(FMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

bool TPlainTextSearch::SingleLine() const
{
    return !FPattern.contains(u'\n') && !FPattern.contains(u'\r');
}

void TPlainTextSearch::FindAll(QStringView text, QList<TSearchMatch> *matches) const
{
    const int length = int(FPattern.size());
    // An empty pattern would match with length 0, and the loop below would never advance.
    if (length == 0)
        return;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = FMatcher.indexIn(text, from);
        if (at < 0)
            return;
        if (FWholeWord && !isWholeWord(text, int(at), length)) {
            // Goes on one character further, not behind the refused match, as a good one may
            // overlap it: for "a a" in "ba a a" the match at 1 is refused, the one at 3 counts.
            from = at + 1;
            continue;
        }
        matches->append({int(at), length, {}});
        from = at + length;
    }
}

bool TRegexSearch::SetPattern(const QString &pattern)
{
    FPattern = pattern;
    optionsChanged();
    return FError.isEmpty();
}

void TRegexSearch::optionsChanged()
{
    FExpression.setPattern(expressionOf(FPattern));
    FExpression.setPatternOptions(FMatchCase ? QRegularExpression::NoPatternOption
                                             : QRegularExpression::CaseInsensitiveOption);
    FError = FExpression.isValid() ? QString() : FExpression.errorString();
    if (FError.isEmpty())
        FExpression.optimize();
}

void TRegexSearch::FindAll(QStringView text, QList<TSearchMatch> *matches) const
{
    if (FPattern.isEmpty() || !FExpression.isValid())
        return;
    qsizetype from = 0;
    while (from <= text.size()) {
        // Matching from an offset instead of on a cut-off text lets lookbehind and "^" still see
        // what comes before.
        const QRegularExpressionMatch m = FExpression.match(text, from);
        if (!m.hasMatch())
            return;
        const int start = int(m.capturedStart());
        const int length = int(m.capturedLength());
        // An empty match finds nothing; the search goes on one character further.
        if (length == 0 || (FWholeWord && !isWholeWord(text, start, length))) {
            from = start + 1;
            continue;
        }
        TSearchMatch match{start, length, {}};
        if (FSubstitutes)
            match.Captures = m.capturedTexts();
        matches->append(match);
        from = start + length;
    }
}

QString TRegexSearch::Replacement(const TSearchMatch &match, const QString &replaceText) const
{
    if (!FSubstitutes || !replaceText.contains(u'$'))
        return replaceText;
    QString result;
    for (qsizetype i = 0; i < replaceText.size(); ++i) {
        const QChar c = replaceText[i];
        int group = -1;
        qsizetype next = i;
        if (c == u'$' && i + 1 < replaceText.size()) {
            // Takes one digit only: "$12" is group 1 followed by the text "2".
            if (replaceText[i + 1].isDigit()) {
                group = replaceText[i + 1].digitValue();
                next = i + 1;
            } else if (replaceText[i + 1] == u'{') {
                const qsizetype close = replaceText.indexOf(u'}', i + 2);
                bool ok = false;
                // In "${12}" the digits lie between index 2 and the brace at 4. Without a closing
                // brace or a valid number the group stays -1 and the "$" is copied as text.
                const int n = close > 0 ? replaceText.mid(i + 2, close - i - 2).toInt(&ok) : -1;
                if (ok && n >= 0) {
                    group = n;
                    next = close;
                }
            }
        }
        if (group < 0) {
            result += c;
            continue;
        }
        // A group the match does not have gives an empty text.
        result += match.Captures.value(group);
        i = next;
    }
    return result;
}

// Escapes all but the two wildcards, so "a.b*" becomes "a\.b.*". The run is greedy: "a*c" finds
// "abcabc" as one match.
QString TWildcardSearch::WildcardToRegExpr(const QString &pattern)
{
    QString expression;
    for (const QChar c : pattern) {
        if (c == u'*')
            expression += QLatin1String(".*");
        else if (c == u'?')
            expression += QLatin1String(".?");
        else
            expression += QRegularExpression::escape(QString(c));
    }
    return expression;
}
