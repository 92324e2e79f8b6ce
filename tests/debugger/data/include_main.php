<?php
$greeting = "hello";
$numbers = [1, 2, 3];
require __DIR__ . '/include_total.php';
echo "<p>total " . total($numbers) . " for $greeting</p>\n";
