// What the system decides of the prints its pages ask for: whether one asks, where it goes, and what the
// dialog proposes. The engine carries the answers out; it keeps no choice of the merchant's itself.
#pragma once

#include "engine/cef_browser.h"

// A print as the browser process knows it, never as a page describes it.
struct CefPrintRequest {
  CefString frameOrigin;      // the origin of the frame that called print(); empty for the engine's own prints
  CefString mainFrameOrigin;  // the origin of the main frame of the window it prints in
  bool underAnotherSite = false;  // a frame of another origin holds it, between it and the main frame
  CefString paperKey;         // the document's first page, one key for one size either way round
  CefString paperText;        // the same as the merchant reads it ("100 × 150 mm")
  CefString title;            // the document's name
};

// What the dialog proposes.
struct CefPrintProposal {
  CefString printer;    // preselected; empty for the system's default
  bool toFile = false;  // Print to File preselected instead
  CefString folder;     // where Print to File proposes to write; empty for Documents
};

class CefPrintPolicyHandler : public virtual CefBase {
 public:
  // The queue a print goes to at once, without the dialog; empty where the dialog asks.
  virtual CefString GetDirectQueue(CefRefPtr<CefBrowser>, const CefPrintRequest&) { return CefString(); }
  // Whether prints of this frame may go without the dialog at all (then the print loop's limit is not the
  // engine's to apply before the paper is known), and whether the dialog offers the merchant to send this
  // paper to a queue from now on.
  virtual bool MayPrintDirectly(CefRefPtr<CefBrowser>, const CefPrintRequest&) { return false; }
  virtual void GetProposal(CefRefPtr<CefBrowser>, const CefPrintRequest&, CefPrintProposal&) {}
  // The print reached |printer|, or the file |file| when |printer| is empty; |fromNowOn| when the merchant
  // chose in the dialog that this paper goes to |printer| without asking. False where that choice could not
  // be kept (the merchant is told it was not).
  virtual bool OnPrinted(CefRefPtr<CefBrowser>, const CefPrintRequest&, const CefString& /*printer*/,
                         const CefString& /*file*/, bool /*fromNowOn*/) {
    return true;
  }
};
