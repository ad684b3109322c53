// The engine's half of the print hook, run in every frame in a world of the engine's own, out of the page's
// reach: a frame's print() (signalled by the page's half) hands the frame's document, as it stands at the
// call, to the browser process, which prints it through the dialog. The token, the sender and the count of
// prints without the person's activation live only here; in this world the DOM and the frame's activation
// are the engine's, whatever the page's scripts did to their own. Every print() is handed over, in the order
// it was called: the browser alone decides which ask, which go straight to a queue and which are refused.
(function () {
  'use strict';
  var TOKEN = '@TOKEN@', SCHEME = '@SCHEME@:', SEND = '__enginePrintSend', PRINT_NOW = '__enginePrintNow';
  var LIMIT = @LIMIT@;  // UTF-16 units of a document
  var PDF_LIMIT = @PDF_LIMIT@;  // a PDF's bytes, base64
  var PRINT = 'engine-print-request', CLOSE = 'engine-close-request';
  var CHUNK = 100000;  // UTF-16 units a request carries; encoded it stays well under the address limit
  var jobs = 0;
  var states = new WeakMap();
  // The engine may run the hook twice in one document: the first run holds it.
  if (window.__enginePrintHooked === document) return;
  try { Object.defineProperty(window, '__enginePrintHooked', {value: document, configurable: true}); } catch (e) {}

/*@PARTS@*/

  function send(path, onDone) {
    var request = new XMLHttpRequest();
    request.open('GET', SCHEME + '/' + TOKEN + '/' + path, true);
    request.onloadend = function () { if (onDone) onDone(request.status === 200, request.responseText); };
    request.send();
  }
  try { Object.defineProperty(window, SEND, {value: send}); } catch (e) {}

  // A frame's print goes out through the highest frame of its origin above it: a frame removed right after
  // its print() takes its own requests with it, its parent's stay.
  function senderFor(win) {
    var chosen = win[SEND] || send;
    try {
      for (var w = win; w.parent && w.parent !== w; w = w.parent) {
        var above = w.parent[SEND];
        if (typeof above === 'function') chosen = above;
      }
    } catch (e) { /* a frame of another origin above: its own stays its own */ }
    return chosen;
  }

  // Text as a request carries it: half of an emoji (a page's text or name cut inside one) would stop the
  // print, and every later one of its frame, so it goes as the replacement character.
  function wellFormed(text) {
    return text.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, '\uFFFD');
  }
  // A document's name as far as it is sent, never ending inside an emoji.
  function nameOf(title) {
    return wellFormed(title.substring(0, 200).replace(/[\uD800-\uDBFF]$/, ''));
  }

  function isPdf(doc) {
    try { return doc.contentType === 'application/pdf'; } catch (e) { return false; }
  }

  function base64Of(buffer) {
    var bytes = new Uint8Array(buffer), binary = '', step = 0x8000;
    for (var i = 0; i < bytes.length; i += step) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + step));
    return btoa(binary);
  }
  function read(response) {
    if (!response.ok) throw new Error('not kept');
    return response.arrayBuffer().then(base64Of);
  }

  // A PDF shown in a frame prints as itself: the bytes the frame shows, from the engine's cache or made by
  // the page (blob:, data:). A PDF the site did not let the engine keep is fetched again, twice: one that
  // comes back different is not the one shown, and is not printed (|onBytes('', true)|). |once| fetches
  // once, for a look only.
  function pdfBytes(win, onBytes, once) {
    var url = win.location.href;
    function fail() { onBytes('', false); }
    if (/^(blob|data):/.test(url)) return win.fetch(url).then(read).then(onBytes, fail);
    win.fetch(url, {cache: 'only-if-cached', mode: 'same-origin'}).then(read).then(onBytes, function () {
      if (once) return win.fetch(url).then(read).then(onBytes, fail);
      Promise.all([win.fetch(url, {cache: 'no-store'}).then(read), win.fetch(url, {cache: 'no-store'}).then(read)])
          .then(function (both) { if (both[0] === both[1]) onBytes(both[0]); else onBytes('', true); }, fail);
    });
  }

  // A job's name nobody else can foresee.
  function newJob() {
    var bytes = new Uint32Array(2);
    crypto.getRandomValues(bytes);
    return (++jobs) + '-' + bytes[0].toString(36) + bytes[1].toString(36);
  }

  function stateOf(win) {
    var state = states.get(win);
    if (!state) states.set(win, state = {pending: 0, closeAsked: false});
    return state;
  }

  // Prints go out one after another in the order they were called (a page printing a batch in a loop):
  // each takes its turn at its call, and is sent once the documents before it are.
  // One whose document does not come (a PDF its server never sends) holds the rest up for a while only.
  var TURN_MS = 10000;
  var turns = [], sending = false;
  function takeTurn() {
    var turn = {go: null, passed: false};
    turns.push(turn);
    setTimeout(function () {
      if (turn.go || turns.indexOf(turn) < 0) return;
      turn.passed = true;
      turns.splice(turns.indexOf(turn), 1);
      advance();
    }, TURN_MS);
    return function (go) {
      if (turn.passed) return go(function () {});
      turn.go = go;
      advance();
    };
  }
  function advance() {
    if (sending || !turns.length || !turns[0].go) return;
    var go = turns.shift().go;
    sending = true;
    go(function () {
      sending = false;
      advance();
    });
  }

  function fire(win, type) {
    try { win.dispatchEvent(new win.Event(type)); } catch (e) {}
  }

  // Whether |win| shows the person's activation now, as the engine keeps it for that frame, or a frame of its
  // origin above it (a frame the page has just made and printed has had no click of its own) does.
  function activated(win) {
    var chain = [win];
    try {
      for (var w = win; w.parent && w.parent !== w; w = w.parent) chain.push(w.parent);
      if (chain[chain.length - 1].opener) chain.push(chain[chain.length - 1].opener);
    } catch (e) { /* another origin above: its activation is its own */ }
    return chain.some(function (frame) {
      try {
        return frame.document.defaultView === frame && !!frame.navigator.userActivation.isActive;
      } catch (e) { return false; }
    });
  }

  // Whether a frame of another site is among those |win| is shown in: one such frame may load the merchant's
  // page that prints itself as often as it likes.
  function underAnotherSite(win) {
    try {
      for (var w = win; w.parent && w.parent !== w; w = w.parent) void w.parent.document.documentElement;
      return false;
    } catch (e) { return true; }
  }

  // |byTheEngine|: the person's print key or menu, which the browser has seen itself.
  function print(win, byTheEngine) {
    var state = stateOf(win);
    // Whether the person has just acted in this frame: the browser's print loop limit starts again only then.
    var active = byTheEngine || activated(win), inAnotherSite = underAnotherSite(win);
    ++state.pending;
    fire(win, 'beforeprint');
    var job = newJob(), title = '', out = senderFor(win), viaOpener = false, turn = takeTurn();
    try { title = win.document.title; viaOpener = win.top !== window.top; } catch (e) {}
    // A print the browser refused (one asking again and again with no click or key of the person's in it)
    // ends without afterprint, as in Chromium, where print() then does nothing.
    function finish(ok, answer) {
      --state.pending;
      if (answer === 'refused') {
        try { win.console.warn('Ignoring too frequent calls to print().'); } catch (e) {}
      } else {
        fire(win, 'afterprint');
      }
      if (state.closeAsked && !state.pending) win.close();
    }
    function hand(text, base, pdf, changed) {
      turn(function (sent) { handNow(text, base, pdf, changed, sent); });
    }
    function handNow(text, base, pdf, changed, sent) {
      var parts = Math.max(1, Math.ceil(text.length / CHUNK)), index = 0, offset = 0;
      var kind = pdf ? '&pdf=1' : '';
      // A document larger than the browser prints is not sent at all: the person is told at once.
      var tooLarge = text.length > (pdf ? PDF_LIMIT : LIMIT);
      if (tooLarge || (pdf && !text)) index = parts = 0;
      function next(ok) {
        if (!ok) {
          sent();
          return finish(false);
        }
        if (index === parts) {
          out(job + '/print?parts=' + parts + (viaOpener ? '&opened=1' : '') + (parts ? '' : '&toolarge=1') + (tooLarge ? '&chars=' + text.length : '') +
              (changed ? '&changed=1' : '') + kind +
              (active ? '&active=1' : '') + (inAnotherSite ? '&framed=1' : '') + '&title=' + encodeURIComponent(nameOf(title)) +
              '&base=' + encodeURIComponent(base), finish);
          // Asked for: the next print may follow, its request after this one.
          sent();
          return;
        }
        var end = Math.min(text.length, offset + CHUNK);
        if (end < text.length && /[\uD800-\uDBFF]/.test(text.charAt(end - 1))) --end;
        var piece = text.substring(offset, end);
        offset = end;
        out(job + '/part?n=' + (index++) + kind + '&d=' + encodeURIComponent(wellFormed(piece)), next);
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
      return pdfBytes(win, function (base64, changed) { hand(base64, '', true, changed); });
    }
    try {
      var doc = win.document, asks = [], fills = [];
      var copy = snapshotCopy(doc, function (frame, copied) { framed(frame, copied, asks, fills, 0); });
      whenAnswered(asks, function () {
        fills.forEach(function (fill) { fill(); });
        hand(snapshotText(doc, copy), doc.baseURI, false);
      });
    } catch (e) { hand('', '', false); }
  }

  // A frame prints as it is shown, never loaded again: one of this origin is written into the copy as it
  // stands, another site's is asked for its own copy by its own hook, for a moment, else it stays an empty box.
  // The copy's frames load nothing from the network: the browser refuses them any address of their own.
  function framed(frame, copied, asks, fills, depth) {
    copied.removeAttribute('src');
    copied.removeAttribute('srcdoc');
    var inner = null;
    try { inner = frame.contentDocument; } catch (e) {}
    if (inner && !isPdf(inner) && depth < 8) {
      var innerCopy = snapshotCopy(inner, function (f, c) { framed(f, c, asks, fills, depth + 1); });
      withBase(innerCopy, inner.baseURI);
      fills.push(function () { copied.setAttribute('srcdoc', snapshotText(inner, innerCopy)); });
    } else if (!inner && frame.contentWindow && depth < 8) {
      asks.push(function (answered) {
        askFrame(frame.contentWindow, function (text) {
          if (text) copied.setAttribute('srcdoc', text);
          answered();
        });
      });
    }
  }

  // Relative addresses in a frame's copy stay its own.
  function withBase(copy, base) {
    var head = copy.querySelector('head');
    if (!head) return;
    var element = copy.ownerDocument.createElement('base');
    element.setAttribute('href', base);
    head.insertBefore(element, head.firstChild);
  }

  var ANSWER_MS = 500;
  function whenAnswered(asks, done) {
    var left = asks.length, over = false;
    function finish() {
      if (over) return;
      over = true;
      done();
    }
    if (!left) return finish();
    asks.forEach(function (ask) { ask(function () { if (--left === 0) finish(); }); });
    setTimeout(finish, ANSWER_MS);
  }

  // A request for a frame's copy proves it comes from a hook of this page, and from which site: the
  // frame's own page scripts see the request, never the token.
  function proof(nonce, origin) {
    var text = new TextEncoder().encode(TOKEN + '|' + nonce + '|' + origin);
    return crypto.subtle.digest('SHA-256', text).then(function (digest) {
      return Array.prototype.map.call(new Uint8Array(digest), function (b) { return (b + 256).toString(16).slice(1); }).join('');
    });
  }

  var SNAPSHOT = 'engine-print-frame-copy';
  function askFrame(target, onText) {
    var nonce = newJob(), channel = new MessageChannel();
    channel.port1.onmessage = function (event) {
      channel.port1.close();
      onText(typeof event.data === 'string' ? cleanCopy(event.data) : '');
    };
    try {
      proof(nonce, location.origin).then(function (signed) {
        target.postMessage({type: SNAPSHOT, nonce: nonce, proof: signed}, '*', [channel.port2]);
      }, function () { onText(''); });
    } catch (e) { onText(''); }
  }

  // What comes back is written by another site's frame (its page scripts may answer first): in the copy it
  // does no more than the frame's own copy would, and its frames stay empty.
  function cleanCopy(text) {
    var parsed = new DOMParser().parseFromString(text, 'text/html');
    var acting = parsed.querySelectorAll('script, meta[http-equiv="refresh" i], iframe, frame, object, embed');
    for (var i = 0; i < acting.length; ++i) {
      if (/^I?FRAME$/.test(acting[i].tagName)) {
        acting[i].removeAttribute('src');
        acting[i].removeAttribute('srcdoc');
      } else {
        acting[i].parentNode.removeChild(acting[i]);
      }
    }
    return snapshotText(parsed, parsed.documentElement);
  }

  // This frame's copy, for a hook of the same page above it (a request it can prove); frames of yet
  // another site inside it stay empty.
  var answeredNonces = {};
  window.addEventListener('message', function (event) {
    var data = event.data, port = event.ports && event.ports[0];
    if (!data || data.type !== SNAPSHOT || !port || typeof data.nonce !== 'string' || answeredNonces[data.nonce]) return;
    if (window.document !== ownDocument) return;
    answeredNonces[data.nonce] = true;
    proof(data.nonce, event.origin).then(function (expected) {
      if (expected !== data.proof || isPdf(document)) return port.postMessage('');
      var fills = [];
      var copy = snapshotCopy(document, function (frame, copied) { framed(frame, copied, [], fills, 0); });
      fills.forEach(function (fill) { fill(); });
      withBase(copy, document.baseURI);
      port.postMessage(snapshotText(document, copy));
    }, function () { port.postMessage(''); });
  });

  // The page's half asks for its own frame, or for a frame below or opened from this one that the engine
  // has not equipped yet (the event's related target); a window of another origin is nobody's here.
  // A frame's first document's window is kept for the document that replaces it (about:blank, then the
  // frame's address): the listeners of the first document's hook stay on it and leave it to the new one's.
  var ownDocument = window.document;
  function windowAsked(event) {
    if (window.document !== ownDocument) return null;
    var win = event.relatedTarget || window;
    try {
      if (win.document.defaultView !== win) return null;
    } catch (e) { return null; }
    return win;
  }
  window.addEventListener(PRINT, function (event) {
    var win = windowAsked(event);
    if (!win) return;
    event.preventDefault();
    print(win, false);
  }, true);
  window.addEventListener(CLOSE, function (event) {
    var win = windowAsked(event), state = win && states.get(win);
    if (!state || !state.pending) return;
    // It closes once the dialog is answered, as it would have after a print() that waited.
    event.preventDefault();
    state.closeAsked = true;
  }, true);
  try { Object.defineProperty(window, PRINT_NOW, {value: function () { print(window, true); }}); } catch (e) {}

  // A PDF that prints itself as it opens does so once it has shown.
  if (isPdf(document)) {
    window.addEventListener('load', function () {
      pdfBytes(window, function (base64) { if (base64 && pdfAsksToPrint(base64)) print(window, false); }, true);
    });
  }
})();
