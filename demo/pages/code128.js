// Code 128 (set B) drawn on a canvas, as barcode libraries draw a carrier's tracking number: a quiet zone of
// ten modules each side, each symbol three bars and three spaces of one to four modules. |module| is a
// module's width in pixels; without it the code fills the canvas's width.
var CODE128_PATTERNS = ('212222 222122 222221 121223 121322 131222 122213 122312 132212 221213 221312 231212 ' +
  '112232 122132 122231 113222 123122 123221 223211 221132 221231 213212 223112 312131 311222 321122 321221 ' +
  '312212 322112 322211 212123 212321 232121 111323 131123 131321 112313 132113 132311 211313 231113 231311 ' +
  '112133 112331 132131 113123 113321 133121 313121 211331 231131 213113 213311 213131 311123 311321 331121 ' +
  '312113 312311 332111 314111 221411 431111 111224 111422 121124 121421 141122 141221 112214 112412 122114 ' +
  '122411 142112 142211 241211 221114 413111 241112 134111 111242 121142 121241 114212 124112 124211 411212 ' +
  '421112 421211 212141 214121 412121 111143 111341 131141 114113 114311 411113 411311 113141 114131 311141 ' +
  '411131 211412 211214 211232 2331112').split(' ');

function drawCode128(canvas, text, module) {
  var START_B = 104, STOP = 106, values = [START_B], sum = START_B;
  for (var i = 0; i < text.length; ++i) {
    var v = text.charCodeAt(i) - 32;
    values.push(v);
    sum += v * (i + 1);
  }
  values.push(sum % 103, STOP);
  var widths = values.map(function (v) { return CODE128_PATTERNS[v]; }).join('');
  var modules = 20;
  for (var k = 0; k < widths.length; ++k) modules += Number(widths[k]);
  var g = canvas.getContext('2d'), unit = module || Math.floor(canvas.width / modules), x = 10 * unit;
  g.fillStyle = '#fff'; g.fillRect(0, 0, canvas.width, canvas.height); g.fillStyle = '#000';
  for (var j = 0; j < widths.length; ++j) {
    var w = Number(widths[j]) * unit;
    if (j % 2 === 0) g.fillRect(x, 0, w, canvas.height);
    x += w;
  }
}
