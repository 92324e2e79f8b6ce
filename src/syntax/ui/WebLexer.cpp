#include "syntax/ui/WebLexer.h"

#include "shell/ui/uColors.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"

#include <Qsci/qsciscintilla.h>

#include <QGuiApplication>

namespace {

constexpr int kDefaultStyle = 0;
// Lines styled beyond the last one shown when a long document gets its highlighter.
constexpr int kAttachLookAheadLines = 200;
// The scan buffers keep their room between calls up to this size (a keystroke's few lines); a
// larger one, left by styling a whole screen or a long line, is given back, so an open document
// does not keep it.
constexpr qsizetype kKeptBufferBytes = 16 * 1024;

} // namespace

struct TWebLexer::TScanBuffers
{
    QByteArray LineStyles;
    QByteArray PendingStyles;
    QVector<int> Offsets;
    bool InUse = false;
};

TWebLexer::TWebLexer(TWebBase *highlighter, QObject *parent)
    : QsciLexerCustom(parent), FHighlighter(highlighter)
{
    FBaseFont = QFont(QStringLiteral("Courier New"));
    FBaseFont.setStyleHint(QFont::Monospace);
    FBaseFont.setPointSizeF(13 * 0.75); // Scintilla sizes its styles in points
    FLanguage = highlighter ? highlighter->GetLanguageName().toUtf8() : QByteArray("Web");
    bindEngine();
    if (highlighter)
        connect(highlighter, &TWebBase::HighlightChanged, this, &TWebLexer::Invalidate);
}

TWebLexer::~TWebLexer() = default;

void TWebLexer::bindEngine()
{
    FEngine = FHighlighter ? FHighlighter->Engine() : nullptr;
    FStyles.clear();
    if (!FEngine)
        return;
    for (int a = 0; a < WebAttriCount; ++a)
        FStyles.insert(FEngine->Attri(TWebAttri(a)), StyleOfAttri(a));
}

const char *TWebLexer::language() const
{
    return FLanguage.constData();
}

int TWebLexer::StyleOf(const TWebAttribute *attribute) const
{
    return FStyles.value(attribute, -1);
}

TWebAttribute *TWebLexer::AttributeOfStyle(int style) const
{
    if (!FEngine)
        return nullptr;
    const int attri = style < 32 ? style : (style >= 40 ? style - 8 : -1);
    if (attri < 0 || attri >= WebAttriCount)
        return nullptr;
    return FEngine->Attri(TWebAttri(attri));
}

QString TWebLexer::description(int style) const
{
    if (const TWebAttribute *a = AttributeOfStyle(style))
        return a->Name();
    return {};
}

QColor TWebLexer::ReadableSystemColor(const QColor &system, const QColor &paper, bool foreground)
{
    // The desktop's colours follow its theme, the editor's background follows the colour
    // settings: a dark theme's tooltip colour would paint black blocks on a white page.
    const int distance = qAbs(system.lightness() - paper.lightness());
    const bool lightPaper = paper.lightness() >= 128;
    if (foreground)
        return distance >= 64 ? system
               : lightPaper   ? QColor(0x80, 0x80, 0x80)
                              : QColor(0xa0, 0xa0, 0xa0);
    if (distance <= 48)
        return system;
    return lightPaper ? QColor(0xff, 0xff, 0xe1)
                      : QColor::fromHsl(paper.hslHue(), paper.hslSaturation(),
                                        qMin(255, paper.lightness() + 32));
}

QColor TWebLexer::attributeColor(const TWebAttribute *a, bool foreground) const
{
    const TWebColor c = foreground ? a->Foreground() : a->Background();
    switch (c.kind) {
    case TWebColor::Rgb:
        return QColor(QRgb(c.rgb));
    case TWebColor::SystemTooltipBase:
        return ReadableSystemColor(
            QGuiApplication::palette().color(QPalette::Active, QPalette::ToolTipBase), FBasePaper,
            false);
    case TWebColor::SystemInactiveCaptionText:
        return ReadableSystemColor(
            QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text), FBasePaper, true);
    case TWebColor::None:
        break;
    }
    return foreground ? FBaseColor : FBasePaper;
}

