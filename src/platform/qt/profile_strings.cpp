// The settings file calls, on Qt's INI settings: one small file, read and written whole.
#include <QSettings>
#include <QString>
#include <algorithm>

#include "platform/win_api.h"

namespace {

QString Wide(LPCWSTR text) { return text ? QString::fromWCharArray(text) : QString(); }

// Copies |text| into |out| as far as it fits, with its ending null; the characters copied, without it.
DWORD CopyOut(const std::wstring& text, LPWSTR out, DWORD size) {
  if (!out || size == 0) return 0;
  const DWORD n = static_cast<DWORD>(std::min<size_t>(text.size(), size - 1));
  std::copy_n(text.data(), n, out);
  out[n] = L'\0';
  return n;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR out, DWORD size,
                               LPCWSTR file) {
  if (!file || !section) return CopyOut(Wide(defaultValue).toStdWString(), out, size);
  QSettings settings(Wide(file), QSettings::IniFormat);
  settings.beginGroup(Wide(section));
  if (key) return CopyOut(settings.value(Wide(key), Wide(defaultValue)).toString().toStdWString(), out, size);
  // The names, each ended by a null, the list by another: only whole names, as far as they fit.
  if (!out || size < 2) return 0;
  std::wstring names;
  for (const QString& name : settings.childKeys()) {
    const std::wstring wide = name.toStdWString();
    if (names.size() + wide.size() + 2 > size) break;
    names += wide;
    names += L'\0';
  }
  std::copy(names.begin(), names.end(), out);
  out[names.size()] = L'\0';
  return static_cast<DWORD>(names.size());
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  if (!file || !section || !key) return 0;
  QSettings settings(Wide(file), QSettings::IniFormat);
  settings.beginGroup(Wide(section));
  if (value)
    settings.setValue(Wide(key), Wide(value));
  else
    settings.remove(Wide(key));
  settings.endGroup();
  settings.sync();
  return settings.status() == QSettings::NoError;
}
