<?php
// Writes the PHP code library: every function of every extension the interpreter has loaded,
// grouped by extension (debugging and cache extensions left out).
//   php -dxdebug.mode=off scripts/make-codelib-php.php > data/Libraries/codelib_php.xml
$skip = ['xdebug', 'Zend OPcache'];
$extensions = array_diff(get_loaded_extensions(), $skip);
natcasesort($extensions);
$node = function (int $depth, string $name, string $value, int $image, int $normal): string {
    return str_repeat(' ', $depth) . '<' . $name
        . ' value="' . htmlspecialchars($value, ENT_QUOTES | ENT_XML1) . '"'
        . ' imageindex="' . $image . '" stateindex="-1" selectedindex="' . $normal . '"';
};
echo '<?xml version="1.0" encoding="UTF-8"?>', "\n<codelib>\n";
echo $node(1, 'library', 'PHP', 1, 0), ">\n";
foreach ($extensions as $extension) {
    $functions = get_extension_funcs($extension);
    if (!$functions) {
        continue;
    }
    sort($functions, SORT_STRING | SORT_FLAG_CASE);
    echo $node(2, 'extension', $extension, 1, 0), ">\n";
    foreach ($functions as $function) {
        echo $node(3, 'function', $function, 3, 2), "/>\n";
    }
    echo "  </extension>\n";
}
echo " </library>\n</codelib>\n";
