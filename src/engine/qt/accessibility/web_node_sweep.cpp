#include "engine/qt/accessibility/web_node_sweep.h"

#include <QAccessible>
#include <QWebEngineView>

namespace engine {

namespace {

// Pages that change without loading (a list refreshed by a poll) drop nodes too.
constexpr int kQuietSweepMs = 30000;

// The engine's node objects are bare QObjects; nothing else of the view's is.
bool IsNodeObject(const QObject* object) { return object->metaObject() == &QObject::staticMetaObject; }

// Deletes the node objects below |parent| that neither stand for a live node nor hold one below them.
// Returns whether a live one remains below |parent|, and counts what went into |deleted|.
bool KeepLive(QObject* parent, int& deleted) {
  bool live = false;
  const QObjectList children = parent->children();
  for (QObject* child : children) {
    if (!IsNodeObject(child)) continue;
    // A node's interface is made with its object and leaves the cache when the node goes.
    const bool below = KeepLive(child, deleted);
    if (below || QAccessible::queryAccessibleInterface(child)) {
      live = true;
    } else {
      delete child;
      ++deleted;
    }
  }
  return live;
}

}  // namespace

WebNodeSweep::WebNodeSweep(QWebEngineView* view) {
  // Without accessibility the engine makes no nodes, and there is nothing to look through.
  const auto sweep = [view] {
    if (QAccessible::isActive()) Sweep(view);
  };
  QObject::connect(view, &QWebEngineView::loadFinished, &timer_, sweep);
  timer_.setInterval(kQuietSweepMs);
  QObject::connect(&timer_, &QTimer::timeout, &timer_, sweep);
  timer_.start();
}

int WebNodeSweep::Sweep(QObject* root) {
  int deleted = 0;
  KeepLive(root, deleted);
  return deleted;
}

}  // namespace engine
