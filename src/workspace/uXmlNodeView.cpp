/*
 * Reads and writes typed values as the text of named child elements. The typed methods go through
 * ReadText or WriteText and from there through Child, so even a read adds a missing element to the
 * document.
 */
#include "workspace/uXmlNodeView.h"

QDomElement TXMLNodeView::Child(const QString &name) const
{
    QDomElement child = FElement.firstChildElement(name);
    if (child.isNull())
        child = FElement.appendChild(FElement.ownerDocument().createElement(name)).toElement();
    return child;
}

QString TXMLNodeView::ReadText(const QString &name) const
{
    return Child(name).text();
}

void TXMLNodeView::WriteText(const QString &name, const QString &value) const
{
    QDomElement child = Child(name);
    // Every old child goes first, so the new text replaces the content rather than adding to it;
    // an empty value leaves the element empty.
    while (!child.firstChild().isNull())
        child.removeChild(child.firstChild());
    if (!value.isEmpty())
        child.appendChild(FElement.ownerDocument().createTextNode(value));
}

bool TXMLNodeView::ReadBool(const QString &name, bool *ok) const
{
    const QString text = ReadText(name).trimmed();
    bool isInt = false;
    const qlonglong number = text.toLongLong(&isInt);
    const bool isTrue = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    const bool isFalse = text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
    if (ok)
        *ok = isInt || isTrue || isFalse;
    // A number takes precedence over the words: "-1" gives true, "0" gives false.
    return isInt ? number != 0 : isTrue;
}

void TXMLNodeView::WriteBool(const QString &name, bool value) const
{
    WriteText(name, value ? QStringLiteral("True") : QStringLiteral("False"));
}

int TXMLNodeView::ReadInt(const QString &name, bool *ok) const
{
    bool read = false;
    const int value = ReadText(name).trimmed().toInt(&read);
    if (ok)
        *ok = read;
    // Text that is no number or exceeds the int range gives 0, which only ok tells apart from a
    // stored 0.
    return read ? value : 0;
}

void TXMLNodeView::WriteInt(const QString &name, int value) const
{
    WriteText(name, QString::number(value));
}
