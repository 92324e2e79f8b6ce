/*
 * Searches and replaces in an editor reached only through ISearchEditor, with the matching left to
 * a search engine that is given one line at a time, so an occurrence never spans lines.
 * EditorSearchReplace works out a scope from the options and the selection, then either steps from
 * hit to hit, asking if wanted, or hands the scope to replaceRest for bulk replacement. Both ways
 * share one undo block, which is opened at the first real change and closed by
 * EditorSearchReplace.
 */
#include "workspace/search/uEditorSearch.h"

#include "workspace/search/uSearchMethods.h"

#include <optional>

namespace {

// The engine's match is kept beside the positions because Replacement needs it to build the new
// text.
struct TFound
{
    TSearchPos Start;
    TSearchPos End;
    TSearchMatch Match;
};

// The first occurrence at or after `pos` that ends by `to`, searching whole lines so that word
// boundaries and anchors see the line's text.
std::optional<TFound> findForward(ISearchEditor &editor, const TSearchEngineObject &engine,
                                  const TSearchPos &pos, const TSearchPos &to)
{
    QList<TSearchMatch> matches;
    for (int line = pos.Line; line <= to.Line; ++line) {
        matches.clear();
        engine.FindAll(editor.LineText(line), &matches);
        for (const TSearchMatch &m : matches) {
            const TSearchPos start{line, m.Start}, end{line, m.Start + m.Length};
            if (start < pos)
                continue;
            // Giving up here relies on FindAll listing matches from left to right: whatever
            // follows ends later still.
            if (to < end)
                return std::nullopt;
            return TFound{start, end, m};
        }
    }
    return std::nullopt;
}

// The last occurrence that ends at or before `pos` and starts at or after `from`.
std::optional<TFound> findBackward(ISearchEditor &editor, const TSearchEngineObject &engine,
                                   const TSearchPos &pos, const TSearchPos &from)
{
    QList<TSearchMatch> matches;
    for (int line = pos.Line; line >= from.Line; --line) {
        matches.clear();
        engine.FindAll(editor.LineText(line), &matches);
        for (auto it = matches.crbegin(); it != matches.crend(); ++it) {
            const TSearchPos start{line, it->Start}, end{line, it->Start + it->Length};
            if (pos < end)
                continue;
            if (start < from)
                return std::nullopt;
            return TFound{start, end, *it};
        }
    }
    return std::nullopt;
}

// Replaces every occurrence between `from` and `to` without asking, the occurrences of a line in
// one replacement from its first to its last, opening the undo step at the first (`inUndo`).
// The number replaced; `last` gets the end of the last replacement in the direction. Stops when
// the progress says so.
int replaceRest(ISearchEditor &editor, const TSearchEngineObject &engine, const QString &replace,
                const TSearchPos &from, const TSearchPos &to, bool backwards,
                const std::function<bool(int, int)> &progress, TSearchPos *last, bool *inUndo)
{
    const int total = to.Line - from.Line + 1;
    if (progress && !progress(0, total))
        return 0;
    int replaced = 0;
    QList<TSearchMatch> matches;
    editor.BeginEditRun(total);
    for (int line = from.Line; line <= to.Line; ++line) {
        const QString text = editor.LineText(line);
        matches.clear();
        engine.FindAll(text, &matches);
        QString out;
        // The line's edit runs from `first` to `end`. Replacing "-" by "+" in "a-b-c" starts at 1,
        // collects "+", then the untouched "b", then "+", and ends at 4, so columns 1 to 4 become
        // "+b+" in a single call.
        int first = -1, end = 0;
        for (const TSearchMatch &m : std::as_const(matches)) {
            if (line == from.Line && m.Start < from.Column)
                continue;
            // The column limits fit because the line is edited only after this loop; until then
            // the matches and `to` refer to the same unchanged text.
            if (line == to.Line && m.Start + m.Length > to.Column)
                break;
            if (first < 0)
                first = m.Start;
            else
                out += QStringView(text).mid(end, m.Start - end);
            out += engine.Replacement(m, replace);
            end = m.Start + m.Length;
            ++replaced;
        }
        if (first >= 0) {
            if (!*inUndo) {
                editor.BeginUndoBlock();
                *inUndo = true;
            }
            editor.ReplaceText({line, first}, {line, end}, out);
            // Going backwards the last one replaced is the first of the scope.
            const TSearchPos after{line, first + int(out.size())};
            // Lines are walked downwards in both directions. Going backwards only the first edit
            // is recorded, recognised by the {-1, -1} the caller must pass in.
            if (!backwards || *last == TSearchPos{-1, -1})
                *last = after;
        }
        // Stopping keeps what has been replaced so far, and leaving by break still reaches
        // EndEditRun.
        if (progress && !progress(line - from.Line + 1, total))
            break;
    }
    editor.EndEditRun();
    return replaced;
}

} // namespace

