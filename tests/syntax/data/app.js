/* Application script
 * over lines
 */
function Counter(start) {
    this.value = start || 0;
}
Counter.prototype.next = function () {
    var s = 'it\'s ' + "a \"test\"";
    if (this.value >= 0x10 && this.value <= 1.5e3) { this.value++; }
    return this.value; // done
};
var re = /ab+c/g; var unterminated = "abc
var c = new Counter(5);
document.write("</scr" + "ipt>");
