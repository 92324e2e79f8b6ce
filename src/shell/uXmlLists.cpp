/*
 * Reads and writes the program's XML data files: item lists with one element per entry, code
 * library trees, and whole documents checked by their root element. The per-kind list functions
 * come from a macro and go through LoadItemListXml and SaveItemListXml, which take root and field
 * names from the one table in ItemListFormat. Loading fills a local result and hands it over on
 * success, except for trees, which keep the nodes read before a bad one. Saving builds the bytes
 * in memory before WriteBinaryFile is called. Document functions also convert names that are not
 * UTF-8 on the way out and back in.
 */
#include "shell/uXmlLists.h"

#include "shell/document/uFileIO.h"
#include "shell/document/uFileNames.h"
#include "shell/settings/uPasswordCipher.h"
#include "shell/settings/uUserDataFiles.h"
#include "shell/uXmlText.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cstring>

namespace {

// QDir::filePath returns an absolute fileName unchanged, so the folder counts only for relative
// names.
QString listPath(const QString &folder, const QString &fileName)
{
    return QDir(folder).filePath(fileName);
}

// The pair has to be replaced before the single CR: "a\r\nb\rc" becomes "a\nb\nc", while the other
// order would turn the pair into two line breaks.
QString normalizeBreaks(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

const TItemListFormat &ItemListFormat(TItemListKind kind)
{
    // The rows are indexed by the value of TItemListKind, so they must stand in the order of its
    // enumerators, one row for each. The number closing a row is an index into that row's
    // attributes: in "db", 3 picks "password" (name 0, server 1, username 2, password 3). Changing
    // the attributes before it means changing the number too.
    static const TItemListFormat formats[] = {
        {QStringLiteral("templates"), {QStringLiteral("name"), QStringLiteral("content")}, -1},
        {QStringLiteral("snippets"), {QStringLiteral("name"), QStringLiteral("content")}, -1},
        {QStringLiteral("db"),
         {QStringLiteral("name"), QStringLiteral("server"), QStringLiteral("username"),
          QStringLiteral("password"), QStringLiteral("db"), QStringLiteral("port")},
         3},
        {QStringLiteral("application"),
         {QStringLiteral("name"), QStringLiteral("application"), QStringLiteral("parameters")},
         -1},
        {QStringLiteral("autocomplete"), {QStringLiteral("name"), QStringLiteral("result")}, -1},
    };
    return formats[int(kind)];
}

const QStringList &TemplateCategories()
{
    static const QStringList categories{
        QStringLiteral("csharp"), QStringLiteral("css"),  QStringLiteral("general"),
        QStringLiteral("html"),   QStringLiteral("java"), QStringLiteral("javascript"),
        QStringLiteral("perl"),   QStringLiteral("php"),  QStringLiteral("python"),
        QStringLiteral("ruby"),   QStringLiteral("sql"),  QStringLiteral("vbscript"),
        QStringLiteral("xml")};
    return categories;
}

TListLoadResult LoadItemListXml(TItemListKind kind, TItemList *list, const QString &folder,
                                const QString &fileName, QString *error)
{
    const QString path = listPath(folder, fileName);
    QByteArray bytes;
    QString reason;
    switch (ReadWholeFile(path, &bytes, &reason)) {
    // Neither the list nor *error is touched here, so a caller tells a missing file from a failure
    // by the result alone.
    case TFileRead::Missing:
        return TListLoadResult::Missing;
    case TFileRead::Unreadable:
        // Kept aside, or else held: the list the program shows instead is not written over it.
        reason = QStringLiteral("%1: %2").arg(path, reason) + KeepBackupNote(path);
        if (error)
            *error = reason;
        return TListLoadResult::Failed;
    case TFileRead::Read:
        break;
    }
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(bytes, &message, &line, &column)) {
        // The list keeps what it holds, and the file is kept aside before anything can
        // overwrite it with that list.
        const QString kept = KeepBackupNote(path);
        if (error)
            *error =
                QStringLiteral("%1:%2:%3: %4").arg(path).arg(line).arg(column).arg(message) + kept;
        return TListLoadResult::Failed;
    }
    const TItemListFormat &format = ItemListFormat(kind);
    TItemList entries;
    // Walks elements only, so comments and text between the entries are skipped.
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        QStringList fields;
        // An entry gets one field per attribute of the format, whatever the file holds: a "db"
        // item without "port" still has six fields, the last one empty. Code that indexes a loaded
        // entry can rely on that length.
        for (int i = 0; i < format.Attributes.size(); ++i) {
            fields.append(i == format.PasswordField
                              ? PasswordCipher::ReadAttribute(e, format.Attributes.at(i))
                              : e.attribute(format.Attributes.at(i)));
        }
        entries.append(fields);
    }
    *list = entries;
    return TListLoadResult::Loaded;
}

