#include "debugger/dbgp/xmlXdebug_response.h"

TXMLMessageType TXMLResponseType::Message() const
{
    for (QDomNode n = m_element.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isElement() && n.localName() == QLatin1String("message") &&
            IsXdebugNamespace(n.namespaceURI()))
            return TXMLMessageType(m_document, n.toElement());
    return TXMLMessageType(m_document, QDomElement());
}

TXMLResponseType GetResponse(const TXdebugDocument &document)
{
    return TXMLResponseType(XdebugBindRoot(document, QStringLiteral("response")));
}
