// The print profile's renderer lays out long documents away from the merchant's pages; the pictures in
// them come from behind the merchant's login, so it carries the merchant's cookies, kept in step.
#pragma once

#include <QObject>
#include <QWebEngineProfile>

namespace engine {

class CookieMirror : public QObject {
 public:
  CookieMirror(QWebEngineProfile& from, QWebEngineProfile& to);
};

}  // namespace engine