// Breaks are unified before XmlSafeText sees the text, so a lone CR arrives there as LF and counts
// as a line break.
QString XmlAttributeText(const QString &text)
{
    return XmlSafeText(normalizeBreaks(text));
}

// Works in two passes: the first checks the values and writes nothing, the second builds the XML.
// Only values are checked; the root and attribute names are taken as the caller gives them.
bool SaveAttributeListXml(const QString &fileName, const QString &root,
                          const QList<TXmlAttributes> &items, QString *error, bool privateFile)
{
    // A value XML cannot hold would leave the writer without output for the rest of the file:
    // the list is refused whole, and the file stays as it was.
    for (const TXmlAttributes &attributes : items) {
        for (const auto &[name, value] : attributes) {
            if (XmlCanHoldText(value))
                continue;
            // The message identifies the entry by the value of its first attribute, so callers
            // should put the caption first.
            if (error) {
                const QString entry = attributes.isEmpty() ? QString() : attributes.first().second;
                *error = QCoreApplication::translate(
                             "TXmlLists", "The entry \"%1\" was not saved: its %2 holds a "
                                          "character that cannot be stored in %3.")
                             .arg(XmlShownText(entry), name, fileName);
            }
            return false;
        }
    }
    // Written as a stream: the attributes stand in the order given, the first one first.
    QByteArray bytes;
    // The writer fills the byte array, not the file, so an error found by hasError below still
    // leaves the file on disk as it was.
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(root);
    for (const TXmlAttributes &attributes : items) {
        xml.writeStartElement(QStringLiteral("item"));
        for (const auto &[name, value] : attributes)
            xml.writeAttribute(name, value);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError()) {
        if (error)
            *error = QCoreApplication::translate(
                         "TXmlLists", "The list could not be turned into XML; %1 was not written.")
                         .arg(fileName);
        return false;
    }
    return WriteBinaryFile(fileName, bytes, error, privateFile);
}

// Goes by the format's attribute count, not the entry's length: missing fields are written as
// empty values and surplus ones are dropped. The password field skips XmlAttributeText and takes
// its attributes from PasswordCipher, the counterpart of ReadAttribute in LoadItemListXml.
bool SaveItemListXml(TItemListKind kind, const TItemList &list, const QString &folder,
                     const QString &fileName, QString *error)
{
    const TItemListFormat &format = ItemListFormat(kind);
    QList<TXmlAttributes> items;
    for (const QStringList &entry : list) {
        TXmlAttributes attributes;
        for (int i = 0; i < format.Attributes.size(); ++i) {
            if (i == format.PasswordField)
                attributes += PasswordCipher::Attributes(format.Attributes.at(i), entry.value(i));
            else
                attributes.append({format.Attributes.at(i), XmlAttributeText(entry.value(i))});
        }
        items.append(attributes);
    }
    // These lists are saved when the user has changed them: they may then replace a file that
    // could not be read.
    ReleaseHeldFile(listPath(folder, fileName));
    // The last argument asks for a private file whenever the format has a password field: true for
    // "db" with index 3, false for the formats with -1.
    return SaveAttributeListXml(listPath(folder, fileName), format.Root, items, error,
                                format.PasswordField >= 0);
}

