<!DOCTYPE html>
<html>
<head><title><?php echo $title; ?></title></head>
<body>
<?php if ($show): ?>
  <p class="note"><?= htmlspecialchars($note) ?></p>
<?php endif; ?>
<? $short = true; ?>
<ul>
<?php foreach ($items as $item) { ?>
  <li><?php echo $item['name'] /* name */ ?></li>
<?php } ?>
</ul>
<script type="text/javascript">
var x = "<?php echo addslashes($x) ?>";
</script>
<?php
$html = "<?php inside a string ?>";
echo $html;
?>
trailing text
</body>
</html>
