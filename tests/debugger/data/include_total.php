<?php
function total(array $list)
{
    $sum = array_sum($list);
    $sum = $sum * 2; // BREAK
    return $sum; // NEXT
}
