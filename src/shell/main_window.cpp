#include "shell/main_window.h"

#include "engine/cef_task.h"
#include "resources/resource_ids.h"

CefRefPtr<ShellClient> mainClient;

namespace {
wchar_t frameClassName[100];
}

const wchar_t* FrameClassName() { return frameClassName; }

FrameOrigin CenteredFrameOrigin(int screenWidth, int screenHeight) {
  return {(screenWidth - kFrameWidth) / 2, (screenHeight - kFrameHeight) / 2};
}

ATOM RegisterFrameClass(HINSTANCE instance) {
  LoadStringW(instance, IDS_FRAME_CLASS, frameClassName, 100);

  WNDCLASSEXW cls;
  cls.style = CS_HREDRAW | CS_VREDRAW;
  cls.lpfnWndProc = MainWndProc;
  cls.hInstance = instance;
  cls.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_LARGE));
  cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  cls.hbrBackground = COLOR_WINDOW + 1;
  cls.lpszClassName = frameClassName;
  cls.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SMALL));
  return RegisterClassExW(&cls);
}

bool CreateFrameWindow(HINSTANCE instance, int) {
  const FrameOrigin origin = CenteredFrameOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  HWND frame = CreateWindowExW(0, frameClassName, L"商家客户端", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, origin.x,
                               origin.y, kFrameWidth, kFrameHeight, nullptr, nullptr, instance, nullptr);
  if (!frame) return false;
  // The frame opens maximised whatever the caller asked for.
  ShowWindow(frame, SW_SHOWMAXIMIZED);
  UpdateWindow(frame);
  return true;
}

void FocusBrowserOnUiThread(CefRefPtr<CefBrowser> browser) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, CefCreateClosureTask([browser] { FocusBrowserOnUiThread(browser); }));
    return;
  }
  if (mainClient) browser->GetHost()->SetFocus(true);
}
