#pragma once

#include <QWebEngineProfile>

namespace engine {

// Every download of the profile is offered to its browser's download handler.
void ConnectDownloads(QWebEngineProfile& profile);

}  // namespace engine
