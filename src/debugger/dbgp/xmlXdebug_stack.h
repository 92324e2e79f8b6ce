#pragma once

#include "debugger/dbgp/XdebugXmlNode.h"

class IXMLStackType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    explicit IXMLStackType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}

    QString Where() const { return attributeText(QStringLiteral("where")); }
    int Level() const { return attributeInt(QStringLiteral("level")); }
    QString Type() const { return attributeText(QStringLiteral("type")); }
    // A file URI; FileUriToPath turns it into a local path.
    QString Filename() const { return attributeText(QStringLiteral("filename")); }
    int Lineno() const { return attributeInt(QStringLiteral("lineno")); }
};

// The reply to stack_get: one entry per frame, innermost first.
class IXMLResponseStackType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    explicit IXMLResponseStackType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}

    QString Command() const { return attributeText(QStringLiteral("command")); }
    int Transaction_id() const { return attributeInt(QStringLiteral("transaction_id")); }
    int Count() const { return dbgpChildCount(QStringLiteral("stack")); }
    IXMLStackType Stack(int index) const
    {
        return IXMLStackType(dbgpChildAt(QStringLiteral("stack"), index));
    }
    // All entries at once; cheaper than Stack(i) for each i.
    QList<IXMLStackType> Stacks() const;
};

IXMLResponseStackType GetStackResponse(const TXdebugDocument &document);
