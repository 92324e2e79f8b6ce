#include "syntax/WebPhpScanner.h"

#include "syntax/WebEngine.h"
#include "syntax/WebPhpChars.h"

#include <QLatin1StringView>
#include <QString>

// The PHP constructs that may span lines: block and template comments, doc comments with their
// tags, the three quoted strings with escapes and embedded variables, and heredoc text.

using namespace WebPhpChars;

namespace {

constexpr std::array<quint8, 256> makeCrc8Table()
{
    std::array<quint8, 256> t{};
    for (int i = 0; i < 256; ++i) {
        quint8 crc = quint8(i);
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
        t[size_t(i)] = crc;
    }
    return t;
}

constexpr std::array<quint8, 256> Crc8Table = makeCrc8Table();

} // namespace

quint8 TWebPhpScanner::HereDocCrc8(QByteArrayView name)
{
    auto crc = quint8(name.size() & 0xFF);
    for (char c : name)
        crc = Crc8Table[quint8(crc ^ uchar(c))];
    return crc;
}

// ---- comments ---------------------------------------------------------------------------------

void TWebPhpScanner::rangeComment()
{
    TWebInstance &s = S();
    s.TokenKind = stkPhpComment;
    const uchar *L = s.Line;
    if (!isSmarty()) {
        for (;;) {
            const uchar c = L[s.Run];
            if (c == 0)
                return;
            if (c == '*' && L[s.Run + 1] == '/') {
                s.Run += 2;
                SetRange(sprCode);
                return;
            }
            ++s.Run;
        }
    }
    // A template comment ends at "*" and the right delimiter.
    for (;;) {
        const uchar c = L[s.Run];
        if (c == 0)
            return;
        ++s.Run;
        if (c == '*' && textAt(s.Run, s.Options.SmartyRDelim)) {
            s.Run += int(s.Options.SmartyRDelim.size());
            End(false);
            return;
        }
    }
}

// Where a doc tag at TokenPos stands on its line: first after the leading "*", later on such a
// line, or on a line without a leading "*". Only tabs and spaces count as blanks here. The
// column after the leading "*" is found once per line and instance (a line of many tags with a
// long indent stays linear); the cache is dropped whenever a line's PHP scanning starts.
int TWebPhpScanner::docLeadingTag()
{
    const TWebInstance &s = S();
    if (FLeadInstance != &s) {
        FLeadInstance = &s;
        int p = 0;
        while (s.Line[p] == ' ' || s.Line[p] == '\t')
            ++p;
        if (s.Line[p] == '*') {
            ++p;
            while (s.Line[p] == ' ' || s.Line[p] == '\t')
                ++p;
            FLeadColumn = p;
        } else {
            FLeadColumn = -1;
        }
    }
    if (FLeadColumn < 0)
        return ltNone;
    return FLeadColumn == s.TokenPos ? ltFirst : ltLater;
}

void TWebPhpScanner::rangeDocComment()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    auto atClose = [&] { return L[s.Run] == '*' && L[s.Run + 1] == '/'; };
    // Up to the end of an inline tag: the line's end, "}" or "*/".
    auto toTagEnd = [&] {
        while (L[s.Run] != 0 && L[s.Run] != '}' && !atClose())
            ++s.Run;
    };

    if (WebRange::bit(s.Range, Bit19)) {
        // An inline tag goes on from the previous line.
        if (atClose()) {
            s.Run += 2;
            SetRange(sprCode);
            s.TokenKind = stkPhpDocComment;
            return;
        }
        toTagEnd();
        s.TokenKind = stkPhpDocCommentTag;
        if (L[s.Run] == '}') {
            ++s.Run;
            s.Range = WebRange::setBit(s.Range, Bit19, false);
        } else if (L[s.Run] != 0) {
            s.Range = WebRange::setBit(s.Range, Bit19, false);
        }
        return;
    }

    const uchar c = L[s.Run];
    if (c == '@' && is(L[s.Run + 1], ccLetter)) {
        s.Run += 2;
        while (is(L[s.Run], ccLetter))
            ++s.Run;
        if (docLeadingTag() == ltFirst) {
            s.TokenKind = stkPhpDocCommentTag;
            return;
        }
        --s.Run;
    } else if (c == '{' && L[s.Run + 1] == '@' && is(L[s.Run + 2], ccLetter)) {
        s.Run += 3;
        toTagEnd();
        if (L[s.Run] == 0)
            s.Range = WebRange::setBit(s.Range, Bit19, true);
        else if (L[s.Run] == '}')
            ++s.Run;
        if (docLeadingTag() != ltNone) {
            s.TokenKind = stkPhpDocCommentTag;
            return;
        }
        s.Range = WebRange::setBit(s.Range, Bit19, false);
        --s.Run;
    }

    // Text, up to "*/" (taken) or before the next tag.
    s.TokenKind = stkPhpDocComment;
    for (;;) {
        if (atClose()) {
            s.Run += 2;
            SetRange(sprCode);
            return;
        }
        const uchar d = L[s.Run];
        if (s.Run != s.TokenPos &&
            ((d == '@' && is(L[s.Run + 1], ccLetter)) ||
             (d == '{' && L[s.Run + 1] == '@' && is(L[s.Run + 2], ccLetter))))
            return;
        if (d == 0)
            return;
        ++s.Run;
        if (L[s.Run] == 0)
            return;
    }
}

