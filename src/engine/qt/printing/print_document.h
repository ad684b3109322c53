// The document a print makes: the PDF of a page as it stands, of a copy a frame handed over (once the copy
// has what is on its way), or a PDF taken as it is; and what the dialog shows of it.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QPageLayout>
#include <QPageRanges>
#include <QPointer>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>
#include <memory>

#include "engine/qt/printing/copy_gate.h"
#include "engine/qt/printing/pdf_look.h"
#include "engine/qt/printing/print_errands.h"

namespace engine {

class PrintDocument : public QObject {
 public:
  // A document a frame handed over, printed in a page of its own with scripts off.
  struct Copy {
    QString html;
    QUrl baseUrl;
  };
  // Told once whether a document was made; always after the caller has returned, never once this has gone.
  using Made = std::function<void(bool made)>;

  explicit PrintDocument(QObject* parent);
  // Whatever is still being made is dropped unanswered.
  ~PrintDocument() override;

  // |view|'s page as it is now, on |layout|'s paper where the page gives none of its own.
  void MakeFromView(QPointer<QWebEngineView> view, const QPageLayout& layout, Made made);
  // |copy| loaded in a page of |profile|'s, once its pictures, sheets and fonts have come or ten seconds
  // have passed; after the copies of |profile|'s asked for before it, a few at a time (CopyGate).
  void MakeFromCopy(QWebEngineProfile& profile, Copy copy, const QPageLayout& layout, Made made);
  // A PDF printed as it is: its own pages at their own size.
  void TakePdf(QByteArray pdf);
  bool FromPdf() const { return fromPdf_; }

  // Whether the document can be made again for some of its pages: a PDF keeps its own.
  bool CanRemake() const { return !fromPdf_ && Source(); }
  void Remake(const QPageLayout& layout, const QPageRanges& ranges, Made made);
  // The copy's page goes; the document can no longer be made again.
  void DropCopy() { copyPage_.reset(); }

  // The first page and a preview of the first pages, read away from the windows.
  void Look(std::function<void(PdfLook)> looked);

  const QByteArray& Pdf() const { return pdf_; }

 private:
  QWebEnginePage* Source() const;
  void LoadCopy(QWebEngineProfile& profile, const QPageLayout& layout, Made made);
  void WhenCopySettled(QDeadlineTimer settleBy, QPageLayout layout, Made made);
  void Render(QWebEnginePage* page, const QPageLayout& layout, const QPageRanges& ranges, Made made);
  // A callback the engine runs later reaches this only while it lives: the engine runs a page's pending
  // callbacks as the page goes, and the copy's page goes with this.
  template <typename F>
  auto Guarded(F f) {
    return [alive = std::weak_ptr<char>(alive_), f = std::move(f)](auto&&... args) {
      if (alive.lock()) f(std::forward<decltype(args)>(args)...);
    };
  }

  std::shared_ptr<char> alive_ = std::make_shared<char>();
  QPointer<QWebEngineView> view_;
  Copy copy_;
  std::unique_ptr<QWebEnginePage> copyPage_;  // has no view; seen only while its document is made
  CopyGate::Place making_;                    // held from the copy's loading until its document is made
  QByteArray pdf_;                            // the PDF as it prints
  bool fromPdf_ = false;
  PrintErrands errands_{this};  // last: its answers stop first
};

// "1-3,5" as the engine takes it; empty for all pages.
QPageRanges RangesOf(const QString& text);

// The paper a page without a size of its own is made on before the person has chosen: A4, as Print to
// File has always made it.
QPageLayout FirstLayout();

// The document's own paper, for making it again with some of its pages.
QPageLayout LayoutFor(const QSizeF& points);

}  // namespace engine
