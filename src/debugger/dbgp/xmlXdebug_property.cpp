#include "debugger/dbgp/xmlXdebug_property.h"

bool IXMLPropertyType::HasTextNode() const
{
    const QDomNode child = m_element.firstChild();
    return child.isText() || child.isCDATASection();
}

QList<IXMLPropertyType> IXMLPropertyType::Properties() const
{
    QList<IXMLPropertyType> list;
    for (const XdebugXmlNode &node : dbgpChildren(QStringLiteral("property")))
        list.append(IXMLPropertyType(node));
    return list;
}
