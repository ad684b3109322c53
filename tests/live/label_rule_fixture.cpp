/*
 * Checks printed labels by reading back the PDFs the tests' print service wrote, and brings the
 * label tests to their starting point. LabelPage needs the service ready before it opens the
 * window and loads the label page. LabelRule builds on that by printing one label through the
 * dialog with direct printing turned on, so its tests start with one print already made;
 * ExpectBatch takes such earlier prints as its before count.
 */
#include "label_rule_fixture.h"

#include <QApplication>
#include <QProcess>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <cups/cups.h>
#include <vector>

#include "engine/qt/testing.h"

namespace live {

bool OnePageIs(const QString& pdf, int width, int height) {
  return PageIs(pdf, width, height) && PdfPages(pdf).second == 1;
}

QString RuleInFile(const QString& paper) {
  return QSettings(qEnvironmentVariable("XDG_CONFIG_HOME") + "/merchpane/print-rules.ini", QSettings::IniFormat)
      .value("direct/" + paper)
      .toString();
}

bool RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  return process.waitForFinished(30000) && process.exitCode() == 0;
}

void Shot(QWidget* window, const QString& name) {
  const QString folder = qEnvironmentVariable("MERCHPANE_SHOTS");
  if (folder.isEmpty()) return;
  // As the display shows it, not as the widgets would paint themselves.
  QProcess shot;
  shot.start("sh", {"-c", QString("xwd -id %1 -silent | convert xwd:- '%2/%3.png'").arg(window->winId()).arg(folder, name)});
  shot.waitForFinished(60000);
}

void Shot(engine::BrowserImpl* browser, const QString& name) { Shot(browser->View()->window(), name); }

ShellClient* ClientOf(engine::BrowserImpl* browser) { return dynamic_cast<ShellClient*>(browser->Client().get()); }

QString BatchStatusOf(engine::BrowserImpl* browser) { return engine::testing::Printing()->Batches().StatusOf(browser); }

void ExpectBatch(const PrivatePrintService& service, int before, int count) {
  ASSERT_FALSE(NthPrinted(service, before + count, 600000).isEmpty()) << service.Printed().size();
  const QStringList printed = service.Printed().mid(before);
  ASSERT_EQ(printed.size(), count);
  cups_job_t* jobs = nullptr;
  const int listed = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "label", 0, CUPS_WHICHJOBS_COMPLETED);
  std::vector<std::pair<int, QString>> titles;
  // Titles are copied out before cupsFreeJobs releases them. Sorting by job id then puts the jobs
  // in the order they were created, so the entries from before onwards are this batch.
  for (int i = 0; i < listed; ++i) titles.emplace_back(jobs[i].id, QString::fromUtf8(jobs[i].title));
  cupsFreeJobs(listed, jobs);
  std::sort(titles.begin(), titles.end());
  ASSERT_EQ(titles.size(), size_t(before + count));
  for (int i = 0; i < count; ++i) {
    const QString code = QString("B-%1").arg(i + 1, 4, 10, QChar('0'));
    EXPECT_TRUE(PdfText(printed[i]).contains("LABEL-" + code)) << i << " " << PdfText(printed[i]).toStdString();
    // 283 × 425 points is 100 × 150 mm: 100 / 25.4 × 72 = 283.46 and 150 / 25.4 × 72 = 425.2,
    // rounded.
    EXPECT_TRUE(OnePageIs(printed[i], 283, 425)) << i << " " << PdfPages(printed[i]).first.toStdString();
    EXPECT_EQ(titles[before + i].second, "面单 " + code);
  }
  // A sample read back as a scanner reads it: its Code 128 and its QR code both carry the label's code.
  const QString sample = QString("B-%1").arg(count * 3 / 4 + 1, 4, 10, QChar('0'));
  QStringList codes = PdfBarcodes(printed[count * 3 / 4]);
  codes.sort();
  EXPECT_EQ(codes, QStringList({sample, sample}));
}

void LabelPage::SetUp() {
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  OpenMainWindow();
  main = MainImpl();
  Load(main, "/demo/print-labels.html");
}

void LabelRule::SetUp() {
  LabelPage::SetUp();
  // A fatal assertion in the base SetUp returns only from that function; without this check the
  // click below could go to a null main.
  if (HasFatalFailure()) return;
  // Looked at as the merchant sees it, where a look is asked for.
  QTimer look;
  // Polls more often than the watcher's 50 ms, to get the picture before the dialog is answered.
  // Shot blocks without running events, so no answer comes while it works.
  look.setInterval(20);
  QObject::connect(&look, &QTimer::timeout, [&look] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* offer = w->objectName() == "print-dialog" ? w->findChild<QWidget*>("from-now-on") : nullptr;
      if (offer && offer->isVisible() && !w->property("looking").toBool() && !qEnvironmentVariableIsEmpty("MERCHPANE_SHOTS")) {
        Shot(w, "print-dialog");
        look.stop();
      }
    }
  });
  look.start();
  // Chooses the label printer, ticks the offer and accepts. If the offer were not visible the
  // dialog would be rejected instead.
  DialogWatcher watcher({"always:label"});
  Click(main, "#frame-removed");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
  EXPECT_EQ(watcher.SeenDialogs()[0].offer, "From now on print 100 × 150 mm straight to label without asking");
  ASSERT_FALSE(NthPrinted(service, 1).isEmpty()) << "the label queue wrote nothing";
}

}  // namespace live
