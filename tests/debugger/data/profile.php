<?php
function square($n)
{
    return $n * $n;
}
$all = 0;
for ($i = 0; $i < 100; ++$i)
    $all += square($i);
echo $all, "\n";
