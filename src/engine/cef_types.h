// Plain values and settings that cross the engine boundary.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/cef_string.h"
#include "platform/win_types.h"

enum CefThreadId { TID_UI = 0, TID_FILE, TID_IO };

enum cef_errorcode_t {
  ERR_NONE = 0,
  ERR_ABORTED = -3,
  ERR_UNKNOWN_URL_SCHEME = -302,
};

enum cef_termination_status_t {
  TS_ABNORMAL_TERMINATION,
  TS_PROCESS_WAS_KILLED,
  TS_PROCESS_CRASHED,
};

enum CefProcessId { PID_BROWSER, PID_RENDERER };

enum cef_navigation_type_t {
  NAVIGATION_LINK_CLICKED,
  NAVIGATION_FORM_SUBMITTED,
  NAVIGATION_BACK_FORWARD,
  NAVIGATION_RELOAD,
  NAVIGATION_FORM_RESUBMITTED,
  NAVIGATION_OTHER,
};

enum cef_context_menu_type_flags_t {
  CM_TYPEFLAG_NONE = 0,
  CM_TYPEFLAG_PAGE = 1 << 0,
  CM_TYPEFLAG_FRAME = 1 << 1,
  CM_TYPEFLAG_LINK = 1 << 2,
  CM_TYPEFLAG_MEDIA = 1 << 3,
  CM_TYPEFLAG_SELECTION = 1 << 4,
  CM_TYPEFLAG_EDITABLE = 1 << 5,
};

enum cef_menu_id_t {
  MENU_ID_BACK = 100,
  MENU_ID_FORWARD = 101,
  MENU_ID_RELOAD = 102,
  MENU_ID_STOPLOAD = 104,
  MENU_ID_UNDO = 110,
  MENU_ID_REDO = 111,
  MENU_ID_CUT = 112,
  MENU_ID_COPY = 113,
  MENU_ID_PASTE = 114,
  MENU_ID_DELETE = 115,
  MENU_ID_SELECT_ALL = 116,
  MENU_ID_PRINT = 131,
  MENU_ID_VIEW_SOURCE = 132,
  // The first of the ids the system gives commands of its own.
  MENU_ID_USER_FIRST = 26500,
};

enum cef_event_flags_t {
  EVENTFLAG_NONE = 0,
  EVENTFLAG_SHIFT_DOWN = 1 << 1,
  EVENTFLAG_CONTROL_DOWN = 1 << 2,
  EVENTFLAG_ALT_DOWN = 1 << 3,
};

enum cef_key_event_type_t {
  KEYEVENT_RAWKEYDOWN = 0,
  KEYEVENT_KEYDOWN = 1,
  KEYEVENT_KEYUP = 2,
  KEYEVENT_CHAR = 3,
};

struct CefKeyEvent {
  cef_key_event_type_t type = KEYEVENT_RAWKEYDOWN;
  uint32_t modifiers = 0;
  int windows_key_code = 0;
  int native_key_code = 0;
  int is_system_key = 0;
  char16_t character = 0;
  char16_t unmodified_character = 0;
  int focus_on_editable_field = 0;
};

using CefEventHandle = void*;

enum cef_drag_operations_mask_t {
  DRAG_OPERATION_NONE = 0,
  DRAG_OPERATION_COPY = 1,
  DRAG_OPERATION_LINK = 2,
  DRAG_OPERATION_GENERIC = 4,
  DRAG_OPERATION_PRIVATE = 8,
  DRAG_OPERATION_MOVE = 16,
  DRAG_OPERATION_DELETE = 32,
};
using CefDragOperationsMask = uint32_t;
using DragOperationsMask = CefDragOperationsMask;
using DragOperation = CefDragOperationsMask;

enum cef_jsdialog_type_t { JSDIALOGTYPE_ALERT, JSDIALOGTYPE_CONFIRM, JSDIALOGTYPE_PROMPT };

enum cef_file_dialog_mode_t { FILE_DIALOG_OPEN, FILE_DIALOG_OPEN_MULTIPLE, FILE_DIALOG_SAVE };

enum cef_paint_element_type_t { PET_VIEW, PET_POPUP };
enum cef_cursor_type_t { CT_POINTER };

struct CefRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const CefRect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};
using RectList = std::vector<CefRect>;

struct CefScreenInfo {
  float device_scale_factor = 1;
  int depth = 0;
  CefRect rect;
  CefRect available_rect;
};

using CefCursorHandle = void*;
struct CefCursorInfo {
  int hotspot_x = 0, hotspot_y = 0;
};

struct CefPopupFeatures {
  int x = 0, xSet = 0, y = 0, ySet = 0, width = 0, widthSet = 0, height = 0, heightSet = 0;
};

struct CefWindowInfo {
  HWND parent_window = nullptr;
  DWORD style = 0;
  int x = 0, y = 0, width = 0, height = 0;
  int windowless_rendering_enabled = 0;

  void SetAsChild(HWND parent, const RECT& rect) {
    style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE;
    parent_window = parent;
    x = rect.left;
    y = rect.top;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
  }
  // A top-level window of its own; CW_USEDEFAULT leaves a value to the window system.
  void SetAsPopup(HWND parent) {
    style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE;
    parent_window = parent;
    x = y = width = height = CW_USEDEFAULT;
  }
};

struct CefBrowserSettings {};

struct CefSettings {
  int no_sandbox = 0;
  int multi_threaded_message_loop = 0;
  int windowless_rendering_enabled = 0;
  CefString cache_path;
  // How the program names itself to the desktop: its id (its desktop entry and icon, the toolkit's
  // application name) and the name people read (the sender of its notifications). Empty: the
  // executable's name for both.
  CefString application_id;
  CefString application_name;
  // The label of a notification's default action, where the desktop shows one; empty: Chromium's.
  CefString notification_action_label;
  // The title of the one notification that stands for those a site sent past the rate a desktop shows,
  // "%d" standing for how many there were; empty: an English one.
  CefString notification_overflow_text;
};

struct CefMainArgs {
  CefMainArgs() = default;
  explicit CefMainArgs(HINSTANCE instance) : instance(instance) {}
  HINSTANCE instance = nullptr;
};
