// The script every frame of a page runs before the page's own: window.print() hands the frame's document,
// as it stands at the call, to the browser process, which prints it through the dialog.
#include "engine/qt/printing/print_hook_script.h"

namespace engine {

namespace {

// %1 is the page's token, %2 the scheme, %3 the largest document printed, in UTF-16 units, %4 the largest PDF,
// in base64 characters. The engine runs this script late in a frame a page has just
// made (an iframe it writes into, a window it opened blank), so a frame also equips the windows it
// reaches: its children as it hands them out, the windows it opens.
const char kSource[] = R"JS((function () {
  'use strict';
  // The token stays in here: the mark a window is known by says nothing of it, and the requests are made
  // with the functions as they were before the page's scripts could replace them.
  var TOKEN = '%1', SCHEME = '%2:', MARK = '__enginePrintHook', SEND = '__enginePrintSend', LIMIT = %3;
  var PDF_LIMIT = %4;  // a PDF's bytes, base64
  var CHUNK = 100000;  // UTF-16 units a request carries; encoded it stays well under the address limit
  var jobs = 0;
  var Request = XMLHttpRequest, open = Request.prototype.open, sendRequest = Request.prototype.send;
  var random = crypto.getRandomValues.bind(crypto);

  function send(path, onDone) {
    var request = new Request();
    open.call(request, 'GET', SCHEME + '/' + TOKEN + '/' + path, true);
    request.onloadend = function () { if (onDone) onDone(request.status === 200); };
    sendRequest.call(request);
  }
  try { Object.defineProperty(window, SEND, {value: send}); } catch (e) {}

  // A frame's print goes out through the highest frame of its origin above it: a frame removed right after
  // its print() takes its own requests with it, its parent's stay.
  function senderFor(win) {
    var chosen = send;
    try {
      for (var w = win; w.parent && w.parent !== w; w = w.parent) {
        var above = w.parent[SEND];
        if (typeof above === 'function') chosen = above;
      }
    } catch (e) { /* a frame of another origin above: its own stays its own */ }
    return chosen;
  }

  function isPdf(doc) {
    try { return doc.contentType === 'application/pdf'; } catch (e) { return false; }
  }

