<?php
if($a)echo 1;elseif($b)echo 2;else echo 3;
if($a){echo 1;}elseif($b){echo 2;}else{echo 3;}
if ($a) {
    if ($b) echo 1;
    else if ($c) { echo 2; }
    else echo 3;
}
while($i<10)$i++;
while($i<10){$i++;}
do{$i--;}while($i>0);
do $i--; while($i>0);
for($i=0,$j=1;$i<10;$i++,$j--){continue;}
for(;;){break;}
foreach($a as $k=>&$v){unset($v);}
declare(ticks=1);
declare(ticks=1){ echo 1; }
switch($a){
case 1:
case 2: echo 'a'; break;
case 3: { echo 'b'; } break;
default: $x = $y ? 1 : 2; echo $x;
}
if($a): echo 1; elseif($b): echo 2; else: echo 3; endif;
while($a): $a--; endwhile;
for($i=0;$i<3;$i++): echo $i; endfor;
foreach($a as $v): echo $v; endforeach;
switch($a): case 1: echo 1; break; default: echo 2; endswitch;
echo 'after';
// line comment
# hash comment
/* block comment */
$a = 1; // trailing comment
$b = 2; /* trailing block */
/*
 multi-line
   block comment
*/
$c = array_map(function ($x) {
    return $x; // inside
}, $a);
