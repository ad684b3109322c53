// Every browser here has a window of its own, so off-screen hooks answer neutrally.
#include "client/shell_client.h"

// False tells the engine that no value was supplied; this and the next three leave their output
// parameters untouched.
bool ShellClient::GetRootScreenRect(CefRefPtr<CefBrowser>, CefRect&) { return false; }
bool ShellClient::GetViewRect(CefRefPtr<CefBrowser>, CefRect&) { return false; }
bool ShellClient::GetScreenPoint(CefRefPtr<CefBrowser>, int, int, int&, int&) { return false; }
bool ShellClient::GetScreenInfo(CefRefPtr<CefBrowser>, CefScreenInfo&) { return false; }
void ShellClient::OnPopupShow(CefRefPtr<CefBrowser>, bool) {}
void ShellClient::OnPopupSize(CefRefPtr<CefBrowser>, const CefRect&) {}
// The pixels of a browser drawn off-screen would arrive here and be dropped, so it would show
// nothing.
void ShellClient::OnPaint(CefRefPtr<CefBrowser>, cef_paint_element_type_t, const RectList&, const void*, int, int) {}
void ShellClient::OnCursorChange(CefRefPtr<CefBrowser>, CefCursorHandle, cef_cursor_type_t, const CefCursorInfo&) {}
// False refuses the drag, as the engine expects when none was started.
bool ShellClient::StartDragging(CefRefPtr<CefBrowser>, CefRefPtr<CefDragData>, DragOperationsMask, int, int) {
  return false;
}
void ShellClient::UpdateDragCursor(CefRefPtr<CefBrowser>, DragOperation) {}
