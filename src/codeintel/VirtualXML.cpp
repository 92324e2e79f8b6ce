/*
 * Turns a byte buffer into a linked tree of nodes and attributes with a recursive descent parser
 * that makes one forward pass. Loading empties the reader, undoes the key, cuts the buffer at its
 * first zero byte and then runs the parser, which fills the reader's node and attribute stores
 * directly. A syntax error travels as an exception from wherever it is met up to the load call,
 * which empties the reader and passes it on. The tree points into the reader's buffer, so it lasts
 * only until the next load or clear.
 */
#include "codeintel/VirtualXML.h"

#include <QIODevice>

namespace {

bool isXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

QString charText(char c)
{
    // Taken as unsigned, so bytes from 0x80 up are not negative and do not fall into the control
    // character branch: a line feed gives #0a, the letter a gives "a" in quotes.
    const auto u = quint8(c);
    if (u < 32)
        return QStringLiteral("#%1").arg(u, 2, 16, QLatin1Char('0'));
    return QStringLiteral("\"%1\"").arg(QChar(u));
}

} // namespace

class TVirtualXmlParser
{
public:
    TVirtualXmlParser(TVirtualXML &xml, const char *begin, const char *end)
        : X(xml), B(begin), P(begin), E(end)
    {}

    void Document()
    {
        skipBlanks();
        if (at(0) == '<' && at(1) == '?') {
            P += 2;
            if (ident(false) != "xml")
                fail(QStringLiteral("Excepted \"xml\" ident!"));
            // With a prolog present, both hold only what it states: one without an encoding leaves
            // Encoding empty, not at its default.
            X.Version.clear();
            X.Encoding.clear();
            for (TVirtualXmlAttrib *a = attributes(); a; a = a->Next) {
                if (a->Name == "version")
                    X.Version = a->Value.toByteArray();
                else if (a->Name == "encoding")
                    X.Encoding = a->Value.toByteArray();
            }
            expect('?');
            expect('>');
        }
        skipBlanks();
        expect('<');
        X.Root = element(nullptr);
        skipBlanks();
        // Only blanks may follow the root element; a second root or stray text fails here.
        expect('\0');
    }

private:
    // Reading past the end yields a zero byte, so callers can look ahead without a bounds check.
    char at(int offset) const { return P + offset < E ? P[offset] : '\0'; }

    void skipBlanks()
    {
        while (P < E && isXmlBlank(*P))
            ++P;
    }

    // Works out line and column by rescanning from the start, which costs nothing until an error
    // occurs. A CR LF pair counts as one break: for "ab\r\ncd" with P at the d, the line start is
    // offset 4, giving [2, 2].
    [[noreturn]] void fail(const QString &message) const
    {
        int line = 1;
        const char *lineStart = B;
        for (const char *q = B; q < P; ++q) {
            if (*q == '\r' || *q == '\n') {
                if (q + 1 < P && (q[1] == '\r' || q[1] == '\n') && q[1] != *q)
                    ++q;
                ++line;
                lineStart = q + 1;
            }
        }
        QString text = QString::fromLatin1(lineStart, P - lineStart);
        if (text.size() > 30)
            text = QStringLiteral("... ") + text.right(30);
        throw EVirtualException(
            QStringLiteral("Error while parsing XML document at:\r\n[%1, %2] %3\r\n%4")
                .arg(line)
                .arg(int(P - lineStart) + 1)
                .arg(text, message));
    }

    void expect(char c)
    {
        if (at(0) != c)
            fail(QStringLiteral("Excepted %1, but found %2!").arg(charText(c), charText(at(0))));
        // At the end of the input P stays put, so expecting a zero byte there succeeds without
        // stepping past E.
        if (P < E)
            ++P;
    }

    // Only attribute names may contain a hyphen: data-id is read whole as an attribute, while an
    // element name would stop after data.
    QByteArrayView ident(bool attribute)
    {
        if (!isLetter(at(0)))
            fail(QStringLiteral("Ident excepted but found #%1!")
                     .arg(quint8(at(0)), 2, 16, QLatin1Char('0')));
        const char *start = P++;
        while (P < E &&
               (isLetter(*P) || isDigit(*P) || *P == ':' || *P == '_' || (attribute && *P == '-')))
            ++P;
        return QByteArrayView(start, P - start);
    }

    TVirtualXmlAttrib *attributes()
    {
        TVirtualXmlAttrib *first = nullptr;
        TVirtualXmlAttrib *last = nullptr;
        for (;;) {
            skipBlanks();
            if (!isLetter(at(0)))
                return first;
            // A deque keeps its elements in place as it grows at the end, so the Next pointers and
            // the returned head stay valid.
            X.FAttribs.emplace_back();
            TVirtualXmlAttrib *a = &X.FAttribs.back();
            a->Name = ident(true);
            skipBlanks();
            expect('=');
            skipBlanks();
            const char quote = at(0);
            if (quote != '"' && quote != '\'')
                fail(QStringLiteral("Excepted quoted string but found #%1!")
                         .arg(quint8(quote), 2, 16, QLatin1Char('0')));
            const char *start = ++P;
            // Any control byte ends the value, tabs and line breaks included, and the check for
            // the closing quote then fails.
            while (P < E && *P != quote && quint8(*P) >= 32)
                ++P;
            a->Value = QByteArrayView(start, P - start);
            expect(quote);
            (last ? last->Next : first) = a;
            last = a;
        }
    }

