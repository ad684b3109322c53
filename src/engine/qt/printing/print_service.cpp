#include "engine/qt/printing/print_service.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/origins.h"
#include "engine/core/dialog_texts.h"
#include "engine/core/print_dialog_texts.h"
#include "engine/core/qt_strings.h"
#include "engine/cef_print_policy_handler.h"
#include "engine/qt/dialogs/notice.h"
#include "engine/qt/printing/print_hook_script.h"
#include "engine/qt/printing/print_job.h"

namespace engine {

namespace {

const char kScheme[] = "engine-print";
// The largest document printed, in UTF-16 units: about 1,500 pages of an order list, five times the longest
// list a back office prints (12,000 orders, 826 K units, 308 pages). It is laid out and printed in a page of
// the print profile's own, which holds no renderer of the merchant's pages however long it takes.
constexpr qsizetype kMaxDocumentChars = 4 * 1024 * 1024;
// UTF-16 units of an order list's markup on one printed page, for telling the person about how long a
// refused document is.
constexpr qsizetype kCharsPerPage = 2700;
// From about 50 pages of a list, a document's layout would hold the merchant's pages up for a noticeable time.
constexpr qsizetype kOwnRendererChars = 128 * 1024;
// A PDF is printed as it is, without laying anything out: only its transfer and its copies count (base64 of
// 24 MB, a batch of several hundred labels).
constexpr qsizetype kMaxPdfChars = 32 * 1024 * 1024;

QString NewToken() {
  quint64 words[2];
  QRandomGenerator::system()->fillRange(words);
  return QString::number(words[0], 16).rightJustified(16, '0') + QString::number(words[1], 16).rightJustified(16, '0');
}

// |refused|: the print loop's limit dropped the print; the hook then fires no afterprint.
void Answer(QWebEngineUrlRequestJob* request, bool refused = false) {
  auto* body = new QBuffer(request);
  body->setData(refused ? "refused" : "ok");
  body->open(QIODevice::ReadOnly);
  request->reply("text/plain", body);
}

bool IsWeb(const QUrl& url) { return url.scheme() == "http" || url.scheme() == "https"; }

// Which frame's document a request adds to, as far as the browser process can tell: its origin.
QString SenderOf(const QWebEngineUrlRequestJob* request) { return request->initiator().toString(QUrl::FullyEncoded); }

// Whether |frame| is of the site of the page showing |page|. A blob: page is its maker's; a page opened
// blank and written into has its opener's site, which is not known here, and its frames keep their names.
bool OfThePagesSite(const QUrl& frame, const QUrl& page) {
  if (page.scheme() == QLatin1String("blob")) return SameOrigin(frame, QUrl(page.path()));
  if (page.scheme() == QLatin1String("about") || page.isEmpty()) return true;
  return SameOrigin(frame, page);
}

constexpr int kDialogsWithoutInput = 2;
// A frame sends its document's parts one right after another: one whose next part has not come for this
// long has stopped (its frame gone, or it never meant to finish) and its parts go.
constexpr qint64 kStalledMs = 3000;
// Frames of one site may all print at once: a batch printed as frames that each print themselves (print-js,
// hiprint) starts hundreds. What they hold together stays within kMaxParkedChars.
constexpr size_t kDocumentsOnTheirWay = 512;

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
  // Printed as the merchant's pages print: without backgrounds unless the page asks, in the same language.
  printProfile_.settings()->setAttribute(QWebEngineSettings::PrintElementBackgrounds,
                                         profile_.settings()->testAttribute(QWebEngineSettings::PrintElementBackgrounds));
  printProfile_.settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  printProfile_.setHttpAcceptLanguage(profile_.httpAcceptLanguage());
  printProfile_.setHttpUserAgent(profile_.httpUserAgent());
  clock_.start();
  stalledCheck_.setInterval(kStalledMs / 3);
  connect(&stalledCheck_, &QTimer::timeout, this, &PrintService::DropStalled);
}

qsizetype PrintService::ParkedChars() const {
  qsizetype total = 0;
  for (const auto& page : pages_)
    for (const auto& assembly : page.second.assemblies) total += assembly.second.html.size();
  return total;
}

void PrintService::DropStalled() {
  bool anyLeft = false;
  for (auto& page : pages_) {
    auto& assemblies = page.second.assemblies;
    for (auto it = assemblies.begin(); it != assemblies.end();) {
      if (clock_.elapsed() - it->second.lastPartMs > kStalledMs) {
        it = assemblies.erase(it);
      } else {
        anyLeft = true;
        ++it;
      }
    }
  }
  if (!anyLeft) stalledCheck_.stop();
}

PrintService::~PrintService() {
  profile_.removeUrlSchemeHandler(this);
  // Jobs still printing are children and go first, with the pages they print from.
  qDeleteAll(findChildren<PrintJob*>(Qt::FindDirectChildrenOnly));
}

void PrintService::Equip(QWebEnginePage* page, CefRefPtr<PrintHost> host) {
  const QString token = NewToken();
  pages_[token].page = page;
  pages_[token].host = std::move(host);
  connect(page, &QObject::destroyed, this, [this, token] { pages_.erase(token); });
  // print() is the page's own to call: its half in the page's world only signals. The rest, the token
  // and the sender with it, lives in the engine's world, where no page script reaches.
  QWebEngineScript signal;
  signal.setName(QStringLiteral("engine-print-page"));
  signal.setInjectionPoint(QWebEngineScript::DocumentCreation);
  signal.setWorldId(QWebEngineScript::MainWorld);
  signal.setRunsOnSubFrames(true);
  signal.setSourceCode(PrintHookPageSource());
  QWebEngineScript hook;
  hook.setName(QString::fromLatin1(kScheme));
  hook.setInjectionPoint(QWebEngineScript::DocumentCreation);
  hook.setWorldId(QWebEngineScript::ApplicationWorld);
  hook.setRunsOnSubFrames(true);
  hook.setSourceCode(PrintHookEngineSource(token, kScheme, kMaxDocumentChars, kMaxPdfChars));
  page->scripts().insert(hook);
  page->scripts().insert(signal);
}

void PrintService::requestStarted(QWebEngineUrlRequestJob* request) {
  // /token/job/part or /token/job/print
  const QStringList path = request->requestUrl().path().split('/', Qt::SkipEmptyParts);
  auto entry = path.size() == 3 ? pages_.find(path[0]) : pages_.end();
  if (entry == pages_.end() || !entry->second.page) return request->fail(QWebEngineUrlRequestJob::RequestDenied);
  if (path[2] == QLatin1String("part")) return TakePart(entry->second, path[1], request);
  if (path[2] == QLatin1String("print")) return StartPrint(path[0], entry->second, path[1], request);
  request->fail(QWebEngineUrlRequestJob::UrlInvalid);
}

void PrintService::TakePart(Entry& entry, const QString& job, QWebEngineUrlRequestJob* request) {
  const QUrlQuery query(request->requestUrl());
  const bool pdf = query.hasQueryItem(QStringLiteral("pdf"));
  const Sender sender{SenderOf(request), job};
  auto found = entry.assemblies.find(sender);
  if (found == entry.assemblies.end()) {
    // A site starting more documents than frames print at once loses its oldest unfinished one.
    std::vector<std::map<Sender, Assembly>::iterator> ofSite;
    for (auto it = entry.assemblies.begin(); it != entry.assemblies.end(); ++it)
      if (it->first.first == sender.first) ofSite.push_back(it);
    if (ofSite.size() >= kDocumentsOnTheirWay) {
      entry.assemblies.erase(*std::min_element(ofSite.begin(), ofSite.end(), [](auto a, auto b) {
        return a->second.started < b->second.started;
      }));
    }
    found = entry.assemblies.emplace(sender, Assembly{job, 0, QString(), pdf, false, ++entry.started}).first;
  }
  Assembly& assembly = found->second;
  assembly.lastPartMs = clock_.elapsed();
  if (!stalledCheck_.isActive()) stalledCheck_.start();
  const QString piece = query.queryItemValue(QStringLiteral("d"), QUrl::FullyDecoded);
  const bool outOfOrder = query.queryItemValue(QStringLiteral("n")).toInt() != assembly.parts || pdf != assembly.pdf;
  // Documents on their way, all pages and sites together, hold no more than the total.
  const bool tooLarge = assembly.html.size() + piece.size() > (pdf ? kMaxPdfChars : kMaxDocumentChars) ||
                        ParkedChars() + piece.size() > kMaxParkedChars;
  if (outOfOrder || tooLarge) {
    // The rest of this print's parts are refused too; one refused for its size is told at its print.
    assembly = Assembly{job,      -1, QString(), pdf, assembly.tooLarge || (tooLarge && !outOfOrder),
                        assembly.started, assembly.lastPartMs};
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
    // Refused in the page for its size, or a PDF that could not be read: the person hears it did not print.
    entry.assemblies.erase(Sender{SenderOf(request), job});
    if (!MayAsk(entry, request)) return Answer(request, true);
    // A PDF that came back different each time it was fetched is not the one shown: the merchant hears why.
    const qsizetype chars = query.queryItemValue(QStringLiteral("chars")).toLongLong();
    if (query.hasQueryItem(QStringLiteral("changed")))
      TellOver(entry.host, PdfChangedText(QLocale()));
    else if (chars > 0)
      TellOver(entry.host, DocumentTooLargeText(query.hasQueryItem(QStringLiteral("pdf"))
                                                    ? 0
                                                    : int((chars + kCharsPerPage - 1) / kCharsPerPage),
                                                QLocale()));
    else
      PrintJob::TellFailed(entry.host);
    return Answer(request);
  }
  auto sent = entry.assemblies.find(Sender{SenderOf(request), job});
  if (sent == entry.assemblies.end()) return Answer(request);
  Assembly assembly = std::move(sent->second);
  entry.assemblies.erase(sent);
  CefRefPtr<PrintHost> asker = entry.host;
  // A window the page opened and wrote into asks through the page's hook; its dialog belongs over it.
  if (query.hasQueryItem(QStringLiteral("opened")) && asker->NewestOpened()) asker = asker->NewestOpened();
  if (!asker->WebPage()) return Answer(request);
  // Who asked, as the browser process knows it: the frame that sent the request, and the page of the window
  // it prints in. Nothing the page wrote.
  CefPrintRequest who;
  who.frameOrigin = FromQString(OriginText(request->initiator()));
  who.mainFrameOrigin = FromQString(OriginText(asker->WebPage()->url()));
  // As the hook in the engine's world found the frames above it: no page script adds or removes the mark.
  who.underAnotherSite = query.hasQueryItem(QStringLiteral("framed"));
  CefRefPtr<CefPrintPolicyHandler> policy = asker->PrintPolicyHandler();
  // A print that may go without the dialog meets the print loop's limit only if it comes to one: the paper,
  // which decides, is known once the document is made.
  const bool mayGoDirectly = policy && !who.frameOrigin.empty() && policy->MayPrintDirectly(asker->ClientBrowser(), who);
  if (query.queryItemValue(QStringLiteral("parts")).toInt() != assembly.parts) {
    if (assembly.tooLarge) PrintJob::TellFailed(entry.host);
    return Answer(request);
  }
  if (!mayGoDirectly && !MayAsk(entry, request)) return Answer(request, true);
  QPointer<QWebEngineUrlRequestJob> held(request);
  auto refused = std::make_shared<bool>(false);
  // Prints asked for at once (two frames, one click) each get their dialog, one after the other; the
  // page's afterprint fires once the person has answered its own.
  PrintJob::Start start{this, asker, [held, refused] {
                          if (held) Answer(held, *refused);
                        }, &follower_, who};
  start.batches = &batches_;
  start.turns = &turns_;
  if (mayGoDirectly) {
    // A print of the merchant's own pages meets the limit only when it comes to a dialog, after its paper
    // has been read; refused there, it ends as one refused at once, at about the time one sent straight to
    // a queue would: the page learns nothing of which went where.
    start.mayAsk = [self = QPointer<PrintService>(this), token, sender = SenderOf(request),
                    active = query.hasQueryItem(QStringLiteral("active")), refused] {
      *refused = true;
      if (self) {
        const auto entry = self->pages_.find(token);
        *refused = entry == self->pages_.end() || !self->MayAsk(entry->second, sender, active);
      }
      return !*refused;
    };
  }
  // A frame of another site is named after its site: the merchant's own names are not its to give, nor his
  // page's, which an untitled print is given.
  const QString host = request->initiator().host();
  const QString title = OfThePagesSite(request->initiator(), entry.page->url())
                            ? query.queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded)
                        : host.isEmpty() ? UnnamedSiteTitle(QLocale())
                                         : host;
  if (assembly.pdf)
    return PrintJob::PrintPdf(std::move(start), QByteArray::fromBase64(assembly.html.toLatin1()), title);
  PrintJob::Snapshot snapshot{
      std::move(assembly.html),
      PrintBase(QUrl(query.queryItemValue(QStringLiteral("base"), QUrl::FullyDecoded)), request->initiator())};
  // A long document is laid out and printed where it holds up none of the merchant's pages; a short one keeps
  // the merchant's session for its pictures, and takes the shared renderer for a moment only.
  QWebEngineProfile& where = snapshot.html.size() > kOwnRendererChars ? printProfile_ : profile_;
  PrintJob::PrintSnapshot(std::move(start), where, std::move(snapshot), title);
}

