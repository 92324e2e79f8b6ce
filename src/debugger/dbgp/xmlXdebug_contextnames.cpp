/*
 * Views a document's "response" root as a context_names reply and gathers its contexts into a
 * list.
 */
#include "debugger/dbgp/xmlXdebug_contextnames.h"

QList<IXMLContextType> IXMLResponseContextNamesType::Contexts() const
{
    QList<IXMLContextType> list;
    // One pass over the matching children, each wrapped as a context; no match leaves the list
    // empty.
    for (const XdebugXmlNode &node : dbgpChildren(QStringLiteral("context")))
        list.append(IXMLContextType(node));
    return list;
}

IXMLResponseContextNamesType GetContextNamesResponse(const TXdebugDocument &document)
{
    return IXMLResponseContextNamesType(XdebugBindRoot(document, QStringLiteral("response")));
}
