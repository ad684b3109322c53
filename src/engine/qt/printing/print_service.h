// Prints what a page's frames hand over when they call print(), each through the dialog over its window.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QString>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <map>
#include <set>

#include "engine/qt/printing/cookie_mirror.h"
#include "engine/qt/printing/direct_batch.h"
#include "engine/qt/printing/job_follower.h"
#include "engine/qt/printing/print_host.h"
#include "engine/qt/printing/print_turns.h"

namespace engine {

class PrintService : public QWebEngineUrlSchemeHandler {
 public:
  // What documents on their way may hold at most, together, in UTF-16 units: one PDF of the largest size
  // printed, with room for a few pages' documents beside it.
  static constexpr qsizetype kMaxParkedChars = 34 * 1024 * 1024;

  // Makes the hook's scheme known to the engine; before the application object exists.
  static void RegisterScheme();

  explicit PrintService(QWebEngineProfile& profile);
  ~PrintService() override;

  // Gives every frame |page| loads the print hook, under a token of its own; |host| is its browser.
  void Equip(QWebEnginePage* page, CefRefPtr<PrintHost> host);

  // UTF-16 units held for documents on their way, in every page.
  qsizetype ParkedChars() const;

  // The engine's own print request, the context menu's Print: the PDF |browser| shows (in its main frame
  // or the frame that has the focus) prints as that PDF, else the page prints as it is now. One at a
  // time per browser: a request while its print is being made is ignored.
  void PrintLivePage(CefRefPtr<PrintHost> browser);
  // The PDF viewer's print key: the PDF |browser| shows prints, if it shows one.
  void PrintShownPdf(CefRefPtr<PrintHost> browser);
  // Troubles of jobs whose window is out of sight are also told on the desktop by |notices|.
  void TellTroublesAlsoOn(ProgramNotices* notices) { follower_.TellAlsoOn(notices); }
  // What goes to a queue without the dialog.
  DirectBatches& Batches() { return batches_; }

 protected:
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  // A document arriving in parts, one request each.
  struct Assembly {
    QString job;
    int parts = 0;
    QString html;
    bool pdf = false;       // base64 of a PDF's bytes
    bool tooLarge = false;  // refused for its size: the print is reported, not silently dropped
    quint64 started = 0;    // the order documents began arriving in
    qint64 lastPartMs = 0;  // when its last part came, on the service's clock
  };
  using Sender = std::pair<QString, QString>;  // the frame's origin, the job's name
  struct Asks {
    unsigned inputsSeen = 0;  // the browser's clicks and keys when the site's count last started
    int dialogsSinceInput = 0;
  };
  struct Entry {
    QPointer<QWebEnginePage> page;
    CefRefPtr<PrintHost> host;  // the page's browser
    // Documents on their way, a few per origin of the page's frames: frames of one site print at once,
    // and none can touch another site's.
    std::map<Sender, Assembly> assemblies;
    quint64 started = 0;
    std::map<QString, Asks> asks;  // by the asking frame's origin
  };
  // Whether the asking frame's site may have another dialog: one that asks again and again with no click
  // or key of the person's in it (print() from afterprint) is refused after the second, as Chromium does.
  bool MayAsk(Entry& entry, const QWebEngineUrlRequestJob* request);
  bool MayAsk(Entry& entry, const QString& sender, bool active);
  void TakePart(Entry& entry, const QString& job, QWebEngineUrlRequestJob* request);
  void StartPrint(const QString& token, Entry& entry, const QString& job, QWebEngineUrlRequestJob* request);
  void PrintShown(CefRefPtr<PrintHost> browser, bool orThePage);
  void PrintLive(CefRefPtr<PrintHost> browser, QPointer<QWebEngineView> view);
  // Drops documents whose next part is long overdue; runs while any is on its way.
  void DropStalled();

  QWebEngineProfile& profile_;
  // Off the record and of the service's own, so a renderer of its own: long documents are made ready there.
  // Destroyed after the jobs, whose pages belong to it.
  QWebEngineProfile printProfile_;
  CookieMirror cookies_{profile_, printProfile_};
  JobFollower follower_{this};
  DirectBatches batches_{&follower_, nullptr};
  PrintTurns turns_;  // outlives the jobs, which leave it as they go
  std::map<QString, Entry> pages_;
  std::set<const PrintHost*> printingLive_;
  QElapsedTimer clock_;
  QTimer stalledCheck_;
};

// The base a handed-over document loads under: the frame's own when it is of the asking page's origin,
// else that origin's root; nothing of another origin or scheme.
QUrl PrintBase(const QUrl& claimed, const QUrl& initiator);

}  // namespace engine
