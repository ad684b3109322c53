/*
 * Pairs a secret token, made once per guard, with a short-lived flag. The injected script gets the
 * token, console messages that start with it set or clear the flag, and a window request without a
 * gesture spends it.
 */
#include "engine/qt/browser/popup_guard.h"

#include <QFile>
#include <QRandomGenerator>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace engine {

namespace {

// An announcement covers the one call it is made around; should its end never arrive, it lapses.
constexpr qint64 kAnnouncementMs = 1000;

QString NewToken() {
  quint64 words[2];
  QRandomGenerator::system()->fillRange(words);
  return QStringLiteral("engine-window-") + QString::number(words[0], 36) + QString::number(words[1], 36);
}

QString Source(const QString& token) {
  QFile file(QStringLiteral(":/engine/scripts/browser/popup_guard.js"));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  // Appends a call with the token as its argument, so the script's text must end in something
  // callable.
  return QString::fromUtf8(file.readAll()) + QStringLiteral("('%1');").arg(token);
}

}  // namespace

PopupGuard::PopupGuard() : token_(NewToken()) {}

void PopupGuard::Equip(QWebEnginePage& page) const {
  QWebEngineScript guard;
  guard.setName(QStringLiteral("popup-guard"));
  guard.setInjectionPoint(QWebEngineScript::DocumentCreation);
  guard.setWorldId(QWebEngineScript::MainWorld);  // the top page's own window.open is what it announces
  guard.setRunsOnSubFrames(false);
  guard.setSourceCode(Source(token_));
  page.scripts().insert(guard);
}

bool PopupGuard::TakeMessage(const QString& message) {
  if (!message.startsWith(token_)) return false;
  // The rest must match exactly, leading space included; the token with any other ending is not
  // taken as an announcement.
  const QStringView word = QStringView(message).mid(token_.size());
  if (word == u" window") {
    announced_ = true;
    since_.start();
  } else if (word == u" done") {
    announced_ = false;
  } else {
    return false;
  }
  return true;
}

bool PopupGuard::Allows(bool userInitiated) {
  if (userInitiated) return true;
  const bool allowed = announced_ && since_.isValid() && since_.elapsed() < kAnnouncementMs;
  // Cleared whether or not it had lapsed, so one announcement lets through at most one window.
  announced_ = false;
  return allowed;
}

}  // namespace engine
