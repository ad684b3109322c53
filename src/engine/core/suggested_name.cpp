/*
 * Turns a server's suggestion into a file name: characters are replaced one by one, the ends
 * trimmed, and the result cut by FitFileName, which leaves the counting of bytes to FitBytes.
 */
#include "engine/core/suggested_name.h"

#include <QChar>
#include <QList>

namespace engine {

namespace {

constexpr int kMaxNameBytes = 255;

bool Unsafe(char32_t c) {
  if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return true;
  // Format characters (bidi overrides among them) can make "x‮txt.exe" read as "xexe.txt".
  return QChar::category(c) == QChar::Other_Format;
}

}  // namespace

QString FitBytes(const QString& text, int bytes) {
  QString out;
  int used = 0;
  for (const char32_t c : text.toUcs4()) {
    const int size = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    // Stops at the first character that does not fit, so the result is a prefix of the text: "aé"
    // cut to 2 bytes gives "a".
    if (used + size > bytes) break;
    used += size;
    out += QString::fromUcs4(&c, 1);
  }
  return out;
}

QString SafeSuggestedName(const QString& suggested) {
  QString name;
  for (const char32_t c : suggested.toUcs4()) name += Unsafe(c) ? QStringLiteral("_") : QString::fromUcs4(&c, 1);

  // No hidden file chosen by a server, and no name the file system would trim.
  qsizetype start = 0;
  while (start < name.size() && name.at(start) == u'.') ++start;
  qsizetype end = name.size();
  while (end > start && (name.at(end - 1) == u'.' || name.at(end - 1).isSpace())) --end;
  name = name.mid(start, end - start);

  name = FitFileName(name);
  return name.isEmpty() ? QStringLiteral("download") : name;
}

QString FitFileName(const QString& name) {
  if (name.toUtf8().size() <= kMaxNameBytes) return name;
  const qsizetype dot = name.lastIndexOf(u'.');
  QString extension = dot > 0 ? name.mid(dot) : QString();
  // An extension over 127 bytes is treated as part of the stem and cut with it. A shorter one is
  // kept whole: a 300-byte name ending in ".pdf" keeps at most 251 bytes of stem.
  if (extension.toUtf8().size() > kMaxNameBytes / 2) extension.clear();
  const QString stem = extension.isEmpty() ? name : name.left(dot);
  return FitBytes(stem, kMaxNameBytes - static_cast<int>(extension.toUtf8().size())) + extension;
}

}  // namespace engine
