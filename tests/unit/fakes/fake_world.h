// Fakes of the engine and platform layers, recording what the system asks of them.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/cef_browser.h"
#include "engine/cef_message_router.h"
#include "engine/cef_print_rules.h"
#include "engine/cef_task.h"
#include "platform/win_api.h"

class FakeFrame : public CefFrame {
 public:
  bool IsMain() override { return true; }
  CefString GetURL() override { return url; }
  void LoadURL(const CefString& u) override { loadedUrls.push_back(u.ToString()); }
  void LoadString(const CefString& html, const CefString& u) override {
    loadedHtml.push_back(html.ToString());
    loadedHtmlUrl.push_back(u.ToString());
  }
  void ExecuteJavaScript(const CefString& code, const CefString& scriptUrl, int startLine) override {
    scripts.push_back(code.ToString());
    scriptUrls.push_back(scriptUrl.ToString());
    startLines.push_back(startLine);
  }

  std::string url;
  std::vector<std::string> loadedUrls, loadedHtml, loadedHtmlUrl, scripts, scriptUrls;
  std::vector<int> startLines;
  IMPLEMENT_REFCOUNTING(FakeFrame);
};

class FakeBrowser : public CefBrowser, public CefBrowserHost {
 public:
  FakeBrowser(int id, bool popup, HWND window = nullptr) : id(id), popup(popup), window(window), frame(new FakeFrame) {}

  CefRefPtr<CefBrowserHost> GetHost() override { return this; }
  CefRefPtr<CefFrame> GetMainFrame() override { return hasFrame ? CefRefPtr<CefFrame>(frame.get()) : nullptr; }
  int GetIdentifier() override { return id; }
  bool IsPopup() override { return popup; }
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that && that->GetIdentifier() == id; }
  void Reload() override { ++reloads; }
  CefRefPtr<CefBrowser> GetBrowser() override { return this; }
  void CloseBrowser(bool force) override { closeCalls.push_back(force); }
  void SetFocus(bool focus) override { focusCalls.push_back(focus); }
  HWND GetWindowHandle() override { return window; }
  bool IsWindowRenderingDisabled() override { return windowless; }
  void NotifyMoveOrResizeStarted() override { ++moveNotifications; }

  int id;
  bool popup;
  HWND window;
  bool windowless = false;
  bool hasFrame = true;
  CefRefPtr<FakeFrame> frame;
  std::vector<bool> closeCalls, focusCalls;
  int reloads = 0;
  int moveNotifications = 0;
  IMPLEMENT_REFCOUNTING(FakeBrowser);
};

struct WindowCall {
  std::string what;  // "SetWindowPos", "DeferWindowPos", "ShowWindow", ...
  HWND hwnd;
  int x, y, cx, cy;
  unsigned flags;
};

struct FakeWorld {
  // Engine side.
  bool onUiThread = true;
  std::deque<CefRefPtr<CefTask>> tasks;
  int quitCalls = 0;
  std::vector<bool> modalLoop;
  std::vector<std::string> createdBrowserUrls;
  std::vector<CefWindowInfo> createdBrowserInfos;
  std::vector<std::string> log;  // ordered record of router and loop events
  bool routerCreateFails = false;
  std::vector<std::u16string> cookieSchemes;
  int executeProcessResult = -1;
  int initializeCalls = 0, runLoopCalls = 0, shutdownCalls = 0;

  // Platform side.
  std::map<HWND, RECT> clientRects;
  std::vector<WindowCall> windowCalls;
  int messageBoxAnswer = IDYES;
  struct Box {
    std::wstring text, caption;
    unsigned type;
    HWND owner;
  };
  std::vector<Box> boxes;
  std::vector<UINT> defaultProcessed;
  bool documentsFails = false;
  std::wstring documents = L"/home/u/Documents";
  std::wstring config = L"/home/u/.config";
  std::vector<CefRefPtr<CefPrintRulesSource>> printRulesShown;
  // Settings files: file → section → key → value.
  std::map<std::wstring, std::map<std::wstring, std::map<std::wstring, std::wstring>>> profiles;
  bool profilesFull = false;  // the disk they are on takes no more: every write fails
  bool cwdFails = false;
  std::string cwd = "/work/dir";
  int cwdReads = 0;
  int screenWidth = 1920, screenHeight = 1080;
  bool createWindowFails = false;
  std::vector<UINT> createdWindowMessages;
  int registeredClasses = 0;
  int stringLoads = 0;

  void RunTasks() {
    while (!tasks.empty()) {
      CefRefPtr<CefTask> task = tasks.front();
      tasks.pop_front();
      task->Execute();
    }
  }
};

// Reset before each test.
FakeWorld& World();
void ResetWorld();

// Windows handed out by the fake platform are just distinct addresses.
HWND FakeWindow(int n);
