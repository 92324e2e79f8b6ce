/*
 * Views a document's "response" root as a stack_get reply and gathers its frames into a list.
 */
#include "debugger/dbgp/xmlXdebug_stack.h"

QList<IXMLStackType> IXMLResponseStackType::Stacks() const
{
    QList<IXMLStackType> list;
    // Frames are appended in the order dbgpChildren gives them; nothing is sorted by level.
    for (const XdebugXmlNode &node : dbgpChildren(QStringLiteral("stack")))
        list.append(IXMLStackType(node));
    return list;
}

IXMLResponseStackType GetStackResponse(const TXdebugDocument &document)
{
    return IXMLResponseStackType(XdebugBindRoot(document, QStringLiteral("response")));
}