QColor TWebLexer::color(int style) const
{
    if (const TWebAttribute *a = AttributeOfStyle(style))
        return attributeColor(a, true);
    return FBaseColor;
}

QColor TWebLexer::paper(int style) const
{
    if (const TWebAttribute *a = AttributeOfStyle(style))
        return attributeColor(a, false);
    return FBasePaper;
}

QFont TWebLexer::font(int style) const
{
    QFont f = FBaseFont;
    if (const TWebAttribute *a = AttributeOfStyle(style)) {
        f.setBold(a->Style() & wfsBold);
        f.setItalic(a->Style() & wfsItalic);
        f.setUnderline(a->Style() & wfsUnderline);
    }
    return f;
}

bool TWebLexer::eolFill(int) const
{
    return false;
}

void TWebLexer::SetBaseStyle(const QFont &font, const QColor &foreground, const QColor &background)
{
    FBaseFont = font;
    FBaseColor = foreground.isValid() ? foreground : QColor(Qt::black);
    FBasePaper = background.isValid() ? background : QColor(Qt::white);
    setDefaultFont(FBaseFont);
    setDefaultColor(FBaseColor);
    setDefaultPaper(FBasePaper);
    // Each refresh sets every style of the editor again: the editor that has these styles already
    // keeps them.
    if (editor() && FStyledEditor == editor() && FStyledKey == styleKey())
        return;
    RefreshStyles();
}

TWebLexer::TStyleKey TWebLexer::styleKey() const
{
    const QPalette palette = QGuiApplication::palette();
    return {FBaseFont, FBaseColor, FBasePaper,
            palette.color(QPalette::Active, QPalette::ToolTipBase),
            palette.color(QPalette::Disabled, QPalette::Text)};
}

TWebLexer::TStyleValues TWebLexer::styleValues(int style) const
{
    return {color(style), paper(style), font(style)};
}

void TWebLexer::noteStylesSent()
{
    FSentColor = FBaseColor;
    FSentPaper = FBasePaper;
    FSentStyles.resize(WebAttriCount);
    for (int a = 0; a < WebAttriCount; ++a)
        FSentStyles[a] = styleValues(StyleOfAttri(a));
}

void TWebLexer::RefreshStyles()
{
    if (!editor())
        return;
    // Each style set makes the editor lay out every line again, and one set while it paints
    // would take the graphics it paints with: only what changed is sent.
    const bool known = FStyledEditor == editor() && FSentStyles.size() == WebAttriCount;
    FStyledEditor = editor();
    FStyledKey = styleKey();
    // The editor's default style first: Scintilla copies it into the styles it does not set.
    if (!known || FSentColor != FBaseColor || FSentPaper != FBasePaper) {
        editor()->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE,
                                QsciScintillaBase::STYLE_DEFAULT, FBaseColor);
        editor()->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK,
                                QsciScintillaBase::STYLE_DEFAULT, FBasePaper);
        FSentColor = FBaseColor;
        FSentPaper = FBasePaper;
    }
    FSentStyles.resize(WebAttriCount);
    for (int a = 0; a < WebAttriCount; ++a) {
        const int style = StyleOfAttri(a);
        const TStyleValues values = styleValues(style);
        if (known && FSentStyles[a] == values)
            continue;
        FSentStyles[a] = values;
        emit colorChanged(values.Color, style);
        emit paperChanged(values.Paper, style);
        emit fontChanged(values.Font, style);
    }
}

void TWebLexer::Invalidate()
{
    if (FEngine != (FHighlighter ? FHighlighter->Engine() : nullptr))
        bindEngine();
    FValidLines = 0;
    FDirty = false;
    RefreshStyles();
    if (QsciScintilla *ed = editor()) {
        ed->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0ul, 0l);
        ed->viewport()->update();
    }
}

void TWebLexer::setEditor(QsciScintilla *ed)
{
    if (editor())
        disconnect(FModifiedConnection);
    QsciLexerCustom::setEditor(ed);
    // The editor takes every style from the lexer as it attaches it.
    FStyledEditor = ed;
    FStyledKey = ed ? styleKey() : TStyleKey();
    if (ed)
        noteStylesSent();
    else
        FSentStyles.clear();
    FValidLines = 0;
    FDirty = false;
    FBefore = {};
    FAttaching = ed != nullptr;
    if (ed) {
        FModifiedConnection = connect(
            ed, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int linesAdded, int, int, int,
                   int, int) { documentModified(position, type, length, linesAdded); });
    }
}

