/*
 * Views a document's "init" root as the connection's opening packet.
 */
#include "debugger/dbgp/xmlXdebug_init.h"

TXMLInitType GetInit(const TXdebugDocument &document)
{
    return TXMLInitType(XdebugBindRoot(document, QStringLiteral("init")));
}
