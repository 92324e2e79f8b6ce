<?php
/**
 * Every kind of token rule in one file.
 *     @param int $a not indented like the rest
 */
namespace App\Models;

use App\Base\{Model, Query};
use function Foo\bar;

#[Attribute]
interface Shape extends \Countable { function area(): float; }

abstract class Box extends Model implements Shape, \JsonSerializable
{
    const SIDES=4;
    public static $count=0;
    private ?array $items=null;
    protected $map=array('a'=>1,'b'=>-2,"c"=>[1,2,3]);

    function __construct(public int $w=0,private int $h=0){ parent::__construct(); self::$count++; }

    public function &items(){ return $this->items; }

    final public function area(): float {
        $a=$this->w*$this->h;$b=-$a;$c=$a- -$b;$d=+1;$e=!$a;$f=!!$b;
        $g=$a<=>$b;$h=$a??$b;$this->items??=[];$i=2**3;$i**=2;$j=$a?:$b;$k=$this?->w;
        $l=(int)$a+(float)$b.(string)$c;$m=$a instanceof Box;$n=$a and $b or $c xor $d;
        $o=1 . 2;$p=.5+5.;$q=$a&$b|$c^~$d<<1>>2;$r=$a&&$b||!$c;$s=$a%3;$t=$a/2;
        $u=@file('x');$v=$$u;$w=${'x'};$x=$this->{'items'};$y=$a[0]??null;
        $z=function($x)use($a){return $x+$a;};$fn=fn($x)=>$x*2;
        $spread=[...$this->items,...[1,2]];$call=max(...$this->items);
        $str="a $b {$c} ${d}".'e'."\n";$cmd=`ls`;
        $obj=new \DateTime();$cls=static::class;$x=\strlen('a');
        list($a,$b)=[$b,$a];[$a,[$b]]=[1,[2]];
        return $a ? $b : $c;
    }
}

function gen(){ yield 1; yield from [2,3]; }
$x = match(true){ 1=>'a', default=>'b' };
try{ throw new \Exception('x'); }catch(\RuntimeException|\LogicException $e){ echo 1; }finally{ echo 2; }
goto end;
end:
echo PHP_EOL, __LINE__, __FILE__, __DIR__, __CLASS__;