// Name is pasted into the function names and Kind selects the enumerator: the pair (Snippets,
// Snippets) defines LoadSnippetsXml and SaveSnippetsXml. The signatures must match the header's
// declarations, which hold the default for error.
#define TARVELO_LIST_PAIR(Name, Kind)                                                              \
    TListLoadResult Load##Name##Xml(TItemList *list, const QString &folder,                        \
                                    const QString &fileName, QString *error)                       \
    {                                                                                              \
        return LoadItemListXml(TItemListKind::Kind, list, folder, fileName, error);                \
    }                                                                                              \
    bool Save##Name##Xml(const TItemList &list, const QString &folder, const QString &fileName,    \
                         QString *error)                                                           \
    {                                                                                              \
        return SaveItemListXml(TItemListKind::Kind, list, folder, fileName, error);                \
    }

// A new kind of list needs a line here, an enumerator, a row at the same position in
// ItemListFormat and the two declarations in the header.
TARVELO_LIST_PAIR(Templates, Templates)
TARVELO_LIST_PAIR(Snippets, Snippets)
TARVELO_LIST_PAIR(DbConnections, DbConnections)
TARVELO_LIST_PAIR(Applications, Applications)
TARVELO_LIST_PAIR(AutoComplete, AutoComplete)

#undef TARVELO_LIST_PAIR

QString AutoCompleteDefinitionText(const TItemList &list)
{
    // Example: the entries ("if", "if ()\r\n{") and ("x", "") give "[if | ]\nif ()\n{\n" and then
    // "\n[x | ]\n". The break added before every entry but the first thus shows as an empty line
    // between them.
    QString text;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += QLatin1Char('[') + list[i].value(0) + QStringLiteral(" | ]\n");
        const QString result = list[i].value(1);
        // Without this test an entry with no result would get an empty line after its heading.
        if (result.isEmpty())
            continue;
        QString lines = result;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        text += lines + QLatin1Char('\n');
    }
    return text;
}

// Callers should go by the return value, not by *error: a default list that exists but cannot be
// parsed leaves a message there although the result is true.
bool EnsureAutoCompleteList(const QString &programFolder, const QString &userDataFolder,
                            QString *error)
{
    const QString fileName = QString::fromLatin1(UserDataFile::AutoComplete);
    // Existence alone decides: a list the user has emptied is not filled again from the defaults.
    if (QFileInfo::exists(listPath(userDataFolder, fileName)))
        return true;
    TItemList list;
    if (LoadAutoCompleteXml(&list, ProgramDataFolder(programFolder) + QStringLiteral("Libraries"),
                            QStringLiteral("autocomplete_org.xml"),
                            error) != TListLoadResult::Loaded)
        return true; // nothing to copy: the list stays empty until the user fills it
    // The defaults are parsed and written anew, not copied as bytes, so only the fields known to
    // the autocomplete format reach the user's file.
    return SaveAutoCompleteXml(list, userDataFolder, fileName, error);
}

