<?php
// Compares PHP's own tokens of formatted files with those of their inputs. Each line of the list
// file (the first argument) is "input TAB output TAB drop-comments"; for each, one line is printed:
// "ok", or why not. Whitespace tokens are dropped; texts are normalised only where the beautifier's
// options change them by design: keyword case, comment indentation and stars, removed comments
// (when drop-comments is 1), blanks inside casts, the line break folded into the PHP tags. An
// output must parse (TOKEN_PARSE, what php -l checks) whenever its input does.
function norm($src, $drop) {
    $casts = [T_INT_CAST, T_DOUBLE_CAST, T_STRING_CAST, T_ARRAY_CAST, T_OBJECT_CAST, T_BOOL_CAST,
              T_UNSET_CAST];
    $exact = [T_VARIABLE, T_CONSTANT_ENCAPSED_STRING, T_ENCAPSED_AND_WHITESPACE, T_INLINE_HTML,
              T_START_HEREDOC, T_END_HEREDOC];
    $out = [];
    foreach (token_get_all($src) as $t) {
        if (is_array($t)) { $id = $t[0]; $text = $t[1]; } else { $id = 0; $text = $t; }
        if ($id == T_WHITESPACE) continue;
        if ($id == T_COMMENT || $id == T_DOC_COMMENT) {
            if ($drop) continue;
            $text = preg_replace('/[\s*]+/', '', $text);
        } elseif ($id == T_OPEN_TAG || $id == T_CLOSE_TAG || $id == T_OPEN_TAG_WITH_ECHO) {
            $text = strtolower(trim($text));
        } elseif (in_array($id, $casts)) {
            $text = strtolower(preg_replace('/\s+/', '', $text));
        } elseif (!in_array($id, $exact)) {
            $text = strtolower($text);
        }
        $out[] = ($id ? token_name($id) : 'char') . ' ' . $text;
    }
    return $out;
}
function parses($src) {
    try { token_get_all($src, TOKEN_PARSE); return true; } catch (\Throwable $e) { return false; }
}
foreach (file($argv[1], FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES) as $line) {
    [$in, $out, $drop] = explode("\t", $line);
    $a = file_get_contents($in);
    $b = file_get_contents($out);
    $ta = norm($a, $drop == '1');
    $tb = norm($b, $drop == '1');
    if ($ta !== $tb) {
        $n = min(count($ta), count($tb));
        for ($i = 0; $i < $n && $ta[$i] === $tb[$i]; $i++);
        echo "tokens differ at token $i: ", json_encode($ta[$i] ?? 'end'), ' became ',
             json_encode($tb[$i] ?? 'end'), "\n";
    } elseif (parses($a) && !parses($b)) {
        echo "the output does not parse\n";
    } else {
        echo "ok\n";
    }
}
