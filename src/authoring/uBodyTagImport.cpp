#include "authoring/uBodyTagImport.h"

#include "shell/settings/uUserData.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Files up to this size are read whole with the document decoder; larger ones are scanned.
constexpr qint64 kWholeFileLimit = 8 * 1024 * 1024;
constexpr qint64 kChunk = 256 * 1024;

bool looksBinary(const QByteArray &head)
{
    // UTF-16 and UTF-32 text carries a byte-order mark and zero bytes alike.
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return false;
    return head.contains('\0');
}

// The tag in a file too large to read whole: its bytes taken as UTF-8.
bool scanBodyTag(QFile &file, QString *tag)
{
    QByteArray carry;
    QByteArray found;
    bool inTag = false;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty())
            return false;
        if (!inTag) {
            const QByteArray text = carry + chunk;
            const qsizetype at = text.toLower().indexOf("<body");
            if (at < 0) {
                carry = text.right(4);
                continue;
            }
            inTag = true;
            found.clear();
            for (char c : text.mid(at)) {
                if (c == '\r' || c == '\n')
                    continue;
                found += c;
                if (c == '>')
                    break;
            }
        } else {
            for (char c : chunk) {
                if (c == '\r' || c == '\n')
                    continue;
                found += c;
                if (c == '>')
                    break;
            }
        }
        if (found.endsWith('>') || found.size() > MaxBodyTagLength)
            break;
    }
    *tag = QString::fromUtf8(found);
    return true;
}

} // namespace

TBodyTagRead ReadBodyTagOfFile(const QString &fileName, QString *tag)
{
    tag->clear();
    // A device or a pipe is no document (and opening a pipe could wait for ever).
    if (!QFileInfo(fileName).isFile())
        return TBodyTagRead::Unreadable;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return TBodyTagRead::Unreadable;
    if (looksBinary(file.peek(8192)))
        return TBodyTagRead::NotFound;
    QString text;
    if (file.size() <= kWholeFileLimit) {
        file.close();
        text = ReadBodyTag(fileName);
    } else if (!scanBodyTag(file, &text)) {
        return TBodyTagRead::Unreadable;
    }
    if (!text.endsWith(QLatin1Char('>')) || text.size() > MaxBodyTagLength)
        return TBodyTagRead::NotFound;
    *tag = text;
    return TBodyTagRead::Found;
}
