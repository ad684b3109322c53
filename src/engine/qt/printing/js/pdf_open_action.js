// Whether a PDF, as base64 of its bytes, asks to be printed as it opens: an open action of the named action
// Print, or of a script calling print() (its parenthesis escaped in the PDF's string or not), written in the
// catalogue or as an object the catalogue refers to.
function pdfAsksToPrint(base64) {
  var text;
  try { text = atob(base64.substring(0, 4 * 1024 * 1024)); } catch (e) { return false; }
  var open = /\/OpenAction\s*(?:(\d+)\s+(\d+)\s+R|<<([\s\S]*?)>>)/.exec(text);
  if (!open) return false;
  var action = open[3];
  if (action === undefined) {
    var object = new RegExp('(?:^|[^0-9])' + open[1] + '\\s+' + open[2] + '\\s+obj\\s*<<([\\s\\S]*?)>>').exec(text);
    action = object ? object[1] : '';
  }
  return /\/S\s*\/Named[\s\S]*\/N\s*\/Print\b|\/N\s*\/Print\b[\s\S]*\/S\s*\/Named/.test(action) ||
         (/\/S\s*\/JavaScript/.test(action) && /print\s*\\?\(/.test(action));
}
