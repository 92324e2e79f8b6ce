#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>

#include <vector>

// Reads the plain XML the program writes itself: UTF-8, elements without attributes, text with
// the predefined entities and character references, at most four levels deep. Read() says
// whether a document has that shape; one that does is then walked with the few calls of
// QXmlStreamReader the settings use, with the same results, at a fraction of the cost. Anything
// else (comments, attributes, CDATA, carriage returns, another encoding, an error) is left to
// QXmlStreamReader.
class TPlainXmlReader
{
public:
    // Takes the whole document; false when it is not in the plain shape (nothing is read then).
    bool Read(const QByteArray &bytes);

    // As QXmlStreamReader's calls of the same names; name() is known at a start element only.
    bool readNextStartElement();
    QStringView name() const;
    QString readElementText(QXmlStreamReader::ReadElementTextBehaviour behaviour =
                                QXmlStreamReader::ErrorOnUnexpectedElement);
    void skipCurrentElement();
    bool hasError() const { return FError; }

private:
    enum class TToken : unsigned char
    {
        Start,
        End,
        Text
    };
    struct TItem
    {
        TToken token;
        QString text; // the element's name at its start, or the text
    };

    bool next();

    std::vector<TItem> FItems;
    size_t FAt = 0; // the item after the current one
    bool FError = false;
};
