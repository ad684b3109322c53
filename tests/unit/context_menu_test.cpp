#include "engine/cef_context_menu_handler.h"
#include "engine/cef_print_rules.h"
#include "system_test.h"

namespace {

class Params : public CefContextMenuParams {
 public:
  explicit Params(int flags) : flags_(flags) {}
  int GetTypeFlags() override { return flags_; }

 private:
  int flags_;
  IMPLEMENT_REFCOUNTING(Params);
};

class Model : public CefMenuModel {
 public:
  explicit Model(int count) : labels(count, u"orig") {}
  int GetCount() override { return static_cast<int>(labels.size()); }
  int GetCommandIdAt(int) override { return 0; }
  CefString GetLabelAt(int i) override { return labels.at(i); }
  bool SetLabelAt(int i, const CefString& label) override {
    if (i < 0 || i >= GetCount()) return false;
    labels[i] = label.ToString16();
    return true;
  }
  bool AddSeparator() override {
    labels.push_back(u"-");
    return true;
  }
  bool AddItem(int id, const CefString& label) override {
    labels.push_back(label.ToString16());
    added.push_back(id);
    return true;
  }
  std::vector<int> added;
  std::vector<std::u16string> labels;
  IMPLEMENT_REFCOUNTING(Model);
};

using Labels = std::vector<std::u16string>;
const Labels kEditable = {u"撤销", u"重做", u"orig", u"剪切", u"复制", u"粘贴", u"删除", u"orig", u"全选", u"orig"};
const Labels kSelection = {u"复制", u"orig", u"orig", u"orig", u"orig", u"orig", u"orig", u"orig", u"orig", u"orig"};
const Labels kPage = {u"返回", u"前进", u"orig", u"打印", u"查看源码", u"orig", u"orig", u"orig", u"orig", u"orig",
                     u"-",    u"打印设置…"};
const Labels kUnchanged(10, u"orig");

TEST(ContextMenu, TheFlagsChooseOneTableByPosition) {
  struct Case {
    int flags;
    const Labels& expected;
  } cases[] = {
      {CM_TYPEFLAG_PAGE | CM_TYPEFLAG_EDITABLE | CM_TYPEFLAG_SELECTION, kEditable},
      {CM_TYPEFLAG_EDITABLE, kEditable},
      {CM_TYPEFLAG_PAGE | CM_TYPEFLAG_SELECTION, kSelection},
      {CM_TYPEFLAG_PAGE, kPage},
      {CM_TYPEFLAG_PAGE | CM_TYPEFLAG_LINK | CM_TYPEFLAG_MEDIA | CM_TYPEFLAG_FRAME, kPage},
      {CM_TYPEFLAG_LINK | CM_TYPEFLAG_MEDIA | CM_TYPEFLAG_FRAME, kUnchanged},
      {CM_TYPEFLAG_NONE, kUnchanged},
  };
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  for (const Case& c : cases) {
    CefRefPtr<Model> model(new Model(10));
    client->OnBeforeContextMenu(nullptr, nullptr, new Params(c.flags), model.get());
    EXPECT_EQ(model->labels, c.expected) << "flags " << c.flags;
  }
}

TEST(ContextMenu, AShortMenuIsRelabelledAsFarAsItGoes) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  CefRefPtr<Model> model(new Model(4));
  client->OnBeforeContextMenu(nullptr, nullptr, new Params(CM_TYPEFLAG_EDITABLE), model.get());
  EXPECT_EQ(model->labels, (Labels{u"撤销", u"重做", u"orig", u"剪切"}));
  CefRefPtr<Model> empty(new Model(0));
  client->OnBeforeContextMenu(nullptr, nullptr, new Params(CM_TYPEFLAG_PAGE), empty.get());
  EXPECT_EQ(empty->labels, (Labels{u"-", u"打印设置…"}));
}

TEST(ContextMenu, EveryEngineCommandIsLeftToTheEngine) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  for (int id : {int{MENU_ID_BACK}, int{MENU_ID_PRINT}, int{MENU_ID_VIEW_SOURCE}, 0, -1, 26501})
    EXPECT_FALSE(client->OnContextMenuCommand(nullptr, nullptr, nullptr, id, EVENTFLAG_NONE));
}

TEST(ContextMenu, OnlyThePageMenuOffersThePrintSettingsAndItsCommandShowsThem) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  for (int flags : {int{CM_TYPEFLAG_EDITABLE}, CM_TYPEFLAG_PAGE | CM_TYPEFLAG_SELECTION}) {
    CefRefPtr<Model> model(new Model(10));
    client->OnBeforeContextMenu(nullptr, nullptr, new Params(flags), model.get());
    EXPECT_TRUE(model->added.empty()) << flags;
  }
  CefRefPtr<Model> page(new Model(5));
  client->OnBeforeContextMenu(nullptr, nullptr, new Params(CM_TYPEFLAG_PAGE), page.get());
  EXPECT_EQ(page->added, std::vector<int>{ShellClient::kPrintSettingsCommand});
  client->Rules().Set("100x150", "label");
  EXPECT_TRUE(client->OnContextMenuCommand(nullptr, nullptr, nullptr, ShellClient::kPrintSettingsCommand, EVENTFLAG_NONE));
  ASSERT_EQ(World().printRulesShown.size(), 1u);
  const std::vector<CefPrintRule> rules = World().printRulesShown[0]->GetRules();
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_EQ(rules[0].queue.ToString(), "label");
  World().printRulesShown[0]->RemoveRule("100x150");
  EXPECT_TRUE(client->Rules().All().empty());
}

}  // namespace
