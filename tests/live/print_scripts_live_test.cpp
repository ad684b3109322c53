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

struct Awaited {
  const char* markup;  // what the copy shows
  int waitedFor;       // how much of it the copy waits for as it is written; -1 where the engine may differ
  bool settles;        // the wait ends once what can come has come or failed
};

// A written copy waits for what is on its way (stylesheets, a style's imports down their chain, pictures,
// frames), each until it has come or failed, and for nothing that never says so.
TEST(PrintScriptsLive, TheCopyWaitsOnlyForWhatIsOnItsWay) {
  const Awaited cases[] = {
      {"<link rel=stylesheet href=/demo/print-mark.css><p class=print-mark></p>", 1, true},
      {"<link rel=stylesheet href='/demo/print-mark.css?print' media=print>", -1, true},
      {"<link rel='alternate stylesheet' href=/demo/print-mark.css>", 0, true},  // never applied
      {"<link rel=stylesheet href=/demo/print-mark.css disabled>", 0, true},     // never loaded
      {"<link rel=stylesheet>", 0, true},                                       // these never say they loaded
      {"<link rel=stylesheet href=''>", 0, true},
      {"<link rel=stylesheet href='  '>", 0, true},
      {"<link rel=stylesheet type='text/less' href='/demo/print-mark.css?less'>", 0, true},
      {"<style>@import url('/demo/print-mark.css?imported');</style>", -1, true},
      {"<style>@import url('/demo/missing.css');</style>", -1, true},
      {"<style>@import url('/demo/chain.css?to=/demo/print-mark.css%3Fchained');</style>", -1, true},
      {"<img src=/demo/member-picture.svg>", 1, true},  // refused without the cookie: an error
      {"<img src=/demo/no-such-picture.png>", 1, true},
      {"<img loading=lazy style='margin-top: 5000px' src=/demo/no-such-picture.png?lazy>", 1, true},
      {"<iframe srcdoc='<p>framed</p>'></iframe>", 1, true},
      {"<img><img data-src=/demo/no-such-picture.png><p>plain</p>", 0, true},  // nothing to show, never told
      {"<link rel=stylesheet href='/demo/hold?sheet'>", 1, false},
      {"<img src='/demo/hold?picture'>", 1, false},
      {"<style>@import url('/demo/hold?import');</style>", 1, false},
      {"<style>@import url('/demo/chain.css?to=/demo/hold%3Fchained') print;</style>", 1, false},
  };
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-note.html");
  const QString settle = engine::PrintScriptResource("copy_settle.js");
  ASSERT_TRUE(settle.contains("copyLoading"));
  const QString script = QString::fromUtf8(QJsonDocument(QJsonArray{settle}).toJson(QJsonDocument::Compact));
  for (const Awaited& c : cases) {
    SCOPED_TRACE(c.markup);
    const QString markup = QString::fromUtf8(QJsonDocument(QJsonArray{QString::fromUtf8(c.markup)}).toJson(QJsonDocument::Compact));
    // Written as the copy is written, and counted in the same task, before anything has had time to come.
    const QVariant counted = Js(main, QString("var frame = document.createElement('iframe'); document.body.appendChild(frame);"
                                              "var doc = frame.contentDocument; doc.open(); doc.write(%1[0]); doc.close();"
                                              "frame.contentWindow.eval(%2[0]); window.caseFrame = frame;"
                                              "frame.contentWindow.copyLoading")
                                          .arg(markup, script));
    if (c.waitedFor >= 0) {
      EXPECT_EQ(counted.toInt(), c.waitedFor);
    }
    if (c.settles) {
      EXPECT_TRUE(WaitFor([&] { return Js(main, "caseFrame.contentWindow.copyLoading").toInt() == 0; }))
          << "still waiting for " << Js(main, "caseFrame.contentWindow.copyLoading").toInt();
    } else {
      EXPECT_EQ(Js(main, "caseFrame.contentWindow.copyLoading").toInt(), 1);
    }
    Js(main, "caseFrame.remove(); 1");
  }
}

}  // namespace
