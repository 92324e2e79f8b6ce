/*
 * Views a document's "response" root as a context_get reply and gathers its variables into a list.
 */
#include "debugger/dbgp/xmlXdebug_contextget.h"

QList<IXMLPropertyType> IXMLResponseContextType::Properties() const
{
    QList<IXMLPropertyType> list;
    // Each entry wraps its own node, so nested variables are reached through that entry's
    // Properties().
    for (const XdebugXmlNode &node : dbgpChildren(QStringLiteral("property")))
        list.append(IXMLPropertyType(node));
    return list;
}

IXMLResponseContextType GetContextResponse(const TXdebugDocument &document)
{
    return IXMLResponseContextType(XdebugBindRoot(document, QStringLiteral("response")));
}
