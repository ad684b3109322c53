// The space-bar hook, standard dialogs, and the geolocation and drag policies.
#include "client/shell_client.h"
#include "engine/cef_parser.h"

namespace {

constexpr int kSpaceKey = 32;

std::u16string LowerAscii(std::u16string text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return text;
}

std::u16string HostOf(const std::string& url) {
  CefURLParts parts;
  if (!CefParseURL(CefString(url), parts)) return std::u16string();
  return LowerAscii(parts.host.ToString16());
}

// The merchant service's own host; an address without a host is another's.
bool OnStartHost(const std::string& url, const std::string& startUrl) {
  const std::u16string host = HostOf(url);
  return !host.empty() && host == HostOf(startUrl);
}

}  // namespace

bool ShellClient::OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event, CefEventHandle, bool*) {
  if (event.focus_on_editable_field) return false;
  if (event.windows_key_code != kSpaceKey) return false;
  if (event.type == KEYEVENT_RAWKEYDOWN) {
    if (CefRefPtr<CefFrame> frame = browser->GetMainFrame())
      frame->ExecuteJavaScript("alert('You pressed the space bar!');", "", 0);
  }
  return true;
}

bool ShellClient::OnKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event, CefEventHandle) {
  // The reload keys of a browser, where the page left them alone: F5 and Ctrl+R, not with Alt, and not
  // Ctrl+F5.
  constexpr int kF5 = 0x74, kR = 'R';
  if (event.type != KEYEVENT_RAWKEYDOWN || !browser || (event.modifiers & EVENTFLAG_ALT_DOWN)) return false;
  const bool control = event.modifiers & EVENTFLAG_CONTROL_DOWN;
  const bool reload = (event.windows_key_code == kF5 && !control) || (event.windows_key_code == kR && control);
  if (reload) browser->Reload();
  return reload;
}

bool ShellClient::OnJSDialog(CefRefPtr<CefBrowser>, const CefString&, const CefString&, cef_jsdialog_type_t,
                             const CefString&, const CefString&, CefRefPtr<CefJSDialogCallback>, bool&) {
  return false;
}

bool ShellClient::OnBeforeUnloadDialog(CefRefPtr<CefBrowser>, const CefString&, bool,
                                       CefRefPtr<CefJSDialogCallback>) {
  return false;
}

void ShellClient::OnResetDialogState(CefRefPtr<CefBrowser>) {}

bool ShellClient::OnFileDialog(CefRefPtr<CefBrowser>, cef_file_dialog_mode_t, const CefString&, const CefString&,
                               const std::vector<CefString>&, CefRefPtr<CefFileDialogCallback>) {
  return false;
}

bool ShellClient::OnRequestGeolocationPermission(CefRefPtr<CefBrowser>, const CefString& requestingUrl, int,
                                                 CefRefPtr<CefGeolocationCallback> callback) {
  callback->Continue(OnStartHost(requestingUrl.ToString(), StartUrl()));
  return true;
}

// The merchant service's own pages may notify the merchant and chime for a new order without a click,
// by the same rule as geolocation; other hosts get neither, without a prompt.
bool ShellClient::OnShowPermissionPrompt(CefRefPtr<CefBrowser>, uint64_t, const CefString& requestingOrigin,
                                         uint32_t requestedPermissions, CefRefPtr<CefPermissionPromptCallback> callback) {
  constexpr uint32_t kGranted = CEF_PERMISSION_TYPE_AUTOPLAY | CEF_PERMISSION_TYPE_NOTIFICATIONS;
  const bool ownHost = OnStartHost(requestingOrigin.ToString(), StartUrl());
  const bool onlyGranted = requestedPermissions != 0 && (requestedPermissions & ~kGranted) == 0;
  callback->Continue(ownHost && onlyGranted ? CEF_PERMISSION_RESULT_ACCEPT : CEF_PERMISSION_RESULT_DENY);
  return true;
}

bool ShellClient::OnDragEnter(CefRefPtr<CefBrowser>, CefRefPtr<CefDragData>, CefDragOperationsMask mask) {
  return (mask & DRAG_OPERATION_LINK) != 0;
}
