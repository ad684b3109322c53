// The client's default answers: no handler of any kind.
#include "engine/cef_client.h"
#include "engine/cef_context_menu_handler.h"
#include "engine/cef_dialog_handler.h"
#include "engine/cef_display_handler.h"
#include "engine/cef_download_handler.h"
#include "engine/cef_drag_handler.h"
#include "engine/cef_geolocation_handler.h"
#include "engine/cef_jsdialog_handler.h"
#include "engine/cef_keyboard_handler.h"
#include "engine/cef_life_span_handler.h"
#include "engine/cef_load_handler.h"
#include "engine/cef_permission_handler.h"
#include "engine/cef_print_policy_handler.h"
#include "engine/cef_render_handler.h"
#include "engine/cef_request_handler.h"

CefRefPtr<CefContextMenuHandler> CefClient::GetContextMenuHandler() { return nullptr; }
CefRefPtr<CefDialogHandler> CefClient::GetDialogHandler() { return nullptr; }
CefRefPtr<CefDisplayHandler> CefClient::GetDisplayHandler() { return nullptr; }
CefRefPtr<CefDownloadHandler> CefClient::GetDownloadHandler() { return nullptr; }
CefRefPtr<CefDragHandler> CefClient::GetDragHandler() { return nullptr; }
CefRefPtr<CefFocusHandler> CefClient::GetFocusHandler() { return nullptr; }
CefRefPtr<CefGeolocationHandler> CefClient::GetGeolocationHandler() { return nullptr; }
CefRefPtr<CefJSDialogHandler> CefClient::GetJSDialogHandler() { return nullptr; }
CefRefPtr<CefKeyboardHandler> CefClient::GetKeyboardHandler() { return nullptr; }
CefRefPtr<CefLifeSpanHandler> CefClient::GetLifeSpanHandler() { return nullptr; }
CefRefPtr<CefLoadHandler> CefClient::GetLoadHandler() { return nullptr; }
CefRefPtr<CefPermissionHandler> CefClient::GetPermissionHandler() { return nullptr; }
CefRefPtr<CefPrintPolicyHandler> CefClient::GetPrintPolicyHandler() { return nullptr; }
CefRefPtr<CefRenderHandler> CefClient::GetRenderHandler() { return nullptr; }
CefRefPtr<CefRequestHandler> CefClient::GetRequestHandler() { return nullptr; }

#include "engine/cef_app.h"

CefRefPtr<CefLoadHandler> CefRenderProcessHandler::GetLoadHandler() { return nullptr; }
