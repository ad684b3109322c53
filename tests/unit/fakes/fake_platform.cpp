#include <algorithm>
#include <cstring>

#include "fake_world.h"
#include "platform/resource_table.h"

struct PlatformWindow {
  int n;
};

HWND FakeWindow(int n) {
  static PlatformWindow windows[16];
  windows[n].n = n;
  return &windows[n];
}

namespace {
WNDPROC registeredProc = nullptr;
}

ATOM RegisterClassExW(const WNDCLASSEXW* cls) {
  ++World().registeredClasses;
  registeredProc = cls->lpfnWndProc;
  return 1;
}

HWND CreateWindowExW(DWORD, LPCWSTR, LPCWSTR, DWORD, int x, int y, int w, int h, HWND, HMENU, HINSTANCE, void*) {
  World().windowCalls.push_back({"CreateWindowExW", nullptr, x, y, w, h, 0});
  if (World().createWindowFails) return nullptr;
  HWND frame = FakeWindow(1);
  if (!World().clientRects.count(frame)) World().clientRects[frame] = RECT{0, 0, w - 16, h - 39};
  registeredProc(frame, WM_CREATE, 0, 0);
  return frame;
}

LRESULT DefWindowProcW(HWND, UINT msg, WPARAM, LPARAM) {
  World().defaultProcessed.push_back(msg);
  return 12345;  // marks the default processing
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return registeredProc ? registeredProc(hwnd, msg, w, l) : 0; }
BOOL DestroyWindow(HWND) { return 1; }
BOOL IsWindow(HWND hwnd) { return hwnd != nullptr; }

BOOL ShowWindow(HWND hwnd, int cmd) {
  World().windowCalls.push_back({"ShowWindow", hwnd, 0, 0, 0, 0, static_cast<unsigned>(cmd)});
  return 0;
}
BOOL UpdateWindow(HWND hwnd) {
  World().windowCalls.push_back({"UpdateWindow", hwnd, 0, 0, 0, 0, 0});
  return 1;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  auto it = World().clientRects.find(hwnd);
  *rect = it == World().clientRects.end() ? RECT{} : it->second;
  return it != World().clientRects.end();
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  World().windowCalls.push_back({"SetWindowPos", hwnd, x, y, cx, cy, flags});
  return 1;
}

struct PlatformDeferBatch {
  int count;
};
HDWP BeginDeferWindowPos(int count) {
  World().windowCalls.push_back({"BeginDeferWindowPos", nullptr, 0, 0, 0, 0, static_cast<unsigned>(count)});
  return new PlatformDeferBatch{count};
}
HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  World().windowCalls.push_back({"DeferWindowPos", hwnd, x, y, cx, cy, flags});
  return batch;
}
BOOL EndDeferWindowPos(HDWP batch) {
  World().windowCalls.push_back({"EndDeferWindowPos", nullptr, 0, 0, 0, 0, 0});
  delete batch;
  return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT*) {
  World().windowCalls.push_back({"BeginPaint", hwnd, 0, 0, 0, 0, 0});
  return nullptr;
}
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT*) {
  World().windowCalls.push_back({"EndPaint", hwnd, 0, 0, 0, 0, 0});
  return 1;
}

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  World().boxes.push_back({text, caption, type, owner});
  return World().messageBoxAnswer;
}

int GetSystemMetrics(int index) { return index == SM_CXSCREEN ? World().screenWidth : World().screenHeight; }

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int max) {
  ++World().stringLoads;
  const wchar_t* text = ResourceString(id);
  if (!text) return 0;
  int n = 0;
  for (; text[n] && n < max - 1; ++n) buffer[n] = text[n];
  buffer[n] = 0;
  return n;
}

HICON LoadIconW(HINSTANCE, LPCWSTR) { return nullptr; }
HCURSOR LoadCursorW(HINSTANCE, LPCWSTR) { return nullptr; }

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
  if ((folder & 0xFF) == CSIDL_APPDATA) {
    std::wcscpy(path, World().config.c_str());
    return S_OK;
  }
  if (World().documentsFails || folder != (CSIDL_PERSONAL | CSIDL_FLAG_CREATE)) return E_FAIL;
  std::wcscpy(path, World().documents.c_str());
  return S_OK;
}

char* _getcwd(char* buffer, int maxlen) {
  ++World().cwdReads;
  if (World().cwdFails || static_cast<int>(World().cwd.size()) >= maxlen) return nullptr;
  std::strcpy(buffer, World().cwd.c_str());
  return buffer;
}

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR out, DWORD size,
                               LPCWSTR file) {
  const auto& keys = World().profiles[file][section];
  std::wstring text;
  if (!key) {
    for (const auto& entry : keys) text += entry.first + L'\0';
  } else {
    const auto found = keys.find(key);
    text = found != keys.end() ? found->second : std::wstring(defaultValue ? defaultValue : L"");
  }
  const DWORD n = static_cast<DWORD>(std::min<size_t>(text.size(), size - 1));
  std::copy_n(text.data(), n, out);
  out[n] = L'\0';
  return n;
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  if (World().profilesFull) return 0;
  auto& keys = World().profiles[file][section];
  if (value)
    keys[key] = value;
  else
    keys.erase(key);
  return 1;
}
