<?php
$a = <<<EOT
  text
  EOT;
more();
$b = <<<'EOT'
    nowdoc $c
    EOT;
$d = [<<<"HTML"
  <b>$e</b>
  HTML, <<<'SQL'
      SELECT 1
      SQL];
$f = 1;
