/*
 * Binds the root of an engine message as a stream packet and reads its text, base64-decoded where
 * the encoding says so.
 */
#include "debugger/dbgp/xmlXdebug_stream.h"

#include "debugger/uXdebugTypes.h"

QString TXMLStreamType::Text() const
{
    const QString value = firstChildValue();
    if (Encoding() == QLatin1String("base64"))
        return DecodeBase64Text(value);
    return value;
}

TXMLStreamType GetStream(const TXdebugDocument &document)
{
    return TXMLStreamType(XdebugBindRoot(document, QStringLiteral("stream")));
}
