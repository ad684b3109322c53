// Runs in a page's top frame only, before the page's own scripts. The engine knows whether a window was
// asked for with the person's gesture, not which frame asked; windows a script opens on its own are the
// top page's only. Right before the top page's own script asks for a window without a fresh gesture, this
// tells the browser so on the frame's console, with a token no other frame can know; the browser lets
// that one request through and refuses every other window asked for without a gesture.
(function (token) {
  'use strict';
  if (window.top !== window) return;  // never in a frame: its scripts are not the top page's
  var say = console.debug.bind(console);  // the page may replace console.debug later; this stays
  var activation = navigator.userActivation;
  var getActive = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(activation), 'isActive').get;

  function fresh() {
    try { return getActive.call(activation); } catch (e) { return false; }
  }
  // Around one call that may ask for a window: the browser expects at most one request until it ends.
  function announced(method, mayOpen) {
    return function () {
      if (fresh() || (mayOpen && !mayOpen(arguments))) return method.apply(this, arguments);
      say(token + ' window');
      try {
        return method.apply(this, arguments);
      } finally {
        say(token + ' done');
      }
    };
  }
  function wrap(owner, name, mayOpen) {
    var method = owner && owner[name];
    if (typeof method !== 'function') return;
    Object.defineProperty(owner, name, {configurable: true, writable: true, value: announced(method, mayOpen)});
  }
  function isClick(args) {
    var event = args[0];
    try { return !!event && event.type === 'click'; } catch (e) { return false; }
  }

  wrap(window, 'open');
  wrap(HTMLElement.prototype, 'click');  // a link or a submit button with a target
  wrap(EventTarget.prototype, 'dispatchEvent', isClick);  // a synthetic click on such a link
  wrap(HTMLFormElement.prototype, 'submit');
  wrap(HTMLFormElement.prototype, 'requestSubmit');
})
