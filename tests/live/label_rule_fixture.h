// What the label-rule tests start from: the tests' own print service, the main window on the demo's label
// page, and, for most, the label rule made through the dialog as the merchant makes it.
#pragma once

#include <QString>
#include <QStringList>

#include "live_support.h"
#include "private_print_service.h"

namespace live {

// One page of |width| × |height| points: a label is never split.
bool OnePageIs(const QString& pdf, int width, int height);
// What the rules file in the user's configuration folder says prints of |paper| go to.
QString RuleInFile(const QString& paper);
bool RunTool(const QString& program, const QStringList& arguments);
// Where a person's look at the window is kept, when one is asked for (MERCHPANE_SHOTS=FOLDER).
void Shot(QWidget* window, const QString& name);
void Shot(engine::BrowserImpl* browser, const QString& name);
ShellClient* ClientOf(engine::BrowserImpl* browser);
// The batch of |count| labels after the |before| prints: each once, in the order the page printed them,
// each its own job named after its document, a sample's code readable.
void ExpectBatch(const PrivatePrintService& service, int before, int count);
// What the status over |browser|'s window says of its batch; empty where it shows none.
QString BatchStatusOf(engine::BrowserImpl* browser);

// The label page in the main window, no rule made.
class LabelPage : public ::testing::Test {
 protected:
  void SetUp() override;

  PrivatePrintService service;
  engine::BrowserImpl* main = nullptr;
};

// The label page with the label rule made through the dialog: the first label asked, offered it, and printed.
class LabelRule : public LabelPage {
 protected:
  void SetUp() override;
};

}  // namespace live
