// Chromium's popup blocker, decided in the browser process: a window asked for without the person's
// gesture opens only when the page's top frame announced it (its own script asked). The engine says
// whether a request came with a gesture, not which frame made it; a frame of another site, or a fresh
// frame it made, never holds the top frame's token.
#pragma once

#include <QElapsedTimer>
#include <QString>

class QWebEnginePage;

namespace engine {

class PopupGuard {
 public:
  PopupGuard();

  // Gives |page|'s top frame its announcer, run before the page's own scripts.
  void Equip(QWebEnginePage& page) const;
  // True when |message| was the announcer's, which the page's log never sees.
  bool TakeMessage(const QString& message);
  // Whether a window request may open; a request without a gesture uses up the announcement.
  bool Allows(bool userInitiated);

 private:
  QString token_;
  bool announced_ = false;
  QElapsedTimer since_;
};

}  // namespace engine