    // After the "<" of an element.
    TVirtualXmlNode *element(TVirtualXmlNode *parent)
    {
        // Bounded so that a hostile document cannot exhaust the stack.
        if (++Depth > MaxDepth)
            fail(QStringLiteral("Elements nested too deeply!"));
        X.FNodes.emplace_back();
        TVirtualXmlNode *node = &X.FNodes.back();
        node->Parent = parent;
        node->Name = ident(false);
        node->Attributes = attributes();
        if (at(0) == '/') {
            ++P;
            expect('>');
            --Depth;
            return node;
        }
        expect('>');
        for (;;) {
            // Remembered before the blanks are skipped, so text keeps its leading blanks: "<a> hi
            // </a>" gives " hi ". An element holding only blanks stays vxnEmpty.
            const char *markupEnd = P;
            skipBlanks();
            if (at(0) == '<') {
                if (at(1) == '/')
                    break;
                ++P;
                TVirtualXmlNode *child = element(node);
                child->PrevSibling = node->LastChild;
                (node->LastChild ? node->LastChild->NextSibling : node->FirstChild) = child;
                node->LastChild = child;
                ++node->ChildCount;
                node->NodeType = vxnElement;
                continue;
            }
            // A control byte or the end of the input; the closing tag check below reports it.
            if (quint8(at(0)) < 32)
                break;
            if (node->FirstChild)
                fail(QStringLiteral("Child node cannot have any data!"));
            while (P < E && *P != '<' && (quint8(*P) >= 32 || isXmlBlank(*P)))
                ++P;
            node->Text = QByteArrayView(markupEnd, P - markupEnd);
            node->NodeType = vxnText;
            // Text must run up to the closing tag: a child element after it fails on the expected
            // slash.
            break;
        }
        expect('<');
        expect('/');
        if (ident(false) != node->Name)
            fail(QStringLiteral("Excepted \"%1\" closing tag!")
                     .arg(QString::fromLatin1(node->Name)));
        skipBlanks();
        expect('>');
        --Depth;
        return node;
    }

    // The root counts as level 1, so 1000 levels parse and the next one throws. Siblings do not
    // add up, because each element gives its level back on return.
    static constexpr int MaxDepth = 1000;
    int Depth = 0;
    TVirtualXML &X;
    const char *B;
    const char *P;
    const char *E;
};

void TVirtualXML::Clear()
{
    Root = nullptr;
    FNodes.clear();
    FAttribs.clear();
    FBuffer.clear();
}

void TVirtualXML::LoadFromStream(QIODevice *stream, const QByteArray &key)
{
    Clear();
    // A sequential stream cannot seek, so it is read from where it stands.
    if (!stream || (!stream->isSequential() && !stream->seek(0)))
        throw EVirtualException(QStringLiteral("Cannot read the XML document!"));
    LoadFromBytes(stream->readAll(), key);
}

void TVirtualXML::LoadFromBytes(QByteArray bytes, const QByteArray &key)
{
    Clear();
    FBuffer = std::move(bytes);
    if (!key.isEmpty()) {
        // data() detaches a shared byte array, so the caller's copy stays scrambled.
        char *data = FBuffer.data();
        const qsizetype n = FBuffer.size();
        const qsizetype k = key.size();
        for (qsizetype i = 0; i < n; ++i)
            data[i] = char(data[i] ^ key[i % k]);
    }
    // Must follow the unscrambling, which can itself produce zero bytes, and come before the
    // parser takes its pointers. Afterwards a zero byte can only mean the end of the input.
    const qsizetype nul = FBuffer.indexOf('\0');
    if (nul >= 0)
        FBuffer.truncate(nul);
    try {
        TVirtualXmlParser parser(*this, FBuffer.constData(), FBuffer.constData() + FBuffer.size());
        parser.Document();
    } catch (...) {
        Clear();
        throw;
    }
}

// Names match by exact bytes, case included. A null node gives the default, but an attribute
// present with an empty value gives that empty value.
QByteArrayView TVirtualXML::GetAttribute(const TVirtualXmlNode *node, QByteArrayView name,
                                         QByteArrayView defaultValue)
{
    if (node)
        for (const TVirtualXmlAttrib *a = node->Attributes; a; a = a->Next)
            if (a->Name == name)
                return a->Value;
    return defaultValue;
}
