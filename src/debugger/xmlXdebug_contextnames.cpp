/*
 * Binds a document's "response" root as the typed context-names response.
 */
#include "debugger/xmlXdebug_contextnames.h"

IXMLResponseContextNamesType GetContextNamesResponse(const TXdebugDocument &document)
{
    return IXMLResponseContextNamesType(XdebugBindRoot(document, QStringLiteral("response")));
}
