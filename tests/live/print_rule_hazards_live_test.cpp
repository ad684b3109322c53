// The merchant's label rule met by hostile pages: another site's frame in his page never prints through it, and
// awkward names and text neither stop a label nor the next.
#include <QJsonArray>
#include <QJsonDocument>

#include "label_rule_fixture.h"

using namespace live;

namespace {

using PrintRuleHazardsLive = LabelRule;

// Another site's frame in the merchant's label page prints labels in a loop in every way a frame can: itself,
// a frame or window it makes and writes (about:blank, srcdoc, opened blank), a sandboxed frame of its own,
// frames of the merchant's label page that prints itself as it loads. Each asks, offering nothing, until the
// loop's limit refuses the rest; none reaches the label queue.
TEST_F(PrintRuleHazardsLive, AnotherSitesFrameAndWhatItMakesNeverPrintUnderTheMerchantsRule) {
  DialogWatcher watcher(QStringList(12, "cancel"));
  Js(main, "window.adSaid = []; addEventListener('message', function (e) { adSaid.push(String(e.data)); });");
  const char* ways[] = {"self", "blank", "srcdoc", "open", "sandbox", "merchant"};
  for (const char* way : ways) {
    SCOPED_TRACE(way);
    Js(main, QString("var f = document.createElement('iframe');"
                     "f.src = 'http://localhost:' + location.port + '/demo/label-ad.html?way=%1';"
                     "document.body.appendChild(f);")
                 .arg(way));
    EXPECT_TRUE(WaitFor([&] { return Js(main, "adSaid.join('|')").toString().contains(QString("ad printed ") + way); }));
  }
  // Every print of the other site's was handed over before the merchant's next label, which still goes
  // straight to the queue.
  Click(main, "#frame-removed");
  ASSERT_FALSE(NthPrinted(service, 2).isEmpty());
  EXPECT_EQ(service.Printed().size(), 2);
  for (const QString& printed : service.Printed()) EXPECT_FALSE(PdfText(printed).contains("AD-LABEL"));
  // Two dialogs a site at most (localhost's frames and windows together, the sandboxed frame's on its own, the
  // merchant's frames inside the other site's).
  EXPECT_GE(watcher.SeenDialogs().size(), 1u);
  EXPECT_LE(watcher.SeenDialogs().size(), 6u);
  // Named after its site, never after the merchant's page (as an untitled print of his would be): a sandboxed
  // frame's site has no name of its own.
  for (const auto& seen : watcher.SeenDialogs()) {
    EXPECT_TRUE(seen.offer.isEmpty()) << seen.offer.toStdString();
    EXPECT_FALSE(seen.detail.contains("面单打印")) << seen.detail.toStdString();
  }
}

}  // namespace

namespace {

struct Named {
  const char* what;
  const char* setUp;  // run in the label's frame before it prints
};

// Labels whose names or text are awkward, as real pages give them: a long Chinese name, more than a print
// service takes for a job's name; a name cut by the page inside an emoji; text with half an emoji in it. Each
// prints, and the same frame's next label prints after it.
TEST_F(PrintRuleHazardsLive, ALabelWithALongOrBrokenNameOrTextPrintsAndSoDoesTheNext) {
  const Named cases[] = {
      {"long name", "document.title = '面单 ' + new Array(121).join('长');"},
      {"control character in the name", "document.title = '面单\\u0001B-0001';"},
      {"name cut in an emoji", "document.title = new Array(200).join('x') + '\\uD83D\\uDE00';"},
      {"half an emoji", "document.getElementById('line').textContent = 'SF 2 \\uD83D 收';"},
  };
  int printed = 1;
  for (const Named& c : cases) {
    SCOPED_TRACE(c.what);
    DialogWatcher watcher({});
    Js(main, QString("var f = document.createElement('iframe');"
                     "f.src = '/demo/print-sheet.html?sheet=label';"
                     "f.onload = function () { var w = f.contentWindow; w.eval(%1); w.print();"
                     "  w.document.title = '面单 NEXT'; w.document.getElementById('line').textContent = 'NEXT';"
                     "  w.print(); };"
                     "document.body.appendChild(f);")
                 .arg(QString::fromUtf8(QJsonDocument(QJsonArray{QString::fromUtf8(c.setUp)}).toJson(QJsonDocument::Compact)) + "[0]"));
    const QString first = NthPrinted(service, ++printed, 60000);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(PdfText(first).contains("LABEL-7788"));
    const QString next = NthPrinted(service, ++printed, 60000);
    ASSERT_FALSE(next.isEmpty());
    EXPECT_TRUE(PdfText(next).contains("NEXT"));
    EXPECT_TRUE(watcher.SeenDialogs().empty());
  }
}

}  // namespace
