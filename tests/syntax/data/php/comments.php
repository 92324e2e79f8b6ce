<?php
# hash comment
// slash comment
/* block comment */
/* block
   comment over
   lines */
/**
 * A doc comment.
 *
 * @param int $x the value
 * @return string
 * see @param in text, and {@link Foo::bar()} inline
 * {@link Foo
 * bar} continued
 */
function f($x) { return "x"; } // after code
/** @var int */
$a = 1; /* trailing */ $b = 2;
/**/
/**x not a doc comment */
$c = 3; // comment ?> inline text after close
<?php
/* ?> does not close a block comment */
$d = '?>'; // strings hold the close tag too
?>
