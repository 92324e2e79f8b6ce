/*
 * Binds a document's "response" root as the typed stack response.
 */
#include "debugger/xmlXdebug_stack.h"

IXMLResponseStackType GetStackResponse(const TXdebugDocument &document)
{
    return IXMLResponseStackType(XdebugBindRoot(document, QStringLiteral("response")));
}
