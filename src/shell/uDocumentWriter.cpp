/*
 * Turns editor text into the bytes of a file and puts them on disk. WriteDocument splits the text
 * into lines, refreshes timestamps and trims where the options ask for it, joins the lines with
 * the chosen line break and hands the result to EncodeDocument. WriteFileSafely then takes
 * finished bytes and knows nothing of lines or encodings. The remaining functions answer questions
 * about a path without changing it. No state is shared between calls.
 */
#include "shell/uDocumentWriter.h"

#include "shell/uDocumentText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <unistd.h>

namespace {

// These marks serve both to find a timestamp and to write the new one, so a refreshed line is
// found again at the next save.
const QString kPairOpen = QStringLiteral("<!-- Tarvelo :: Timestamp -->");
const QString kPairClose = QStringLiteral("<!-- /Timestamp -->");
const QString kSingleOpen = QStringLiteral("<!-- Tarvelo :: Timestamp [");
const QString kSingleClose = QStringLiteral("] -->");

QString tr(const char *text)
{
    return QCoreApplication::translate("TDocumentWriter", text);
}

} // namespace

// The result has one entry more than the text has breaks: empty text gives one empty line, and
// "a\n" gives "a" and "". Joining the entries again therefore keeps a final line break.
QStringList SplitDocumentLines(const QString &text)
{
    QStringList lines;
    const QChar *p = text.constData();
    qsizetype start = 0;
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c != u'\r' && c != u'\n' && c != 0x2028)
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF is one break. Without this step "a\r\nb" would give an empty line between "a" and
        // "b".
        if (c == u'\r' && i + 1 < n && p[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

QString LineBreakText(int lineEnding, bool ansi)
{
    switch (lineEnding) {
    case sleUnix:
        return QStringLiteral("\n");
    case sleMac:
        return QStringLiteral("\r");
    case sleUnicode:
        // U+2028 is not in the ANSI code pages, so an ANSI file gets CR LF instead.
        return ansi ? QStringLiteral("\r\n") : QString(QChar(0x2028));
    default:
        return QStringLiteral("\r\n");
    }
}

QString UpdateTimestampLine(const QString &line, const QString &now)
{
    // Group 1 is the pair form, which may be empty between its marks; group 2 is the single form,
    // which needs at least one character before its closing bracket. The marks are escaped because
    // "[" has a meaning in an expression. The expression is static, so it is built once and not
    // for each line.
    static const QRegularExpression expression(
        QStringLiteral("(") + QRegularExpression::escape(kPairOpen) + QStringLiteral(".*") +
        QRegularExpression::escape(kPairClose) + QStringLiteral(")|(") +
        QRegularExpression::escape(kSingleOpen) + QStringLiteral(".+") +
        QRegularExpression::escape(kSingleClose) + QStringLiteral(")"));
    const QRegularExpressionMatch match = expression.match(line);
    if (!match.hasMatch())
        return line;
    QString replacement;
    // The group that took part in the match tells which form to write back.
    if (!match.captured(1).isEmpty())
        replacement = kPairOpen + now + kPairClose;
    else if (!match.captured(2).isEmpty())
        replacement = kSingleOpen + now + kSingleClose;
    else
        return line;
    QString out = line;
    return out.replace(expression, replacement);
}

// Strips characters up to code 32, so tabs and other control characters go as well as blanks,
// while a no-break space (U+00A0) stays. A line of blanks alone becomes empty in each mode but
// tmNone.
QString TrimLine(const QString &line, TTrimMode mode)
{
    if (mode == tmNone)
        return line;
    qsizetype first = 0;
    qsizetype last = line.size();
    if (mode == tmBoth || mode == tmLeft) {
        while (first < last && line[first].unicode() <= 32)
            ++first;
    }
    if (mode == tmBoth || mode == tmRight) {
        while (last > first && line[last - 1].unicode() <= 32)
            --last;
    }
    return line.mid(first, last - first);
}

TWrittenDocument WriteDocument(const QString &text, const TWriteOptions &options)
{
    TWrittenDocument out;
    QStringList lines = SplitDocumentLines(text);
    if (options.UpdateTimestamp || options.Trim != tmNone) {
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            if (options.UpdateTimestamp)
                line = UpdateTimestampLine(line, options.Now);
            line = TrimLine(line, options.Trim);
            // Only lines that really differ are recorded, under their zero-based index and with
            // their new text.
            if (line != lines[i]) {
                lines[i] = line;
                out.ChangedLines.insert(i, line);
            }
        }
    }
    // Without UseEncoding the value of Encoding is ignored and the text is written as ANSI. This
    // also rules out a byte order mark and decides the line break above.
    const bool ansi = !options.UseEncoding || options.Encoding == seAnsi;
    const QString joined = lines.join(LineBreakText(options.LineEnding, ansi));
    const TSynEncoding encoding = ansi ? seAnsi : TSynEncoding(options.Encoding);
    out.Bytes = EncodeDocument(joined, encoding, options.WithBom && !ansi, &out.Unmappable);
    return out;
}

// Returns false with a message in `error`, which must not be null; on success `error` is left
// untouched.
bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        *error = tr("A folder of that name exists.");
        return false;
    }
    if (!info.absoluteDir().exists()) {
        *error = tr("The folder %1 does not exist.").arg(info.absolutePath());
        return false;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file beside the target and renames it on commit. The
    // fallback lets it write straight into the target when the folder accepts no new file.
    file.setDirectWriteFallback(true);
    bool ok = file.open(QIODevice::WriteOnly);
    ok = ok && file.write(bytes) == bytes.size();
    // A buffered write that fails late (disk full, size limit) shows only in flush(); commit()
    // would still put the cut-short file in place.
    ok = ok && file.flush();
    if (!ok && file.isOpen())
        file.cancelWriting();
    ok = ok && file.commit();
    if (!ok)
        *error = file.errorString();
    return ok;
}

// A missing file or a folder counts as not read-only. For the rest the system is asked whether
// this user may write, which covers more than the permission bits, such as a read-only mount.
bool IsFileReadOnly(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir() &&
           ::access(QFile::encodeName(path).constData(), W_OK) != 0;
}

// An invalid QDateTime stands for a missing file or a folder.
QDateTime FileAge(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.lastModified() : QDateTime();
}
