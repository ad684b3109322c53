#include "engine/qt/printing/print_document.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <utility>

#include "engine/qt/printing/print_dialog.h"
#include "engine/qt/printing/print_hook_script.h"
#include "engine/qt/printing/snapshot_page.h"

namespace engine {

namespace {

// How long a handed-over document may take to fetch its pictures and fonts before it prints as it is: by the
// clock, since a copy busy with thousands of pictures takes seconds to answer each look at it.
constexpr int kSettleMs = 10000;
constexpr int kSettleStepMs = 50;
// How long the preview's pages after the first are drawn before the dialog opens.
constexpr int kPreviewDrawMs = 250;

// The copy is laid out for its paper only: printing lays a page out for the screen too, and a long list's
// layout for a screen nobody looks at took about half the time of its print.
constexpr char kForPaperOnly[] = "<style>@media screen { html { display: none !important; } }</style>";

// The document as a script literal: JSON's string escapes are the script's own.
QString ScriptLiteral(const QString& text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace

QPageRanges RangesOf(const QString& text) {
  QPageRanges ranges;
  for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QStringList ends = part.split(QLatin1Char('-'));
    const int from = ends.first().toInt();
    const int to = ends.last().toInt();
    if (from > 0 && to > 0) ranges.addRange(std::min(from, to), std::max(from, to));
  }
  return ranges;
}

QPageLayout FirstLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
}

QPageLayout LayoutFor(const QSizeF& points) {
  const bool landscape = points.width() > points.height();
  const QPageSize size(landscape ? points.transposed() : points, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, FirstLayout().margins());
}

PrintDocument::PrintDocument(QObject* parent) : QObject(parent) {}

PrintDocument::~PrintDocument() {
  // First: the copy's page runs its pending callbacks as it goes, and none may reach a document going.
  alive_.reset();
  copyPage_.reset();
}

QWebEnginePage* PrintDocument::Source() const {
  if (copyPage_) return copyPage_.get();
  return view_ ? view_->page() : nullptr;
}

void PrintDocument::MakeFromView(QPointer<QWebEngineView> view, const QPageLayout& layout, Made made) {
  view_ = std::move(view);
  if (!view_) return QTimer::singleShot(0, this, [made] { made(false); });
  Render(view_->page(), layout, {}, std::move(made));
}

void PrintDocument::MakeFromCopy(QWebEngineProfile& profile, Copy copy, const QPageLayout& layout, Made made) {
  copy_ = std::move(copy);
  CopyGate::Of(profile).Enter(this, [this, profile = &profile, layout, made = std::move(made)](CopyGate::Place place) {
    making_ = std::move(place);
    LoadCopy(*profile, layout, made);
  });
}

void PrintDocument::TakePdf(QByteArray pdf) {
  pdf_ = std::move(pdf);
  fromPdf_ = true;
}

void PrintDocument::Remake(const QPageLayout& layout, const QPageRanges& ranges, Made made) {
  QWebEnginePage* page = CanRemake() ? Source() : nullptr;
  if (!page) return QTimer::singleShot(0, this, [made] { made(false); });
  Render(page, layout, ranges, std::move(made));
}

void PrintDocument::LoadCopy(QWebEngineProfile& profile, const QPageLayout& layout, Made made) {
  // A page without a view: it is told it is seen only while its document is made (see Render).
  copyPage_ = std::make_unique<SnapshotPage>(&profile, nullptr);
  QWebEnginePage* page = copyPage_.get();
  connect(page, &QWebEnginePage::loadFinished, this, [this, page, layout, made](bool) {
    disconnect(page, &QWebEnginePage::loadFinished, this, nullptr);
    // Written from the engine's own script world: the document may be larger than a loaded address can be.
    static const QString settle = PrintScriptResource(QStringLiteral("copy_settle.js"));
    page->runJavaScript(QStringLiteral("document.open();document.write(%1);document.close();%2")
                            .arg(ScriptLiteral(copy_.html + QLatin1String(kForPaperOnly)), settle),
                        QWebEngineScript::ApplicationWorld, Guarded([this, layout, made](const QVariant&) {
                          WhenCopySettled(QDeadlineTimer(kSettleMs), layout, made);
                        }));
  });
  page->setHtml(QStringLiteral("<!DOCTYPE html><html><head></head><body></body></html>"), copy_.baseUrl);
}

void PrintDocument::WhenCopySettled(QDeadlineTimer settleBy, QPageLayout layout, Made made) {
  if (!copyPage_) return;
  copyPage_->runJavaScript(
      QStringLiteral("document.readyState === 'complete' && document.fonts.status === 'loaded' && "
                     "!window.copyLoading"),
      QWebEngineScript::ApplicationWorld, Guarded([this, settleBy, layout, made](const QVariant& settled) {
        if (!copyPage_) return;
        if (settled.toBool() || settleBy.hasExpired()) {
          copy_.html.clear();
          return Render(copyPage_.get(), layout, {}, made);
        }
        QTimer::singleShot(kSettleStepMs, this,
                           [this, settleBy, layout, made] { WhenCopySettled(settleBy, layout, made); });
      }));
}

void PrintDocument::Render(QWebEnginePage* page, const QPageLayout& layout, const QPageRanges& ranges, Made made) {
  // The copy is seen while its document is made: the renderer of a page nobody sees runs at a lowered
  // priority, and on a busy machine a long list then takes several times as long as in Chromium.
  const bool copy = page == copyPage_.get();
  if (copy) page->setVisible(true);
  // The engine's own document keeps the text and drawing; a page's @page size wins over the layout's paper.
  page->printToPdf(Guarded([this, copy, made](const QByteArray& pdf) {
                     if (copy && copyPage_) copyPage_->setVisible(false);
                     if (copy) making_.reset();
                     if (!pdf.isEmpty()) pdf_ = pdf;
                     // Out of the engine's call: a dialog opened inside it would stop every page until answered.
                     QTimer::singleShot(0, this, [made, ok = !pdf.isEmpty()] { made(ok); });
                   }),
                   layout, ranges);
}

void PrintDocument::Look(std::function<void(PdfLook)> looked) {
  // Parsed and drawn on a thread of its own: a document of hundreds of pages takes seconds. The dialog waits
  // for its preview, so pages as dense as a long list's (some 60 ms each) are drawn only for a moment:
  // the first few show, and a label or a sheet still shows all it has.
  errands_.Run<PdfLook>(
      [pdf = pdf_] { return LookAt(pdf, PrintDialog::kPreviewPages, PrintDialog::PreviewBox(), kPreviewDrawMs); },
      std::move(looked));
}

}  // namespace engine
