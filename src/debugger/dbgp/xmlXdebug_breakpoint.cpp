/*
 * Views a document's "response" root as the reply to breakpoint_set.
 */
#include "debugger/dbgp/xmlXdebug_breakpoint.h"

TXMLResponseBreakpointType GetResponseBreakpoint(const TXdebugDocument &document)
{
    return TXMLResponseBreakpointType(XdebugBindRoot(document, QStringLiteral("response")));
}
