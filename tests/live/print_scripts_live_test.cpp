// The print hook's own page-side logic, run in a real page against tables of cases.
#include <QJsonArray>
#include <QJsonDocument>

#include "engine/qt/printing/print_hook_script.h"
#include "live_support.h"

using namespace live;

namespace {

struct OpenAction {
  const char* pdf;  // the PDF's text, as far as it matters
  bool asks;
};

// Which PDFs ask to be printed as they open: only an open action of Print or of a script calling print().
TEST(PrintScriptsLive, ThePdfOpenActionReaderFindsOnlyAPrintAction) {
  const OpenAction cases[] = {
      {"<< /Type /Catalog /OpenAction << /S /Named /N /Print >> >>", true},
      {"<< /Type /Catalog /OpenAction << /N /Print /Type /Action /S /Named >> >>", true},
      {"1 0 obj << /OpenAction 6 0 R >> endobj 6 0 obj << /S /Named /Type /Action /N /Print >> endobj", true},
      {"<< /OpenAction << /S /JavaScript /JS (this.print\\({bUI: false}\\);) >> >>", true},
      {"<< /Type /Catalog /Pages 2 0 R >>", false},
      {"<< /OpenAction [3 0 R /Fit] >>", false},
      {"<< /OpenAction << /S /Named /N /NextPage >> >>", false},
      {"<< /OpenAction << /S /JavaScript /JS (app.alert\\('hi'\\)) >> >>", false},
      // The action referred to is object 16, not object 6 whose number ends it.
      {"<< /OpenAction 16 0 R >> 6 0 obj << /S /Named /N /Print >> endobj 16 0 obj << /S /Named /N /FirstPage >>", false},
      {"<< /OpenAction 6 0 R >>", false},
  };
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-note.html");
  const QString reader = engine::PrintScriptResource("pdf_open_action.js");
  ASSERT_TRUE(reader.contains("function pdfAsksToPrint"));
  for (const OpenAction& c : cases) {
    SCOPED_TRACE(c.pdf);
    const QString text = QString::fromLatin1(QByteArray("%PDF-1.4\n") + c.pdf);
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    const QVariant asks = Js(main, reader + QString("; pdfAsksToPrint(btoa(%1[0]))").arg(literal));
    EXPECT_EQ(asks.toBool(), c.asks);
  }
}

}  // namespace

namespace {

struct Waited {
  const char* markup;  // put into the page before the copy's count starts
  bool settles;        // the count comes down to nothing once what can load has
};

// What the copy waits for before it prints: what is on its way, until it has loaded or failed, and nothing
// that never loads at all.
TEST(PrintScriptsLive, TheCopyWaitsOnlyForWhatIsOnItsWay) {
  const Waited cases[] = {
      {"<link rel=stylesheet href='/demo/print-mark.css?fresh'>", true},
      {"<link rel=stylesheet href='/demo/print-mark.css?import' media=print>", true},
      {"<style>@import url('/demo/print-mark.css?imported');</style>", true},
      {"<img src='/demo/missing.png'>", true},
      {"<style>@import url('/demo/missing.css');</style>", true},
      {"<img loading=lazy style='margin-top:20000px' src='/demo/member-picture.svg?lazy'>", true},
      {"<link rel=stylesheet>", true},
      {"<link rel=stylesheet href=''>", true},
      {"<link rel=stylesheet href='  '>", true},
      {"<link rel=stylesheet type='text/less' href='/demo/print-mark.css?less'>", true},
      {"<link rel=stylesheet href='/demo/hold?sheet'>", false},
      {"<img src='/demo/hold?picture'>", false},
      {"<style>@import url('/demo/hold?import');</style>", false},
      {"<style>@import url('/demo/chain.css?to=/demo/hold%3Fchained') print;</style>", false},
      {"<style>@import url('/demo/chain.css?to=/demo/print-mark.css%3Fchained');</style>", true},
  };
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  const QString settle = engine::PrintScriptResource("copy_settle.js");
  int page = 0;
  for (const Waited& c : cases) {
    SCOPED_TRACE(c.markup);
    Load(main, QString("/demo/print-note.html?case=%1").arg(++page));
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{QString(c.markup)}).toJson(QJsonDocument::Compact));
    Js(main, QString("document.body.insertAdjacentHTML('beforeend', %1[0]); %2; 1").arg(literal, settle));
    if (c.settles)
      EXPECT_TRUE(WaitFor([&] { return Js(main, "window.copyLoading").toInt() == 0; }, 15000));
    else
      EXPECT_EQ(Js(main, "window.copyLoading").toInt(), 1);
  }
}

}  // namespace
