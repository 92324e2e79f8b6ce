<html>
<body>
<?php $title = 'Page ?> title'; /* ?> in a comment */ ?>
<h1><?= $title ?></h1>
<?php
$html = <<<HTML
    <div class="$cls">
  {$title} ?>
HTML;
$sql = "SELECT *
   FROM t
  WHERE a = '$a'";
echo <<<EOT
x
EOT . 'y';
foo(<<<EOT
a
EOT
);
?>
<p>
   plain html
</p>
<?php if ($a): ?>
<b>yes</b>
<?php else: ?>
<i>no</i>
<?php endif; ?>
</body>
</html>
