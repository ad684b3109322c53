// The merchant's print choices: paper sizes that go straight to a queue (kept across runs in the user's
// configuration folder), and where the last print of each size went in this run.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class PrintRules {
 public:
  // |file| is the settings file the rules are kept in; empty keeps them for this run only.
  explicit PrintRules(std::wstring file);

  // The folder the rules are kept in by default: merchpane's in the user's configuration folder.
  static std::wstring DefaultFile();

  // The queue prints of |paperKey| go to without asking; empty where none does.
  std::string QueueFor(const std::string& paperKey) const;
  // Each false where the rules file could not take the change, which then holds nowhere: no rule is shown
  // or used that the next run would not have, and none removed comes back.
  bool Set(const std::string& paperKey, const std::string& queue);
  bool Remove(const std::string& paperKey);
  // Every rule, by paper size.
  std::vector<std::pair<std::string, std::string>> All() const { return {rules_.begin(), rules_.end()}; }

  // Where the last print of |paperKey| went: a queue, or "" for a file; false where none did yet.
  bool LastQueue(const std::string& paperKey, std::string& queue) const;
  const std::string& LastFolder() const { return lastFolder_; }
  // |queue| empty: the print was written to |file|.
  void Printed(const std::string& paperKey, const std::string& queue, const std::string& file);

 private:
  void Load();

  const std::wstring file_;
  std::map<std::string, std::string> rules_;
  std::map<std::string, std::string> lastQueues_;
  std::string lastFolder_;
};
