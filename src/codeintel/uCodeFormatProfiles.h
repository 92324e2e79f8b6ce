#pragma once

#include <QDomDocument>
#include <QMap>
#include <QString>

#include <memory>

// The beautifier's profiles file ("phpCodeBeautifer.xml"): a "codeFormat" root naming the last
// used profile (attribute "lastProfile") and holding "profile" elements, each with its option
// values as "option" elements (attributes "name" and "value").
class IXMLCodeFormatType
{
public:
    IXMLCodeFormatType();

    QDomDocument &Document() { return FDocument; }
    QDomElement Root() const { return FDocument.documentElement(); }
    QString LastProfileName() const;
    void SetLastProfileName(const QString &name);
    int ProfileCount() const;
    // The profile of that name (exact), null when there is none.
    QDomElement Profile(const QString &name) const;
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;

private:
    friend std::unique_ptr<IXMLCodeFormatType> LoadCodeFormat(const QString &, QString *);
    QDomDocument FDocument;
};

// The beautifier's options by name, with the built-in values as the defaults.
class TCodeFormatOptions
{
public:
    TCodeFormatOptions() { Reset(); }

    // The built-in option values (filled by the beautifier; empty until it registers them).
    static QMap<QString, QString> &Defaults();
    void Reset() { Values = Defaults(); }

    // Loads the options of the named profile, or with an empty name of the document's last
    // profile; false when no profile matches (the options are then unchanged). A profile
    // that cannot be read resets the options to the defaults and gives false.
    bool LoadProfile(const IXMLCodeFormatType &document, const QString &name);
    // Writes the options into the profile of that name, appended when missing.
    void SaveProfile(IXMLCodeFormatType &document, const QString &name) const;

    QMap<QString, QString> Values;
};

// A new, empty profiles document (XML version "1.0").
std::unique_ptr<IXMLCodeFormatType> NewCodeFormat();
// The profiles document read from the file; null and the reason for a file that is no profiles
// document (it is kept beside as it was with the extension ".bak").
std::unique_ptr<IXMLCodeFormatType> LoadCodeFormat(const QString &fileName,
                                                   QString *error = nullptr);
// Appends a profile named "Default" with the built-in option values.
void AddDefaultCodeFormatProfile(IXMLCodeFormatType &document);
