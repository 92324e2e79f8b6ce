#pragma once

#include <Qsci/qscilexercustom.h>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>

#include "syntax/WebHighlighter.h"

class TWebAttribute;
class TWebBase;
class TWebEngine;

// The editor adapter of a web highlighter: styles a QsciScintilla document with the engine's
// tokens. Each line's end range word is kept as Scintilla's line state; after an edit the lines
// are re-scanned from the first changed line, and styling stops at the first line at or below
// the end of the changed text whose new end word equals the one the lines under it were styled
// from (they cannot change).
//
// One adapter serves one editor; the highlighter and its engine are shared by every adapter, so a
// colour or option change there reaches all documents (HighlightChanged).
class TWebLexer : public QsciLexerCustom
{
    Q_OBJECT

public:
    explicit TWebLexer(TWebBase *highlighter, QObject *parent = nullptr);
    ~TWebLexer() override;

    TWebBase *Highlighter() const { return FHighlighter; }

    const char *language() const override;
    QString description(int style) const override;
    QColor color(int style) const override;
    QColor paper(int style) const override;
    QFont font(int style) const override;
    bool eolFill(int style) const override;
    void styleText(int start, int end) override;
    void setEditor(QsciScintilla *editor) override;

    // The editor's font, text colour and background: what an attribute without a colour shows.
    void SetBaseStyle(const QFont &font, const QColor &foreground, const QColor &background);

    // A platform colour as the editor paints it: kept when it reads well on the editor's
    // background (a foreground far enough from it, a background close to it), else a default of
    // the background's tone.
    static QColor ReadableSystemColor(const QColor &system, const QColor &paper, bool foreground);

    // Sends the editor the styles whose colours or font differ from what it was last given (all
    // of them to an editor it has not styled yet).
    void RefreshStyles();
    // Everything must be scanned again (options or the active languages changed): the styles
    // that changed are sent and the visible text is re-styled when it is next painted. A change
    // of the active languages alone (a caret move, told while the editor paints) sends none.
    void Invalidate();

    // The style number of an engine attribute (creation order, skipping Scintilla's predefined
    // styles 32-39); -1 for an attribute the engine does not own.
    int StyleOf(const TWebAttribute *attribute) const;
    TWebAttribute *AttributeOfStyle(int style) const;
    static int StyleOfAttri(int attri) { return attri < 32 ? attri : attri + 8; }

    // How many lines styleText has scanned since the last reset (tests and the benchmark).
    qint64 LinesStyled() const { return FLinesStyled; }
    void ResetLinesStyled() { FLinesStyled = 0; }

private:
    struct TScanBuffers;
    void bindEngine();
    void documentModified(int position, int modificationType, int length, int linesAdded);
    quint32 scanLine(quint32 range, const char *bytes, int length, int lineNumber);
    // Gives back scan buffers grown past what a keystroke needs.
    static void releaseLargeBuffers(TScanBuffers &buffers);
    QColor attributeColor(const TWebAttribute *a, bool foreground) const;
    // What the styles sent to an editor follow: the base style and the platform colours the
    // attributes may take.
    struct TStyleKey
    {
        QFont Font;
        QColor Color, Paper, TooltipBase, DisabledText;
        bool operator==(const TStyleKey &) const = default;
    };
    TStyleKey styleKey() const;
    // What one style of an attribute shows, as the editor was last given it.
    struct TStyleValues
    {
        QColor Color, Paper;
        QFont Font;
        bool operator==(const TStyleValues &) const = default;
    };
    TStyleValues styleValues(int style) const;
    // Takes the styles as the editor now has them, without sending them.
    void noteStylesSent();

    QPointer<TWebBase> FHighlighter;
    TWebEngine *FEngine = nullptr;
    QHash<const TWebAttribute *, int> FStyles;
    QByteArray FLanguage;
    QFont FBaseFont;
    QColor FBaseColor = Qt::black;
    QColor FBasePaper = Qt::white;
    // What the editor's styles were last given (on attaching, or by RefreshStyles): the editor,
    // the base style and the platform colours the attributes may take.
    QPointer<QsciScintilla> FStyledEditor;
    TStyleKey FStyledKey;
    QList<TStyleValues> FSentStyles; // by attribute
    QColor FSentColor, FSentPaper;   // of the editor's default style

    // Lines [0, FValidLines) hold styles and end words that follow from the text, except the
    // changed lines [FDirtyFrom, FDirtyTo] while FDirty.
    int FValidLines = 0;
    bool FDirty = false;
    int FDirtyFrom = 0;
    int FDirtyTo = 0;
    qint64 FLinesStyled = 0;
    // The change the editor told it is about to make, and the end word of the line its end is
    // on then.
    struct TBeforeChange
    {
        bool Pending = false;
        bool Known = false;
        bool Insert = false;
        int Position = 0;
        int Length = 0;
        quint32 State = 0;
    };
    TBeforeChange FBefore;
    // The editor was just attached: its first request is for the whole text.
    bool FAttaching = false;
    // A change was styled as it was made, since the editor last asked for styles; the styling
    // of that change is under way.
    bool FStyledEarly = false;
    bool FStylingEarly = false;

    // The scan buffers of the styleText call under way: one set shared by every adapter (styling
    // runs on the user-interface thread, one call at a time), so an open document keeps none.
    TScanBuffers *FBuffers = nullptr;
    QMetaObject::Connection FModifiedConnection;
};
