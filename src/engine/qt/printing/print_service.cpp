#include "engine/qt/printing/print_service.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "engine/qt/browser/browser_page.h"
#include "engine/core/origins.h"
#include "engine/qt/browser/browser_view.h"
#include "engine/qt/printing/print_hook_script.h"
#include "engine/qt/printing/print_job.h"

namespace engine {

namespace {

const char kScheme[] = "engine-print";
// The largest document printed, in UTF-16 units: every page's renderer is one, and a larger document holds
// all pages up for longer than a few seconds while it is laid out and printed (about 6,000 orders, 120
// pages of a list; measured by the benchmark's print sizes).
constexpr qsizetype kMaxDocumentChars = 512 * 1024;

QString NewToken() {
  quint64 words[2];
  QRandomGenerator::system()->fillRange(words);
  return QString::number(words[0], 16).rightJustified(16, '0') + QString::number(words[1], 16).rightJustified(16, '0');
}

void Answer(QWebEngineUrlRequestJob* request) {
  auto* body = new QBuffer(request);
  body->setData("ok");
  body->open(QIODevice::ReadOnly);
  request->reply("text/plain", body);
}

bool IsWeb(const QUrl& url) { return url.scheme() == "http" || url.scheme() == "https"; }

// Which frame's document a request adds to, as far as the browser process can tell: its origin.
QString SenderOf(const QWebEngineUrlRequestJob* request) { return request->initiator().toString(QUrl::FullyEncoded); }

constexpr int kDialogsWithoutInput = 2;

}  // namespace

QUrl PrintBase(const QUrl& claimed, const QUrl& initiator) {
  if (!IsWeb(initiator) || initiator.host().isEmpty()) return QUrl(QStringLiteral("about:blank"));
  if (SameOrigin(claimed, initiator)) return claimed;
  QUrl root = initiator.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
  root.setPath(QStringLiteral("/"));
  return root;
}

void PrintService::RegisterScheme() {
  QWebEngineUrlScheme scheme(kScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  // Reachable from any page, https ones and those with a strict content policy included.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                  QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
  QWebEngineUrlScheme::registerScheme(scheme);
}

PrintService::PrintService(QWebEngineProfile& profile) : profile_(profile) {
  profile_.installUrlSchemeHandler(kScheme, this);
}

PrintService::~PrintService() {
  profile_.removeUrlSchemeHandler(this);
  // Jobs still printing are children and go first, with the pages they print from.
  qDeleteAll(findChildren<PrintJob*>(Qt::FindDirectChildrenOnly));
}

void PrintService::Equip(BrowserPage* page) {
  const QString token = NewToken();
  pages_[token].page = page;
  connect(page, &QObject::destroyed, this, [this, token] { pages_.erase(token); });
  QWebEngineScript hook;
  hook.setName(QString::fromLatin1(kScheme));
  hook.setInjectionPoint(QWebEngineScript::DocumentCreation);
  hook.setWorldId(QWebEngineScript::MainWorld);  // print() is the page's own to call
  hook.setRunsOnSubFrames(true);
  hook.setSourceCode(PrintHookSource(token, kScheme, kMaxDocumentChars));
  page->scripts().insert(hook);
}

void PrintService::requestStarted(QWebEngineUrlRequestJob* request) {
  // /token/job/part or /token/job/print
  const QStringList path = request->requestUrl().path().split('/', Qt::SkipEmptyParts);
  auto entry = path.size() == 3 ? pages_.find(path[0]) : pages_.end();
  if (entry == pages_.end() || !entry->second.page) return request->fail(QWebEngineUrlRequestJob::RequestDenied);
  if (path[2] == QLatin1String("part")) return TakePart(entry->second, path[1], request);
  if (path[2] == QLatin1String("print")) return StartPrint(entry->first, entry->second, path[1], request);
  request->fail(QWebEngineUrlRequestJob::UrlInvalid);
}

void PrintService::TakePart(Entry& entry, const QString& job, QWebEngineUrlRequestJob* request) {
  const QUrlQuery query(request->requestUrl());
  Assembly& assembly = entry.assemblies[SenderOf(request)];
  if (assembly.job != job) assembly = Assembly{job, 0, QString()};  // a newer print replaces an unfinished one
  const QString piece = query.queryItemValue(QStringLiteral("d"), QUrl::FullyDecoded);
  const bool outOfOrder = query.queryItemValue(QStringLiteral("n")).toInt() != assembly.parts;
  const bool tooLarge = assembly.html.size() + piece.size() > kMaxDocumentChars;
  if (outOfOrder || tooLarge) {
    // The rest of this print's parts are refused too; one refused for its size is told at its print.
    assembly = Assembly{job, -1, QString(), assembly.tooLarge || (tooLarge && !outOfOrder)};
    return request->fail(QWebEngineUrlRequestJob::RequestDenied);
  }
  assembly.html += piece;
  ++assembly.parts;
  Answer(request);
}

void PrintService::StartPrint(const QString& token, Entry& entry, const QString& job,
                              QWebEngineUrlRequestJob* request) {
  const QUrlQuery query(request->requestUrl());
  if (query.hasQueryItem(QStringLiteral("toolarge"))) {
    // Refused in the page for its size: the person hears the sheet could not be printed.
    entry.assemblies.erase(SenderOf(request));
    if (!entry.asking && MayAsk(entry)) PrintJob::TellFailed(entry.page->Browser());
    return Answer(request);
  }
  auto sent = entry.assemblies.find(SenderOf(request));
  if (sent == entry.assemblies.end() || sent->second.job != job) return Answer(request);
  Assembly assembly = std::move(sent->second);
  entry.assemblies.erase(sent);
  // One dialog at a time per page; a print asked for meanwhile is answered at once, as if cancelled.
  if (entry.asking || query.queryItemValue(QStringLiteral("parts")).toInt() != assembly.parts || !MayAsk(entry)) {
    if (!entry.asking && assembly.tooLarge) PrintJob::TellFailed(entry.page->Browser());
    return Answer(request);
  }
  BrowserPage* page = entry.page;
  BrowserPage* asker = page;
  // A window the page opened and wrote into asks through the page's hook; its dialog belongs over it.
  if (query.hasQueryItem(QStringLiteral("opened")) && page->NewestPopup()) asker = page->NewestPopup();
  PrintJob::Snapshot snapshot{
      std::move(assembly.html),
      PrintBase(QUrl(query.queryItemValue(QStringLiteral("base"), QUrl::FullyDecoded)), request->initiator())};
  entry.asking = true;
  QPointer<QWebEngineUrlRequestJob> held(request);
  PrintJob::PrintSnapshot(this, profile_, asker->Browser(), std::move(snapshot), [this, token, held] {
    // The page's afterprint fires once the person has answered.
    if (held) Answer(held);
    if (auto found = pages_.find(token); found != pages_.end()) found->second.asking = false;
  });
}

bool PrintService::MayAsk(Entry& entry) {
  CefRefPtr<BrowserImpl> browser = entry.page ? entry.page->Browser() : nullptr;
  if (!browser) return false;
  if (browser->InputCount() != entry.inputsSeen) {
    entry.inputsSeen = browser->InputCount();
    entry.dialogsSinceInput = 0;
  }
  if (entry.dialogsSinceInput >= kDialogsWithoutInput) return false;
  ++entry.dialogsSinceInput;
  return true;
}

void PrintService::PrintLivePage(CefRefPtr<BrowserImpl> browser) {
  if (!browser || browser->IsClosed() || !printingLive_.insert(browser.get()).second) return;
  PrintJob* job = PrintJob::PrintLive(this, browser, browser->View(), nullptr);
  connect(job, &QObject::destroyed, this, [this, raw = browser.get()] { printingLive_.erase(raw); });
}

}  // namespace engine
