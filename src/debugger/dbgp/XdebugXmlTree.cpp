#include "debugger/dbgp/XdebugXmlTree.h"

#include "shell/document/uFileNames.h"

#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Names are few (the engine's element and attribute names): each is stored once.
class NameTable
{
public:
    explicit NameTable(QStringList &names) : m_names(names)
    {
        m_names.clear();
        m_names.append(QString());
        m_index.insert(QString(), 0);
    }
    int Add(QStringView name)
    {
        if (name.isEmpty())
            return 0;
        // The last names asked for come again and again.
        for (int i = 0; i < CacheSize; ++i)
            if (m_cache[i] > 0 && m_names.at(m_cache[i]) == name)
                return m_cache[i];
        const QString key = name.toString();
        auto it = m_index.constFind(key);
        int index = 0;
        if (it != m_index.constEnd()) {
            index = it.value();
        } else {
            index = int(m_names.size());
            m_names.append(key);
            m_index.insert(key, index);
        }
        m_cache[m_next] = index;
        m_next = (m_next + 1) % CacheSize;
        return index;
    }

private:
    static constexpr int CacheSize = 8;
    QStringList &m_names;
    QHash<QString, int> m_index;
    int m_cache[CacheSize] = {};
    int m_next = 0;
};

// Control characters XML does not allow, and blanks a parser would turn into spaces inside an
// attribute's value, stand for their bytes as these characters while the markup is parsed.
constexpr char16_t kControlBase = 0xF700;

bool isControlStandIn(char16_t c)
{
    return c > kControlBase && c < kControlBase + 0x20;
}

// The encoding the body's declaration names (empty when it names none), and the body after it.
QByteArrayView splitDeclaration(const QByteArray &body, QByteArray *encoding)
{
    encoding->clear();
    QByteArrayView rest(body);
    if (!rest.startsWith("<?xml"))
        return rest;
    const qsizetype end = rest.indexOf("?>");
    if (end < 0)
        return rest;
    const QByteArrayView declaration = rest.first(end);
    rest = rest.sliced(end + 2);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return rest;
    qsizetype i = at + 8;
    while (i < declaration.size() && (declaration[i] == ' ' || declaration[i] == '='))
        ++i;
    if (i < declaration.size() && (declaration[i] == '"' || declaration[i] == '\'')) {
        const qsizetype close = declaration.indexOf(declaration[i], i + 1);
        if (close > i)
            *encoding = declaration.sliced(i + 1, close - i - 1).toByteArray();
    }
    return rest;
}

bool isUtf8Name(const QByteArray &encoding)
{
    const QByteArray name = encoding.toLower();
    return name.isEmpty() || name == "utf-8" || name == "utf8";
}

// The encodings whose documents are read as bytes: the engine declares iso-8859-1 whatever its
// names and messages hold (PHP's strings are bytes, UTF-8 mostly).
bool isByteName(const QByteArray &encoding)
{
    const QByteArray name = encoding.toLower();
    return name == "iso-8859-1" || name == "iso8859-1" || name == "iso_8859-1" ||
           name == "latin1" || name == "latin-1" || name == "us-ascii" || name == "ascii";
}

// A body of bytes as UTF-8 markup: each byte of 0x80 or more becomes the character of that
// number, a control character XML refuses (and a tab, line feed or carriage return inside an
// attribute's value) one of kControlBase + byte. Nothing when it holds none of them: the caller
// reads the body itself.
QByteArray bytesAsMarkup(QByteArrayView body)
{
    const auto plain = [](uchar c) { return c < 0x80 && (c >= 0x20 || c == '\n' || c == '\r'); };
    if (std::all_of(body.begin(), body.end(), [&](char c) { return plain(uchar(c)); }))
        return QByteArray();
    QByteArray markup;
    markup.reserve(body.size() + body.size() / 8);
    const auto put = [&markup](uchar c, bool inValue) {
        if (c >= 0x80) {
            markup += char(0xC0 | (c >> 6));
            markup += char(0x80 | (c & 0x3F));
        } else if (c < 0x20 && (inValue || (c != '\t' && c != '\n' && c != '\r'))) {
            const char16_t standIn = kControlBase + c;
            markup += char(0xE0 | (standIn >> 12));
            markup += char(0x80 | ((standIn >> 6) & 0x3F));
            markup += char(0x80 | (standIn & 0x3F));
        } else {
            markup += char(c);
        }
    };
    // Where a blank is part of a value: inside a quoted value of a tag.
    enum
    {
        Text,
        Tag,
        Value
    } state = Text;
    char quote = 0;
    const qsizetype n = body.size();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(body[i]);
        if (state == Text && c == '<') {
            // Sections whose text may hold "<" or quotes go through whole.
            const QByteArrayView rest = body.sliced(i);
            const char *close = rest.startsWith("<![CDATA[") ? "]]>"
                                : rest.startsWith("<!--")    ? "-->"
                                : rest.startsWith("<?")      ? "?>"
                                                             : nullptr;
            if (close) {
                const qsizetype end = body.indexOf(close, i);
                const qsizetype stop = end < 0 ? n : end + qsizetype(qstrlen(close));
                for (; i < stop; ++i)
                    put(uchar(body[i]), false);
                --i;
                continue;
            }
            state = Tag;
        } else if (state == Tag && (c == '"' || c == '\'')) {
            state = Value;
            quote = char(c);
        } else if (state == Tag && c == '>') {
            state = Text;
        } else if (state == Value && c == uchar(quote)) {
            state = Tag;
        }
        put(c, state == Value && c != uchar(quote));
    }
    return markup;
}

