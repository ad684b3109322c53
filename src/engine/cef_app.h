// The process-wide application object and the process start-up calls.
#pragma once

#include "engine/cef_browser.h"
#include "engine/cef_command_line.h"
#include "engine/cef_values.h"

class CefSchemeRegistrar : public virtual CefBase {
 public:
  virtual bool AddCustomScheme(const CefString& scheme, bool isStandard, bool isLocal,
                               bool isDisplayIsolated) = 0;
};

class CefResourceBundleHandler : public virtual CefBase {};
class CefPrintHandler : public virtual CefBase {};
class CefLoadHandler;

// The hooks have empty or null defaults, so an application overrides just what it needs.
class CefBrowserProcessHandler : public virtual CefBase {
 public:
  virtual void OnContextInitialized() {}
  // Runs before a child process starts; switches added here reach that child.
  virtual void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine>) {}
  virtual void OnRenderProcessThreadCreated(CefRefPtr<CefListValue>) {}
  virtual CefRefPtr<CefPrintHandler> GetPrintHandler() { return nullptr; }
};

// These calls come in the renderer process, so objects of the browser process are out of reach and
// data must travel by process message.
class CefRenderProcessHandler : public virtual CefBase {
 public:
  virtual void OnRenderThreadCreated(CefRefPtr<CefListValue>) {}
  virtual void OnWebKitInitialized() {}
  virtual void OnBrowserCreated(CefRefPtr<CefBrowser>) {}
  virtual void OnBrowserDestroyed(CefRefPtr<CefBrowser>) {}
  // No inline body: CefLoadHandler is only forward-declared here, and releasing a CefRefPtr needs
  // the complete type.
  virtual CefRefPtr<CefLoadHandler> GetLoadHandler();
  // True cancels the navigation; the default lets it go on.
  virtual bool OnBeforeNavigation(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>,
                                  cef_navigation_type_t, bool) {
    return false;
  }
  virtual void OnContextCreated(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefV8Context>) {}
  // Kept references to the context must be dropped here, as it is not valid afterwards.
  virtual void OnContextReleased(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefV8Context>) {}
  virtual void OnUncaughtException(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefV8Context>,
                                   CefRefPtr<CefV8Exception>, CefRefPtr<CefV8StackTrace>) {}
  virtual void OnFocusedNodeChanged(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefDOMNode>) {}
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefProcessId, CefRefPtr<CefProcessMessage>) {
    return false;
  }
};

class CefApp : public virtual CefBase {
 public:
  virtual void OnBeforeCommandLineProcessing(const CefString& /*processType*/, CefRefPtr<CefCommandLine>) {}
  // Called in each process; the same schemes must be registered in all of them, or browser and
  // renderer would disagree.
  virtual void OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar>) {}
  virtual CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() { return nullptr; }
  virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

// >= 0: this process was a sub-process that has finished with that code; -1: the browser process.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> app, void* sandboxInfo);
// For the browser process alone, after CefExecuteProcess has returned -1.
bool CefInitialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> app,
                   void* sandboxInfo);
// Blocks until CefQuitMessageLoop, which the client calls as the last browser closes.
void CefRunMessageLoop();
void CefQuitMessageLoop();
// Comes last, after the loop has returned and references to engine objects are gone.
void CefShutdown();
// Tells the engine a native modal loop (a menu) is running.
void CefSetOSModalLoop(bool osModalLoop);