  // A PDF shown in a frame prints as itself: its bytes, read again from where the frame has them.
  function pdfBytes(win, onBytes) {
    win.fetch(win.location.href).then(function (response) { return response.arrayBuffer(); }).then(function (buffer) {
      var bytes = new Uint8Array(buffer), binary = '', step = 0x8000;
      for (var i = 0; i < bytes.length; i += step) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + step));
      onBytes(btoa(binary));
    }, function () { onBytes(''); });
  }

  // A PDF that asks to be printed as it opens (an open action of Print, or a script calling print()).
  function asksToPrint(base64) {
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
           (/\/S\s*\/JavaScript/.test(action) && /print\s*\(/.test(action));
  }

  // A job's name nobody else can foresee.
  function newJob() {
    var bytes = new Uint32Array(2);
    random(bytes);
    return (++jobs) + '-' + bytes[0].toString(36) + bytes[1].toString(36);
  }

  function wellFormed(text) {
    return text.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(^|[^\uD800-\uDBFF])[\uDC00-\uDFFF]/g,
                        function (m, before) { return (before || '') + '\uFFFD'; });
  }

  // Text the serialiser writes as it is (a style's rules, a comment) could close its element early and turn
  // page data into markup in the copy: closing tags are escaped, comments go.
  function keepText(copy) {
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

  // What the frame shows now: typed values, ticks, choices, drawn canvases and rules added by script.
  function snapshot(doc) {
    var original = doc.documentElement, copy = original.cloneNode(true);
    var from = original.querySelectorAll('input,textarea,select,canvas,style');
    var to = copy.querySelectorAll('input,textarea,select,canvas,style');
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
        }
      } catch (e) { /* a part that cannot be read prints as written */ }
    }
    // Nothing in the copy acts: no scripts, no timed reloads.
    var acting = copy.querySelectorAll('script, meta[http-equiv="refresh" i]');
    for (var s = 0; s < acting.length; ++s) acting[s].parentNode.removeChild(acting[s]);
    keepText(copy);
    var doctype = doc.doctype ? '<!DOCTYPE ' + doc.doctype.name + '>' : '';
    return wellFormed(doctype + copy.outerHTML);
  }

  function equip(win, viaOpener, closeWaits) {
    try {
      if (!win || win[MARK]) return;
      Object.defineProperty(win, MARK, {value: true});
    } catch (e) { return; }  // a window gone to another site prints itself
    var pending = 0, closeAsked = false, unasked = 0;
    var nativeClose = win.close;
    function fire(type) {
      try { win.dispatchEvent(new win.Event(type)); } catch (e) {}
    }
    // A frame that prints again and again with no click or key of the person's in it (print() from
    // afterprint) gets two dialogs, then print() does nothing until the person acts: Chromium's rule.
    function tooOften() {
      var activation = win.navigator.userActivation;
      if (activation && activation.isActive) unasked = 0;
      return ++unasked > 2;
    }
    function print() {
      if (pending) return;
      if (tooOften()) {
        try { win.console.warn('Ignoring too frequent calls to print().'); } catch (e) {}
        return;
      }
      pending = 1;
      fire('beforeprint');
      var job = newJob(), title = '', out = senderFor(win);
      try { title = win.document.title; } catch (e) {}
      function finish() {
        pending = 0;
        fire('afterprint');
        if (closeAsked) nativeClose.call(win);
      }
      function hand(text, base, pdf) {
        var parts = Math.max(1, Math.ceil(text.length / CHUNK)), index = 0, offset = 0;
        var kind = pdf ? '&pdf=1' : '';
        // A document larger than the browser prints is not sent at all: the person is told at once.
        if (text.length > (pdf ? PDF_LIMIT : LIMIT) || (pdf && !text)) index = parts = 0;
        function next(ok) {
          if (!ok) return finish();
          if (index === parts) {
            out(job + '/print?parts=' + parts + (viaOpener ? '&opened=1' : '') + (parts ? '' : '&toolarge=1') + kind +
                '&title=' + encodeURIComponent(title.substring(0, 200)) + '&base=' + encodeURIComponent(base), finish);
            return;
          }
          var end = Math.min(text.length, offset + CHUNK);
          if (end < text.length && /[\uD800-\uDBFF]/.test(text.charAt(end - 1))) --end;
          var piece = text.substring(offset, end);
          offset = end;
          out(job + '/part?n=' + (index++) + kind + '&d=' + encodeURIComponent(piece), next);
        }
        next(true);
      }
      if (isPdf(win.document)) {
        // Named as the file it came from; one made in the page (blob:, data:) as the page it was made in.
        if (!title && /^(blob|data):/.test(win.location.href)) {
          try { title = win.top.document.title; } catch (e) {}
        } else if (!title) {
          try { title = decodeURIComponent(win.location.pathname.split('/').pop()).replace(/\.pdf$/i, ''); } catch (e) {}
        }
        return pdfBytes(win, function (base64) { hand(base64, '', true); });
      }
      var html, base = '';
      try { html = snapshot(win.document); base = win.document.baseURI; } catch (e) { html = ''; }
      hand(html, base, false);
    }
    // A window that closes itself right after print() waits for the dialog, as it would at print().
    function close() {
      if (pending) { closeAsked = true; return; }
      nativeClose.call(win);
    }
    try {
      Object.defineProperty(win, 'print', {value: print, writable: true, configurable: true});
      if (closeWaits) Object.defineProperty(win, 'close', {value: close, writable: true, configurable: true});
    } catch (e) {}
  }

  // Only a child of this frame's origin is reached into: the engine reports a blocked reach into another's.
  function equipChildren(proto) {
    if (!proto) return;
    var documentOf = Object.getOwnPropertyDescriptor(proto, 'contentDocument');
    if (!documentOf || !documentOf.get) return;
    ['contentWindow', 'contentDocument'].forEach(function (property) {
      var descriptor = Object.getOwnPropertyDescriptor(proto, property);
      if (!descriptor || !descriptor.get) return;
      Object.defineProperty(proto, property, {
        configurable: true, enumerable: descriptor.enumerable,
        get: function () {
          var doc = documentOf.get.call(this);
          if (doc && doc.defaultView) equip(doc.defaultView, false, false);
          return descriptor.get.call(this);
        }
      });
    });
  }

  equip(window, false, !!window.opener);
  // A PDF that prints itself as it opens does so once it has shown, through the print its window has (its
  // opener's, when the window was opened blank and then shown the PDF).
  if (isPdf(document)) {
    var shownPrint = window.print;
    window.addEventListener('load', function () {
      pdfBytes(window, function (base64) { if (base64 && asksToPrint(base64)) shownPrint.call(window); });
    });
  }
  equipChildren(window.HTMLIFrameElement && HTMLIFrameElement.prototype);
  equipChildren(window.HTMLFrameElement && HTMLFrameElement.prototype);
  var nativeOpen = window.open;
  window.open = function open() {
    var opened = nativeOpen.apply(this, arguments);
    if (opened) equip(opened, true, true);
    return opened;
  };
})();)JS";

}  // namespace

// The token and scheme given here shape the requests the script makes: the scheme, then
// /token/job/part for each piece of the document and /token/job/print to finish, so whoever serves
// the scheme has to expect the same two values. With a limit of 1000000, a plain document of
// 250000 units goes out as parts n=0, 1 and 2, then print with parts=3; one of 1000001 units sends
// no part, only print with parts=0 and toolarge=1. A PDF is measured against pdfLimit instead, by
// the length of its base64 text and not its bytes.
QString PrintHookSource(const QString& token, const QString& scheme, qsizetype limit, qsizetype pdfLimit) {
  // All four values go in with a single arg() call, so a per cent sign within one value is not
  // taken as a place for the next. The limits become bare decimal numbers in the script, while the
  // token and scheme land inside single-quoted literals without any escaping: they must not
  // contain a quote, a backslash or a line break. In the script itself, a per cent sign followed
  // by a digit would be read as a placeholder, so new code there has to avoid that pair.
  return QString::fromUtf8(kSource).arg(token, scheme, QString::number(limit), QString::number(pdfLimit));
}

}  // namespace engine
