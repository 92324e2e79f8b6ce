#include "shell/document/uFileIO.h"

#include "shell/document/uDocumentWriter.h"
#include "shell/document/uTextLines.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// The stored lists end their last line with a break: no empty line after it.
QStringList splitStoredLines(const QString &text)
{
    QStringList lines = SplitTextLines(text);
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QString DecodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ||
        bytes.startsWith("\xEF\xBB\xBF")) {
        auto encoding = QStringConverter::encodingForData(bytes);
        QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi(bytes);
    return QString::fromLatin1(bytes);
}

bool ReadBinaryFile(const QString &fileName, QByteArray *bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return true;
}

bool WriteBinaryFile(const QString &fileName, const QByteArray &bytes, QString *error,
                     bool privateFile)
{
    QString reason;
    if (WriteFileSafely(fileName, bytes, &reason, privateFile))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(fileName, reason);
    return false;
}

bool ReadTextLines(const QString &fileName, QStringList *lines)
{
    QByteArray bytes;
    if (!ReadBinaryFile(fileName, &bytes))
        return false;
    *lines = splitStoredLines(DecodeText(bytes));
    return true;
}

bool WriteTextLines(const QString &fileName, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return WriteBinaryFile(fileName, bytes, error);
}
