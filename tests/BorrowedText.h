#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstring>
#include <sys/mman.h>

// A text in memory of its own, taken from the system and given back to it when the object goes,
// with strings that borrow its characters (QString::fromRawData) as a reader's lines do. A read
// through such a string after the text went faults at once, in any build: a freed heap block
// would still hold the old characters, or another text's.
class TBorrowedText
{
public:
    explicit TBorrowedText(const QString &text)
        : FSize(text.size()), FBytes(size_t(qMax<qsizetype>(text.size(), 1)) * sizeof(QChar))
    {
        void *memory =
            mmap(nullptr, FBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            qFatal("no memory for a borrowed text");
        FData = static_cast<QChar *>(memory);
        std::memcpy(FData, text.constData(), size_t(FSize) * sizeof(QChar));
    }
    ~TBorrowedText() { munmap(FData, FBytes); }
    TBorrowedText(const TBorrowedText &) = delete;
    TBorrowedText &operator=(const TBorrowedText &) = delete;

    // The whole text, borrowed.
    QString Text() const { return QString::fromRawData(FData, FSize); }
    // The lines between line feeds, each borrowed.
    QStringList Lines() const
    {
        QStringList lines;
        qsizetype start = 0;
        for (qsizetype i = 0; i <= FSize; ++i) {
            if (i == FSize || FData[i] == QLatin1Char('\n')) {
                lines.append(QString::fromRawData(FData + start, i - start));
                start = i + 1;
            }
        }
        return lines;
    }

private:
    QChar *FData = nullptr;
    qsizetype FSize;
    size_t FBytes;
};
