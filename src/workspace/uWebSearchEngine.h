#pragma once

#include <QByteArray>
#include <QString>

// The search engine's settings document ("searchReplace.xml" of the user data folder). Until the
// search and replace feature reads its options from it, the document is kept as it was read and
// written back unchanged, so nothing a user has stored is lost.
class TWebSearchEngine
{
public:
    TWebSearchEngine();

    // Loads the settings document when the file exists; otherwise the defaults stay. False
    // (with the reason) when the file exists but cannot be read.
    bool LoadSettings(const QString &fileName, QString *error = nullptr);
    // Saves the settings document. An unchanged file is not rewritten; a failed write leaves
    // the previous content in place.
    bool SaveSettings(const QString &fileName, QString *error = nullptr) const;

    QByteArray SettingsDocument() const { return FDocument; }

private:
    QByteArray FDocument;
};
