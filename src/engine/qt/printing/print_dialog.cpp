#include "engine/qt/printing/print_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPdfDocument>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryFile>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/core/print_paper.h"

namespace engine {

namespace {

constexpr int kPreviewWidth = 340;
constexpr int kPreviewHeight = 460;
constexpr int kPreviewPages = 20;

void ProposePaper(QPrinter& printer, const QSizeF& points) {
  if (points.isEmpty()) return;
  const bool landscape = points.width() > points.height();
  const QPageSize size(landscape ? points.transposed() : points, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
  printer.setPageSize(size);
  printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

}  // namespace

PrintDialog::PrintDialog(QPrinter& printer, const QByteArray& pdf, const PrintProposal& proposal) {
  if (proposal.toFile) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(proposal.filePath);
  } else if (!proposal.printer.isEmpty()) {
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(proposal.printer);
  }
  ProposePaper(printer, proposal.pagePoints);

  // The first pages as they will print, drawn once: enough to see the label before the stock is used. The
  // document and its file are gone once they are drawn.
  QTemporaryFile pdfFile;
  QPdfDocument document;
  if (pdfFile.open() && pdfFile.write(pdf) == pdf.size() && pdfFile.flush()) document.load(pdfFile.fileName());
  auto* pages = new QWidget;
  auto* pageList = new QVBoxLayout(pages);
  for (int i = 0; i < std::min(document.pageCount(), kPreviewPages); ++i) {
    // Each page whole in the view, as large as it fits.
    const QSize size = document.pagePointSize(i).scaled(kPreviewWidth - 40, kPreviewHeight - 20, Qt::KeepAspectRatio).toSize();
    auto* page = new QLabel;
    page->setPixmap(QPixmap::fromImage(document.render(i, size)));
    page->setFrameShape(QFrame::Box);
    pageList->addWidget(page, 0, Qt::AlignHCenter);
  }
  auto* preview = new QScrollArea(this);
  preview->setObjectName(QStringLiteral("preview"));
  preview->setWidget(pages);
  preview->setAlignment(Qt::AlignHCenter);
  preview->setMinimumSize(kPreviewWidth, kPreviewHeight);
  auto* paper = new QLabel(PaperText(proposal.pagePoints, QLocale()), this);
  paper->setObjectName(QStringLiteral("paper"));
  paper->setAlignment(Qt::AlignCenter);

  choices_ = new QPrintDialog(&printer, this);
  // Shown inside this dialog: its answer is this dialog's.
  choices_->setWindowFlags(Qt::Widget);
  connect(choices_, &QDialog::accepted, this, &QDialog::accept);
  connect(choices_, &QDialog::rejected, this, &QDialog::reject);
  // The proposal stands in Print to File's own field too, for a person who switches to it.
  if (auto* file = choices_->findChild<QLineEdit*>(QStringLiteral("filename"))) file->setText(proposal.filePath);

  auto* left = new QVBoxLayout;
  left->addWidget(paper);
  left->addWidget(preview, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addWidget(choices_, 1, Qt::AlignTop);
  setWindowTitle(choices_->windowTitle());
  // Enter prints, as it does in the system's dialog on its own: no other of its buttons takes it here. A
  // drop-down or a focused button still takes its own Enter first.
  choices_->installEventFilter(this);
  // The system's dialog learns its printers only as it shows, and then grows to fit them.
  QTimer::singleShot(0, this, [this] {
    // The keys start among the choices, on the printer.
    if (auto* printers = choices_->findChild<QWidget*>(QStringLiteral("printers"))) printers->setFocus();
    const QSize grown = size().expandedTo(sizeHint());
    const QPoint centre = geometry().center();
    resize(grown);
    move(pos() + centre - geometry().center());
  });
}

}  // namespace engine

namespace engine {

bool PrintDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched != choices_ || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  return PrintOnEnter(*static_cast<QKeyEvent*>(event));
}

void PrintDialog::keyPressEvent(QKeyEvent* event) {
  if (!PrintOnEnter(*event)) QDialog::keyPressEvent(event);
}

bool PrintDialog::PrintOnEnter(const QKeyEvent& key) {
  if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) ||
      (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
    return false;
  if (auto* buttons = choices_->findChild<QDialogButtonBox*>())
    if (QPushButton* print = buttons->button(QDialogButtonBox::Ok)) print->click();
  return true;
}

}  // namespace engine
