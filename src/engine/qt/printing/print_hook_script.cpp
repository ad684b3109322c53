// The script every frame of a page runs before the page's own: window.print() hands the frame's document,
// as it stands at the call, to the browser process, which prints it through the dialog.
#include "engine/qt/printing/print_hook_script.h"

namespace engine {

namespace {

// %1 is the page's token, %2 the scheme. The engine runs this script late in a frame a page has just
// made (an iframe it writes into, a window it opened blank), so a frame also equips the windows it
// reaches: its children as it hands them out, the windows it opens.
const char kSource[] = R"JS((function () {
  'use strict';
  var TOKEN = '%1', SCHEME = '%2:', MARK = '__enginePrint_' + TOKEN;
  var CHUNK = 100000;  // UTF-16 units a request carries; encoded it stays well under the address limit
  var jobs = 0;

  function send(path, onDone) {
    var request = new XMLHttpRequest();
    request.open('GET', SCHEME + '/' + TOKEN + '/' + path, true);
    request.onloadend = function () { if (onDone) onDone(request.status === 200); };
    request.send();
  }

  function wellFormed(text) {
    return text.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(^|[^\uD800-\uDBFF])[\uDC00-\uDFFF]/g,
                        function (m, before) { return (before || '') + '\uFFFD'; });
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
          var image = doc.createElement('img');
          image.src = a.toDataURL();
          image.setAttribute('style', b.getAttribute('style') || '');
          image.className = a.className;
          image.width = a.width;
          image.height = a.height;
          b.parentNode.replaceChild(image, b);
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
    var doctype = doc.doctype ? '<!DOCTYPE ' + doc.doctype.name + '>' : '';
    return wellFormed(doctype + copy.outerHTML);
  }

  function equip(win, viaOpener, closeWaits) {
    try {
      if (!win || win[MARK]) return;
      Object.defineProperty(win, MARK, {value: true});
    } catch (e) { return; }  // a window gone to another site prints itself
    var pending = 0, closeAsked = false;
    var nativeClose = win.close;
    function fire(type) {
      try { win.dispatchEvent(new win.Event(type)); } catch (e) {}
    }
    function print() {
      if (pending) return;
      pending = 1;
      fire('beforeprint');
      var html, base = '', job = (++jobs) + '-' + Date.now();
      try { html = snapshot(win.document); base = win.document.baseURI; } catch (e) { html = ''; }
      var parts = Math.max(1, Math.ceil(html.length / CHUNK)), index = 0, offset = 0;
      function finish() {
        pending = 0;
        fire('afterprint');
        if (closeAsked) nativeClose.call(win);
      }
      function next(ok) {
        if (!ok) return finish();
        if (index === parts) {
          send(job + '/print?parts=' + parts + (viaOpener ? '&opened=1' : '') +
               '&base=' + encodeURIComponent(base), finish);
          return;
        }
        var end = Math.min(html.length, offset + CHUNK);
        if (end < html.length && /[\uD800-\uDBFF]/.test(html.charAt(end - 1))) --end;
        var piece = html.substring(offset, end);
        offset = end;
        send(job + '/part?n=' + (index++) + '&d=' + encodeURIComponent(piece), next);
      }
      next(true);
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

QString PrintHookSource(const QString& token, const QString& scheme) {
  return QString::fromUtf8(kSource).arg(token, scheme);
}

}  // namespace engine
