/*
 * Lists the rules of a CefPrintRulesSource as paper and queue, and lets the person remove one or
 * try it with a test label. Each row carries its rule's raw key and queue, and both buttons work
 * from those, not from the text shown. A removal goes to the source and the list is read from it
 * again; a test label is drawn as a PDF, sent through errands_, and its outcome lands in the line
 * under the list.
 */
#include "engine/qt/printing/print_rules_dialog.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/core/print_paper.h"
#include "engine/core/qt_strings.h"
#include "engine/qt/dialogs/dialog_over.h"
#include "engine/qt/dialogs/question_queue.h"
#include "engine/qt/printing/print_queue.h"

namespace engine {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr int kKeyRole = Qt::UserRole;
constexpr int kQueueRole = Qt::UserRole + 1;

// A label at |points| that says what it is and where it went.
QByteArray TestLabel(const QSizeF& points, const QString& queue) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  {
    // The inner block ends the painter, then the writer, before the buffer is read: the PDF is
    // complete only once painting has ended.
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("测试面单 TEST LABEL"));
    QPainter painter(&writer);
    // Device units, 1200 to the inch by default in QPdfWriter: 100 of them keep the frame about 2
    // mm inside the paper's edge.
    const QRect page = painter.viewport().adjusted(100, 100, -100, -100);
    painter.drawRect(page);
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    painter.drawText(page, Qt::AlignCenter | Qt::TextWordWrap,
                     QStringLiteral("测试面单 TEST LABEL\n%1\n→ %2").arg(PaperText(points, QLocale()), queue));
  }
  return out.data();
}

}  // namespace

// Reads a key of whole millimetres into points: "100x150" gives about 283.5 by 425.2. Anything
// else, such as a missing side, a zero or a fraction, gives an empty size, which callers test with
// isEmpty.
QSizeF PaperOfKey(const QString& key) {
  const QStringList sides = key.split(QLatin1Char('x'));
  if (sides.size() != 2 || sides[0].toInt() <= 0 || sides[1].toInt() <= 0) return QSizeF();
  return QSizeF(sides[0].toInt(), sides[1].toInt()) * kPointsPerMm;
}

PrintRulesDialog::PrintRulesDialog(CefRefPtr<CefPrintRulesSource> source)
    : texts_(PrintRulesText(QLocale())), source_(std::move(source)) {
  setObjectName(QStringLiteral("print-rules-dialog"));
  setWindowTitle(texts_.title);
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(texts_.intro, this));
  rules_ = new QListWidget(this);
  rules_->setObjectName(QStringLiteral("rules"));
  rules_->setMinimumSize(360, 140);
  column->addWidget(rules_);
  said_ = new QLabel(this);
  said_->setObjectName(QStringLiteral("said"));
  said_->setWordWrap(true);
  column->addWidget(said_);
  auto* buttons = new QDialogButtonBox(this);
  remove_ = buttons->addButton(texts_.remove, QDialogButtonBox::ActionRole);
  remove_->setObjectName(QStringLiteral("remove"));
  test_ = buttons->addButton(texts_.testLabel, QDialogButtonBox::ActionRole);
  test_->setObjectName(QStringLiteral("test-label"));
  buttons->addButton(texts_.close, QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(remove_, &QPushButton::clicked, this, &PrintRulesDialog::RemoveChosen);
  connect(test_, &QPushButton::clicked, this, &PrintRulesDialog::PrintTestLabel);
  // Clearing the list also arrives here, with row -1, so the buttons go off whenever no rule is
  // chosen.
  connect(rules_, &QListWidget::currentRowChanged, this, [this](int row) {
    remove_->setEnabled(row >= 0);
    test_->setEnabled(row >= 0);
  });
  column->addWidget(buttons);
  // Comes last: it writes to said_ and both buttons, and its choice of the first row enables them
  // through the connection above.
  List();
}

void PrintRulesDialog::List() {
  rules_->clear();
  for (const CefPrintRule& rule : source_->GetRules()) {
    const QString key = ToQString(rule.paperKey), queue = ToQString(rule.queue);
    const QSizeF paper = PaperOfKey(key);
    // The list owns the item from here on. A key that is not a paper size is shown as it stands,
    // so its rule can still be removed.
    auto* item = new QListWidgetItem(
        QStringLiteral("%1 → %2").arg(paper.isEmpty() ? key : PaperText(paper, QLocale()), queue), rules_);
    item->setData(kKeyRole, key);
    item->setData(kQueueRole, queue);
  }
  if (rules_->count() == 0) {
    said_->setText(texts_.none);
    remove_->setEnabled(false);
    test_->setEnabled(false);
  } else {
    rules_->setCurrentRow(0);
  }
}

void PrintRulesDialog::RemoveChosen() {
  QListWidgetItem* item = rules_->currentItem();
  if (!item) return;
  const bool removed = source_->RemoveRule(FromQString(item->data(kKeyRole).toString()));
  // Deletes every item, so |item| must not be used after this.
  List();
  // Set after List, which writes its own text to the same label when no rules are left.
  if (!removed) said_->setText(texts_.notRemoved);
}

void PrintRulesDialog::PrintTestLabel() {
  QListWidgetItem* item = rules_->currentItem();
  if (!item) return;
  QueueJob job;
  job.printer = item->data(kQueueRole).toString();
  job.title = QStringLiteral("测试面单 TEST LABEL");
  job.pagePoints = PaperOfKey(item->data(kKeyRole).toString());
  // A rule whose key gives no size has no paper to draw on, so the click does nothing.
  if (job.pagePoints.isEmpty()) return;
  const QByteArray pdf = TestLabel(job.pagePoints, job.printer);
  test_->setEnabled(false);
  // The print service may be slow or silent: the dialog stays usable meanwhile.
  errands_.Run<QueueSent>([job, pdf] { return SendToQueue(job, pdf); }, [this, job](QueueSent sent) {
    // The list may have changed while the label was on its way, so the button follows the row
    // chosen now; |job| is a copy and still names the printer that was tried.
    test_->setEnabled(rules_->currentRow() >= 0);
    said_->setText(sent.failure.isEmpty() ? texts_.testSent.arg(job.printer) : texts_.testFailed.arg(job.printer, sent.failure));
  });
}

}  // namespace engine

void CefShowPrintRules(CefRefPtr<CefBrowser> browser, CefRefPtr<CefPrintRulesSource> source) {
  if (!source) return;
  // Every browser the engine makes is a dialog host; a browser from elsewhere has no window to ask over.
  CefRefPtr<engine::DialogHost> asker(dynamic_cast<engine::DialogHost*>(browser.get()));
  // In turn with the window's other questions, after the caller's return: a dialog opened inside the
  // engine's call would stop every page. With the window gone, there is nothing left to set.
  auto show = [asker, source] {
    engine::DialogScope scope(asker);
    engine::PrintRulesDialog dialog(source);
    engine::ExecOver(dialog, scope.Over());
  };
  if (asker) return engine::QuestionQueue::Ask(asker, {show, [] {}});
  QTimer::singleShot(0, show);
}
