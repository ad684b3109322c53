// The page's own half of the print hook, run in the page's world before its scripts: print() and close()
// only signal, with a DOM event, to the hook's other half in a world of the engine's own, where everything
// that prints lives. Nothing here can send, and nothing here is worth taking.
(function () {
  'use strict';
  var PRINT = 'engine-print-request', CLOSE = 'engine-close-request';
  var equipped = new WeakSet();

  // The frame's own half answers on its window. A frame the engine equips late (one a page has just made
  // and written into, a window it opened blank) has none yet: the first window above it that has answers
  // for it, with the frame itself as the event's related target.
  function ask(win, type) {
    try {
      if (!win.dispatchEvent(new win.CustomEvent(type, {cancelable: true}))) return true;
    } catch (e) { return false; }
    var above = [];
    try {
      for (var w = win; w.parent && w.parent !== w; w = w.parent) above.push(w.parent);
      var top = above.length ? above[above.length - 1] : win;
      for (var o = top.opener; o && above.indexOf(o) < 0 && above.length < 20; o = o.opener) {
        above.push(o);
        for (var p = o; p.parent && p.parent !== p; p = p.parent) above.push(p.parent);
      }
    } catch (e) { /* another site above: it answers for nothing of this frame */ }
    for (var i = 0; i < above.length; ++i) {
      try {
        var event = new above[i].MouseEvent(type, {cancelable: true, relatedTarget: win});
        if (!above[i].dispatchEvent(event)) return true;
      } catch (e) {}
    }
    return false;
  }

  function equip(win) {
    try {
      if (!win || equipped.has(win)) return;
      equipped.add(win);
      var nativeClose = win.close;
      Object.defineProperty(win, 'print', {
        value: function print() { ask(win, PRINT); }, writable: true, configurable: true
      });
      // A window that closes itself right after print() closes once the dialog is answered.
      Object.defineProperty(win, 'close', {
        value: function close() { if (!ask(win, CLOSE)) nativeClose.call(win); }, writable: true, configurable: true
      });
    } catch (e) { /* a window gone to another site prints itself */ }
  }

  // Only a child of this frame's origin is reached into.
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
          if (doc && doc.defaultView) equip(doc.defaultView);
          return descriptor.get.call(this);
        }
      });
    });
  }

  equip(window);
  equipChildren(window.HTMLIFrameElement && HTMLIFrameElement.prototype);
  equipChildren(window.HTMLFrameElement && HTMLFrameElement.prototype);
  var nativeOpen = window.open;
  window.open = function open() {
    var opened = nativeOpen.apply(this, arguments);
    if (opened) equip(opened);
    return opened;
  };
})();
