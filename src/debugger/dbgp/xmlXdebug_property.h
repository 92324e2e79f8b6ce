#pragma once

#include "debugger/dbgp/XdebugXmlNode.h"

// One variable, key or member of a data reply, with the properties nested in it.
class IXMLPropertyType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    explicit IXMLPropertyType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}

    QString Name() const { return attributeText(QStringLiteral("name")); }
    QString Fullname() const { return attributeText(QStringLiteral("fullname")); }
    qint64 Address() const { return attributeInt64(QStringLiteral("address")); }
    QString Type() const { return attributeText(QStringLiteral("type")); }
    QString Classname() const { return attributeText(QStringLiteral("classname")); }
    // True only when the attribute is "1".
    bool Children() const
    {
        return attributeText(QStringLiteral("children")) == QLatin1String("1");
    }
    int Numchildren() const { return attributeInt(QStringLiteral("numchildren")); }
    qint64 Size() const { return attributeInt64(QStringLiteral("size")); }
    QString Encoding() const { return attributeText(QStringLiteral("encoding")); }
    int Page() const { return attributeInt(QStringLiteral("page")); }
    int Pagesize() const { return attributeInt(QStringLiteral("pagesize")); }
    // The raw value: the first child node's text, plain or base64.
    QString Text() const { return firstChildValue(); }
    bool HasTextNode() const;

    int Count() const { return dbgpChildCount(QStringLiteral("property")); }
    IXMLPropertyType Property(int index) const
    {
        return IXMLPropertyType(dbgpChildAt(QStringLiteral("property"), index));
    }
    // All nested properties at once; cheaper than Property(i) for each i.
    QList<IXMLPropertyType> Properties() const;
};
