<?php
function pick(array $list)
{
    $first = $list[0];
    $missing = $list[7]; // WARNING
    return $first;
}
