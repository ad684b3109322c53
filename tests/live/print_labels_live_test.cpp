// The ways label platforms and their libraries print, to a file: each label alone, at its own size, as text
// and drawing, its barcode readable.
#include <QFile>
#include <QTest>

#include "live_support.h"

using namespace live;

namespace {

struct LabelWay {
  const char* button;
  QStringList printed;   // text of each sheet, one dialog each, in order
  QStringList sizes;     // each sheet's page in points
  QStringList codes;     // what a scanner reads from the first sheet
  int pictures;          // pictures in the first sheet: none where everything was drawn
};

TEST(PrintLabelsLive, EachWayPrintsItsLabelAtItsSize) {
  const LabelWay ways[] = {
      {"pdf-frame", {"LABEL PDF-7788"}, {"283x425"}, {"SF7788"}, 0},      // a PDF in a hidden frame
      {"two-frames", {"RECEIPT-0042", "LABEL-7788"}, {"227x567", "283x425"}, {}, 0},  // two frames, one click
      {"frame-removed", {"LABEL-7788"}, {"283x425"}, {}, 0},              // printed as it loads, then removed
      {"canvas", {"CANVAS-5566"}, {"283x425"}, {"SF5566", "SF5566-QR"}, 2},  // a barcode and a QR code drawn
      {"canvas-frame", {"CANVAS-5566"}, {"283x425"}, {"SF5566", "SF5566-QR"}, 2},  // the same, copied to a frame
      {"pdf-window", {"LABEL PDF-7788"}, {"283x425"}, {"SF7788"}, 0},     // a PDF in a window of its own
      {"pdf-autoprint", {"LABEL PDF-7788"}, {"283x425"}, {"SF7788"}, 0},  // a PDF that prints as it opens
  };
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-labels.html");
  for (const LabelWay& way : ways) {
    SCOPED_TRACE(way.button);
    QStringList answers, files;
    for (int i = 0; i < way.printed.size(); ++i) {
      files << QString("%1/%2-%3.pdf").arg(WorkDir(), way.button).arg(i);
      answers << "pdf:" + files.last();
    }
    DialogWatcher watcher(answers);
    Click(main, QString("#") + way.button);
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); })) << "dialogs missing";
    for (int i = 0; i < files.size(); ++i) {
      QString text;
      ASSERT_TRUE(WaitFor([&] { return !(text = PdfText(files[i])).isEmpty(); })) << "no readable PDF " << i;
      EXPECT_TRUE(text.contains(way.printed[i])) << text.toStdString();
      EXPECT_EQ(PdfPages(files[i]).first, way.sizes[i]);
      EXPECT_EQ(PdfPages(files[i]).second, 1);
    }
    EXPECT_EQ(PdfPictures(files[0]).size(), way.pictures) << PdfPictures(files[0]).join(' ').toStdString();
    QStringList codes = PdfBarcodes(files[0]);
    codes.sort();
    EXPECT_EQ(codes, way.codes) << codes.join(' ').toStdString();
  }
}

// The canvases keep the sizes the page's rules give them: the barcode 58 mm wide and the QR code 25 mm, as on
// screen.
TEST(PrintLabelsLive, ACanvasPrintsAsDrawnAtTheSizeItsRulesGive) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-labels.html");
  const QString pdf = WorkDir() + "/canvas.pdf";
  DialogWatcher watcher({"pdf:" + pdf});
  Click(main, "#canvas");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered() && !PdfText(pdf).isEmpty(); }));
  const QStringList pictures = PdfPictures(pdf);
  ASSERT_EQ(pictures.size(), 2);
  // Pixels drawn over pixels an inch: the width each is printed at.
  const QStringList bar = pictures[0].split('@'), qr = pictures[1].split('@');
  EXPECT_EQ(bar[0].toStdString(), "320x80");
  EXPECT_NEAR(320 / bar[1].toDouble() * 25.4, 58.0, 1.0);
  EXPECT_EQ(qr[0].toStdString(), "116x116");
  EXPECT_NEAR(116 / qr[1].toDouble() * 25.4, 25.0, 1.0);
}

