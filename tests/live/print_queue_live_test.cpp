// Printing to real print queues: the job carries the same document the file gets (text and drawing, the
// page's own paper), and sheets of one size go where the last of that size went.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QProcess>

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

TEST(PrintQueueLive, LabelsAndSheetsReachTheirQueuesAsTheFileWouldHaveThem) {
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  QDir(HomeDir()).mkpath("Documents");
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();

  // A platform's PDF label to the label printer: its own page, its barcode, drawn, not pictured.
  Load(main, "/demo/print-labels.html");
  {
    DialogWatcher watcher({"printer:label"});
    Click(main, "#pdf-frame");
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    const QString label = NthPrinted(service, 1);
    ASSERT_FALSE(label.isEmpty()) << "the label queue wrote nothing";
    EXPECT_TRUE(PdfText(label).contains("LABEL PDF-7788"));
    EXPECT_TRUE(PageIs(label, 283, 425)) << PdfPages(label).first.toStdString();
    EXPECT_TRUE(PdfPictures(label).isEmpty()) << PdfPictures(label).join(' ').toStdString();
    EXPECT_TRUE(PdfBarcodes(label).contains("SF7788")) << PdfBarcodes(label).join(' ').toStdString();
  }

  // The shipping sheet to the office printer: A4, text.
  Load(main, "/demo/print.html");
  {
    DialogWatcher watcher({"printer:office"});
    Click(main, "#swap");
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    const QString sheet = NthPrinted(service, 2);
    ASSERT_FALSE(sheet.isEmpty()) << "the office queue wrote nothing";
    EXPECT_TRUE(PdfText(sheet).contains("SHIP-SHEET-0042"));
    EXPECT_FALSE(PdfText(sheet).contains("打印面单"));
    EXPECT_TRUE(PageIs(sheet, 595, 842)) << PdfPages(sheet).first.toStdString();
    EXPECT_TRUE(PdfPictures(sheet).isEmpty()) << PdfPictures(sheet).join(' ').toStdString();
  }

  // The next label, printed with Enter as the dialog proposes: the label printer, its paper shown; Print to
  // File would write the page's title into Documents.
  Load(main, "/demo/print-labels.html");
  {
    DialogWatcher watcher({"enter"});
    Click(main, "#frame-removed");
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
    const QStringList proposed = watcher.SeenDialogs()[0].detail.split(" | ");
    ASSERT_EQ(proposed.size(), 3);
    EXPECT_EQ(proposed[0], "label");
    EXPECT_EQ(proposed[1], HomeDir() + "/Documents/单据.pdf");
    EXPECT_EQ(proposed[2], "100 × 150 mm");
    const QString label = NthPrinted(service, 3);
    EXPECT_TRUE(PdfText(label).contains("LABEL-7788"));
    EXPECT_TRUE(PageIs(label, 283, 425)) << PdfPages(label).first.toStdString();
  }

  // A receipt and a label printed by one click, each to its printer at its own size; then a PDF that prints
  // itself as it opens, to the label printer it is proposed.
  {
    DialogWatcher watcher({"printer:office", "printer:label"});
    Click(main, "#two-frames");
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    ASSERT_FALSE(NthPrinted(service, 5).isEmpty()) << "the queues wrote " << service.Printed().size();
    QString receipt, label;
    for (const QString& pdf : service.Printed().mid(3, 2))
      (PdfText(pdf).contains("RECEIPT-0042") ? receipt : label) = pdf;
    ASSERT_FALSE(receipt.isEmpty());
    EXPECT_TRUE(PageIs(receipt, 227, 567)) << PdfPages(receipt).first.toStdString();  // 80 × 200 mm
    EXPECT_TRUE(PdfText(label).contains("LABEL-7788"));
    EXPECT_TRUE(PageIs(label, 283, 425)) << PdfPages(label).first.toStdString();
  }
  {
    DialogWatcher watcher({"enter"});
    Click(main, "#pdf-autoprint");
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    EXPECT_TRUE(watcher.SeenDialogs()[0].detail.startsWith("label | "));
    const QString label = NthPrinted(service, 6);
    EXPECT_TRUE(PdfText(label).contains("LABEL PDF-7788"));
    EXPECT_TRUE(PageIs(label, 283, 425)) << PdfPages(label).first.toStdString();
    EXPECT_TRUE(PdfBarcodes(label).contains("SF7788"));
  }

  // The label to a printer that has only A4: on A4, at its own size, not enlarged.
  {
    DialogWatcher watcher({"printer:a4"});
    Click(main, "#pdf-frame");
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    const QString onA4 = NthPrinted(service, 7);
    ASSERT_FALSE(onA4.isEmpty());
    EXPECT_TRUE(PageIs(onA4, 595, 842)) << PdfPages(onA4).first.toStdString();
    const double own = WordWidth(service.Printed()[0], "LABEL");
    ASSERT_GT(own, 0);
    EXPECT_NEAR(WordWidth(onA4, "LABEL"), own, own * 0.01);
  }

  // A label drawn in the page, its barcode and QR code on canvases, copied into a frame and printed there:
  // both codes read from the label printer's page.
  {
    DialogWatcher watcher({"printer:label"});
    Click(main, "#canvas-frame");
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    const QString label = NthPrinted(service, 8);
    ASSERT_FALSE(label.isEmpty());
    EXPECT_TRUE(PdfText(label).contains("CANVAS-5566"));
    EXPECT_TRUE(PageIs(label, 283, 425)) << PdfPages(label).first.toStdString();
    QStringList codes = PdfBarcodes(label);
    codes.sort();
    EXPECT_EQ(codes, QStringList({"SF5566", "SF5566-QR"})) << codes.join(' ').toStdString();
  }
}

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
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }, 120000));
  ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
  EXPECT_EQ(watcher.SeenDialogs()[0].paperNote.toStdString(),
            "This printer has no 99999 × 99999 mm paper: printed on A4, shrunk to fit.");
  const QString printed = NthPrinted(service, 1);
  ASSERT_FALSE(printed.isEmpty()) << "the queue wrote nothing";
  // One sheet of A4, not 283,465 points of it.
  EXPECT_TRUE(PageIs(printed, 595, 842)) << PdfPages(printed).first.toStdString();
  EXPECT_EQ(PdfPages(printed).second, 1);
}

}  // namespace