// ---- strings ----------------------------------------------------------------------------------

void TWebPhpScanner::rangeStringDouble()
{
    TWebInstance &s = S();
    quint8 kind;
    if (stringPart(false, true, kind)) {
        ++s.Run;
        SetRange(sprCode);
    }
    s.TokenKind = kind;
}

void TWebPhpScanner::rangeStringShell()
{
    rangeStringDouble();
}

void TWebPhpScanner::rangeStringSingle()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    if (L[s.Run] == '\\' && (L[s.Run + 1] == '\'' || L[s.Run + 1] == '\\')) {
        s.Run += 2;
        s.TokenKind = stkPhpStringSpecial;
        return;
    }
    s.TokenKind = stkPhpString;
    if (L[s.Run] == '\\')
        ++s.Run;
    for (;;) {
        const uchar c = L[s.Run];
        if (c == 0 || c == '\\')
            return;
        ++s.Run;
        if (c == '\'') {
            SetRange(sprCode);
            return;
        }
    }
}

bool TWebPhpScanner::stringPart(bool heredoc, bool backquote, quint8 &kind)
{
    const uchar quote = (backquote && GetRange() != sprStringDouble) ? '`' : '"';
    return stringPartQ(quote, heredoc, kind, 0);
}

// One token of double-quoted, backquoted or heredoc text; true when it stopped at the closing
// quote, which it leaves for the caller.
bool TWebPhpScanner::stringPartQ(uchar quote, bool heredoc, quint8 &kind, int depth)
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    kind = stkPhpStringSpecial;
    switch (L[s.Run]) {
    case '$':
        ++s.Run;
        if (is(L[s.Run], ccNameStart)) {
            if (!variableInString())
                kind = stkPhpError;
            return false;
        }
        if (L[s.Run] == '{') {
            ++s.Run;
            if (!braceExpression(depth))
                kind = stkPhpError;
            return false;
        }
        break; // a lone "$" is text
    case '\\': {
        ++s.Run;
        const uchar e = L[s.Run];
        if (!is(e, ccEscape))
            break; // not an escape: the backslash is text
        ++s.Run;
        if (is(e, ccOctal)) {
            for (int i = 0; i < 2 && is(L[s.Run], ccOctal); ++i)
                ++s.Run;
            return false;
        }
        if (e == 'x') {
            if (!is(L[s.Run], ccHex))
                break; // "\x" without a hex digit is text
            ++s.Run;
            if (is(L[s.Run], ccHex))
                ++s.Run;
        }
        return false;
    }
    case '{':
        ++s.Run;
        if (L[s.Run] == '$') {
            ++s.Run;
            if (!braceExpression(depth))
                kind = stkPhpError;
            return false;
        }
        break; // "{" without "$" is text
    default:
        break;
    }
    kind = stkPhpString;
    return stringText(quote, heredoc);
}

bool TWebPhpScanner::stringText(uchar quote, bool heredoc)
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    for (;;) {
        const uchar c = L[s.Run];
        if (c == 0 || c == '$' || c == '\\' || c == '{')
            return false;
        if (c == quote && !heredoc)
            return true;
        ++s.Run;
    }
}

