#pragma once

// Text read line by line with the range word stored at the end of each line: what the matching
// functions, the command-line tools and the tests scan through, without any editor.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TWebBase;

class IWebLineSource
{
public:
    virtual ~IWebLineSource() = default;
    virtual int LineCount() const = 0;
    // The text of a line (0-based index, without its line break).
    virtual QString Line(int index) const = 0;
    // The length of a line (without its line break); a source may count bytes instead of UTF-16
    // units, which is never less.
    virtual qsizetype LineLength(int index) const { return Line(index).size(); }
    // The range word stored at the end of a line: the state the next line starts in.
    virtual quint32 LineRange(int index) const = 0;
};

// One token as a scan produced it.
struct TWebToken
{
    int pos = 0;
    int len = 0;
    quint8 kind = 0;

    friend bool operator==(const TWebToken &a, const TWebToken &b) = default;
};

// Scans one line from `range` with the highlighter; appends its tokens (stkNull excluded) to
// `tokens` when given and returns the range word at the end of the line.
quint32 WebScanLine(TWebBase &h, quint32 range, const QString &line, int lineNumber,
                    QList<TWebToken> *tokens = nullptr);

// Lines held in memory with their end range words.
class TWebLineList : public IWebLineSource
{
public:
    TWebLineList() = default;
    explicit TWebLineList(const QStringList &lines);

    // The program's one line rule (shell/document/uTextLines.h).
    static QStringList SplitLines(const QString &text);
    void SetText(const QString &text) { SetLines(SplitLines(text)); }
    void SetLines(const QStringList &lines);
    void SetLine(int index, const QString &text) { FLines[index] = text; }
    void InsertLine(int index, const QString &text);
    void RemoveLine(int index);

    // Scans every line from the highlighter's reset range and stores each end word.
    void Rescan(TWebBase &h);
    // After an edit at line `from`: re-scans from there and stops after the first line whose new
    // end word equals the stored one. Returns the last line re-scanned.
    int RescanFrom(TWebBase &h, int from);

    int LineCount() const override { return int(FLines.size()); }
    QString Line(int index) const override { return FLines.at(index); }
    qsizetype LineLength(int index) const override { return FLines.at(index).size(); }
    quint32 LineRange(int index) const override { return FRanges.at(index); }
    // The range the line starts in: the previous line's end word, or the reset range.
    quint32 StartRange(TWebBase &h, int index) const;

private:
    QStringList FLines;
    QList<quint32> FRanges;
};
