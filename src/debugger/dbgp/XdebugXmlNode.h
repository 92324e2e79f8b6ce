#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>

// A parsed packet of the engine. Shared and never changed once parsed, so the bindings over it
// stay valid as long as anyone holds one, on whichever thread.
using TXdebugDocument = std::shared_ptr<const QDomDocument>;

// Raised by an integer getter when the attribute is absent or not a number; a reply handler
// that reads it ends there.
class EXdebugConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Read-only view over one element of a packet. An absent element reads as an empty one: no
// attributes, no text, no children.
class XdebugXmlNode
{
public:
    XdebugXmlNode() = default;
    XdebugXmlNode(TXdebugDocument document, QDomElement element);

    bool IsNull() const { return m_element.isNull(); }
    QString NodeName() const { return m_element.nodeName(); }
    const QDomElement &Element() const { return m_element; }
    const TXdebugDocument &Document() const { return m_document; }

protected:
    QString attributeText(const QString &name) const;
    int attributeInt(const QString &name) const;
    // An absent attribute reads as fallback; a present one that is no number still fails.
    int attributeInt(const QString &name, int fallback) const;
    qint64 attributeInt64(const QString &name) const;
    // The value of the first child node (text or CDATA); empty when there is none.
    QString firstChildValue() const;
    // First child element with that local name in the DBGp namespace (null when absent).
    XdebugXmlNode dbgpChild(const QString &name) const;
    int dbgpChildCount(const QString &name) const;
    XdebugXmlNode dbgpChildAt(const QString &name, int index) const;
    QList<XdebugXmlNode> dbgpChildren(const QString &name) const;

    TXdebugDocument m_document;
    QDomElement m_element;
};

// The root element of a parsed packet.
XdebugXmlNode XdebugRootElement(const TXdebugDocument &document);
// The root element when its local name is rootName, else a null node (every read empty).
XdebugXmlNode XdebugBindRoot(const TXdebugDocument &document, const QString &rootName);
