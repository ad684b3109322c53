// Runs in a page's main frame before its own scripts. The engine hears of a notification only once it is
// shown; to tell a page's own notification from another frame's, the page's constructor notes each one
// made, the last few kept, and answers the engine under |queryName|.
(function (queryName) {
  'use strict';
  var Native = window.Notification;
  if (typeof Native !== 'function' || window[queryName]) return;
  var noted = [];
  // The page's own constructor, by its own name, with its statics (permission, requestPermission) and
  // prototype.
  var Noting = function Notification(title, options) {
    var made = new Native(title, options);
    noted.push({title: String(title), tag: options && options.tag != null ? String(options.tag) : ''});
    if (noted.length > 32) noted.shift();
    return made;
  };
  Noting.prototype = Native.prototype;
  Object.setPrototypeOf(Noting, Native);
  Object.defineProperty(window, 'Notification', {value: Noting, writable: true, configurable: true});
  Object.defineProperty(window, queryName, {value: function (title, tag) {
    for (var i = noted.length - 1; i >= 0; --i)
      if (noted[i].title === title && noted[i].tag === tag) return true;
    return false;
  }});
})
