#pragma once

#include <vector>

#include "engine/cef_browser.h"

class CefFileDialogCallback : public virtual CefBase {
 public:
  virtual void Continue(const std::vector<CefString>& filePaths) = 0;
  virtual void Cancel() = 0;
};

class CefDialogHandler : public virtual CefBase {
 public:
  // True when the system runs the dialog itself.
  virtual bool OnFileDialog(CefRefPtr<CefBrowser>, cef_file_dialog_mode_t, const CefString& /*title*/,
                            const CefString& /*defaultFileName*/, const std::vector<CefString>& /*acceptTypes*/,
                            CefRefPtr<CefFileDialogCallback>) {
    return false;
  }
};
