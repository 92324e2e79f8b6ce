/*
 * Views a document's "response" root as a general reply and finds its message.
 */
#include "debugger/dbgp/xmlXdebug_response.h"

TXMLMessageType TXMLResponseType::Message() const
{
    // The namespace filter passes over a "message" element that belongs to DBGp itself.
    return TXMLMessageType(childIn(QStringLiteral("message"), IsXdebugNamespace));
}

TXMLResponseType GetResponse(const TXdebugDocument &document)
{
    return TXMLResponseType(XdebugBindRoot(document, QStringLiteral("response")));
}
