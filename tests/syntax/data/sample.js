// A sample script
function printNumber(n) {
    var x = 0x1F, y = 1.5e-3, s = "a \"quoted\" word", t = 'it\'s';
    /* a comment
       over lines */
    for (var i = 0; i < n; i++) {
        x += 1.0; x >>>= 1;
        if (x !== y && !(s == t)) document.write(s + "<b>" + i + "</b>");
    }
    return x / 2; // not a regular expression: /ab+c/
}
i += @; // illegal character
body.onLoad = printNumber;