// Fifty prints in a row, across every way a back office prints, windows of PDFs among them: each shows its
// dialog and writes its file; none is silently let go.
TEST(PrintLabelsLive, FiftyPrintsInARowEachShowTheirDialog) {
  struct Way {
    const char* page;
    const char* button;
    int sheets;
  } ways[] = {{"/demo/print-labels.html", "pdf-frame", 1}, {"/demo/print-labels.html", "pdf-window", 1},
              {"/demo/print-labels.html", "two-frames", 2}, {"/demo/print-labels.html", "frame-removed", 1},
              {"/demo/print-labels.html", "canvas", 1},     {"/demo/print-labels.html", "pdf-autoprint", 1},
              {"/demo/print.html", "swap", 1},              {"/demo/print.html", "label", 1},
              {"/demo/print.html", "picking", 1},           {"/demo/print-labels.html", "canvas-frame", 1}};
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  int printed = 0;
  QString loaded;
  for (int round = 0; printed < 50; ++round) {
    const Way& way = ways[round % std::size(ways)];
    if (loaded != way.page) Load(main, loaded = way.page);
    QStringList answers, files;
    for (int i = 0; i < way.sheets; ++i) {
      files << QString("%1/print-%2.pdf").arg(WorkDir()).arg(printed + i);
      answers << "pdf:" + files.last();
    }
    DialogWatcher watcher(answers);
    Click(main, QString("#") + way.button);
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); })) << way.button << ": no dialog at print " << printed;
    for (const QString& file : files)
      ASSERT_TRUE(WaitFor([&] { return !PdfText(file).isEmpty(); })) << way.button << ": nothing written";
    printed += way.sheets;
  }
}

// A PDF shown in the window prints as itself from the menu's Print and from the print key, never the
// viewer around it.
TEST(PrintLabelsLive, APdfShownPrintsItselfFromTheMenuAndThePrintKey) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/label.pdf");
  const QString fromMenu = WorkDir() + "/from-menu.pdf", fromKey = WorkDir() + "/from-key.pdf";
  {
    DialogWatcher watcher({"打印", "pdf:" + fromMenu});
    // The viewer takes a moment to come up after the page has loaded, and once up it takes the pointer
    // from the page: the window is given a moment to take input, and the press is sent again until the
    // menu shows.
    Js(main, "window.pointerSeen = false; addEventListener('mousemove', function () { pointerSeen = true; }, {once: true}); 1");
    int step = 0;
    WaitFor([&] {
      QTest::mouseMove(main->View()->focusProxy(), QPoint(4 + ++step % 8, 4));
      return Js(main, "window.pointerSeen").toBool();
    }, 5000);
    for (int tries = 0; tries < 20 && watcher.SeenDialogs().empty(); ++tries) {
      QTest::mouseClick(main->View()->focusProxy(), Qt::RightButton, Qt::NoModifier, QPoint(400, 300));
      WaitFor([&] { return !watcher.SeenDialogs().empty(); }, 2000);
    }
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); })) << watcher.SeenDialogs().size();
  }
  {
    DialogWatcher watcher({"pdf:" + fromKey});
    QTest::keyClick(main->View()->focusProxy(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  }
  for (const QString& pdf : {fromMenu, fromKey}) {
    ASSERT_TRUE(WaitFor([&] { return !PdfText(pdf).isEmpty(); })) << pdf.toStdString();
    EXPECT_TRUE(PdfText(pdf).contains("LABEL PDF-7788"));
    EXPECT_EQ(PdfPages(pdf).first, "283x425");
    EXPECT_TRUE(PdfBarcodes(pdf).contains("SF7788"));
  }
}

}  // namespace
