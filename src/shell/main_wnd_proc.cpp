#include "engine/cef_app.h"
#include "shell/main_window.h"

namespace {

CefRefPtr<CefBrowser> CurrentMainBrowser() { return mainClient ? mainClient->MainBrowser() : nullptr; }

HWND BrowserWindow(const CefRefPtr<CefBrowser>& browser) {
  return browser ? browser->GetHost()->GetWindowHandle() : nullptr;
}

void OnCreate(HWND hwnd) {
  mainClient = new ShellClient();
  mainClient->AttachFrameWindow(hwnd);

  RECT rect;
  GetClientRect(hwnd, &rect);
  CefWindowInfo info;
  info.SetAsChild(hwnd, rect);
  // Creation is asynchronous; a failure leaves the frame empty.
  CefBrowserHost::CreateBrowser(info, mainClient.get(), mainClient->StartUrl(), CefBrowserSettings(), nullptr);
}

void OnSize(HWND hwnd, WPARAM wParam) {
  HWND browserWindow = BrowserWindow(CurrentMainBrowser());
  if (!browserWindow) return;
  // Minimised, the page is hidden as a browser hides a background tab: it stops drawing but keeps its
  // size, so that nothing it lays out meanwhile is squeezed to nothing.
  if (wParam == SIZE_MINIMIZED) {
    ShowWindow(browserWindow, SW_HIDE);
    return;
  }
  ShowWindow(browserWindow, SW_SHOWNA);
  RECT rect;
  GetClientRect(hwnd, &rect);
  HDWP batch = BeginDeferWindowPos(1);
  batch = DeferWindowPos(batch, browserWindow, nullptr, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, SWP_NOZORDER);
  EndDeferWindowPos(batch);
}

// True when the frame may go: otherwise the browser is asked to close first.
bool FrameMayClose() {
  if (!mainClient || mainClient->IsExitConfirmed()) return true;
  CefRefPtr<CefBrowser> browser = CurrentMainBrowser();
  if (!browser) return true;
  browser->GetHost()->CloseBrowser(false);
  return false;
}

}  // namespace

LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(hwnd);
      return 0;
    case WM_DESTROY:
      // Without a browser no close will ever end the loop, so the frame does.
      if (browsersAlive == 0) CefQuitMessageLoop();
      return 0;
    case WM_MOVE:
    case WM_MOVING:
      if (CefRefPtr<CefBrowser> browser = CurrentMainBrowser()) browser->GetHost()->NotifyMoveOrResizeStarted();
      return 0;
    case WM_SIZE:
      OnSize(hwnd, wParam);
      break;
    case WM_SETFOCUS:
      if (CefRefPtr<CefBrowser> browser = CurrentMainBrowser()) FocusBrowserOnUiThread(browser);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      if (FrameMayClose()) break;
      return 0;
    case WM_ERASEBKGND:
      if (BrowserWindow(CurrentMainBrowser())) return 0;
      break;
    case WM_ENTERMENULOOP:
      if (!wParam) CefSetOSModalLoop(true);
      break;
    case WM_EXITMENULOOP:
      if (!wParam) CefSetOSModalLoop(false);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
