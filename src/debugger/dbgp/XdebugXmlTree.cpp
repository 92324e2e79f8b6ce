#include "debugger/dbgp/XdebugXmlTree.h"

#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamReader>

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

// The body without its XML declaration: read as bytes, the rest is UTF-8 by default, which is
// what the engine writes whatever it declares.
QByteArrayView withoutDeclaration(const QByteArray &utf8)
{
    QByteArrayView body(utf8);
    if (body.startsWith("<?xml")) {
        const qsizetype end = utf8.indexOf("?>");
        if (end >= 0)
            body = body.sliced(end + 2);
    }
    return body;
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

std::shared_ptr<const XdebugXmlTree> XdebugXmlTree::Parse(const QByteArray &utf8,
                                                          const Limits &limits, QString *error,
                                                          const std::function<bool()> &cancelled)
{
    auto tree = std::make_shared<XdebugXmlTree>();
    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return nullptr;
    };
    const QByteArrayView body = withoutDeclaration(utf8);
    // Borrowed: the reader lives only in this call, while utf8 is held by the caller.
    QXmlStreamReader reader(QByteArray::fromRawData(body.data(), body.size()));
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
                const QStringView value = a.value();
                tree->m_attrs.push_back(
                    {names.Add(a.qualifiedName()), tree->m_chars.size(), value.size()});
                tree->m_chars.append(value);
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
            const QStringView text = reader.text();
            Node node{Text};
            node.First = tree->m_chars.size();
            node.Count = text.size();
            tree->m_chars.append(text);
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
