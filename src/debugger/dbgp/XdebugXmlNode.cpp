/*
 * Reads a parsed packet through light handles, each a shared pointer to the immutable tree plus an
 * element index. Copying a handle copies no XML and keeps the tree alive. Text and attribute reads
 * pass straight to the tree, the integer getters convert on top of them, and the child lookups
 * walk the sibling chain and wrap matches in new handles. Callers start from a root handle and
 * descend from there.
 */
#include "debugger/dbgp/XdebugXmlNode.h"

#include "debugger/uXdebugTypes.h"

#include <limits>

namespace {

bool isDbgpNamespace(QStringView uri)
{
    return uri == DbgpNamespace;
}

} // namespace

XdebugXmlNode::XdebugXmlNode(TXdebugDocument document, int element)
    : m_document(std::move(document)), m_element(element)
{}

QString XdebugXmlNode::NodeName() const
{
    return m_document ? m_document->QualifiedName(m_element) : QString();
}

QString XdebugXmlNode::LocalName() const
{
    return m_document ? m_document->LocalName(m_element) : QString();
}

QString XdebugXmlNode::NamespaceUri() const
{
    return m_document ? m_document->NamespaceUri(m_element) : QString();
}

QString XdebugXmlNode::Attribute(const QString &name) const
{
    return m_document ? m_document->Attribute(m_element, name) : QString();
}

QString XdebugXmlNode::AllText() const
{
    return m_document ? m_document->AllText(m_element) : QString();
}

qint64 XdebugXmlNode::attributeInt64(const QString &name) const
{
    const QString text = Attribute(name);
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // An empty text fails the conversion too, so an absent attribute ends here just like a garbled
    // one.
    if (!ok)
        throw EXdebugConvertError(
            QStringLiteral("'%1' is not a valid integer value (attribute %2 of %3)")
                .arg(text, name, NodeName())
                .toStdString());
    return value;
}

int XdebugXmlNode::attributeInt(const QString &name) const
{
    const qint64 value = attributeInt64(name);
    // The value is parsed as 64 bits first, so 2147483648 is caught here and throws instead of
    // wrapping to a negative int.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw EXdebugConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(Attribute(name)).toStdString());
    return int(value);
}

int XdebugXmlNode::attributeInt(const QString &name, int fallback) const
{
    // The flag tells an absent attribute from an empty one: a present but empty value goes to the
    // strict getter and throws, and fallback is not used.
    bool found = false;
    if (m_document)
        m_document->Attribute(m_element, name, &found);
    return found ? attributeInt(name) : fallback;
}

bool XdebugXmlNode::firstChildIsText() const
{
    return !IsNull() && m_document->IsText(m_document->FirstChild(m_element));
}

QString XdebugXmlNode::firstChildValue() const
{
    // Looks at the first child only: for content "x", an element, then "y" this gives "x", where
    // AllText gathers both.
    return firstChildIsText() ? m_document->Value(m_document->FirstChild(m_element)) : QString();
}

XdebugXmlNode XdebugXmlNode::childIn(const QString &name, bool (*inNamespace)(QStringView)) const
{
    if (!IsNull()) {
        const XdebugXmlTree &tree = *m_document;
        for (int n = tree.FirstChild(m_element); n >= 0; n = tree.NextSibling(n))
            if (tree.HasLocalName(n, name) && inNamespace(tree.NamespaceUri(n)))
                return XdebugXmlNode(m_document, n);
    }
    // This null node still holds the document, so reads on it reach the tree with index -1, which
    // the tree has to accept.
    return XdebugXmlNode(m_document, -1);
}

XdebugXmlNode XdebugXmlNode::dbgpChild(const QString &name) const
{
    return childIn(name, isDbgpNamespace);
}

int XdebugXmlNode::dbgpChildCount(const QString &name) const
{
    return int(dbgpChildren(name).size());
}

XdebugXmlNode XdebugXmlNode::dbgpChildAt(const QString &name, int index) const
{
    if (!IsNull()) {
        const XdebugXmlTree &tree = *m_document;
        int i = 0;
        // The increment comes last in the condition, so only matching children are counted; an
        // index that is negative or past the last match gives a null node. Each call walks from
        // the first child again, so dbgpChildren suits a loop better.
        for (int n = tree.FirstChild(m_element); n >= 0; n = tree.NextSibling(n))
            if (tree.HasLocalName(n, name) && isDbgpNamespace(tree.NamespaceUri(n)) && i++ == index)
                return XdebugXmlNode(m_document, n);
    }
    return XdebugXmlNode(m_document, -1);
}

QList<XdebugXmlNode> XdebugXmlNode::dbgpChildren(const QString &name) const
{
    QList<XdebugXmlNode> children;
    if (!IsNull()) {
        const XdebugXmlTree &tree = *m_document;
        for (int n = tree.FirstChild(m_element); n >= 0; n = tree.NextSibling(n))
            if (tree.HasLocalName(n, name) && isDbgpNamespace(tree.NamespaceUri(n)))
                children.append(XdebugXmlNode(m_document, n));
    }
    return children;
}

XdebugXmlNode XdebugRootElement(const TXdebugDocument &document)
{
    if (!document)
        return XdebugXmlNode();
    return XdebugXmlNode(document, document->Root());
}

XdebugXmlNode XdebugBindRoot(const TXdebugDocument &document, const QString &rootName)
{
    XdebugXmlNode root = XdebugRootElement(document);
    // Only the local name is compared: a root with any prefix or namespace is accepted.
    if (root.IsNull() || root.LocalName() != rootName)
        return XdebugXmlNode(document, -1);
    return root;
}
