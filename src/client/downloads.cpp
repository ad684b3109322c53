// Downloads are proposed into Documents; the save dialog has the last word.
#include <vector>

#include "client/shell_client.h"
#include "platform/win_api.h"

namespace {

// The suggested name comes from the server: keep only its last component so
// the proposal can never leave the Documents folder.
std::string BareFileName(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  std::string bare = slash == std::string::npos ? name : name.substr(slash + 1);
  if (bare == "." || bare == "..") bare.clear();
  return bare;
}

}  // namespace

std::string ShellClient::MakeDownloadTarget(const std::string& suggestedName) {
  std::vector<wchar_t> folder(MAX_PATH, L'\0');
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                              folder.data())))
    return std::string();
  return CefString(folder.data()).ToString() + "/" + BareFileName(suggestedName);
}

void ShellClient::OnBeforeDownload(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem>,
                                   const CefString& suggestedName, CefRefPtr<CefBeforeDownloadCallback> callback) {
  callback->Continue(CefString(MakeDownloadTarget(suggestedName.ToString())), true);
}

void ShellClient::OnDownloadUpdated(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem>,
                                    CefRefPtr<CefDownloadItemCallback>) {}
