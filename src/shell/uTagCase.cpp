#include "shell/uTagCase.h"

namespace {

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isTagSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

QChar asciiCase(QChar c, bool upper)
{
    const char16_t u = c.unicode();
    if (upper && u >= u'a' && u <= u'z')
        return QChar(u - 32);
    if (!upper && u >= u'A' && u <= u'Z')
        return QChar(u + 32);
    return c;
}

// One pass over a text, copying it and changing the case of the names inside tags.
class TTagCaseScan
{
public:
    TTagCaseScan(const QString &text, bool upper) : FText(text), FUpper(upper) {}

    QString Run()
    {
        FResult.reserve(FText.size());
        qsizetype at = 0;
        while (at < FText.size()) {
            if (startsWith(at, u"<!--"))
                at = copyTo(at, skipPast(at + 2, u"-->")); // "<!-->" is a whole comment
            else if (startsWith(at, u"<![CDATA["))
                at = copyTo(at, skipPast(at + 9, u"]]>"));
            else if (startsWith(at, u"<?"))
                at = copyTo(at, skipPhp(at));
            else if (startsTag(at))
                at = tag(at);
            else
                FResult += FText[at++];
        }
        return FResult;
    }

private:
    bool startsWith(qsizetype at, QStringView s) const
    {
        return QStringView(FText).mid(at).startsWith(s);
    }
    bool startsTag(qsizetype at) const
    {
        if (FText[at] != u'<' || at + 1 >= FText.size())
            return false;
        const QChar next = FText[at + 1];
        if (isAsciiLetter(next))
            return true;
        return (next == u'/' || next == u'!') && at + 2 < FText.size() &&
               isAsciiLetter(FText[at + 2]);
    }
    qsizetype copyTo(qsizetype from, qsizetype to)
    {
        FResult += QStringView(FText).mid(from, to - from);
        return to;
    }
    // The position after the first `end` at or after `from`; the text's end when there is none.
    qsizetype skipPast(qsizetype from, QStringView end) const
    {
        const qsizetype e = QStringView(FText).indexOf(end, from);
        return e < 0 ? FText.size() : e + end.size();
    }

    // The position after the "?>" that ends the PHP block starting at `at`. A "?>" inside a
    // quoted string or a block comment does not end it; a line comment ends at the line's end
    // or at "?>".
    qsizetype skipPhp(qsizetype at) const
    {
        const qsizetype n = FText.size();
        qsizetype i = at + 2;
        while (i < n) {
            const QChar c = FText[i];
            if (c == u'?' && i + 1 < n && FText[i + 1] == u'>')
                return i + 2;
            if (c == u'\'' || c == u'"' || c == u'`') {
                ++i;
                while (i < n && FText[i] != c)
                    i += FText[i] == u'\\' ? 2 : 1;
                ++i;
            } else if (c == u'/' && i + 1 < n && FText[i + 1] == u'*') {
                i = skipPast(i + 2, u"*/");
            } else if (c == u'#' || (c == u'/' && i + 1 < n && FText[i + 1] == u'/')) {
                while (i < n && FText[i] != u'\n' && !startsWith(i, u"?>"))
                    ++i;
            } else {
                ++i;
            }
        }
        return n;
    }

    // A quoted or unquoted attribute value starting at `at`, copied as it stands; PHP blocks
    // inside it are skipped whole.
    qsizetype value(qsizetype at, QString &out) const
    {
        const qsizetype n = FText.size();
        const QChar quote = FText[at];
        const bool quoted = quote == u'"' || quote == u'\'';
        qsizetype i = quoted ? at + 1 : at;
        while (i < n) {
            if (startsWith(i, u"<?")) {
                i = skipPhp(i);
                continue;
            }
            const QChar c = FText[i];
            if (quoted ? c == quote : (isTagSpace(c) || c == u'>'))
                break;
            ++i;
        }
        if (quoted && i < n)
            ++i;
        out += QStringView(FText).mid(at, i - at);
        return i;
    }

    // The tag starting at `at`: names change case, values and PHP blocks stay. After an
    // opening script or style tag its contents are copied as they stand.
    qsizetype tag(qsizetype at)
    {
        const qsizetype n = FText.size();
        QString out;
        out += FText[at];
        qsizetype i = at + 1;
        const bool closing = FText[i] == u'/';
        if (FText[i] == u'/' || FText[i] == u'!')
            out += FText[i++];
        QString name;
        bool firstName = true;
        while (i < n && FText[i] != u'>') {
            const QChar c = FText[i];
            if (startsWith(i, u"<?")) {
                const qsizetype e = skipPhp(i);
                out += QStringView(FText).mid(i, e - i);
                i = e;
            } else if (c == u'"' || c == u'\'') {
                i = value(i, out);
            } else if (c == u'=') {
                out += FText[i++];
                while (i < n && isTagSpace(FText[i]))
                    out += FText[i++];
                if (i < n && FText[i] != u'>')
                    i = value(i, out);
            } else if (isTagSpace(c) || c == u'/') {
                out += FText[i++];
            } else {
                // A name: the tag's own, an attribute's or a word of a declaration.
                const qsizetype start = i;
                while (i < n && !isTagSpace(FText[i]) && FText[i] != u'>' && FText[i] != u'=' &&
                       FText[i] != u'/' && !startsWith(i, u"<?"))
                    out += asciiCase(FText[i++], FUpper);
                if (firstName)
                    name = FText.mid(start, i - start).toLower();
                firstName = false;
            }
        }
        if (i >= n) {
            // A tag without its ">": the rest of the text stays as it is.
            FResult += QStringView(FText).mid(at);
            return n;
        }
        out += FText[i++];
        FResult += out;
        const bool selfClosed = out.size() >= 2 && out[out.size() - 2] == u'/';
        if (!closing && !selfClosed && (name == u"script" || name == u"style"))
            i = copyTo(i, rawTextEnd(i, name));
        return i;
    }

    // Where the contents of a script or style element end: at its closing tag, whatever its
    // case, or at the text's end. PHP blocks inside are skipped whole.
    qsizetype rawTextEnd(qsizetype from, const QString &name) const
    {
        const QString end = QStringLiteral("</") + name;
        qsizetype i = from;
        while (i < FText.size()) {
            if (startsWith(i, u"<?"))
                i = skipPhp(i);
            else if (QStringView(FText).mid(i).startsWith(end, Qt::CaseInsensitive))
                return i;
            else
                ++i;
        }
        return i;
    }

    const QString &FText;
    const bool FUpper;
    QString FResult;
};

} // namespace

int PosFrom(const QString &pattern, const QString &text, int from)
{
    if (pattern.isEmpty() || text.isEmpty() || from < 1 || from > text.size() - pattern.size() + 1)
        return 0;
    return int(text.indexOf(pattern, from - 1)) + 1;
}

QString UpperCaseTags(const QString &text)
{
    return TTagCaseScan(text, true).Run();
}

QString LowerCaseTags(const QString &text)
{
    return TTagCaseScan(text, false).Run();
}
