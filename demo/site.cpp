#include "site.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <map>

namespace {

using Status = QHttpServerResponder::StatusCode;

QByteArray PageFile(const QString& name) {
  QFile file(QStringLiteral(":/demo/") + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Reply(QHttpServerResponder& responder, Status status, const QByteArray& type, const QByteArray& body,
           const QList<QPair<QByteArray, QByteArray>>& extra = {}) {
  responder.writeStatusLine(status);
  responder.writeHeader("Content-Type", type);
  responder.writeHeader("Content-Length", QByteArray::number(body.size()));
  const bool ownCaching = std::any_of(extra.begin(), extra.end(), [](const auto& h) { return h.first == "Cache-Control"; });
  if (!ownCaching) responder.writeHeader("Cache-Control", "no-store");
  for (const auto& header : extra) responder.writeHeader(header.first, header.second);
  responder.writeBody(body);
}

void Attachment(QHttpServerResponder& responder, const QByteArray& disposition, const QByteArray& type,
                const QByteArray& body) {
  Reply(responder, Status::Ok, type, body, {{"Content-Disposition", disposition}});
}

// Deterministic bytes, so a test can check a downloaded file whole.
QByteArray PatternBytes(qsizetype size, int seed = 0) {
  QByteArray bytes(size, '\0');
  for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + (i >> 8) + seed * 7) & 0xFF);
  return bytes;
}

// A one-page PDF, as an invoice or a shipping label would come.
// A one-page PDF of |width| × |height| points drawing |content|; |openAction| asks to be printed as it opens,
// the way jsPDF's autoPrint() does it.
QByteArray OnePagePdf(int width, int height, const QByteArray& content, const QByteArray& openAction = {}) {
  QList<QByteArray> objects = {
      "<< /Type /Catalog /Pages 2 0 R" + (openAction.isEmpty() ? QByteArray() : " /OpenAction 6 0 R") + " >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(width) + " " + QByteArray::number(height) +
          "] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  };
  if (!openAction.isEmpty()) objects << openAction;
  QByteArray pdf = "%PDF-1.4\n";
  QList<qsizetype> offsets;
  for (qsizetype i = 0; i < objects.size(); ++i) {
    offsets << pdf.size();
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

QByteArray InvoicePdf() { return OnePagePdf(595, 842, "BT /F1 24 Tf 72 760 Td (Invoice 0042) Tj ET"); }

// Code 39, the barcode carriers print on labels: each character five bars and four spaces, three of them wide.
QByteArray Code39Bars(const QByteArray& text, double x, double y, double narrow, double height) {
  static const std::map<char, const char*> kPatterns = {
      {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"}, {'4', "nnnwwnnnw"},
      {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"}, {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"},
      {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"}, {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"},
      {'F', "nnwnwwnnn"}, {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
      {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"}, {'O', "wnnnwnnwn"},
      {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"}, {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"},
      {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"}, {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"},
      {'Z', "nwwnwnnnn"}, {'-', "nwnnnnwnw"}, {'*', "nwnnwnwnn"}};
  QByteArray drawn;
  for (char c : "*" + text + "*") {
    const auto found = kPatterns.find(c);
    if (found == kPatterns.end()) continue;
    for (int i = 0; i < 9; ++i) {
      const double w = found->second[i] == 'w' ? narrow * 3 : narrow;
      if (i % 2 == 0) drawn += QByteArray::number(x, 'f', 2) + " " + QByteArray::number(y, 'f', 2) + " " +
                               QByteArray::number(w, 'f', 2) + " " + QByteArray::number(height, 'f', 2) + " re f\n";
      x += w;
    }
    x += narrow;  // the gap between characters
  }
  return drawn;
}

// A carrier's label as a platform hands it out: 100 × 150 mm, text and a barcode, drawn, not pictured.
QByteArray LabelPdf(bool autoPrint) {
  const QByteArray content = "BT /F1 20 Tf 24 370 Td (LABEL PDF-7788) Tj ET\n"
                             "BT /F1 12 Tf 24 340 Td (To: Merchant test, Shanghai) Tj ET\n" +
                             Code39Bars("SF7788", 24, 200, 1.4, 70) + "BT /F1 10 Tf 24 185 Td (SF7788) Tj ET";
  return OnePagePdf(283, 425, content, autoPrint ? "<< /S /Named /Type /Action /N /Print >>" : QByteArray());
}
}  // namespace

DemoSite::DemoSite() {
  running_.start();
  server_.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    Serve(request, std::move(responder));
  });
}

quint16 DemoSite::Listen(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }

bool DemoSite::SignsIn(const QByteArray& formBody) const {
  // Form encoding writes spaces as '+'.
  QByteArray body = formBody;
  body.replace('+', ' ');
  const QUrlQuery form(QString::fromUtf8(body));
  const QString user = form.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded);
  const QString password = form.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
  if (account_.isEmpty()) return !user.isEmpty() && !password.isEmpty();
  return account_ == user + QLatin1Char(':') + password;
}

void DemoSite::Serve(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
  const QString path = request.url().path();
  const bool post = request.method() == QHttpServerRequest::Method::Post;
  if (observer_) {
    // Only the address is told: a form's body holds a password.
    const QString query = request.url().query(QUrl::FullyEncoded);
    observer_((post ? QStringLiteral("POST ") : QStringLiteral("GET ")) + path +
              (query.isEmpty() ? QString() : QStringLiteral("?") + query));
  }
  const QByteArray html = "text/html; charset=utf-8";

  if (post && path == "/member/login.jhtml") {
    const QByteArray next = SignsIn(request.body()) ? "/member/home.jhtml" : "/member/login.jhtml?action=client&error=1";
    return Reply(responder, Status::SeeOther, html, QByteArray(), {{"Location", next}});
  }

  if (path == "/member/login.jhtml") {
    // A start page given with a query of its own (the benchmark's lengths) is shown at its own address.
    if (loginPage_.contains(QLatin1Char('?')))
      return Reply(responder, Status::SeeOther, html, QByteArray(), {{"Location", ("/demo/" + loginPage_).toUtf8()}});
    return Reply(responder, Status::Ok, html, PageFile(loginPage_));
  }
  if (path == "/member/home.jhtml") return Reply(responder, Status::Ok, html, PageFile("home.html"));
  if (path == "/demo/style.css") return Reply(responder, Status::Ok, "text/css; charset=utf-8", PageFile("style.css"));
  if (path == "/demo/code128.js")
    return Reply(responder, Status::Ok, "text/javascript; charset=utf-8", PageFile("code128.js"));
  // A rule only its own stylesheet gives, fetched anew each time: a printed copy shows its mark once the
  // sheet has come.
  if (path == "/demo/print-mark.css")
    return Reply(responder, Status::Ok, "text/css; charset=utf-8", ".print-mark::after { content: 'STYLED-7788'; }",
                 {{"Cache-Control", "no-store"}});
  if (path == "/demo/lib/qrcode.js") {
    QFile library(QStringLiteral(DEMO_QRCODE_JS));
    if (library.open(QIODevice::ReadOnly))
      return Reply(responder, Status::Ok, "text/javascript; charset=utf-8", library.readAll());
  }
  if (path.startsWith("/demo/") && path.endsWith(".html")) {
    const QByteArray page = PageFile(path.mid(6));
    if (!page.isEmpty()) return Reply(responder, Status::Ok, html, page);
  }
  // A picture only a signed-in merchant sees: the log says whether the request carried the cookie.
  if (path == "/demo/member-picture.svg") {
    const bool signedIn = request.value("Cookie").contains("member=");
    if (observer_) observer_(QStringLiteral("member-picture cookie=") + (signedIn ? "yes" : "no"));
    return Reply(responder, signedIn ? Status::Ok : Status::Forbidden, "image/svg+xml",
                 "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'><rect width='40' height='40'/></svg>");
  }
  if (path == "/downloads/report") {
    return Attachment(responder, "attachment; filename*=UTF-8''%E6%9C%88%E5%BA%A6%E6%8A%A5%E8%A1%A8.xlsx",
                      "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", PatternBytes(64 * 1024));
  }
  if (path == "/downloads/large") {
    return Attachment(responder, "attachment; filename=\"catalogue.bin\"", "application/octet-stream",
                      PatternBytes(32 * 1024 * 1024));
  }
  if (path == "/downloads/file") {
    // Any name, size and contents: ?name=N&size=BYTES&seed=K (different seeds, different bytes).
    const QUrlQuery query(request.url());
    const QByteArray name = QUrl::toPercentEncoding(query.queryItemValue("name", QUrl::FullyDecoded));
    const qsizetype size = std::clamp<qsizetype>(query.queryItemValue("size").toLongLong(), 0, 256 * 1024 * 1024);
    return Attachment(responder, "attachment; filename*=UTF-8''" + name, "application/octet-stream",
                      PatternBytes(size, query.queryItemValue("seed").toInt()));
  }
  if (path == "/downloads/climb") {
    return Attachment(responder, "attachment; filename=\"../../escape.sh\"", "application/x-sh",
                      "#!/bin/sh\necho this file should never leave Documents\n");
  }
  if (path == "/demo/invoice.pdf") return Reply(responder, Status::Ok, "application/pdf", InvoicePdf());
  if (path == "/demo/label.pdf") return Reply(responder, Status::Ok, "application/pdf", LabelPdf(false));
  if (path == "/demo/dyn.pdf") {
    // A label made anew at every request, as a carrier's label service numbers them; ?keep=1 lets the
    // browser keep it a while.
    const QByteArray order = QByteArray::number(++labelsMade_);
    const bool keep = QUrlQuery(request.url()).hasQueryItem("keep");
    return Reply(responder, Status::Ok, "application/pdf",
                 OnePagePdf(283, 425, "BT /F1 20 Tf 24 370 Td (LABEL ORDER " + order + ") Tj ET"),
                 {{"Cache-Control", keep ? "private, max-age=600" : "no-store"}});
  }
  if (path == "/demo/label-autoprint.pdf") return Reply(responder, Status::Ok, "application/pdf", LabelPdf(true));
  if (path == "/downloads/label.pdf") {
    return Attachment(responder, "attachment; filename=\"label-0042.pdf\"", "application/pdf", InvoicePdf());
  }
  if (path == "/demo/signin") {
    return Reply(responder, Status::Unauthorized, html, "<html><body><h1>需要登录</h1></body></html>",
                 {{"WWW-Authenticate", "Basic realm=\"merchant\""}});
  }
  // A stylesheet that only imports another: ?to=ADDRESS.
  if (path == "/demo/chain.css") {
    const QByteArray to = QUrlQuery(request.url()).queryItemValue("to", QUrl::FullyDecoded).toUtf8();
    return Reply(responder, Status::Ok, "text/css; charset=utf-8", "@import url('" + to + "');");
  }
  // A server that takes the request and never answers it, as a stalled picture or stylesheet host does.
  if (path == "/demo/hold") {
    held_.push_back(std::move(responder));
    return;
  }
  if (path == "/ping") return Reply(responder, Status::NoContent, "text/plain", QByteArray());
  if (path == "/api/orders/latest") {
    // An order every 20 seconds; ?every=N for a shorter wait.
    const int every = QUrlQuery(request.url()).queryItemValue("every").toInt();
    const qint64 latest = 1000 + running_.elapsed() / 1000 / (every > 0 ? every : 20);
    return Reply(responder, Status::Ok, "application/json", QByteArray("{\"latest\":") + QByteArray::number(latest) + "}");
  }
  Reply(responder, Status::NotFound, html, "<html><body><h1>404</h1></body></html>");
}
