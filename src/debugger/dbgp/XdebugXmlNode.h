#pragma once

#include "debugger/dbgp/XdebugXmlTree.h"

#include <QList>
#include <QString>

#include <memory>
#include <stdexcept>

// A parsed packet of the engine. Shared and never changed once parsed, so the bindings over it
// stay valid as long as anyone holds one, on whichever thread.
using TXdebugDocument = std::shared_ptr<const XdebugXmlTree>;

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
    XdebugXmlNode(TXdebugDocument document, int element);

    bool IsNull() const { return !m_document || !m_document->IsElement(m_element); }
    // The element's name as written (with its prefix, if any), and without the prefix.
    QString NodeName() const;
    QString LocalName() const;
    QString NamespaceUri() const;
    QString Attribute(const QString &name) const;
    // Every text inside the element, in document order.
    QString AllText() const;
    const TXdebugDocument &Document() const { return m_document; }

protected:
    QString attributeText(const QString &name) const { return Attribute(name); }
    int attributeInt(const QString &name) const;
    // An absent attribute reads as fallback; a present one that is no number still fails.
    int attributeInt(const QString &name, int fallback) const;
    qint64 attributeInt64(const QString &name) const;
    // The value of the first child node when it is a text (or CDATA); empty otherwise.
    QString firstChildValue() const;
    bool firstChildIsText() const;
    // First child element with that local name in the DBGp namespace (null when absent).
    XdebugXmlNode dbgpChild(const QString &name) const;
    int dbgpChildCount(const QString &name) const;
    XdebugXmlNode dbgpChildAt(const QString &name, int index) const;
    QList<XdebugXmlNode> dbgpChildren(const QString &name) const;
    // First child element with that local name whose namespace passes the test (null when none).
    XdebugXmlNode childIn(const QString &name, bool (*inNamespace)(QStringView)) const;

    TXdebugDocument m_document;
    int m_element = -1;
};

// The root element of a parsed packet.
XdebugXmlNode XdebugRootElement(const TXdebugDocument &document);
// The root element when its local name is rootName, else a null node (every read empty).
XdebugXmlNode XdebugBindRoot(const TXdebugDocument &document, const QString &rootName);
