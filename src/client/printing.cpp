// Which prints go straight to a queue and what the print dialog proposes: the merchant's own pages only,
// as the engine saw the frame that printed, and only to a queue the merchant chose in the dialog.
#include "client/shell_client.h"

namespace {

// The start page's origin, as the engine writes origins: scheme://host[:port], in lower case.
std::string OriginOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return std::string();
  const size_t end = url.find_first_of("/?#", scheme + 3);
  std::string origin = url.substr(0, end);
  for (char& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return origin;
}

}  // namespace

PrintRules& ShellClient::Rules() {
  if (!printRules) printRules = std::make_unique<PrintRules>(PrintRules::DefaultFile());
  return *printRules;
}

bool ShellClient::MayPrintDirectly(CefRefPtr<CefBrowser>, const CefPrintRequest& request) {
  // Both the frame that printed and the window's page are the merchant's, and no frame between them is
  // another site's: an ad's frame in his page, his frame in another site's page, or his page loaded by an
  // ad's frame into a frame of its own, always asks.
  const std::string own = OriginOf(StartUrl());
  return !own.empty() && request.frameOrigin.ToString() == own && request.mainFrameOrigin.ToString() == own &&
         !request.underAnotherSite;
}

CefString ShellClient::GetDirectQueue(CefRefPtr<CefBrowser> browser, const CefPrintRequest& request) {
  if (!MayPrintDirectly(browser, request)) return CefString();
  return Rules().QueueFor(request.paperKey.ToString());
}

void ShellClient::GetProposal(CefRefPtr<CefBrowser>, const CefPrintRequest& request, CefPrintProposal& proposal) {
  // Sheets of one paper size go where the last of that size went (labels to the label printer, sheets to
  // the office printer); Print to File proposes the folder last printed into.
  std::string queue;
  if (Rules().LastQueue(request.paperKey.ToString(), queue)) {
    proposal.toFile = queue.empty();
    proposal.printer = queue;
  }
  proposal.folder = Rules().LastFolder();
}

bool ShellClient::OnPrinted(CefRefPtr<CefBrowser> browser, const CefPrintRequest& request, const CefString& printer,
                            const CefString& file, bool fromNowOn) {
  Rules().Printed(request.paperKey.ToString(), printer.ToString(), file.ToString());
  // Only the merchant's choice in the dialog makes a rule, for his own pages and a real queue.
  if (fromNowOn && !printer.empty() && MayPrintDirectly(browser, request))
    return Rules().Set(request.paperKey.ToString(), printer.ToString());
  return true;
}
