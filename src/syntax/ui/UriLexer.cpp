/*
 * Finds web and mail addresses in text, styles them as links in an editor and opens them on
 * Ctrl+click. FindUris does the recognition for both sides: styleText uses it to colour whole
 * lines, and UriAt uses it to learn which address lies under a click. Scintilla counts in UTF-8
 * bytes while FindUris counts in QString units, so each side converts between the two. Opened
 * addresses are remembered in FVisited, which decides the style at the next colouring.
 */
#include "syntax/ui/UriLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QDesktopServices>
#include <QUrl>

namespace {

using UriSci = QsciScintillaBase;

// No entry is the beginning of another, so the order of the list does not affect which one
// matches.
const char *const kSchemes[] = {"http://",   "https://",  "ftp://", "file://", "nntp://",
                                "telnet://", "gopher://", "news:",  "mailto:", "www."};

bool endsAddress(QChar c)
{
    return c.isSpace() || c == u'"' || c == u'\'' || c == u'<' || c == u'>' || c == u'(' ||
           c == u')' || c == u'[' || c == u']' || c == u'{' || c == u'}' || c == u'`';
}

bool startsWithScheme(QStringView text, int *schemeLength)
{
    for (const char *scheme : kSchemes) {
        const QLatin1StringView s(scheme);
        if (text.startsWith(s, Qt::CaseInsensitive)) {
            *schemeLength = int(s.size());
            return true;
        }
    }
    return false;
}

} // namespace

QList<TUriSpan> FindUris(QStringView line)
{
    QList<TUriSpan> spans;
    for (int i = 0; i < line.size();) {
        // An address starts a word.
        int schemeLength = 0;
        if ((i > 0 && line[i - 1].isLetterOrNumber()) ||
            !startsWithScheme(line.mid(i), &schemeLength)) {
            ++i;
            continue;
        }
        int end = i + schemeLength;
        while (end < line.size() && !endsAddress(line[end]))
            ++end;
        while (end > i + schemeLength && QStringView(u".,;:!?").contains(line[end - 1]))
            --end;
        if (end > i + schemeLength) {
            spans.append({i, end - i});
            i = end;
        } else {
            i += schemeLength;
        }
    }
    return spans;
}

QString UriAtColumn(QStringView line, int column)
{
    for (const TUriSpan &span : FindUris(line)) {
        // The end is exclusive: a column just behind the last character is not on the address.
        if (column >= span.Start && column < span.Start + span.Length)
            return line.mid(span.Start, span.Length).toString();
    }
    return {};
}

void OpenUriWithDesktop(const QString &uri)
{
    QDesktopServices::openUrl(QUrl::fromUserInput(uri));
}

TUriLexer::TUriLexer(QObject *parent, TOpenUri openUri)
    : QsciLexerCustom(parent), FOpenUri(std::move(openUri))
{}

QString TUriLexer::description(int style) const
{
    switch (style) {
    case Default:
        return tr("Default");
    case Uri:
        return QStringLiteral("URI");
    case VisitedUri:
        return QStringLiteral("Visited URI");
    default:
        return {};
    }
}

QColor TUriLexer::defaultColor(int style) const
{
    switch (style) {
    case Uri:
        return QColor(0x00, 0x00, 0xFF);
    case VisitedUri:
        return QColor(0x80, 0x00, 0x80);
    default:
        return QsciLexerCustom::defaultColor(style);
    }
}

QFont TUriLexer::defaultFont(int style) const
{
    QFont f = QsciLexerCustom::defaultFont(style);
    f.setUnderline(style == Uri || style == VisitedUri);
    return f;
}

void TUriLexer::setEditor(QsciScintilla *ed)
{
    // Drops the old editor's clicks first; its positions would otherwise be looked up in the new
    // editor's text.
    if (editor())
        disconnect(FClickConnection);
    QsciLexerCustom::setEditor(ed);
    FAttaching = ed != nullptr;
    if (ed) {
        // Addresses react to the mouse. Set here, never while styling: the editor asks for
        // styles while it paints, and a style set then drops the graphics it is painting with.
        ed->SendScintilla(UriSci::SCI_STYLESETHOTSPOT, Uri, 1l);
        ed->SendScintilla(UriSci::SCI_STYLESETHOTSPOT, VisitedUri, 1l);
        FClickConnection = connect(ed, &QsciScintillaBase::SCN_HOTSPOTCLICK, this,
                                   [this](int position, int modifiers) {
                                       // A plain click is left alone, so that the caret can still
                                       // be placed inside an address.
                                       if (modifiers & UriSci::SCMOD_CTRL)
                                           OpenUriAt(position);
                                   });
    }
}

