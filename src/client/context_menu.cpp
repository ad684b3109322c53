// Chinese labels on the engine's default context menus, and the page menu's print settings.
#include "client/shell_client.h"

namespace {

struct MenuLabel {
  int index;
  const char16_t* label;
};

constexpr MenuLabel kEditableLabels[] = {
    {0, u"撤销"}, {1, u"重做"}, {3, u"剪切"}, {4, u"复制"}, {5, u"粘贴"}, {6, u"删除"}, {8, u"全选"},
};
constexpr MenuLabel kSelectionLabels[] = {{0, u"复制"}};
constexpr MenuLabel kPageLabels[] = {{0, u"返回"}, {1, u"前进"}, {3, u"打印"}, {4, u"查看源码"}};

template <size_t N>
void ApplyLabels(CefMenuModel& model, const MenuLabel (&table)[N]) {
  // A position past the end of a shorter menu is simply not relabelled.
  for (const MenuLabel& entry : table) model.SetLabelAt(entry.index, CefString(entry.label));
}

}  // namespace

void ShellClient::OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                      CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefMenuModel> model) {
  const int flags = params->GetTypeFlags();
  if (flags & CM_TYPEFLAG_EDITABLE)
    ApplyLabels(*model, kEditableLabels);
  else if (flags & CM_TYPEFLAG_SELECTION)
    ApplyLabels(*model, kSelectionLabels);
  else if (flags & CM_TYPEFLAG_PAGE) {
    ApplyLabels(*model, kPageLabels);
    // The merchant's print rules, beside Print.
    model->AddSeparator();
    model->AddItem(kPrintSettingsCommand, CefString(u"打印设置…"));
  }
}

bool ShellClient::OnContextMenuCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>,
                                       CefRefPtr<CefContextMenuParams>, int commandId, cef_event_flags_t) {
  if (commandId != kPrintSettingsCommand) return false;
  ShowPrintSettings(browser);
  return true;
}
