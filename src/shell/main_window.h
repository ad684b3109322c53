// The program's one top-level frame and its window procedure.
#pragma once

#include "client/shell_client.h"
#include "platform/win_api.h"

constexpr int kFrameWidth = 1057;
constexpr int kFrameHeight = 911;

// The one client, created at the frame's WM_CREATE and kept until the process exits.
extern CefRefPtr<ShellClient> mainClient;

struct FrameOrigin {
  int x;
  int y;
};
FrameOrigin CenteredFrameOrigin(int screenWidth, int screenHeight);

ATOM RegisterFrameClass(HINSTANCE instance);
bool CreateFrameWindow(HINSTANCE instance, int cmdShow);
LRESULT MainWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void FocusBrowserOnUiThread(CefRefPtr<CefBrowser> browser);
const wchar_t* FrameClassName();