void TWebPhpScanner::takeName()
{
    TWebInstance &s = S();
    while (is(s.Line[s.Run], ccName))
        ++s.Run;
}

void TWebPhpScanner::skipBlanks()
{
    TWebInstance &s = S();
    while (is(s.Line[s.Run], ccBlank))
        ++s.Run;
}

// "$name", "$name->name" or "$name[key]" in text, with Run on the name.
bool TWebPhpScanner::variableInString()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    takeName();
    if (L[s.Run] == '-' && L[s.Run + 1] == '>') {
        s.Run += 2;
        if (!is(L[s.Run], ccNameStart))
            return false;
        takeName();
        return true;
    }
    if (L[s.Run] != '[')
        return true;
    ++s.Run;
    const uchar c = L[s.Run];
    if (c == '$' && is(L[s.Run + 1], ccNameStart)) {
        ++s.Run;
        takeName();
    } else if (is(c, ccDigit) || (c == '.' && is(L[s.Run + 1], ccDigit))) {
        if (!numberScan())
            return false;
    } else if (is(c, ccNameStart)) {
        takeName();
    } else {
        return false;
    }
    if (L[s.Run] != ']')
        return false;
    ++s.Run;
    return true;
}

// "{$name...}" or "${name...}" after the opening pair: a name, its tail, and "}".
bool TWebPhpScanner::braceExpression(int depth)
{
    TWebInstance &s = S();
    if (!is(s.Line[s.Run], ccNameStart))
        return false;
    takeName();
    if (!expressionTail(depth))
        return false;
    if (s.Line[s.Run] != '}')
        return false;
    ++s.Run;
    return true;
}

// "->name" and "[key]" parts after a variable name in an embedded expression.
bool TWebPhpScanner::expressionTail(int depth)
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    if (depth > MaxExpressionDepth)
        return false;
    auto more = [&] { return (L[s.Run] == '-' && L[s.Run + 1] == '>') || L[s.Run] == '['; };
    for (;;) {
        skipBlanks();
        if (L[s.Run] == '-' && L[s.Run + 1] == '>') {
            s.Run += 2;
            skipBlanks();
            if (!is(L[s.Run], ccNameStart))
                return false;
            takeName();
            skipBlanks();
            if (more())
                continue;
            return true;
        }
        if (L[s.Run] == '[') {
            ++s.Run;
            skipBlanks();
            if (!indexKey(depth))
                return false;
            skipBlanks();
            if (L[s.Run] != ']')
                return false;
            ++s.Run;
            skipBlanks();
            if (more())
                continue;
            return true;
        }
        return true;
    }
}

bool TWebPhpScanner::indexKey(int depth)
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    const uchar c = L[s.Run];
    if (c == '"')
        return quotedKey(depth);
    if (c == '\'')
        return singleQuotedKey();
    if (c == '$') {
        ++s.Run;
        if (!is(L[s.Run], ccNameStart))
            return false;
        takeName();
        return expressionTail(depth + 1);
    }
    if (is(c, ccDigit) || (c == '.' && is(L[s.Run + 1], ccDigit)))
        return numberScan();
    if (is(c, ccNameStart)) {
        takeName();
        return true;
    }
    return false;
}

// A double-quoted key: string parts up to the closing quote, which is required.
bool TWebPhpScanner::quotedKey(int depth)
{
    TWebInstance &s = S();
    ++s.Run;
    for (;;) {
        if (s.Line[s.Run] == 0)
            return false;
        quint8 kind;
        const bool closed = stringPartQ('"', false, kind, depth + 1);
        if (kind == stkPhpError)
            return false;
        if (closed)
            break;
    }
    if (s.Line[s.Run] != '"')
        return false;
    ++s.Run;
    return true;
}

bool TWebPhpScanner::singleQuotedKey()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    ++s.Run;
    for (;;) {
        const uchar c = L[s.Run];
        if (c == 0)
            return false;
        if (c == '\\' && (L[s.Run + 1] == '\'' || L[s.Run + 1] == '\\')) {
            s.Run += 2;
            continue;
        }
        ++s.Run;
        if (c == '\'')
            return true;
    }
}

// ---- heredoc ----------------------------------------------------------------------------------

