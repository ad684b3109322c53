/*
 * Reads the current directory when CaptureStartupDirectory is called and keeps it in a
 * function-local static; before that call, StartupDirectory returns an empty string.
 */
#include "client/startup_directory.h"

#include <vector>

#include "platform/win_api.h"

namespace {
std::string& StartupDirectoryStorage() {
  static std::string directory;
  return directory;
}
}  // namespace

std::string StartupDirectory() { return StartupDirectoryStorage(); }

void CaptureStartupDirectory() {
  std::vector<char> buffer(MAX_PATH, '\0');
  const char* cwd = _getcwd(buffer.data(), MAX_PATH);
  StartupDirectoryStorage() = cwd ? std::string(cwd) : std::string();
}
