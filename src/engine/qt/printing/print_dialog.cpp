#include "engine/qt/printing/print_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPdfView>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/core/print_paper.h"

namespace engine {

namespace {

constexpr int kPreviewWidth = 340;
constexpr int kPreviewHeight = 460;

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

  pdfBytes_.setData(pdf);
  pdfBytes_.open(QIODevice::ReadOnly);
  document_.load(&pdfBytes_);

  auto* preview = preview_ = new QPdfView(this);
  preview->setDocument(&document_);
  preview->setPageMode(QPdfView::PageMode::MultiPage);
  preview->setZoomMode(QPdfView::ZoomMode::FitToWidth);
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
  layout->addWidget(choices_, 1);
  setWindowTitle(choices_->windowTitle());
  // The system's dialog learns its printers only as it shows, and then grows to fit them.
  QTimer::singleShot(0, this, [this] {
    const QSize grown = size().expandedTo(sizeHint());
    const QPoint centre = geometry().center();
    resize(grown);
    move(pos() + centre - geometry().center());
  });
}

PrintDialog::~PrintDialog() { delete preview_; }

}  // namespace engine