// Returns the number of occurrences found, which in the step-by-step loop includes skipped and
// cancelled ones; a plain search yields 0 or 1.
int EditorSearchReplace(ISearchEditor &editor, const TSearchEngineObject &engine,
                        const QString &search, const QString &replace,
                        const TEditorSearchOptions &options,
                        const std::function<bool(int done, int total)> &progress)
{
    const int lines = editor.LineCount();
    if (lines <= 0 || search.isEmpty())
        return 0;
    TSearchPos from{0, 0};
    TSearchPos to{lines - 1, int(editor.LineText(lines - 1).size())};
    const TSearchPos selStart = editor.SelStart(), selEnd = editor.SelEnd();
    // An empty selection does not narrow the scope, even with SelectedOnly set.
    if (options.SelectedOnly && selStart != selEnd) {
        from = selStart;
        to = selEnd;
    }
    if (!options.EntireScope) {
        // From the caret: past the selection going forward, before it going backwards.
        if (options.Backwards)
            to = std::min(to, selStart);
        else
            from = std::max(from, selEnd);
    }
    int found = 0;
    bool prompt = options.Prompt;
    bool inUndo = false;
    TSearchPos pos = options.Backwards ? to : from;
    TSearchPos last = pos;
    bool replaced = false;
    if (options.Replace && options.ReplaceAll && !prompt) {
        TSearchPos end{-1, -1};
        found = replaceRest(editor, engine, replace, from, to, options.Backwards, progress, &end,
                            &inUndo);
        // `inUndo` also tells whether anything was replaced; if not, `end` is still {-1, -1} and
        // must not become the selection.
        if (inUndo) {
            editor.EndUndoBlock();
            editor.SetSelection(end, end);
        }
        return found;
    }
    while (true) {
        const std::optional<TFound> hit = options.Backwards
                                              ? findBackward(editor, engine, pos, from)
                                              : findForward(editor, engine, pos, to);
        if (!hit)
            break;
        ++found;
        // The ends are swapped going backwards, so the selection runs in the direction of the
        // search.
        if (options.Backwards)
            editor.SetSelection(hit->End, hit->Start);
        else
            editor.SetSelection(hit->Start, hit->End);
        if (!options.Replace)
            break;
        ISearchEditor::TReplaceAnswer answer = ISearchEditor::raReplace;
        if (prompt)
            answer = editor.AskReplace(search, replace, hit->Start);
        if (answer == ISearchEditor::raCancel)
            break;
        if (answer == ISearchEditor::raSkip) {
            pos = options.Backwards ? hit->Start : hit->End;
            continue;
        }
        // "Replace all" as an answer covers the rest only if the ReplaceAll option is set too;
        // otherwise this one hit is replaced and the loop ends below.
        const bool restWithoutAsking = answer == ISearchEditor::raReplaceAll && options.ReplaceAll;
        if (answer == ISearchEditor::raReplaceAll)
            prompt = false;
        const QString text = engine.Replacement(hit->Match, replace);
        if (!inUndo) {
            editor.BeginUndoBlock();
            inUndo = true;
        }
        editor.ReplaceText(hit->Start, hit->End, text);
        replaced = true;
        const TSearchPos newEnd{hit->Start.Line, hit->Start.Column + int(text.size())};
        // The scope's end moves with the text on its own line: if it ends at column 20 and a match
        // of 3 becomes 5 characters, it now ends at 22.
        if (to.Line == hit->Start.Line && hit->End <= to)
            to.Column += int(text.size()) - hit->Match.Length;
        // Continuing after the new text keeps the search out of it, so replacing "a" by "aa" does
        // not find its own result again.
        pos = options.Backwards ? hit->Start : newEnd;
        last = newEnd;
        if (!options.ReplaceAll)
            break;
        if (restWithoutAsking) {
            // The rest of the scope, past this one in the direction.
            TSearchPos end{-1, -1};
            found += options.Backwards ? replaceRest(editor, engine, replace, from, hit->Start,
                                                     true, progress, &end, &inUndo)
                                       : replaceRest(editor, engine, replace, newEnd, to, false,
                                                     progress, &end, &inUndo);
            // If the rest held no further occurrence, the caret stays at the replacement made
            // here.
            if (end != TSearchPos{-1, -1})
                last = end;
            break;
        }
    }
    if (inUndo)
        editor.EndUndoBlock();
    // Without a replacement the last hit stays selected, which is how a plain search shows its
    // result.
    if (replaced)
        editor.SetSelection(last, last);
    return found;
}
