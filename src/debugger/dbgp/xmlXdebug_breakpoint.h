#pragma once

#include "debugger/dbgp/XdebugXmlNode.h"

// The reply to breakpoint_set.
class TXMLResponseBreakpointType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    explicit TXMLResponseBreakpointType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}

    QString Command() const { return attributeText(QStringLiteral("command")); }
    int Transaction_id() const { return attributeInt(QStringLiteral("transaction_id")); }
    // The engine's breakpoint id. The engine builds it from its process id and a counter, so
    // on Linux it can exceed 32 bits.
    qint64 Id() const { return attributeInt64(QStringLiteral("id")); }
};

TXMLResponseBreakpointType GetResponseBreakpoint(const TXdebugDocument &document);
