#include "engine/core/notification_text.h"

namespace engine {

namespace {

// Lengths no back office's notification comes near, well under what a bus message may carry.
constexpr qsizetype kTitleLength = 250;
constexpr qsizetype kBodyLength = 1000;

QString Cut(const QString& text, qsizetype length) {
  if (text.size() <= length) return text;
  qsizetype end = length - 1;
  if (text.at(end - 1).isHighSurrogate()) --end;  // never half a character
  return text.left(end) + QChar(0x2026);
}

}  // namespace

QString NotificationTitle(const QString& title) { return Cut(title, kTitleLength); }

QString NotificationBody(const QString& body, bool serviceReadsMarkup) {
  const QString cut = Cut(body, kBodyLength);
  return serviceReadsMarkup ? cut.toHtmlEscaped() : cut;
}

}  // namespace engine
