// What the download tests share: the demo site's test files, what is in Documents, what the dialogs said.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "live_support.h"

namespace live {

// Deterministic bytes; the demo site serves the same for a seed.
QByteArray Pattern(qsizetype size, int seed);
QString Documents();
// The demo site's address of a download of |name|, |size| bytes of Pattern(size, seed).
QString FileUrl(const QString& name, qsizetype size, int seed);
// Everything under |folder|, hidden entries and folders included, as paths below it.
QStringList Everything(const QString& folder = Documents());
QByteArray Contents(const QString& path);
// Clicks that start downloads from the page's own script, |gapMs| apart, no person involved.
void StartFromScript(engine::BrowserImpl* browser, const QStringList& urls, int gapMs);
std::vector<DialogWatcher::Seen> OfKind(const DialogWatcher& watcher, const QString& kind);
// What the merchant is told once a page was blocked from downloading multiple files.
QString BlockedText();

}  // namespace live
