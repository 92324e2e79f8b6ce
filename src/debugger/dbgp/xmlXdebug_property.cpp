/*
 * Holds the property view's test for a value and its listing of nested properties.
 */
#include "debugger/dbgp/xmlXdebug_property.h"

// Looks at the first child only: a property that opens with a nested element answers false.
bool IXMLPropertyType::HasTextNode() const
{
    return firstChildIsText();
}

QList<IXMLPropertyType> IXMLPropertyType::Properties() const
{
    QList<IXMLPropertyType> list;
    for (const XdebugXmlNode &node : dbgpChildren(QStringLiteral("property")))
        list.append(IXMLPropertyType(node));
    return list;
}
