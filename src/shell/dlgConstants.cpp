/*
 * Looks up message texts in a constant table whose positions are the TMsg values. A lookup by name
 * first finds the position in a hash and then goes the same way as a lookup by value, so
 * translation happens in one place.
 */
#include "shell/dlgConstants.h"

#include <QCoreApplication>
#include <QHash>

namespace {

struct MessageText
{
    const char *key;
    const char *text;
};

constexpr MessageText kTexts[] = {
#define TARVELO_MSG_ROW(key, text) {#key, QT_TRANSLATE_NOOP("Constants", text)},
    TARVELO_MESSAGE_TEXTS(TARVELO_MSG_ROW)
#undef TARVELO_MSG_ROW
};

constexpr int kCount = int(sizeof(kTexts) / sizeof(kTexts[0]));

const QHash<QString, int> &keyIndex()
{
    // Built on the first lookup by name and kept for the rest of the run.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kCount; ++i)
            h.insert(QString::fromLatin1(kTexts[i].key), i);
        return h;
    }();
    return index;
}

} // namespace

QString TfrmConstants::Text(TMsg key)
{
    const int i = int(key);
    // A number cast to TMsg may lie outside the table; it gives an empty string.
    if (i < 0 || i >= kCount)
        return {};
    return QCoreApplication::translate("Constants", kTexts[i].text);
}

QString TfrmConstants::Text(const QString &keyName)
{
    const auto it = keyIndex().constFind(keyName);
    return it == keyIndex().constEnd() ? QString() : Text(TMsg(*it));
}

QString TfrmConstants::KeyName(TMsg key)
{
    const int i = int(key);
    return (i < 0 || i >= kCount) ? QString() : QString::fromLatin1(kTexts[i].key);
}

int TfrmConstants::Count()
{
    return kCount;
}
