// String table and icons of the executable.
#include <QGuiApplication>
#include <QIcon>
#include <map>
#include <memory>

#include "platform/qt/platform_window.h"
#include "platform/resource_table.h"
#include "platform/win_api.h"

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int bufferMax) {
  const wchar_t* text = ResourceString(id);
  if (!text || !buffer || bufferMax <= 0) return 0;
  int n = 0;
  for (; text[n] && n < bufferMax - 1; ++n) buffer[n] = text[n];
  buffer[n] = L'\0';
  return n;
}

HICON LoadIconW(HINSTANCE, LPCWSTR name) {
  static std::map<uintptr_t, std::unique_ptr<QIcon>> icons;
  const auto id = reinterpret_cast<uintptr_t>(name);
  const char* path = ResourceIconPath(static_cast<UINT>(id));
  if (!path || !qGuiApp) return nullptr;
  auto& icon = icons[id];
  if (!icon) icon = std::make_unique<QIcon>(QString::fromUtf8(path));
  if (icon->isNull()) return nullptr;
  return reinterpret_cast<HICON>(icon.get());
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR) {
  // Every widget starts with the arrow cursor already.
  return nullptr;
}
