<?php
require __DIR__ . '/warning_helper.php';
$value = pick([1, 2, 3]);
$after = $value + 1; // NEXT
echo "<p>picked $value</p>\n";
