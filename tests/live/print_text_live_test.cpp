// What reaches a print queue holds no transparency and its words are text: a sheet's made-up bold (a Chinese font
// without a bold face, as the first Chinese font on many desktops is) is no reason for the print service to print
// pictures or lose the bold words' text.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "live_support.h"
#include "private_print_service.h"

using namespace live;

namespace {

// The graphics states on |pdf|'s pages that make what they paint fully transparent.
int TransparentStates(const QString& pdf) {
  QPDF document;
  document.setSuppressWarnings(true);
  document.processFile(pdf.toLocal8Bit().constData());
  int found = 0;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
    QPDFObjectHandle states = page.getAttribute("/Resources", false).getKey("/ExtGState");
    if (!states.isDictionary()) continue;
    for (const std::string& name : states.getKeys()) {
      QPDFObjectHandle alpha = states.getKey(name).getKey("/ca");
      found += alpha.isNumber() && alpha.getNumericValue() == 0.0;
    }
  }
  return found;
}

TEST(PrintTextLive, ABoldChineseSheetReachesTheQueueWithoutTransparency) {
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/browser.html");
  // No language, no style sheet, the default font: the Chinese text falls back to the first font that has it; the
  // test machine's deps make that WenQuanYi Zen Hei, which has no bold face.
  Js(main, "document.documentElement.removeAttribute('lang');"
           "document.head.innerHTML = '<meta charset=utf-8><title>订单列表</title>';"
           "document.body.innerHTML = '<h1>订单列表 今日发货</h1><table><tr><th>订单号</th><th>收货人</th></tr>"
           "<tr><td>QD2024000001</td><td>张三</td></tr></table><p><b>合计 两单</b></p>'; 1");
  DialogWatcher watcher({"printer:office"});
  Js(main, "print(); 1");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  QString sheet;
  ASSERT_TRUE(WaitFor([&] {
    const QStringList printed = service.Printed();
    return !printed.isEmpty() && !PdfText(sheet = printed.first()).isEmpty();
  }, 120000)) << "the queue wrote nothing";
  // Print services that flatten transparency would make its pages pictures.
  ASSERT_EQ(service.Received().size(), 1);
  EXPECT_EQ(TransparentStates(service.Received().first()), 0);
  // All of it is text, the made-up bold too (the service turns documents into PostScript on the way, which
  // leaves invisible text out): the heading, the table's header and the bold total.
  EXPECT_TRUE(PdfPictures(sheet).isEmpty()) << PdfPictures(sheet).join(' ').toStdString();
  const QString text = PdfText(sheet);
  for (const char* words : {"订单列表", "订单号", "合计", "QD2024000001", "张三"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(words))) << words << " not in: " << text.toStdString();
}

}  // namespace
