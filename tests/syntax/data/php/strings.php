<?php
// Every kind of string, with escapes and embedded variables.
$plain = "plain text";
$empty = "";
$single = 'it\'s a \\ single \n quoted';
$emptySingle = '';
$vars = "a $b c";
$member = "name: $obj->name[1] done";
$index = "first $list[0], key $map[key], var $map[$k]";
$curly = "{$a->b['c'][0]} and ${name} and {$x[$y->z]}";
$escapes = "tab\t nl\n oct\101 hex\x41 dollar\$ quote\" slash\\ unknown\q";
$shell = `ls -l $dir`;
$emptyShell = ``;
$multi = "first line
second line with $var
third line";
$multiSingle = 'one
two';
$multiShell = `echo a
echo $b`;
$nested = "{$a["key"]} and {$a['k']} and {$a[1]}";
$braces = "{ $a} {{$b}} $ alone {";
echo "done", 'done', `done`;
