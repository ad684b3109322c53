/*
 * Injects a script that lets a cross-origin frame open windows only during fresh user activation.
 * The script first compares its origin with the top window's; reading a foreign top's location
 * throws, which counts as cross-origin, while the top page and same-origin frames return early.
 * Otherwise guard() wraps window.open, click(), dispatchEvent and the form submit methods, and
 * adds capturing click and submit listeners. The wrapped contentWindow and contentDocument getters
 * call guard() on the child window they reach, and a mark on the window keeps a second run from
 * wrapping it twice.
 */
#include "engine/qt/browser/popup_guard.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace engine {

namespace {

// Every road to a new window a frame's script has: window.open, a link or area with a target (clicked
// in the document, clicked while detached, or sent a synthetic click), and a form with a target. Each is
// refused without the person's fresh activation. A frame the guarded one makes (of its own origin) is
// guarded as soon as it is reached, before the engine would run this script in it.
const char kSource[] = R"JS((function () {
  'use strict';
  var crossOrigin;
  try { crossOrigin = window.top.location.origin !== window.location.origin; } catch (e) { crossOrigin = true; }
  if (!crossOrigin || window.top === window) return;
  var MARK = '__enginePopupGuard';

  function fresh(win) {
    try { return !!(win.navigator.userActivation && win.navigator.userActivation.isActive); } catch (e) { return false; }
  }
  function opensWindow(target) {
    if (!target) return false;
    target = String(target).toLowerCase();
    return target !== '_self' && target !== '_parent' && target !== '_top';
  }
  function targetOf(element) {
    if (!element) return '';
    var base = element.ownerDocument && element.ownerDocument.querySelector('base[target]');
    return element.getAttribute('target') || (base ? base.getAttribute('target') : '') || '';
  }
  function linkOf(node) {
    while (node && node.nodeType === 1) {
      var tag = node.tagName;
      if ((tag === 'A' || tag === 'AREA') && node.hasAttribute('href')) return node;
      node = node.parentNode;
    }
    return null;
  }

  function guard(win) {
    try {
      if (!win || win[MARK]) return;
      Object.defineProperty(win, MARK, {value: true});
    } catch (e) { return; }
    var open_ = win.open;
    // Left replaceable, as the print hook wraps it too: what matters is that the page never holds the original.
    Object.defineProperty(win, 'open', {configurable: true, writable: true, value: function open() {
      if (!fresh(win)) {
        win.console.warn('A window opened without a click was blocked.');
        return null;
      }
      return open_.apply(this, arguments);
    }});

    // Links in the document: the click reaches the window's capture phase before any handler of the page's.
    win.addEventListener('click', function (event) {
      var link = linkOf(event.target);
      if (link && opensWindow(targetOf(link)) && !fresh(win)) event.preventDefault();
    }, true);

    // Links and forms outside the document never reach the window: their own methods are guarded.
    var proto = win.HTMLElement && win.HTMLElement.prototype;
    var click = proto && proto.click;
    if (click) {
      Object.defineProperty(proto, 'click', {configurable: true, writable: true, value: function () {
        var link = linkOf(this);
        if (link && opensWindow(targetOf(link)) && !fresh(win)) return;
        return click.apply(this, arguments);
      }});
    }
    var dispatch = win.EventTarget && win.EventTarget.prototype.dispatchEvent;
    if (dispatch) {
      Object.defineProperty(win.EventTarget.prototype, 'dispatchEvent', {configurable: true, writable: true,
        value: function (event) {
          if (event && event.type === 'click' && this && this.nodeType === 1) {
            var link = linkOf(this);
            if (link && opensWindow(targetOf(link)) && !fresh(win)) return false;
          }
          return dispatch.apply(this, arguments);
        }});
    }
    var formProto = win.HTMLFormElement && win.HTMLFormElement.prototype;
    ['submit', 'requestSubmit'].forEach(function (name) {
      var method = formProto && formProto[name];
      if (!method) return;
      Object.defineProperty(formProto, name, {configurable: true, writable: true, value: function () {
        if (opensWindow(targetOf(this)) && !fresh(win)) return;
        return method.apply(this, arguments);
      }});
    });
    win.addEventListener('submit', function (event) {
      if (event.target && opensWindow(targetOf(event.target)) && !fresh(win)) event.preventDefault();
    }, true);

    // A frame of this one's making, reached before the engine has run this script in it.
    ['HTMLIFrameElement', 'HTMLFrameElement'].forEach(function (type) {
      var frameProto = win[type] && win[type].prototype;
      if (!frameProto) return;
      ['contentWindow', 'contentDocument'].forEach(function (property) {
        var descriptor = Object.getOwnPropertyDescriptor(frameProto, property);
        if (!descriptor || !descriptor.get) return;
        Object.defineProperty(frameProto, property, {configurable: true, enumerable: descriptor.enumerable,
          get: function () {
            var result = descriptor.get.call(this);
            var childWindow = property === 'contentWindow' ? result : (result && result.defaultView);
            if (childWindow) guard(childWindow);
            return result;
          }});
      });
    });
  }

  guard(window);
})();)JS";

}  // namespace

// For example, a cross-origin frame calls window.open from a timer: isActive is false, so the
// wrapper logs a warning and returns null. A click on a link with target "_blank" is cancelled on
// the same test, while "_self", "_parent", "_top" and an empty target pass, as they name no new
// window. An element without a target of its own takes the one from the document's base element.
// Where userActivation is missing, the activation counts as not fresh and the window is refused.
void GuardPopups(QWebEnginePage& page) {
  QWebEngineScript guard;
  guard.setName(QStringLiteral("popup-guard"));
  // Run any later, the frame's scripts could store the original window.open first and go on
  // calling it past the wrapper.
  guard.setInjectionPoint(QWebEngineScript::DocumentCreation);
  // In another world the wrappers would sit on that world's own view of window and the prototypes,
  // where the frame's scripts never meet them.
  guard.setWorldId(QWebEngineScript::MainWorld);  // the frame's own window.open is what it calls
  // Qt runs a script in the main frame only unless told otherwise, and there the guard returns at
  // once, so without this line it would have no effect.
  guard.setRunsOnSubFrames(true);
  guard.setSourceCode(QString::fromUtf8(kSource));
  // Insert it before the page loads anything: a document that already exists has passed its
  // creation point and stays unguarded until the next load. The collection keeps its own copy, so
  // the local object may go.
  page.scripts().insert(guard);
}

}  // namespace engine
