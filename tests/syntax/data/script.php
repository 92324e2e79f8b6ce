<?php
/**
 * A small controller.
 * @package demo
 */
class Controller extends Base
{
    const LIMIT = 10;
    private $items = array();

    /* block comment
       spanning lines ?> still comment */
    public function run($request)
    {
        $name = isset($request['name']) ? $request['name'] : "guest";
        $text = "Hello {$name}, you have ${count} new $items[0] items\n";
        $sql = 'SELECT * FROM t WHERE a = \'x\'';
        echo <<<EOT
Dear $name,
  your order {$this->order->id} ships today.
EOT;
        for ($i = 0; $i < self::LIMIT; $i++) {
            $this->items[] = $i * 2.5e3 + 0x1F; // comment ?> ends PHP here
        }
        return $text;
    }
}
?>
<html>
<body>
<h1><?php echo $title; ?></h1>
<?php if ($show): ?>
  <p class="<?= $class ?>">Shown</p>
<?php endif; ?>
<script>
  var x = "<?php echo addslashes($js); ?>";
</script>
</body>
</html>
