#include "engine/cef_download_handler.h"
#include "system_test.h"

namespace {

class Callback : public CefBeforeDownloadCallback {
 public:
  void Continue(const CefString& path, bool showDialog) override {
    paths.push_back(path.ToString());
    dialogs.push_back(showDialog);
  }
  std::vector<std::string> paths;
  std::vector<bool> dialogs;
  IMPLEMENT_REFCOUNTING(Callback);
};

class DownloadsTest : public SystemTest {};

TEST_F(DownloadsTest, TheProposalIsAlwaysInsideDocuments) {
  const std::string longName(251, 'n');
  struct Case {
    std::string suggested, target;
  } cases[] = {
      {"report.xlsx", "/home/u/Documents/report.xlsx"},
      {"", "/home/u/Documents/"},
      {"月度报表.xlsx", "/home/u/Documents/月度报表.xlsx"},
      {"../../x.sh", "/home/u/Documents/x.sh"},
      {"/etc/passwd", "/home/u/Documents/passwd"},
      {"a/b.txt", "/home/u/Documents/b.txt"},
      {"..\\..\\win.bat", "/home/u/Documents/win.bat"},
      {"..", "/home/u/Documents/"},
      {".", "/home/u/Documents/"},
      {"...", "/home/u/Documents/..."},
      {"dir/..", "/home/u/Documents/"},
      {longName + ".txt", "/home/u/Documents/" + longName + ".txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShellClient::MakeDownloadTarget(c.suggested), c.target) << c.suggested;
}

TEST_F(DownloadsTest, WithoutDocumentsTheTargetIsEmptyAndTheDialogStillOpens) {
  World().documentsFails = true;
  EXPECT_EQ(ShellClient::MakeDownloadTarget("report.xlsx"), "");

  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  CefRefPtr<Callback> callback(new Callback);
  client->OnBeforeDownload(nullptr, nullptr, "report.xlsx", callback.get());
  EXPECT_EQ(callback->paths, std::vector<std::string>{""});
  EXPECT_EQ(callback->dialogs, std::vector<bool>{true});
}

TEST_F(DownloadsTest, EveryDownloadIsAnsweredOnceWithTheDialog) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  CefRefPtr<Callback> callback(new Callback);
  client->OnBeforeDownload(nullptr, nullptr, CefString(u"库存.csv"), callback.get());
  client->OnBeforeDownload(nullptr, nullptr, CefString(u"库存.csv"), callback.get());
  EXPECT_EQ(callback->paths, (std::vector<std::string>{"/home/u/Documents/库存.csv", "/home/u/Documents/库存.csv"}));
  EXPECT_EQ(callback->dialogs, (std::vector<bool>{true, true}));
}

}  // namespace