bool PrintService::MayAsk(Entry& entry, const QWebEngineUrlRequestJob* request) {
  return MayAsk(entry, SenderOf(request), QUrlQuery(request->requestUrl()).hasQueryItem(QStringLiteral("active")));
}

bool PrintService::MayAsk(Entry& entry, const QString& sender, bool active) {
  CefRefPtr<PrintHost> browser = entry.page ? entry.host : nullptr;
  if (!browser) return false;
  // Counted per site: a click of the merchant's in his own page gives nothing to an ad's frame. Only a
  // frame the person has just acted in (its own activation, read by the hook where no page reaches it),
  // and only after a click or key the browser has seen since, starts its site's count again.
  Asks& asks = entry.asks[sender];
  if (active && browser->InputCount() != asks.inputsSeen) {
    asks.inputsSeen = browser->InputCount();
    asks.dialogsSinceInput = 0;
  }
  if (asks.dialogsSinceInput >= kDialogsWithoutInput) return false;
  ++asks.dialogsSinceInput;
  return true;
}

void PrintService::PrintLivePage(CefRefPtr<PrintHost> browser) { PrintShown(std::move(browser), true); }

void PrintService::PrintShownPdf(CefRefPtr<PrintHost> browser) { PrintShown(std::move(browser), false); }

