#pragma once

#include "debugger/dbgp/xmlXdebug_property.h"

class IXMLErrorType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    explicit IXMLErrorType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}

    // 0 when absent: no error.
    int Code() const { return attributeInt(QStringLiteral("code"), 0); }
    QString Message() const { return dbgpChild(QStringLiteral("message")).AllText(); }
};

// The reply to eval and property_get: the result, or an error.
class IXMLResponseEvalType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    explicit IXMLResponseEvalType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}

    QString Command() const { return attributeText(QStringLiteral("command")); }
    int Transaction_id() const { return attributeInt(QStringLiteral("transaction_id")); }
    // Absent in an error reply: then its name, type and value read empty.
    IXMLPropertyType Property() const
    {
        return IXMLPropertyType(dbgpChild(QStringLiteral("property")));
    }
    IXMLErrorType Error() const { return IXMLErrorType(dbgpChild(QStringLiteral("error"))); }
};

IXMLResponseEvalType GetEvalResponse(const TXdebugDocument &document);
