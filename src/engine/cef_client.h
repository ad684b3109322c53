// The object through which the engine reaches the system for every browser event.
#pragma once

#include "engine/cef_base.h"
#include "engine/cef_types.h"

class CefBrowser;
class CefProcessMessage;
class CefContextMenuHandler;
class CefDialogHandler;
class CefDisplayHandler;
class CefDownloadHandler;
class CefDragHandler;
class CefFocusHandler;
class CefGeolocationHandler;
class CefJSDialogHandler;
class CefKeyboardHandler;
class CefLifeSpanHandler;
class CefLoadHandler;
class CefPermissionHandler;
class CefPrintPolicyHandler;
class CefRenderHandler;
class CefRequestHandler;

class CefClient : public virtual CefBase {
 public:
  virtual CefRefPtr<CefContextMenuHandler> GetContextMenuHandler();
  virtual CefRefPtr<CefDialogHandler> GetDialogHandler();
  virtual CefRefPtr<CefDisplayHandler> GetDisplayHandler();
  virtual CefRefPtr<CefDownloadHandler> GetDownloadHandler();
  virtual CefRefPtr<CefDragHandler> GetDragHandler();
  virtual CefRefPtr<CefFocusHandler> GetFocusHandler();
  virtual CefRefPtr<CefGeolocationHandler> GetGeolocationHandler();
  virtual CefRefPtr<CefJSDialogHandler> GetJSDialogHandler();
  virtual CefRefPtr<CefKeyboardHandler> GetKeyboardHandler();
  virtual CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler();
  virtual CefRefPtr<CefLoadHandler> GetLoadHandler();
  virtual CefRefPtr<CefPermissionHandler> GetPermissionHandler();
  virtual CefRefPtr<CefPrintPolicyHandler> GetPrintPolicyHandler();
  virtual CefRefPtr<CefRenderHandler> GetRenderHandler();
  virtual CefRefPtr<CefRequestHandler> GetRequestHandler();
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefProcessId,
                                        CefRefPtr<CefProcessMessage>) {
    return false;
  }
};

class CefFocusHandler : public virtual CefBase {};
