#include "engine/cef_print_policy_handler.h"
#include "system_test.h"

namespace {

constexpr wchar_t kRulesFile[] = L"/home/u/.config/merchpane/print-rules.ini";

class PrintRulesTest : public SystemTest {
 protected:
  static CefPrintRequest Request(const char* frame, const char* main, const char* paper = "100x150",
                                 bool underAnotherSite = false) {
    CefPrintRequest request;
    request.underAnotherSite = underAnotherSite;
    request.frameOrigin = frame;
    request.mainFrameOrigin = main;
    request.paperKey = paper;
    return request;
  }
  CefRefPtr<ShellClient> client{new ShellClient(kStartUrl)};
};

constexpr char kOwn[] = "http://merchant.test:8080";

TEST_F(PrintRulesTest, OnlyTheMerchantsFrameInTheMerchantsPageMayPrintWithoutAsking) {
  const struct {
    const char* frame;
    const char* main;
    bool may;
    bool underAnotherSite = false;
  } cases[] = {
      {kOwn, kOwn, true},
      {kOwn, kOwn, false, true},  // his page in a frame an ad's frame made
      {"http://ads.test", kOwn, false},            // an ad's frame in his page
      {kOwn, "http://other.test", false},          // his frame in another site's page
      {"http://merchant.test:8081", kOwn, false},  // another port is another origin
      {"https://merchant.test:8080", kOwn, false},
      {"", kOwn, false},  // the engine's own print
      {kOwn, "", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(client->MayPrintDirectly(nullptr, Request(c.frame, c.main, "100x150", c.underAnotherSite)), c.may)
        << c.frame << " in " << c.main << (c.underAnotherSite ? " under another site" : "");
}

TEST_F(PrintRulesTest, ARuleIsMadeOnlyByTheMerchantsChoiceForARealQueueAndIsKept) {
  // Printed without choosing, or to a file, or from another site's frame: no rule.
  client->OnPrinted(nullptr, Request(kOwn, kOwn), "label", "", false);
  client->OnPrinted(nullptr, Request(kOwn, kOwn), "", "/home/u/Documents/a.pdf", true);
  client->OnPrinted(nullptr, Request("http://ads.test", kOwn), "label", "", true);
  EXPECT_TRUE(client->GetDirectQueue(nullptr, Request(kOwn, kOwn)).empty());
  EXPECT_TRUE(World().profiles[kRulesFile][L"direct"].empty());

  client->OnPrinted(nullptr, Request(kOwn, kOwn), "label", "", true);
  EXPECT_EQ(client->GetDirectQueue(nullptr, Request(kOwn, kOwn)).ToString(), "label");
  EXPECT_EQ(World().profiles[kRulesFile][L"direct"][L"100x150"], L"label");
  // Another paper, another site's frame: still asks.
  EXPECT_TRUE(client->GetDirectQueue(nullptr, Request(kOwn, kOwn, "210x297")).empty());
  EXPECT_TRUE(client->GetDirectQueue(nullptr, Request("http://ads.test", kOwn)).empty());

  // The next run reads it back; removed, it is gone from the file too.
  CefRefPtr<ShellClient> next(new ShellClient(kStartUrl));
  EXPECT_EQ(next->GetDirectQueue(nullptr, Request(kOwn, kOwn)).ToString(), "label");
  next->Rules().Remove("100x150");
  EXPECT_TRUE(World().profiles[kRulesFile][L"direct"].empty());
  EXPECT_TRUE(next->GetDirectQueue(nullptr, Request(kOwn, kOwn)).empty());
}

// A rules file the disk does not take: the choice is said not to be kept and holds nowhere, so that nothing
// shows a rule the next run would not have; a rule that cannot be removed from the file stays listed.
TEST_F(PrintRulesTest, AChoiceTheRulesFileCannotTakeIsNeitherMadeNorShownAsKept) {
  World().profilesFull = true;
  EXPECT_FALSE(client->OnPrinted(nullptr, Request(kOwn, kOwn), "label", "", true));
  EXPECT_TRUE(client->GetDirectQueue(nullptr, Request(kOwn, kOwn)).empty());
  EXPECT_TRUE(client->Rules().All().empty());
  // Printed without the choice: nothing was to be kept.
  EXPECT_TRUE(client->OnPrinted(nullptr, Request(kOwn, kOwn), "label", "", false));

  World().profilesFull = false;
  ASSERT_TRUE(client->OnPrinted(nullptr, Request(kOwn, kOwn), "label", "", true));
  World().profilesFull = true;
  EXPECT_FALSE(client->Rules().Remove("100x150"));
  EXPECT_EQ(client->GetDirectQueue(nullptr, Request(kOwn, kOwn)).ToString(), "label");
  EXPECT_EQ(World().profiles[kRulesFile][L"direct"][L"100x150"], L"label");
}

TEST_F(PrintRulesTest, TheDialogProposesWhereTheLastPrintOfThatPaperWent) {
  CefPrintProposal first;
  client->GetProposal(nullptr, Request(kOwn, kOwn), first);
  EXPECT_TRUE(first.printer.empty());
  EXPECT_FALSE(first.toFile);
  EXPECT_TRUE(first.folder.empty());

  client->OnPrinted(nullptr, Request(kOwn, kOwn), "label", "", false);
  client->OnPrinted(nullptr, Request(kOwn, kOwn, "210x297"), "", "/home/u/Documents/单据/a.pdf", false);
  CefPrintProposal label, sheet;
  client->GetProposal(nullptr, Request(kOwn, kOwn), label);
  client->GetProposal(nullptr, Request("http://ads.test", kOwn, "210x297"), sheet);
  EXPECT_EQ(label.printer.ToString(), "label");
  EXPECT_FALSE(label.toFile);
  EXPECT_TRUE(sheet.toFile);
  EXPECT_EQ(sheet.folder.ToString(), "/home/u/Documents/单据");
}

}  // namespace
