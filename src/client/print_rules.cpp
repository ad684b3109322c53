/*
 * Keeps a print queue for each paper key, in memory and in one section of an ini file. The
 * constructor loads the file once; lookups then read only the map, while changes go to the file
 * first. The queue last used for each paper is remembered apart from the rules and is not written
 * to the file.
 */
#include "client/print_rules.h"

#include <vector>

#include "engine/cef_string.h"
#include "platform/win_api.h"

namespace {

constexpr wchar_t kSection[] = L"direct";
// Enough for every paper size a merchant prints, many times over.
constexpr DWORD kNamesRoom = 16 * 1024;
constexpr DWORD kValueRoom = 1024;

}  // namespace

PrintRules::PrintRules(std::wstring file) : file_(std::move(file)) { Load(); }

// Empty when the folder cannot be found; the rules then live only in memory.
std::wstring PrintRules::DefaultFile() {
  std::vector<wchar_t> folder(MAX_PATH, L'\0');
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder.data())))
    return std::wstring();
  return std::wstring(folder.data()) + L"/merchpane/print-rules.ini";
}

void PrintRules::Load() {
  if (file_.empty()) return;
  std::vector<wchar_t> names(kNamesRoom, L'\0');
  const DWORD length = GetPrivateProfileStringW(kSection, nullptr, L"", names.data(), kNamesRoom, file_.c_str());
  // A null key name asks for all names in the section, each ended by a NUL: after "A4" the step is
  // 2 + 1 characters.
  for (const wchar_t* name = names.data(); name < names.data() + length && *name; name += wcslen(name) + 1) {
    std::vector<wchar_t> queue(kValueRoom, L'\0');
    GetPrivateProfileStringW(kSection, name, L"", queue.data(), kValueRoom, file_.c_str());
    if (queue[0]) rules_[CefString(name).ToString()] = CefString(queue.data()).ToString();
  }
}

std::string PrintRules::QueueFor(const std::string& paperKey) const {
  const auto found = rules_.find(paperKey);
  return found != rules_.end() ? found->second : std::string();
}

bool PrintRules::Set(const std::string& paperKey, const std::string& queue) {
  if (paperKey.empty() || queue.empty()) return false;
  // A failed write returns before the map changes, so memory never holds a rule the file refused.
  if (!file_.empty() && !WritePrivateProfileStringW(kSection, CefString(paperKey).ToWString().c_str(),
                                                    CefString(queue).ToWString().c_str(), file_.c_str()))
    return false;
  rules_[paperKey] = queue;
  return true;
}

bool PrintRules::Remove(const std::string& paperKey) {
  // A null value deletes the key from the file.
  if (!file_.empty() && !WritePrivateProfileStringW(kSection, CefString(paperKey).ToWString().c_str(), nullptr, file_.c_str()))
    return false;
  rules_.erase(paperKey);
  return true;
}

// The result tells "never printed" from an empty queue, which Printed can record.
bool PrintRules::LastQueue(const std::string& paperKey, std::string& queue) const {
  const auto found = lastQueues_.find(paperKey);
  if (found == lastQueues_.end()) return false;
  queue = found->second;
  return true;
}

void PrintRules::Printed(const std::string& paperKey, const std::string& queue, const std::string& file) {
  lastQueues_[paperKey] = queue;
  // Without a queue, the file's folder is kept: "/a/b/c.pdf" gives "/a/b".
  if (queue.empty()) lastFolder_ = file.substr(0, file.find_last_of('/'));
}
