<?php
// Closures passed as arguments, kept in variables and arrays, nested, with "use", "static",
// return types, and arrow functions beside them.
$doubled = array_map(function ($i) { return $i * 2; }, [1, 2]);
$total = 0;
array_walk($doubled, function (&$v, $k) use (&$total, $doubled) { $total += $v; $v = $k; });
usort($doubled, static function (int $a, int $b): int { if ($a == $b) { return 0; } return $a < $b ? -1 : 1; });
$greet = function ($name) use ($total) { $s = "Hello $name"; return $s . $total; };
$make = function (): callable { return function ($x) use (&$make) { return fn ($y) => $x + $y; }; };
$byRef = function &(array &$list) { return $list[0]; };
$handlers = ['add' => function ($a, $b) { return $a + $b; }, 'neg' => fn ($a) => -$a];
$arrow = fn ($x) => $x * 2;
$nested = array_filter(array_map(fn ($v) => $v + 1, $doubled), function ($v) { foreach ([1, 2] as $w) { if ($v == $w) { return true; } } return false; });
if (array_filter($doubled, function ($v) { return $v > 1; })) { echo count($doubled); }
for ($i = 0, $j = 10; $i < $j; $i++, $j--) { echo $i; }
for (;;) { break; }
$sw = function ($k) { switch ($k) { case 1: return 'one'; default: return 'other'; } };
$m = match (true) { $total > 1 => function () { return 'big'; }, default => null };
class Box
{
    private $items = [];

    public function each(callable $f)
    {
        return array_map(function ($item) use ($f) { return $f($item); }, $this->items);
    }

    public function bound()
    {
        return (function () { return $this->items; })->call($this);
    }
}
echo $greet('you'), $arrow(2), $make()(1)(2), $handlers['add'](1, 2), $sw(1);
?>
<p>after</p>
