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

namespace {

struct ShownPdf {
  const char* name;
  const char* setup;    // builds the page: frames, which document reads as a PDF, where the focus is
  bool printed;         // the script says it printed a PDF
  const char* printer;  // whose print ran: "main", "inner", or "" for none
};

// The menu's Print finds the PDF the focus is on, through frames of the page's own origin only; another
// site's frame with the focus is not reached, and the page prints through its own hook instead.
TEST(PrintScriptsLive, TheShownPdfIsFoundWhereTheFocusIs) {
  // Each document's print is a stub that says whose it is; a PDF is a document whose type reads as one.
  const char* frame =
      "var f = document.createElement('iframe'); f.id = 'inner'; document.body.appendChild(f);"
      "f.contentWindow.__enginePrintNow = function () { window.printedBy = 'inner'; };";
  const char* pdfInFrame = "Object.defineProperty(f.contentDocument, 'contentType', {value: 'application/pdf'});";
  const ShownPdf cases[] = {
      {"the page itself is a PDF", "%1 Object.defineProperty(document, 'contentType', {value: 'application/pdf'});",
       true, "main"},
      {"the focus is on a frame of the page's origin showing a PDF", "%1 %2 f.focus();", true, "inner"},
      {"the PDF frame has no focus", "%1 %2", false, ""},
      {"the focused frame shows a page, not a PDF", "%1 f.focus();", false, ""},
      {"the focus is on another site's frame: the page prints",
       "var s = document.createElement('iframe'); s.sandbox = 'allow-scripts'; s.srcdoc = '<p>ad</p>';"
       "%1 document.body.appendChild(s); s.focus();",
       true, "main"},
  };
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  const QString script = engine::PrintScriptResource("shown_pdf_print.js");
  ASSERT_TRUE(script.contains("__enginePrintNow"));
  int n = 0;
  for (const ShownPdf& c : cases) {
    SCOPED_TRACE(c.name);
    // An address of its own each time: the same one again would read as loaded while the old page shows.
    Load(main, QString("/demo/print-note.html?case=%1").arg(++n));
    Js(main, QString("try { window.printedBy = '';"
                     "window.__enginePrintNow = function () { window.printedBy = 'main'; };") +
                 QString(c.setup).arg(frame, pdfInFrame) + " window.setupError = ''; } catch (e) { window.setupError = String(e); } true");
    ASSERT_EQ(Js(main, "window.setupError").toString(), QString());
    EXPECT_EQ(Js(main, script).toBool(), c.printed);
    EXPECT_EQ(Js(main, "window.printedBy").toString(), QString(c.printer));
  }
}

}  // namespace
