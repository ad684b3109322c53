// The browser side of the page query channel.
#include "client/shell_client.h"

void ShellClient::CreateQueryRouterIfNeeded() {
  // Runs for each new browser, but one router serves them all.
  if (queryRouter) return;
  queryRouter = CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());
  if (!queryRouter) return;
  for (auto* handler : queryHandlers) queryRouter->AddHandler(handler, false);
}

void ShellClient::TearDownQueryRouter() {
  for (auto* handler : queryHandlers) {
    // Removal comes before delete, so the router is left with no pointer to a freed handler; it
    // also cancels that handler's pending queries.
    if (queryRouter) queryRouter->RemoveHandler(handler);
    delete handler;
  }
  queryHandlers.clear();
  queryRouter = nullptr;
}

bool ShellClient::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId sourceProcess,
                                           CefRefPtr<CefProcessMessage> message) {
  // False reports the message as unhandled.
  if (!queryRouter) return false;
  return queryRouter->OnProcessMessageReceived(browser, sourceProcess, message);
}
