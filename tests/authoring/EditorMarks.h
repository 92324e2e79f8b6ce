#pragma once

#include <Qsci/qsciscintilla.h>

#include <QString>

// Editor text with its selection written inline: "‸" for a caret without a selection, "⟨" and
// "⟩" around a selection. Line breaks in marked texts are "\n"; `eol` is the document's line
// break.
namespace EditorMarks {

inline QString withEol(QString text, const QString &eol)
{
    return text.replace(QLatin1Char('\n'), eol);
}

// Sets the editor's text and selection from a marked text.
inline void set(QsciScintilla *editor, const QString &marked, const QString &eol = "\n")
{
    QString text = withEol(marked, eol);
    const qsizetype caret = text.indexOf(QChar(0x2038));
    const qsizetype open = text.indexOf(QChar(0x27E8));
    text.remove(QChar(0x2038));
    const qsizetype close = text.indexOf(QChar(0x27E9));
    text.remove(QChar(0x27E8)).remove(QChar(0x27E9));
    editor->setText(text);
    auto bytes = [&text](qsizetype at) { return long(text.left(at).toUtf8().size()); };
    if (open >= 0)
        editor->SendScintilla(QsciScintilla::SCI_SETSEL, bytes(open), bytes(close - 1));
    else
        editor->SendScintilla(QsciScintilla::SCI_SETEMPTYSELECTION,
                              bytes(qMax<qsizetype>(caret, 0)));
}

// The editor's text with its selection marked; the caret's side of a selection is told by
// `caretAtStart`.
inline QString get(QsciScintilla *editor, bool *caretAtStart = nullptr)
{
    const QByteArray bytes = editor->text().toUtf8();
    const long anchor = editor->SendScintilla(QsciScintilla::SCI_GETANCHOR);
    const long caret = editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS);
    const long from = qMin(anchor, caret);
    const long to = qMax(anchor, caret);
    if (caretAtStart)
        *caretAtStart = caret <= anchor;
    QString out = QString::fromUtf8(bytes.left(from));
    if (from == to)
        return out + QChar(0x2038) + QString::fromUtf8(bytes.mid(from));
    return out + QChar(0x27E8) + QString::fromUtf8(bytes.mid(from, to - from)) + QChar(0x27E9) +
           QString::fromUtf8(bytes.mid(to));
}

} // namespace EditorMarks
