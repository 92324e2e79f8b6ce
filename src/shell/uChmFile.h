#pragma once

#include <QByteArray>
#include <QString>

struct chmFile;

// A compiled HTML help file, read through chmlib: the pages of a PHP manual in CHM form.
class TChmFile
{
public:
    TChmFile() = default;
    ~TChmFile();
    TChmFile(const TChmFile &) = delete;
    TChmFile &operator=(const TChmFile &) = delete;

    // False when the file is missing or is no CHM file.
    bool Open(const QString &fileName);
    void Close();
    bool IsOpen() const { return FFile != nullptr; }
    QString FileName() const { return FFileName; }

    // Paths inside the file begin with "/" ("/en/function.str-replace.html"); one without is
    // taken from the root.
    bool Contains(const QString &path) const;
    // The object's bytes; false when there is no such object or it cannot be read whole.
    bool Read(const QString &path, QByteArray *bytes) const;

    // Objects larger than this are refused (a damaged file can claim any length).
    static constexpr qint64 kMaxObjectSize = qint64(64) * 1024 * 1024;

private:
    chmFile *FFile = nullptr;
    QString FFileName;
};
