/*
 * Views a document's "response" root as an eval or property_get reply.
 */
#include "debugger/dbgp/xmlXdebug_eval.h"

IXMLResponseEvalType GetEvalResponse(const TXdebugDocument &document)
{
    return IXMLResponseEvalType(XdebugBindRoot(document, QStringLiteral("response")));
}
