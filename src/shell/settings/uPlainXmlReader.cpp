/*
 * Splits a small XML document of plain elements and text into a flat list of start, text and end
 * items, then lets a caller walk that list with methods named like those of QXmlStreamReader. Read
 * does all the checking up front and returns false for anything outside the shape, such as
 * attributes, comments, CDATA or deeper nesting. The walking methods share FAt, which is one past
 * the current item and 0 before the first. FError, set by readElementText on an unexpected child,
 * stops readNextStartElement from then on.
 */
#include "shell/settings/uPlainXmlReader.h"

#include <QUtf8StringView>

#include <cstring>

namespace {

// The most elements open at once; a start tag met with four open is refused, even a self-closing
// one.
constexpr int kMaxDepth = 4;

bool isNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isNameLetter(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// A character XML 1.0 can hold, given by a reference.
bool isXmlChar(uint c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The character an entity or character reference at `p` (after the '&') stands for, and the
// reference's end after its ';'; false for any other entity.
bool readReference(const char *&p, const char *end, QString *out)
{
    const char *semi = static_cast<const char *>(std::memchr(p, ';', size_t(end - p)));
    // Caps the reference body at ten characters, which leaves room for the longest plain spelling,
    // "#x10FFFF".
    if (!semi || semi - p > 10)
        return false;
    const QByteArrayView ref(p, semi - p);
    p = semi + 1;
    static const struct
    {
        const char *name;
        char value;
    } named[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto &entity : named) {
        if (ref == entity.name) {
            out->append(QLatin1Char(entity.value));
            return true;
        }
    }
    if (ref.size() < 2 || ref[0] != '#')
        return false;
    const bool hex = ref[1] == 'x';
    const QByteArrayView digits = ref.sliced(hex ? 2 : 1);
    if (digits.isEmpty())
        return false;
    uint c = 0;
    for (char d : digits) {
        int v = -1;
        if (d >= '0' && d <= '9')
            v = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            v = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            v = d - 'A' + 10;
        // Testing the range before each multiplication keeps c from overflowing; a last digit that
        // takes it too high is caught by isXmlChar. For "#x41", c goes 0, 4, 0x41, which is 'A'.
        if (v < 0 || c > 0x10FFFF)
            return false;
        c = c * (hex ? 16 : 10) + uint(v);
    }
    if (!isXmlChar(c))
        return false;
    // Above 0xFFFF this appends two UTF-16 units, a surrogate pair.
    const char32_t u = c;
    out->append(QString::fromUcs4(&u, 1));
    return true;
}

// The text from `p` up to the next '<' (or the end), its references resolved; false when it
// holds what the plain shape leaves out.
bool readText(const char *&p, const char *end, QString *out)
{
    const char *start = p;
    bool plain = true; // ASCII without references
    for (; p < end && *p != '<'; ++p) {
        const uchar c = uchar(*p);
        if (c < 0x20 && c != '\t' && c != '\n')
            return false; // a carriage return, or a character XML cannot hold
        // The else branch refuses a bare "]]>", which XML does not allow in text; the distance
        // test keeps the look back inside this run.
        if (c == '&' || c >= 0x80)
            plain = false;
        else if (c == '>' && p - start >= 2 && p[-1] == ']' && p[-2] == ']')
            return false;
    }
    if (plain) {
        *out = QString::fromLatin1(start, p - start);
        return true;
    }
    out->reserve(p - start);
    // Decodes the stretches between references. Cutting at '&' cannot split a multi-byte
    // character, because UTF-8 uses no ASCII byte inside one.
    for (const char *q = start; q < p;) {
        const char *amp = static_cast<const char *>(std::memchr(q, '&', size_t(p - q)));
        const char *runEnd = amp ? amp : p;
        const QString run = QString::fromUtf8(q, runEnd - q);
        if (run.contains(QChar(0xFFFE)) || run.contains(QChar(0xFFFF)))
            return false;
        out->append(run);
        q = runEnd;
        if (amp) {
            ++q;
            // The limit is p, the end of this text, so a ';' beyond the next '<' cannot complete a
            // reference.
            if (!readReference(q, p, out))
                return false;
        }
    }
    return true;
}

// An element name at `p`; ASCII letters, digits, '_', '-' and '.' only.
bool readName(const char *&p, const char *end, QByteArrayView *out)
{
    const char *start = p;
    if (p == end || !isNameStart(*p))
        return false;
    while (p < end && isNameLetter(*p))
        ++p;
    *out = QByteArrayView(start, p - start);
    return true;
}

} // namespace

bool TPlainXmlReader::Read(const QByteArray &bytes)
{
    FItems.clear();
    FAt = 0;
    FError = false;
    // Bytes that are not UTF-8 are an error to QXmlStreamReader, not text.
    if (!QUtf8StringView(bytes).isValidUtf8())
        return false;
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    static const char declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const size_t declarationSize = sizeof declaration - 1;
    // Only this exact spelling of the declaration is accepted; another one, say with single
    // quotes, is refused below.
    if (size_t(end - p) >= declarationSize && std::memcmp(p, declaration, declarationSize) == 0)
        p += declarationSize;
    else if (end - p >= 2 && p[0] == '<' && p[1] == '?')
        return false;

    // A rough guess of one item per 16 bytes; it affects only how often the vector grows.
    FItems.reserve(size_t(bytes.size() / 16));
    // Names of the elements still open, innermost last. They are views into bytes, so they hold
    // only while Read runs.
    std::vector<QByteArrayView> open;
    bool rootDone = false;
    while (p < end) {
        if (*p != '<') {
            QString text;
            if (!readText(p, end, &text))
                return false;
            if (open.empty()) {
                // Outside the root element only white space may stand.
                for (QChar c : std::as_const(text)) {
                    if (c != u' ' && c != u'\t' && c != u'\n')
                        return false;
                }
                continue;
            }
            // White space between elements is kept as text items too; readNextStartElement passes
            // over them.
            FItems.push_back({TToken::Text, std::move(text)});
            continue;
        }
        ++p;
        if (p < end && *p == '/') {
            ++p;
            QByteArrayView name;
            if (!readName(p, end, &name))
                return false;
            while (p < end && isSpace(*p))
                ++p;
            // An end tag must name the innermost open element, so "<a><b></a>" fails here.
            if (p == end || *p != '>' || open.empty() || open.back() != name)
                return false;
            ++p;
            open.pop_back();
            FItems.push_back({TToken::End, QString()});
            rootDone = open.empty();
            continue;
        }
        QByteArrayView name;
        if (rootDone || !readName(p, end, &name))
            return false; // a second root, a comment, a processing instruction or CDATA
        while (p < end && isSpace(*p))
            ++p;
        const bool empty = p < end && *p == '/';
        if (empty)
            ++p;
        if (p == end || *p != '>')
            return false; // attributes
        ++p;
        if (open.size() >= kMaxDepth)
            return false;
        // A self-closing element gives a start and an end item, so the walking methods see no
        // difference between "<a/>" and "<a></a>".
        FItems.push_back({TToken::Start, QString::fromLatin1(name)});
        if (empty)
            FItems.push_back({TToken::End, QString()});
        else
            open.push_back(name);
        // True at once when the root itself is self-closing, as nothing was pushed.
        rootDone = open.empty();
    }
    // Catches elements left open and input without a root, empty input included.
    if (!open.empty() || !rootDone) {
        FItems.clear();
        return false;
    }
    return true;
}

bool TPlainXmlReader::next()
{
    if (FAt >= FItems.size())
        return false;
    ++FAt;
    return true;
}

// A false return has consumed the parent's end item, which is what ends a loop over children. Each
// child found must be read with readElementText or passed with skipCurrentElement before the next
// call, or the search goes down into that child.
bool TPlainXmlReader::readNextStartElement()
{
    while (!FError && next()) {
        const TToken token = FItems[FAt - 1].token;
        if (token == TToken::Start)
            return true;
        if (token == TToken::End)
            return false;
    }
    return false;
}

QStringView TPlainXmlReader::name() const
{
    if (FAt == 0 || FItems[FAt - 1].token != TToken::Start)
        return {};
    // The view points into the stored item, so it must not be used after another Read.
    return FItems[FAt - 1].text;
}

// Must be called on a start item, otherwise it returns empty text without moving. On success the
// current item is the matching end.
QString TPlainXmlReader::readElementText(QXmlStreamReader::ReadElementTextBehaviour behaviour)
{
    QString result;
    if (FAt == 0 || FItems[FAt - 1].token != TToken::Start)
        return result;
    while (next()) {
        const TItem &item = FItems[FAt - 1];
        if (item.token == TToken::Text) {
            result += item.text;
        } else if (item.token == TToken::End) {
            return result;
        } else if (behaviour == QXmlStreamReader::SkipChildElements) {
            skipCurrentElement();
        } else if (behaviour == QXmlStreamReader::IncludeChildElements) {
            // The child's start item is current here, as the nested call requires, and the call
            // stops at the child's end.
            result += readElementText(behaviour);
        } else {
            FError = true;
            return result;
        }
    }
    return result;
}

void TPlainXmlReader::skipCurrentElement()
{
    // Counts the current element as already open. In "<a><b/></a>", starting on a, depth goes 2,
    // 1, 0 and the walk stops on a's end.
    int depth = 1;
    while (depth && next()) {
        const TToken token = FItems[FAt - 1].token;
        if (token == TToken::Start)
            ++depth;
        else if (token == TToken::End)
            --depth;
    }
}
