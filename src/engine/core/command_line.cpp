// The one editor of the engine's switches: a list of words, of which those with leading dashes are switches.
#include <sstream>
#include <vector>

#include "engine/cef_command_line.h"

namespace {

bool IsFeatureList(const std::string& name) { return name == "enable-features" || name == "disable-features"; }

class SwitchList : public CefCommandLine {
 public:
  void InitFromString(const CefString& switches) override {
    words_.clear();
    std::istringstream in(switches.ToString());
    for (std::string word; in >> word;) words_.push_back(word);
  }

  CefString GetCommandLineString() override {
    std::string joined;
    for (const std::string& word : words_) joined += (joined.empty() ? "" : " ") + word;
    return joined;
  }

  bool HasSwitch(const CefString& name) override { return Last(name.ToString()) != nullptr; }

  CefString GetSwitchValue(const CefString& name) override {
    const std::string* word = Last(name.ToString());
    if (!word) return CefString();
    const size_t equals = word->find('=');
    return equals == std::string::npos ? std::string() : word->substr(equals + 1);
  }

  void AppendSwitch(const CefString& name) override { words_.push_back("--" + name.ToString()); }

  void AppendSwitchWithValue(const CefString& name, const CefString& value) override {
    const std::string key = name.ToString();
    std::string* list = IsFeatureList(key) ? Last(key) : nullptr;
    if (!list) {
      words_.push_back("--" + key + "=" + value.ToString());
      return;
    }
    if (list->find('=') == std::string::npos) *list += "=";
    if (list->back() != '=') *list += ",";
    *list += value.ToString();
  }

 private:
  // The last word that gives switch |name|, with or without a value.
  std::string* Last(const std::string& name) {
    const std::string bare = "--" + name;
    for (auto it = words_.rbegin(); it != words_.rend(); ++it) {
      if (*it == bare || it->rfind(bare + "=", 0) == 0) return &*it;
    }
    return nullptr;
  }

  std::vector<std::string> words_;
  IMPLEMENT_REFCOUNTING(SwitchList);
};

}  // namespace

CefRefPtr<CefCommandLine> CefCommandLine::CreateCommandLine() { return new SwitchList; }
