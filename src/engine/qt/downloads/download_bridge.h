#pragma once

#include <QWebEngineProfile>

namespace engine {

class PartialDownloads;

// Every download of the profile is offered to its browser's download handler; those saved after asking go
// through |queue|, which outlives the profile's downloads.
void ConnectDownloads(QWebEngineProfile& profile, PartialDownloads& queue);

}  // namespace engine
