// The merchant's label rule met by hostile pages: another site's frame in his page never prints through it.
#include "label_rule_fixture.h"

using namespace live;

namespace {

using PrintRuleHazardsLive = LabelRule;

// Another site's frame in the merchant's label page prints labels in a loop in every way a frame can: itself,
// a frame or window it makes and writes (about:blank, srcdoc, opened blank), a sandboxed frame of its own.
// Each asks, offering nothing, until the loop's limit refuses the rest; none reaches the label queue.
TEST_F(PrintRuleHazardsLive, AnotherSitesFrameAndWhatItMakesNeverPrintUnderTheMerchantsRule) {
  DialogWatcher watcher(QStringList(12, "cancel"));
  Js(main, "window.adSaid = []; addEventListener('message', function (e) { adSaid.push(String(e.data)); });");
  const char* ways[] = {"self", "blank", "srcdoc", "open", "sandbox"};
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
  // Two dialogs a site at most (localhost's frames and windows together, the sandboxed frame's on its own).
  EXPECT_GE(watcher.SeenDialogs().size(), 1u);
  EXPECT_LE(watcher.SeenDialogs().size(), 4u);
  for (const auto& seen : watcher.SeenDialogs()) EXPECT_TRUE(seen.offer.isEmpty()) << seen.offer.toStdString();
}

}  // namespace
