#pragma once

#include "debugger/dbgp/XdebugXmlNode.h"

// Output of the script, copied to the debugger.
class TXMLStreamType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    explicit TXMLStreamType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}

    QString Type() const { return attributeText(QStringLiteral("type")); }
    QString Encoding() const { return attributeText(QStringLiteral("encoding")); }
    // The text, base64-decoded (as UTF-8) when the encoding is exactly "base64"; empty when it
    // cannot be read.
    QString Text() const;
};

TXMLStreamType GetStream(const TXdebugDocument &document);