namespace {

// The three numbers are required: a missing attribute reads as an empty text, which toInt rejects
// just like "3.5". Spaces around a number are allowed, so " 3 " gives 3. The first bad attribute
// ends the check and is named in the error.
bool readTreeNode(const QDomElement &e, TTreeFileNode *node, QString *error)
{
    node->Caption = e.attribute(QStringLiteral("value"));
    const struct
    {
        const char *name;
        int *target;
    } numbers[] = {{"imageindex", &node->ImageIndex},
                   {"stateindex", &node->StateIndex},
                   {"selectedindex", &node->SelectedIndex}};
    for (const auto &n : numbers) {
        bool ok = false;
        *n.target = e.attribute(QString::fromLatin1(n.name)).trimmed().toInt(&ok);
        if (!ok) {
            if (error)
                *error = QStringLiteral("line %1: \"%2\" is not a number in \"%3\"")
                             .arg(e.lineNumber())
                             .arg(e.attribute(QString::fromLatin1(n.name)), QLatin1String(n.name));
            return false;
        }
    }
    return true;
}

// Adds the element's node with its children; false stops the whole load at the bad element.
bool addTreeNode(const QDomElement &e, QList<TTreeFileNode> *siblings, QString *error)
{
    // The node joins the list before its children are read, and they are then added to the copy
    // inside the list. When a child is bad, its parent and earlier siblings therefore stay in the
    // result. The reference `added` remains valid because the recursion appends to added.Children
    // and never to `siblings`.
    TTreeFileNode node;
    if (!readTreeNode(e, &node, error))
        return false;
    siblings->append(node);
    TTreeFileNode &added = siblings->last();
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (!addTreeNode(c, &added.Children, error))
            return false;
    }
    return true;
}

} // namespace

// Clears *nodes first, so unlike LoadItemListXml a failed load does not leave the caller's
// previous content in place. After BadNumber the nodes are a partial tree.
TTreeLoadResult LoadTreeFileXml(const QString &fileName, QList<TTreeFileNode> *nodes,
                                QString *error)
{
    nodes->clear();
    QFile file(fileName);
    // A file that exists but cannot be opened also counts as Empty; it differs from a blank file
    // in that *error is set.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return TTreeLoadResult::Empty;
    }
    const QByteArray bytes = file.readAll();
    // The parser reports a blank document as an error, so without this test a file of zero bytes
    // or only white space would come back as Failed.
    if (bytes.trimmed().isEmpty())
        return TTreeLoadResult::Empty;
    QDomDocument doc;
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(bytes, &message, &line, &column)) {
        if (error)
            *error =
                QStringLiteral("%1:%2:%3: %4").arg(fileName).arg(line).arg(column).arg(message);
        return TTreeLoadResult::Failed;
    }
    if (doc.documentElement().isNull())
        return TTreeLoadResult::Empty;
    // The document element is only the container: its child elements become the top-level nodes,
    // and its own attributes are not read.
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull();
         e = e.nextSiblingElement()) {
        if (!addTreeNode(e, nodes, error))
            return TTreeLoadResult::BadNumber;
    }
    return TTreeLoadResult::Loaded;
}

bool LoadXmlDocumentFile(const QString &fileName, const QString &rootName, QDomDocument *document,
                         QString *error)
{
    QByteArray bytes;
    QString reason;
    // From here on `reason` doubles as the success flag: if it is still empty after the branches,
    // the function returns true. Any new failure path must therefore put a text in it, and the
    // unreadable case relies on the one ReadWholeFile supplies.
    const TFileRead read = ReadWholeFile(fileName, &bytes, &reason);
    if (read == TFileRead::Missing) {
        reason = QString::fromLocal8Bit(std::strerror(ENOENT));
    } else if (read == TFileRead::Read) {
        // Parsed into a local document so that *document stays unchanged when the text is
        // malformed or the root has another name.
        QDomDocument parsed;
        QString message;
        int line = 0;
        const bool ok = parsed.setContent(bytes, &message, &line);
        if (!ok)
            reason = QStringLiteral("line %1: %2").arg(line).arg(message);
        else if (parsed.documentElement().tagName() != rootName)
            reason = QStringLiteral("the root element is not \"%1\"").arg(rootName);
        else {
            // Done before the document is handed over, so callers see the names themselves and no
            // "bytes" attributes.
            RestoreXmlNameBytes(parsed);
            *document = parsed;
        }
    }
    if (reason.isEmpty())
        return true;
    // A missing file leaves nothing to keep aside.
    if (read != TFileRead::Missing)
        reason += KeepBackupNote(fileName);
    if (error)
        *error = fileName + QStringLiteral(": ") + reason;
    return false;
}

bool SaveXmlDocumentFile(const QString &fileName, const QDomDocument &document, QString *error,
                         bool privateFile)
{
    return WriteBinaryFile(fileName, XmlDocumentFileBytes(document), error, privateFile);
}

