#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// A small INI file: sections of key=value lines, kept in file order. Section and key names are
// compared without regard to case. Written with CR LF through a temporary file.
class TIniFile
{
public:
    // False when the file is missing or unreadable; `problems` as for ReadBinaryFile.
    bool Load(const QString &fileName, QStringList *problems = nullptr);
    bool Save(const QString &fileName, QString *error = nullptr) const;
    // The same from and to the file's bytes (written UTF-8 with CR LF).
    void LoadBytes(const QByteArray &bytes);
    QByteArray SaveBytes() const;
    // The same from and to the file's text, for a caller that decodes and encodes it itself.
    void LoadText(const QString &text);
    QString SaveText() const;

    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    void DeleteKey(const QString &section, const QString &key);
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList Sections() const;
    QStringList Keys(const QString &section) const;

private:
    struct TSection
    {
        QString Name;
        QList<QPair<QString, QString>> Values;
    };
    TSection *section(const QString &name, bool create);
    const TSection *section(const QString &name) const;

    QList<TSection> FSections;
    // Each section's place in FSections by its case-folded name (a colour scheme has dozens).
    QHash<QString, qsizetype> FSectionIndex;
};
