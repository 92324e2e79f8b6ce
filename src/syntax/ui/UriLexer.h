#pragma once

#include <Qsci/qscilexercustom.h>

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// An address found in a line: where it starts and how long it is (UTF-16 units).
struct TUriSpan
{
    int Start;
    int Length;
};

// The addresses of a line: "http://", "https://", "ftp://", "file://", "news:", "nntp://",
// "telnet://", "gopher://" and "mailto:" addresses and names beginning with "www.", up to a
// blank, a quote or a bracket, without the punctuation that ends a sentence.
QList<TUriSpan> FindUris(QStringView line);
// The address a column of a line lies in; empty when there is none.
QString UriAtColumn(QStringView line, int column);
// Opens an address with the desktop's handler ("www." addresses as web pages).
void OpenUriWithDesktop(const QString &uri);

// The highlighter of "No syntax" documents: plain text whose addresses are underlined and opened
// with Ctrl and a click; opened addresses take the visited colour.
class TUriLexer : public QsciLexerCustom
{
    Q_OBJECT

public:
    enum
    {
        Default = 0,
        Uri = 1,
        VisitedUri = 2,
    };

    // How an address is opened: the desktop's handler unless another is given.
    using TOpenUri = std::function<void(const QString &uri)>;
    explicit TUriLexer(QObject *parent = nullptr, TOpenUri openUri = OpenUriWithDesktop);

    const char *language() const override { return "URI"; }
    QString description(int style) const override;
    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
    void styleText(int start, int end) override;
    void setEditor(QsciScintilla *editor) override;

    // The address at a byte position of the editor's text; empty when there is none.
    QString UriAt(int position) const;
    // Opens the address at the position (as a Ctrl+click does); false when there is none.
    bool OpenUriAt(int position);

private:
    TOpenUri FOpenUri;
    QSet<QString> FVisited;
    // The editor was just attached: its first request is for the whole text.
    bool FAttaching = false;
    QMetaObject::Connection FClickConnection;
};
