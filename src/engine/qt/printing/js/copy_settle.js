// Run in the written copy before it is printed: counts what it still has on its way, each until it has
// loaded or failed. A document written with document.write() reads "complete" before its stylesheets and
// pictures have come, and a copy printed then comes out in the default font, without its rules or pictures.
// Its frames are written into it too (srcdoc) and load nothing of their own, but only after the document.
(function () {
  'use strict';
  window.copyLoading = 0;
  function waitFor(element) {
    ++window.copyLoading;
    var done = function () { element.removeEventListener('error', done); element.removeEventListener('load', done); --window.copyLoading; };
    element.addEventListener('load', done);
    element.addEventListener('error', done);
  }
  Array.prototype.forEach.call(document.querySelectorAll('iframe[srcdoc]'), waitFor);
  // Only a sheet the engine fetches says it loaded or failed: one without an address or of a type it does
  // not read says nothing, and waiting for it would hold the print until the wait gives up.
  function fetched(link) {
    var type = (link.getAttribute('type') || '').trim().toLowerCase();
    return !!(link.getAttribute('href') || '').trim() && (type === '' || type === 'text/css');
  }
  Array.prototype.forEach.call(document.querySelectorAll('link[rel~="stylesheet" i]'), function (link) {
    // A disabled or alternate sheet is never applied, and may never say it loaded.
    if (!link.sheet && !link.disabled && !/\balternate\b/i.test(link.rel) && fetched(link)) waitFor(link);
  });
  // A style's imports, down their chain, are on their way until each has its sheet; the style says when
  // all have come. Another site's sheet cannot be read, and is taken as it stands.
  function importing(sheet) {
    try {
      return Array.prototype.some.call(sheet.cssRules, function (rule) {
        return rule.type === CSSRule.IMPORT_RULE && (!rule.styleSheet || importing(rule.styleSheet));
      });
    } catch (e) {
      return false;
    }
  }
  Array.prototype.forEach.call(document.querySelectorAll('style'), function (style) {
    if (style.sheet && importing(style.sheet)) waitFor(style);
  });
  Array.prototype.forEach.call(document.images, function (picture) {
    // A hidden page never scrolls a lazy picture into view: the copy shows it as printing does.
    if (picture.loading === 'lazy') picture.loading = 'eager';
    // One with nothing to show (a lazy-loading library's, its address kept elsewhere) never says so.
    if (!picture.complete && (picture.getAttribute('src') || picture.getAttribute('srcset'))) waitFor(picture);
  });
})();
