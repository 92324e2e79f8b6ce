<?php
$a = <<<EOT
text
  EOT;
more text
EOT;
$b = 1;
