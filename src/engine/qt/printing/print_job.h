// One print, from the person's answer in the print dialog until the file is closed or the printer is done.
#pragma once

#include <QObject>
#include <QPointer>
#include <QPrinter>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>
#include <memory>

#include "engine/qt/browser/browser_impl.h"
#include "engine/qt/callbacks/once_reply.h"

namespace engine {

class PrintJob : public QObject {
  Q_OBJECT  // found among its owner's children by type

 public:
  // A document a frame handed over, printed in a page of its own with scripts off.
  struct Snapshot {
    QString html;
    QUrl baseUrl;
  };

  // Opens the print dialog over |asker|'s window once the caller has returned (so pages keep running under
  // it) and prints |view|'s page as it is then. |answered| runs when the dialog is answered, either way.
  // The job belongs to |owner| and may outlive the browser that asked; it deletes itself when done.
  static PrintJob* PrintLive(QObject* owner, CefRefPtr<BrowserImpl> asker, QPointer<QWebEngineView> view,
                             std::function<void()> answered);
  static void PrintSnapshot(QObject* owner, QWebEngineProfile& profile, CefRefPtr<BrowserImpl> asker, Snapshot snapshot,
                            std::function<void()> answered);

  ~PrintJob() override;

  // Tells the person, over |asker|'s window while it is open, that a print could not be written or sent.
  static void TellFailed(CefRefPtr<BrowserImpl> asker);

 private:
  PrintJob(QObject* owner, CefRefPtr<BrowserImpl> asker, std::function<void()> answered);
  void Ask();
  void LoadSnapshot();
  void WhenSnapshotSettled(int triesLeft);
  void Output(QWebEngineView* view);
  // Ends the job once; a print that was asked for but not written is reported over the asking window.
  void Finish(bool printed = true);

  CefRefPtr<BrowserImpl> asker_;
  OnceReply<bool> answered_;  // the person's answer to the dialog, told to the page once
  std::unique_ptr<QPrinter> printer_;
  QPointer<QWebEngineView> liveView_;
  Snapshot snapshot_;
  QWebEngineProfile* profile_ = nullptr;  // where a snapshot is loaded
  std::unique_ptr<QWebEngineView> snapshotView_;  // never shown
  bool fromSnapshot_ = false;
  bool finished_ = false;
};

}  // namespace engine
