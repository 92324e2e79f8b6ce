<html><body>
<?php
/**
 * The shop.
 */
require_once 'config.php';
define('SHOP_NAME', 'Corner');

interface Sellable extends Priced
{
    function price();
}

abstract class Shop implements Sellable
{
    const OPEN = 9;
    protected static $count = 0;
    var $items;

    function __construct(&$stock, $name = "main")
    {
        $this->items = new ItemList;
    }

    abstract function close();
}

$shop = new CornerShop($stock);
?>
</body></html>
