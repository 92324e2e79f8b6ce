#pragma once

#include "debugger/dbgp/XdebugXmlNode.h"
#include "debugger/uXdebugTypes.h"

#include <optional>

// The engine's extension element that tells where a break happened.
class TXMLMessageType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    explicit TXMLMessageType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}

    QString Filename() const { return attributeText(QStringLiteral("filename")); }
    QString Exception() const { return attributeText(QStringLiteral("exception")); }
    int Lineno() const { return attributeInt(QStringLiteral("lineno")); }
    QString Text() const { return AllText(); }
};
using IXMLMessageType = TXMLMessageType;

// The reply to a continuation or any other command.
class TXMLResponseType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    explicit TXMLResponseType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}

    QString Command() const { return attributeText(QStringLiteral("command")); }
    // -1 when absent.
    int Transaction_id() const { return attributeInt(QStringLiteral("transaction_id"), -1); }
    QString Status() const { return attributeText(QStringLiteral("status")); }
    QString Reason() const { return attributeText(QStringLiteral("reason")); }
    // The message child in the engine's extension namespace; looked up, never made up, so it
    // is null when absent (or in another namespace).
    TXMLMessageType Message() const;
    bool HasMessage() const { return !Message().IsNull(); }
    // The session state the status names, compared without regard to case.
    std::optional<TXdebugSessionState> State() const
    {
        return XdebugSessionStateFromName(Status());
    }
};

TXMLResponseType GetResponse(const TXdebugDocument &document);
