/*
 * Reads and writes FTP accounts as attributes of XML elements. TXMLFtpType holds the DOM document,
 * and Items() gives a view of the elements under its root. An item's getters and setters work
 * straight on its element, so a change is in the document at once but reaches the disk only
 * through SaveToFile. Saving copies the known attributes of each item into ordered lists, while
 * LoadFtp fills a fresh object and hands it over only on success.
 */
#include "workspace/ftp/xmlFtpConfiguration.h"

#include "shell/settings/uPasswordCipher.h"
#include "shell/uXmlLists.h"

namespace {

const QString kFtpRoot = QStringLiteral("ftp");
const QString kFtpItem = QStringLiteral("item");
const QString kName = QStringLiteral("name");
const QString kUsername = QStringLiteral("username");
const QString kHost = QStringLiteral("host");
const QString kPassword = QStringLiteral("password");
const QString kFtpPort = QStringLiteral("port");
const QString kPassive = QStringLiteral("passive");
const QString kRemoteDir = QStringLiteral("remoteDir");

} // namespace

// " TRUE " turns the flag on, while "1" or an empty text returns false and leaves the caller's
// value, which Passive relies on for its default.
bool ReadFtpPassive(const QString &text, bool *passive)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        *passive = true;
    else if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        *passive = false;
    else
        return false;
    return true;
}

QString TXMLItemType::Text(const QString &attribute) const
{
    return FElement.attribute(attribute);
}

QString TXMLItemType::Name() const
{
    return Text(kName);
}

void TXMLItemType::SetName(const QString &value) const
{
    FElement.setAttribute(kName, XmlAttributeText(value));
}

QString TXMLItemType::Username() const
{
    return Text(kUsername);
}

void TXMLItemType::SetUsername(const QString &value) const
{
    FElement.setAttribute(kUsername, XmlAttributeText(value));
}

QString TXMLItemType::Host() const
{
    return Text(kHost);
}

void TXMLItemType::SetHost(const QString &value) const
{
    FElement.setAttribute(kHost, XmlAttributeText(value));
}

QString TXMLItemType::Password() const
{
    return PasswordCipher::ReadAttribute(FElement, kPassword);
}

void TXMLItemType::SetPassword(const QString &value) const
{
    PasswordCipher::WriteAttribute(FElement, kPassword, value);
}

// A missing attribute or "21x" gives 0, and so does the text "0"; ok tells them apart.
int TXMLItemType::Port(bool *ok) const
{
    bool read = false;
    const int value = Text(kFtpPort).trimmed().toInt(&read);
    if (ok)
        *ok = read;
    return read ? value : 0;
}

void TXMLItemType::SetPort(int value) const
{
    FElement.setAttribute(kFtpPort, QString::number(value));
}

bool TXMLItemType::Passive(bool *ok) const
{
    // Preset to true because ReadFtpPassive does not touch it on failure, so a missing or
    // unreadable flag counts as on.
    bool passive = true;
    const bool read = ReadFtpPassive(Text(kPassive), &passive);
    if (ok)
        *ok = read;
    return passive;
}

void TXMLItemType::SetPassive(bool value) const
{
    FElement.setAttribute(kPassive, value ? QStringLiteral("-1") : QStringLiteral("0"));
}

QString TXMLItemType::RemoteDir() const
{
    return Text(kRemoteDir);
}

void TXMLItemType::SetRemoteDir(const QString &value) const
{
    FElement.setAttribute(kRemoteDir, XmlAttributeText(value));
}

TXMLFtpType::TXMLFtpType()
{
    // The XML declaration must come before the root element. The root is made here so that Items()
    // has an element to work on in a new document.
    FDocument.appendChild(FDocument.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    FDocument.appendChild(FDocument.createElement(kFtpRoot));
}

TXMLCollectionView<TXMLItemType> TXMLFtpType::Items() const
{
    return TXMLCollectionView<TXMLItemType>(FDocument.documentElement(), kFtpItem);
}

bool TXMLFtpType::SaveToFile(const QString &fileName, QString *error) const
{
    // The document object keeps no order of attributes: each item is written in the file's own.
    static const QStringList order = {
        kName,    kUsername, kHost,     kPassword, kPassword + QStringLiteral("_b64"),
        kFtpPort, kPassive,  kRemoteDir};
    QList<TXmlAttributes> items;
    for (int i = 0, n = Count(); i < n; ++i) {
        const QDomElement element = Item(i).Element();
        TXmlAttributes attributes;
        // A missing attribute stays missing instead of being written empty. One that is not in the
        // list is not written at all, so a new attribute must be added there too.
        for (const QString &name : order)
            if (element.hasAttribute(name))
                attributes.append({name, element.attribute(name)});
        items.append(attributes);
    }
    return SaveAttributeListXml(fileName, kFtpRoot, items, error, true);
}

std::unique_ptr<TXMLFtpType> NewFtp()
{
    return std::make_unique<TXMLFtpType>();
}

std::unique_ptr<TXMLFtpType> LoadFtp(const QString &fileName, QString *error)
{
    auto ftp = std::make_unique<TXMLFtpType>();
    // On failure the fresh object is destroyed, so a caller that wants an empty document instead
    // must call NewFtp.
    if (!LoadXmlDocumentFile(fileName, kFtpRoot, &ftp->FDocument, error))
        return nullptr;
    return ftp;
}
