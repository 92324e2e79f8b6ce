<?php
// Writes the built-in PHP definitions store (src/codeintel/data/phpdefs.xml) from this PHP
// interpreter's reflection: its functions with their parameters, its classes with their
// constants, properties and methods, and its constants. The functions of the engine's PHP name
// table (src/syntax/WebPhpFunctionNames.def) keep their index and version marks; one the
// interpreter no longer has keeps its name without parameters, one newer than the table counts
// as PHP 5. Extensions that are debugging aids of this machine are left out.
//
// The store describes the extensions PHP developers call most, so it is made from a PHP 8.2 that
// loads them all; on Debian 12:
//
//   apt-get install php8.2-cli php8.2-xml php8.2-mbstring php8.2-curl php8.2-gd php8.2-intl \
//     php8.2-mysql php8.2-pgsql php8.2-sqlite3 php8.2-zip php8.2-bcmath php8.2-ldap php8.2-soap
//
// It refuses to run (and names what is missing) under another version or without one of them.
//
// Usage: php scripts/gen-php-definitions.php > src/codeintel/data/phpdefs.xml

const SKIPPED_EXTENSIONS = ['xdebug'];
// Extension => the Debian package that brings it.
const REQUIRED_EXTENSIONS = [
    'dom' => 'php8.2-xml', 'libxml' => 'php8.2-xml', 'SimpleXML' => 'php8.2-xml',
    'xml' => 'php8.2-xml', 'xmlreader' => 'php8.2-xml', 'xmlwriter' => 'php8.2-xml',
    'xsl' => 'php8.2-xml', 'mbstring' => 'php8.2-mbstring', 'curl' => 'php8.2-curl',
    'gd' => 'php8.2-gd', 'intl' => 'php8.2-intl', 'mysqli' => 'php8.2-mysql',
    'pdo_mysql' => 'php8.2-mysql', 'pgsql' => 'php8.2-pgsql', 'pdo_pgsql' => 'php8.2-pgsql',
    'sqlite3' => 'php8.2-sqlite3', 'pdo_sqlite' => 'php8.2-sqlite3', 'zip' => 'php8.2-zip',
    'bcmath' => 'php8.2-bcmath', 'ldap' => 'php8.2-ldap', 'soap' => 'php8.2-soap',
];

$missing = [];
foreach (REQUIRED_EXTENSIONS as $extension => $package) {
    if (!extension_loaded($extension))
        $missing[$package][] = $extension;
}
if (PHP_MAJOR_VERSION !== 8 || PHP_MINOR_VERSION !== 2 || $missing) {
    $text = 'gen-php-definitions: the store is made from PHP 8.2 with its common extensions';
    if (PHP_MAJOR_VERSION !== 8 || PHP_MINOR_VERSION !== 2)
        $text .= '; this is PHP ' . PHP_VERSION;
    foreach ($missing as $package => $extensions)
        $text .= "\n  missing " . implode(', ', $extensions) . ": install $package";
    fwrite(STDERR, $text . "\n");
    exit(1);
}
const FIRST_FUNCTION_ID = 80;

function esc(string $text): string
{
    return str_replace(['&', '<', '>', '"'], ['&amp;', '&lt;', '&gt;', '&quot;'], $text);
}

// Element text: only the three entities the store's reader knows.
function text(string $text): string
{
    return str_replace(['&', '<', '>'], ['&amp;', '&lt;', '&gt;'], $text);
}

function skipped(?string $extension): bool
{
    return $extension !== null && $extension !== false && in_array(strtolower($extension), SKIPPED_EXTENSIONS, true);
}

function typeText(?ReflectionType $type): string
{
    return $type === null ? 'mixed' : (string)$type;
}

function defaultText(ReflectionParameter $p): string
{
    if (!$p->isDefaultValueAvailable())
        return '';
    try {
        if ($p->isDefaultValueConstant())
            return (string)$p->getDefaultValueConstantName();
        $value = $p->getDefaultValue();
        if (is_string($value))
            return '"' . addcslashes($value, "\0..\37\\\"\$") . '"';
        return str_replace(["\n", ' '], '', var_export($value, true));
    } catch (Throwable $e) {
        return '';
    }
}

function parameters(ReflectionFunctionAbstract $f, string $indent): string
{
    $out = '';
    foreach ($f->getParameters() as $p) {
        $name = ($p->isVariadic() ? '...' : '') . '$' . $p->getName();
        $default = defaultText($p);
        if ($default !== '')
            $name .= ' = ' . $default;
        $attrs = ($p->isOptional() ? ' o="1"' : '') . ($p->isPassedByReference() ? ' r="1"' : '');
        $out .= sprintf("%s<p%s><t>%s</t><a>%s</a></p>\n", $indent, $attrs, text(typeText($p->getType())), text($name));
    }
    return $out;
}

