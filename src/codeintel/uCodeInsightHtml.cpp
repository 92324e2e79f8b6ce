/*
 * Looks a tag up by scanning the whole tag table for the current markup version.
 */
#include "codeintel/uCodeInsightHtml.h"

#include "syntax/WebMLTables.h"

bool TCodeInsightHtml::NeedsClosingTag(const QString &tagName) const
{
    using namespace WebMLTables;
    const QByteArray name = tagName.toLatin1().toLower();
    if (name.isEmpty() || name.size() != tagName.size())
        return false;
    for (int id = 0; id < TagCount; ++id) {
        // The version is a bit position in the mask: version 2 tests the value 4.
        if ((MLTagMasks[id] & (1u << FMLVersion)) && (MLTagMasks[id] & TagXmlDecl) == 0 &&
            qstricmp(MLTagNames[id], name.constData()) == 0)
            return (MLTagMasks[id] & TagEmpty) == 0;
    }
    return false;
}
