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
