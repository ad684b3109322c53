#pragma once

#include <QWebEngineProfile>

namespace engine {

class DownloadLimiter;
class PartialDownloads;

// Every download of the profile that |limiter| lets through is offered to its browser's download handler;
// those saved after asking go through |queue|. Both outlive the profile's downloads.
void ConnectDownloads(QWebEngineProfile& profile, DownloadLimiter& limiter, PartialDownloads& queue);

}  // namespace engine
