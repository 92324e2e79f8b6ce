/*
 * Keeps named beautifier profiles in one XML tree in memory and gives typed access to them. The
 * wrapper objects hold QDom handles that share the tree's nodes, so a change made through a copy
 * reaches the document that SaveToFile writes. Access runs from the document to its profiles
 * element, then by index to a profile, whose generated accessors end in the Read and Write
 * overloads. Reading an option is strict and throws on a missing value, whereas writing creates
 * the element it needs.
 */
#include "codeintel/beautifier/uCodeFormatProfiles.h"

#include "shell/document/uFileIO.h"
#include "shell/uXmlLists.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kRoot = QStringLiteral("codeFormat");
const QString kLastProfileName = QStringLiteral("lastProfileName");
const QString kProfiles = QStringLiteral("codeFormatProfiles");
const QString kProfile = QStringLiteral("codeFormatProfile");
const QString kProfileName = QStringLiteral("profileName");

// The text of the child element of that name; null when there is none.
QString elementChildText(const QDomElement &parent, const QString &name)
{
    const QDomElement e = parent.firstChildElement(name);
    return e.isNull() ? QString() : e.text();
}

// The parent is taken by value, but a QDomElement copy refers to the same node, so the edit lands
// in the caller's document.
void setChildText(QDomElement parent, const QString &name, const QString &text)
{
    QDomElement e = parent.firstChildElement(name);
    // A missing element goes to the end of its parent, so the order of first writes sets the order
    // in the file. An existing one keeps its position.
    if (e.isNull()) {
        e = parent.ownerDocument().createElement(name);
        parent.appendChild(e);
    }
    // Clearing every child first leaves exactly one text node; otherwise text() would join the old
    // value and the new one.
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    e.appendChild(parent.ownerDocument().createTextNode(text));
}

[[noreturn]] void badValue(const char *element, const QString &text)
{
    throw EXMLCodeFormatValue(
        QStringLiteral("\"%1\" is no value of %2").arg(text, QLatin1String(element)).toStdString());
}

} // namespace

// ---- one profile
// ---------------------------------------------------------------------------------

QString IXMLCodeFormatProfileType::ProfileName() const
{
    return elementChildText(FElement, kProfileName);
}

void IXMLCodeFormatProfileType::SetProfileName(const QString &name)
{
    setChildText(FElement, kProfileName, name);
}

QString IXMLCodeFormatProfileType::Text(const QString &element) const
{
    return elementChildText(FElement, element);
}

void IXMLCodeFormatProfileType::SetText(const QString &element, const QString &text)
{
    setChildText(FElement, element, text);
}

int IXMLCodeFormatProfileType::Read(const char *element, int) const
{
    // A missing element yields an empty text, which fails toInt and throws just as a bad number
    // does. Blanks around the number are accepted: " 4 " reads as 4, but "4.0" throws.
    const QString text = elementChildText(FElement, QLatin1String(element)).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        badValue(element, text);
    return value;
}

bool IXMLCodeFormatProfileType::Read(const char *element, bool) const
{
    const QString text = elementChildText(FElement, QLatin1String(element)).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Numbers count as truth values too: "0" is false, "1" and "-1" are true, and "yes" throws.
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        badValue(element, text);
    return number != 0;
}

void IXMLCodeFormatProfileType::Write(const char *element, bool value)
{
    setChildText(FElement, QLatin1String(element),
                 value ? QStringLiteral("True") : QStringLiteral("False"));
}

void IXMLCodeFormatProfileType::Write(const char *element, int value)
{
    setChildText(FElement, QLatin1String(element), QString::number(value));
}

// ---- the list of profiles
// ------------------------------------------------------------------------

int IXMLCodeFormatProfilesType::Count() const
{
    int count = 0;
    // Only elements with the profile's tag name are counted, in step with Get, so indexes ignore
    // other children. Each call walks the siblings again.
    for (QDomElement e = FElement.firstChildElement(kProfile); !e.isNull();
         e = e.nextSiblingElement(kProfile))
        ++count;
    return count;
}

IXMLCodeFormatProfileType IXMLCodeFormatProfilesType::Get(int index) const
{
    if (index < 0)
        return IXMLCodeFormatProfileType();
    QDomElement e = FElement.firstChildElement(kProfile);
    // Index 2 moves on twice from the first profile. Running past the end leaves a null element,
    // so the caller gets a profile whose IsNull is true instead of an error.
    for (; !e.isNull() && index > 0; --index)
        e = e.nextSiblingElement(kProfile);
    return IXMLCodeFormatProfileType(e);
}

