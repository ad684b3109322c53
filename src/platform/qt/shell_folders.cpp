#include <QDir>
#include <QStandardPaths>
#include <unistd.h>

#include "platform/win_api.h"

HRESULT SHGetFolderPathW(HWND, int folder, HANDLE, DWORD, LPWSTR path) {
  if (!path || ((folder & 0xFF) != CSIDL_PERSONAL && (folder & 0xFF) != CSIDL_APPDATA)) return E_FAIL;
  path[0] = L'\0';
  // The user's configuration folder ($XDG_CONFIG_HOME) is where a program keeps its settings.
  const QString documents = QStandardPaths::writableLocation((folder & 0xFF) == CSIDL_APPDATA
                                                                  ? QStandardPaths::GenericConfigLocation
                                                                  : QStandardPaths::DocumentsLocation);
  if (documents.isEmpty()) return E_FAIL;
  // The configuration folder is there whenever it is asked for, as a program's settings folder always is.
  if ((folder & CSIDL_FLAG_CREATE || (folder & 0xFF) == CSIDL_APPDATA) && !QDir().mkpath(documents)) return E_FAIL;
  if (!QDir(documents).exists()) return E_FAIL;
  const std::wstring wide = QDir::cleanPath(documents).toStdWString();
  if (wide.size() >= static_cast<size_t>(MAX_PATH)) return E_FAIL;
  wide.copy(path, wide.size());
  path[wide.size()] = L'\0';
  return S_OK;
}

char* _getcwd(char* buffer, int maxlen) {
  if (!buffer || maxlen <= 0) return nullptr;
  return ::getcwd(buffer, static_cast<size_t>(maxlen));
}
