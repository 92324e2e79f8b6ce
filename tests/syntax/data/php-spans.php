<?php
// Prints the spans of PHP's own tokenizer that the syntax engine's tests compare with:
// one line "file NAME" per file, then "KIND START END" per span, offsets in bytes.
// Inline text is trimmed of line breaks at both ends (the syntax engine makes no token of a
// line break). Open and close tags are printed as PHP reads them; the test lists where they
// differ from the engine's.
function trimBreaks($src, &$s, &$e)
{
    while ($e > $s && ($src[$e - 1] === "\n" || $src[$e - 1] === "\r"))
        $e--;
    while ($s < $e && ($src[$s] === "\n" || $src[$s] === "\r"))
        $s++;
}

foreach (array_slice($argv, 1) as $file) {
    $src = file_get_contents($file);
    echo "file ", basename($file), "\n";
    $off = 0;
    $quote = null;     // the quote of the interpolated string being read
    $quoteStart = 0;
    $heredocStart = -1;
    foreach (token_get_all($src) as $t) {
        $id = is_array($t) ? $t[0] : null;
        $text = is_array($t) ? $t[1] : $t;
        $end = $off + strlen($text);
        if ($id === null) {
            if (($text === '"' || $text === '`') && $heredocStart < 0) {
                if ($quote === null) {
                    $quote = $text;
                    $quoteStart = $off;
                } elseif ($quote === $text) {
                    echo "string $quoteStart $end\n";
                    $quote = null;
                }
            }
        } else {
            switch ($id) {
            case T_INLINE_HTML:
                $s = $off;
                $e = $end;
                trimBreaks($src, $s, $e);
                if ($e > $s)
                    echo "inline $s $e\n";
                break;
            case T_OPEN_TAG:
            case T_OPEN_TAG_WITH_ECHO:
                echo "open $off $end\n";
                break;
            case T_CLOSE_TAG:
                echo "close $off $end\n";
                break;
            case T_COMMENT:
                echo "comment $off $end\n";
                break;
            case T_DOC_COMMENT:
                echo "doccomment $off $end\n";
                break;
            case T_CONSTANT_ENCAPSED_STRING:
                if ($quote === null && $heredocStart < 0)
                    echo "string $off $end\n";
                break;
            case T_START_HEREDOC:
                $heredocStart = $off;
                break;
            case T_END_HEREDOC:
                echo "heredoc $heredocStart $end\n";
                $heredocStart = -1;
                break;
            }
        }
        $off = $end;
    }
}