void TWebLexer::documentModified(int position, int modificationType, int length, int linesAdded)
{
    using SB = QsciScintillaBase;
    QsciScintilla *ed = editor();
    if (modificationType & (SB::SC_MOD_BEFOREINSERT | SB::SC_MOD_BEFOREDELETE)) {
        // The end word the lines under the change were styled from, read while the editor still
        // has it: it keeps its lines' words at their indexes, not with the text they end, so
        // after the change the last changed line holds another line's word. A second notice
        // before the change is told is an edit run: its changes are told later as one, and
        // which word ends its text is not known.
        if (FBefore.Pending) {
            FBefore.Known = false;
            return;
        }
        const bool insert = modificationType & SB::SC_MOD_BEFOREINSERT;
        const int last =
            int(ed->SendScintilla(SB::SCI_LINEFROMPOSITION, insert ? position : position + length));
        FBefore = {true,     true,   insert,
                   position, length, quint32(ed->SendScintilla(SB::SCI_GETLINESTATE, last))};
        return;
    }
    if (!(modificationType & (SB::SC_MOD_INSERTTEXT | SB::SC_MOD_DELETETEXT)))
        return;
    const bool insert = modificationType & SB::SC_MOD_INSERTTEXT;
    // The end word below the change is known when this change alone was told before it was made.
    const bool boundaryKnown = FBefore.Pending && FBefore.Known && FBefore.Insert == insert &&
                               FBefore.Position == position && FBefore.Length == length;
    const quint32 boundary = FBefore.State;
    FBefore = {};
    FAttaching = false;
    const int line = int(ed->SendScintilla(SB::SCI_LINEFROMPOSITION, position));
    if (line >= FValidLines)
        return; // not scanned yet anyway
    // Text put in reaches to the line its end is on (a run of edits is told as one insertion
    // over the lines it changed).
    int last = line + qMax(linesAdded, 0);
    if (insert)
        last = qMax(last, int(ed->SendScintilla(SB::SCI_LINEFROMPOSITION, position + length)));
    if (boundaryKnown) {
        // The last changed line takes the end word the lines under it were styled from.
        ed->SendScintilla(SB::SCI_SETLINESTATE, last, long(qint32(boundary)));
    } else {
        // Not known: the line under the change is scanned too, and its end word, which the
        // editor kept with it, is compared.
        const int lineCount = int(ed->SendScintilla(SB::SCI_GETLINECOUNT));
        last = qMin(last + 1, lineCount - 1);
    }
    if (FDirty) {
        if (FDirtyTo >= line)
            FDirtyTo = qMax(line, FDirtyTo + linesAdded);
        FDirtyFrom = qMin(FDirtyFrom, line);
        FDirtyTo = qMax(FDirtyTo, last);
    } else {
        FDirty = true;
        FDirtyFrom = line;
        FDirtyTo = last;
    }
    FValidLines = qMax(line + 1, FValidLines + linesAdded);
    // Text put in inside one line (a key typed, a selection typed over) is styled at once,
    // before the editor lays the line out again to show the caret: styled at the next paint,
    // its new styles would make the editor lay the whole line out a second time, which on a long
    // line costs more than styling it. Only the first such change of a command (until the editor
    // asks for styles, or the command is over): a run of changes (all replaced along a line) is
    // styled once, when it is painted. Never while changed lines above wait for styling: this
    // line would start from a stale word, and the editor would take the text above as styled.
    if (!insert || !boundaryKnown || linesAdded != 0 || last != line || FDirtyFrom != line ||
        FStyledEarly || !FHighlighter || !FEngine)
        return;
    const int lineCount = int(ed->SendScintilla(SB::SCI_GETLINECOUNT));
    const int from = int(ed->SendScintilla(SB::SCI_POSITIONFROMLINE, line));
    const int to = line + 1 < lineCount ? int(ed->SendScintilla(SB::SCI_POSITIONFROMLINE, line + 1))
                                        : int(ed->SendScintilla(SB::SCI_GETLENGTH));
    FStyledEarly = true;
    FStylingEarly = true;
    styleText(from, to);
    FStylingEarly = false;
    QMetaObject::invokeMethod(
        this, [this] { FStyledEarly = false; }, Qt::QueuedConnection);
}