// The range is widened to whole lines, because it may begin or end in the middle of an address,
// which FindUris could not recognize from a part.
void TUriLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed)
        return;
    const int lineCount = int(ed->SendScintilla(UriSci::SCI_GETLINECOUNT));
    const int docLength = int(ed->SendScintilla(UriSci::SCI_GETLENGTH));
    int line = int(ed->SendScintilla(UriSci::SCI_LINEFROMPOSITION, start));
    const int lineStart = int(ed->SendScintilla(UriSci::SCI_POSITIONFROMLINE, line));
    // The end is exclusive, so end - 1 keeps a range that stops at a line start from pulling in
    // that line; qMax covers an empty range.
    int lastLine = int(ed->SendScintilla(UriSci::SCI_LINEFROMPOSITION, qMax(end - 1, start)));
    if (FAttaching) {
        // Attaching asks for the whole text: a long document is styled as far as it is shown
        // and a little beyond, the rest as painting asks for it.
        FAttaching = false;
        const int firstShown = int(ed->SendScintilla(
            UriSci::SCI_DOCLINEFROMVISIBLE, ed->SendScintilla(UriSci::SCI_GETFIRSTVISIBLELINE)));
        lastLine =
            qMin(lastLine, firstShown + int(ed->SendScintilla(UriSci::SCI_LINESONSCREEN)) + 200);
    }
    const int stop = lastLine + 1 < lineCount
                         ? int(ed->SendScintilla(UriSci::SCI_POSITIONFROMLINE, lastLine + 1))
                         : docLength;
    // Only the lines styled: the whole text would move the editor's gap to the document's end.
    const char *text = reinterpret_cast<const char *>(
        ed->SendScintilla(UriSci::SCI_GETRANGEPOINTER, lineStart, stop - lineStart));
    // One style byte for each document byte from lineStart to stop, line breaks included. All
    // begin as Default, which also clears links that are no longer there.
    QByteArray styles(stop - lineStart, char(Default));
    for (int pos = lineStart; line <= lastLine && line < lineCount; ++line) {
        const int lineEnd = int(ed->SendScintilla(UriSci::SCI_GETLINEENDPOSITION, line));
        const QByteArray bytes(text + (pos - lineStart), lineEnd - pos);
        const QString lineText = QString::fromUtf8(bytes);
        for (const TUriSpan &span : FindUris(lineText)) {
            const int from = int(lineText.left(span.Start).toUtf8().size());
            const QString uri = lineText.mid(span.Start, span.Length);
            const int length = int(uri.toUtf8().size());
            const char style = char(FVisited.contains(uri) ? VisitedUri : Uri);
            for (int b = 0; b < length; ++b)
                styles[pos - lineStart + from + b] = style;
        }
        // Asks for the next line's start, since a line break may be one or two bytes long.
        pos = line + 1 < lineCount ? int(ed->SendScintilla(UriSci::SCI_POSITIONFROMLINE, line + 1))
                                   : docLength;
    }
    startStyling(lineStart);
    ed->SendScintilla(UriSci::SCI_SETSTYLINGEX, styles.size(), styles.constData());
}

QString TUriLexer::UriAt(int position) const
{
    QsciScintilla *ed = editor();
    if (!ed)
        return {};
    const int line = int(ed->SendScintilla(UriSci::SCI_LINEFROMPOSITION, position));
    const int lineStart = int(ed->SendScintilla(UriSci::SCI_POSITIONFROMLINE, line));
    const QString lineText = ed->text(line);
    // The reverse of the conversion in styleText: the bytes in front of the position are decoded
    // to count QString units.
    const int column = int(QString::fromUtf8(ed->bytes(lineStart, position)).size());
    return UriAtColumn(lineText, column);
}

bool TUriLexer::OpenUriAt(int position)
{
    const QString uri = UriAt(position);
    if (uri.isEmpty())
        return false;
    if (FOpenUri)
        FOpenUri(uri);
    if (!FVisited.contains(uri)) {
        // Must come before recolor, which leads back to styleText, where FVisited selects the
        // style. Only the clicked line is recoloured; the same address elsewhere changes when its
        // line is next styled.
        FVisited.insert(uri);
        if (QsciScintilla *ed = editor()) {
            const int line = int(ed->SendScintilla(UriSci::SCI_LINEFROMPOSITION, position));
            ed->recolor(int(ed->SendScintilla(UriSci::SCI_POSITIONFROMLINE, line)),
                        int(ed->SendScintilla(UriSci::SCI_GETLINEENDPOSITION, line)));
        }
    }
    return true;
}
