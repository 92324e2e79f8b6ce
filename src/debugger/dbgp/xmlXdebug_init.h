/*
 * Reads the engine's opening packet through typed views laid over the parsed nodes. GetInit wraps
 * the root; facts about the session come from its attributes, and details about the engine come
 * from its child elements. Nothing is stored here, so each getter looks its value up again.
 */
#pragma once

#include "debugger/dbgp/XdebugXmlNode.h"

// The child element that describes the engine: the version is an attribute, the rest is its
// content.
class TXMLEngineType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    explicit TXMLEngineType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}
    QString Version() const { return attributeText(QStringLiteral("version")); }
    // Takes the first child node only, unlike childText below, which joins the texts of the whole
    // element.
    QString Text() const { return firstChildValue(); }
};

// The packet that opens a connection.
class TXMLInitType : public XdebugXmlNode
{
public:
    using XdebugXmlNode::XdebugXmlNode;
    explicit TXMLInitType(const XdebugXmlNode &node) : XdebugXmlNode(node) {}

    QString Fileuri() const { return attributeText(QStringLiteral("fileuri")); }
    QString Language() const { return attributeText(QStringLiteral("language")); }
    QString Protocol_version() const { return attributeText(QStringLiteral("protocol_version")); }
    int Appid() const { return attributeInt(QStringLiteral("appid")); }
    QString Idekey() const { return attributeText(QStringLiteral("idekey")); }
    TXMLEngineType Engine() const { return TXMLEngineType(dbgpChild(QStringLiteral("engine"))); }
    QString Author() const { return childText(QStringLiteral("author")); }
    QString Url() const { return childText(QStringLiteral("url")); }
    QString Copyright() const { return childText(QStringLiteral("copyright")); }

private:
    // Shared by the getters whose value is a child's content instead of an attribute.
    QString childText(const QString &name) const { return dbgpChild(name).AllText(); }
};

// Null when the document's root is not "init".
TXMLInitType GetInit(const TXdebugDocument &document);
