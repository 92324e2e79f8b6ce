<?php
// Fixture of the Xdebug session test: the break line is the one marked BREAK.
class Point
{
    public $x = 1;
    protected $label = "ü";
    private $tags = ['a', 'b'];
    public $next = null;
}

function show(array $nested, Point $obj, string $greeting)
{
    $count = count($nested); // BREAK
    return $count;
}

echo "before the break\n";
$nested = ['one' => 1, 'list' => [10, 20, ['deep' => 'x y']], 'pi' => 3.5, 'none' => null, 'yes' => true];
show($nested, new Point(), "héllo");
echo "done\n";
