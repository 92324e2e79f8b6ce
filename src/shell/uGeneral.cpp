/*
 * Small helpers for names, text, temporary files and HTML entities. The temporary file functions
 * share one private folder, made when first needed and kept for the life of the program;
 * MakeTempFileName takes its place from GetTempFolder, which falls back to the shared folder when
 * no private one could be made. The two entity functions share one table, read forwards to encode
 * and turned round to decode. The other functions depend only on their arguments and, for
 * GetLongPath, on the file system.
 */
#include "shell/uGeneral.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text is returned. A
// path that ends in a slash gives an empty name.
QString GetFileName(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Qt takes a single "&" in a caption as the mark of a shortcut key and shows "&&" as one sign.
QString CaptionText(const QString &name)
{
    QString text = name;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString ElideMiddle(const QString &name, int maxLength)
{
    if (name.size() <= maxLength || maxLength < 3)
        return name;
    // One place goes to the ellipsis and the head gets the odd one: for a length of 10, tail is 4
    // and head is 5. The minimum of 3 leaves at least one on each side, which the lookups below
    // rely on.
    qsizetype tail = (maxLength - 1) / 2;
    qsizetype head = maxLength - 1 - tail;
    // A character written as two code units is kept whole or left out whole.
    if (name.at(head - 1).isHighSurrogate())
        --head;
    if (name.at(name.size() - tail).isLowSurrogate())
        --tail;
    return name.left(head) + QChar(0x2026) + name.right(tail);
}

// An empty result means either that the separator is missing or that the text begins with it.
QString TextBefore(const QString &text, const QString &separator)
{
    const qsizetype i = text.indexOf(separator);
    return i < 0 ? QString() : text.left(i);
}

// Replaces what the list held. Empty pieces are kept: "a,b," split at "," gives "a", "b" and "",
// and empty text gives one empty piece.
void SplitText(QStringList &list, const QString &text, const QString &separator)
{
    list.clear();
    // An empty separator is found at every position without moving the start forward, so the loop
    // below would never end.
    if (separator.isEmpty()) {
        list.append(text);
        return;
    }
    const QString all = text + separator;
    qsizetype start = 0;
    while (start < all.size()) {
        const qsizetype i = all.indexOf(separator, start);
        list.append(all.mid(start, i - start));
        start = i + separator.size();
    }
}

// Gives an absolute path without "." and ".." parts; symbolic links are not resolved. A path that
// does not exist gives an empty string.
QString GetLongPath(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
}

namespace {

// Made on first use, removed with its content when the program ends: in the system's temporary
// folder, else in the user's runtime folder, else in the user's cache folder.
QTemporaryDir *privateTempDir()
{
    // Being static, the object is destroyed at normal program end, and its destructor deletes the
    // folder. call_once lets several threads ask at the same time, and a failure is remembered
    // too: later calls get null without a new attempt.
    static std::unique_ptr<QTemporaryDir> dir;
    static std::once_flag once;
    std::call_once(once, [] {
        // Without XDG_RUNTIME_DIR, Qt's runtime folder would itself be made in the system's
        // temporary folder.
        const QString bases[] = {
            QDir::tempPath(),
            qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")
                ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                : QString(),
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
        };
        for (const QString &base : bases) {
            // An empty base marks a place that is not available. mkpath also succeeds when the
            // folder is already there.
            if (base.isEmpty() || !QDir().mkpath(base))
                continue;
            dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/tarvelo-XXXXXX"));
            if (dir->isValid()) {
                // Keeps other users of the system out of the folder.
                QFile::setPermissions(dir->path(), QFileDevice::ReadOwner |
                                                       QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner);
                return;
            }
        }
        // The last attempt may have left an invalid object behind; callers test for null only.
        dir.reset();
    });
    return dir.get();
}

} // namespace

// Asking also creates the folder if nothing has done so yet.
bool HasPrivateTempFolder()
{
    return privateTempDir() != nullptr;
}

// Both results end in a slash, so a file name can be added directly.
QString GetTempFolder()
{
    QTemporaryDir *dir = privateTempDir();
    return dir ? dir->path() + QLatin1Char('/') : QDir::tempPath() + QLatin1Char('/');
}

// The file is really created, empty, and stays on disk, which keeps the name from being given out
// twice. The extension follows ".tmp" and must bring its own dot. An empty result means that no
// file could be made.
QString MakeTempFileName(const QString &extension)
{
    QTemporaryFile file(GetTempFolder() + QStringLiteral("tvXXXXXX.tmp") + extension);
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QString name = file.fileName();
    file.close();
    return name;
}

namespace {

using EntityPairs = std::vector<std::pair<QString, QString>>;

// Character and entity, in the order the replacements run.
const EntityPairs &entityPairs()
{
    static const EntityPairs pairs = [] {
        EntityPairs p;
        // Must come first: after "&copy;" had been written, replacing "&" would turn it into
        // "&amp;copy;". There is no entry for "<" and ">", so tags pass through unchanged.
        p.emplace_back(QStringLiteral("&"), QStringLiteral("&amp;"));
        p.emplace_back(QString(QChar(0xAE)), QStringLiteral("&reg;"));
        p.emplace_back(QString(QChar(0xA9)), QStringLiteral("&copy;"));
        p.emplace_back(QStringLiteral("\""), QStringLiteral("&quot;"));
        // Entry i belongs to character 0xC0 + i. The null entries 23 and 55 are 0xD7 and 0xF7, the
        // multiplication and division signs, which stay as they are.
        static const char *const latin1[64] = {
            "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig", "Ccedil",
            "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc", "Iuml",
            "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",  nullptr,
            "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN", "szlig",
            "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig", "ccedil",
            "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc", "iuml",
            "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",  nullptr,
            "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn", "yuml"};
        for (int i = 0; i < 64; ++i) {
            if (latin1[i])
                p.emplace_back(QString(QChar(0xC0 + i)),
                               QLatin1Char('&') + QLatin1String(latin1[i]) + QLatin1Char(';'));
        }
        p.emplace_back(QString(QChar(0x20AC)), QStringLiteral("&euro;"));
        return p;
    }();
    return pairs;
}

} // namespace

QString TextToHtmlEntities(const QString &text)
{
    QString result = text;
    for (const auto &[ch, entity] : entityPairs())
        result.replace(ch, entity);
    return result;
}

QString HtmlEntitiesToText(const QString &text)
{
    // One pass from left to right: an entity is decoded once, so "&amp;copy;" gives back
    // "&copy;" as it was before encoding, not the copyright sign.
    static const QHash<QString, QString> byEntity = [] {
        QHash<QString, QString> h;
        for (const auto &[ch, entity] : entityPairs())
            h.insert(entity, ch);
        return h;
    }();
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype amp = text.indexOf(QLatin1Char('&'), pos);
        if (amp < 0)
            break;
        result += QStringView(text).mid(pos, amp - pos);
        const qsizetype semi = text.indexOf(QLatin1Char(';'), amp + 1);
        // The longest entity of the table is "&Agrave;": look no further than that.
        if (semi > amp && semi - amp <= 8) {
            const auto it = byEntity.constFind(text.mid(amp, semi - amp + 1));
            if (it != byEntity.constEnd()) {
                result += *it;
                pos = semi + 1;
                continue;
            }
        }
        // Not an entity of the table, so the "&" is kept and the search goes on right behind it,
        // not behind the semicolon. In "&&copy;" the first sign stays and the second still starts
        // an entity.
        result += QLatin1Char('&');
        pos = amp + 1;
    }
    result += QStringView(text).mid(pos);
    return result;
}

QString StripTags(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        // A "<" that is never closed is text, not a tag: the rest is kept with it, as in "a<b".
        if (close < 0)
            break;
        result += QStringView(text).mid(pos, open - pos);
        pos = close + 1;
    }
    // Adds what follows the last tag, or the whole text when there was none.
    result += QStringView(text).mid(pos);
    return result;
}
