// Titles and addresses are shown nowhere; console messages go to the log.
#include "client/console_record.h"
#include "client/shell_client.h"
#include "client/startup_directory.h"

void ShellClient::OnAddressChange(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString&) {}

void ShellClient::OnTitleChange(CefRefPtr<CefBrowser>, const CefString&) {}

bool ShellClient::OnConsoleMessage(CefRefPtr<CefBrowser>, const CefString& message, const CefString& source,
                                   int line) {
  if (consoleLogPath.empty()) {
    const std::string directory = StartupDirectory();
    // Without a start-up directory, the current one rather than the filesystem root.
    consoleLogPath = directory.empty() ? std::string("console.log") : directory + "/" + "console.log";
  }
  // An unwritable log drops the message; the next one tries again.
  AppendRecord(consoleLogPath, ComposeConsoleRecord(message.ToString(), source.ToString(), line));
  return false;
}
