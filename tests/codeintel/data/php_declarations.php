<?php
// Prints the declarations PHP's own tokenizer sees in each file named on standard input (one path
// a line), in the layout of codemodel's first five columns:
//   file <TAB> kind <TAB> name <TAB> owner <TAB> line
// kind is "class" (classes, traits and enums), "interface" or "function"; owner is the class,
// trait, enum or interface a method belongs to. Members of anonymous classes are left out, as is
// anything declared inside one. A file that cannot be read prints nothing.

function significant(array $tokens, int $i): int
{
    $n = count($tokens);
    for (++$i; $i < $n; ++$i) {
        $t = $tokens[$i];
        if (is_array($t) && in_array($t[0], [T_WHITESPACE, T_COMMENT, T_DOC_COMMENT], true))
            continue;
        return $i;
    }
    return $n;
}

function isName($t): bool
{
    return is_array($t) && preg_match('/^[A-Za-z_\x80-\xff][A-Za-z0-9_\x80-\xff]*$/', $t[1]) === 1;
}

function declarations(string $file, string $code): string
{
    $tokens = token_get_all($code);
    $n = count($tokens);
    $out = '';
    // One frame per open brace: [kind, name]; kind is 'class', 'anon', 'function' or 'block'.
    $frames = [];
    // What the next "{" opens, set by a declaration header.
    $pending = null;
    $prev = null; // the previous significant token
    for ($i = 0; $i < $n; $i = $next) {
        $t = $tokens[$i];
        $next = $i + 1;
        if (is_array($t) && in_array($t[0], [T_WHITESPACE, T_COMMENT, T_DOC_COMMENT], true))
            continue;
        $id = is_array($t) ? $t[0] : $t;
        $inAnon = false;
        foreach ($frames as $f) {
            if ($f[0] === 'anon')
                $inAnon = true;
        }
        $top = $frames ? $frames[count($frames) - 1] : ['block', ''];
        if ($id === T_ATTRIBUTE) {
            // Skip to the matching "]".
            $depth = 1;
            for ($j = $i + 1; $j < $n && $depth > 0; ++$j) {
                $c = $tokens[$j];
                if ($c === '[' || $c === T_ATTRIBUTE || (is_array($c) && $c[0] === T_ATTRIBUTE))
                    ++$depth;
                elseif ($c === ']')
                    --$depth;
            }
            $next = $j;
            continue;
        }
        if ($id === T_USE && $top[0] !== 'class' && $prev !== ')') {
            // An import ("use function f;", "use A\{B, C};"): no declaration.
            for ($j = $i + 1; $j < $n && $tokens[$j] !== ';'; ++$j)
                ;
            $next = $j + 1;
            continue;
        }
        if ($id === T_CLASS || $id === T_INTERFACE || $id === T_TRAIT || $id === T_ENUM) {
            $prevId = is_array($prev) ? $prev[0] : $prev;
            if ($prevId === T_DOUBLE_COLON) {
                $prev = $t;
                continue; // Foo::class
            }
            if ($prevId === T_NEW) {
                $pending = ['anon', ''];
            } else {
                $j = significant($tokens, $i);
                if ($j < $n && isName($tokens[$j])) {
                    $name = $tokens[$j][1];
                    $kind = $id === T_INTERFACE ? 'interface' : 'class';
                    if (!$inAnon)
                        $out .= "$file\t$kind\t$name\t\t{$tokens[$j][2]}\n";
                    $pending = ['class', $name];
                    $next = $j + 1;
                }
            }
        } elseif ($id === T_FUNCTION || $id === T_FN) {
            $j = significant($tokens, $i);
            $amp = [T_AMPERSAND_FOLLOWED_BY_VAR_OR_VARARG, T_AMPERSAND_NOT_FOLLOWED_BY_VAR_OR_VARARG];
            if ($j < $n && ($tokens[$j] === '&' || (is_array($tokens[$j]) && in_array($tokens[$j][0], $amp, true))))
                $j = significant($tokens, $j);
            if ($id === T_FUNCTION && $j < $n && isName($tokens[$j])) {
                $name = $tokens[$j][1];
                $owner = $top[0] === 'class' ? $top[1] : '';
                if (!$inAnon)
                    $out .= "$file\tfunction\t$name\t$owner\t{$tokens[$j][2]}\n";
                $next = $j + 1;
            }
            if ($id === T_FUNCTION)
                $pending = ['function', ''];
        } elseif ($id === ';') {
            if ($pending && $pending[0] === 'function')
                $pending = null;
        } elseif ($id === '{' || $id === T_CURLY_OPEN || $id === T_DOLLAR_OPEN_CURLY_BRACES) {
            $frames[] = $id === '{' && $pending ? $pending : ['block', ''];
            $pending = null;
        } elseif ($id === '}') {
            array_pop($frames);
        }
        $prev = $t;
    }
    return $out;
}

while (($line = fgets(STDIN)) !== false) {
    $file = rtrim($line, "\r\n");
    if ($file === '')
        continue;
    $code = @file_get_contents($file);
    if ($code !== false)
        echo declarations($file, $code);
}
