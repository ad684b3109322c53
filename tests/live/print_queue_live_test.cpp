// Printing to real print queues: the job carries the same document the file gets (text and drawing, the
// page's own paper), and sheets of one size go where the last of that size went.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>
#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "live_support.h"
#include "private_print_service.h"

using namespace live;

namespace {

// How wide |word| is printed on the first page, in points; 0 where it is not there.
double WordWidth(const QString& pdf, const QString& word) {
  QProcess boxes;
  boxes.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
  boxes.waitForFinished(60000);
  const auto found = QRegularExpression(R"re(xMin="([\d.]+)"[^>]*xMax="([\d.]+)"[^>]*>)re" + word + "<")
                         .match(QString::fromUtf8(boxes.readAllStandardOutput()));
  return found.hasMatch() ? found.captured(2).toDouble() - found.captured(1).toDouble() : 0;
}

// One print of a case: the element clicked in the page and the answers its dialogs get.
struct Step {
  const char* click;
  QStringList answers;
};

// A case prints its steps from one page into a print service of its own, in a process of its own (each
// instance is a test CTest runs alone), so no case depends on what another printed. |check| reads what the
// queues wrote, oldest first, and what the last step's dialogs showed.
struct QueueCase {
  const char* name;
  const char* page;
  std::vector<Step> steps;
  std::function<void(const QStringList& printed, const std::vector<DialogWatcher::Seen>& seen)> check;
};

// Named by its name where the test's name shows it.
void PrintTo(const QueueCase& c, std::ostream* out) { *out << c.name; }

// Every wait of a case together stays well inside CTest's limit for one test (tests/live/CMakeLists.txt).
constexpr int kCaseBudgetMs = 150000;

void ExpectLabel(const QString& label, const char* text) {
  ASSERT_FALSE(label.isEmpty()) << "the label queue wrote nothing";
  EXPECT_TRUE(PdfText(label).contains(text)) << PdfText(label).toStdString();
  EXPECT_TRUE(PageIs(label, 283, 425)) << PdfPages(label).first.toStdString();  // 100 × 150 mm
}

const QueueCase kQueueCases[] = {
    // A platform's PDF label to the label printer: its own page, its barcode, drawn, not pictured.
    {"APdfLabelToTheLabelPrinter", "/demo/print-labels.html", {{"#pdf-frame", {"printer:label"}}},
     [](const QStringList& printed, const auto&) {
       ExpectLabel(printed.value(0), "LABEL PDF-7788");
       EXPECT_TRUE(PdfPictures(printed.value(0)).isEmpty()) << PdfPictures(printed.value(0)).join(' ').toStdString();
       EXPECT_TRUE(PdfBarcodes(printed.value(0)).contains("SF7788"))
           << PdfBarcodes(printed.value(0)).join(' ').toStdString();
     }},
    // The shipping sheet to the office printer: A4, text, without the page it was swapped in for.
    {"AShippingSheetToTheOfficePrinter", "/demo/print.html", {{"#swap", {"printer:office"}}},
     [](const QStringList& printed, const auto&) {
       const QString sheet = printed.value(0);
       ASSERT_FALSE(sheet.isEmpty()) << "the office queue wrote nothing";
       EXPECT_TRUE(PdfText(sheet).contains("SHIP-SHEET-0042"));
       EXPECT_FALSE(PdfText(sheet).contains("打印面单"));
       EXPECT_TRUE(PageIs(sheet, 595, 842)) << PdfPages(sheet).first.toStdString();
       EXPECT_TRUE(PdfPictures(sheet).isEmpty()) << PdfPictures(sheet).join(' ').toStdString();
     }},
    // The next label, printed with Enter as the dialog proposes: the label printer the last label went to,
    // its paper shown; Print to File would write the page's title into Documents.
    {"TheNextLabelIsProposedTheLastLabelsPrinter", "/demo/print-labels.html",
     {{"#pdf-frame", {"printer:label"}}, {"#frame-removed", {"enter"}}},
     [](const QStringList& printed, const auto& seen) {
       ASSERT_EQ(seen.size(), 1u);
       const QStringList proposed = seen[0].detail.split(" | ");
       ASSERT_EQ(proposed.size(), 3);
       EXPECT_EQ(proposed[0], "label");
       EXPECT_EQ(proposed[1], HomeDir() + "/Documents/单据.pdf");
       EXPECT_EQ(proposed[2], "100 × 150 mm");
       ExpectLabel(printed.value(1), "LABEL-7788");
     }},
    // A receipt and a label printed by one click, each to its printer at its own size.
    {"AReceiptAndALabelOfOneClickEachToTheirPrinter", "/demo/print-labels.html",
     {{"#two-frames", {"printer:office", "printer:label"}}},
     [](const QStringList& printed, const auto&) {
       ASSERT_EQ(printed.size(), 2) << printed.join(' ').toStdString();
       QString receipt, label;
       for (const QString& pdf : printed) (PdfText(pdf).contains("RECEIPT-0042") ? receipt : label) = pdf;
       ASSERT_FALSE(receipt.isEmpty());
       EXPECT_TRUE(PageIs(receipt, 227, 567)) << PdfPages(receipt).first.toStdString();  // 80 × 200 mm
       ExpectLabel(label, "LABEL-7788");
     }},
    // A PDF that prints itself as it opens, to the label printer it is proposed.
    {"APdfThatPrintsAsItOpensGoesToTheProposedLabelPrinter", "/demo/print-labels.html",
     {{"#pdf-frame", {"printer:label"}}, {"#pdf-autoprint", {"enter"}}},
     [](const QStringList& printed, const auto& seen) {
       ASSERT_EQ(seen.size(), 1u);
       EXPECT_TRUE(seen[0].detail.startsWith("label | ")) << seen[0].detail.toStdString();
       ExpectLabel(printed.value(1), "LABEL PDF-7788");
       EXPECT_TRUE(PdfBarcodes(printed.value(1)).contains("SF7788"));
     }},
    // The label to a printer that has only A4: on A4, at its own size, not enlarged.
    {"ALabelOnAnA4PrinterKeepsItsSize", "/demo/print-labels.html",
     {{"#pdf-frame", {"printer:label"}}, {"#pdf-frame", {"printer:a4"}}},
     [](const QStringList& printed, const auto&) {
       ASSERT_EQ(printed.size(), 2) << printed.join(' ').toStdString();
       EXPECT_TRUE(PageIs(printed[1], 595, 842)) << PdfPages(printed[1]).first.toStdString();
       const double own = WordWidth(printed[0], "LABEL");
       ASSERT_GT(own, 0);
       EXPECT_NEAR(WordWidth(printed[1], "LABEL"), own, own * 0.01);
     }},
    // A label drawn in the page, its barcode and QR code on canvases, copied into a frame and printed there:
    // both codes read from the label printer's page.
    {"ACanvasLabelCopiedIntoAFrameKeepsItsCodes", "/demo/print-labels.html", {{"#canvas-frame", {"printer:label"}}},
     [](const QStringList& printed, const auto&) {
       ExpectLabel(printed.value(0), "CANVAS-5566");
       QStringList codes = PdfBarcodes(printed.value(0));
       codes.sort();
       EXPECT_EQ(codes, QStringList({"SF5566", "SF5566-QR"})) << codes.join(' ').toStdString();
     }},
};

class PrintQueueCases : public testing::TestWithParam<QueueCase> {};

TEST_P(PrintQueueCases, ReachTheirQueuesAsTheFileWouldHaveThem) {
  const QueueCase& c = GetParam();
  const QDeadlineTimer budget(kCaseBudgetMs);
  const auto left = [&budget] { return int(std::max<qint64>(budget.remainingTime(), 1)); };
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  QDir(HomeDir()).mkpath("Documents");
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, c.page);
  std::vector<DialogWatcher::Seen> seen;
  int expected = 0;
  for (const Step& step : c.steps) {
    SCOPED_TRACE(step.click);
    DialogWatcher watcher(step.answers);
    Click(main, step.click);
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }, left()));
    // Each print of the step reaches its queue before the next step prints.
    expected += int(step.answers.size());
    ASSERT_FALSE(NthPrinted(service, expected, left()).isEmpty()) << "the queues wrote " << service.Printed().size();
    seen = watcher.SeenDialogs();
  }
  c.check(service.Printed(), seen);
}