function description(ReflectionFunctionAbstract $f, string $name): string
{
    $args = [];
    foreach ($f->getParameters() as $p) {
        $arg = typeText($p->getType()) . ' ' . ($p->isPassedByReference() ? '&' : '') . ($p->isVariadic() ? '...' : '') . '$' . $p->getName();
        $default = defaultText($p);
        if ($default !== '')
            $arg .= ' = ' . $default;
        $args[] = $arg;
    }
    $return = $f->hasReturnType() ? ': ' . $f->getReturnType() : ($f->hasTentativeReturnType() ? ': ' . $f->getTentativeReturnType() : '');
    $text = $name . '(' . implode(', ', $args) . ')' . $return;
    if ($f->isDeprecated())
        $text .= ' (deprecated)';
    return $text;
}

// The name table's functions: id => [name, in PHP 4, in PHP 5].
$table = [];
$id = FIRST_FUNCTION_ID;
foreach (file(__DIR__ . '/../src/syntax/WebPhpFunctionNames.def') as $line) {
    if (!preg_match('/^PHP_BUILTIN\((B|P4|P5), "([^"]+)"\)/', $line, $m))
        continue;
    $table[strtolower($m[2])] = [$id++, $m[2], $m[1] !== 'P5', $m[1] !== 'P4'];
}

$php = [];
foreach (get_defined_functions()['internal'] as $name) {
    $r = new ReflectionFunction($name);
    if (!skipped($r->getExtensionName()))
        $php[strtolower($name)] = $r;
}

echo "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
echo "<p>\n";

echo "<c>\n";
foreach (get_defined_constants(true) as $extension => $constants) {
    if ($extension === 'user' || skipped($extension))
        continue;
    foreach (array_keys($constants) as $constant)
        echo '<k>' . esc($constant) . "</k>\n";
}
echo "</c>\n";

echo "<f>\n";
$names = array_unique(array_merge(array_keys($table), array_keys($php)));
sort($names, SORT_STRING);
foreach ($names as $lower) {
    $entry = $table[$lower] ?? null;
    $r = $php[$lower] ?? null;
    $index = $entry ? $entry[0] : -1;
    $shown = $entry ? $entry[1] : $r->getName();
    $v4 = $entry ? $entry[2] : false;
    $v5 = $entry ? $entry[3] : true;
    echo '<m' . ($v4 ? ' v4="1"' : '') . ($v5 ? ' v5="1"' : '') . '>';
    echo '<n' . ($index >= 0 ? " i=\"$index\"" : '') . '>' . esc($shown) . '</n>';
    if ($r) {
        echo "\n <d>" . text(description($r, $shown)) . "</d>\n";
        echo parameters($r, ' ');
    }
    echo "</m>\n";
}
echo "</f>\n";

$classes = array_merge(get_declared_classes(), get_declared_interfaces());
sort($classes, SORT_STRING);
echo "<o>\n";
foreach ($classes as $className) {
    $c = new ReflectionClass($className);
    if (!$c->isInternal() || skipped($c->getExtensionName()))
        continue;
    echo '<k n="' . esc($c->getName()) . "\">\n";
    $constants = $c->getReflectionConstants();
    if ($constants) {
        echo " <c>";
        foreach ($constants as $k)
            echo '<k>' . esc($k->getName()) . '</k>';
        echo "</c>\n";
    }
    $properties = array_filter($c->getProperties(), fn($p) => $p->isPublic());
    if ($properties) {
        echo " <v>";
        foreach ($properties as $p)
            echo '<k' . ($p->isStatic() ? ' s="1"' : '') . '>' . esc($p->getName()) . '</k>';
        echo "</v>\n";
    }
    $methods = array_filter($c->getMethods(), fn($m) => $m->isPublic());
    if ($methods) {
        echo " <f>\n";
        foreach ($methods as $m) {
            echo '  <m' . ($m->isStatic() ? ' s="1"' : '') . '><n>' . esc($m->getName()) . "</n>\n";
            echo '   <d>' . text(description($m, $c->getName() . '::' . $m->getName())) . "</d>\n";
            echo parameters($m, '   ');
            echo "  </m>\n";
        }
        echo " </f>\n";
    }
    echo "</k>\n";
}
echo "</o>\n";
echo "</p>\n";
