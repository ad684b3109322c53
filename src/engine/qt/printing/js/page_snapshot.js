// A frame's document as it stands, as markup a page with scripts off shows the same: typed values, ticks,
// choices, drawn canvases and rules added by script are written in; nothing in it acts.

function snapshotWellFormed(text) {
  return text.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(^|[^\uD800-\uDBFF])[\uDC00-\uDFFF]/g,
                      function (m, before) { return (before || '') + '\uFFFD'; });
}

// Text the serialiser writes as it is (a style's rules, a comment) could close its element early and turn
// page data into markup in the copy: closing tags are escaped, comments go.
function snapshotKeepText(copy) {
  var walker = copy.ownerDocument.createTreeWalker(copy, NodeFilter.SHOW_COMMENT), comments = [];
  while (walker.nextNode()) comments.push(walker.currentNode);
  comments.forEach(function (c) { c.parentNode.removeChild(c); });
  // Shown only where scripts are off, as in the copy: the live page never showed them.
  var hidden = copy.querySelectorAll('noscript, noembed, noframes');
  for (var h = 0; h < hidden.length; ++h) hidden[h].parentNode.removeChild(hidden[h]);
  var styles = copy.querySelectorAll('style');
  for (var s = 0; s < styles.length; ++s)
    styles[s].textContent = styles[s].textContent.replace(/<\/(style)/gi, '<\\/$1');
  // Raw text elsewhere becomes plain text: a frame's fallback goes, listings become pre.
  var frames = copy.querySelectorAll('iframe');
  for (var f = 0; f < frames.length; ++f) frames[f].textContent = '';
  var raw = copy.querySelectorAll('xmp, plaintext');
  for (var r = 0; r < raw.length; ++r) {
    var pre = copy.ownerDocument.createElement('pre');
    for (var a = 0; a < raw[r].attributes.length; ++a) pre.setAttribute(raw[r].attributes[a].name, raw[r].attributes[a].value);
    pre.textContent = raw[r].textContent;
    raw[r].parentNode.replaceChild(pre, raw[r]);
  }
}

// |doc|'s document element copied with what it shows now written in; |onFrame(original, copy)| is told of
// each frame element, to fill it.
function snapshotCopy(doc, onFrame) {
  var original = doc.documentElement, copy = original.cloneNode(true);
  var selector = 'input,textarea,select,canvas,style,iframe,frame';
  var from = original.querySelectorAll(selector), to = copy.querySelectorAll(selector);
  for (var i = 0; i < from.length && i < to.length; ++i) {
    var a = from[i], b = to[i], tag = a.tagName;
    try {
      if (tag === 'INPUT') {
        if (a.type === 'checkbox' || a.type === 'radio') {
          if (a.checked) b.setAttribute('checked', ''); else b.removeAttribute('checked');
        } else if (a.type !== 'password' && a.type !== 'file') {
          b.setAttribute('value', a.value);
        }
      } else if (tag === 'TEXTAREA') {
        b.textContent = a.value;
      } else if (tag === 'SELECT') {
        for (var j = 0; j < a.options.length; ++j) {
          if (a.options[j].selected) b.options[j].setAttribute('selected', '');
          else b.options[j].removeAttribute('selected');
        }
      } else if (tag === 'CANVAS') {
        // Still a canvas, so the page's rules for canvases apply; it shows what was drawn on it.
        b.style.setProperty('content', 'url("' + a.toDataURL() + '")', 'important');
      } else if (tag === 'STYLE' && a.sheet) {
        var rules = [];
        for (var k = 0; k < a.sheet.cssRules.length; ++k) rules.push(a.sheet.cssRules[k].cssText);
        b.textContent = rules.join('\n');
      } else if ((tag === 'IFRAME' || tag === 'FRAME') && onFrame) {
        onFrame(a, b);
      }
    } catch (e) { /* a part that cannot be read prints as written */ }
  }
  // Nothing in the copy acts: no scripts, no timed reloads.
  var acting = copy.querySelectorAll('script, meta[http-equiv="refresh" i]');
  for (var s = 0; s < acting.length; ++s) acting[s].parentNode.removeChild(acting[s]);
  snapshotKeepText(copy);
  return copy;
}

function snapshotText(doc, copy) {
  var doctype = doc.doctype ? '<!DOCTYPE ' + doc.doctype.name + '>' : '';
  return snapshotWellFormed(doctype + copy.outerHTML);
}
