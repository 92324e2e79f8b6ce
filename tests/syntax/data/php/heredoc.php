<?php
$a = <<<EOT
Heredoc text with $var and {$obj->prop} and "quotes" and 'single'
An EOT inside a line is text
EOTX is not the end either
\$escaped and \x41 and `backquote`
EOT;
$b = <<<MyText
custom identifier
MyText
;
$c = <<< html
<div class="x">$content</div>
html;
$d = <<<EOD
EOD;
echo $a, $b, $c, $d;
?>
