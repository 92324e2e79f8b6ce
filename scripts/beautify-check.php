<?php
// Compares PHP's own tokens of formatted files with those of their inputs. Each line of the list
// file (the first argument) is "input TAB output TAB flags"; for each, one line is printed: "ok",
// or why not. Whitespace tokens are dropped; every other token must keep its text exactly, except
// where a flag lets an option change it:
//   k  keyword case: tokens PHP reads as keywords, casts, and true/false/null used as constants
//   c  comments removed          p  doc comments removed
//   s  stars added to the lines of comments          t  the same for doc comments
// Comments may change only in the blanks that begin and end their lines; casts only in their
// blanks; the tags only in the line break PHP reads as part of them. Between two tokens the output
// may break a line, but never holds a blank line where the input had none. The
// tokens come from the parser where the input parses, so that a keyword's spelling used as a name
// (a member, constant, enum case or named argument) counts as the name it is. An output must parse
// (TOKEN_PARSE, what php -l checks) whenever its input does.
function tokens($src) {
    try {
        return token_get_all($src, TOKEN_PARSE);
    } catch (\Throwable $e) {
        return token_get_all($src);
    }
}
function isKeyword($id, $text) {
    static $names = null;
    if ($names === null) {
        $names = [T_STRING, T_VARIABLE, T_STRING_VARNAME, T_INLINE_HTML, T_CONSTANT_ENCAPSED_STRING,
                  T_ENCAPSED_AND_WHITESPACE, T_START_HEREDOC, T_END_HEREDOC, T_NAME_QUALIFIED,
                  T_NAME_FULLY_QUALIFIED, T_NAME_RELATIVE, T_LNUMBER, T_DNUMBER, T_COMMENT,
                  T_DOC_COMMENT, T_OPEN_TAG, T_OPEN_TAG_WITH_ECHO, T_CLOSE_TAG];
    }
    return !in_array($id, $names, true) && preg_match('/^[A-Za-z_][A-Za-z0-9_]*$/', $text);
}
// true, false and null where they are constants: not after "->", "?->", "::", "const",
// "function" or "case", nor as a name that "=" or a named argument's ":" follows.
function isConstantWord($list, $i) {
    if (!in_array(strtolower($list[$i][1]), ['true', 'false', 'null'], true))
        return false;
    for ($j = $i - 1; $j >= 0 && is_array($list[$j]) && $list[$j][0] == T_WHITESPACE; $j--);
    if ($j >= 0 && is_array($list[$j]) && in_array($list[$j][0], [T_OBJECT_OPERATOR,
            T_NULLSAFE_OBJECT_OPERATOR, T_DOUBLE_COLON, T_CONST, T_FUNCTION, T_CASE], true))
        return false;
    $before = $j >= 0 ? $list[$j] : null;
    for ($j = $i + 1; $j < count($list) && is_array($list[$j]) && $list[$j][0] == T_WHITESPACE; $j++);
    $next = $j < count($list) ? $list[$j] : null;
    return !($next === '=' || ($next === ':' && ($before === '(' || $before === ',')));
}
function commentText($text, $stars) {
    $lines = preg_split('/\r\n|\r|\n/', $text);
    foreach ($lines as $n => &$line) {
        $line = trim($line, " \t");
        if ($n > 0 && $stars && $line !== '' && $line[0] === '*')
            $line = ltrim(substr($line, 1), " \t");
    }
    return implode("\n", $lines);
}
function lineBreaks($text) {
    return preg_match_all('/\r\n|\r|\n/', $text);
}
// The tokens as "name text" and, for each, the line breaks between it and the token before (in
// whitespace and in dropped comments).
function norm($src, $flags) {
    $casts = [T_INT_CAST, T_DOUBLE_CAST, T_STRING_CAST, T_ARRAY_CAST, T_OBJECT_CAST, T_BOOL_CAST,
              T_UNSET_CAST];
    $case = strpos($flags, 'k') !== false;
    $list = tokens($src);
    $out = [];
    $breaks = [];
    $pending = 0;
    foreach ($list as $i => $t) {
        if (is_array($t)) { $id = $t[0]; $text = $t[1]; } else { $id = 0; $text = $t; }
        if ($id == T_WHITESPACE) { $pending += lineBreaks($text); continue; }
        if ($id == T_COMMENT || $id == T_DOC_COMMENT) {
            $doc = $id == T_DOC_COMMENT;
            if (strpos($flags, $doc ? 'p' : 'c') !== false) { $pending += lineBreaks($text); continue; }
            $text = commentText($text, strpos($flags, $doc ? 't' : 's') !== false);
        } elseif ($id == T_OPEN_TAG || $id == T_CLOSE_TAG || $id == T_OPEN_TAG_WITH_ECHO) {
            $text = rtrim($text, " \t\r\n");
        } elseif (in_array($id, $casts, true)) {
            $text = preg_replace('/[ \t]+/', '', $text);
            if ($case) $text = strtolower($text);
        } elseif ($id == T_YIELD_FROM) {
            $text = preg_replace('/\s+/', ' ', $text);
            if ($case) $text = strtolower($text);
        } elseif ($case && (isKeyword($id, $text) || ($id == T_STRING && isConstantWord($list, $i)))) {
            $text = strtolower($text);
        }
        $out[] = ($id ? token_name($id) : 'char') . ' ' . $text;
        $breaks[] = $pending;
        $pending = 0;
    }
    return [$out, $breaks];
}
// The first token before which the output has a blank line where the input had none, the tags
// and text outside PHP aside (their line breaks follow options); -1 when there is none.
function addedBlankLine($ta, $ba, $bb) {
    $free = '/^(T_OPEN_TAG|T_OPEN_TAG_WITH_ECHO|T_CLOSE_TAG|T_INLINE_HTML) /';
    for ($i = 1; $i < count($ta); $i++) {
        if (preg_match($free, $ta[$i - 1]) || preg_match($free, $ta[$i]))
            continue;
        if ($bb[$i] > max($ba[$i], 1))
            return $i;
    }
    return -1;
}
function parses($src) {
    try { token_get_all($src, TOKEN_PARSE); return true; } catch (\Throwable $e) { return false; }
}
foreach (file($argv[1], FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES) as $line) {
    [$in, $out, $flags] = explode("\t", $line) + [2 => ''];
    $a = file_get_contents($in);
    $b = file_get_contents($out);
    [$ta, $ba] = norm($a, $flags);
    [$tb, $bb] = norm($b, $flags);
    if ($ta !== $tb) {
        $n = min(count($ta), count($tb));
        for ($i = 0; $i < $n && $ta[$i] === $tb[$i]; $i++);
        $show = fn($t) => json_encode($t ?? 'end', JSON_INVALID_UTF8_SUBSTITUTE);
        echo "tokens differ at token $i: ", $show($ta[$i] ?? null), ' became ', $show($tb[$i] ?? null),
             "\n";
    } elseif (($i = addedBlankLine($ta, $ba, $bb)) >= 0) {
        echo "a blank line was added before token $i: ",
             json_encode($ta[$i], JSON_INVALID_UTF8_SUBSTITUTE), "\n";
    } elseif (parses($a) && !parses($b)) {
        echo "the output does not parse\n";
    } else {
        echo "ok\n";
    }
}