IXMLCodeFormatProfileType IXMLCodeFormatProfilesType::Add()
{
    QDomElement e = FElement.ownerDocument().createElement(kProfile);
    // The new profile has neither a name nor options, and its option readers throw until values
    // are written.
    FElement.appendChild(e);
    return IXMLCodeFormatProfileType(e);
}

IXMLCodeFormatProfileType IXMLCodeFormatProfilesType::Insert(int index)
{
    // An index without a profile, whether negative or at least Count(), makes this an append. With
    // three profiles, Insert(3) adds the fourth.
    const IXMLCodeFormatProfileType before = Get(index);
    if (before.IsNull())
        return Add();
    QDomElement e = FElement.ownerDocument().createElement(kProfile);
    FElement.insertBefore(e, before.Element());
    return IXMLCodeFormatProfileType(e);
}

void IXMLCodeFormatProfilesType::Delete(int index)
{
    // An index outside the list changes nothing.
    const IXMLCodeFormatProfileType profile = Get(index);
    if (!profile.IsNull())
        FElement.removeChild(profile.Element());
}

// ---- the document
// --------------------------------------------------------------------------------

IXMLCodeFormatType::IXMLCodeFormatType()
{
    FDocument.appendChild(FDocument.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    FDocument.appendChild(FDocument.createElement(kRoot));
}

QString IXMLCodeFormatType::LastProfileName() const
{
    return elementChildText(Root(), kLastProfileName);
}

void IXMLCodeFormatType::SetLastProfileName(const QString &name)
{
    QDomElement root = Root();
    if (root.firstChildElement(kLastProfileName).isNull()) {
        // Keep the file's order: the name stands before the profiles.
        QDomElement e = FDocument.createElement(kLastProfileName);
        // With no profiles element yet, the reference node is null and QDom inserts the name as
        // the first child. The profiles element appended later then still follows it.
        root.insertBefore(e, root.firstChildElement(kProfiles));
    }
    setChildText(root, kLastProfileName, name);
}

IXMLCodeFormatProfilesType IXMLCodeFormatType::CodeFormatProfiles() const
{
    QDomElement root = Root();
    QDomElement e = root.firstChildElement(kProfiles);
    // Although the method is const, it can add this element to the document, because the root
    // handle shares its node. Even a lookup may therefore change what is saved.
    if (e.isNull()) {
        e = root.ownerDocument().createElement(kProfiles);
        root.appendChild(e);
    }
    return IXMLCodeFormatProfilesType(e);
}

bool IXMLCodeFormatType::SaveToFile(const QString &fileName, QString *error) const
{
    return SaveXmlDocumentFile(fileName, FDocument, error);
}

std::unique_ptr<IXMLCodeFormatType> NewCodeFormat()
{
    return std::make_unique<IXMLCodeFormatType>();
}

std::unique_ptr<IXMLCodeFormatType> LoadCodeFormat(const QString &fileName, QString *error)
{
    auto result = std::make_unique<IXMLCodeFormatType>();
    if (!LoadXmlDocumentFile(fileName, kRoot, &result->FDocument, error))
        return nullptr;
    const QDomElement root = result->Root();
    // Both conditions are needed: a root with neither element is accepted as a document without
    // profiles, and one that has the profiles element is accepted even if "profile" elements stand
    // beside it.
    if (root.firstChildElement(kProfiles).isNull() &&
        !root.firstChildElement(QStringLiteral("profile")).isNull()) {
        // The older layout: kept aside like any other file this program cannot read.
        const QString kept = KeepBackupNote(fileName);
        // The backup call stands before this test, so it also runs for callers that pass no error
        // string.
        if (error)
            *error = fileName + QStringLiteral(": the profiles are in an older layout") + kept;
        return nullptr;
    }
    return result;
}

void WriteDefaultCodeFormatProfile(IXMLCodeFormatProfileType &profile)
{
#define CODE_FORMAT_WRITE_DEFAULT(prop, element, type, def) profile.Set##prop(type(def));
    // Values already in the profile are overwritten in place, while missing elements are appended
    // in list order. The profile's name is not touched.
    CODE_FORMAT_OPTIONS(CODE_FORMAT_WRITE_DEFAULT)
#undef CODE_FORMAT_WRITE_DEFAULT
}

void AddDefaultCodeFormatProfile(IXMLCodeFormatType &document)
{
    // No check is made for an existing "Default": a second call appends another, and a lookup by
    // name finds the earlier one.
    IXMLCodeFormatProfileType profile = document.CodeFormatProfiles().Add();
    profile.SetProfileName(QStringLiteral("Default"));
    WriteDefaultCodeFormatProfile(profile);
}
