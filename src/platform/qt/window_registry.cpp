#include <map>
#include <memory>
#include <unordered_map>

#include "platform/qt/platform_window.h"
#include "platform/win_api.h"

namespace {

// Handles stay valid as keys after their window goes, so a stale handle is
// refused rather than dereferenced, as on the system this code was written for.
std::unordered_map<HWND, std::unique_ptr<PlatformWindow>>& Windows() {
  static std::unordered_map<HWND, std::unique_ptr<PlatformWindow>> windows;
  return windows;
}

std::map<std::wstring, WindowClass>& Classes() {
  static std::map<std::wstring, WindowClass> classes;
  return classes;
}

}  // namespace

PlatformWindow* LiveWindow(HWND hwnd) {
  auto it = Windows().find(hwnd);
  if (it == Windows().end() || it->second->destroyed || !it->second->widget) return nullptr;
  return it->second.get();
}

QWidget* WidgetOf(HWND hwnd) {
  PlatformWindow* window = LiveWindow(hwnd);
  return window ? window->widget.data() : nullptr;
}

HWND RegisterWindow(QWidget* widget, WNDPROC proc) {
  auto window = std::make_unique<PlatformWindow>();
  window->widget = widget;
  window->proc = proc;
  HWND hwnd = window.get();
  Windows().emplace(hwnd, std::move(window));
  QObject::connect(widget, &QObject::destroyed, [hwnd] { ForgetWindow(hwnd); });
  return hwnd;
}

void ForgetWindow(HWND hwnd) {
  auto it = Windows().find(hwnd);
  if (it != Windows().end()) it->second->destroyed = true;
}

HWND HandleOf(QWidget* widget) {
  for (auto& [hwnd, window] : Windows()) {
    if (!window->destroyed && window->widget == widget) return hwnd;
  }
  return nullptr;
}

HWND AdoptWidget(QWidget* widget) {
  if (HWND existing = HandleOf(widget)) return existing;
  return RegisterWindow(widget, nullptr);
}

const WindowClass* FindWindowClass(const wchar_t* name) {
  auto it = Classes().find(name ? std::wstring(name) : std::wstring());
  return it == Classes().end() ? nullptr : &it->second;
}

ATOM RegisterClassExW(const WNDCLASSEXW* cls) {
  if (!cls || !cls->lpszClassName || !cls->lpfnWndProc) return 0;
  WindowClass entry{cls->lpszClassName, cls->lpfnWndProc, cls->hIcon, cls->hbrBackground};
  auto [it, inserted] = Classes().emplace(entry.name, entry);
  return inserted ? static_cast<ATOM>(Classes().size()) : 0;
}

BOOL IsWindow(HWND hwnd) { return LiveWindow(hwnd) != nullptr; }