quint32 TWebLexer::scanLine(quint32 range, const char *bytes, int length, int lineNumber)
{
    QByteArray &lineStyles = FBuffers->LineStyles;
    QVector<int> &offsets = FBuffers->Offsets;
    lineStyles.fill(char(kDefaultStyle), length);
    const QString text = QString::fromUtf8(bytes, length);
    const bool ascii = text.size() == length;
    if (!ascii) {
        // Byte offset of each UTF-16 unit; a surrogate pair takes four bytes at its first unit.
        offsets.resize(text.size() + 1);
        int off = 0;
        for (int i = 0; i < text.size(); ++i) {
            offsets[i] = off;
            const char16_t c = text.at(i).unicode();
            if (c < 0x80)
                off += 1;
            else if (c < 0x800)
                off += 2;
            else if (QChar::isHighSurrogate(c))
                off += 4;
            else if (QChar::isLowSurrogate(c))
                off += 0;
            else
                off += 3;
        }
        offsets[text.size()] = off;
    }
    auto byteAt = [&](int unit) {
        if (ascii)
            return unit;
        return qMin(offsets[qBound(0, unit, int(text.size()))], length);
    };

    TWebBase &h = *FHighlighter;
    h.SetRange(range);
    h.SetLine(text, lineNumber);
    char *styles = lineStyles.data();
    while (!h.GetEol()) {
        const int style = FStyles.value(h.GetTokenAttribute(), kDefaultStyle);
        const int from = byteAt(h.GetTokenPos());
        const int to = byteAt(h.GetTokenPos() + h.GetTokenLen());
        if (style != kDefaultStyle) {
            for (int b = from; b < to; ++b)
                styles[b] = char(style);
        }
        h.Next();
    }
    return h.GetRange();
}

void TWebLexer::releaseLargeBuffers(TScanBuffers &buffers)
{
    if (buffers.PendingStyles.capacity() > kKeptBufferBytes)
        buffers.PendingStyles = QByteArray();
    if (buffers.LineStyles.capacity() > kKeptBufferBytes)
        buffers.LineStyles = QByteArray();
    if (buffers.Offsets.capacity() * qsizetype(sizeof(int)) > kKeptBufferBytes)
        buffers.Offsets = QVector<int>();
}

