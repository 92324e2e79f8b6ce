#include "debugger/dbgp/XdebugXmlNode.h"

#include "debugger/uXdebugTypes.h"

#include <limits>

namespace {

bool isDbgpElement(const QDomNode &node, const QString &name)
{
    return node.isElement() && node.localName() == name && node.namespaceURI() == DbgpNamespace;
}

qint64 toInteger(const QDomElement &element, const QString &name)
{
    const QString text = element.attribute(name);
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        throw EXdebugConvertError(
            QStringLiteral("'%1' is not a valid integer value (attribute %2 of %3)")
                .arg(text, name, element.nodeName())
                .toStdString());
    return value;
}

} // namespace

XdebugXmlNode::XdebugXmlNode(TXdebugDocument document, QDomElement element)
    : m_document(std::move(document)), m_element(std::move(element))
{}

QString XdebugXmlNode::attributeText(const QString &name) const
{
    return m_element.attribute(name);
}

int XdebugXmlNode::attributeInt(const QString &name) const
{
    const qint64 value = toInteger(m_element, name);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw EXdebugConvertError(QStringLiteral("'%1' is not a valid integer value")
                                      .arg(m_element.attribute(name))
                                      .toStdString());
    return int(value);
}

int XdebugXmlNode::attributeInt(const QString &name, int fallback) const
{
    return m_element.hasAttribute(name) ? attributeInt(name) : fallback;
}

qint64 XdebugXmlNode::attributeInt64(const QString &name) const
{
    return toInteger(m_element, name);
}

QString XdebugXmlNode::firstChildValue() const
{
    const QDomNode child = m_element.firstChild();
    if (child.isText() || child.isCDATASection())
        return child.nodeValue();
    return QString();
}

XdebugXmlNode XdebugXmlNode::dbgpChild(const QString &name) const
{
    for (QDomNode n = m_element.firstChild(); !n.isNull(); n = n.nextSibling())
        if (isDbgpElement(n, name))
            return XdebugXmlNode(m_document, n.toElement());
    return XdebugXmlNode(m_document, QDomElement());
}

int XdebugXmlNode::dbgpChildCount(const QString &name) const
{
    int count = 0;
    for (QDomNode n = m_element.firstChild(); !n.isNull(); n = n.nextSibling())
        if (isDbgpElement(n, name))
            ++count;
    return count;
}

XdebugXmlNode XdebugXmlNode::dbgpChildAt(const QString &name, int index) const
{
    int i = 0;
    for (QDomNode n = m_element.firstChild(); !n.isNull(); n = n.nextSibling())
        if (isDbgpElement(n, name) && i++ == index)
            return XdebugXmlNode(m_document, n.toElement());
    return XdebugXmlNode(m_document, QDomElement());
}

QList<XdebugXmlNode> XdebugXmlNode::dbgpChildren(const QString &name) const
{
    QList<XdebugXmlNode> children;
    for (QDomNode n = m_element.firstChild(); !n.isNull(); n = n.nextSibling())
        if (isDbgpElement(n, name))
            children.append(XdebugXmlNode(m_document, n.toElement()));
    return children;
}

XdebugXmlNode XdebugRootElement(const TXdebugDocument &document)
{
    if (!document)
        return XdebugXmlNode();
    return XdebugXmlNode(document, document->documentElement());
}

XdebugXmlNode XdebugBindRoot(const TXdebugDocument &document, const QString &rootName)
{
    XdebugXmlNode root = XdebugRootElement(document);
    if (root.IsNull() || root.Element().localName() != rootName)
        return XdebugXmlNode(document, QDomElement());
    return root;
}
