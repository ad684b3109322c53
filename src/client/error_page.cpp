#include "client/error_page.h"

namespace {

std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// A URL this long would make a page larger than the engine shows.
constexpr size_t kShownUrlBytes = 2048;

}  // namespace

std::string ShortenForDisplay(const std::string& url, size_t maxBytes) {
  if (url.size() <= maxBytes) return url;
  size_t cut = maxBytes;
  // Never split a UTF-8 character: back up over continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(url[cut]) & 0xC0) == 0x80) --cut;
  return url.substr(0, cut) + "…";
}

std::string MakeStoppedPage(const std::string& startUrl) {
  return "<html><head><meta charset=\"utf-8\"><title>页面已停止</title></head><body bgcolor=\"white\">"
         "<h2>页面多次停止运行，已不再自动重新加载。</h2><p><a href=\"" +
         EscapeHtml(startUrl) + "\">返回登录页</a></p></body></html>";
}

std::string MakeErrorPage(const std::string& failedUrl, const std::string& errorText, int errorCode) {
  return "<html><body bgcolor=\"white\"><h2>Failed to load URL " + EscapeHtml(ShortenForDisplay(failedUrl, kShownUrlBytes)) + " with error " +
         EscapeHtml(errorText) + " (" + std::to_string(errorCode) + ").</h2></body></html>";
}
