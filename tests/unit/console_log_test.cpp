#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/console_record.h"
#include "client/startup_directory.h"
#include "system_test.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(ConsoleRecord, IsFourCrLfLinesByteForByte) {
  struct Case {
    std::string message, source;
    int line;
    std::string record;
  } cases[] = {
      {"x is not defined", "app.js", 12,
       "Message: x is not defined\r\nSource: app.js\r\nLine: 12\r\n-----------------------\r\n"},
      {"", "", 0, "Message: \r\nSource: \r\nLine: 0\r\n-----------------------\r\n"},
      {"a\nb\rc", "s\n", -7, "Message: a\r\nb\rc\r\nSource: s\r\n\r\nLine: -7\r\n-----------------------\r\n"},
      {"订单", "页.js", 2147483647,
       "Message: \xE8\xAE\xA2\xE5\x8D\x95\r\nSource: \xE9\xA1\xB5.js\r\nLine: 2147483647\r\n-----------------------\r\n"},
      {std::string("a\0b", 3), "s", 1, "Message: a\0b\r\nSource: s\r\nLine: 1\r\n-----------------------\r\n"s},
  };
  for (const Case& c : cases) EXPECT_EQ(ComposeConsoleRecord(c.message, c.source, c.line), c.record);
}

class ConsoleLogTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    dir = fs::temp_directory_path() / ("console-log-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    World().cwd = dir.string();
    CaptureStartupDirectory();
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
    SystemTest::TearDown();
  }
  std::string Log() const {
    std::ifstream in(dir / "console.log", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir;
};

TEST_F(ConsoleLogTest, MessagesOfEveryBrowserAppendToTheStartupDirectorysLog) {
  { std::ofstream(dir / "console.log", std::ios::binary) << "earlier run\r\n"; }
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  const std::u16string broken = {u'o', 0xD800, u'k'};
  EXPECT_FALSE(client->OnConsoleMessage(Browser(1, false).get(), CefString(u"第一\n行"), "http://a/x.js", 3));
  EXPECT_FALSE(client->OnConsoleMessage(Browser(2, true).get(), CefString(broken), CefString(), 0));
  EXPECT_EQ(Log(), "earlier run\r\n"
                   "Message: \xE7\xAC\xAC\xE4\xB8\x80\r\n\xE8\xA1\x8C\r\nSource: http://a/x.js\r\nLine: 3\r\n"
                   "-----------------------\r\n"
                   "Message: o\xEF\xBF\xBDk\r\nSource: \r\nLine: 0\r\n-----------------------\r\n");
}

TEST_F(ConsoleLogTest, AMovedCurrentDirectoryDoesNotMoveTheLog) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  const fs::path before = fs::current_path();
  fs::current_path(fs::temp_directory_path());
  client->OnConsoleMessage(nullptr, "m", "s", 1);
  fs::current_path(before);
  EXPECT_NE(Log().find("Message: m\r\n"), std::string::npos);
}

TEST_F(ConsoleLogTest, AnUnwritableDirectoryDropsTheMessageAndTheNextOneTriesAgain) {
  // A file where the directory should be cannot be written into, even by root.
  const fs::path blocked = dir / "blocked";
  { std::ofstream(blocked) << "not a directory"; }
  World().cwd = blocked.string();
  CaptureStartupDirectory();
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  EXPECT_FALSE(client->OnConsoleMessage(nullptr, "lost", "", 1));

  fs::remove(blocked);
  fs::create_directory(blocked);
  client->OnConsoleMessage(nullptr, "kept", "", 2);
  std::ifstream in(blocked / "console.log", std::ios::binary);
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_EQ(log.str(), "Message: kept\r\nSource: \r\nLine: 2\r\n-----------------------\r\n");
}

TEST_F(ConsoleLogTest, AMissingDirectoryDropsTheMessageSilently) {
  World().cwd = (dir / "gone").string();
  CaptureStartupDirectory();
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  EXPECT_FALSE(client->OnConsoleMessage(nullptr, "lost", "", 1));
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

TEST_F(ConsoleLogTest, WithoutAStartupDirectoryTheCurrentDirectoryIsUsedNotTheRoot) {
  World().cwdFails = true;
  CaptureStartupDirectory();
  EXPECT_EQ(StartupDirectory(), "");
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  client->OnConsoleMessage(nullptr, "here", "", 1);
  fs::current_path(before);
  EXPECT_NE(Log().find("Message: here"), std::string::npos);
}

TEST_F(ConsoleLogTest, AFifoOrOtherNonRegularFileIsSkippedWithoutWaiting) {
  const fs::path fifo = dir / "console.log";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  // No reader: opening to write would wait forever.
  EXPECT_FALSE(client->OnConsoleMessage(nullptr, "lost", "", 1));
  // With a reader, it would hand the record to whoever listens; it is still no log file.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_FALSE(client->OnConsoleMessage(nullptr, "lost", "", 2));
  char buffer[64];
  EXPECT_LE(::read(reader, buffer, sizeof buffer), 0);
  ::close(reader);
  EXPECT_FALSE(AppendRecord("/dev/null", "x"));
}

TEST_F(ConsoleLogTest, TwoProgramsWritingAtOnceKeepEveryRecordWhole) {
  constexpr int kRecordsEach = 2000;
  const std::string path = (dir / "console.log").string();
  std::vector<pid_t> writers;
  for (const char* who : {"first", "second"}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      const std::string record = ComposeConsoleRecord(std::string(who) + " 订单已同步\n第二行", "app.js", 7);
      for (int i = 0; i < kRecordsEach; ++i) AppendRecord(path, record);
      ::_exit(0);
    }
    writers.push_back(pid);
  }
  for (pid_t pid : writers) ::waitpid(pid, nullptr, 0);

  const std::string log = Log();
  for (const char* who : {"first", "second"}) {
    const std::string record = ComposeConsoleRecord(std::string(who) + " 订单已同步\n第二行", "app.js", 7);
    size_t count = 0;
    for (size_t at = log.find(record); at != std::string::npos; at = log.find(record, at + record.size())) ++count;
    EXPECT_EQ(count, static_cast<size_t>(kRecordsEach)) << who;
  }
  EXPECT_EQ(log.size(), kRecordsEach * (ComposeConsoleRecord("first 订单已同步\n第二行", "app.js", 7).size() +
                                        ComposeConsoleRecord("second 订单已同步\n第二行", "app.js", 7).size()));
}

}  // namespace