void PrintService::PrintShown(CefRefPtr<PrintHost> browser, bool orThePage) {
  if (!browser || browser->HasClosed() || !browser->WebPage()) return;
  // The frame with the focus, down from the main frame through frames of one origin, prints itself through
  // its hook when it shows a PDF.
  static const QString printPdf = PrintScriptResource(QStringLiteral("shown_pdf_print.js"));
  QPointer<QWebEngineView> view = browser->PrintedView();
  browser->WebPage()->runJavaScript(
      printPdf, QWebEngineScript::ApplicationWorld,
      [self = QPointer<PrintService>(this), browser, view, orThePage](const QVariant& printedPdf) {
        if (!self || printedPdf.toBool() || !orThePage || !view || browser->HasClosed()) return;
        self->PrintLive(browser, view);
      });
}

void PrintService::PrintLive(CefRefPtr<PrintHost> browser, QPointer<QWebEngineView> view) {
  if (!printingLive_.insert(browser.get()).second) return;
  PrintJob::Start start{this, browser, nullptr, &follower_};
  start.turns = &turns_;
  PrintJob* job = PrintJob::PrintLive(std::move(start), std::move(view));
  connect(job, &QObject::destroyed, this, [this, raw = browser.get()] { printingLive_.erase(raw); });
}

}  // namespace engine