// Appends a value read from a body of bytes: the bytes the characters stand for, shown as text
// where they are UTF-8 and each held as its byte where not (as file names are).
void appendBytesValue(QString &to, QStringView value)
{
    if (std::all_of(value.begin(), value.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        to.append(value);
        return;
    }
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (c < 0x100)
            bytes += char(c);
        else if (isControlStandIn(c))
            bytes += char(c - kControlBase);
        else if (QChar::isHighSurrogate(c) && i + 1 < value.size())
            bytes += value.sliced(i++, 2).toUtf8();
        else
            bytes += value.sliced(i, 1).toUtf8();
    }
    AppendFileName(to, bytes);
}

} // namespace

QString XdebugXmlTree::TooManyNodesMessage(qsizetype limit)
{
    return QCoreApplication::translate(
               "XdebugPacketReader",
               "The engine sent a packet of more than %1 elements, attributes and texts; the "
               "packet is refused.")
        .arg(limit);
}

QString XdebugXmlTree::TooManyNamespacesMessage(int limit)
{
    return QCoreApplication::translate(
               "XdebugPacketReader",
               "The engine declared more than %1 namespaces in one packet; the packet is refused.")
        .arg(limit);
}

QString XdebugXmlTree::UnknownEncodingMessage(const QByteArray &encoding)
{
    return QCoreApplication::translate("XdebugPacketReader",
                                       "The engine sent a reply in the encoding \"%1\", which "
                                       "the program does not read; the reply is refused.")
        .arg(QString::fromLatin1(encoding.left(64)));
}

