// The context menu's Print and the PDF viewer's print key: the frame with the focus, down from the main frame
// through frames of one origin, prints itself through its hook when it shows a PDF. Its value: whether it did.
(function () {
  var doc = document;
  while (doc.contentType !== 'application/pdf') {
    var focused = doc.activeElement;
    if (!focused || !/^I?FRAME$/.test(focused.tagName)) return false;
    try { doc = focused.contentDocument; } catch (e) { doc = null; }
    // A frame of another site has the focus: its PDF is not this page's to reach. The page prints, as
    // Chromium prints it, as its hook makes it (a page holding the PDF viewer prints blank otherwise).
    if (!doc) doc = document;
    if (doc === document) break;
  }
  var print = doc.defaultView.__enginePrintNow;
  if (typeof print !== 'function') return false;
  print();
  return true;
})()
