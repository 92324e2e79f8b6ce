/*
 * Keeps named sets of option values in an XML document and copies them to and from a plain map.
 * IXMLCodeFormatType owns the document and looks profiles up by name; TCodeFormatOptions holds one
 * set of values, which LoadProfile() reads from a profile and SaveProfile() writes back. Saving a
 * profile changes the document in memory, and SaveToFile() must follow to put it on disk. The
 * built-in values are one map shared by the whole program.
 */
#include "codeintel/uCodeFormatProfiles.h"

#include "shell/uXmlLists.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kRoot = QStringLiteral("codeFormat");
const QString kProfile = QStringLiteral("profile");
const QString kOption = QStringLiteral("option");
const QString kName = QStringLiteral("name");
const QString kValue = QStringLiteral("value");
const QString kLastProfile = QStringLiteral("lastProfile");

} // namespace

IXMLCodeFormatType::IXMLCodeFormatType()
{
    // The XML declaration has to come before the root element, which the other methods take for
    // granted.
    FDocument.appendChild(FDocument.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    FDocument.appendChild(FDocument.createElement(kRoot));
}

QString IXMLCodeFormatType::LastProfileName() const
{
    return Root().attribute(kLastProfile);
}

void IXMLCodeFormatType::SetLastProfileName(const QString &name)
{
    Root().setAttribute(kLastProfile, name);
}

int IXMLCodeFormatType::ProfileCount() const
{
    int count = 0;
    for (QDomElement e = Root().firstChildElement(kProfile); !e.isNull();
         e = e.nextSiblingElement(kProfile))
        ++count;
    return count;
}

QDomElement IXMLCodeFormatType::Profile(const QString &name) const
{
    for (QDomElement e = Root().firstChildElement(kProfile); !e.isNull();
         e = e.nextSiblingElement(kProfile)) {
        // The first match wins, so a later profile of the same name is not reached.
        if (e.attribute(kName) == name)
            return e;
    }
    return {};
}

bool IXMLCodeFormatType::SaveToFile(const QString &fileName, QString *error) const
{
    return SaveXmlDocumentFile(fileName, FDocument, error);
}

QMap<QString, QString> &TCodeFormatOptions::Defaults()
{
    // Created on first use and shared. Values holds a copy, so a change here shows after the next
    // Reset() or LoadProfile().
    static QMap<QString, QString> defaults;
    return defaults;
}

bool TCodeFormatOptions::LoadProfile(const IXMLCodeFormatType &document, const QString &name)
{
    const QDomElement profile =
        document.Profile(name.isEmpty() ? document.LastProfileName() : name);
    if (profile.isNull())
        return false;
    // Starting from the defaults fills in options the profile lacks: defaults a=1, b=2 and a
    // profile with b=5 give a=1, b=5.
    QMap<QString, QString> values = Defaults();
    for (QDomElement e = profile.firstChildElement(kOption); !e.isNull();
         e = e.nextSiblingElement(kOption)) {
        if (!e.hasAttribute(kName) || e.attribute(kName).isEmpty()) {
            Reset();
            return false;
        }
        values.insert(e.attribute(kName), e.attribute(kValue));
    }
    Values = values;
    return true;
}

void TCodeFormatOptions::SaveProfile(IXMLCodeFormatType &document, const QString &name) const
{
    // A QDomElement refers to the node in the document, so the edits below change the document
    // itself.
    QDomElement profile = document.Profile(name);
    if (profile.isNull()) {
        profile = document.Document().createElement(kProfile);
        profile.setAttribute(kName, name);
        document.Root().appendChild(profile);
    }
    // The old options go first; otherwise each save would add a second set.
    while (!profile.firstChild().isNull())
        profile.removeChild(profile.firstChild());
    // QMap runs in key order, so the options are written sorted by name.
    for (auto it = Values.cbegin(); it != Values.cend(); ++it) {
        QDomElement option = document.Document().createElement(kOption);
        option.setAttribute(kName, it.key());
        option.setAttribute(kValue, it.value());
        profile.appendChild(option);
    }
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
    return result;
}

void AddDefaultCodeFormatProfile(IXMLCodeFormatType &document)
{
    TCodeFormatOptions defaults;
    QDomElement profile = document.Document().createElement(kProfile);
    profile.setAttribute(kName, QStringLiteral("Default"));
    document.Root().appendChild(profile);
    // The constructor has already copied the built-in values. In a document without a "Default"
    // profile, this finds the element appended above and fills it.
    defaults.SaveProfile(document, QStringLiteral("Default"));
}