std::shared_ptr<const XdebugXmlTree> XdebugXmlTree::Parse(const QByteArray &body,
                                                          const Limits &limits, QString *error,
                                                          const std::function<bool()> &cancelled)
{
    auto tree = std::make_shared<XdebugXmlTree>();
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return nullptr;
    };
    QByteArray encoding;
    const QByteArrayView rest = splitDeclaration(body, &encoding);
    const bool bytes = !isUtf8Name(encoding);
    if (bytes && !isByteName(encoding))
        return fail(UnknownEncodingMessage(encoding));
    // Borrowed when nothing is to be turned: the reader lives only in this call, while body is
    // held by the caller.
    const QByteArray turned = bytes ? bytesAsMarkup(rest) : QByteArray();
    const QByteArray markup =
        turned.isEmpty() ? QByteArray::fromRawData(rest.data(), rest.size()) : turned;
    QXmlStreamReader reader(markup);
    const auto store = [&tree, bytes](QStringView value) {
        if (bytes)
            appendBytesValue(tree->m_chars, value);
        else
            tree->m_chars.append(value);
    };
    reader.setNamespaceProcessing(true);
    NameTable names(tree->m_names);
    struct Open
    {
        int Node;
        int LastChild;
    };
    std::vector<Open> open;
    int topLast = -1;
    int namespaces = 0;
    qsizetype nodes = 0;
    unsigned tokens = 0;
    // Links a new node under the innermost open element (or at the top).
    const auto link = [&](int node) {
        int &last = open.empty() ? topLast : open.back().LastChild;
        if (last >= 0)
            tree->m_nodes[last].Next = node;
        else if (!open.empty())
            tree->m_nodes[open.back().Node].FirstChild = node;
        last = node;
    };
    while (!reader.atEnd()) {
        if (cancelled && (++tokens & 1023) == 0 && cancelled())
            return fail(QString());
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            namespaces += int(reader.namespaceDeclarations().size());
            if (namespaces > limits.MaxNamespaceDeclarations)
                return fail(TooManyNamespacesMessage(limits.MaxNamespaceDeclarations));
            const QXmlStreamAttributes attributes = reader.attributes();
            nodes += 1 + attributes.size();
            if (nodes > limits.MaxNodes)
                return fail(TooManyNodesMessage(limits.MaxNodes));
            Node node{Element};
            node.Qualified = names.Add(reader.qualifiedName());
            node.Local = names.Add(reader.name());
            node.Namespace = names.Add(reader.namespaceUri());
            node.First = qsizetype(tree->m_attrs.size());
            node.Count = attributes.size();
            for (const QXmlStreamAttribute &a : attributes) {
                const qsizetype offset = tree->m_chars.size();
                store(a.value());
                tree->m_attrs.push_back(
                    {names.Add(a.qualifiedName()), offset, tree->m_chars.size() - offset});
            }
            const int index = int(tree->m_nodes.size());
            tree->m_nodes.push_back(node);
            if (open.empty() && tree->m_root < 0)
                tree->m_root = index;
            link(index);
            open.push_back({index, -1});
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!open.empty())
                open.pop_back();
            break;
        case QXmlStreamReader::Characters: {
            // Text of blanks only is layout, not content.
            if (reader.isWhitespace() || open.empty())
                break;
            if (++nodes > limits.MaxNodes)
                return fail(TooManyNodesMessage(limits.MaxNodes));
            Node node{Text};
            node.First = tree->m_chars.size();
            store(reader.text());
            node.Count = tree->m_chars.size() - node.First;
            const int index = int(tree->m_nodes.size());
            tree->m_nodes.push_back(node);
            link(index);
            break;
        }
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // The engine never sends either, and their entities are not wanted.
            return fail(
                reader.errorString().isEmpty()
                    ? QCoreApplication::translate("XdebugPacketReader", "Invalid response stream!")
                    : reader.errorString());
        default:
            break;
        }
    }
    if (reader.hasError() || tree->m_root < 0)
        return fail(QCoreApplication::translate("XdebugPacketReader", "Invalid response stream!"));
    tree->m_nodes.shrink_to_fit();
    tree->m_attrs.shrink_to_fit();
    tree->m_chars.squeeze();
    return tree;
}

QString XdebugXmlTree::QualifiedName(int element) const
{
    return IsElement(element) ? m_names.at(m_nodes[element].Qualified) : QString();
}

QString XdebugXmlTree::LocalName(int element) const
{
    return IsElement(element) ? m_names.at(m_nodes[element].Local) : QString();
}

QString XdebugXmlTree::NamespaceUri(int element) const
{
    return IsElement(element) ? m_names.at(m_nodes[element].Namespace) : QString();
}

bool XdebugXmlTree::HasLocalName(int element, QStringView name) const
{
    return IsElement(element) && m_names.at(m_nodes[element].Local) == name;
}

QString XdebugXmlTree::Attribute(int element, QStringView name, bool *found) const
{
    if (IsElement(element)) {
        const Node &node = m_nodes[element];
        for (qsizetype i = node.First; i < node.First + node.Count; ++i) {
            const Attr &a = m_attrs[i];
            if (m_names.at(a.Qualified) == name) {
                if (found)
                    *found = true;
                return m_chars.mid(a.Offset, a.Length);
            }
        }
    }
    if (found)
        *found = false;
    return QString();
}

QString XdebugXmlTree::Value(int text) const
{
    return IsText(text) ? m_chars.mid(m_nodes[text].First, m_nodes[text].Count) : QString();
}

QString XdebugXmlTree::AllText(int element) const
{
    if (!IsElement(element))
        return QString();
    QString text;
    // Depth first, without recursion: the elements whose later siblings are still to come.
    std::vector<int> pending;
    int node = FirstChild(element);
    while (node >= 0 || !pending.empty()) {
        if (node < 0) {
            node = NextSibling(pending.back());
            pending.pop_back();
            continue;
        }
        if (IsText(node)) {
            text += Value(node);
            node = NextSibling(node);
        } else {
            pending.push_back(node);
            node = FirstChild(node);
        }
    }
    return text;
}
