// The page menu's "打印设置…": the merchant's print rules, to see and remove. Only he opens it, from the
// program's own menu; no page can reach the rules.
#include "client/shell_client.h"
#include "engine/cef_print_rules.h"

namespace {

class RulesSource : public CefPrintRulesSource {
 public:
  explicit RulesSource(CefRefPtr<ShellClient> client) : client_(std::move(client)) {}
  std::vector<CefPrintRule> GetRules() override {
    std::vector<CefPrintRule> rules;
    for (const auto& [paper, queue] : client_->Rules().All()) rules.push_back({paper, queue});
    return rules;
  }
  bool RemoveRule(const CefString& paperKey) override { return client_->Rules().Remove(paperKey.ToString()); }

 private:
  CefRefPtr<ShellClient> client_;
  IMPLEMENT_REFCOUNTING(RulesSource);
};

}  // namespace

void ShellClient::ShowPrintSettings(CefRefPtr<CefBrowser> browser) {
  CefShowPrintRules(browser, new RulesSource(this));
}
