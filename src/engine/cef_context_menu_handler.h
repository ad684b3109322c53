#pragma once

#include "engine/cef_browser.h"

class CefContextMenuParams : public virtual CefBase {
 public:
  virtual int GetTypeFlags() = 0;
};

class CefMenuModel : public virtual CefBase {
 public:
  virtual int GetCount() = 0;
  virtual int GetCommandIdAt(int index) = 0;
  virtual CefString GetLabelAt(int index) = 0;
  // False when |index| is past the end.
  virtual bool SetLabelAt(int index, const CefString& label) = 0;
  // Appended at the end.
  virtual bool AddSeparator() = 0;
  virtual bool AddItem(int commandId, const CefString& label) = 0;
};

class CefContextMenuHandler : public virtual CefBase {
 public:
  virtual void OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                                   CefRefPtr<CefMenuModel>) {}
  // True when the system ran the command itself.
  virtual bool OnContextMenuCommand(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                                    int /*commandId*/, cef_event_flags_t) {
    return false;
  }
  virtual void OnContextMenuDismissed(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>) {}
};
