#pragma once

// A small XML reader for the built-in definitions store: it reads a whole document into one
// buffer and parses it in place, so names, attribute values and texts are views into that buffer
// (raw: entities are not decoded). It knows an optional prolog, elements, attributes in either
// quote and text-only elements; comments, CDATA and mixed content are errors.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <deque>
#include <stdexcept>

class QIODevice;

class EVirtualException : public std::runtime_error
{
public:
    explicit EVirtualException(const QString &message)
        : std::runtime_error(message.toStdString()), Message(message)
    {}
    QString Message;
};

struct TVirtualXmlAttrib
{
    QByteArrayView Name;
    QByteArrayView Value;
    TVirtualXmlAttrib *Next = nullptr;
};

enum TVirtualXmlNodeType : quint8
{
    vxnEmpty = 0,
    vxnElement = 1,
    vxnText = 2,
};

struct TVirtualXmlNode
{
    QByteArrayView Name;
    TVirtualXmlAttrib *Attributes = nullptr;
    quint8 NodeType = vxnEmpty;
    QByteArrayView Text;
    qint32 ChildCount = 0;
    TVirtualXmlNode *Parent = nullptr;
    TVirtualXmlNode *PrevSibling = nullptr;
    TVirtualXmlNode *NextSibling = nullptr;
    TVirtualXmlNode *FirstChild = nullptr;
    TVirtualXmlNode *LastChild = nullptr;
};

class TVirtualXML
{
public:
    TVirtualXML() = default;
    TVirtualXML(const TVirtualXML &) = delete;
    TVirtualXML &operator=(const TVirtualXML &) = delete;

    void Clear();
    // Reads the stream whole from its start; a non-empty key unscrambles it (each byte combined by
    // exclusive or with the key's byte at the same position modulo its length). Throws
    // EVirtualException on a parse error and leaves the reader empty.
    void LoadFromStream(QIODevice *stream, const QByteArray &key = QByteArray());
    void LoadFromBytes(QByteArray bytes, const QByteArray &key = QByteArray());

    // The value of the node's first attribute of exactly that name, else the default.
    static QByteArrayView GetAttribute(const TVirtualXmlNode *node, QByteArrayView name,
                                       QByteArrayView defaultValue = QByteArrayView());

    TVirtualXmlNode *Root = nullptr;
    QByteArray Encoding = "iso-8859-1";
    QByteArray Version = "1.0";

private:
    friend class TVirtualXmlParser;
    QByteArray FBuffer;
    std::deque<TVirtualXmlNode> FNodes;
    std::deque<TVirtualXmlAttrib> FAttribs;
};
