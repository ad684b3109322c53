#include "platform/resource_table.h"
#include "resources/resource_ids.h"

const wchar_t* ResourceString(UINT id) {
  switch (id) {
    case IDS_APP_TITLE: return L"merchpane";
    case IDS_FRAME_CLASS: return L"MERCHPANE";
    case IDS_OSR_WIDGET_CLASS: return L"MERCHPANE-OSR-WIDGET";
    default: return nullptr;
  }
}

const char* ResourceIconPath(UINT id) {
  switch (id) {
    case IDI_LARGE:
    case IDI_SMALL: return ":/merchpane/merchpane.png";
    default: return nullptr;
  }
}
