#pragma once

#include "debugger/dbgp/xmlXdebug_property.h"

// The reply to context_get: the variables of one context.
class IXMLResponseContextType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    explicit IXMLResponseContextType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}

    QString Command() const { return attributeText(QStringLiteral("command")); }
    int Transaction_id() const { return attributeInt(QStringLiteral("transaction_id")); }
    // The context id the reply belongs to.
    int Context() const { return attributeInt(QStringLiteral("context")); }
    int Count() const { return dbgpChildCount(QStringLiteral("property")); }
    IXMLPropertyType Property(int index) const
    {
        return IXMLPropertyType(dbgpChildAt(QStringLiteral("property"), index));
    }
    // All nested properties at once; cheaper than Property(i) for each i.
    QList<IXMLPropertyType> Properties() const;
};

IXMLResponseContextType GetContextResponse(const TXdebugDocument &document);
