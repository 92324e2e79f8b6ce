/*
 * Reads a context_names reply through typed views laid over the parsed nodes.
 * GetContextNamesResponse wraps the root, and the reply view then wraps its "context" children one
 * by one or all together. The views add no fields of their own: each getter reads the node again
 * when called.
 */
#pragma once

#include "debugger/dbgp/XdebugXmlNode.h"

// One context of the reply, known by a name and a number.
class IXMLContextType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    // Explicit, so a plain node becomes a context only where the code says so; the element's name
    // is not checked here.
    explicit IXMLContextType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}

    QString Name() const { return attributeText(QStringLiteral("name")); }
    // The id that context_get asks for.
    int Id() const { return attributeInt(QStringLiteral("id")); }
};

// The reply to context_names.
class IXMLResponseContextNamesType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    explicit IXMLResponseContextNamesType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}

    QString Command() const { return attributeText(QStringLiteral("command")); }
    int Transaction_id() const { return attributeInt(QStringLiteral("transaction_id")); }
    int Count() const { return dbgpChildCount(QStringLiteral("context")); }
    IXMLContextType Context(int index) const
    {
        return IXMLContextType(dbgpChildAt(QStringLiteral("context"), index));
    }
    // All contexts at once; cheaper than Context(i) for each i.
    QList<IXMLContextType> Contexts() const;
};

IXMLResponseContextNamesType GetContextNamesResponse(const TXdebugDocument &document);