QByteArray XmlDocumentFileBytes(const QDomDocument &document)
{
    // Copying a QDomDocument only shares its nodes, so StoreXmlNameBytes would alter the caller's
    // document. The deep clone keeps the names in memory intact and takes the stored form instead.
    QDomDocument stored = document.cloneNode(true).toDocument();
    StoreXmlNameBytes(stored);
    return stored.toByteArray(2);
}

namespace {

// Part of the file format: files already saved are read back by this name. Elements in these
// documents cannot use it for data of their own, since storing may overwrite it and restoring
// removes it.
const QString kNameBytesAttribute = QStringLiteral("bytes");

// True when the text holds a byte of a name that is not UTF-8.
bool holdsNameBytes(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            return true;
    }
    return false;
}

// The name the attribute's hexadecimal bytes stand for; empty when they are no such bytes.
QString nameFromHex(const QString &hex)
{
    // fromHex skips characters that are not hexadecimal, so the bytes are encoded again and
    // compared. "E9" passes in either case; "e9zz" decodes to the same byte but gives back "e9"
    // and is refused, as is the odd-length "e", which gives back "0e".
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    if (bytes.isEmpty() || bytes.toHex() != hex.toLatin1().toLower())
        return {};
    return FileNameFromBytes(bytes);
}

} // namespace

void StoreXmlNameBytes(const QDomNode &node)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText() && holdsNameBytes(child.nodeValue()) && node.isElement()) {
            // A node is a handle: the element itself changes.
            node.toElement().setAttribute(
                kNameBytesAttribute, QString::fromLatin1(FileNameBytes(child.nodeValue()).toHex()));
            // Must follow the setAttribute call, which computes the bytes from the text that is
            // replaced here.
            child.setNodeValue(ShownFileName(child.nodeValue()));
        } else if (child.isElement()) {
            StoreXmlNameBytes(child);
        }
    }
}

// Examines the elements below `node`, not `node` itself: to restore a single element, pass its
// parent. StoreXmlNameBytes differs, as it also converts text directly inside the element it is
// given.
void RestoreXmlNameBytes(const QDomNode &node)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        QDomElement element = child.toElement();
        if (element.hasAttribute(kNameBytesAttribute)) {
            const QString name = nameFromHex(element.attribute(kNameBytesAttribute));
            // Removed even when the value is not valid hexadecimal; the element then keeps the
            // text it was stored with.
            element.removeAttribute(kNameBytesAttribute);
            if (!name.isEmpty()) {
                // Everything inside the element goes, nested elements included, so that the
                // restored name is its whole content.
                while (element.hasChildNodes())
                    element.removeChild(element.firstChild());
                element.appendChild(element.ownerDocument().createTextNode(name));
            }
        }
        RestoreXmlNameBytes(element);
    }
}

void WriteXmlNameElement(QXmlStreamWriter &xml, const QString &name, const QString &text)
{
    if (!holdsNameBytes(text)) {
        xml.writeTextElement(name, text);
        return;
    }
    // The writer accepts attributes only right after the start of the element, so the bytes have
    // to be written before the text.
    xml.writeStartElement(name);
    xml.writeAttribute(kNameBytesAttribute, QString::fromLatin1(FileNameBytes(text).toHex()));
    xml.writeCharacters(ShownFileName(text));
    xml.writeEndElement();
}

QString ReadXmlNameElement(QXmlStreamReader &xml)
{
    // The attribute is fetched first because readElementText moves the reader on to the element's
    // end. The text is read even when the bytes supply the name, so the reader ends at the same
    // place either way. Text of child elements is included instead of raising a reader error.
    const QString hex = xml.attributes().value(kNameBytesAttribute).toString();
    const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    if (!hex.isEmpty()) {
        const QString name = nameFromHex(hex);
        if (!name.isEmpty())
            return name;
    }
    return text;
}
