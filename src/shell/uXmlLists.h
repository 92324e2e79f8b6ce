#pragma once

#include <QFileDevice>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QDomDocument;
class QDomNode;
class QXmlStreamReader;
class QXmlStreamWriter;

// A list of named items as the list views show it: each entry is the caption followed by the
// further fields in order.
using TItemList = QList<QStringList>;

// The item lists kept as XML files of one "item" element per entry with the fields as attributes.
enum class TItemListKind
{
    Templates,
    Snippets,
    DbConnections,
    Applications,
    AutoComplete
};

struct TItemListFormat
{
    QString Root;
    QStringList Attributes; // in field order; the first is the caption
    int PasswordField = -1; // field written scrambled, -1 for none
};
const TItemListFormat &ItemListFormat(TItemListKind kind);

// Categories of template and snippet files ("templates_php.xml", "snippets_general.xml").
const QStringList &TemplateCategories();

enum class TListLoadResult
{
    Missing, // no file: the list keeps its entries
    Loaded,  // the list holds the file's entries
    Failed,  // unreadable: the list keeps its entries, the file was kept as ".bak" or is held
             // (see KeepBackupNote), see error
};

// Reads folder/fileName into `list`. Neither the root's name nor the children's names are
// examined: every child element of the document element is one entry; missing attributes
// give empty fields.
TListLoadResult LoadItemListXml(TItemListKind kind, TItemList *list, const QString &folder,
                                const QString &fileName, QString *error = nullptr);
// Writes the list under the kind's root element, replacing the file through a temporary one.
// Line breaks inside fields are stored as LF. The connections file is readable by the user only.
// The list is saved because the user changed it: it replaces a held file too.
bool SaveItemListXml(TItemListKind kind, const TItemList &list, const QString &folder,
                     const QString &fileName, QString *error = nullptr);

// The attributes of one "item" element, as name and value, in the order they are written.
using TXmlAttributes = QList<QPair<QString, QString>>;
// A text as an attribute value is written: line breaks as LF, characters XML 1.0 cannot hold
// left out.
QString XmlAttributeText(const QString &text);
// Writes one "item" element per entry under the root element, through a temporary file that
// replaces fileName only once complete (readable by the user only when private). Values are
// written as given.
bool SaveAttributeListXml(const QString &fileName, const QString &root,
                          const QList<TXmlAttributes> &items, QString *error = nullptr,
                          bool privateFile = false);

TListLoadResult LoadTemplatesXml(TItemList *list, const QString &folder, const QString &fileName,
                                 QString *error = nullptr);
TListLoadResult LoadSnippetsXml(TItemList *list, const QString &folder, const QString &fileName,
                                QString *error = nullptr);
TListLoadResult LoadDbConnectionsXml(TItemList *list, const QString &folder,
                                     const QString &fileName, QString *error = nullptr);
TListLoadResult LoadApplicationsXml(TItemList *list, const QString &folder, const QString &fileName,
                                    QString *error = nullptr);
TListLoadResult LoadAutoCompleteXml(TItemList *list, const QString &folder, const QString &fileName,
                                    QString *error = nullptr);
bool SaveTemplatesXml(const TItemList &list, const QString &folder, const QString &fileName,
                      QString *error = nullptr);
bool SaveSnippetsXml(const TItemList &list, const QString &folder, const QString &fileName,
                     QString *error = nullptr);
bool SaveDbConnectionsXml(const TItemList &list, const QString &folder, const QString &fileName,
                          QString *error = nullptr);
bool SaveApplicationsXml(const TItemList &list, const QString &folder, const QString &fileName,
                         QString *error = nullptr);
bool SaveAutoCompleteXml(const TItemList &list, const QString &folder, const QString &fileName,
                         QString *error = nullptr);

// The template text the document windows' auto-completion takes from the auto-complete entries
// (name, result): per entry, after a line break unless it is the first, the line
// "[name | ]" and then the lines of its result text, each ended by a line break.
QString AutoCompleteDefinitionText(const TItemList &list);

// When the user data folder has no "autocomplete.xml", the program's default list
// "Data/Libraries/autocomplete_org.xml" is read and saved there at once. False only when the
// copy was needed, the default list was readable, and writing it failed.
bool EnsureAutoCompleteList(const QString &programFolder, const QString &userDataFolder,
                            QString *error = nullptr);

// A node of a code library tree file: every element is a node, its child elements its children.
struct TTreeFileNode
{
    QString Caption;       // "value"
    int ImageIndex = 0;    // "imageindex"
    int StateIndex = 0;    // "stateindex"
    int SelectedIndex = 0; // "selectedindex"
    QList<TTreeFileNode> Children;
};

enum class TTreeLoadResult
{
    Loaded,
    Empty,     // the file has no node at all (or is missing)
    BadNumber, // an element lacks a number attribute: the nodes before it were read
    Failed,    // not well-formed XML
};

// Reads a code library file into its top-level nodes, in document order.
TTreeLoadResult LoadTreeFileXml(const QString &fileName, QList<TTreeFileNode> *nodes,
                                QString *error = nullptr);

// A data file held as one XML document (projects, beautifier profiles). Reads fileName into
// *document when it parses and its root element is rootName; otherwise says why in *error and, when
// the file exists, keeps it beside as "<file>.bak" (KeepBackupNote, named in *error; when no
// copy can be kept the file is held) before anything can overwrite it.
bool LoadXmlDocumentFile(const QString &fileName, const QString &rootName, QDomDocument *document,
                         QString *error);
// Writes the document indented by 2 through a temporary file, so a failed write keeps the old file
// and says the system's reason; a `privateFile` is readable and writable by its owner only.
bool SaveXmlDocumentFile(const QString &fileName, const QDomDocument &document, QString *error,
                         bool privateFile = false);
// The bytes SaveXmlDocumentFile writes of the document.
QByteArray XmlDocumentFileBytes(const QDomDocument &document);

// Names that are not UTF-8 in these documents (held as FileNameFromBytes holds them, which XML
// cannot write): an element's text is stored as the user reads the name ("caf\xE9") with the
// name's bytes in hexadecimal in the attribute "bytes", which reading takes back. Texts that are
// UTF-8 are stored as they always were. SaveXmlDocumentFile and LoadXmlDocumentFile do this
// themselves; these serve a document or part of one made or parsed elsewhere.
void StoreXmlNameBytes(const QDomNode &node);
void RestoreXmlNameBytes(const QDomNode &node);
// The same for a text a stream writer writes as the element `name`, and for the element a stream
// reader stands at the start of (its text, read to its end).
void WriteXmlNameElement(QXmlStreamWriter &xml, const QString &name, const QString &text);
QString ReadXmlNameElement(QXmlStreamReader &xml);