INSTANTIATE_TEST_SUITE_P(PrintQueueLive, PrintQueueCases, testing::ValuesIn(kQueueCases),
                         [](const testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A paper no printer has is not fed as a size of its own: the page goes on the queue's paper, shrunk to
// fit, and the dialog says so before it prints.
TEST(PrintQueueLive, APaperTheQueueCannotTakeGoesOnItsOwnPaper) {
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print.html");
  DialogWatcher watcher({"printer:office"});
  Js(main, "document.head.insertAdjacentHTML('beforeend', '<style>@page { size: 99999mm }</style>');"
           "document.body.innerHTML = '<p style=\"font-size: 20000px\">HUGE-0099</p>';"
           "setTimeout(function () { print(); }, 0); true");
  const QDeadlineTimer budget(kCaseBudgetMs);
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }, int(budget.remainingTime())));
  ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
  EXPECT_EQ(watcher.SeenDialogs()[0].paperNote.toStdString(),
            "This printer has no 99999 × 99999 mm paper: printed on A4, shrunk to fit.");
  const QString printed = NthPrinted(service, 1, int(std::max<qint64>(budget.remainingTime(), 1)));
  ASSERT_FALSE(printed.isEmpty()) << "the queue wrote nothing";
  // One sheet of A4, not 283,465 points of it.
  EXPECT_TRUE(PageIs(printed, 595, 842)) << PdfPages(printed).first.toStdString();
  EXPECT_EQ(PdfPages(printed).second, 1);
}

}  // namespace
