// The merchant's print rules as he sees and prunes them, in a small dialog of the engine's.
#pragma once

#include <vector>

#include "engine/cef_browser.h"

struct CefPrintRule {
  CefString paperKey;  // as the print policy handler was given it ("100x150": millimetres, short side first)
  CefString queue;
};

class CefPrintRulesSource : public virtual CefBase {
 public:
  virtual std::vector<CefPrintRule> GetRules() = 0;
  // False where the rule stays: the file it is kept in could not take its removal.
  virtual bool RemoveRule(const CefString& paperKey) = 0;
};

// Shows |source|'s rules over |browser|'s window, once the caller has returned: each paper size and its queue,
// with Remove, and a test label printed to the chosen rule's queue at its size.
void CefShowPrintRules(CefRefPtr<CefBrowser> browser, CefRefPtr<CefPrintRulesSource> source);