void TWebLexer::styleText(int start, int end)
{
    QsciScintilla *ed = editor();
    if (!ed)
        return;
    if (!FStylingEarly)
        FStyledEarly = false; // the editor asks: the next change may be styled early again
    if (FEngine != (FHighlighter ? FHighlighter->Engine() : nullptr))
        bindEngine();
    using SB = QsciScintillaBase;
    // The shared buffers, or buffers of this call's own should a styling call ever come while
    // another one uses them.
    static TScanBuffers shared;
    TScanBuffers own;
    TScanBuffers &buffers = shared.InUse ? own : shared;
    buffers.InUse = true;
    struct TBufferRelease
    {
        TWebLexer *Lexer;
        TScanBuffers &Buffers;
        TScanBuffers *Outer;
        ~TBufferRelease()
        {
            releaseLargeBuffers(Buffers);
            Buffers.InUse = false;
            Lexer->FBuffers = Outer;
        }
    } release{this, buffers, FBuffers};
    FBuffers = &buffers;
    QByteArray &lineStyles = buffers.LineStyles;
    QByteArray &pendingStyles = buffers.PendingStyles;
    const int lineCount = int(ed->SendScintilla(SB::SCI_GETLINECOUNT));
    const int docLength = int(ed->SendScintilla(SB::SCI_GETLENGTH));
    int line = int(ed->SendScintilla(SB::SCI_LINEFROMPOSITION, start));
    // Never start below what is known: the start word would be stale.
    line = qMin(line, FValidLines);
    if (FAttaching) {
        // Attaching asks for the whole text at once. A long document is styled as far as it is
        // shown and a little beyond; the rest when it is scrolled to, as painting asks for it.
        FAttaching = false;
        const int firstShown = int(ed->SendScintilla(
            SB::SCI_DOCLINEFROMVISIBLE, ed->SendScintilla(SB::SCI_GETFIRSTVISIBLELINE)));
        const int lastWanted =
            firstShown + int(ed->SendScintilla(SB::SCI_LINESONSCREEN)) + kAttachLookAheadLines;
        if (lastWanted + 1 < lineCount)
            end = qMin(end, int(ed->SendScintilla(SB::SCI_POSITIONFROMLINE, lastWanted + 1)));
    }
    int lineStart = int(ed->SendScintilla(SB::SCI_POSITIONFROMLINE, line));
    startStyling(lineStart);

    if (!FHighlighter || !FEngine) {
        // Nothing to scan with: plain text.
        lineStyles.fill(char(kDefaultStyle), docLength - lineStart);
        ed->SendScintilla(SB::SCI_SETSTYLINGEX, docLength - lineStart, lineStyles.constData());
        return;
    }

    quint32 range;
    if (line > 0) {
        range = quint32(ed->SendScintilla(SB::SCI_GETLINESTATE, line - 1));
    } else {
        FHighlighter->ResetRange();
        range = FHighlighter->GetRange();
    }
    // The text from the first line styled on, without moving the editor's gap to the end of the
    // document: that would move every byte after the last edit on each keystroke.
    const int textStart = lineStart;
    const char *rangeText = reinterpret_cast<const char *>(
        ed->SendScintilla(SB::SCI_GETRANGEPOINTER, textStart, docLength - textStart));
    auto textAt = [&](int position) { return rangeText + (position - textStart); };

    // The styles of every line go to the editor at once: each call tells the editor's views that
    // styles changed, and a wrapped view re-checks its line layouts each time.
    pendingStyles.resize(0);
    auto flush = [&] {
        if (!pendingStyles.isEmpty())
            ed->SendScintilla(SB::SCI_SETSTYLINGEX, pendingStyles.size(),
                              pendingStyles.constData());
        pendingStyles.resize(0);
    };
    while (line < lineCount) {
        const int lineEnd = int(ed->SendScintilla(SB::SCI_GETLINEENDPOSITION, line));
        const int next = line + 1 < lineCount
                             ? int(ed->SendScintilla(SB::SCI_POSITIONFROMLINE, line + 1))
                             : docLength;
        const quint32 newRange = scanLine(range, textAt(lineStart), lineEnd - lineStart, line);
        pendingStyles.append(lineStyles);
        // The line break takes the default style.
        pendingStyles.append(next - lineEnd, char(kDefaultStyle));
        const quint32 old = quint32(ed->SendScintilla(SB::SCI_GETLINESTATE, line));
        ed->SendScintilla(SB::SCI_SETLINESTATE, line, long(qint32(newRange)));
        ++FLinesStyled;

        const bool validBelow = line + 1 < FValidLines;
        // Inside the changed lines the stored end words are stale: only the last one's counts.
        const bool inChange = FDirty && line >= FDirtyFrom && line < FDirtyTo;
        if (FDirty && line >= FDirtyFrom) {
            FDirtyFrom = line + 1;
            if (FDirtyFrom > FDirtyTo)
                FDirty = false;
        }
        if (line >= FValidLines) {
            FValidLines = line + 1;
        } else if (inChange) {
            // Scanned on down to the last changed line.
        } else if (newRange != old) {
            // Every line below starts in another state now.
            FValidLines = line + 1;
            FDirty = false;
        } else if (!FDirty && validBelow) {
            // Same end word below the changed text: the lines under it keep their styles.
            flush();
            const int pos = FValidLines >= lineCount
                                ? docLength
                                : int(ed->SendScintilla(SB::SCI_POSITIONFROMLINE, FValidLines));
            startStyling(pos);
            if (pos >= end || FValidLines >= lineCount)
                return;
            // What was asked for goes on below the known lines: style it from there.
            line = FValidLines;
            lineStart = pos;
            range = quint32(ed->SendScintilla(SB::SCI_GETLINESTATE, line - 1));
            continue;
        }
        range = newRange;
        ++line;
        lineStart = next;
        if (next >= end)
            break;
    }
    flush();
}
