/*
 * Keeps a text as lines together with a caret and answers the editor interface from them. Each
 * change of the text ends in a rescan by the highlighter, so that the range words fit the new
 * lines. Callers open an edit block, replace or insert, and close it; TextWithCaret then gives
 * text and caret back as one string to compare.
 */
#pragma once

// An editor over lines in memory for the completion providers: a web highlighter of the chosen
// kind keeps the range words current, the caret is written "|" in the texts, and every edit must
// come inside an undo block.

#include "codeintel/insight/uCodeInsight.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"
#include "syntax/WebOptions.h"

#include <QObject>
#include <QTest>

#include <memory>

class TInsightTestEditor : public QObject, public ICodeInsightEditor
{
public:
    enum Kind
    {
        Php,
        Html,
        Css
    };

    // The text comes last because setting it already rescans with the highlighter, which must have
    // its engine by then.
    explicit TInsightTestEditor(const QString &textWithCaret, Kind kind = Php,
                                TWebHtmlVersion html = shvXHtml10Transitional)
    {
        FEngine.Options()->SetHtmlVersion(html);
        if (kind == Php)
            FHighlighter = std::make_unique<TWebPhpCliSyn>();
        else if (kind == Html) {
            auto html_ = std::make_unique<TWebHtmlSyn>();
            html_->Options()->SetHtmlVersion(html);
            FHighlighter = std::move(html_);
        } else
            FHighlighter = std::make_unique<TWebCssSyn>();
        FHighlighter->SetEngine(&FEngine);
        SetTextWithCaret(textWithCaret);
    }

    void SetTextWithCaret(const QString &textWithCaret)
    {
        QString text = textWithCaret;
        const qsizetype at = text.indexOf(QLatin1Char('|'));
        if (at >= 0) {
            const QString before = text.left(at);
            Line = int(before.count(QLatin1Char('\n'))) + 1;
            Column = int(at - (before.lastIndexOf(QLatin1Char('\n')) + 1)) + 1;
            text.remove(at, 1);
        }
        FLines.SetText(text);
        FLines.Rescan(*FHighlighter);
    }

    // The text with "|" at the caret.
    QString TextWithCaret() const
    {
        QStringList out;
        for (int i = 0; i < FLines.LineCount(); ++i) {
            QString line = FLines.Line(i);
            // Caret lines count from 1, the stored lines from 0. A column past the end shows the
            // mark at the line end.
            if (i == Line - 1)
                line.insert(std::min<qsizetype>(Column - 1, line.size()), QLatin1Char('|'));
            out << line;
        }
        return out.join(QLatin1Char('\n'));
    }

    QObject *EditorObject() const override { return const_cast<TInsightTestEditor *>(this); }
    const IWebLineSource *Lines() const override { return &FLines; }
    TWebBase *Highlighter() const override { return FHighlighter.get(); }
    int CaretLine() const override { return Line; }
    int CaretColumn() const override { return Column; }
    void SetCaret(int line, int column) override
    {
        Line = line;
        Column = column;
    }
    // Leaves a trace a test can read: the caret moves to column 1 of the line.
    void CentreLine(int line) override { SetCaret(line, 1); }
    void SelectText(int, int, int) override {}
    void InsertLine(int line, const QString &text) override
    {
        // On failure QVERIFY returns from this method, so the line is not inserted.
        QVERIFY(FOpenBlocks > 0);
        FLines.InsertLine(line - 1, text);
        FLines.Rescan(*FHighlighter);
    }
    void BeginEditBlock() override
    {
        // Only the outermost block counts as a step, so nested blocks add one in total.
        if (FOpenBlocks++ == 0)
            ++UndoSteps;
    }
    void EndEditBlock() override { --FOpenBlocks; }
    // Rebuilds the whole text with one line changed and leaves the caret behind the inserted text.
    void ReplaceText(int line, int column, int length, const QString &text) override
    {
        QVERIFY2(FOpenBlocks > 0, "an edit outside an undo block");
        QString all;
        for (int i = 0; i < FLines.LineCount(); ++i) {
            if (i == line - 1) {
                QString l = FLines.Line(i);
                l.replace(column - 1, length, text);
                const QStringList parts = l.split(LineBreak());
                Line = line + int(parts.size()) - 1;
                const qsizetype endInLine = column - 1 + text.size();
                // Replacing one character at column 2 with "xyz" puts the caret at column 5. With
                // "x", a break and "y" it goes to the next line, column 3 - 1 - 1 + 1 = 2, just
                // after the "y".
                if (parts.size() == 1)
                    Column = int(endInLine) + 1;
                else
                    Column =
                        int(text.size() - text.lastIndexOf(LineBreak()) - LineBreak().size()) + 1;
                all += l;
            } else {
                all += FLines.Line(i);
            }
            if (i + 1 < FLines.LineCount())
                all += LineBreak();
        }
        // Set only after the loop, which still reads the old lines.
        FLines.SetLines(all.split(LineBreak()));
        FLines.Rescan(*FHighlighter);
    }
    QString LineBreak() const override { return QStringLiteral("\n"); }
    bool ReadOnly() const override { return false; }
    bool HasFocus() const override { return true; }

    int Line = 1;
    int Column = 1;
    int UndoSteps = 0;

private:
    // Declared before the highlighter, which holds a pointer to it, and so destroyed after it.
    TWebEngine FEngine;
    std::unique_ptr<TWebBase> FHighlighter;
    TWebLineList FLines;
    int FOpenBlocks = 0;
};
