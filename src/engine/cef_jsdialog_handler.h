#pragma once

#include "engine/cef_browser.h"

class CefJSDialogCallback : public virtual CefBase {
 public:
  virtual void Continue(bool success, const CefString& userInput) = 0;
};

class CefJSDialogHandler : public virtual CefBase {
 public:
  // False shows the engine's standard dialog.
  virtual bool OnJSDialog(CefRefPtr<CefBrowser>, const CefString& /*originUrl*/, const CefString& /*acceptLang*/,
                          cef_jsdialog_type_t, const CefString& /*messageText*/,
                          const CefString& /*defaultPromptText*/, CefRefPtr<CefJSDialogCallback>,
                          bool& /*suppressMessage*/) {
    return false;
  }
  virtual bool OnBeforeUnloadDialog(CefRefPtr<CefBrowser>, const CefString& /*messageText*/, bool /*isReload*/,
                                    CefRefPtr<CefJSDialogCallback>) {
    return false;
  }
  virtual void OnResetDialogState(CefRefPtr<CefBrowser>) {}
  virtual void OnDialogClosed(CefRefPtr<CefBrowser>) {}
};