void TWebPhpScanner::heredocIdentifier()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    if (is(L[s.Run], ccBlank)) {
        skipBlanks();
        s.TokenKind = stkPhpWhitespace;
        return;
    }
    // The identifier may stand in quotes: «'EOT'» opens a nowdoc, «"EOT"» a heredoc. Both are
    // kept the same way; the quotes are no part of the name the closer must repeat.
    const uchar quote = L[s.Run] == '\'' || L[s.Run] == '"' ? L[s.Run] : 0;
    if (quote)
        ++s.Run;
    const int nameStart = s.Run;
    if (is(L[s.Run], ccNameStart)) {
        ++s.Run;
        takeName();
    }
    const int nameEnd = s.Run;
    if (quote && nameEnd > nameStart && L[s.Run] == quote)
        ++s.Run;
    if (L[s.Run] != 0 || nameEnd == nameStart || (quote && L[s.Run - 1] != quote)) {
        // Text after the identifier: not a heredoc; the following lines are code.
        s.Run = qMax(s.Run, s.TokenPos + 1);
        s.TokenKind = stkPhpError;
        SetRange(sprCode);
        return;
    }
    s.TokenKind = stkPhpKey;
    s.TokenID = sptHeredocStart;
    const QByteArrayView name(L + nameStart, nameEnd - nameStart);
    const qsizetype index = E.PhpHereDocList().indexOf(QString::fromLatin1(name));
    SetRange(sprHeredoc);
    if (index >= 0 && index <= 255) {
        s.Range = WebRange::set(s.Range, HeredocCode, quint32(index));
        s.Range = WebRange::setBit(s.Range, BitHeredocListed, true);
    } else {
        s.Range = WebRange::set(s.Range, HeredocCode, HereDocCrc8(name));
        s.Range = WebRange::setBit(s.Range, BitHeredocListed, false);
    }
}

bool TWebPhpScanner::heredocTerminatorMatches(QByteArrayView name) const
{
    const quint32 range = S().Range;
    const quint32 code = WebRange::get(range, HeredocCode);
    if (WebRange::bit(range, BitHeredocListed)) {
        const QStringList &list = E.PhpHereDocList();
        return code < quint32(list.size()) && list.at(qsizetype(code)) == QLatin1StringView(name);
    }
    return HereDocCrc8(name) == code;
}

// A closer at the start of a line may be indented and be followed by anything that cannot
// continue the name ("  EOT);"). Nothing about it needs to be kept in the range word: whether a
// token starts a line is seen on the line itself. An identifier kept by its CRC-8 is compared
// less surely than one kept by its list index, so a text line such as «  Total 5» could match;
// for those the closer must be followed by the line's end or by punctuation that can follow an
// expression («;», «,», «)», «]», «.»), blanks allowed before it.
bool TWebPhpScanner::heredocCloserFollows(int end) const
{
    const uchar *L = S().Line;
    if (is(L[end], ccName))
        return false;
    if (WebRange::bit(S().Range, BitHeredocListed))
        return true;
    while (is(L[end], ccBlank))
        ++end;
    const uchar c = L[end];
    return c == 0 || c == ';' || c == ',' || c == ')' || c == ']' || c == '.';
}

void TWebPhpScanner::rangeHeredoc()
{
    TWebInstance &s = S();
    const uchar *L = s.Line;
    const bool lineStart = s.TokenPos == 0;
    int p = s.Run;
    if (lineStart) {
        while (is(L[p], ccBlank))
            ++p;
    }
    if (is(L[p], ccNameStart)) {
        s.Run = p;
        takeName();
        const int end = s.Run;
        // Away from the line's start the closer must end the line, with or without a ";".
        const bool closes = lineStart ? heredocCloserFollows(end)
                                      : L[end] == 0 || (L[end] == ';' && L[end + 1] == 0);
        if (closes && heredocTerminatorMatches(QByteArrayView(L + p, end - p))) {
            s.TokenKind = stkPhpKey;
            s.TokenID = sptHeredocEnd;
            SetRange(sprCode);
            // The identifier's code overlapped the range-0 sub-state: leave none of it behind.
            s.Range = WebRange::set(s.Range, WebRange::PhpSubState, 0);
            return;
        }
        s.Run = s.TokenPos;
    }
    quint8 kind;
    stringPart(true, true, kind);
    s.TokenKind = kind;
}
