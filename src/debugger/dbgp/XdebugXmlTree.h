#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

// One packet of the engine read into compact records: elements and texts as rows of numbers, every
// name stored once, every value in one text. A packet holds a few dozen bytes per element, and is
// read in one pass whose time grows with its length. Never changed once read.
class XdebugXmlTree
{
public:
    // What a packet may hold; a packet beyond any of them is refused while it is read.
    struct Limits
    {
        // Elements, attributes and texts together.
        qsizetype MaxNodes = 1000000;
        // Namespace declarations in the whole packet (the engine's packets make two or three).
        int MaxNamespaceDeclarations = 32;
    };

    // Reads the markup as its declaration says: UTF-8 when it names none or UTF-8; as bytes when
    // it names iso-8859-1 (or ASCII), the engine's word for "PHP's bytes", whose names, values
    // and texts then hold text where the bytes are UTF-8 and each other byte as a file name holds
    // it (FileNameBytes gives them back). Null, with the reason in error, when it names another
    // encoding, is no well-formed XML or passes a limit, or when cancelled (asked every thousand
    // tokens) answers true.
    static std::shared_ptr<const XdebugXmlTree> Parse(const QByteArray &body, const Limits &limits,
                                                      QString *error,
                                                      const std::function<bool()> &cancelled = {});

    static QString TooManyNodesMessage(qsizetype limit);
    static QString TooManyNamespacesMessage(int limit);
    static QString UnknownEncodingMessage(const QByteArray &encoding);

    // Node numbers; -1 is no node.
    int Root() const { return m_root; }
    bool IsElement(int node) const { return node >= 0 && m_nodes[node].Type == Element; }
    bool IsText(int node) const { return node >= 0 && m_nodes[node].Type == Text; }
    int FirstChild(int node) const { return node < 0 ? -1 : m_nodes[node].FirstChild; }
    int NextSibling(int node) const { return node < 0 ? -1 : m_nodes[node].Next; }

    // An element's names: empty for no element.
    QString QualifiedName(int element) const;
    QString LocalName(int element) const;
    QString NamespaceUri(int element) const;
    bool HasLocalName(int element, QStringView name) const;

    // The value of the attribute with that (qualified) name; found tells whether there is one.
    QString Attribute(int element, QStringView name, bool *found = nullptr) const;
    // A text node's value.
    QString Value(int text) const;
    // Every text inside the element, in document order.
    QString AllText(int element) const;

    qsizetype NodeCount() const { return qsizetype(m_nodes.size()); }

private:
    enum Kind : int
    {
        Element,
        Text
    };
    struct Node
    {
        Kind Type;
        int FirstChild = -1;
        int Next = -1;
        // Element: name numbers and its attributes' rows. Text: its place in m_chars.
        int Qualified = 0;
        int Local = 0;
        int Namespace = 0;
        qsizetype First = 0;
        qsizetype Count = 0;
    };
    struct Attr
    {
        int Qualified;
        qsizetype Offset;
        qsizetype Length;
    };

    int m_root = -1;
    std::vector<Node> m_nodes;
    std::vector<Attr> m_attrs;
    QStringList m_names;
    QString m_chars;
};
