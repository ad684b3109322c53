// Tells screen readers when the page's document is what the merchant is on.
#pragma once

// The engine tells readers when a field or a link of the page takes the focus, never when the page itself
// does: a click into the page's text, or the view taking the keyboard, leaves a reader on the view's
// unnamed filler, outside the page. Whenever a reader is on and the page's document holds the focus
// (no field of it does), the document is announced as focused, as a browser does, and the reader reads
// the page from there.
void AnnounceDocumentFocus();
